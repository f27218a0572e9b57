// Checks the demonstration data set that the build wrote into the ready program folder.

#include "foundation/BuildInfo.h"
#include "foundation/CustConst.h"
#include "foundation/CustVars.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/Passwords.h"
#include "foundation/TStringList.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/zip/ZipArchive.h"
#include "shell/KordoTree.h"
#include "shell/KordoTreeLoader.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tests/common/DemoFolder.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// Opens the data archive, the text files and the database in the built program folder and checks
// that the program can read them and that they agree with its built-in tables. The DemoDataSet
// tests share an archive reader opened with the password, and they reset the program's global
// state before and after each test, because loading the tree writes to it. The DemoDatabase tests
// have no fixture: each opens its own named read-only SQLite connection inside a block and removes
// it after the block has ended. Minimum counts stand beside many checks so that an empty data set
// cannot pass.
const QString ProgramDir = KordoTest::demoProgramDir();

// Gives each test an open archive and fresh global state, so the tests can run in any order.
class DemoDataSet : public ::testing::Test {
protected:
    void SetUp() override {
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
        // A fatal failure here makes GoogleTest skip the test body, so no test works with an
        // unopened archive.
        ASSERT_TRUE(KordoTreeLoader::OpenDataArchive(zip, ProgramDir + QStringLiteral("/Data.001")))
            << zip.errorString().toStdString();
    }
    // Resets again, because the tests outside this fixture do not reset anything themselves.
    void TearDown() override {
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
    }
    // Receives the password from OpenDataArchive; a reader opened directly, without one, cannot
    // extract the same entries.
    platform::zip::ZipReader zip;
    // Records the messages shown to the user, so the tree test can require that loading showed
    // none.
    platform::ui::ScriptedUi ui;
};

} // namespace

// Tries every entry with three readers: the right password, none, and a wrong one. A single entry
// stored without encryption would fail the test.
TEST_F(DemoDataSet, EveryEntryNeedsThePassword) {
    const QStringList names = zip.entryNames();
    for (const char* n : {"Kordo.slf", "Level1.slf", "Idx1.slf", "Stv.slf", "SlSertIm.slf", "SlSertEx.slf",
                          "SlImPoInsp.slf", "RQ002412.htm", "img/scheme.png"})
        EXPECT_TRUE(zip.contains(QLatin1String(n))) << n;
    // Keeps the loop below from passing on an archive that is nearly empty.
    EXPECT_GE(names.size(), 30);

    // Opening succeeds without the password, since the list of entries is readable; only
    // extracting the data fails.
    platform::zip::ZipReader noPassword;
    ASSERT_TRUE(noPassword.open(ProgramDir + QStringLiteral("/Data.001")));
    platform::zip::ZipReader wrong;
    wrong.setPassword("not the password");
    ASSERT_TRUE(wrong.open(ProgramDir + QStringLiteral("/Data.001")));
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_TRUE(zip.extract(n).ok());
        EXPECT_FALSE(noPassword.extract(n).ok());
        EXPECT_FALSE(wrong.extract(n).ok());
    }
}

