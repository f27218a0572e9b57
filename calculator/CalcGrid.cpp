/*
 * Turns a payment table into display text: one rounded total and a grid of rows with six cells.
 * The slot tables of PaySlots decide which payments count, in what order they appear and which
 * fields serve as the base, so the code here holds no rule about a single payment. PayGridRows
 * does not compute the total; the caller passes it in, normally from TotalOf.
 */
#include "calculator/CalcGrid.h"

#include "calculator/PaySlots.h"
#include "foundation/SysUtils.h"
#include "foundation/ptNumbFun.h"

#include <cmath>

namespace CalcGrid {

using namespace Qt::StringLiterals;

QString FormatSum(double x) {
    return SysUtils::FloatToStrNumber(x, 2);
}

double TotalOf(const CustVars::TPayTable& pays) {
    double sum = 0;
    for (const PaySlots::TSlotRow& r : PaySlots::Rows())
        if (r.InTotal)
            sum += pays[PaySlots::Index(r.Slot)].Summa;
    return ptNumbFun::RoundTo2_(sum);
}

QStringList Headings() {
    return {u"Платёж"_s, u"Основа начисления"_s, u"Ставка %"_s, u"Ставка $"_s, u"Счет по"_s, u"Сумма"_s};
}

std::vector<int> ColumnWidths() {
    return {105, 125, 70, 70, 70, 115};
}

namespace {

// Columns 1 to 3 of a payment's grid row.
QStringList BaseColumns(const CustType::TPay& p, PaySlots::TBaseKind kind) {
    using PaySlots::TBaseKind;
    switch (kind) {
    case TBaseKind::PayBaseRate:
        return {FormatSum(p.PayBase), FormatSum(p.ProcRate), FormatSum(p.EkoRate)};
    case TBaseKind::PayBaseSpecific:
        return {FormatSum(p.PayBase), FormatSum(p.ProcRate), FormatSum(p.EkoBase)};
    // With PayBase 3 and EkoRate 30 the cells are "3" and the unit, an empty percentage, and
    // "30,00 БРВ". The cast needs a PayBase that fits a long long.
    case TBaseKind::VehicleCount: // vehicles in base amounts
        return {QString::number(static_cast<long long>(std::trunc(p.PayBase))) + u' ' + p.EkoEI, QString(),
                FormatSum(p.EkoRate) + u" БРВ"_s};
    case TBaseKind::EkoBaseRate:
        return {FormatSum(p.EkoBase), FormatSum(p.ProcRate), FormatSum(p.EkoRate)};
    case TBaseKind::ProcBaseRate:
        return {FormatSum(p.ProcBase), FormatSum(p.ProcRate), FormatSum(p.EkoRate)};
    case TBaseKind::None:
        break;
    }
    // Three empty cells keep the sum in the sixth column.
    return {QString(), QString(), QString()};
}

} // namespace

std::vector<QStringList> PayGridRows(const CustVars::TPayTable& pays, double itogo) {
    std::vector<QStringList> rows{Headings()};
    for (const PaySlots::TSlotRow& g : PaySlots::GridRows()) {
        const CustType::TPay& p = pays[PaySlots::Index(g.Slot)];
        // Written as a negation so that a NaN is skipped too.
        if (!(p.Summa > 0))
            continue;
        rows.push_back(QStringList{g.GridLabel} + BaseColumns(p, g.Base) +
                       QStringList{p.KindRate, FormatSum(p.Summa)});
    }
    if (itogo > 0)
        rows.push_back({QString(), QString(), QString(), QString(), u"Итого:"_s, FormatSum(itogo)});
    return rows;
}

} // namespace CalcGrid
