#include "calculator/CalcGrid.h"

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
    for (int slot = 0; slot <= 15; ++slot)
        sum += pays[static_cast<size_t>(slot)].Summa;
    for (int slot : {17, 18, 19, 21})
        sum += pays[static_cast<size_t>(slot)].Summa;
    return ptNumbFun::RoundTo2_(sum);
}

QStringList Headings() {
    return {u"Платёж"_s, u"Основа начисления"_s, u"Ставка %"_s, u"Ставка $"_s, u"Счет по"_s, u"Сумма"_s};
}

std::vector<int> ColumnWidths() {
    return {105, 125, 70, 70, 70, 115};
}

namespace {

// What column 1 and column 3 of a payment row show.
enum class TBase { Pay, Proc, Eko };
enum class TSpecific { Rate, Base };

struct TGridSlot {
    int Slot;
    QString Label;
    TBase Base;
    TSpecific Specific;
};

} // namespace

std::vector<QStringList> PayGridRows(const CustVars::TPayTable& pays, double itogo) {
    static const std::vector<TGridSlot> order = {
        {0, u"Там. сборы (10)"_s, TBase::Pay, TSpecific::Rate},
        {1, u"Там. сборы (10)"_s, TBase::Pay, TSpecific::Rate},
        {2, u"Сборы транзит (11)"_s, TBase::Pay, TSpecific::Base},
        {4, u"Пошлина (20)"_s, TBase::Pay, TSpecific::Base},
        {5, u"Акциз (27)"_s, TBase::Pay, TSpecific::Rate},
        {6, u"Акциз (28)"_s, TBase::Pay, TSpecific::Base},
        {7, u"НДС (29)"_s, TBase::Pay, TSpecific::Base},
        {17, u"Сбор за Авто (79)"_s, TBase::Pay, TSpecific::Rate},
        {21, u"СБОР (ПП-4453)"_s, TBase::Eko, TSpecific::Rate},
        {19, u"СБОР (ПП-5989)"_s, TBase::Eko, TSpecific::Rate},
        {18, u"СБОР (ПП-6059)"_s, TBase::Eko, TSpecific::Rate},
        {27, u"СБОР (ПП-3693)"_s, TBase::Proc, TSpecific::Rate},
    };
    std::vector<QStringList> rows{Headings()};
    for (const TGridSlot& g : order) {
        const CustType::TPay& p = pays[static_cast<size_t>(g.Slot)];
        if (!(p.Summa > 0))
            continue;
        QStringList row{g.Label};
        if (g.Slot == 17) {
            // The recycling fee counts vehicles in base amounts.
            row << QString::number(static_cast<long long>(std::trunc(p.PayBase))) + u' ' + p.EkoEI
                << QString() << FormatSum(p.EkoRate) + u" БРВ"_s;
        } else {
            const double base = g.Base == TBase::Pay    ? p.PayBase
                                : g.Base == TBase::Proc ? p.ProcBase
                                                        : p.EkoBase;
            row << FormatSum(base) << FormatSum(p.ProcRate)
                << FormatSum(g.Specific == TSpecific::Rate ? p.EkoRate : p.EkoBase);
        }
        row << p.KindRate << FormatSum(p.Summa);
        rows.push_back(row);
    }
    if (itogo > 0)
        rows.push_back({QString(), QString(), QString(), QString(), u"Итого:"_s, FormatSum(itogo)});
    return rows;
}

} // namespace CalcGrid
