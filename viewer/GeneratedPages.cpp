#include "viewer/GeneratedPages.h"

#include "foundation/CustVars.h"

namespace UGlVar {

namespace {
struct Page {
    const char16_t* name;
    QString* text;
};

const Page* pages(int& count) {
    static const Page list[] = {
        {u"Pay10InfoString", &CustVars::Pay10InfoString},
        {u"Pay20InfoString", &CustVars::Pay20InfoString},
        {u"Pay25InfoString", &CustVars::Pay25InfoString},
        {u"Pay27InfoString", &CustVars::Pay27InfoString},
        {u"Pay29InfoString", &CustVars::Pay29InfoString},
        {u"PaySborFfInfoString", &CustVars::PaySborFfInfoString},
        {u"SborImportInfoString", &CustVars::SborImportInfoString},
        {u"SborExportInfoString", &CustVars::SborExportInfoString},
        {u"LicenseInfoString", &CustVars::LicenseInfoString},
        {u"SertificatInfoString", &CustVars::SertificatInfoString},
        {u"OtherInfoString", &CustVars::OtherInfoString},
        {u"GoodInfoString", &CustVars::GoodInfoString},
        {u"ReestrTCInfoString", &CustVars::ReestrTCInfoString},
    };
    count = static_cast<int>(std::size(list));
    return list;
}
} // namespace

const QStringList& GeneratedPageNames() {
    static const QStringList names = [] {
        QStringList l;
        int n = 0;
        const Page* p = pages(n);
        for (int i = 0; i < n; ++i)
            l << QString::fromUtf16(p[i].name);
        return l;
    }();
    return names;
}

bool IsStringSourceInsteadFile(const QString& s) {
    return GeneratedPageNames().contains(s, Qt::CaseSensitive);
}

bool IsRegisterAnswerPage(const QString& s) {
    return s == QStringLiteral("ReestrTCInfoString") || s.startsWith(QStringLiteral("ReestrTC_"));
}

QString GetSpecificSourceString(const QString& s) {
    int n = 0;
    const Page* p = pages(n);
    for (int i = 0; i < n; ++i)
        if (s == QString::fromUtf16(p[i].name))
            return *p[i].text;
    return {};
}

} // namespace UGlVar
