// Runs one public routine of the tariff engine by its spelled name and prints what it returned,
// its out-arguments, the messages and questions of the scripted user and the global records it
// may write, as one JSON object.
//
//   tariffprobe [--date-of-calc D] [--today D] [--answer A]... call <Unit.Routine> [args...]
//               [--then <Unit.Routine> [args...]]
//   tariffprobe [--today D] card --code C --date D --regime imp|exp [--trade K] [--origin K] [--send K]
//               [--page NAME]
//   tariffprobe --coverage
//
// Arguments are positional: texts as given, dates dd.mm.yyyy, numbers with a comma or a dot,
// Booleans 0/1, enumerations by name (rtImp, Pay20, rksAsking), out-arguments as "_".
// Answers, used in order by the questions and dialogs that come up: "yes" or "no" to a question;
// "rate:N" chooses line N of the rate-choice dialog ("rate:N:fix" also fixes it for the code,
// "rate:notcalc" declines the payment); "subst:N" chooses candidate N of the code-choice dialog.
// A dialog without an answer is closed without a choice.

#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/CustFun.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/rates/CalcPayFee.h"
#include "tariff/rates/CustFunAvto.h"
#include "tariff/rates/CustFunRates.h"
#include "tariff/register/ptSiteFun.h"
#include "tools/tariffprobe/ProbeCall.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

using namespace CustType;

