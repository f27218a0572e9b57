#include "calculator/CalcFigures.h"

#include "calculator/CalcGrid.h"
#include "calculator/PaySlots.h"
#include "foundation/SysUtils.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace CalcFigures {

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using CalcInput::TTextField;

namespace {

// What a payment is made of: the customs value at the contract currency's rate, a quantity or the
// net weight at the dollar's rate, the base amount (times the vehicles), the euro's rate.
enum class TSource { Value, DutyQuantity, ExciseQuantity, NetWeight, BaseAmount, Euro };

// An input field as the message names it: its label in the window and, for a rate, the field of
// the number of units it is for.
struct TField {
    TTextField Field;
    const char16_t* Label;
    TTextField Count = nullptr;
};

const TField CustomsValue{&TCalcInput::edG45, u"Там. стоимость"};
const TField ContractRate{&TCalcInput::edG23, u"Курс валюты контракта", &TCalcInput::edG23Count};
const TField DollarRate{&TCalcInput::edG13, u"Курс доллара", &TCalcInput::edG13Count};
const TField EuroRate{&TCalcInput::edEuroRate, u"Курс Евро", &TCalcInput::edEuroCount};
const TField DutyQuantity{&TCalcInput::edKYE20, u"КУЕ пошлина"};
const TField ExciseQuantity{&TCalcInput::edKYE27, u"КУЕ акциз"};
const TField NetWeight{&TCalcInput::edG38, u"Нетто"};
const TField BaseAmount{&TCalcInput::edMinZp, u"Мин з/п"};
const TField Vehicles{&TCalcInput::edKolAvto, u"Количество"};

double Number(const TCalcInput& in, TTextField f) {
    return SysUtils::StrToFloatDef(in.*f, 0);
}

// A rate for one unit of its currency.
double PerUnit(const TCalcInput& in, const TField& rate) {
    const double count = Number(in, rate.Count);
    return Number(in, rate.Field) / (count > 0 ? count : 1);
}

// How large the source makes a payment, before the payment's own rate.
double Size(const TCalcInput& in, TSource s) {
    switch (s) {
    case TSource::Value:
        return Number(in, CustomsValue.Field) * PerUnit(in, ContractRate);
    case TSource::DutyQuantity:
        return Number(in, DutyQuantity.Field) * PerUnit(in, DollarRate);
    case TSource::ExciseQuantity:
        return Number(in, ExciseQuantity.Field) * PerUnit(in, DollarRate);
    case TSource::NetWeight:
        return Number(in, NetWeight.Field) * PerUnit(in, DollarRate);
    case TSource::BaseAmount:
        return Number(in, BaseAmount.Field) * std::max(1.0, Number(in, Vehicles.Field));
    case TSource::Euro:
        return PerUnit(in, EuroRate);
    }
    return 0;
}

std::vector<TField> FieldsOf(const TCalcInput& in, TSource s) {
    switch (s) {
    case TSource::Value:
        return {CustomsValue, ContractRate};
    case TSource::DutyQuantity:
        return {DutyQuantity, DollarRate};
    case TSource::ExciseQuantity:
        return {ExciseQuantity, DollarRate};
    case TSource::NetWeight:
        return {NetWeight, DollarRate};
    case TSource::BaseAmount:
        if (Number(in, Vehicles.Field) > 1)
            return {BaseAmount, Vehicles};
        return {BaseAmount};
    case TSource::Euro:
        return {EuroRate};
    }
    return {};
}

// What each payment is made of; the value added tax is charged on the value, the duty and the
// excise.
std::vector<TSource> SourcesOf(PaySlots::TSlot slot) {
    using S = TSource;
    switch (slot) {
    case PaySlots::CustomsFeeOfSheets:
    case PaySlots::CustomsFee:
        return {S::Value, S::BaseAmount};
    case PaySlots::TransitFee:
    case PaySlots::TransitFeeOfSheets:
        return {S::Euro, S::BaseAmount};
    case PaySlots::ImportDuty:
        return {S::Value, S::DutyQuantity};
    case PaySlots::ImportExcise:
        return {S::Value, S::ExciseQuantity};
    case PaySlots::ExportExcise:
        return {S::Value};
    case PaySlots::ValueAddedTax:
        return {S::Value, S::DutyQuantity, S::ExciseQuantity};
    case PaySlots::RecyclingFee:
        return {S::BaseAmount};
    case PaySlots::FeeUP6059:
    case PaySlots::FeeUP5989:
    case PaySlots::FeePP4453:
    case PaySlots::FeePP3693:
        return {S::Value, S::NetWeight};
    default:
        return {S::Value, S::DutyQuantity, S::ExciseQuantity, S::NetWeight, S::BaseAmount, S::Euro};
    }
}

const std::vector<TSource> AllSources = {TSource::Value,     TSource::DutyQuantity, TSource::ExciseQuantity,
                                         TSource::NetWeight, TSource::BaseAmount,   TSource::Euro};

// The field with its value as typed; a rate with the number of units it is for.
QString Named(const TCalcInput& in, const TField& f) {
    QString value = in.*f.Field;
    if (f.Count)
        value += u" за "_s + (in.*f.Count).trimmed();
    return u'"' + QString::fromUtf16(f.Label) + u"\" ("_s + value + u')';
}

// The fields of the source that makes the figure largest.
QString NamedFields(const TCalcInput& in, const std::vector<TSource>& sources) {
    const TSource largest = *std::ranges::max_element(sources, {}, [&](TSource s) { return Size(in, s); });
    QStringList names;
    for (const TField& f : FieldsOf(in, largest))
        names << Named(in, f);
    if (names.size() == 1)
        return u"даёт значение поля "_s + names[0];
    const QString last = names.takeLast();
    return u"дают значения полей "_s + names.join(u", "_s) + u" и "_s + last;
}

// A figure of a payment beyond the largest sum: what the message calls it, and the start of the
// sentence that names the fields making it so large.
struct TFigure {
    const char16_t* Name;
    const char16_t* Such;
};
const TFigure Sum{u"сумма", u"Такую сумму"};
const TFigure Base{u"основа начисления", u"Такую основу начисления"};
const TFigure Rate{u"ставка", u"Такую ставку"};

// The first figure that the grid and the printout show of the payment which is out of range; the
// sum counts in the total whether shown or not. None when every one is in range.
const TFigure* FigureOutOfRange(const CustType::TPay& p, const PaySlots::TSlotRow& row) {
    if (!InRange(p.Summa))
        return &Sum;
    if (row.GridPlace == 0 || !(p.Summa > 0))
        return nullptr;
    using PaySlots::TBaseKind;
    double bases[2] = {0, 0}; // a payment shows one base, or its base and its specific base
    double rates[2] = {0, 0}; // and one or two rates
    switch (row.Base) {
    case TBaseKind::PayBaseRate:
        bases[0] = p.PayBase;
        rates[0] = p.ProcRate;
        rates[1] = p.EkoRate;
        break;
    case TBaseKind::PayBaseSpecific: // the specific base is shown beside the rate
        bases[0] = p.PayBase;
        bases[1] = p.EkoBase;
        rates[0] = p.ProcRate;
        break;
    case TBaseKind::VehicleCount:
        bases[0] = p.PayBase;
        rates[0] = p.EkoRate;
        break;
    case TBaseKind::EkoBaseRate:
        bases[0] = p.EkoBase;
        rates[0] = p.ProcRate;
        rates[1] = p.EkoRate;
        break;
    case TBaseKind::ProcBaseRate:
        bases[0] = p.ProcBase;
        rates[0] = p.ProcRate;
        rates[1] = p.EkoRate;
        break;
    case TBaseKind::None:
        return nullptr;
    }
    if (!std::ranges::all_of(bases, InRange))
        return &Base;
    if (!std::ranges::all_of(rates, InRange))
        return &Rate;
    return nullptr;
}

// The payment's name in the message: its grid label, or its printed one.
QString PaymentName(const PaySlots::TSlotRow& row) {
    return row.GridLabel.isEmpty() ? row.PrintLabel.trimmed() : row.GridLabel;
}

} // namespace

