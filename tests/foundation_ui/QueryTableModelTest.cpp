// The read-only table model of the dictionary grids over a query of the database module.

#include "foundation/ui/QueryTableModel.h"
#include "platform/db/Database.h"
#include "tests/common/SqliteFixture.h"
#include "tests/common/TestApp.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Writes three countries into a fresh database for each test: 031 and 112 have Flag 1, 036 has
// Flag 0. The query is attached but not opened; a test sets Flag and opens it first.
class QueryTableModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        KordoTest::guiApp();
        ASSERT_TRUE(dir.isValid());
        const QString error =
            KordoTest::writeSqliteDatabase(dir.filePath(QStringLiteral("NsiGtk.sqlite")),
                                           {"create table Country (Kod text, Name text, Flag integer)",
                                            "insert into Country values ('031', 'Азербайджан', 1), ('036', "
                                            "'Австралия', 0), ('112', 'Беларусь', 1)"});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(db.open(dir.path())) << db.errorString().toStdString();
        query.setDatabase(&db);
    }

    // Members are destroyed in reverse order: the query goes before the database it points to, and
    // the database before the folder that holds its file.
    QTemporaryDir dir;
    platform::db::Database db;
    // The order by Kod fixes the row numbers the tests rely on.
    platform::db::Query query{QStringLiteral("Select * From Country Where Flag = :Flag Order By Kod")};
};

} // namespace

TEST_F(QueryTableModelTest, ShowsTheChosenFieldsOfEveryRowUnderTheirHeadings) {
    query.setParam(QStringLiteral("Flag"), 1);
    ASSERT_TRUE(query.open()) << query.errorString().toStdString();
    // "kod" differs in case from the table's "Kod" and must still find it. "Missing" names no
    // field, yet keeps its column and heading.
    QueryTableModel model(query, {{QStringLiteral("Код"), QStringLiteral("kod"), 40},
                                  {QStringLiteral("Наименование"), QStringLiteral("Name"), 200},
                                  {QStringLiteral("Нет такого"), QStringLiteral("Missing"), 30}});
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Наименование"));
    // Kod is text, so the leading zero stays.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "031");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Беларусь"));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::ToolTipRole).toString(), QStringLiteral("Беларусь"));
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid()); // a field the query does not have
    // Without a role, data() is asked for the display text; the edit role gets nothing, as there
    // is nothing to edit.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
    // Fields that no column shows are still there for the form.
    EXPECT_EQ(model.fieldValue(1, QStringLiteral("FLAG")).toInt(), 1);
    // With two rows the last index is 1; a row past the end gives an invalid value and no failure.
    EXPECT_FALSE(model.fieldValue(2, QStringLiteral("Kod")).isValid());
    // Nothing can be edited; rows can be selected.
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsSelectable));
    EXPECT_FALSE(model.setData(model.index(0, 0), "999"));

    // The query reopened with another parameter: refresh shows its rows.
    query.setParam(QStringLiteral("Flag"), 0);
    // The query is opened again without a close() between, and the model is told by refresh().
    // With Flag 0 just 036 is left.
    ASSERT_TRUE(query.open());
    model.refresh();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Австралия"));

    // A closed query shows no rows.
    query.close();
    // The model follows the query only through refresh(), so closing is announced too.
    model.refresh();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(QueryTableModelTest, GridBecomesReadOnlyWithWholeRowSelectionAndTheColumnsWidths) {
    query.setParam(QStringLiteral("Flag"), 1);
    ASSERT_TRUE(query.open());
    QueryTableModel model(query, {{QStringLiteral("Код"), QStringLiteral("Kod"), 40},
                                  {QStringLiteral("Наименование"), QStringLiteral("Name"), 200}});
    // Declared after the model, so the view is destroyed first and does not outlive what it shows.
    QTableView grid;
    // One call sets the model, the selection rules and the widths, which come from the third value
    // of each column: 40 and 200.
    model.attachTo(&grid);
    EXPECT_EQ(grid.model(), &model);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(grid.columnWidth(0), 40);
    EXPECT_EQ(grid.columnWidth(1), 200);
}