TEST_F(DemoDataSet, DocumentsAreWindows1251AndSayTheyAreDemonstrationText) {
    // Six digits exactly, so pictures and the .slf lists are passed over.
    static const QRegularExpression docName(QStringLiteral("^RQ\\d{6}\\.htm$"));
    int documents = 0;
    for (const QString& n : zip.entryNames()) {
        // This entry has a document's name but holds the three version lines, so the checks for
        // document text do not apply to it.
        if (!docName.match(n).hasMatch() || n == QLatin1String("RQ002412.htm"))
            continue;
        ++documents;
        const QByteArray bytes = zip.extract(n).data;
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Qt decodes only when the result is converted to a QString. Without this variable
        // hasError() would be asked before a single byte had been read.
        const QString asUtf8 = utf8(bytes);
        // Russian letters in Windows-1251 are the bytes C0 to FF for the most part. UTF-8 takes
        // those as lead bytes that need a following byte from 80 to BF, so ordinary Russian text
        // gives an error.
        EXPECT_TRUE(utf8.hasError()) << n.toStdString() << " looks like UTF-8";
        // Windows-1251 is not one of Qt's built-in encodings, so it is asked for by name and
        // depends on the codecs the Qt build can reach.
        const QString text = QStringDecoder("windows-1251")(bytes);
        EXPECT_TRUE(text.contains(QStringLiteral("Демонстрационный текст"))) << n.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("charset=windows-1251"))) << n.toStdString();
    }
    EXPECT_GE(documents, 24);

    // An earlier edition kept in a comment, an image, and a Cyrillic anchor.
    const QString order = QStringDecoder("windows-1251")(zip.extract(QStringLiteral("RQ000105.htm")).data);
    // The link's target and the start of the comment carry the same name, which is what joins the
    // link to the earlier edition.
    EXPECT_TRUE(order.contains(QStringLiteral("href=\"PrevEdit_RQ000105_1\"")));
    EXPECT_TRUE(order.contains(QStringLiteral("<!--PrevEdit_RQ000105_1")));
    const QString scheme = QStringDecoder("windows-1251")(zip.extract(QStringLiteral("RQ000104.htm")).data);
    EXPECT_TRUE(scheme.contains(QStringLiteral("src=\"img/scheme.png\"")));
    // The entry is stored with a forward slash and asked for with a backslash, so the reader must
    // treat both alike.
    EXPECT_TRUE(zip.extract(QStringLiteral("img\\scheme.png")).data.startsWith("\x89PNG"));
    const QString annex = QStringDecoder("windows-1251")(zip.extract(QStringLiteral("RQ000106.htm")).data);
    EXPECT_TRUE(annex.contains(QStringLiteral("<a name=\"прил1\">")));
}

TEST_F(DemoDataSet, VersionEntryCarriesTheBuildDate) {
    TStringList version;
    ASSERT_TRUE(KordoTreeLoader::LoadFilesFromZipToSl(zip, QStringLiteral("RQ002412.htm"), version));
    // Has to stop on failure, as the lines are then read by index.
    ASSERT_EQ(version.Count(), 3);
    EXPECT_EQ(version[0], QStringLiteral("1"));
    // The date is compiled into the test, so a data set left over from a build with another date
    // fails here.
    EXPECT_EQ(version[1], QLatin1String(BuildInfo::BuildDate));
    EXPECT_FALSE(version[2].isEmpty());
}

// "Последние изменения" finds the change history beside the program and reads it as it reads
// every text file without a byte-order mark: Windows-1251.
TEST_F(DemoDataSet, ChangeHistoryShipsBesideTheProgramAndSaysItIsDemonstrationText) {
    const QString file = ProgramDir + QStringLiteral("/History.txt");
    ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    TStringList history;
    ASSERT_TRUE(history.LoadFromFile(file));
    ASSERT_GE(history.Count(), 3);
    // The text is compared in Cyrillic, so a file saved as UTF-8 without a byte-order mark would
    // be read as garbled letters and fail.
    EXPECT_EQ(history[0], QStringLiteral("ДЕМОНСТРАЦИОННЫЙ НАБОР ДАННЫХ"));
    EXPECT_TRUE(history.Text().contains(QStringLiteral("Версия 1.0 (демонстрационная)")));
}