namespace {

using namespace probe;

// Runs tariff engine routines from the command line and prints each outcome as JSON. main feeds
// the leading options to the scripted user, the scripted dialogs and the calculation date, then
// goes to the card refill or to a chain of calls looked up in the map built by routines(); the
// coverage report is answered before any of this. A chained call is parsed, run and printed before
// the next one starts, while the engine's global records carry over between them. The json
// overloads turn engine records into objects for results, out-arguments and globals.
QJsonObject json(const TRate20ByDocRec& r) {
    return {{"IsRateExists", r.IsRateExists},
            {"ProcRate1", r.ProcRate1},
            {"LRate1", r.LRate1},
            {"EkoRate1", r.EkoRate1},
            {"EkoEI1", r.EkoEI1},
            {"KindRate1", r.KindRate1},
            {"Note1", r.Note1},
            {"ProcRate2", r.ProcRate2},
            {"LRate2", r.LRate2},
            {"EkoRate2", r.EkoRate2},
            {"EkoEI2", r.EkoEI2},
            {"KindRate2", r.KindRate2},
            {"Note2", r.Note2}};
}
// Chosen by the record type, like the other overloads. It differs from the rate 20 form in having
// no LRate fields and in carrying EkoVal1 and EkoVal2.
QJsonObject json(const TRate27ByDocRec& r) {
    return {{"IsRateExists", r.IsRateExists},
            {"ProcRate1", r.ProcRate1},
            {"EkoRate1", r.EkoRate1},
            {"EkoEI1", r.EkoEI1},
            {"KindRate1", r.KindRate1},
            {"Note1", r.Note1},
            {"ProcRate2", r.ProcRate2},
            {"EkoRate2", r.EkoRate2},
            {"EkoEI2", r.EkoEI2},
            {"KindRate2", r.KindRate2},
            {"Note2", r.Note2},
            {"EkoVal1", r.EkoVal1},
            {"EkoVal2", r.EkoVal2}};
}
// Used both for a returned record and for the global Rate10Rec, so the two can be compared key by
// key in one output.
QJsonObject json(const TRate10Rec& r) {
    return {{"Rate", r.Rate},     {"ProcRate", r.ProcRate}, {"EkoRate", r.EkoRate},  {"EkoEI", r.EkoEI},
            {"EkoVal", r.EkoVal}, {"KindRate", r.KindRate}, {"CalcType", r.CalcType}};
}
// Likewise shared by the returned base and the global Base10Rec.
QJsonObject json(const TBase10Rec& r) {
    return {{"PayBase", r.PayBase}, {"EkoBase", r.EkoBase}, {"TypeBase", r.TypeBase}};
}
QJsonObject json(const TCountryRec& r) {
    return {{"SDate", r.SDate},
            {"EDate", r.EDate},
            {"Kod", r.Kod},
            {"SmallName", r.SmallName},
            {"FullName", r.FullName},
            {"FreeTrade", r.FreeTrade},
            {"Preference", r.Preference},
            {"SSSR", r.SSSR},
            {"SNG", r.SNG},
            {"ES", r.ES},
            {"Alfa2", r.Alfa2},
            {"Alfa3", r.Alfa3}};
}
QJsonObject json(const TDopInfoRec& r) {
    return {{"MinKod", r.MinKod},
            {"MaxKod", r.MaxKod},
            {"DocName", r.DocName},
            {"FileName", r.FileName},
            {"Prim", r.Prim}};
}
// Reads the global list when main prints, not when the routine runs. That works because main
// prints a call before it starts the next one, which could change the list.
QJsonArray avtoList() {
    QJsonArray a;
    for (const TAvtoUtilSborRec& r : CustVars::ArrAvtoUtilSbor)
        a.append(QJsonObject{{"ItemNo", r.ItemNo},
                             {"SDate", r.SDate},
                             {"EDate", r.EDate},
                             {"MinKod", r.MinKod},
                             {"MaxKod", r.MaxKod},
                             {"MinParam", r.MinParam},
                             {"MaxParam", r.MaxParam},
                             {"MinYear", r.MinYear},
                             {"MaxYear", r.MaxYear},
                             {"Rate", r.Rate},
                             {"EIParam", r.EIParam},
                             {"Doc", r.Doc},
                             {"Prim", r.Prim}});
    return a;
}

// Builds the lookup table of callable names. Wrappers here report a touched global by adding its
// name to globals, and main then reads and prints it; the wrappers of the getters put a finished
// copy into extra instead. A new name in globals has no effect until main has a matching test.
std::map<QString, Routine> routines() {
    std::map<QString, Routine> m;
    // The record is local, so every call starts from a fresh one and nothing leaks from an earlier
    // lookup.
    auto byDoc20 = [](Call& c) {
        TRate20ByDocRec r;
        c.result = CustFun::GetRate20ByDoc(arg(c, 0), arg(c, 1), r);
        c.out["ReturnStructure"] = json(r);
        // Derived from the record just filled, so it has to come after the lookup; run earlier, it
        // would describe an empty record.
        c.out["InfoString"] = CustFun::GetInfoStringForRate20ByDoc(r, 0);
    };
    // The same sequence for rate 27: look up, print the record, then describe it.
    auto byDoc27 = [](Call& c) {
        TRate27ByDocRec r;
        c.result = CustFun::GetRate27ByDoc(arg(c, 0), arg(c, 1), r);
        c.out["ReturnStructure"] = json(r);
        c.out["InfoString"] = CustFun::GetInfoStringForRate27ByDoc(r, 0);
    };
    m["CustFun.IsValidCustDate"] = [](Call& c) {
        c.result = CustFun::IsValidCustDate(arg(c, 0), arg(c, 1), arg(c, 2));
    };
    m["CustFun.GetRate20ByDoc"] = byDoc20;
    m["CustFun.GetRate27ByDoc"] = byDoc27;
    // Passes a newly built record as the third argument, so the outcome does not depend on a
    // GetRate20ByDoc chained before it.
    m["CustFun.IsZeroRate20ForGoodKod"] = [](Call& c) {
        c.result = CustFun::IsZeroRate20ForGoodKod(arg(c, 0), arg(c, 1), TRate20ByDocRec{});
    };
    m["CustFun.IsZeroRate27ForGoodKod"] = [](Call& c) {
        c.result = CustFun::IsZeroRate27ForGoodKod(arg(c, 0), arg(c, 1), TRate27ByDocRec{});
    };
    m["CustFun.GetStringForRateByRatePart"] = [](Call& c) {
        c.result = CustFun::GetStringForRateByRatePart(num(c, 0), num(c, 1), integer(c, 2), arg(c, 3));
    };
    m["CustFun.GetSmallNameEdIzmFromArrEdIzm"] = [](Call& c) {
        c.result = CustFun::GetSmallNameEdIzmFromArrEdIzm(arg(c, 0));
    };
    m["CustFun.GetFullNameEdIzmFromArrEdIzm"] = [](Call& c) {
        c.result = CustFun::GetFullNameEdIzmFromArrEdIzm(arg(c, 0));
    };
    m["CustFun.GetRegimTypeImExTr"] = [](Call& c) {
        // Indexed by the enumeration's numeric value, so the texts must stand in the order of the
        // enumerators, starting from 0. A value of 2 prints "rtTr". Reordering the enumeration
        // without this array would print wrong names with no error.
        static const char* names[] = {"rtImp", "rtExp", "rtTr", "rtNotDef"};
        c.result = QLatin1String(names[CustFun::GetRegimTypeImExTr(arg(c, 0), arg(c, 1))]);
    };
    m["CustFun.GetTNVEDLocateDateStr"] = [](Call& c) {
        c.result = CustFun::GetTNVEDLocateDateStr(date(c, 0));
    };
    m["CustFun.GetSmallNameEdIzmFromKodUseArrEdIzm"] = [](Call& c) {
        c.result = CustFun::GetSmallNameEdIzmFromKodUseArrEdIzm(arg(c, 0));
    };
    m["CustFun.GetValNameByValKod"] = [](Call& c) { c.result = CustFun::GetValNameByValKod(arg(c, 0)); };
    m["CustFun.GetCountrySmallNameFromCodeInArrCountry"] = [](Call& c) {
        c.result = CustFun::GetCountrySmallNameFromCodeInArrCountry(arg(c, 0));
    };
    m["CustFun.GetCountryKodFromNameFromArrCountry"] = [](Call& c) {
        c.result = CustFun::GetCountryKodFromNameFromArrCountry(arg(c, 0));
    };
    // Sets only out, so result keeps its default and is printed as null. FillCountryRec does the
    // same.
    m["CustFun.CountriesNameToComboBox"] = [](Call& c) {
        c.out["cmbx"] = QJsonArray::fromStringList(CustFun::CountriesNameToComboBox(date(c, 0)));
    };
    m["CustFun.GetArrCountriesItemNoBySmallName"] = [](Call& c) {
        c.result = CustFun::GetArrCountriesItemNoBySmallName(date(c, 0), arg(c, 1));
    };
    m["CustFun.FillCountryRec"] = [](Call& c) {
        TCountryRec r;
        // The argument is a position in the country list, not a country code.
        CustFun::FillCountryRec(integer(c, 0), r);
        c.out["CR"] = json(r);
    };
    m["CustFun.CheckIsRNBZona"] = [](Call& c) { c.result = CustFun::CheckIsRNBZona(arg(c, 0), date(c, 1)); };
    m["CustFun.IsCountryNotInRNBZSTByArr"] = [](Call& c) {
        c.result = CustFun::IsCountryNotInRNBZSTByArr(arg(c, 0), date(c, 1));
    };
    m["CustFun.ValutaToDollar"] = [](Call& c) {
        c.result = CustFun::ValutaToDollar(num(c, 0), num(c, 1), num(c, 2), num(c, 3));
    };
    m["CustFun.DollarToSum"] = [](Call& c) { c.result = CustFun::DollarToSum(num(c, 0), num(c, 1)); };
    // The argument must be the enumerator's name: "Pay20" is accepted, "20" ends in BadArgs.
    m["CustFun.GetStrPayNoFromPayNoList"] = [](Call& c) {
        c.result = CustFun::GetStrPayNoFromPayNoList(payNo(c, 0));
    };
    m["CustFun.IsLgotaExistsInArrTnvedCodeInfoRec"] = [](Call& c) {
        c.result = CustFun::IsLgotaExistsInArrTnvedCodeInfoRec(payNo(c, 0));
    };
    m["CustFun.GetListOfPayLgotaDoc"] = [](Call& c) {
        c.result = CustFun::GetListOfPayLgotaDoc(payNo(c, 0));
    };
    // Takes no arguments, so its answer can depend only on what the engine holds at that moment,
    // including what earlier calls of the chain left there.
    m["CustFun.IsPp393_12102022InTnvedCodeInfoRec"] = [](Call& c) {
        c.result = CustFun::IsPp393_12102022InTnvedCodeInfoRec();
    };
    m["CustFun.GetStavkaNDS"] = [](Call& c) {
        c.result = CustFun::GetStavkaNDS(flag(c, 0), date(c, 1), num(c, 2));
    };
    m["CustFun.GetNBPVVForDate"] = [](Call& c) {
        c.result = CustFun::GetNBPVVForDate(date(c, 0), integer(c, 1));
    };
    m["CustFun.IsThisCarNew"] = [](Call& c) { c.result = CustFun::IsThisCarNew(date(c, 0), arg(c, 1)); };
    m["CustFun.IsDateIn_Up145_31052022"] = [](Call& c) {
        c.result = CustFun::IsDateIn_Up145_31052022(date(c, 0));
    };
    m["CustFun.IsKMul_1_ByUp145_31052022"] = [](Call& c) {
        c.result = CustFun::IsKMul_1_ByUp145_31052022(date(c, 0), arg(c, 1));
    };
    m["CustFun.CheckIsPP207_26062025"] = [](Call& c) {
        c.result = CustFun::CheckIsPP207_26062025(arg(c, 0), date(c, 1), regime(c, 2));
    };
    m["CustFun.IsAllIM40"] = [](Call& c) { c.result = CustFun::IsAllIM40(arg(c, 0)); };
    m["CustFun.IsThisIm40"] = [](Call& c) { c.result = CustFun::IsThisIm40(arg(c, 0), arg(c, 1)); };
    m["CustFun.IsThisIm42"] = [](Call& c) { c.result = CustFun::IsThisIm42(arg(c, 0), arg(c, 1)); };
    m["CustFun.IsPererabotka"] = [](Call& c) { c.result = CustFun::IsPererabotka(arg(c, 0), arg(c, 1)); };
    m["CustFun.IsPererabotka180"] = [](Call& c) { c.result = CustFun::IsPererabotka180(arg(c, 0)); };
    m["CustFun.IsThisLekarstva"] = [](Call& c) { c.result = CustFun::IsThisLekarstva(arg(c, 0)); };
    m["CustFun.CheckIsNowLekarstva12Date"] = [](Call& c) {
        c.result = CustFun::CheckIsNowLekarstva12Date(arg(c, 0));
    };
    m["CustFun.IsThisLekarstvaUP5707_10042019"] = [](Call& c) {
        c.result = CustFun::IsThisLekarstvaUP5707_10042019(arg(c, 0), arg(c, 1), arg(c, 2), date(c, 3));
    };
    m["CustFun.IsZeroElectroMobileAkcizeDate"] = [](Call& c) {
        c.result = CustFun::IsZeroElectroMobileAkcizeDate(date(c, 0));
    };
    m["CustFun.IsZeroElectroMobileAkcize"] = [](Call& c) {
        c.result = CustFun::IsZeroElectroMobileAkcize(arg(c, 0), date(c, 1));
    };
    m["CustFun.GetStringForLocate27RusCar"] = [](Call& c) {
        c.result = CustFun::GetStringForLocate27RusCar(arg(c, 0), arg(c, 1), date(c, 2));
    };
    m["CustFun.IsExistsUserRateInArrUserSelRateRec"] = [](Call& c) {
        // Starts at 0, which is what gets printed if the lookup does not set it; read it together
        // with the Boolean result.
        int no = 0;
        c.result = CustFun::IsExistsUserRateInArrUserSelRateRec(arg(c, 0), arg(c, 1), no);
        c.out["NoElem"] = no;
    };
    m["CustFun.IsZeroRate20"] = [](Call& c) { c.result = CustFun::IsZeroRate20(num(c, 0), num(c, 1)); };
    m["CustFun.CalcEkoEI"] = [](Call& c) { c.result = CustFun::CalcEkoEI(num(c, 0), arg(c, 1)); };
    m["CustFun.PrepareSlDopInfoString"] = [](Call& c) {
        c.result = json(CustFun::PrepareSlDopInfoString(arg(c, 0)));
    };
    m["CustFun.SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor"] = [](Call& c) {
        c.result = CustFun::SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor(
            arg(c, 0), arg(c, 1), date(c, 2), arg(c, 3), flag(c, 4), flag(c, 5));
        // Asks main to print the list with this result, since the return value alone does not show
        // the rows.
        c.globals << "ArrAvtoUtilSbor";
    };
    // The index points into ArrAvtoUtilSbor as it is now, so chain this after the selection
    // routine with --then.
    m["CustFun.GetYearStringForArrAvtoUtilSborItem"] = [](Call& c) {
        c.result = CustFun::GetYearStringForArrAvtoUtilSborItem(integer(c, 0));
    };
    m["CustFun.GetValidDateStringForArrAvtoUtilSborItem"] = [](Call& c) {
        c.result = CustFun::GetValidDateStringForArrAvtoUtilSborItem(integer(c, 0));
    };
    m["CustFun.GetStringForArrAvtoUtilSborItem"] = [](Call& c) {
        c.result = CustFun::GetStringForArrAvtoUtilSborItem();
    };
    m["CustFun.IsShinaPkm347_02062020_AvtoUtlSbor"] = [](Call& c) {
        c.result = CustFun::IsShinaPkm347_02062020_AvtoUtlSbor(arg(c, 0));
    };
    m["CalcPay.GetRate10_01012000"] = [](Call& c) {
        // The record is returned as well as kept globally, so it appears twice: as result and,
        // through globals, as Rate10Rec.
        c.result = json(CalcPay::GetRate10_01012000(arg(c, 0), arg(c, 1), flag(c, 2), flag(c, 3), flag(c, 4),
                                                    flag(c, 5), arg(c, 6)));
        c.globals << "Rate10Rec";
    };
    m["CalcPay.GetRate10ByDate_01012000"] = [](Call& c) {
        c.result = CalcPay::GetRate10ByDate_01012000(arg(c, 0), arg(c, 1));
    };
    m["CalcPay.CheckSpecial10"] = [](Call& c) { c.result = CalcPay::CheckSpecial10(arg(c, 0), arg(c, 1)); };
    m["CalcPay.GetNameRegim"] = [](Call& c) { c.result = CalcPay::GetNameRegim(arg(c, 0)); };
    m["CalcPay.GetRate10_01012021"] = [](Call& c) {
        // Unlike the older getter, the return value goes into result directly, not as a record;
        // the details of the rate are visible only in the printed Rate10Rec.
        c.result = CalcPay::GetRate10_01012021(arg(c, 0), arg(c, 1), num(c, 2), flag(c, 3), integer(c, 4),
                                               flag(c, 5), flag(c, 6), date(c, 7), flag(c, 8));
        c.globals << "Rate10Rec";
    };
    m["CalcPay.GetBase10_01012000"] = [](Call& c) {
        c.result = json(CalcPay::GetBase10_01012000(num(c, 0), num(c, 1), num(c, 2), num(c, 3), flag(c, 4),
                                                    flag(c, 5), flag(c, 6)));
        c.globals << "Base10Rec";
    };
    // The parameters are ordered differently from GetBase10_01012000: here the flags are arguments
    // 1 and 2 among the numbers, there they are the last three.
    m["CalcPay.GetBase10_01012021"] = [](Call& c) {
        c.result = CalcPay::GetBase10_01012021(num(c, 0), flag(c, 1), flag(c, 2), num(c, 3), num(c, 4),
                                               num(c, 5), num(c, 6));
        c.globals << "Base10Rec";
    };
    m["CalcPay.GetBase10_01012021_Lekarstva_Hlopok"] = [](Call& c) {
        c.result = CalcPay::GetBase10_01012021_Lekarstva_Hlopok(flag(c, 0), flag(c, 1), num(c, 2), num(c, 3),
                                                                num(c, 4), num(c, 5));
        c.globals << "Base10Rec";
    };
    // The register of customs values (KORDO_REESTR_URL and KORDO_REESTR_CA point it at a server).
    const auto answer = [](const std::optional<QString>& a) { return a ? QJsonValue(*a) : QJsonValue(); };
    m["ptSiteFun.ptEncode64"] = [](Call& c) { c.result = ptSiteFun::ptEncode64(arg(c, 0)); };
    m["ptSiteFun.CheckZaprosParams"] = [](Call& c) {
        c.result = ptSiteFun::CheckZaprosParams(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3));
    };
    // The helper is captured by copy because this lambda is stored in the returned map and
    // outlives routines(); a reference would dangle. Through it, a missing answer prints as null,
    // which remains distinct from an empty text.
    m["ptSiteFun.SelectDataFromReestrTC"] = [answer](Call& c) {
        c.result = answer(ptSiteFun::SelectDataFromReestrTC(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3),
                                                            arg(c, 4), arg(c, 5), arg(c, 6), arg(c, 7)));
    };
    m["ptSiteFun.ShowMinCenaFromReestrTCInEdit"] = [answer](Call& c) {
        c.result = answer(ptSiteFun::ShowMinCenaFromReestrTCInEdit(
            arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4), arg(c, 5), arg(c, 6), arg(c, 7)));
    };
    // Merged after the local entries, so for a name registered twice the later registration wins,
    // with AddGetterRoutines last.
    probe::AddGoodInfoRoutines(m);
    AddGetterRoutines(m);
    return m;
}

