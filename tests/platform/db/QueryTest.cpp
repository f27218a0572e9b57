// A query of the database module keeps its text and parameters between runs.

#include "platform/db/Query.h"
#include "tests/common/TestApp.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Fills the tables through a connection of its own, closes it, and only then opens the database
// under test on the same file. TNVED has two rows for 2023 and one for 2025; EdIzm has two rows
// for the code 796.
class QueryOverDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KordoTest::coreApp(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        {
            // The block ends the life of w and q before removeDatabase() below; Qt warns that a
            // connection is still in use if any copy or query of it is left.
            QSqlDatabase w =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("query-fixture"));
            w.setDatabaseName(dir.filePath(QStringLiteral("NsiGtk.sqlite")));
            ASSERT_TRUE(w.open());
            QSqlQuery q(w);
            ASSERT_TRUE(q.exec(QStringLiteral("create table TNVED (SDate DATE, Kod text, EDI2 text)")));
            // Prepared once and run per row: each exec() takes the three values added since the
            // last one, in the order of the columns.
            ASSERT_TRUE(q.prepare(QStringLiteral("insert into TNVED values (?, ?, ?)")));
            const struct {
                QDate date;
                const char* kod;
                const char* edi2;
            } rows[] = {{QDate(2023, 1, 1), "8703231981", "796"},
                        {QDate(2023, 1, 1), "4011100000", "999"},
                        {QDate(2025, 6, 1), "8703231981", "796"}};
            for (const auto& r : rows) {
                q.addBindValue(r.date); // dates are stored as Qt binds a date
                q.addBindValue(QString::fromLatin1(r.kod));
                q.addBindValue(QString::fromLatin1(r.edi2));
                ASSERT_TRUE(q.exec());
            }
            ASSERT_TRUE(q.exec(QStringLiteral("create table EdIzm (Kod text, SmallName text)")));
            // 796 appears twice so that the lookup test can tell the first match from a later one,
            // and 999 is absent so that it can miss.
            ASSERT_TRUE(q.exec(
                QStringLiteral("insert into EdIzm values ('796', 'шт'), ('796', 'штука'), ('166', 'кг')")));
            w.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("query-fixture"));
        ASSERT_TRUE(db.open(dir.path())) << db.errorString().toStdString();
    }

    QTemporaryDir dir;
    Database db;
};

} // namespace

TEST_F(QueryOverDatabase, KeepsItsTextAndParametersBetweenRuns) {
    Query q(QStringLiteral("Select * From TNVED"));
    q.setDatabase(&db);
    ASSERT_TRUE(q.open());
    EXPECT_EQ(q.rowCount(), 3);

    q.setSql(QStringLiteral("Select * From TNVED Where SDate=:SDate and Kod Like :LikeValue"));
    // A new text closes the query: the three rows of the old one are no longer its result.
    EXPECT_FALSE(q.isActive());
    q.setParam(QStringLiteral("SDate"), QDate(2023, 1, 1));
    // The colon before the name is optional.
    q.setParam(QStringLiteral(":LikeValue"), QStringLiteral("8703%"));
    ASSERT_TRUE(q.open()) << q.errorString().toStdString();
    // The date leaves two rows and the pattern one of them; the row of 2025 has the same code but
    // another date.
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.value(0, QStringLiteral("kod")).toString(), QStringLiteral("8703231981"));

    // Closed and opened again by the next user: the same text and values.
    q.close();
    EXPECT_EQ(q.rowCount(), 0);
    // Nothing is set again after close(): the text and both values are still there.
    ASSERT_TRUE(q.open());
    EXPECT_EQ(q.rowCount(), 1);

    // A new text keeps the values of the parameters it still names and drops the others.
    q.setSql(QStringLiteral("Select * From TNVED Where SDate=:SDate"));
    // LikeValue is no longer in the text and must go, since a value without a parameter makes a
    // query fail. SDate keeps its date, which finds both rows of 2023.
    EXPECT_EQ(q.params().keys(), QStringList{QStringLiteral("SDate")});
    ASSERT_TRUE(q.open());
    EXPECT_EQ(q.rowCount(), 2);
}

TEST_F(QueryOverDatabase, FailuresLeaveTheQueryClosedWithTheReason) {
    Query q(QStringLiteral("Select * From TNVED"));
    // Opening without a database is an ordinary failure with a reason, and the same object works
    // on once one is set.
    EXPECT_FALSE(q.open()); // no database
    EXPECT_FALSE(q.errorString().isEmpty());
    q.setDatabase(&db);
    q.setSql(QStringLiteral("Select * From NoSuchTable"));
    EXPECT_FALSE(q.open());
    EXPECT_FALSE(q.isActive());
    q.setSql(QStringLiteral("Select * From TNVED Where SDate=:SDate")); // no value for :SDate
    EXPECT_FALSE(q.open());
    // The reason names the parameter that has no value.
    EXPECT_TRUE(q.errorString().contains(QStringLiteral("SDate")));
}

TEST_F(QueryOverDatabase, LookupColumnShowsTheFirstMatchingRowOrNothing) {
    // Opened first, because the lookup below takes its rows from this result; declared first, it
    // also outlives codes.
    Query units(QStringLiteral("Select * From EdIzm"));
    units.setDatabase(&db);
    ASSERT_TRUE(units.open());
    Query codes(QStringLiteral("Select * From TNVED Where SDate=:SDate"));
    codes.setDatabase(&db);
    codes.setParam(QStringLiteral("SDate"), QDate(2023, 1, 1));
    ASSERT_TRUE(codes.open());
    // For a row of codes, the value of EDI2 is searched in Kod of the units, and SmallName of the
    // match is shown as "lpEdi2". It is added after open() and applies to the rows already read.
    codes.addLookupColumn(QStringLiteral("lpEdi2"), QStringLiteral("EDI2"), units.result(),
                          QStringLiteral("Kod"), QStringLiteral("SmallName"));
    ASSERT_EQ(codes.rowCount(), 2);
    // 796 matches "шт" and "штука"; the first in the result wins.
    EXPECT_EQ(codes.value(0, QStringLiteral("lpEdi2")).toString(), QStringLiteral("шт"));
    // 999 has no unit, so the column reads as empty text and the row itself stays.
    EXPECT_EQ(codes.value(1, QStringLiteral("lpEdi2")).toString(), QString());
}
