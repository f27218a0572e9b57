/*
 * Answers whether a code is on one of three lists of early 2018, and adjusts the text and payment
 * set of one of them. Two checks are plain first-row lookups, while the quarantine check runs the
 * fallback matcher and then lets the phytosanitary list of 2025 overrule a match. The registration
 * function hands the quarantine check to the registry and adds a departure that chooses the
 * payment set by date and code prefix.
 */
#include "acts/Acts2017_2018.h"
#include "acts/ActMemberNames.h"

#include "acts/ActCheckCall.h"
#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/ActServices.h"
#include "acts/SotFunMatchers.h"

namespace SotFun {

// The code comes before the date here and in the next check, the reverse of
// CheckArrPkm65_29012018.
bool Check_ArrUP5303_16012018_NoPayKode(const QString& Kod, TDateTime aDate) {
    return FirstRowHolds(acts::DatedTable(tables::CustConst::ArrUP5303_16012018_NoPayKode), Kod, aDate);
}

bool Check_ArrPP3479_17012018_Pr3(const QString& Kod, TDateTime aDate) {
    return FirstRowHolds(acts::DatedTable(tables::CustConst::ArrPP3479_17012018_Pr3), Kod, aDate);
}

bool CheckArrPkm65_29012018(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                            QString& Prim, QString& StartDate, QString& EndDate) {
    bool result =
        CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(tables::ArrImpEx::ArrPkm65_29012018), GoodKod, CDate,
                                       SubstCode, SubstTnved, Prim, StartDate, EndDate);
    // Throwaway strings for the second matcher. Passing the caller's own strings would let the
    // phytosanitary list overwrite the values found in the quarantine list.
    QString s1, s2, s3, s4, s5;
    // A code on both lists ends as false although the out-values may be filled, so callers must
    // test the result and not the strings.
    if (CheckArrUP67_18042025_Fito(CDate, GoodKod, s1, s2, s3, s4, s5))
        result = false;
    return result;
}

} // namespace SotFun

namespace acts {

namespace {

// Positions 3 to 8 of the decree's list, whose VAT privilege ended on 01.10.2019.
const QStringList kArrExcludeNDS = {
    QStringLiteral("0201"),   QStringLiteral("0204"),   QStringLiteral("0701"),   QStringLiteral("1006"),
    QStringLiteral("1201"),   QStringLiteral("120600"), QStringLiteral("120740"), QStringLiteral("170112"),
    QStringLiteral("170113"), QStringLiteral("170114")};

// Tells whether the privilege has ended for this code. On 30.09.2019 the answer is false for every
// code; from 01.10.2019 "1206001000" gives true through the prefix "120600", while "1207500000"
// matches no prefix and gives false.
bool needNds(const QString& code, TDateTime date) {
    if (date < SysUtils::EncodeDate(2019, 10, 1))
        return false;
    for (const QString& prefix : kArrExcludeNDS)
        if (code.startsWith(prefix))
            return true;
    return false;
}

} // namespace

void RegisterActs2017_2018(Registry& r) {
    r.addCheck(acts::checks::CheckArrPkm65_29012018, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckArrPkm65_29012018(d, code, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate,
                                              o.EndDate);
    });

    r.addDeparture(
        acts::builders::StrForCheckArrUP5303_16012018_NoPayKode,
        [](const BuildContext& ctx, const CheckOut&, QString& html, CustType::TTnvedCodeInfoRec& rec) {
            if (needNds(ctx.GoodKod, ctx.Date)) {
                // The notice is added to the end of the text already built, and only for the codes
                // and dates that needNds accepts.
                html += QStringLiteral(" Внимание!!!  Указ Президента РУз <a href=\"RQ028648.htm\">№ "
                                       "УП-5755 от 27.06.2019 г.</a>") +
                        QStringLiteral(" с 01.10.2019 г. отменил льготы по уплате НДС на импорт по позициям "
                                       "3-8 Перечня!");
                // This set differs from the one in the other branch only by the absence of Pay29.
                // Either branch replaces the whole set in the record, so nothing put there earlier
                // survives.
                rec.PayNoSet = CustType::TPayNoSet{CustType::Pay20, CustType::Pay27, CustType::Pay76};
            } else {
                rec.PayNoSet =
                    CustType::TPayNoSet{CustType::Pay20, CustType::Pay27, CustType::Pay29, CustType::Pay76};
            }
        });
}

} // namespace acts
