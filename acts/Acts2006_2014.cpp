// Members of the acts of 2006 to 2014 whose rules the template cannot say: the import of banknotes,
// the most-favoured-nation lists gated by the country of origin, the attention note of the
// certification list and the lists tested without their dates.

#include "acts/ActMemberNames.h"
#include "acts/Acts1995_2014.h"

#include "acts/ActCheckCall.h"
#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CustConst.h"
#include "foundation/CustVars.h"

namespace SotFun {

namespace {

// The country gate that the Iran and Singapore checks share. It passes the remaining arguments
// straight to the fallback matcher, so the answer and all five out-values are the matcher's own.
bool countryList(const char* country, const acts::DatedTableName& table, const QString& CountryOrCode,
                 const QString& GoodCode, TDateTime CDate, QString& SubstCode, QString& SubstTnved,
                 QString& Prim, QString& StartDate, QString& EndDate) {
    // The code must equal the given text exactly. On any other country, an empty one included, the
    // function returns before the matcher runs and the caller's five strings keep their old
    // contents.
    if (CountryOrCode != QLatin1String(country))
        return false;
    return CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(table), GoodCode, CDate, SubstCode, SubstTnved,
                                          Prim, StartDate, EndDate);
}

// The phytosanitary list: up to 30.01.2008, the first range of the list that holds the code; the
// rows' own dates are not read.
bool CheckFitoSertificat(TDateTime CDate, const QString& GoodKod) {
    // The last day is included: 30.01.2008 still goes on to the list, 31.01.2008 does not.
    if (CDate > SysUtils::EncodeDate(2008, 1, 30))
        return false;
    // Bounds and code are compared as text, both ends included. Since a longer text sorts after
    // its own prefix, a range from "0601" to "0602999999" would hold "0602100000" but not "0603".
    for (const auto& r : acts::DatedTable(tables::ArrImpEx::ArrFitoSertificat))
        if (r.MinKod <= GoodKod && GoodKod <= r.MaxKod)
            return true;
    return false;
}

} // namespace

bool CheckIsIranRNBGoods(const QString& CountryOrCode, const QString& GoodCode, TDateTime CDate,
                         QString& SubstCode, QString& SubstTnved, QString& Prim, QString& StartDate,
                         QString& EndDate) {
    return countryList("364", tables::ArrImp::ArrIranRNBGoods, CountryOrCode, GoodCode, CDate, SubstCode,
                       SubstTnved, Prim, StartDate, EndDate);
}

bool CheckIsSingapurRNBGoods(const QString& CountryOrCode, const QString& GoodCode, TDateTime CDate,
                             QString& SubstCode, QString& SubstTnved, QString& Prim, QString& StartDate,
                             QString& EndDate) {
    return countryList("702", tables::ArrImp::ArrSingapurRNBGoods, CountryOrCode, GoodCode, CDate, SubstCode,
                       SubstTnved, Prim, StartDate, EndDate);
}

// The code must be equal, but the regime text may hold the two letters anywhere; the search is
// case-sensitive, so "ИМ40" passes and "им40" does not.
bool CheckIsVvozValuta(const QString& GoodCode, const QString& Regim) {
    return GoodCode == CustConst::BanknotaKod && Regim.contains(QStringLiteral("ИМ"));
}

bool CheckArrPkm122_28042011(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                             QString& Prim, QString& StartDate, QString& EndDate) {
    // The check fills one CheckOut, which is then unpacked into the separate strings of this
    // signature. The copying does not depend on the result, so after false the caller's earlier
    // values are overwritten too.
    acts::CheckOut out;
    const bool result = acts::CallCheck(acts::checks::CheckArrPkm122_28042011, CDate, GoodKod, out);
    SubstCode = out.SubstCode;
    SubstTnved = out.SubstTnved;
    Prim = out.Prim;
    StartDate = out.StartDate;
    EndDate = out.EndDate;
    return result;
}

} // namespace SotFun

namespace acts {

void RegisterActs2006_2014(Registry& r) {
    r.addCheck(acts::checks::CheckFitoSertificat, [](TDateTime d, const QString& code, CheckOut&) {
        return SotFun::CheckFitoSertificat(d, code);
    });
    // The common check signature has no country, so this check and the Singapore one read it from
    // the session's CountryOrRec on each call. That record must be set before the check runs, or
    // the gate compares with a stale country.
    r.addCheck(acts::checks::CheckIsIranRNBGoods, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckIsIranRNBGoods(CustVars::CountryOrRec.Kod, code, d, o.SubstCode, o.SubstTnved,
                                           o.Prim, o.StartDate, o.EndDate);
    });
    r.addCheck(acts::checks::CheckIsSingapurRNBGoods, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckIsSingapurRNBGoods(CustVars::CountryOrRec.Kod, code, d, o.SubstCode, o.SubstTnved,
                                               o.Prim, o.StartDate, o.EndDate);
    });
    r.addDeparture(acts::builders::StrForCheckArrPkm122_28042011,
                   [](const BuildContext&, const CheckOut& out, QString& html, CustType::TTnvedCodeInfoRec&) {
                       // A non-empty SubstCode means the match came through a substitute code. The
                       // note is appended, so the text already in html stays in front of it.
                       if (!out.SubstCode.isEmpty())
                           html += QStringLiteral("<BR>") + QStringLiteral("<font size=\"-1\">") +
                                   CustConst::Mess_AttentionSubstCode + QStringLiteral("</FONT>");
                   });
}

} // namespace acts