// A dialog answer of --answer; false when the text is none.
bool scriptDialog(const QString& v, TariffDialogs::ScriptedTariffDialogs& dialogs) {
    // The number of parts is part of the check below. "rate:3:fix" splits into three parts,
    // "rate:3" and "subst:2" into two.
    const QStringList parts = v.split(QLatin1Char(':'));
    int n = 0;
    if (parts.size() >= 2 && parts[0] == QLatin1String("rate")) {
        TariffDialogs::RateChoiceAnswer a;
        // Requires exactly two parts. "rate:notcalc:fix" fails here, then fails as a number in the
        // next test, and is refused.
        if (parts[1] == QLatin1String("notcalc") && parts.size() == 2) {
            a.NotCalcPay = true;
        } else if (SysUtils::TryStrToInt(parts[1], n) &&
                   (parts.size() == 2 || (parts.size() == 3 && parts[2] == QLatin1String("fix")))) {
            a.NoElem = n;
            // The condition above lets a third part through only when it is "fix", so the count
            // alone decides: "rate:3" gives false, "rate:3:fix" gives true.
            a.UseThisRate = parts.size() == 3;
        } else {
            return false;
        }
        // Only well-formed answers get this far, so a refused text leaves nothing queued.
        dialogs.answerRate(a);
        return true;
    }
    // Exactly two parts again, so "subst:2:fix" is refused. Only the form of N is checked here;
    // whether such a candidate exists is not known while options are being read.
    if (parts.size() == 2 && parts[0] == QLatin1String("subst") && SysUtils::TryStrToInt(parts[1], n)) {
        dialogs.answerSubstCode(TariffDialogs::SubstCodeAnswer{n});
        return true;
    }
    return false;
}

