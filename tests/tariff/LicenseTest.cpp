// Licence and certificate requirements: the lists asked, how the certificate section joins the act
// texts, the date switches, and the licence line of a code matched through its earlier code.

#include "acts/ActCheckCall.h"
#include "acts/ActMemberNames.h"
#include "tariff/goodscard/CustFunLicense.h"
#include "tests/acts/ActsTestSupport.h"

using namespace CustFun;
using namespace CustType;

namespace {

// Stands a check in under a name for the life of the object, then puts the former one back.
class ScopedCheck {
public:
    ScopedCheck(const QString& name, bool answer) : name_(name) {
        auto& reg = acts::Registry::instance();
        if (const acts::CheckFn* old = reg.check(name))
            old_ = *old;
        reg.addCheck(name, [answer](TDateTime, const QString&, acts::CheckOut&) { return answer; });
    }
    ~ScopedCheck() {
        auto& reg = acts::Registry::instance();
        if (old_)
            reg.addCheck(name_, *old_);
        else
            reg.removeCheck(name_);
    }
    ScopedCheck(const ScopedCheck&) = delete;
    ScopedCheck& operator=(const ScopedCheck&) = delete;

private:
    QString name_;
    std::optional<acts::CheckFn> old_;
};

// The text is captured by value, so the builder can outlive the argument. It returns the same text
// for any context.
acts::BuilderFn fixedText(const QString& text) {
    return [text](const acts::BuildContext&) { return text; };
}

// Drops the last item without looking at it, so the text must end with a CRLF; otherwise a real
// line would be lost. split gives at least one item even for an empty text.
QStringList lines(const QString& text) {
    QStringList l = text.split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

const char* const NoList = "0000000001"; // on no list of the built-in tables

} // namespace

using Requirements = ActsTest;

TEST_F(Requirements, CodeOnNoList) {
    // The day before the certificate section gains its list of later documents. The section then
    // has just two lines, a heading and a blank one.
    CustVars::DateOfCalc = D("30.04.2021");
    EXPECT_EQ(ShowLicenseInfo(NoList, "ИМ"), "Лицензия не требуется");
    EXPECT_EQ(ShowSertificatInfo(NoList, "ИМ"), "Сертификат не требуется");
    EXPECT_EQ(ShowOtherInfo(""), "Информация по кнопке справа");
    EXPECT_EQ(lines(FillSertificatLawInfo("Сертификат не требуется", NoList, true)),
              (QStringList{"<b>Сертификат не требуется</b><BR><BR>", ""}));
    CustVars::DateOfCalc = D("01.05.2021");
    const QStringList l = lines(FillSertificatLawInfo("Смотри информацию по кнопке справа", NoList, true));
    ASSERT_EQ(l.size(), 3);
    // For the text that points to the button, the heading names the goods instead, with the code's
    // ten digits grouped 4-2-3-1.
    EXPECT_EQ(l[0], "<b>Информация по сертификации товара 0000 00 000 1</b><BR><BR>");
    EXPECT_EQ(l[1], "");
    // The third line stands even though the code is on no list: it advises reading the documents
    // and doesn't say a certificate is needed.
    EXPECT_TRUE(
        l[2].startsWith("<b>Следующие документы либо вносили изменения в ПКМ № 43 от 30.01.2021 г. либо "
                        "изменяли требования по сертификации для отдельных кодов товаров. Рекомендуется "
                        "ознакомиться с ними для уточнения необходимости прохождения сертификации на данный "
                        "товар:</b> <BR>"));
    for (const char* ref : {"RQ031464.htm", "RQ035523.htm", "RQ035737.htm", "RQ035822.htm", "RQ035823.htm",
                            "RQ035826.htm", "RQ035845.htm", "RQ035989.htm"})
        EXPECT_TRUE(l[2].contains(QString::fromLatin1(ref))) << ref;
}

TEST_F(Requirements, AnyCertificateListSufficesAndTextsAreJoined) {
    CustVars::DateOfCalc = D("30.04.2021");
    {
        ScopedCheck last(acts::checks::CheckArrPkm517_15082025_Pril1, true);
        EXPECT_TRUE(CheckIsNeedSertificats(NoList, ""));
        EXPECT_EQ(ShowSertificatInfo(NoList, ""), "Требуется сертификат");
    }
    EXPECT_FALSE(CheckIsNeedSertificats(NoList, ""));
    // Each text that isn't empty gets "<BR><BR>" and the texts are joined by "|". The empty one in
    // the middle adds neither, so two texts remain with a single "|" between them. They appear
    // although no check says yes here.
    ScopedBuilder first(acts::builders::StrForCheckArrPkm122_28042011, fixedText("text1"));
    ScopedBuilder empty(acts::builders::StrForCheckArrPkm43_30012021_A, fixedText(""));
    ScopedBuilder second(acts::builders::StrForCheckArrPkm65_29012018, fixedText("text2"));
    EXPECT_EQ(lines(FillSertificatLawInfo("Требуется сертификат", NoList, true)),
              (QStringList{"<b>Требуется сертификат</b><BR><BR>", "text1<BR><BR>|text2<BR><BR>"}));
}

// With false as the last argument a section adds its lines below those already in the list, which
// is how one report is put together from several sections.
TEST_F(Requirements, SectionsAppendBelowTheListWithoutClearSl) {
    CustVars::DateOfCalc = D("30.04.2021");
    CustVars::SlLawInfo.Add("earlier");
    const QStringList l = lines(FillLicenseLawInfo("Лицензия не требуется", NoList, false));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], "earlier");
    EXPECT_EQ(l[1], "<b>Лицензия не требуется</b>");
    EXPECT_EQ(l[2], "<br><br>");
    EXPECT_EQ(
        l[3],
        "Виды деятельности, подлежащие лицензированию определены <a href=\"RQ031329.htm\">Законом РУз № "
        "ЗРУ-701 от 14.07.2021 г.</A> \"О лицензировании, разрешительных и уведомительных процедурах\"");
    // The four lines already there plus the two of the certificate section on this date.
    EXPECT_EQ(lines(FillSertificatLawInfo("x", NoList, false)).size(), 6);
}

