/*
 * Builds a SQLite database of dictionary tables inside one transaction, then puts the finished
 * file in the target's place. Most tables are copied by copyTable, which matches source columns to
 * database columns by name; Country is assembled by countryRows from the JSON country list, the
 * translation catalogue and three tab-separated files. Both routes carry cells as text in the
 * order of a Column list, and insertRows converts them by Kind as it binds them. A bad cell, an
 * absent column or a failed statement throws, and write then discards the temporary file.
 */
#include "demo/builder/NsiDatabaseWriter.h"

#include "demo/builder/DemoSources.h"
#include "demo/lib/MoCatalog.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace NsiDatabaseWriter {

namespace {

// Being noreturn, it can end a branch of a function that returns a value, as in boolValue, with no
// return after it.
[[noreturn]] void fail(const QString& msg) {
    throw std::runtime_error(msg.toStdString());
}

// Dates of the sources are "dd.mm.yyyy"; the database keeps ISO dates, which Qt binds and
// reads back as QDate.
QVariant dateValue(const QString& text) {
    // An empty cell becomes a null QDate variant, which is bound as SQL NULL, so an absent date is
    // stored as NULL and not refused.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::QDate));
    // Impossible dates are refused as well as malformed ones: "31.02.2020" fits the pattern but
    // gives an invalid QDate and stops the build.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        fail(QStringLiteral("not a date: \"%1\"").arg(text));
    return d;
}

// Unlike dateValue, this does not trim: an empty cell means false, but " 1" is an error.
QVariant boolValue(const QString& text) {
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0") || text.isEmpty())
        return false;
    fail(QStringLiteral("not a flag (0 or 1): \"%1\"").arg(text));
}

// There is no default here: an empty cell is an error, so a Kind::Int column must be filled in
// every source row.
QVariant intValue(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        fail(QStringLiteral("not a whole number: \"%1\"").arg(text));
    return v;
}

// The statement is put into the message because the driver's error text alone need not tell which
// one failed.
void exec(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql))
        fail(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

// Kind selects the conversion in insertRows, while sqlType only goes into the CREATE TABLE text.
// The two are set separately, so a column whose type changes needs both changed.
enum class Kind { Text, Date, Bool, Int };
struct Column {
    const char* name;
    const char* sqlType;
    Kind kind;
};

void createTable(QSqlDatabase& db, const QString& table, const QList<Column>& cols) {
    QStringList defs;
    // Names are quoted but not escaped, so a column name must not itself contain a double quote;
    // they come from the literals in this code.
    for (const Column& c : cols)
        defs << QStringLiteral("\"%1\" %2").arg(QLatin1String(c.name), QLatin1String(c.sqlType));
    QSqlQuery q(db);
    exec(q, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, defs.join(QStringLiteral(", "))));
}

