#include "calculator/CalcFigures.h"

#include "calculator/CalcGrid.h"
#include "calculator/PaySlots.h"
#include "foundation/SysUtils.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace CalcFigures {

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using CalcInput::TTextField;

namespace {

// What a payment is made of: the customs value at the contract currency's rate, a quantity or the
// net weight at the rate of the currency its specific rate is in, the base amount, the euro's rate,
// the base amount times the number of base amounts of the recycling fee (per vehicle, or per
// kilogram of tyres).
enum class TSource { Value, DutyQuantity, ExciseQuantity, NetWeight, BaseAmount, Euro, RecyclingFee };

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

// What the message is about: the input and the calculation's payments, and the number of base
// amounts of the recycling fee when the user typed it.
struct TContext {
    const TCalcInput& In;
    const CustVars::TPayTable& Pays;
    std::optional<double> TypedKolBRV;
};

double Number(const TCalcInput& in, TTextField f) {
    return SysUtils::StrToFloatDef(in.*f, 0);
}

// A rate for one unit of its currency.
double PerUnit(const TCalcInput& in, const TField& rate) {
    const double count = Number(in, rate.Count);
    return Number(in, rate.Field) / (count > 0 ? count : 1);
}

// The rate field of the currency a payment's specific part is in: none for the sum.
std::optional<TField> CurrencyRateOf(const CustType::TPay& p) {
    if (p.EkoVal == u"860")
        return std::nullopt;
    if (p.EkoVal == u"978")
        return EuroRate;
    return DollarRate;
}

// The number of vehicles, when more than one multiplies a payment.
bool ManyVehicles(const TCalcInput& in) {
    return Number(in, Vehicles.Field) > 1;
}

bool IsTyres(const CustType::TPay& fee) {
    return fee.EkoEI == u"кг";
}

std::vector<TField> FieldsOf(const TContext& c, TSource s) {
    const auto quantity = [&](const TField& q, PaySlots::TSlot slot, bool vehicles) {
        std::vector<TField> fields{q};
        if (vehicles && ManyVehicles(c.In))
            fields.push_back(Vehicles);
        if (const std::optional<TField> rate = CurrencyRateOf(c.Pays[PaySlots::Index(slot)]))
            fields.push_back(*rate);
        return fields;
    };
    switch (s) {
    case TSource::Value:
        return {CustomsValue, ContractRate};
    case TSource::DutyQuantity: // a car's specific duty is per vehicle
        return quantity(DutyQuantity, PaySlots::ImportDuty, true);
    case TSource::ExciseQuantity:
        return quantity(ExciseQuantity, PaySlots::ImportExcise, false);
    case TSource::NetWeight:
        return {NetWeight, DollarRate};
    case TSource::BaseAmount:
        return {BaseAmount};
    case TSource::Euro:
        return {EuroRate};
    case TSource::RecyclingFee: {
        const CustType::TPay& fee = c.Pays[PaySlots::Index(PaySlots::RecyclingFee)];
        if (IsTyres(fee))
            return {BaseAmount, NetWeight};
        if (ManyVehicles(c.In))
            return {BaseAmount, Vehicles};
        return {BaseAmount};
    }
    }
    return {};
}

// How large the source makes a payment, before the payment's own rate.
double Size(const TContext& c, TSource s) {
    double size = 1;
    for (const TField& f : FieldsOf(c, s))
        size *= f.Count ? PerUnit(c.In, f) : Number(c.In, f.Field);
    return size;
}

const std::vector<TSource> AllSources = {TSource::Value,       TSource::DutyQuantity, TSource::ExciseQuantity,
                                         TSource::NetWeight,   TSource::BaseAmount,   TSource::Euro,
                                         TSource::RecyclingFee};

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
        return {S::RecyclingFee};
    case PaySlots::FeeUP6059:
    case PaySlots::FeeUP5989:
    case PaySlots::FeePP4453:
    case PaySlots::FeePP3693:
        return {S::Value, S::NetWeight};
    default:
        return AllSources;
    }
}

// What the source adds to the payment of the slot, in sums: its ad valorem part for the value, its
// specific part for a quantity or the net weight, the recycling fee for the fee's fields. The base
// of the value added tax is the value in sums with the duty and the excise, so there the value adds
// itself and the ad valorem parts of the duty and the excise, and each quantity its payment's
// specific part; the tax's sum takes its rate of them. The base amount and the euro's rate, which
// enter fees of a few base amounts or euros, count by their size.
double Added(const TContext& c, PaySlots::TSlot slot, TSource s, bool toBase = false) {
    const auto pay = [&](PaySlots::TSlot x) -> const CustType::TPay& { return c.Pays[PaySlots::Index(x)]; };
    if (slot == PaySlots::ValueAddedTax) {
        const CustType::TPay& duty = pay(PaySlots::ImportDuty);
        const CustType::TPay& excise = pay(PaySlots::ImportExcise);
        const double share = toBase ? 1 : pay(slot).ProcRate / 100;
        switch (s) {
        case TSource::Value:
            return share * (Size(c, s) + duty.ProcSumma + excise.ProcSumma);
        case TSource::DutyQuantity:
            return share * duty.EkoSumma;
        case TSource::ExciseQuantity:
            return share * excise.EkoSumma;
        default:
            return 0;
        }
    }
    const CustType::TPay& p = pay(slot);
    switch (s) {
    case TSource::Value:
        return p.ProcSumma;
    case TSource::DutyQuantity:
    case TSource::ExciseQuantity:
    case TSource::NetWeight:
        return p.EkoSumma;
    case TSource::RecyclingFee:
        return p.Summa;
    case TSource::BaseAmount:
    case TSource::Euro:
        break;
    }
    return Size(c, s);
}

