/*
 * Finds the import duty, export duty and excise of a goods code on a date, and works out the
 * import-duty multiplier for the countries of a deal. The import-duty and excise getters clear
 * their fields of CustVars::GoodRec and their match list, look for a rate the user fixed, and
 * otherwise copy the table rows valid on the day into the list and let pickMatch choose one. A
 * dialog answer travels through CustVars::SelRateRec, which pickMatch fills and ApplyRateChoice
 * reads, in that order. Scaling by the multiplier works on what GetRate20 left behind and has to
 * follow it.
 */
#include "tariff/rates/CalcPayRates.h"

#include "acts/Acts1995_2014.h"
#include "foundation/CustVars.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunRates.h"

#include <algorithm>

using namespace CustType;
using SysUtils::EncodeDate;
using SysUtils::Trim;

namespace CalcPay {

namespace {

// The index a choice stands for, kept inside a list of n matches (n > 0).
int clampIndex(int i, std::size_t n) {
    // With n = 3 a 5 becomes 2 and a -1 becomes 0. An empty list would give an upper bound of -1,
    // below the lower one, which std::clamp does not allow, so callers test for emptiness first.
    return std::clamp(i, 0, int(n) - 1);
}

// The index of the match a getter takes: the first for one match, the default and the code kinds;
// DefineNo for rksByNo; the user's choice for rksAsking. Fills SelRateRec before the dialog.
// False when the user chose not to charge the payment.
bool pickMatch(std::size_t n, TRateKindSelect kind, int DefineNo, const QString& WhatRate,
               const QString& GoodCode, const QString& GoodNo, int& index) {
    index = 0;
    if (n <= 1)
        return true;
    switch (kind) {
    case rksAsking: {
        // ApplyRateChoice reads WhatRate to pick the list and Kod to key a fixed rate, so both
        // must be in place before the answer is applied. NoElem and NotCalcPay are reset because
        // the record outlives the call and would otherwise carry over an earlier result.
        CustVars::SelRateRec.Kod = GoodCode;
        CustVars::SelRateRec.G32 = GoodNo;
        CustVars::SelRateRec.NoElem = 0;
        CustVars::SelRateRec.WhatRate = WhatRate;
        CustVars::SelRateRec.NotCalcPay = false;
        const auto request = MakeRateChoiceRequest(WhatRate, GoodCode, GoodNo);
        // A dialog closed without a choice records nothing: the first match stands.
        if (const auto answer = TariffDialogs::dialogs().SelectRate(request))
            ApplyRateChoice(*answer);
        if (CustVars::SelRateRec.NotCalcPay)
            return false;
        index = clampIndex(CustVars::SelRateRec.NoElem, n);
        return true;
    }
    case rksByNo:
        index = clampIndex(DefineNo, n);
        return true;
    case rksDefault:
    case rksByCode:
        return true;
    }
    return true;
}

// Copies a table row into a match, leaving out its validity dates. The Doc fields keep the rates
// as the table states them, because GetRate20xKMul_ForKordoTEdit later scales only ProcRate, LRate
// and EkoRate: a rate of 10 with a multiplier of 2 ends as ProcRate 20 and DocProcRate 10.
TRate20Rec matchOf(const TRate20Rec& row) {
    TRate20Rec m;
    m.MinKod = row.MinKod;
    m.MaxKod = row.MaxKod;
    m.ProcRate = row.ProcRate;
    m.LRate = row.LRate;
    m.Ztl = row.Ztl;
    m.EkoRate = row.EkoRate;
    m.EkoEdIzm = row.EkoEdIzm;
    m.KindRate = row.KindRate;
    m.IsAddRate = row.IsAddRate;
    m.IsAuto = row.IsAuto;
    m.IsRichAuto = row.IsRichAuto;
    m.IsOldAuto = row.IsOldAuto;
    m.RateNote = row.RateNote;
    m.DocProcRate = row.ProcRate;
    m.DocLRate = row.LRate;
    m.DocEkoRate = row.EkoRate;
    // True for a row with LRate 5 and ProcRate 0; two zero rates do not count. GetRate20 applies
    // the same test to GoodRec, so the two must change together.
    m.IsZeroRate = row.LRate > 0 && row.ProcRate == 0;
    return m;
}

// The one element of the match list that a fixed rate stands for, so that the dialog's texts and
// the multiplier see the rate that applies.
TRate20Rec matchOf20(const TUserSelRateRec& u, const QString& GoodCode) {
    TRate20Rec m;
    m.MinKod = GoodCode;
    m.MaxKod = GoodCode;
    m.ProcRate = u.ProcRate;
    m.LRate = u.LRate;
    m.Ztl = u.Ztl;
    m.EkoRate = u.EkoRate;
    m.EkoEdIzm = u.EkoEI;
    m.KindRate = u.KindRate;
    m.IsAddRate = u.IsAddRate;
    m.IsAuto = u.IsAuto;
    m.IsRichAuto = u.IsRichAuto;
    m.IsZeroRate = u.IsZeroRate;
    m.DocProcRate = u.ProcRate;
    m.DocLRate = u.LRate;
    m.DocEkoRate = u.EkoRate;
    return m;
}

TRate27Rec matchOf(const Rate27::TRate2727Rec& row) {
    TRate27Rec m;
    m.MinKod = row.MinKod;
    m.MaxKod = row.MaxKod;
    m.ProcRate = row.ProcRate;
    m.EKORate = row.EkoRate;
    // The excise unit goes through CalcEkoEI while the match is built, so exciseFromFixedOrTable
    // copies it as it is. The duty list keeps the row's own unit, and GetRate20 converts it only
    // for the match it takes.
    m.EkoEdIzm = CustFun::CalcEkoEI(row.EkoRate, row.EkoEdIzm);
    m.EkoVal = row.EkoVal;
    m.IsAuto = row.IsAuto;
    m.IsRichAuto = row.IsRichAuto;
    m.KindRate = row.KindRate;
    m.IsAddRate = row.IsAddRate;
    m.RateNote = row.RateNote;
    return m;
}

TRate27Rec matchOf27(const TUserSelRateRec& u, const QString& GoodCode) {
    TRate27Rec m;
    m.MinKod = GoodCode;
    m.MaxKod = GoodCode;
    m.ProcRate = u.ProcRate;
    m.EKORate = u.EkoRate;
    m.EkoEdIzm = u.EkoEI;
    m.EkoVal = u.EkoVal;
    m.IsAuto = u.IsAuto;
    m.IsRichAuto = u.IsRichAuto;
    m.KindRate = u.KindRate;
    m.IsAddRate = u.IsAddRate;
    return m;
}

void clearDuty(TGoodRec& g) {
    g.Rate20 = 0;
    g.LRate20 = 0;
    g.Ztl20 = false;
    g.EKORate20 = 0;
    g.EKOEdIzm20.clear();
    g.KindRate20 = 0;
    g.IsZeroRate20 = false;
    g.IsRichAuto = false;
}

void clearExcise(TGoodRec& g) {
    g.Rate27 = 0;
    g.EKORate27 = 0;
    g.EKOEdIzm27.clear();
    g.Include27 = false;
    // IsAuto and IsRichAuto exist once in GoodRec and are also written by GetRate20, so an excise
    // call replaces what the duty call left there.
    g.IsAuto = false;
    g.IsRichAuto = false;
    g.KindRate27 = 0;
    g.IsAddRate = false;
    g.EkoVal.clear();
}

const QStringList& oldCarCodes() {
    static const QStringList codes = {"8703211090", "8703221091", "8703221099", "8703231100", "8703241090",
                                      "8703311090", "8703321100", "8703321990", "8703331100", "8703331990"};
    return codes;
}

// Used cars imported after 02.04.2010 and before 01.10.2017, more than 730 days after 1 January of
// their year, pay 40 % and 3 dollars. A date or year that forms no date leaves the row's rate.
bool isOldCarRule(const QString& GoodCode, const QString& DateOfmGTD, const QString& CarYear) {
    if (!oldCarCodes().contains(GoodCode))
        return false;
    TDateTime day = 0;
    TDateTime yearStart = 0;
    if (!SysUtils::TryStrToDate(DateOfmGTD, day) ||
        !SysUtils::TryStrToDate(QStringLiteral("01.01.") + CarYear, yearStart))
        return false;
    if (!(EncodeDate(2010, 4, 2) < day && day < EncodeDate(2017, 10, 1)))
        return false;
    // Whole days are counted from 1 January of the car's year. For 2012, a leap year, 31.12.2013
    // is 730 days on and does not qualify, while 01.01.2014 is 731 days on and does.
    return int(day) - int(yearStart) > 730;
}

// The excise rows of a code on a date; car rows with engine-volume bounds only where the volume
// fits, unless the caller chose by code.
void collectExcise(const QString& GoodCode, double CountDEI, const QString& DateOfmGTD,
                   TRateKindSelect KindRateSelect) {
    TDateTime day = 0;
    if (!SysUtils::TryStrToDate(DateOfmGTD, day))
        return;
    for (const Rate27::TRate2727Rec* r : CustFun::Rate27RowsHolding(GoodCode, TariffTables::ArrRate27())) {
        const Rate27::TRate2727Rec& row = *r;
        if (!CustFun::IsValidCustDay(day, row.SDate, row.EDate))
            continue;
        // Rows not marked IsAuto pass without a volume test. Both bounds are inclusive: with
        // MinKub 1500 and MaxKub 1800 a CountDEI of 1800 fits, and it would also fit a row that
        // starts at 1800, which gives two matches to choose from.
        if (KindRateSelect == rksByCode || !row.IsAuto || (row.MinKub <= CountDEI && CountDEI <= row.MaxKub))
            CustVars::ArrCalcRate27.push_back(matchOf(row));
    }
}

// Steps shared by both excise getters once the fields are cleared.
bool exciseFromFixedOrTable(const QString& GoodCode, const QString& GoodNo, double CountDEI,
                            const QString& DateOfmGTD, TRateKindSelect KindRateSelect, int DefineNo,
                            bool fixedGivesEkoVal) {
    TGoodRec& g = CustVars::GoodRec;
    int fixed = 0;
    // A fixed rate ends the search at once: the date, the engine volume and KindRateSelect are not
    // looked at, and the list gets exactly one element.
    if (CustFun::IsExistsUserRateInArrUserSelRateRec(QStringLiteral("27"), GoodCode, fixed)) {
        const TUserSelRateRec& u = CustVars::ArrUserSelRateRec[std::size_t(fixed)];
        g.Rate27 = u.ProcRate;
        g.EKORate27 = u.EkoRate;
        g.EKOEdIzm27 = u.EkoEI;
        g.KindRate27 = u.KindRate;
        g.IsAddRate = u.IsAddRate;
        g.IsAuto = u.IsAuto;
        g.IsRichAuto = u.IsRichAuto;
        // GetRate27 passes false and leaves GoodRec.EkoVal cleared, while GetRate27_01012021
        // passes true; the match in the list carries EkoVal in both cases.
        if (fixedGivesEkoVal)
            g.EkoVal = u.EkoVal;
        CustVars::ArrCalcRate27.push_back(matchOf27(u, GoodCode));
        return true;
    }
    collectExcise(GoodCode, CountDEI, DateOfmGTD, KindRateSelect);
    const auto& list = CustVars::ArrCalcRate27;
    if (list.empty())
        return false;
    int index = 0;
    if (!pickMatch(list.size(), KindRateSelect, DefineNo, QStringLiteral("27"), GoodCode, GoodNo, index))
        return true; // not charged: the excise fields stay cleared
    const TRate27Rec& m = list[std::size_t(index)];
    g.Rate27 = m.ProcRate;
    g.EKORate27 = m.EKORate;
    g.EKOEdIzm27 = m.EkoEdIzm;
    g.EkoVal = m.EkoVal;
    g.KindRate27 = m.KindRate;
    g.IsAddRate = m.IsAddRate;
    g.IsAuto = m.IsAuto;
    g.IsRichAuto = m.IsRichAuto;
    return true;
}

// One search for both decree tables, whose rows share these field names. Table order is the
// priority: the first row that holds the code on pDate fills the outputs, and later overlapping
// rows are not looked at.
template <class Row>
bool firstDecreeRow(std::span<const Row> table, const QString& GoodKod, TDateTime pDate, double& ProcRate,
                    double& EkoRate, QString& EkoEI, int& KindRate) {
    for (const Row& row : table)
        if (CustFun::IsKodInRange(GoodKod, row.MinKod, row.MaxKod) &&
            CustFun::IsValidCustDay(pDate, row.SDate, row.EDate)) {
            ProcRate = row.ProcRate;
            EkoRate = row.EkoRate;
            EkoEI = row.EkoEI;
            KindRate = row.KindRate;
            return true;
        }
    return false;
}

} // namespace

// Builds one line per match in list order, so that a line's position is the index ApplyRateChoice
// expects back in NoElem. It reads the global list, which must have been filled before; a WhatRate
// other than 20 or 27 gives a request without lines.
TariffDialogs::RateChoiceRequest MakeRateChoiceRequest(const QString& WhatRate, const QString& Kod,
                                                       const QString& G32) {
    TariffDialogs::RateChoiceRequest r;
    r.WhatRate = WhatRate;
    r.Kod = Kod;
    r.G32 = G32;
    if (WhatRate == QLatin1String("20"))
        for (std::size_t i = 0; i < CustVars::ArrCalcRate20.size(); ++i)
            r.Lines << Trim(CustFun::GetStringFromArrCalcRate20Item(int(i)));
    else if (WhatRate == QLatin1String("27"))
        for (std::size_t i = 0; i < CustVars::ArrCalcRate27.size(); ++i)
            r.Lines << Trim(CustFun::GetStringFromArrCalcRate27Item(int(i)));
    return r;
}

// Turns the dialog's answer into shared state. A refusal sets only NotCalcPay; otherwise the index
// is stored, and with UseThisRate the chosen match is also appended as a fixed rate, which the
// import-duty and excise getters look up before the tables. Relies on SelRateRec.WhatRate and Kod
// being filled beforehand.
void ApplyRateChoice(const TariffDialogs::RateChoiceAnswer& answer) {
    TSelRateRec& sel = CustVars::SelRateRec;
    if (answer.NotCalcPay) {
        sel.NotCalcPay = true;
        return;
    }
    const bool duty = sel.WhatRate == QLatin1String("20");
    const std::size_t n = duty ? CustVars::ArrCalcRate20.size() : CustVars::ArrCalcRate27.size();
    // Guards the clamp and the indexing below, which need a non-empty list, and drops an unknown
    // WhatRate, for which n was counted from the excise list.
    if (n == 0 || (!duty && sel.WhatRate != QLatin1String("27")))
        return;
    sel.NoElem = clampIndex(answer.NoElem, n);
    if (!answer.UseThisRate)
        return;
    TUserSelRateRec u;
    u.PayNo = sel.WhatRate;
    u.G33 = sel.Kod;
    if (duty) {
        const TRate20Rec& m = CustVars::ArrCalcRate20[std::size_t(sel.NoElem)];
        u.ProcRate = m.ProcRate;
        u.EkoRate = m.EkoRate;
        u.EkoEI = CustFun::CalcEkoEI(m.EkoRate, m.EkoEdIzm);
        u.KindRate = m.KindRate;
        u.LRate = m.LRate;
        u.Ztl = m.Ztl;
        u.IsZeroRate = CustFun::IsZeroRate20(m.ProcRate, m.LRate);
        u.IsAddRate = m.IsAddRate;
        u.IsAuto = m.IsAuto;
        u.IsRichAuto = m.IsRichAuto;
    } else {
        const TRate27Rec& m = CustVars::ArrCalcRate27[std::size_t(sel.NoElem)];
        u.ProcRate = m.ProcRate;
        u.EkoRate = m.EKORate;
        u.EkoEI = CustFun::CalcEkoEI(m.EKORate, m.EkoEdIzm);
        u.KindRate = m.KindRate;
        u.IsAddRate = m.IsAddRate;
        u.IsAuto = m.IsAuto;
        u.IsRichAuto = m.IsRichAuto;
    }
    CustVars::ArrUserSelRateRec.push_back(u);
}

// Tries the fixed rate, then the rows valid on the day. When nothing is found it returns false
// with the duty fields of GoodRec cleared but the outputs as the caller passed them, so they must
// not be read then.
bool GetRate20(const QString& GoodCode, const QString& DateOfmGTD, const QString& CarYear,
               TRateKindSelect KindRateSelect, int DefineNo, bool /*IsNeedZeroRateZapros*/,
               const QString& GoodNo, double& Rate20, double& LRate20, bool& Ztl20, double& EKORate20,
               QString& EKOEdIzm, int& KindRate20, bool& IsZeroRate20) {
    TGoodRec& g = CustVars::GoodRec;
    clearDuty(g);
    auto& list = CustVars::ArrCalcRate20;
    list.clear();

    int fixed = 0;
    if (CustFun::IsExistsUserRateInArrUserSelRateRec(QStringLiteral("20"), GoodCode, fixed)) {
        const TUserSelRateRec& u = CustVars::ArrUserSelRateRec[std::size_t(fixed)];
        g.Rate20 = u.ProcRate;
        g.LRate20 = u.LRate;
        g.Ztl20 = u.Ztl;
        g.EKORate20 = u.EkoRate;
        g.EKOEdIzm20 = u.EkoEI;
        g.KindRate20 = u.KindRate;
        g.IsAuto = u.IsAuto;
        g.IsRichAuto = u.IsRichAuto;
        g.IsZeroRate20 = u.IsZeroRate;
        Rate20 = u.ProcRate;
        EKORate20 = u.EkoRate;
        EKOEdIzm = u.EkoEI;
        KindRate20 = u.KindRate;
        IsZeroRate20 = u.IsZeroRate;
        Ztl20 = u.Ztl;
        list.push_back(matchOf20(u, GoodCode));
        return true;
    }

    TDateTime day = 0;
    if (SysUtils::TryStrToDate(DateOfmGTD, day))
        for (const TRate20Rec* row : CustFun::Rate20RowsHolding(GoodCode, TariffTables::ArrRate20()))
            if (CustFun::IsValidCustDay(day, row->SDate, row->EDate))
                list.push_back(matchOf(*row));
    if (list.empty())
        return false;

    int index = 0;
    if (!pickMatch(list.size(), KindRateSelect, DefineNo, QStringLiteral("20"), GoodCode, GoodNo, index)) {
        Rate20 = 0;
        LRate20 = 0;
        Ztl20 = false;
        EKORate20 = 0;
        EKOEdIzm.clear();
        KindRate20 = 0;
        IsZeroRate20 = false;
        clearDuty(g);
        g.IsAuto = false;
        return true;
    }
    const TRate20Rec& m = list[std::size_t(index)];
    g.Rate20 = m.ProcRate;
    g.LRate20 = m.LRate;
    g.IsZeroRate20 = m.LRate > 0 && m.ProcRate == 0;
    g.Ztl20 = m.Ztl;
    g.EKORate20 = m.EkoRate;
    g.EKOEdIzm20 = CustFun::CalcEkoEI(m.EkoRate, m.EkoEdIzm);
    g.KindRate20 = m.KindRate;
    g.IsAuto = m.IsAuto;
    g.IsRichAuto = m.IsRichAuto;
    Rate20 = g.Rate20;
    LRate20 = g.LRate20;
    Ztl20 = g.Ztl20;
    EKORate20 = g.EKORate20;
    EKOEdIzm = g.EKOEdIzm20;
    KindRate20 = g.KindRate20;
    IsZeroRate20 = g.IsZeroRate20;

    // Runs after the row's values are copied because it replaces rates among them. A fixed rate
    // has returned earlier and is not replaced; a listed car without a valid table row has also
    // returned, so the rule needs a match. The unit and the kind stay those of the row.
    if (isOldCarRule(GoodCode, DateOfmGTD, CarYear)) {
        g.Rate20 = 40;
        g.LRate20 = 0;
        g.EKORate20 = 3;
        Rate20 = 40;
        EKORate20 = 3;
    }
    return true;
}

// Scales in place, so a second call multiplies again: a rate of 15 becomes 30 after one call with
// 2 and 60 after two. Only GoodRec and the list change, so a caller holding the outputs of
// GetRate20 must read GoodRec afterwards.
bool GetRate20xKMul_ForKordoTEdit(int Kmul, const QString& /*pOrCountry*/) {
    TGoodRec& g = CustVars::GoodRec;
    g.Rate20 *= Kmul;
    g.LRate20 *= Kmul;
    g.EKORate20 *= Kmul;
    if (CustVars::ArrCalcRate20.empty()) {
        platform::ui::showMessage(QStringLiteral("Error GetRate20xKMul -> length(ArrCalcRate20) = 0"));
        return false;
    }
    for (TRate20Rec& m : CustVars::ArrCalcRate20) {
        m.ProcRate *= Kmul;
        m.LRate *= Kmul;
        m.EkoRate *= Kmul;
    }
    return true;
}

// Starts from the double rate and lets the checks lower it. Their order matters: the decree window
// may give 1, three free-trade countries settle the result at once with 0 or 1, and the remaining
// checks can only set 1. A 0 therefore comes from the free-trade branch alone.
int GetKMul20(const QString& CountryOrCode, const QString& TradeCountryCode, const QString& SendCountryCode,
              const QString& GoodCode, TDateTime CDate, bool NeedMessage) {
    int result = 2;
    if (CustFun::IsDateIn_Up145_31052022(CDate) && CustFun::IsCountryNotInRNBZSTByArr(CountryOrCode, CDate) &&
        CountryOrCode != QLatin1String("000")) {
        // Without a message the single rate is taken silently. An answer of no keeps 2, but the
        // checks below may still bring it down.
        if (NeedMessage) {
            if (platform::ui::messages().askYesNo(
                    QStringLiteral("Применить однократную ставку таможенной пошлины\nна основании УП-145 от "
                                   "31.05.2022 г. ?\n(При выборе \"НЕТ\" будет применена\nдвойная ставка "
                                   "таможенной пошлины)"),
                    QStringLiteral("Велторин")))
                result = 1;
        } else {
            result = 1;
        }
    }
    // Returns directly, so it overrides the user's answer above. Goods that
    // CheckGoodsCutFromFreeZona reports get the multiplier 1, the others 0.
    if (ChecFreeZonaGoods(TradeCountryCode, CountryOrCode, SendCountryCode, CDate))
        return SotFun::CheckGoodsCutFromFreeZona(CDate, GoodCode, TradeCountryCode) ? 1 : 0;
    if (CustFun::CheckIsRNBZona(CountryOrCode, CDate) || IsFreeTrade(CountryOrCode, CDate))
        result = 1;
    QString substCode, substTnved, prim, startDate, endDate;
    if (SotFun::CheckIsIranRNBGoods(CountryOrCode, GoodCode, CDate, substCode, substTnved, prim, startDate,
                                    endDate) ||
        SotFun::CheckIsSingapurRNBGoods(CountryOrCode, GoodCode, CDate, substCode, substTnved, prim,
                                        startDate, endDate))
        result = 1;
    return result;
}

// Unlike GetRate20 it resets the output arguments first, so after a false result they are 0 and
// empty. The whole table is scanned to fill the list, in table order, though only its first
// element supplies the rate.
bool GetRate25(TDateTime GTDDate, const QString& /*G32*/, const QString& GoodCode,
               TRateKindSelect /*RateKindSelect*/, double& ProcRate25, double& EKORate25, QString& EKOEdIzm25,
               int& KindRate25) {
    TGoodRec& g = CustVars::GoodRec;
    g.Rate25 = 0;
    g.EKORate25 = 0;
    g.EKOEdIzm25.clear();
    g.KindRate25 = 0;
    ProcRate25 = 0;
    EKORate25 = 0;
    EKOEdIzm25.clear();
    KindRate25 = 0;
    auto& list = CustVars::ArrCalcRate25;
    list.clear();
    for (const TRate25Rec& row : TariffTables::ArrRate25()) {
        TDateTime s = 0;
        TDateTime e = 0;
        // Both dates are required: a row whose date cannot be read never holds.
        if (!CustFun::IsKodInRange(GoodCode, row.MinKod, row.MaxKod) ||
            !SysUtils::TryStrToDate(row.SDate, s) || !SysUtils::TryStrToDate(row.EDate, e) ||
            !(s <= GTDDate && GTDDate <= e))
            continue;
        TRate25Rec m;
        m.MinKod = row.MinKod;
        m.MaxKod = row.MaxKod;
        m.ProcRate = row.ProcRate;
        m.EkoRate = row.EkoRate;
        m.EkoEdIzm = row.EkoEdIzm;
        m.KindRate = row.KindRate;
        m.RateNote = row.RateNote;
        list.push_back(m);
    }
    if (list.empty())
        return false;
    const TRate25Rec& m = list.front();
    g.Rate25 = ProcRate25 = m.ProcRate;
    g.EKORate25 = EKORate25 = m.EkoRate;
    g.EKOEdIzm25 = EKOEdIzm25 = m.EkoEdIzm;
    g.KindRate25 = KindRate25 = m.KindRate;
    return true;
}

// Sets no date limit of its own: the choice between this getter and GetRate27_01012021 lies with
// the caller. The search itself is shared by the two.
bool GetRate27(const QString& GoodCode, const QString& GoodNo, double CountDEI, const QString& DateOfmGTD,
               const QString& /*CarYear*/, TRateKindSelect KindRateSelect, int DefineNo) {
    clearExcise(CustVars::GoodRec);
    CustVars::ArrCalcRate27.clear();
    return exciseFromFixedOrTable(GoodCode, GoodNo, CountDEI, DateOfmGTD, KindRateSelect, DefineNo, false);
}

bool GetRate27_01012021(const QString& Regim, const QString& GoodCode, const QString& GoodNo, double CountDEI,
                        const QString& DateOfmGTD, const QString& /*CarYear*/, TRateKindSelect KindRateSelect,
                        int DefineNo) {
    // Cleared even though no dialog may open: the flag survives between calls, and pickMatch
    // resets it only before asking.
    CustVars::SelRateRec.NotCalcPay = false;
    clearExcise(CustVars::GoodRec);
    CustVars::ArrCalcRate27.clear();
    TDateTime day = 0;
    if (!SysUtils::TryStrToDate(DateOfmGTD, day) || day < EncodeDate(2021, 1, 1))
        return false;
    if (Regim == QStringLiteral("ИМ70") || Regim == QStringLiteral("ИМ74"))
        return false;
    // A regime such as ИМ40 splits into ИМ and 40; a string of two characters or fewer gives an
    // empty second part.
    const QString name = Regim.left(2);
    const QString no = Regim.mid(2, 2);
    if (!CustFun::IsThisIm40(name, no) && !CustFun::IsThisIm42(name, no))
        return false;
    return exciseFromFixedOrTable(GoodCode, GoodNo, CountDEI, DateOfmGTD, KindRateSelect, DefineNo, true);
}

bool GetRate20_Pp393_12102022(const QString& GoodKod, TDateTime pDate, double& ProcRate393,
                              double& EcoRate393, QString& EcoEI393, int& EcoKindRate393) {
    return firstDecreeRow(TariffTables::ArrPp393_12102022(), GoodKod, pDate, ProcRate393, EcoRate393,
                          EcoEI393, EcoKindRate393);
}

bool GetRate20_ProtokolMKRVTO_03012025(const QString& GoodKod, TDateTime pDate, double& ProcRate,
                                       double& EcoRate, QString& EcoEI, int& EcoKindRate) {
    return firstDecreeRow(TariffTables::ArrProtokolMKRVTO_03012025(), GoodKod, pDate, ProcRate, EcoRate,
                          EcoEI, EcoKindRate);
}

bool IsFreeTrade(const QString& CountryKod, TDateTime CDate) {
    // A code without a country row valid on CDate gives a null row and counts as not free trade.
    const TCountryRec* row = CustFun::FindCountryRowOn(CountryKod, CDate, TariffTables::ArrCountries());
    return row && row->FreeTrade;
}

bool ChecFreeZonaGoods(const QString& TradeCountry, const QString& CountryOr, const QString& SendCountry,
                       TDateTime CalcDate) {
    return IsFreeTrade(TradeCountry, CalcDate) && IsFreeTrade(CountryOr, CalcDate) &&
           IsFreeTrade(SendCountry, CalcDate);
}

} // namespace CalcPay
