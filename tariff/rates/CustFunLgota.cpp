/*
 * Turns the type of a privilege document into a preference letter through one fixed table, and
 * picks the letter that remains after the privilege step. Neither function changes shared state.
 */
#include "tariff/rates/CustFunLgota.h"

namespace CustFun {

namespace {

const QString NoPref = QStringLiteral("О");

// The letter of a document type; an empty text when the table does not know the type.
QString prefOfDocType(const QString& docType) {
    struct TPref {
        const char16_t* type;
        const char16_t* letter;
    };
    static const TPref table[] = {
        {u"МД", u"А"}, {u"ЗН", u"Б"}, {u"ЗОТТ", u"Б"}, {u"НК", u"В"},  {u"ТК", u"В"},
        {u"ПП", u"Г"}, {u"УП", u"Г"}, {u"РП", u"Г"},   {u"ПКМ", u"Д"}, {u"РКМ", u"Д"},
    };
    for (const TPref& p : table)
        if (docType == QStringView(p.type))
            return QString::fromUtf16(p.letter);
    return {};
}

} // namespace

QString GetPrefByLgotaDoc(const QString& DocType, const QString& DocBaseType) {
    QString result = prefOfDocType(DocType);
    if (result.isEmpty())
        result = NoPref;
    // "МЮ" is not in the table, so the result is still "О" here. With the base type "ПП" it
    // becomes "Г"; with an unknown base type it stays "О".
    if (DocType == QStringLiteral("МЮ")) {
        const QString byBase = prefOfDocType(DocBaseType);
        if (!byBase.isEmpty())
            result = byBase;
    }
    return result;
}

QString SelectPref(const QString& CurrPref, const QString& LgotqPref, bool AcceptLgota, bool WasWindowShow,
                   bool NeedChangePref) {
    // This test must come first: when no dialog was shown, AcceptLgota is no answer of the user
    // and must not reset the letter.
    if (!WasWindowShow)
        return CurrPref;
    if (!AcceptLgota)
        return NoPref;
    if (NeedChangePref)
        return LgotqPref;
    return CurrPref;
}

} // namespace CustFun