int coverage() {
    // Per table: the rows named, the rows known (held or left out), the rows held (in full + with an
    // unknown note) and of them those that apply on no day, each known row left out with the field it
    // lacks, and each row held that never applies with why.
    int named = 0, stated = 0, held = 0, unknown = 0, leftOut = 0, never = 0;
    // One formatter for the table lines and the grand total, which keeps their wording the same. h
    // already includes u, so the rows held in full are h - u: 12 held with 2 unknown prints "12
    // (10 in full + 2 with an unknown note)".
    const auto line = [](int n, int s, int h, int u, int l, int v) {
        std::printf("named %d, stated %d, held %d (%d in full + %d with an unknown note)", n, s, h, h - u, u);
        // These rows are a subset of the held ones and are not subtracted from any figure; the
        // clause is dropped when there are none.
        if (v > 0)
            std::printf(" of which %d never apply", v);
        std::printf(", left out %d\n", l);
    };
    const auto all = TariffTables::AllTables();
    std::printf("Tables (name: rows named, stated, held, stated but left out):\n");
    for (const TariffTables::TableInfo& t : all) {
        // t.Held covers just the rows held in full, so those with an unknown note are added to get
        // all rows held.
        const int h = t.Held + t.NoteUnknown;
        const int l = t.leftOutRows();
        const int v = int(t.NeverApplying.size());
        std::printf("  %s: ", qPrintable(t.Name));
        // The stated count is not stored but computed as held plus left out: 12 held and 3 left
        // out print as 15 stated.
        line(t.Named, h + l, h, t.NoteUnknown, l, v);
        // The count is shown only for an entry that stands for several rows. The temporary strings
        // behind qPrintable live until the end of the whole printf statement, so their pointers
        // are still valid when it formats them.
        for (const TariffTables::LeftOutRows& r : t.LeftOut)
            std::printf("    left out%s: %s; missing: %s\n",
                        r.Count > 1 ? qPrintable(QStringLiteral(" (%1 rows)").arg(r.Count)) : "",
                        qPrintable(r.Rows), qPrintable(r.Missing));
        for (const TariffTables::NeverApplyingRows& r : t.NeverApplying)
            std::printf("    held, never applies: %s; %s\n", qPrintable(r.Rows), qPrintable(r.Why));
        // Sums the same derived figures that were printed per table, so in the total, too, stated
        // equals held plus left out.
        named += t.Named;
        stated += h + l;
        held += h;
        unknown += t.NoteUnknown;
        leftOut += l;
        never += v;
    }
    std::printf("All tables (%d): ", int(all.size()));
    line(named, stated, held, unknown, leftOut, never);
    // Load errors come after the totals and on the same stream, so a report can be complete in
    // form and still end with errors.
    for (const QString& e : TariffTables::LoadErrors())
        std::printf("error: %s\n", qPrintable(e));
    // The exit code depends on load errors alone; rows left out or never applying do not make it
    // 1.
    return TariffTables::LoadErrors().isEmpty() ? 0 : 1;
}