// The sources that make the figure so large, by what each adds to it, the most first: as many as
// go beyond the largest sum together, or, when what they add falls short of it, each that adds
// anything. Where none adds anything, the source of the largest size.
std::vector<TSource> Culprits(const std::vector<std::pair<TSource, double>>& added, const TContext& c) {
    std::vector<std::pair<TSource, double>> sorted;
    for (const auto& a : added)
        if (a.second > 0) // a NaN adds nothing
            sorted.push_back(a);
    if (sorted.empty()) {
        std::vector<TSource> all;
        for (const auto& a : added)
            all.push_back(a.first);
        return {*std::ranges::max_element(all, {}, [&](TSource s) { return Size(c, s); })};
    }
    std::ranges::stable_sort(sorted, std::greater<>{}, &std::pair<TSource, double>::second);
    std::vector<TSource> culprits;
    double sum = 0;
    for (const auto& [source, amount] : sorted) {
        culprits.push_back(source);
        sum += amount;
        if (!InRange(sum))
            return culprits;
    }
    return culprits;
}

// A number in plain digits, however large, with the decimal comma.
QString PlainNumber(double x) {
    return QString::number(x, 'f', QLocale::FloatingPointShortest).replace(u'.', SysUtils::DecimalSeparator);
}

// The field with its value as typed; a rate with the number of units it is for.
QString Named(const TCalcInput& in, const TField& f) {
    QString value = in.*f.Field;
    if (f.Count)
        value += u" за "_s + (in.*f.Count).trimmed();
    return u'"' + QString::fromUtf16(f.Label) + u"\" ("_s + value + u')';
}

// The fields of the sources that make the figure so large, each once; for the recycling fee, also
// the number of base amounts typed in its window.
QString NamedFields(const TContext& c, const std::vector<TSource>& culprits) {
    QStringList names;
    std::vector<TTextField> named;
    for (TSource s : culprits)
        for (const TField& f : FieldsOf(c, s))
            if (std::ranges::find(named, f.Field) == named.end()) {
                named.push_back(f.Field);
                names << Named(c.In, f);
            }
    const bool typed = std::ranges::find(culprits, TSource::RecyclingFee) != culprits.end() && c.TypedKolBRV;
    QString text;
    if (names.size() == 1) {
        text = (typed ? u"дают значение поля "_s : u"даёт значение поля "_s) + names[0];
    } else {
        const QString last = names.takeLast();
        text = u"дают значения полей "_s + names.join(u", "_s) + u" и "_s + last;
    }
    if (typed)
        text +=
            u" и количество базовых расчётных величин, указанное в окне \"Утилизационный сбор за авто\" ("_s +
            PlainNumber(*c.TypedKolBRV) + u')';
    return text;
}

// A figure of a payment beyond the largest sum: what the message calls it, and the start of the
// sentence that names the fields making it so large.
struct TFigure {
    const char16_t* Name;
    const char16_t* Such;
    bool InSum = true; // an amount of sum, not a number of units
};
const TFigure Sum{u"сумма", u"Такую сумму"};
const TFigure Base{u"основа начисления", u"Такую основу начисления"};
const TFigure Rate{u"ставка", u"Такую ставку"};
// The rate of the recycling fee is a number of base amounts.
const TFigure KolBRV{u"количество базовых расчётных величин", u"Такое количество", false};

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
        return row.Slot == PaySlots::RecyclingFee ? &KolBRV : &Rate;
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

QString OutOfRangeMessage(const CustVars::TPayTable& pays, double itogo, const TCalcInput& input,
                          std::optional<double> typedKolBRV) {
    const TContext c{input, pays, typedKolBRV};
    QString what;
    const TFigure* figure = &Sum;
    std::vector<std::pair<TSource, double>> added; // what each source adds to the figure
    for (const PaySlots::TSlotRow& row : PaySlots::Rows()) {
        if (const TFigure* f = FigureOutOfRange(pays[PaySlots::Index(row.Slot)], row)) {
            what = u"В платеже \""_s + PaymentName(row) + u"\" получается "_s + QString::fromUtf16(f->Name);
            figure = f;
            for (TSource s : SourcesOf(row.Slot))
                added.emplace_back(s, Added(c, row.Slot, s, f == &Base));
            break;
        }
    }
    if (what.isEmpty()) {
        if (InRange(itogo))
            return {};
        what = u"Итог расчёта получается"_s;
        for (TSource s : AllSources) {
            double sum = 0; // over the payments the total counts
            for (const PaySlots::TSlotRow& row : PaySlots::Rows()) {
                const std::vector<TSource> of = SourcesOf(row.Slot);
                if (row.InTotal && pays[PaySlots::Index(row.Slot)].Summa > 0 &&
                    std::ranges::find(of, s) != of.end())
                    sum += Added(c, row.Slot, s);
            }
            added.emplace_back(s, sum);
        }
    }
    const QString limit =
        figure->InSum ? u" сум, а суммы больше этой программа не может посчитать точно до тийина.\r\n"_s
                      : u", а такие числа программа не может посчитать точно.\r\n"_s;
    return u"Расчёт не может быть выполнен!\r\n"_s + what + u" больше "_s + MaxSumText() + limit +
           QString::fromUtf16(figure->Such) + u' ' + NamedFields(c, Culprits(added, c)) +
           u".\r\nПроверьте эти поля."_s;
}

} // namespace CalcFigures
