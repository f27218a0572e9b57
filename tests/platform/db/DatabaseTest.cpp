/*
 * Runs the read-only database module against small SQLite files written for the tests. A fixture
 * writes a dictionary into a temporary folder and opens it; the tests then send SQL text with a
 * map of named values and look at the result's success flag, error, columns and rows. They cover
 * selection by parameters, letter case in Cyrillic, statements that must be refused, files that
 * must not open, and several connections at once. The last test needs no database: it checks how
 * parameter names are found in SQL text.
 */
#include "platform/db/Database.h"
#include "tests/common/SqliteFixture.h"
#include "tests/common/TestApp.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Writes a small dictionary database with the given file name into folder.
bool makeFixture(const QString& folder, const QString& fileName, QString* error) {
    *error = KordoTest::writeSqliteDatabase(
        folder + '/' + fileName,
        {
            "create table Country (Kod text, SmallName text, Alfa2 text, SNG integer)",
            "insert into Country values ('031', 'АЗЕРБАЙДЖАН', 'AZ', 1)",
            "insert into Country values ('036', 'АВСТРАЛИЯ', 'AU', 0)",
            "insert into Country values ('112', 'Беларусь', 'BY', 1)",
            "insert into Country values ('276', 'ГЕРМАНИЯ', 'DE', 0)",
            "create table G36 (Kod text, G36No text, Name text)",
            "insert into G36 values ('1', '1', 'Ставка 1')",
            "insert into G36 values ('2', '1', 'Ставка 2')",
            "insert into G36 values ('1', '2', 'Льгота')",
            "create table TNVED (SDate text, Kod text, SmallName text)",
            "insert into TNVED values ('2025-01-01', '0101210000', 'лошади чистопородные')",
            "insert into TNVED values ('2025-01-01', '0102290000', 'крупный рогатый скот')",
            "insert into TNVED values ('2022-01-01', '0101210000', 'лошади')",
        });
    // The writer reports failure as text, so an empty error means success.
    return error->isEmpty();
}

// Each test has its own folder and its own open database, so closing or reopening db in one does
// not touch another. The folder is declared first and so is removed after the database is closed.
class SqliteDatabase : public ::testing::Test {
protected:
    // Qt loads its SQL drivers as plugins, which needs an application object before the first
    // connection.
    static void SetUpTestSuite() { KordoTest::coreApp(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(makeFixture(dir.path(), QString::fromLatin1(DefaultDatabaseFileName), &error))
            << error.toStdString();
        ASSERT_TRUE(db.open(dir.path())) << db.errorString().toStdString();
    }

    // Reduces a result to the first value of each row as text, so a case can name its expected
    // rows by a short list.
    static QStringList firstColumn(const QueryResult& r) {
        QStringList out;
        for (const QVariantList& row : r.rows)
            out << row.value(0).toString();
        return out;
    }

    QTemporaryDir dir;
    Database db;
};

} // namespace

TEST_F(SqliteDatabase, NamedParametersSelectRows) {
    struct Case {
        const char* sql;
        QVariantMap params;
        QStringList firstColumn;
    };
    // A name in the map may carry its colon or not. In the case with K = "1", the quoted ':K' is
    // plain text while the other two take the value, giving the text range from '1' up to '19':
    // '112' lies in it, '031' is below and '276' above. The queries have no Order By, so the lists
    // follow the order of insertion. A query that finds nothing still succeeds.
    const Case cases[] = {
        {"Select * From Country", {}, {"031", "036", "112", "276"}},
        {"Select * From Country Where Kod Like :LikeParam", {{"LikeParam", "03%"}}, {"031", "036"}},
        // upper() must know Cyrillic letters: "Беларусь" is stored in mixed case.
        {"Select * From Country Where Upper(SmallName) Like :LikeParam",
         {{"LikeParam", QString::fromUtf8("БЕЛ%")}},
         {"112"}},
        {"Select Kod From Country Where Lower(SmallName) = :Name",
         {{":Name", QString::fromUtf8("германия")}},
         {"276"}},
        {"Select * From G36 Where G36No=:G36No", {{"G36No", "1"}}, {"1", "2"}},
        {"Select * From Tnved Where SDate=:SDate and\nKod Like :LikeValue",
         {{"SDate", "2025-01-01"}, {"LikeValue", "0101%"}},
         {"2025-01-01"}},
        {"Select Kod From Country Where Kod >= :K and Alfa2 <> ':K' and Kod < :K || '9'",
         {{"K", "1"}},
         {"112"}},
        {"Select * From Country Where Kod Like :LikeParam", {{"LikeParam", "9%"}}, {}},
    };
    for (const Case& c : cases) {
        const QueryResult r = db.query(QString::fromUtf8(c.sql), c.params);
        ASSERT_TRUE(r.ok) << c.sql << ": " << r.error.toStdString();
        EXPECT_EQ(firstColumn(r), c.firstColumn) << c.sql;
    }

    // Columns keep the spelling and order of the table, while column() finds them in any letter
    // case and gives -1 for an unknown name.
    const QueryResult all =
        db.query(QStringLiteral("Select * From Country Where Kod = :Kod"), {{"Kod", "112"}});
    ASSERT_TRUE(all.ok);
    EXPECT_EQ(all.columns, (QStringList{"Kod", "SmallName", "Alfa2", "SNG"}));
    ASSERT_EQ(all.rows.size(), 1);
    EXPECT_EQ(all.rows[0].value(all.column(QStringLiteral("smallname"))).toString(),
              QString::fromUtf8("Беларусь"));
    EXPECT_EQ(all.rows[0].value(all.column(QStringLiteral("SNG"))).toInt(), 1);
    EXPECT_EQ(all.column(QStringLiteral("Nothing")), -1);
}