TEST_F(Requirements, DecreeOf1997LicensesOnlyBefore15122017) {
    // The row is valid until 2100, so the end of the licence on 15.12.2017 comes from the code
    // under test and not from the table.
    const CustType::TDDMinMaxKodePrimRec rows[] = {Row("01.01.1997", "01.01.2100", "9301", "9301999999")};
    acts::ReplaceTableRows(tables::ArrExp::ArrUP1871_10101997_Pr1, rows);
    CustVars::DateOfCalc = D("14.12.2017");
    EXPECT_EQ(ShowLicenseInfo("9301100000", "ЭК"), "Требуется лицензия");
    QStringList l = lines(FillLicenseLawInfo("Требуется лицензия", "9301100000", true));
    // Three lines appear with or without a requirement; the decree adds two more, a separator and
    // the reference at index 4. A day later the count is back to three.
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[4],
              "Смотри <A HRef=rq004101.htm>Приложение № 1 к Указу Президента № 1871 от 10.10.1997г.</A>");
    CustVars::DateOfCalc = D("15.12.2017");
    EXPECT_EQ(ShowLicenseInfo("9301100000", "ЭК"), "Лицензия не требуется");
    EXPECT_EQ(lines(FillLicenseLawInfo("Лицензия не требуется", "9301100000", true)).size(), 3);
    // The date and code are those that just needed no licence, so the yes comes from this other
    // list alone: the cut-off date ends one ground, not the requirement as such.
    ScopedCheck pkm80(acts::checks::CheckArrPkm80_21022022_Pril30, true);
    EXPECT_EQ(ShowLicenseInfo("9301100000", "ЭК"), "Требуется лицензия");
}

// The row covers the single code 2829110000, so 2829110001 can only be found through its chain to
// the earlier code.
TEST_F(Requirements, ChemicalsListThroughTheEarlierCode) {
    const CustType::TDDMinMaxKodePrimRec rows[] = {
        Row("21.02.2022", "01.01.2100", "2829110000", "2829110000", QStringLiteral("хлораты"))};
    acts::ReplaceTableRows(tables::ArrTehReg::ArrPkm80_21022022_Pril30, rows);
    CustVars::DateOfCalc = D("01.07.2025");
    // The chain gives the present code first and the earlier one second.
    CustVars::ArrAllSubstCodes = {Chain("2829110001", "2829110000")};
    EXPECT_TRUE(CheckIsNeedLicense("2829110001", "ИМ"));
    const QStringList l = lines(FillLicenseLawInfo("Требуется лицензия", "2829110001", true));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[3], "<BR><BR>");
    // The text must name the code that matched, not the one asked about, so a reader can see why
    // the goods are listed. The page is printed on failure, because a failed startsWith shows only
    // false.
    EXPECT_TRUE(l[4].startsWith("Товар (через код соответствия <b>2829 11 000 0</b> ")) << qPrintable(l[4]);
    EXPECT_TRUE(l[4].contains(") [хлораты, ] является опасным химическим веществом")) << qPrintable(l[4]);
    EXPECT_TRUE(l[4].contains("<a href=\"RQ032092.htm#прил30\">к ПКМ РУз № 80 от 21.02.2022 г.</a>"));
    EXPECT_TRUE(l[4].contains(" <b>Потребуется получение лицензии.</b><br>"));
    // The code itself on the list: no correspondence note.
    CustVars::ArrAllSubstCodes.clear();
    // With the chains gone and the listed code asked directly, the match is direct and the words
    // about a correspondence code drop out.
    EXPECT_TRUE(lines(FillLicenseLawInfo("Требуется лицензия", "2829110000", true))[4].startsWith(
        "Товар [хлораты, ] является"));
}
