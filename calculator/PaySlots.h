#pragma once
// The slots of the payment tables by name, the one enum that the calculators write and the result
// grid, its total and the print-out read, and one table that says for each what the grid and the
// print-out show and whether the total counts it. A slot that the table lacks (16, 20, 22 to 26,
// 28) holds no payment.

#include <QString>

#include <cstddef>
#include <vector>

namespace PaySlots {

// The slot of each payment in CustVars::GoodPay, GoodLPay, AllPay and AllLPay, the same in all four.
enum TSlot : int {
    CustomsFeeOfSheets = 0, // payment 10 by declaration sheet, of the regimes ИМ51, ИМ61, ЭК51, ЭК61
    CustomsFee = 1,         // payment 10
    TransitFee = 2,         // payment 11
    TransitFeeOfSheets = 3, // payment 11, the further sheets
    ImportDuty = 4,         // payment 20
    ImportExcise = 5,       // payment 27
    ExportExcise = 6,       // payment 28
    ValueAddedTax = 7,      // payment 29
    // No calculator fills slots 8 to 15: they stay 0.
    PrivateFee = 8,
    PrivateCommercialFee = 9,
    Payment76 = 10,
    FlourFee = 11,
    VehicleCertificateFee = 12,
    UkraineGoodsFee = 13,
    UnnamedInTotal = 14, // counted by the total, shown nowhere
    DeferralFee = 15,
    RecyclingFee = 17, // payment 79
    // The decree fees, payment "46": of decrees УП-6059 and УП-5989, of resolutions ПП-4453 and
    // ПП-3693.
    FeeUP6059 = 18,
    FeeUP5989 = 19,
    FeePP4453 = 21,
    FeePP3693 = 27, // shown in the grid, not counted by the total
};

// What columns 1 to 3 of a grid row show.
enum class TBaseKind {
    None,            // no grid row
    PayBaseRate,     // PayBase, ProcRate, the specific rate EkoRate
    PayBaseSpecific, // PayBase, ProcRate, the specific base EkoBase
    VehicleCount,    // the vehicles in whole base amounts with their unit, nothing, EkoRate " БРВ"
    EkoBaseRate,     // EkoBase, ProcRate, EkoRate
    ProcBaseRate,    // ProcBase, ProcRate, EkoRate
};

struct TSlotRow {
    TSlot Slot;
    int GridPlace;      // the row's place in the grid, from 1; 0: no grid row
    QString GridLabel;  // column 0 of its grid row
    QString PrintLabel; // the printed line before the sum; empty: not printed
    bool InTotal;
    TBaseKind Base;
};

// Every slot that holds a payment, in slot order.
const std::vector<TSlotRow>& Rows();

// The rows that have a grid row, in the grid's order.
const std::vector<TSlotRow>& GridRows();

inline std::size_t Index(TSlot slot) {
    return static_cast<std::size_t>(slot);
}

} // namespace PaySlots