// Cells are taken by position: cell i of a row belongs to cols[i], and a row must have at least
// cols.size() cells. Callers put their rows into that order first.
void insertRows(QSqlDatabase& db, const QString& table, const QList<Column>& cols,
                const QList<QStringList>& rows) {
    QStringList names, marks;
    for (const Column& c : cols) {
        names << QStringLiteral("\"%1\"").arg(QLatin1String(c.name));
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    // The statement is prepared once and run for each row. Three columns a, b, c give INSERT INTO
    // "T" ("a","b","c") VALUES (?,?,?).
    if (!q.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                       .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        fail(QStringLiteral("%1: %2").arg(table, q.lastError().text()));
    for (const QStringList& row : rows) {
        for (int i = 0; i < cols.size(); ++i) {
            // addBindValue fills the placeholders from left to right, so every case must bind
            // exactly one value; a case that bound none would shift the rest of the row. After
            // exec the positions start again at the first placeholder.
            const QString& cell = row.at(i);
            switch (cols.at(i).kind) {
            case Kind::Text:
                q.addBindValue(cell);
                break;
            case Kind::Date:
                q.addBindValue(dateValue(cell));
                break;
            case Kind::Bool:
                q.addBindValue(boolValue(cell));
                break;
            case Kind::Int:
                q.addBindValue(intValue(cell));
                break;
            }
        }
        if (!q.exec())
            fail(QStringLiteral("%1, row %2: %3")
                     .arg(table, row.join(QLatin1Char('|')), q.lastError().text()));
    }
}

// A table whose source has exactly the database's columns, by name.
void copyTable(QSqlDatabase& db, const QString& dir, const QString& table, const QList<Column>& cols) {
    // The table name is also the file name: "G36" is read from G36.tsv in dir. Reading comes
    // before createTable, so a malformed source fails before its table exists.
    const DemoSources::Table src =
        DemoSources::readTable(dir + QLatin1Char('/') + table + QStringLiteral(".tsv"));
    QList<QStringList> rows;
    // Each row is rebuilt in the order of cols, so the source may list its columns in another
    // order. A column missing from the source throws; one that cols does not name is passed over.
    for (const QStringList& r : src.rows) {
        QStringList out;
        for (const Column& c : cols)
            out << r.at(src.column(QLatin1String(c.name)));
        rows << out;
    }
    createTable(db, table, cols);
    insertRows(db, table, cols, rows);
}

// The order is a contract with countryRows, which builds its rows by position: fifteen cells in
// this sequence, with Kod at index 2, where the sort looks for it. Adding or moving a column means
// changing all three row literals there.
const QList<Column> CountryColumns = {
    {"SDate", "DATE", Kind::Date},
    {"EDate", "DATE", Kind::Date},
    {"Kod", "VARCHAR(3)", Kind::Text},
    {"SmallName", "VARCHAR(50)", Kind::Text},
    {"FullName", "VARCHAR(250)", Kind::Text},
    {"OffShorName", "VARCHAR(250)", Kind::Text},
    {"FreeTrade", "BOOLEAN", Kind::Bool},
    {"Preference", "BOOLEAN", Kind::Bool},
    {"SSRR", "BOOLEAN", Kind::Bool},
    {"SNG", "BOOLEAN", Kind::Bool},
    {"ES", "BOOLEAN", Kind::Bool},
    {"Alfa2", "VARCHAR(2)", Kind::Text},
    {"Alfa3", "VARCHAR(3)", Kind::Text},
    {"OffShor", "SMALLINT", Kind::Int},
    {"OffKod", "VARCHAR(3)", Kind::Text},
};

// Country rows: every ISO 3166-1 country with its Russian name in capitals (CountryNamesRu.tsv's,
// else the catalogue's), the flags and dated rows of CountryFlags.tsv, and the rows of
// CountryNonIso.tsv that are no ISO country; sorted by code.
QList<QStringList> countryRows(const Inputs& in) {
    // The catalogue is needed even if CountryNamesRu.tsv were to name every country: a failed load
    // stops the build.
    MoCatalog ru;
    if (!ru.loadFile(in.isoMo))
        fail(QStringLiteral("Russian country names: %1").arg(ru.errorString()));
    QFile jf(in.isoJson);
    if (!jf.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(in.isoJson, jf.errorString()));
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(jf.readAll(), &perr);
    if (doc.isNull())
        fail(QStringLiteral("%1: %2").arg(in.isoJson, perr.errorString()));
    // A document that is not an object, or lacks this key, also ends up as an empty array, so one
    // check covers a wrong file and an empty list.
    const QJsonArray countries = doc.object().value(QStringLiteral("3166-1")).toArray();
    if (countries.isEmpty())
        fail(QStringLiteral("%1 lists no countries").arg(in.isoJson));

    const DemoSources::Table flags =
        DemoSources::readTable(in.dbSourceDir + QStringLiteral("/CountryFlags.tsv"));
    // Rows are grouped by code because a country may have several, one for each period. Codes are
    // taken out as countries are matched, so what is left at the end is unknown to the country
    // list.
    QMap<QString, QList<QStringList>> flagRows;
    for (const QStringList& r : flags.rows)
        flagRows[r.at(flags.column(QStringLiteral("Kod")))] << r;

    // The builder's own Russian names come first: the catalogue lacks the names of countries
    // renamed after its translations were made.
    const DemoSources::Table ownNames =
        DemoSources::readTable(in.dbSourceDir + QStringLiteral("/CountryNamesRu.tsv"));
    // The value is a pair, small name then full name, and the index passed to upperRu picks one.
    // If a code is repeated, its last row replaces the earlier ones.
    QHash<QString, QStringList> ownNameOf;
    for (const QStringList& r : ownNames.rows)
        ownNameOf.insert(r.at(ownNames.column(QStringLiteral("Kod"))),
                         {r.at(ownNames.column(QStringLiteral("SmallName"))),
                          r.at(ownNames.column(QStringLiteral("FullName")))});
    QStringList untranslated;
    // Looks for a name in three steps: the builder's own by code, the catalogue's by English text,
    // then the English text itself. The code decides the first step, so an own row serves both
    // names of its country and the catalogue is not asked for either.
    auto upperRu = [&](const QString& kod, const QString& english, int which) {
        if (const auto own = ownNameOf.constFind(kod); own != ownNameOf.cend())
            return own->at(which).toUpper();
        const QString t = ru.translate(english);
        // translate gives an empty text for an unknown id, so a missing translation is noted for
        // the warning and does not stop the build.
        if (t.isEmpty()) {
            untranslated << QStringLiteral("%1 \"%2\"").arg(kod, english);
            return english.toUpper();
        }
        return t.toUpper();
    };

    QList<QStringList> rows;
    QSet<QString> isoCodes;
    for (const QJsonValue& v : countries) {
        const QJsonObject c = v.toObject();
        const QString kod = c.value(QStringLiteral("numeric")).toString();
        const QString name = c.value(QStringLiteral("name")).toString();
        // The code is kept as text of three characters, so leading zeros survive: "004" must not
        // become "4". A numeric value that is not a JSON string reads as empty and fails here too.
        if (kod.size() != 3 || name.isEmpty())
            fail(QStringLiteral("%1: a country without numeric code or name").arg(in.isoJson));
        isoCodes.insert(kod);
        const QString official = c.value(QStringLiteral("official_name")).toString();
        // Names are cut to the lengths declared in CountryColumns, since SQLite does not enforce
        // the length in VARCHAR(50). Cutting after the change to capitals makes the limit hold for
        // the stored text.
        const QString smallName = upperRu(kod, name, 0).left(50);
        // A country without an official name uses its common name as the id for the full name; an
        // own row still supplies its separate FullName.
        const QString fullName = upperRu(kod, official.isEmpty() ? name : official, 1).left(250);
        const QString a2 = c.value(QStringLiteral("alpha_2")).toString();
        const QString a3 = c.value(QStringLiteral("alpha_3")).toString();
        // take removes the entry as well as returning it, which the check for leftover codes after
        // the loop depends on. An unlisted code gives an empty list.
        const QList<QStringList> dated = flagRows.take(kod);
        // A country without flag rows gets one row with a wide default period and all flags off.
        // The cells are written as source text, "01.01.2000" and "0", because insertRows still has
        // to convert them.
        if (dated.isEmpty()) {
            rows << QStringList{QStringLiteral("01.01.2000"),
                                QStringLiteral("01.01.2100"),
                                kod,
                                smallName,
                                fullName,
                                QString(),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                a2,
                                a3,
                                QStringLiteral("0"),
                                QString()};
        }
        // Each dated row becomes a Country row of its own: a code with two periods yields two rows
        // that share names and letter codes and differ in dates and flags.
        for (const QStringList& f : dated) {
            auto col = [&](const char* n) { return f.at(flags.column(QLatin1String(n))); };
            rows << QStringList{col("SDate"),
                                col("EDate"),
                                kod,
                                smallName,
                                fullName,
                                QString(),
                                col("FreeTrade"),
                                col("Preference"),
                                col("SSRR"),
                                col("SNG"),
                                col("ES"),
                                a2,
                                a3,
                                QStringLiteral("0"),
                                QString()};
        }
    }
    // A leftover code is most likely a typing error in the source, and its flags would otherwise
    // be lost without notice.
    if (!flagRows.isEmpty())
        fail(QStringLiteral("CountryFlags.tsv names codes that iso-codes lacks: %1")
                 .arg(QStringList(flagRows.keys()).join(QStringLiteral(", "))));
    QStringList unknownOwn;
    for (auto it = ownNameOf.cbegin(); it != ownNameOf.cend(); ++it)
        if (!isoCodes.contains(it.key()))
            unknownOwn << it.key();
    if (!unknownOwn.isEmpty()) {
        // QHash has no fixed order, so the codes are sorted to keep the message the same from run
        // to run; flagRows is a QMap and needs no sorting.
        unknownOwn.sort();
        fail(QStringLiteral("CountryNamesRu.tsv names codes that iso-codes lacks: %1")
                 .arg(unknownOwn.join(QStringLiteral(", "))));
    }
    // Kept in Latin capitals, and said, so that the name is added to CountryNamesRu.tsv.
    if (!untranslated.isEmpty())
        std::fprintf(stderr,
                     "warning: no Russian name for the countries %s: add them to CountryNamesRu.tsv\n",
                     qPrintable(untranslated.join(QStringLiteral(", "))));

    const DemoSources::Table special =
        DemoSources::readTable(in.dbSourceDir + QStringLiteral("/CountryNonIso.tsv"));
    // These rows bring their own names, which are stored as written: no translation, capitals or
    // cutting is applied. Their letter codes stay empty.
    for (const QStringList& r : special.rows) {
        auto col = [&](const char* n) { return r.at(special.column(QLatin1String(n))); };
        rows << QStringList{col("SDate"),    col("EDate"),        col("Kod"),       col("SmallName"),
                            col("FullName"), QString(),           col("FreeTrade"), col("Preference"),
                            col("SSRR"),     col("SNG"),          col("ES"),        QString(),
                            QString(),       QStringLiteral("0"), QString()};
    }
    // Codes are compared as text, which for three-digit codes is also numeric order: "036" comes
    // before "112". The sort is stable so that several periods of one code keep the order of their
    // source.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QStringList& a, const QStringList& b) { return a.at(2) < b.at(2); });
    return rows;
}

// Runs inside the transaction opened by write and reports trouble only by throwing; the tables do
// not depend on each other's order.
void fill(QSqlDatabase& db, const Inputs& in) {
    createTable(db, QStringLiteral("Country"), CountryColumns);
    insertRows(db, QStringLiteral("Country"), CountryColumns, countryRows(in));
    copyTable(db, in.dbSourceDir, QStringLiteral("TNVED"),
              {{"SDate", "DATE", Kind::Date},
               {"EDate", "DATE", Kind::Date},
               {"Kod", "VARCHAR(10)", Kind::Text},
               {"SmallName", "VARCHAR(1000)", Kind::Text},
               {"KodDescr", "VARCHAR(1000)", Kind::Text},
               {"EDI1", "VARCHAR(3)", Kind::Text},
               {"EDI2", "VARCHAR(3)", Kind::Text}});
    copyTable(db, in.dbSourceDir, QStringLiteral("G1"),
              {{"G1", "VARCHAR(4)", Kind::Text},
               {"G1a", "VARCHAR(2)", Kind::Text},
               {"G1b", "VARCHAR(2)", Kind::Text},
               {"Note", "VARCHAR(250)", Kind::Text}});
    copyTable(db, in.dbSourceDir, QStringLiteral("G37c"),
              {{"Kod", "VARCHAR(3)", Kind::Text},
               {"NoPp", "SMALLINT", Kind::Int},
               {"MU", "SMALLINT", Kind::Int},
               {"SDate", "DATE", Kind::Date},
               {"EDate", "DATE", Kind::Date},
               {"LostForce", "BOOLEAN", Kind::Bool},
               {"Note", "TEXT", Kind::Text}});
    copyTable(db, in.dbSourceDir, QStringLiteral("G36"),
              {{"Kod", "VARCHAR(1)", Kind::Text},
               {"G36No", "VARCHAR(1)", Kind::Text},
               {"Name", "VARCHAR(254)", Kind::Text}});
    copyTable(db, in.dbSourceDir, QStringLiteral("EdIzm"),
              {{"Kod", "VARCHAR(3)", Kind::Text},
               {"SmallName", "VARCHAR(50)", Kind::Text},
               {"FullName", "VARCHAR(255)", Kind::Text},
               {"Include", "BOOLEAN", Kind::Bool}});
    copyTable(db, in.dbSourceDir, QStringLiteral("CPInfo"),
              {{"Gr", "VARCHAR(30)", Kind::Text}, {"Note", "TEXT", Kind::Text}});
}

} // namespace

void write(const Inputs& in, const QString& target) {
    const QString tmp = target + QStringLiteral(".tmp");
    // A temporary file left by an interrupted run would already hold tables, and CREATE TABLE
    // would then fail.
    QFile::remove(tmp);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        fail(QStringLiteral("cannot create the folder of %1").arg(target));
    const QString conn = QStringLiteral("demo-nsi-writer");
    {
        // The inner scope ends the life of db before removeDatabase is called below; Qt requires
        // that no handle to a connection is still in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(tmp);
        if (!db.open())
            fail(QStringLiteral("cannot create %1: %2").arg(tmp, db.lastError().text()));
        try {
            // One transaction covers all tables, which also spares SQLite a separate commit for
            // every inserted row.
            db.transaction();
            fill(db, in);
            if (!db.commit())
                fail(QStringLiteral("commit: %1").arg(db.lastError().text()));
        } catch (...) {
            // The order matters: db is still in scope here, so it is closed and then replaced by
            // an empty handle before the connection is removed. The file is deleted last, when the
            // driver no longer holds it open.
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(conn);
            QFile::remove(tmp);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    // QFile::rename does not overwrite an existing file, so the old target has to go first. This
    // point is reached only after a successful commit.
    QFile::remove(target);
    if (!QFile::rename(tmp, target))
        fail(QStringLiteral("cannot rename %1 to %2").arg(tmp, target));
}

} // namespace NsiDatabaseWriter
