// The slot table drives the result grid, the total and the printed payment list: for each slot
// with a sum, its grid row and its printed line appear as the table says, and the total is the sum
// over the slots it counts.

#include "calculator/PaySlots.h"
#include "calculator/CalcGrid.h"
#include "calculator/CalcPrint.h"
#include "tests/common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace PaySlots;
using CalcGrid::FormatSum;

namespace {

// A sum of its own for every slot, so that a row shows which slot it came from.
double SumOf(int slot) {
    return 1000.0 * (slot + 1) + 0.25;
}

const TSlotRow* RowOf(int slot) {
    for (const TSlotRow& r : Rows())
        if (r.Slot == slot)
            return &r;
    return nullptr;
}

QStringList PrintedLines(const CustVars::TPayTable& pays) {
    return CalcPrint::PaymentList(pays).split(u"\r\n"_s, Qt::SkipEmptyParts);
}

} // namespace

TEST(PaySlots, EachSlotWithASumShowsWhereItsRowSays) {
    const int slotCount = static_cast<int>(CustVars::TPayTable{}.size());
    for (int slot = 0; slot < slotCount; ++slot) {
        SCOPED_TRACE(slot);
        CustVars::TPayTable pays{};
        pays[static_cast<size_t>(slot)].Summa = SumOf(slot);
        const TSlotRow* row = RowOf(slot);
        const double total = CalcGrid::TotalOf(pays);
        EXPECT_EQ(total, row && row->InTotal ? SumOf(slot) : 0.0);

        const std::vector<QStringList> grid = CalcGrid::PayGridRows(pays, total);
        const bool shown = row && row->GridPlace > 0;
        ASSERT_EQ(grid.size(), 1u + (shown ? 1 : 0) + (total > 0 ? 1 : 0));
        if (shown) {
            EXPECT_EQ(grid[1][0], row->GridLabel);
            EXPECT_EQ(grid[1][5], FormatSum(SumOf(slot)));
        }

        const QStringList printed = PrintedLines(pays);
        if (row && !row->PrintLabel.isEmpty())
            EXPECT_EQ(printed, QStringList{row->PrintLabel + FormatSum(SumOf(slot))});
        else
            EXPECT_TRUE(printed.isEmpty()) << printed.join(u'|').toStdString();
    }
}

TEST(PaySlots, AllSlotsTogether) {
    CustVars::TPayTable pays{};
    for (size_t slot = 0; slot < pays.size(); ++slot)
        pays[slot].Summa = SumOf(static_cast<int>(slot));
    double expected = 0;
    int gridRows = 0;
    int printedLines = 0;
    for (const TSlotRow& r : Rows()) {
        expected += r.InTotal ? SumOf(r.Slot) : 0;
        gridRows += r.GridPlace > 0 ? 1 : 0;
        printedLines += r.PrintLabel.isEmpty() ? 0 : 1;
    }
    const double total = CalcGrid::TotalOf(pays);
    EXPECT_DOUBLE_EQ(total, expected);

    const std::vector<QStringList> grid = CalcGrid::PayGridRows(pays, total);
    ASSERT_EQ(static_cast<int>(grid.size()), 1 + gridRows + 1);
    QStringList labels;
    for (size_t i = 1; i + 1 < grid.size(); ++i)
        labels << grid[i][0];
    EXPECT_EQ(labels, (QStringList{u"Там. сборы (10)"_s, u"Там. сборы (10)"_s, u"Сборы транзит (11)"_s,
                                   u"Пошлина (20)"_s, u"Акциз (27)"_s, u"Акциз (28)"_s, u"НДС (29)"_s,
                                   u"Сбор за Авто (79)"_s, u"СБОР (ПП-4453)"_s, u"СБОР (ПП-5989)"_s,
                                   u"СБОР (ПП-6059)"_s, u"СБОР (ПП-3693)"_s}));
    EXPECT_EQ(grid.back()[5], FormatSum(total));
    EXPECT_EQ(PrintedLines(pays).size(), printedLines);
    // The printed lines are in slot order and start without a line break.
    EXPECT_TRUE(CalcPrint::PaymentList(pays).startsWith(RowOf(CustomsFeeOfSheets)->PrintLabel));
    EXPECT_TRUE(std::ranges::is_sorted(Rows(), {}, &TSlotRow::Slot));
}