TEST_F(SqliteDatabase, LikeIgnoresLetterCaseOfCyrillicAndLatinAlike) {
    struct Case {
        const char* sql;
        const char* pattern;
        QStringList firstColumn;
    };
    // SQLite's own Like ignores case for ASCII letters alone, so these patterns need a Like that
    // knows Cyrillic. "лошади" without a wildcard must match the whole value, so it finds the row
    // of 2022 and not "лошади чистопородные". The underscore stands for one letter. With '!' as
    // the escape, "гер!%" looks for a real percent sign and finds nothing. Not Like gives the
    // other two countries of "%ИЯ".
    const Case cases[] = {
        {"Select Kod From TNVED Where SDate='2025-01-01' and SmallName Like :P", "ЛОШАДИ%", {"0101210000"}},
        {"Select Kod From TNVED Where SDate='2025-01-01' and SmallName Like :P", "Крупный%", {"0102290000"}},
        {"Select Kod From TNVED Where SmallName Like :P", "лошади", {"0101210000"}},
        {"Select Kod From Country Where SmallName Like :P", "беларусь", {"112"}},
        {"Select Kod From Country Where SmallName Like :P", "б_лару%", {"112"}},
        {"Select Kod From Country Where Alfa2 Like :P", "a%", {"031", "036"}},
        {"Select Kod From Country Where SmallName Like :P", "%ИЯ", {"036", "276"}},
        {"Select Kod From Country Where SmallName Like :P Escape '!'", "гер%", {"276"}},
        {"Select Kod From Country Where SmallName Like :P Escape '!'", "гер!%", {}},
        {"Select Kod From Country Where SmallName Not Like :P", "%ия", {"031", "112"}},
    };
    for (const Case& c : cases) {
        const QueryResult r = db.query(QString::fromUtf8(c.sql), {{"P", QString::fromUtf8(c.pattern)}});
        ASSERT_TRUE(r.ok) << c.sql << ": " << r.error.toStdString();
        EXPECT_EQ(firstColumn(r), c.firstColumn) << c.sql << " / " << c.pattern;
    }
    // The escape must be a single character; two make the query fail rather than match nothing.
    const QueryResult bad =
        db.query(QStringLiteral("Select Kod From Country Where SmallName Like 'a' Escape 'xy'"), {});
    EXPECT_FALSE(bad.ok);
}

