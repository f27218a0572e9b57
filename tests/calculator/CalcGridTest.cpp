/*
 * Checks how calculated payments become the six-column text rows of the grid. Each test fills a
 * zeroed table by slot, passes it to TotalOf, then hands both table and sum to PayGridRows, which
 * puts the headings first and a nonzero total last.
 */
#include "calculator/CalcGrid.h"
#include "calculator/PaySlots.h"
#include "tests/common/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CalcGrid::FormatSum;
using namespace PaySlots;

TEST(CalcGrid, SumsAreWrittenWithBlanksAndAComma) {
    EXPECT_EQ(FormatSum(0), u"0,00");
    EXPECT_EQ(FormatSum(12650.5), u"12 650,50");
    EXPECT_EQ(FormatSum(1234567.5), u"1 234 567,50");
    // Rounding comes before grouping, so the carry to 1000 still gets its blank.
    EXPECT_EQ(FormatSum(999.999), u"1 000,00");
    EXPECT_EQ(FormatSum(-1234.5), u"-1 234,50");
    // A negative amount that rounds to zero loses its minus sign.
    EXPECT_EQ(FormatSum(-0.001), u"0,00");
}

TEST(CalcGrid, RowsInTheGridOrderWithTotal) {
    CustVars::TPayTable pays{};
    auto set = [&](TSlot slot, double summa) -> CustType::TPay& {
        auto& p = pays[Index(slot)];
        p.Summa = summa;
        p.KindRate = u"%"_s;
        return p;
    };
    set(CustomsFee, 300000).PayBase = 126505000;
    set(CustomsFeeOfSheets, 5000);
    auto& duty = set(ImportDuty, 1897575);
    duty.PayBase = 126505000;
    duty.ProcRate = 15;
    duty.EkoBase = 1200;
    auto& avto = set(RecyclingFee, 68000000);
    avto.PayBase = 2.7;
    avto.EkoEI = u"796"_s;
    avto.EkoRate = 200;
    avto.KindRate = u"БРВ"_s;
    set(FeePP4453, -50); // no row, but part of the total
    auto& pp3693 = set(FeePP3693, 777);
    pp3693.ProcBase = 15540;
    set(UnnamedInTotal, 0);
    const double total = CalcGrid::TotalOf(pays);
    // The 777 of FeePP3693 stays out of the sum, while the -50 without a row counts.
    EXPECT_DOUBLE_EQ(total, 300000 + 5000 + 1897575 + 68000000 - 50);

    const auto rows = CalcGrid::PayGridRows(pays, total);
    // Headings, five payments and the total make seven; the assertion also guards the indexing
    // below.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], CalcGrid::Headings());
    EXPECT_EQ(rows[1],
              (QStringList{u"Там. сборы (10)"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"%"_s, u"5 000,00"_s}));
    EXPECT_EQ(rows[2][0], u"Там. сборы (10)");
    EXPECT_EQ(rows[2][1], u"126 505 000,00");
    EXPECT_EQ(rows[3], (QStringList{u"Пошлина (20)"_s, u"126 505 000,00"_s, u"15,00"_s, u"1 200,00"_s, u"%"_s,
                                    u"1 897 575,00"_s}));
    // The base 2.7 is cut to 2 and joined to unit code 796, so "2 796" is not a grouped thousand.
    EXPECT_EQ(rows[4], (QStringList{u"Сбор за Авто (79)"_s, u"2 796"_s, QString(), u"200,00 БРВ"_s, u"БРВ"_s,
                                    u"68 000 000,00"_s}));
    EXPECT_EQ(rows[5][0], u"СБОР (ПП-3693)");
    // This row's base comes from ProcBase, as PayBase is zero here.
    EXPECT_EQ(rows[5][1], u"15 540,00");
    EXPECT_EQ(rows[6],
              (QStringList{QString(), QString(), QString(), QString(), u"Итого:"_s, FormatSum(total)}));
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), 6);
}

TEST(CalcGrid, OnlyTheUntotalledFeeLeavesNoTotalRow) {
    CustVars::TPayTable pays{};
    pays[Index(FeePP3693)].Summa = 10;
    const double total = CalcGrid::TotalOf(pays);
    EXPECT_EQ(total, 0);
    const auto rows = CalcGrid::PayGridRows(pays, total);
    // Headings and the fee only: a zero total adds no closing row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], u"СБОР (ПП-3693)");
    EXPECT_EQ(CalcGrid::PayGridRows(CustVars::TPayTable{}, 0).size(), 1u);
}
