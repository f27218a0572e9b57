// The probe's routines of the rate getters, the vehicle rules and the code substitution, with the
// global records each may write.

#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunCars.h"
#include "tariff/rates/CustFunRates.h"
#include "tools/tariffprobe/ProbeCall.h"

#include <QJsonArray>

using namespace CustType;

namespace probe {

namespace {

// Registers the wrappers that turn positional text arguments into typed calls to the rate getters,
// the vehicle rules and the code substitution. A wrapper reads its inputs through the readers of
// ProbeCall.h, puts the return value into result and any out-parameters into out, and where global
// records matter copies them into extra. The copying helpers read CustVars at the moment they run,
// so they must follow the engine call; placed before it, they would show what an earlier routine
// left. Those records outlive a single call, so routines chained in one run share them.
TRateKindSelect kindSelect(const Call& c, int i) {
    static const std::map<QString, TRateKindSelect> names = {
        {"rksAsking", rksAsking}, {"rksDefault", rksDefault}, {"rksByNo", rksByNo}, {"rksByCode", rksByCode}};
    return byName(c, i, names, "a rate choice kind");
}

// Snapshot by value: the numbers stay as they were at this call even if a later routine rewrites
// the global record. The keys repeat the field names, so renaming a key changes the printed
// output.
QJsonObject goodRec() {
    const TGoodRec& g = CustVars::GoodRec;
    return {{"Rate20", g.Rate20},
            {"LRate20", g.LRate20},
            {"Ztl20", g.Ztl20},
            {"EKORate20", g.EKORate20},
            {"EKOEdIzm20", g.EKOEdIzm20},
            {"KindRate20", g.KindRate20},
            {"IsZeroRate20", g.IsZeroRate20},
            {"Rate25", g.Rate25},
            {"EKORate25", g.EKORate25},
            {"EKOEdIzm25", g.EKOEdIzm25},
            {"KindRate25", g.KindRate25},
            {"Rate27", g.Rate27},
            {"EKORate27", g.EKORate27},
            {"EKOEdIzm27", g.EKOEdIzm27},
            {"Include27", g.Include27},
            {"IsAuto", g.IsAuto},
            {"IsRichAuto", g.IsRichAuto},
            {"KindRate27", g.KindRate27},
            {"IsAddRate", g.IsAddRate},
            {"EkoVal", g.EkoVal}};
}

// Adds to the fields of each row the engine's own text for it, so the raw numbers and their
// wording can be compared side by side. An empty list gives an empty array, not null.
QJsonArray list20() {
    QJsonArray a;
    // Runs by index because the text function takes a position in this same global list, not a
    // record. Filtering or reordering the rows here would pair a row with another row's text.
    for (std::size_t i = 0; i < CustVars::ArrCalcRate20.size(); ++i) {
        const TRate20Rec& r = CustVars::ArrCalcRate20[i];
        a.append(QJsonObject{{"MinKod", r.MinKod},
                             {"MaxKod", r.MaxKod},
                             {"ProcRate", r.ProcRate},
                             {"LRate", r.LRate},
                             {"Ztl", r.Ztl},
                             {"EkoRate", r.EkoRate},
                             {"EkoEdIzm", r.EkoEdIzm},
                             {"KindRate", r.KindRate},
                             {"IsZeroRate", r.IsZeroRate},
                             {"DocProcRate", r.DocProcRate},
                             {"DocLRate", r.DocLRate},
                             {"DocEkoRate", r.DocEkoRate},
                             {"IsAuto", r.IsAuto},
                             {"RateNote", r.RateNote},
                             {"Text", CustFun::GetStringFromArrCalcRate20Item(int(i))}});
    }
    return a;
}

// No text is added for these rows, so the position is not needed and a plain walk over the records
// is enough.
QJsonArray list25() {
    QJsonArray a;
    for (const TRate25Rec& r : CustVars::ArrCalcRate25)
        a.append(QJsonObject{{"MinKod", r.MinKod},
                             {"MaxKod", r.MaxKod},
                             {"ProcRate", r.ProcRate},
                             {"EkoRate", r.EkoRate},
                             {"EkoEdIzm", r.EkoEdIzm},
                             {"KindRate", r.KindRate},
                             {"RateNote", r.RateNote}});
    return a;
}

// Built like list20, with the row's text looked up by its index. Keys follow the record's
// spelling: the specific rate is "EKORate" here but "EkoRate" in the other two lists, so a reader
// of the output cannot use one key for all three.
QJsonArray list27() {
    QJsonArray a;
    for (std::size_t i = 0; i < CustVars::ArrCalcRate27.size(); ++i) {
        const TRate27Rec& r = CustVars::ArrCalcRate27[i];
        a.append(QJsonObject{{"MinKod", r.MinKod},
                             {"MaxKod", r.MaxKod},
                             {"ProcRate", r.ProcRate},
                             {"EKORate", r.EKORate},
                             {"EkoEdIzm", r.EkoEdIzm},
                             {"EkoVal", r.EkoVal},
                             {"KindRate", r.KindRate},
                             {"IsAuto", r.IsAuto},
                             {"RateNote", r.RateNote},
                             {"Text", CustFun::GetStringFromArrCalcRate27Item(int(i))}});
    }
    return a;
}

// Joins two separate globals: the current choice, and the list of rates held per payment and code,
// which is nested under its own global name. Both are needed to see what a rate choice left behind
// for later calls.
QJsonObject selRate() {
    const TSelRateRec& s = CustVars::SelRateRec;
    QJsonArray fixed;
    for (const TUserSelRateRec& u : CustVars::ArrUserSelRateRec)
        fixed.append(QJsonObject{{"PayNo", u.PayNo},
                                 {"G33", u.G33},
                                 {"ProcRate", u.ProcRate},
                                 {"EkoRate", u.EkoRate},
                                 {"EkoEI", u.EkoEI},
                                 {"LRate", u.LRate},
                                 {"KindRate", u.KindRate},
                                 {"IsZeroRate", u.IsZeroRate}});
    return {{"Kod", s.Kod},
            {"G32", s.G32},
            {"NoElem", s.NoElem},
            {"WhatRate", s.WhatRate},
            {"NotCalcPay", s.NotCalcPay},
            {"ArrUserSelRateRec", fixed}};
}

// Each record becomes a two-element array in which position carries the meaning: the new code
// first, the previous code second. Swapping them would silently reverse the direction of the
// substitution in the output.
QJsonArray pairs(const std::vector<TSubstTnvedCodeRec>& v) {
    QJsonArray a;
    for (const TSubstTnvedCodeRec& r : v)
        a.append(QJsonArray{r.NewCode, r.PrevCode});
    return a;
}

// Serves both a returned chain (CustFun.BuildSubstChain) and the global list ArrAllSubstCodes, so
// the two print in the same shape.
QJsonArray chain(const std::vector<TAllSubstCodesRec>& v) {
    QJsonArray a;
    for (const TAllSubstCodesRec& r : v)
        a.append(QJsonObject{{"Cod2025", r.Cod2025},
                             {"Cod2022", r.Cod2022},
                             {"Cod2017", r.Cod2017},
                             {"Cod2012", r.Cod2012},
                             {"Cod2007", r.Cod2007}});
    return a;
}

// Run after a getter of rate 20. Assigning by key means that a second run on the same call would
// replace the snapshot rather than add to it.
void duty(Call& c) {
    c.extra["GoodRec"] = goodRec();
    c.extra["ArrCalcRate20"] = list20();
    c.extra["SelRateRec"] = selRate();
}
// The counterpart of duty for rate 27: the same two records, but with the list of rate 27 in place
// of that of rate 20.
void excise(Call& c) {
    c.extra["GoodRec"] = goodRec();
    c.extra["ArrCalcRate27"] = list27();
    c.extra["SelRateRec"] = selRate();
}
// Attaches all four lists whichever step was called, so a list which that step did not touch
// appears with its present content, possibly from an earlier routine of the chain.
void substLists(Call& c) {
    c.extra["ArrAllSubstCodes"] = chain(CustVars::ArrAllSubstCodes);
    c.extra["ArrSubst2022For2025"] = pairs(CustVars::ArrSubst2022For2025);
    c.extra["ArrSubst2017For2022"] = pairs(CustVars::ArrSubst2017For2022);
    c.extra["ArrSubst2012For2017"] = pairs(CustVars::ArrSubst2012For2017);
}
void candidates(Call& c) {
    c.extra["ArrPodstanovkaKodaRec"] = pairs(CustVars::ArrPodstanovkaKodaRec);
}

// The four outputs of the decree rates.
template <class F> void decree(Call& c, F f) {
    // The outputs start from zero and empty, so when the routine finds nothing and leaves them
    // alone, the printed values are defined ones.
    double proc = 0, eko = 0;
    QString unit;
    int kind = 0;
    // All the readers finish before f is entered, so a malformed argument throws BadArgs without
    // the engine having run. The outputs are passed as variables and must be read only after this
    // statement.
    c.result = f(arg(c, 0), date(c, 1), proc, eko, unit, kind);
    c.out = {{"ProcRate", proc}, {"EkoRate", eko}, {"EkoEI", unit}, {"KindRate", kind}};
}

// Shared by the two volume checks, which have the same signature: code, volume, date, then the two
// bounds as outputs. A routine with another order of parameters needs its own wrapper.
template <class F> void volume(Call& c, F f) {
    double mn = 0, mx = 0;
    c.result = f(arg(c, 0), num(c, 1), date(c, 2), mn, mx);
    c.out = {{"MinKub", mn}, {"MaxKub", mx}};
}

} // namespace

// The keys are the exact names typed on the command line. Assigning through m[...] replaces an
// entry already present under the same name, so a repeated key would hide the earlier wrapper
// without any message.
void AddGetterRoutines(std::map<QString, Routine>& m) {
    // Rate getters.
    m["CalcPay.GetRate20"] = [](Call& c) {
        double rate = 0, lrate = 0, eko = 0;
        bool ztl = false, zero = false;
        QString unit;
        int kind = 0;
        // Reads positions 0 to 6 only; the seven outputs follow the inputs and are filled through
        // the local variables. Further arguments on the command line are not looked at.
        c.result = CalcPay::GetRate20(arg(c, 0), arg(c, 1), arg(c, 2), kindSelect(c, 3), integer(c, 4),
                                      flag(c, 5), arg(c, 6), rate, lrate, ztl, eko, unit, kind, zero);
        c.out = {{"Rate20", rate},   {"LRate20", lrate},   {"Ztl20", ztl},        {"EKORate20", eko},
                 {"EKOEdIzm", unit}, {"KindRate20", kind}, {"IsZeroRate20", zero}};
        duty(c);
    };
    m["CalcPay.GetRate20xKMul_ForKordoTEdit"] = [](Call& c) {
        // The second argument is optional: args.value(1) yields an empty string when it is absent,
        // whereas arg(c, 1) would throw BadArgs.
        c.result = CalcPay::GetRate20xKMul_ForKordoTEdit(integer(c, 0), c.args.value(1));
        duty(c);
    };
    m["CalcPay.GetKMul20"] = [](Call& c) {
        c.result = CalcPay::GetKMul20(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), date(c, 4), flag(c, 5));
    };
    // Here the date comes first, unlike GetRate20. The rate 25 outputs are returned as well as
    // stored, so both out and the global snapshot are printed.
    m["CalcPay.GetRate25"] = [](Call& c) {
        double proc = 0, eko = 0;
        QString unit;
        int kind = 0;
        c.result =
            CalcPay::GetRate25(date(c, 0), arg(c, 1), arg(c, 2), kindSelect(c, 3), proc, eko, unit, kind);
        c.out = {{"ProcRate25", proc}, {"EKORate25", eko}, {"EKOEdIzm25", unit}, {"KindRate25", kind}};
        c.extra["GoodRec"] = goodRec();
        c.extra["ArrCalcRate25"] = list25();
    };
    // Has no out-parameters: beyond the return value, the outcome can be seen only in the global
    // records that excise attaches.
    m["CalcPay.GetRate27"] = [](Call& c) {
        c.result = CalcPay::GetRate27(arg(c, 0), arg(c, 1), num(c, 2), arg(c, 3), arg(c, 4), kindSelect(c, 5),
                                      integer(c, 6));
        excise(c);
    };
    // Takes one more text before the number than GetRate27, so every later position moves up by
    // one: the number is argument 3 instead of 2, the choice kind 6 instead of 5, the integer 7
    // instead of 6.
    m["CalcPay.GetRate27_01012021"] = [](Call& c) {
        c.result = CalcPay::GetRate27_01012021(arg(c, 0), arg(c, 1), arg(c, 2), num(c, 3), arg(c, 4),
                                               arg(c, 5), kindSelect(c, 6), integer(c, 7));
        excise(c);
    };
    m["CalcPay.GetRate20_Pp393_12102022"] = [](Call& c) { decree(c, &CalcPay::GetRate20_Pp393_12102022); };
    m["CalcPay.GetRate20_ProtokolMKRVTO_03012025"] = [](Call& c) {
        decree(c, &CalcPay::GetRate20_ProtokolMKRVTO_03012025);
    };
    m["CalcPay.IsFreeTrade"] = [](Call& c) { c.result = CalcPay::IsFreeTrade(arg(c, 0), date(c, 1)); };
    m["CalcPay.ChecFreeZonaGoods"] = [](Call& c) {
        c.result = CalcPay::ChecFreeZonaGoods(arg(c, 0), arg(c, 1), arg(c, 2), date(c, 3));
    };
    // The index refers to the list as it stands now, so this is meant to follow a rate getter in
    // the same run, joined by --then.
    m["CustFun.GetStringFromArrCalcRate20Item"] = [](Call& c) {
        c.result = CustFun::GetStringFromArrCalcRate20Item(integer(c, 0));
    };
    m["CustFun.GetStringFromArrCalcRate27Item"] = [](Call& c) {
        c.result = CustFun::GetStringFromArrCalcRate27Item(integer(c, 0));
    };