// Writes to stderr so that stdout carries nothing but results, and returns the exit code so that
// callers can simply return usage().
int usage() {
    std::fprintf(stderr, "usage: tariffprobe [--date-of-calc D] [--today D] [--answer yes|no|rate:N[:fix]|"
                         "rate:notcalc|subst:N]... call "
                         "<Unit.Routine> [args...] [--then <Unit.Routine> [args...]]\n"
                         "       tariffprobe [--today D] card --code C --date D --regime imp|exp [--trade K] "
                         "[--origin K] [--send K] [--page NAME]\n"
                         "       tariffprobe --coverage\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program's own name, leaving only what the user typed.
    QStringList a = app.arguments().mid(1);
    // Matches only when it is the sole argument. Followed by anything else, it reaches the option
    // loop below, matches no option there and ends in the usage text.
    if (a == QStringList{"--coverage"})
        return coverage();
    // Declared in main so that they outlive every call of the chain; the messages and questions
    // printed below are read back from ui.
    platform::ui::ScriptedUi ui;
    TariffDialogs::ScriptedTariffDialogs dialogs;
    // Done before any routine or the card can run, so the service is in place for whichever is
    // chosen.
    CustFun::InstallSubstChainService();
    bool explicitDate = false;
    // Stops at the first word that does not begin with "--", so all options must stand before
    // "call" or "card".
    while (!a.isEmpty() && a.first().startsWith(QLatin1String("--"))) {
        const QString opt = a.takeFirst();
        // Every option handled here takes one value, so an option at the very end is a usage
        // error.
        if (a.isEmpty())
            return usage();
        const QString v = a.takeFirst();
        TDateTime d = 0;
        // The date is parsed inside the condition: an unreadable one makes the test fail, falls
        // through the remaining branches and ends in the usage text.
        if (opt == QLatin1String("--date-of-calc") && SysUtils::TryStrToDate(v, d)) {
            CalcContext::SetDate(d);
            // Turns off the search for a date among the routine arguments, which would otherwise
            // replace the one given here.
            explicitDate = true;
        } else if (opt == QLatin1String("--today") && SysUtils::TryStrToDate(v, d)) {
            ui.setToday(SysUtils::ToQDate(d));
        } else if (opt == QLatin1String("--answer") &&
                   (v == QLatin1String("yes") || v == QLatin1String("no"))) {
            // Plain yes and no are taken first; other answers are tried as dialog answers in the
            // next branch.
            ui.answerNext(v == QLatin1String("yes"));
        } else if (opt == QLatin1String("--answer") && scriptDialog(v, dialogs)) {
        } else {
            return usage();
        }
    }
    // Passes on the words after "card" unparsed; its own options, such as --code, are not seen by
    // the loop above because they follow the first plain word.
    if (!a.isEmpty() && a.first() == QLatin1String("card"))
        return probe::RunCard(a.mid(1));
    // At least the word "call" and one name are required; arguments are not, since some routines
    // take none.
    if (a.size() < 2 || a.first() != QLatin1String("call"))
        return usage();
    a.removeFirst();
    const auto table = routines();
    // Each round uses up one routine with its arguments, up to the next --then or the end of the
    // list.
    while (!a.isEmpty()) {
        const QString name = a.takeFirst();
        // A new Call per round, so results, outputs and names of globals never pass from one
        // routine to the next; only the engine's own state does.
        Call c;
        // Only the exact word "--then" ends the arguments. Other texts starting with "--" are
        // handed to the routine, while "--then" itself cannot be passed as an argument.
        while (!a.isEmpty() && a.first() != QLatin1String("--then"))
            c.args << a.takeFirst();
        // Removes the separator. A trailing --then leaves the list empty, and the loop simply
        // ends.
        if (!a.isEmpty())
            a.removeFirst();
        const auto it = table.find(name);
        if (it == table.end()) {
            // The check is made per round, so the output of earlier routines in the chain has
            // already been printed when this stops the program.
            std::fprintf(stderr, "unknown routine: %s\n", qPrintable(name));
            return 2;
        }
        // Without --date-of-calc the routine's own date argument is the calculation date.
        if (!explicitDate)
            for (const QString& s : c.args) {
                TDateTime d = 0;
                // The count of dots keeps decimal numbers out: "1.5" has one dot and is skipped,
                // "01.06.2025" has two and is tried as a date. All arguments are scanned, even one
                // the routine itself does not read.
                if (s.count(QLatin1Char('.')) == 2 && SysUtils::TryStrToDate(s, d)) {
                    CalcContext::SetDate(d);
                    // The first date wins. If no argument is a date, the calculation date stays as
                    // an earlier call of the chain left it.
                    break;
                }
            }
        // Emptied per call so that each printed object lists only its own messages and questions.
        // Answers queued by --answer are not touched here.
        ui.shown.clear();
        ui.questions.clear();
        try {
            it->second(c);
        } catch (const BadArgs& e) {
            // Names the routine, since in a chain the reader's message alone would not tell which
            // call had the bad argument. No JSON is printed for it, and the rest of the chain is
            // not run.
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
            return 2;
        }
        // Built after the call has returned, so the messages are complete. Keys print in sorted
        // order, not in the order written here, because QJsonObject keeps them sorted.
        QJsonObject o{{"routine", name},
                      {"result", c.result},
                      {"out", c.out},
                      {"messages", QJsonArray::fromStringList(ui.messageTexts())},
                      {"questions", QJsonArray::fromStringList(ui.questions)}};
        // The globals are read here, after the routine and before the next one, so the values are
        // those it left behind.
        if (c.globals.contains("Rate10Rec"))
            o["Rate10Rec"] = json(CustVars::Rate10Rec);
        if (c.globals.contains("Base10Rec"))
            o["Base10Rec"] = json(CustVars::Base10Rec);
        if (c.globals.contains("ArrAvtoUtilSbor"))
            o["ArrAvtoUtilSbor"] = avtoList();
        // Extra records go to the top level beside result. One named like an existing key would
        // replace it, so their names must differ from the keys set above. The inner iterator hides
        // the table iterator of the same name.
        for (auto it = c.extra.begin(); it != c.extra.end(); ++it)
            o[it.key()] = it.value();
        // Indented JSON already ends with a line break, so the extra one leaves a blank line
        // between the objects of a chain. The output is a sequence of objects, not one array.
        std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Indented).constData());
    }
    // Zero means that every routine was found and its arguments could be read; it says nothing
    // about the values returned.
    return 0;
}