QString MaxSumText() {
    return CalcGrid::FormatSum(MaxSum);
}

bool InRange(double x) {
    return std::isfinite(x) && std::fabs(x) <= MaxSum;
}

QString OutOfRangeMessage(const CustVars::TPayTable& pays, double itogo, const TCalcInput& input) {
    QString what;
    const char16_t* such = Sum.Such;
    std::vector<TSource> sources;
    for (const PaySlots::TSlotRow& row : PaySlots::Rows()) {
        if (const TFigure* f = FigureOutOfRange(pays[PaySlots::Index(row.Slot)], row)) {
            what = u"В платеже \""_s + PaymentName(row) + u"\" получается "_s + QString::fromUtf16(f->Name);
            such = f->Such;
            sources = SourcesOf(row.Slot);
            break;
        }
    }
    if (what.isEmpty()) {
        if (InRange(itogo))
            return {};
        what = u"Итог расчёта получается"_s;
        sources = AllSources;
    }
    return u"Расчёт не может быть выполнен!\r\n"_s + what + u" больше "_s + MaxSumText() +
           u" сум, а суммы больше этой программа не может посчитать точно до тийина.\r\n"_s +
           QString::fromUtf16(such) + u' ' + NamedFields(input, sources) + u".\r\nПроверьте эти поля."_s;
}

} // namespace CalcFigures