    // Vehicle rules.
    m["CustFun.IsAutoKode"] = [](Call& c) { c.result = CustFun::IsAutoKode(arg(c, 0)); };
    m["CustFun.SetAvtoCountByG33"] = [](Call& c) {
        c.result = CustFun::SetAvtoCountByG33(integer(c, 0), arg(c, 1));
    };
    // A missing argument is passed on as an empty string instead of being refused, so the rule's
    // handling of empty input can be tried without quoting an empty text.
    m["CustFun.Check_CarYear"] = [](Call& c) { c.result = CustFun::Check_CarYear(c.args.value(0)); };
    m["CustFun.Check_G31c"] = [](Call& c) { c.result = CustFun::Check_G31c(arg(c, 0), c.args.value(1)); };
    m["CustFun.IsMinMaxKub20"] = [](Call& c) { c.result = CustFun::IsMinMaxKub20(arg(c, 0), date(c, 1)); };
    m["CustFun.IsMinMaxKub27"] = [](Call& c) { c.result = CustFun::IsMinMaxKub27(arg(c, 0), date(c, 1)); };
    m["CustFun.CheckValidVDvigatela20"] = [](Call& c) { volume(c, &CustFun::CheckValidVDvigatela20); };
    m["CustFun.CheckValidVDvigatela27"] = [](Call& c) { volume(c, &CustFun::CheckValidVDvigatela27); };
    m["CustFun.GetRateFromArrRate27RusUkrCar"] = [](Call& c) {
        c.result = CustFun::GetRateFromArrRate27RusUkrCar(date(c, 0));
    };
    // Attaches only GoodRec, with neither the rate list nor the selection record.
    m["CustFun.Locate27RusCar"] = [](Call& c) {
        c.result = CustFun::Locate27RusCar(arg(c, 0), arg(c, 1), arg(c, 2), date(c, 3));
        c.extra["GoodRec"] = goodRec();
    };
    m["CustFun.LocateNoPay27CarForCountry"] = [](Call& c) {
        c.result =
            CustFun::LocateNoPay27CarForCountry(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), date(c, 4));
    };
    m["CalcPay.IsAvtoUtilSborKod"] = [](Call& c) { c.result = CalcPay::IsAvtoUtilSborKod(arg(c, 0)); };

    // Code substitution.
    m["CustFun.BuildSubstChain"] = [](Call& c) { c.result = chain(CustFun::BuildSubstChain(arg(c, 0))); };
    m["CustFun.GetAllSubst2022For2025"] = [](Call& c) {
        c.result = CustFun::GetAllSubst2022For2025(arg(c, 0));
        substLists(c);
    };
    m["CustFun.GetAllSubst2017For2022"] = [](Call& c) {
        c.result = CustFun::GetAllSubst2017For2022(arg(c, 0));
        substLists(c);
    };
    m["CustFun.GetAllSubst2012For2017"] = [](Call& c) {
        c.result = CustFun::GetAllSubst2012For2017(arg(c, 0));
        substLists(c);
    };
    m["CustFun.GetAllSubstCodes"] = [](Call& c) {
        c.result = CustFun::GetAllSubstCodes(arg(c, 0));
        substLists(c);
    };
    m["CustFun.GetAllSubstCodesToHtmlTable"] = [](Call& c) {
        c.result = CustFun::GetAllSubstCodesToHtmlTable(arg(c, 0));
    };
    m["CustFun.ShowAllSubstCodes"] = [](Call& c) { c.result = CustFun::ShowAllSubstCodes(flag(c, 0)); };
    // Date first, code second; CustFun.SelectSubstCode below takes them the other way round.
    m["CustFun.CheckSubstTnvedCode_2022_2025"] = [](Call& c) {
        c.result = CustFun::CheckSubstTnvedCode_2022_2025(date(c, 0), arg(c, 1));
        candidates(c);
    };
    m["CustFun.CheckSubstTnvedCode_2017_2022"] = [](Call& c) {
        c.result = CustFun::CheckSubstTnvedCode_2017_2022(date(c, 0), arg(c, 1));
        candidates(c);
    };
    m["CustFun.GetFirstSubstTnvedCode_2017_2022"] = [](Call& c) {
        c.result = CustFun::GetFirstSubstTnvedCode_2017_2022(date(c, 0), arg(c, 1));
    };
    // Both arguments may be left out and then reach the function as empty strings; the same holds
    // for GetSubstOrCode.
    m["CustFun.GetNewOrSubstCodeTnved"] = [](Call& c) {
        c.result = CustFun::GetNewOrSubstCodeTnved(c.args.value(0), c.args.value(1));
    };
    m["CustFun.GetSubstOrCode"] = [](Call& c) {
        c.result = CustFun::GetSubstOrCode(c.args.value(0), c.args.value(1));
    };
    // The code-choice dialog over the candidates of the calculation date's edition (2025 to 2022 from
    // 01.06.2025, else 2022 to 2017), as the card and the calculator ask it.
    m["CustFun.SelectSubstCode"] = [](Call& c) {
        // Parsed once, since the same date must choose the edition, build the candidates and
        // become the calculation date.
        const TDateTime d = date(c, 1);
        // The boundary day belongs to the newer edition: 01.06.2025 takes the first branch,
        // 31.05.2025 the second. The return values are dropped because only the candidate list is
        // needed afterwards.
        if (d >= SysUtils::EncodeDate(2025, 6, 1))
            CustFun::CheckSubstTnvedCode_2022_2025(d, arg(c, 0));
        else
            CustFun::CheckSubstTnvedCode_2017_2022(d, arg(c, 0));
        // Replaces whatever calculation date was in force, even one given by --date-of-calc, and
        // it stays in force for the routines chained after this one.
        CalcContext::SetDate(d);
        // Emptied before the dialog so that a value printed below comes from this choice and not
        // from an earlier one.
        UGlVar::TnvedKodOld.clear();
        // Takes no arguments, so the candidates, the date and the cleared code above must be in
        // place before it runs.
        c.result = CustFun::SelectSubstCode();
        c.out = {{"TnvedKodOld", UGlVar::TnvedKodOld}};
        candidates(c);
    };
}

} // namespace probe