TEST_F(SqliteDatabase, BadQueriesGiveAnErrorAndChangeNothing) {
    struct Case {
        const char* sql;
        QVariantMap params;
    };
    // Three kinds of refusal: text SQLite cannot run, parameters that do not fit the text in
    // either direction, and statements that would write. The second statement after the semicolon
    // must fail the whole query, not be dropped in silence.
    const Case cases[] = {
        {"Selec * From Country", {}},
        {"Select * From NoSuchTable", {}},
        {"Select * From Country Where Kod = :Kod", {}},     // value missing
        {"Select * From Country", {{"Kod", "031"}}},        // no such parameter
        {"Select * From Country; Delete From Country", {}}, // one statement only
        {"Insert Into Country (Kod) Values ('999')", {}},   // read-only
        {"Delete From Country", {}},
        {"Drop Table G36", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const QueryResult r = db.query(QString::fromUtf8(c.sql), c.params);
        EXPECT_FALSE(r.ok) << c.sql;
        EXPECT_FALSE(r.error.isEmpty()) << c.sql;
        EXPECT_TRUE(r.rows.isEmpty()) << c.sql;
    }
    // Counted after all the cases: had a Delete, an Insert or the Drop gone through, the 4
    // countries or the 3 rows of G36 would differ.
    EXPECT_EQ(db.query(QStringLiteral("Select count(*) From Country")).rows.value(0).value(0).toInt(), 4);
    EXPECT_EQ(db.query(QStringLiteral("Select count(*) From G36")).rows.value(0).value(0).toInt(), 3);
}

// SQLite reads a file when the first statement needs it, so merely making a connection succeeds on
// damaged files too. Here open() itself has to fail.
TEST_F(SqliteDatabase, MissingOrDamagedDatabaseDoesNotOpen) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QFile garbage(other.filePath(QStringLiteral("Garbage.sqlite")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Longer than a usual page, but without the signature a SQLite file starts with.
    garbage.write(QByteArray(8192, 'z'));
    garbage.close();
    // The first page of a real database and nothing more.
    QFile whole(dir.filePath(QString::fromLatin1(DefaultDatabaseFileName)));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(other.filePath(QStringLiteral("Cut.sqlite")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // 100 bytes are the length of SQLite's file header: the file begins as a real database and
    // ends before its first table can be read.
    cut.write(whole.read(100));
    cut.close();
    // The name exists but belongs to a folder, so a check for existence alone would let it
    // through.
    ASSERT_TRUE(QDir(other.path()).mkdir(QStringLiteral("Folder.sqlite")));

    struct Case {
        QString folder;
        QString file;
    };
    // In order: no such folder, a folder without the file, then the three bad entries made above.
    const Case cases[] = {
        {other.filePath(QStringLiteral("NoSuchFolder")), QString::fromLatin1(DefaultDatabaseFileName)},
        {other.path(), QString::fromLatin1(DefaultDatabaseFileName)},
        {other.path(), QStringLiteral("Garbage.sqlite")},
        {other.path(), QStringLiteral("Cut.sqlite")},
        {other.path(), QStringLiteral("Folder.sqlite")},
    };
    for (const Case& c : cases) {
        Database bad;
        EXPECT_FALSE(bad.open(c.folder, c.file)) << c.file.toStdString();
        EXPECT_FALSE(bad.isOpen());
        EXPECT_FALSE(bad.errorString().isEmpty());
        // A query on a database that did not open must come back with an error, not crash.
        const QueryResult r = bad.query(QStringLiteral("Select 1"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
    // Opening read-only never creates the file.
    EXPECT_FALSE(QFile::exists(other.filePath(QString::fromLatin1(DefaultDatabaseFileName))));
}

TEST_F(SqliteDatabase, SeveralDatabasesStayOpenSideBySide) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QString error;
    ASSERT_TRUE(makeFixture(other.path(), QStringLiteral("Other.db"), &error)) << error.toStdString();

    Database second;
    ASSERT_TRUE(second.open(other.path(), QStringLiteral("Other.db"))) << second.errorString().toStdString();
    {
        // Opens the same file as db and is destroyed at the end of the block. Qt replaces a
        // connection when its name is used again, so the queries after the block show that neither
        // opening nor destroying this one disturbs the others.
        Database third;
        ASSERT_TRUE(third.open(dir.path()));
        EXPECT_TRUE(third.query(QStringLiteral("Select * From G36")).ok);
    }
    EXPECT_EQ(db.query(QStringLiteral("Select count(*) From Country")).rows.value(0).value(0).toInt(), 4);
    EXPECT_EQ(second.query(QStringLiteral("Select count(*) From TNVED")).rows.value(0).value(0).toInt(), 3);

    // Closing one database leaves the other usable, and the closed object can be opened again.
    db.close();
    EXPECT_FALSE(db.query(QStringLiteral("Select 1")).ok);
    EXPECT_TRUE(second.query(QStringLiteral("Select 1")).ok);
    ASSERT_TRUE(db.open(dir.path()));
    EXPECT_TRUE(db.query(QStringLiteral("Select 1")).ok);
}

TEST(PlaceholderNames, SkipsQuotedTextAndComments) {
    struct Case {
        const char* sql;
        QStringList names;
    };
    // Names come without the colon, in order of first use and once even if repeated. Text in
    // single quotes, double quotes or square brackets is skipped, and so are both kinds of
    // comment: of the five names in the third case just "yes" is left. Letters of a name may be
    // Cyrillic.
    const Case cases[] = {
        {"Select * From Tnved Where SDate=:SDate and\nKod Like :LikeValue", {"SDate", "LikeValue"}},
        {"Select * From T Where a = :p or b = :p", {"p"}},
        {"Select ':no', \":nor\", [x:y] From T -- :c\nWhere a=:yes /* :d */", {"yes"}},
        {"Select * From T Where a = :Код", {QString::fromUtf8("Код")}},
        {"Select '1:2' From T", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeholderNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
}
