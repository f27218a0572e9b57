/*
 * Computes the transit fee of regime ТР into the slots TransitFee and TransitFeeOfSheets. Old
 * lines are cleared first, then the regime and the two countries decide whether anything is due,
 * and the date picks one of three tariffs. The totals are copied from the finished lines at the
 * end.
 */
#include "calculator/CalcPay11.h"

#include "calculator/CalcPay.h"
#include "foundation/CustVars.h"
#include "tariff/rates/CalcPayRates.h"

using namespace SysUtils;
using CustType::TPay;

namespace CalcPay {

namespace {

// The sum arrives ready computed; the base and rates stored here only describe it.
void setSheetLine(TPay& p, double base, double rate, double ekoRate, const QString& kind, const QString& unit,
                  const QString& currency, double sum) {
    p.IsPay = p.IsPayNeed = true;
    p.PayBase = p.EkoBase = base;
    p.ProcBase = 0;
    p.Rate = rate;
    p.EkoRate = ekoRate;
    p.ProcRate = 0;
    p.KindRate = kind;
    p.EkoEI = unit;
    p.EkoVal = currency;
    p.CalcType = 2;
    p.Summa = sum;
}

} // namespace

// Returns the first line only; the amount for further sheets stays in TransitFeeOfSheets.
double Account11(double EuroRate, const QString& Regim, int ListCount, const QString& TradeCountry,
                 const QString& ToCountry, double MinZp, TDateTime CalcDate) {
    ClearGoodRec();
    const PaySlots::TSlot feeSlots[] = {PaySlots::TransitFee, PaySlots::TransitFeeOfSheets};
    for (PaySlots::TSlot slot : feeSlots) {
        for (TPay* p : {&CustVars::GoodPay[slot], &CustVars::GoodLPay[slot]}) {
            p->IsPay = false;
            p->Rate = p->ProcRate = p->EkoRate = 0;
            p->PayBase = p->ProcBase = p->EkoBase = p->Summa = 0;
            p->EkoEI.clear();
            p->EkoVal.clear();
            p->KindRate.clear();
        }
    }
    // With pay true only the payment number is written; with pay false the flags and sums of lines
    // and totals are reset.
    const auto setTotals = [&](bool pay, bool keepPayNo) {
        for (PaySlots::TSlot slot : feeSlots) {
            for (TPay* p : {&CustVars::GoodPay[slot], &CustVars::AllPay[slot]}) {
                if (keepPayNo)
                    p->PayNo = QStringLiteral("11");
                if (!pay) {
                    p->IsPay = p->IsPayNeed = false;
                    p->Summa = 0;
                }
            }
        }
    };
    if (Regim != QStringLiteral("ТР")) {
        setTotals(false, false);
        return 0;
    }
    setTotals(true, true);
    // Both countries must be in free trade on the date; one alone does not exempt the transit.
    if (IsFreeTrade(TradeCountry, CalcDate) && IsFreeTrade(ToCountry, CalcDate)) {
        setTotals(false, false);
        return 0;
    }
    TPay& first = CustVars::GoodPay[PaySlots::TransitFee];
    TPay& sheets = CustVars::GoodPay[PaySlots::TransitFeeOfSheets];
    // At 13,000 sum per euro and 3 sheets this gives 130,000 and 195,000.
    if (CalcDate < EncodeDate(2021, 1, 1)) {
        setSheetLine(first, 1, 10, 10, QStringLiteral("EURO"), QString(), QStringLiteral("978"),
                     10 * EuroRate);
        if (ListCount > 0)
            setSheetLine(sheets, ListCount, 5, 5, QStringLiteral("EURO"), QString(), QStringLiteral("978"),
                         (5 * ListCount) * EuroRate);
    } else if (CalcDate < EncodeDate(2022, 9, 5)) {
        // With MinZp 300,000 and 3 sheets this gives 150,000 and 225,000.
        setSheetLine(first, 1, 0.5, 0.5, QString(), QStringLiteral("лист"), QString(), 1 * 0.5 * MinZp);
        if (ListCount > 0)
            setSheetLine(sheets, ListCount, 0.25, 0.25, QString(), QStringLiteral("лист"), QString(),
                         ListCount * 0.25 * MinZp);
    } else {
        // One charge whatever ListCount is: 75,000 for MinZp 300,000.
        setSheetLine(first, 1, 0, 0.25, QString(), QStringLiteral("ГТД"), QStringLiteral("860"),
                     1 * 0.25 * MinZp);
    }
    // A sheets line that was not set is still cleared, so its total becomes 0 and unflagged.
    for (PaySlots::TSlot slot : feeSlots) {
        TPay& all = CustVars::AllPay[slot];
        all.IsPay = all.IsPayNeed = CustVars::GoodPay[slot].IsPay;
        all.Summa = CustVars::GoodPay[slot].Summa;
    }
    return first.Summa;
}

} // namespace CalcPay