// Follows the program's own path: load the lists, fill the painted list, find a goods code, then
// find the document for a code.
TEST_F(DemoDataSet, TreeLoadsAndGoodsCodesAreFoundInThe2025Section) {
    KordoTree tree;
    KordoTreeLoader::LoadTreeLists(zip, tree);
    // The loader reports trouble through messages, so silence is part of a good load.
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join('\n').toStdString();
    // The line after the terminal line is gone.
    for (int i = 0; i < tree.SlHolder.Count(); ++i)
        EXPECT_FALSE(tree.SlHolder[i].contains(QStringLiteral("99999"))) << i;
    EXPECT_EQ(UGlVar::TreeRec.HolderNoLastRootFolder, KordoVar::MyFolderNo);
    // The 2025 edition is the current one, so its start and the general start of the ten-digit
    // nomenclature are the same line. The next two checks put the 2017, 2022 and 2025 sections one
    // after the other without overlap.
    EXPECT_EQ(KordoVar::TNVED2025StartNo, CustVars::TNVED10StartNo);
    EXPECT_LT(KordoVar::TNVED2017EndNo, KordoVar::TNVED2022StartNo);
    EXPECT_LT(KordoVar::TNVED2022EndNo, CustVars::TNVED10StartNo);

    tree.FillSlPaintByHighLevelNode();
    EXPECT_EQ(tree.SlPaint.Count(), tree.SlLevel1.Count());
    // Stops on failure, because the checks below read the selection that the search leaves in the
    // global TreeRec.
    ASSERT_TRUE(tree.FindKodTNVED10FromTree(QStringLiteral("0101210000"), true));
    // A code can stand in several editions; the position shows that the search found it in the
    // 2025 section and not in an earlier one.
    EXPECT_GE(UGlVar::TreeRec.SelNodeHolderNo, CustVars::TNVED10StartNo);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeKind, 10);
    EXPECT_EQ(KordoFun::GetKordoSlfItemFileNameForTnvedKod(QStringLiteral("8703221090"), tree.SlHolder),
              QStringLiteral("RQ000308.htm"));

    // Every kind the program treats differently is present, and every named document exists.
    QSet<int> kinds;
    KordoType::TNodeRec r;
    for (int i = 0; i < tree.SlHolder.Count(); ++i) {
        // Splits the line into its fields; the loop needs only the kind and the file name.
        KordoFun::PrepareSlHolderString(tree.SlHolder[i], r);
        kinds.insert(r.Kind);
        // A node without a file name has no document and is skipped.
        if (!r.FileName.isEmpty()) {
            EXPECT_TRUE(zip.contains(r.FileName)) << r.FileName.toStdString();
        }
    }
    for (int k : {1, 2, 3, 4, 9, 10, 11, 91, 93})
        EXPECT_TRUE(kinds.contains(k)) << k;

    TStringList sert, inf;
    KordoTreeLoader::LoadFilesFromZipToSl(zip, QStringLiteral("SlSertIm.slf"), sert);
    KordoTreeLoader::LoadFilesFromZipToSl(zip, QStringLiteral("SlImPoInsp.slf"), inf);
    EXPECT_GT(sert.Count(), 0);
    EXPECT_GT(inf.Count(), 0);
    // Only the stem of the word is compared, so its grammatical ending does not matter.
    EXPECT_TRUE(sert[0].contains(QStringLiteral("Демонстрационн")));
}

