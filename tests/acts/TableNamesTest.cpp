// Tables named in code by their generated typed names: each name reaches the rows its table file
// holds, a replacement made through the typed name is the one a member descriptor's name finds,
// and a fixture name the data files do not hold has no rows until a test fills it.

#include "ActsTestSupport.h"

#include "acts/Acts1995_2014.h"

namespace {

template <class Row> void expectBuiltIn(const tables::Table<Row>& table) {
    SCOPED_TRACE(table);
    const tables::TableInfo* info = tables::FindTable(table.Name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->RowKind, Row::kKind);
    EXPECT_EQ(info->Span, static_cast<const void*>(table.Rows));
    EXPECT_EQ(acts::TableRows(table).size(), std::size_t(info->held()));
    EXPECT_EQ(acts::TableRows(table).data(), acts::DescribedTableRows<Row>(table.Name).data());
}

} // namespace

TEST_F(ActsTest, TypedTableNamesReachTheirTablesOfEveryKind) {
    expectBuiltIn(tables::ArrImp::ArrUP5989_05052020);
    expectBuiltIn(tables::ArrImpEx::ArrPkm43_30012021_Pr2);
    expectBuiltIn(tables::ArrImp::ArrPp393_12102022);
    expectBuiltIn(tables::ArrImp::ArrPKM216_26092008);
    expectBuiltIn(tables::ArrProtIzjtii::ArrGoodsCutFromFreeZona);
    expectBuiltIn(tables::PotrTov::ArrPotrTov);
    expectBuiltIn(tables::Rate20::ArrRate20);
    EXPECT_FALSE(acts::TableRows(tables::Rate20::ArrRate20).empty());
    // A table named with another kind than its own gives no rows.
    EXPECT_TRUE(
        acts::DescribedTableRows<tables::TRate20Rec>(tables::ArrImp::ArrUP5989_05052020.Name).empty());
}

TEST_F(ActsTest, ReplacementsThroughTypedNamesAreWhatDescriptorNamesFind) {
    const auto& table = tables::ArrImp::ArrUP5989_05052020;
    const std::vector<CustType::TDDMinMaxKodePrimRec> rows = {
        Row("01.01.2020", "01.01.2100", "9999", "9999999999")};
    acts::ReplaceTableRows(table, rows);
    ASSERT_EQ(acts::TableRows(table).size(), 1u);
    EXPECT_EQ(acts::DescribedTableRows<tables::TDDMinMaxKodePrimRec>(table.Name).data(),
              acts::TableRows(table).data());
    EXPECT_EQ(acts::TableRows(table)[0].MinKod, QStringLiteral("9999"));

    const QString fixture = QStringLiteral("Fixture.ArrNames");
    EXPECT_EQ(acts::DescribedTable(fixture).Rows, nullptr);
    EXPECT_TRUE(acts::TableRows(acts::DescribedTable(fixture)).empty());
    acts::ReplaceTableRows(acts::DescribedTable(fixture), rows);
    EXPECT_EQ(acts::DescribedTableRows<tables::TDDMinMaxKodePrimRec>(fixture).size(), 1u);

    acts::ClearTableReplacements();
    EXPECT_EQ(acts::TableRows(table).data(), table.builtIn().data());
    EXPECT_TRUE(acts::DescribedTableRows<tables::TDDMinMaxKodePrimRec>(fixture).empty());
}