TEST(DemoDatabase, HasTheSevenTablesWithTheirColumns) {
    EXPECT_TRUE(QDir(ProgramDir + QStringLiteral("/CalcData")).exists());
    EXPECT_TRUE(QDir(ProgramDir + QStringLiteral("/Shablon")).exists());
    EXPECT_TRUE(QDir(ProgramDir + QStringLiteral("/Help")).exists());
    {
        // The connection has a name, so the default connection stays untouched. The block around
        // it matters: db and the queries must be destroyed before removeDatabase, or Qt warns that
        // the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-test"));
        db.setDatabaseName(ProgramDir + QStringLiteral("/NsiGtk/NsiGtk.sqlite"));
        // SQLite would otherwise create a missing file and open it as an empty database; read-only
        // makes open() fail instead.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        const std::pair<const char*, QStringList> tables[] = {
            {"Country",
             {"SDate", "EDate", "Kod", "SmallName", "FullName", "OffShorName", "FreeTrade", "Preference",
              "SSRR", "SNG", "ES", "Alfa2", "Alfa3", "OffShor", "OffKod"}},
            {"TNVED", {"SDate", "EDate", "Kod", "SmallName", "KodDescr", "EDI1", "EDI2"}},
            {"G1", {"G1", "G1a", "G1b", "Note"}},
            {"G37c", {"Kod", "NoPp", "MU", "SDate", "EDate", "LostForce", "Note"}},
            {"G36", {"Kod", "G36No", "Name"}},
            {"EdIzm", {"Kod", "SmallName", "FullName", "Include"}},
            {"CPInfo", {"Gr", "Note"}},
        };
        for (const auto& [table, columns] : tables) {
            // A missing table gives an empty record, so it shows up as a difference in the column
            // names.
            const QSqlRecord rec = db.record(QLatin1String(table));
            QStringList names;
            for (int i = 0; i < rec.count(); ++i)
                names << rec.fieldName(i);
            // Lists are compared in order, so a column in the wrong place fails as well as a
            // missing one.
            EXPECT_EQ(names, columns) << table;
        }

        QSqlQuery q(db);
        // A query stands before its first row after exec(), so next() is needed before any value
        // can be read.
        ASSERT_TRUE(q.exec(QStringLiteral("Select count(*) From Country")) && q.next());
        EXPECT_GT(q.value(0).toInt(), 240);
        ASSERT_TRUE(
            q.exec(QStringLiteral("Select SmallName, FreeTrade, Alfa3 From Country Where Kod='860'")) &&
            q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("УЗБЕКИСТАН"));
        EXPECT_TRUE(q.value(1).toBool());
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("UZB"));
        ASSERT_TRUE(q.exec(QStringLiteral("Select count(*) From EdIzm")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 32);

        // The nomenclature form's query: rows of one edition by date parameter.
        ASSERT_TRUE(
            q.prepare(QStringLiteral("Select * From Tnved Where SDate=:SDate and Kod Like :LikeValue")));
        // SQLite has no date type of its own, so the equality finds rows only if the stored form
        // agrees with the one Qt binds.
        q.bindValue(QStringLiteral(":SDate"), QDate(2025, 6, 1));
        q.bindValue(QStringLiteral(":LikeValue"), QStringLiteral("8703%"));
        ASSERT_TRUE(q.exec());
        // The SQLite driver cannot report the size of a result, so the rows are counted here.
        int n = 0;
        while (q.next()) {
            ++n;
            EXPECT_EQ(q.value(QStringLiteral("SDate")).toDate(), QDate(2025, 6, 1));
        }
        EXPECT_EQ(n, 2);
        ASSERT_TRUE(q.exec(QStringLiteral("Select count(*) From G37c Where MU=1")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        ASSERT_TRUE(q.exec(QStringLiteral("Select Note From CPInfo Where Gr='Preambula'")) && q.next());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo-test"));
}

// Each part of box 36 offers the letters the payment calculators know: "О" (no preference) and the
// letters that waive that part's payment.
TEST(DemoDatabase, PreferenceDictionaryHoldsTheLettersOfTheCalculators) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-g36"));
        db.setDatabaseName(ProgramDir + QStringLiteral("/NsiGtk/NsiGtk.sqlite"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        // The order follows the parts of box 36: part 1 takes FreePref10, 2 takes FreePref20, 3
        // takes FreePref27 and 4 takes FreePref29. A new part needs its list here and a higher
        // loop limit.
        const QStringList* waived[] = {&CustConst::FreePref10, &CustConst::FreePref20, &CustConst::FreePref27,
                                       &CustConst::FreePref29};
        for (int part = 1; part <= 4; ++part) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("Select Kod From G36 Where G36No='%1'").arg(part)));
            QStringList letters;
            while (q.next())
                letters << q.value(0).toString();
            QStringList expected = QStringList{QStringLiteral("О")} + *waived[part - 1];
            // The query asks for no order, so both sides are sorted. Comparing lists and not sets
            // also makes a letter entered twice fail.
            letters.sort();
            expected.sort();
            EXPECT_EQ(letters, expected) << "part " << part;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo-g36"));
}

// Every country is named in Russian, in the country dictionary as in the lists of names, so that
// the lists sort by the Russian names: Turkey, which the system's catalogue names only in Latin,
// stands under «Т», and the dictionary's search by name finds it there.
TEST(DemoDatabase, EveryCountryHasItsRussianNameAndTurkeyStandsUnderTe) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-names"));
        db.setDatabaseName(ProgramDir + QStringLiteral("/NsiGtk/NsiGtk.sqlite"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("Select Kod, SmallName, FullName From Country")));
        QStringList names;
        int rows = 0;
        while (q.next()) {
            ++rows;
            for (int column : {1, 2}) {
                const QString name = q.value(column).toString();
                // Blanks, hyphens and brackets pass because they are not letters. A Latin letter
                // that looks like a Cyrillic one fails, and it would also spoil sorting and
                // searching.
                for (const QChar c : name)
                    EXPECT_TRUE(!c.isLetter() || c.script() == QChar::Script_Cyrillic)
                        << q.value(0).toString().toStdString() << ": " << name.toStdString();
            }
            names << q.value(1).toString();
        }
        EXPECT_GT(rows, 240);
        ASSERT_TRUE(q.exec(QStringLiteral("Select SmallName, FullName From Country Where Kod='792'")) &&
                    q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ТУРЦИЯ"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("ТУРЕЦКАЯ РЕСПУБЛИКА"));
        // In the list sorted by name, between the other names under «Т».
        names.sort();
        const qsizetype at = names.indexOf(QStringLiteral("ТУРЦИЯ"));
        // Rules out both a missing name (-1) and the first place (0), so that the name before it
        // can be read.
        ASSERT_GT(at, 0);
        EXPECT_TRUE(names[at - 1].startsWith(QStringLiteral("Т"))) << names[at - 1].toStdString();
        // The dictionary's search by the first letters of a name.
        ASSERT_TRUE(
            q.prepare(QStringLiteral("Select Kod From Country Where Upper(SmallName) Like :LikeParam")));
        // SQLite's own Upper changes ASCII letters only, and its Like ignores case only for them,
        // so the pattern must be in capitals like the stored names.
        q.bindValue(QStringLiteral(":LikeParam"), QStringLiteral("ТУР%"));
        ASSERT_TRUE(q.exec());
        QStringList found;
        while (q.next())
            found << q.value(0).toString();
        EXPECT_TRUE(found.contains(QStringLiteral("792"))) << found.join(' ').toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo-names"));
}

// One name for each country: every name the program shows of a country (the goods card's country
// lists on any date of the table, the name the calculator and the register's caption take for a
// code) is the dictionary's name of that code, so that the card and the dictionary form never name
// one country two ways. A name ending in a no-break space shows as the name without it; the program's
// table keeps a short name to its first 40 characters.
TEST(DemoDatabase, EveryCountryNameTheProgramShowsIsTheDictionarys) {
    QHash<QString, QString> dictionary; // code -> short name
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-country-names"));
        db.setDatabaseName(ProgramDir + QStringLiteral("/NsiGtk/NsiGtk.sqlite"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("Select Kod, SmallName From Country")));
        while (q.next()) {
            const QString kod = q.value(0).toString();
            const QString name = q.value(1).toString();
            // A code may have several rows, but they must agree on the name; otherwise the
            // dictionary's name of a code would depend on which row was read last.
            EXPECT_TRUE(!dictionary.contains(kod) || dictionary[kod] == name) << kod.toStdString();
            dictionary.insert(kod, name);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo-country-names"));
    // The hash holds each code once, so this counts different codes and not rows.
    ASSERT_GT(dictionary.size(), 240);
    EXPECT_EQ(dictionary.value(QStringLiteral("795")), QStringLiteral("ТУРКМЕНИЯ"));

    // trimmed() removes a no-break space as it does an ordinary blank.
    const auto shown = [](const QString& name) { return name.trimmed(); };
    // Accepts the same name, or a name of exactly 40 characters with which the dictionary's name
    // begins; one of 39 must agree in full. A code the dictionary does not know gives an empty
    // name there, so a visible name fails.
    const auto sameName = [&](const QString& name, const QString& kod) {
        const QString inDictionary = dictionary.value(kod);
        return shown(name) == inDictionary || (name.size() == 40 && inDictionary.startsWith(name));
    };
    // A set, because many countries share the same dates and each date needs one pass.
    QSet<QString> dates;
    for (const CustType::TCountryRec& r : TariffTables::ArrCountries()) {
        dates << r.SDate << r.EDate;
        if (r.SmallName.isEmpty())
            continue; // the choice of no country
        // Stops the test at an unknown code, since the comparisons after it would have nothing to
        // compare with.
        ASSERT_TRUE(dictionary.contains(r.Kod)) << r.Kod.toStdString() << " " << r.SmallName.toStdString();
        EXPECT_TRUE(sameName(r.SmallName, r.Kod)) << r.Kod.toStdString();
        // Looks the name up again by code, as a code with several rows could give another row's
        // name.
        EXPECT_TRUE(sameName(CustFun::GetCountrySmallNameFromCodeInArrCountry(r.Kod), r.Kod))
            << r.Kod.toStdString();
    }
    for (const QString& date : dates) {
        SCOPED_TRACE(date.toStdString());
        for (const QString& name : CustFun::CountriesNameToComboBox(SysUtils::StrToDate(date))) {
            if (name.isEmpty())
                continue;
            // The list holds names only, so the code is found from the name and then checked
            // against the dictionary. A name that leads to another country's code fails.
            const QString kod = CustFun::GetCountryKodFromNameFromArrCountry(name);
            EXPECT_TRUE(sameName(name, kod)) << kod.toStdString();
        }
    }
}
