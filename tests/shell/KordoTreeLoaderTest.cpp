/*
 * Checks loading the tree lists from a password-protected archive into a KordoTree and into the
 * shared values of UGlVar, CustVars and KordoVar. Each test writes an archive into a temporary
 * directory, opens it with OpenDataArchive and then calls LoadTreeLists. The index lists refer to
 * holder rows by number, so they are usable only together with the holder list they were made for.
 * When a list cannot be read or does not fit, the tree falls back to one personal-folder row and
 * the problem is reported through ScriptedUi. Two further tests check the fit and the text
 * encodings directly.
 */
#include "shell/KordoTreeLoader.h"
#include "foundation/CustVars.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/Passwords.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/zip/ZipArchive.h"
#include "shell/KordoTree.h"
#include "tests/common/DemoArchive.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestLists.h"
#include "tests/common/ZipFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::zip::Compression;

// Writes the entries, each with its own password, to Data.001 and returns the path. The password
// must be set before addEntry to apply to that entry. EXPECT_TRUE is used because the ASSERT
// macros return without a value and cannot stand in a function that returns one.
QString writeArchive(const QTemporaryDir& dir,
                     const QList<std::tuple<QString, QByteArray, QByteArray>>& entries) {
    platform::zip::ZipWriter w;
    for (const auto& [name, data, password] : entries) {
        w.setPassword(password);
        w.addEntry(name, data, Compression::Deflated);
    }
    const QString path = dir.filePath(QStringLiteral("Data.001"));
    EXPECT_TRUE(w.writeTo(path)) << w.errorString().toStdString();
    return path;
}

// Gives each test clean shared values, a temporary directory and a ui that collects messages. The
// values are reset before as well as after, so neither an earlier test nor a later one is
// affected.
class KordoTreeLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
        // A failure here keeps the test body from running without a place for its archive.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
    }
    QTemporaryDir dir;
    platform::ui::ScriptedUi ui;
    // The password under which the loader can read an entry; an entry written with another one
    // counts as damaged.
    const QByteArray key = QByteArray(Passwords::UnZipHtml);
};

} // namespace

// The line made of 1000s ends the holder list, so the row after it is dropped and two rows remain.
// "level1.SLF" is found although its letter case differs, and its last line, 0, becomes
// HolderNoLastRootFolder. The lines of Idx1.slf are kept as they are, block mark included.
TEST_F(KordoTreeLoaderTest, LoadsTreeListsFromTheArchive) {
    const QString path =
        writeArchive(dir, {{QStringLiteral("Kordo.slf"),
                            QStringLiteral("1|1||||1|Раздел\r\n2|3|RQ000001.htm|||2|Документ\r\n"
                                           "1000|1000|1000|1000|1000|1000|1000\r\n1|1||||3|После конца\r\n")
                                .toUtf8(),
                            key},
                           {QStringLiteral("Stv.slf"), QByteArray("9=0\r\n10=1\r\n900=1\r\n"), key},
                           {QStringLiteral("level1.SLF"), QByteArray("0\r\n"), key},
                           {QStringLiteral("Idx1.slf"), QByteArray("0\r\n1\r\n|\r\n"), key}});
    platform::zip::ZipReader zip;
    ASSERT_TRUE(KordoTreeLoader::OpenDataArchive(zip, path));
    KordoTree tree;
    KordoTreeLoader::LoadTreeLists(zip, tree);
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tree.SlHolder.ToQStringList(), (QStringList{QStringLiteral("1|1||||1|Раздел"),
                                                          QStringLiteral("2|3|RQ000001.htm|||2|Документ")}));
    EXPECT_EQ(UGlVar::TreeRec.HolderNoLastRootFolder, 0);
    EXPECT_EQ(CustVars::TNVED10EndNo, 1);
    EXPECT_EQ(KordoVar::MyFolderNo, 1);
    EXPECT_EQ(tree.SlIdx1.Count(), 3);
}

// Four problems in one archive: Kordo.slf has another password, Stv.slf and Idx1.slf are absent,
// and the last line of Level1.slf is not a number. Each gets its own message, and the one about
// the unreadable holder list comes last.
TEST_F(KordoTreeLoaderTest, MissingOrUnreadableEntriesAreReportedAndLeaveThePersonalFolder) {
    const QString path =
        writeArchive(dir, {{QStringLiteral("Kordo.slf"), QByteArray("1|1||||1|A\r\n"), "other password"},
                           {QStringLiteral("Level1.slf"), QByteArray("0\r\nnot a number\r\n"), key}});
    platform::zip::ZipReader zip;
    ASSERT_TRUE(KordoTreeLoader::OpenDataArchive(zip, path));
    KordoTree tree;
    // A row from an earlier load, which must be gone afterwards and not mix with the new lists.
    tree.SlIdx1.Add(QStringLiteral("old"));
    const KordoTreeLoader::TreeListsLoad r = KordoTreeLoader::LoadTreeLists(zip, tree);
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{QStringLiteral("Файл Stv.slf не найден!"),
                           QStringLiteral("Error Set TreeRec.HolderNoLastRootFolder!"),
                           QStringLiteral("Файл Idx1.slf не найден!"),
                           QStringLiteral("Архив данных Data.001 повреждён: не читается Kordo.slf.\r\n"
                                          "Переустановите набор данных программы.")}));
    EXPECT_FALSE(r.Whole);
    EXPECT_FALSE(r.MyFolderFromData);
    // Nothing of the lists is left but the personal folder.
    EXPECT_EQ(tree.SlHolder.ToQStringList(), QStringList{KordoTreeLoader::DefaultMyFolderLine});
    EXPECT_EQ(tree.SlIdx1.Count(), 0);
    EXPECT_EQ(KordoVar::MyFolderNo, 0);
    EXPECT_EQ(CustVars::TNVED10StartNo, -1);
    // The fallback list can still be painted: its one row is a top-level row.
    EXPECT_TRUE(tree.FillSlPaintByHighLevelNode());
    EXPECT_EQ(tree.SlPaint.ToQStringList(), QStringList{QStringLiteral("Личная папка")});
}

// Level1 names the rows of level 1, here 0 and 3. Idx1 is made of blocks: a top-level row, its
// children, then "|". A child must have level 2 and lie under its own parent. So "0, 2" fails
// because row 2 has level 3, and "0, 4" fails because row 4 belongs to row 3.
TEST(KordoTreeLoaderFit, IndexListsThatDoNotFitTheHolderListAreNamed) {
    //  0 A   3 E
    //  1  B  4  F
    //  2   C
    const TStringList holder =
        TestLists::listOf({"1|1||||1|A", "2|1||||2|B", "3|3|c.htm|||3|C", "1|1||||4|E", "2|3|f.htm|||5|F"});
    const struct {
        const char* what;
        QStringList level1;
        QStringList idx1;
        QStringList notFitting;
    } cases[] = {
        {"the lists of the holder list", {"0", "3"}, {"0", "1", "|", "3", "4", "|"}, {}},
        {"a top-level index past the end", {"0", "5"}, {"0", "1", "|"}, {"Level1.slf"}},
        {"a top-level line that is not level 1", {"0", "1"}, {"0", "1", "|"}, {"Level1.slf"}},
        {"a top-level line that is not a number", {"abc"}, {}, {"Level1.slf"}},
        {"no top level for a holder list", {}, {}, {"Level1.slf"}},
        {"a block of a line that is not level 1", {"0", "3"}, {"1", "2", "|"}, {"Idx1.slf"}},
        {"a child that is not level 2", {"0", "3"}, {"0", "2", "|"}, {"Idx1.slf"}},
        {"a child of another top-level line", {"0", "3"}, {"0", "4", "|"}, {"Idx1.slf"}},
        {"a child past the end", {"0", "3"}, {"3", "9", "|"}, {"Idx1.slf"}},
        {"a block that is not a number", {"0", "3"}, {"abc"}, {"Idx1.slf"}},
        {"both", {"7"}, {"abc"}, {"Level1.slf", "Idx1.slf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KordoTreeLoader::IndexListsNotFitting(holder, TestLists::listOf(c.level1),
                                                        TestLists::listOf(c.idx1)),
                  c.notFitting);
    }
    // Three empty lists fit each other, whereas an empty Level1 beside a filled holder list is
    // reported above.
    EXPECT_TRUE(KordoTreeLoader::IndexListsNotFitting({}, {}, {}).isEmpty());
}

namespace {

// The start-up's tree lists over a copy of the demonstration archive.
class DemoArchiveLists : public KordoTreeLoaderTest {
protected:
    // The top-level rows shown after loading the archive at path.
    QStringList load(const QString& archive) {
        // The reader lives just for this call, while tree and result stay in the fixture for the
        // checks that follow.
        platform::zip::ZipReader zip;
        EXPECT_TRUE(KordoTreeLoader::OpenDataArchive(zip, archive));
        result = KordoTreeLoader::LoadTreeLists(zip, tree);
        tree.FillSlPaintByHighLevelNode();
        return tree.SlPaint.ToQStringList();
    }
    // Builds the expected message around the part that differs between the cases.
    static QString damaged(const QString& what) {
        return QStringLiteral("Архив данных Data.001 повреждён: ") + what +
               QStringLiteral(".\r\nПереустановите набор данных программы.");
    }
    QString path() const { return dir.filePath(QStringLiteral("Data.001")); }

    KordoTree tree;
    KordoTreeLoader::TreeListsLoad result;
};

} // namespace

// The undamaged set loads without a message. Its seven top-level rows end with the personal
// folder, and MyFolderFromData tells that this row came from the archive and not from the default
// line.
TEST_F(DemoArchiveLists, TheDemonstrationSetLoadsWhole) {
    ASSERT_TRUE(KordoTest::writeDemoArchive(path()));
    const QStringList top = load(path());
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join('\n').toStdString();
    EXPECT_TRUE(result.Whole);
    EXPECT_TRUE(result.MyFolderFromData);
    EXPECT_EQ(top.size(), 7);
    EXPECT_EQ(top.last(), QStringLiteral("Личная папка"));
    // MyFolderNo must point to that same row in the full holder list.
    EXPECT_EQ(KordoFun::GetNodeText(tree.SlHolder[KordoVar::MyFolderNo]), QStringLiteral("Личная папка"));
}

// Whatever the damage, the outcome is the same: one personal-folder row at index 0, with neither
// Whole nor MyFolderFromData set. The cases differ in the messages, which name the lists
// concerned.
TEST_F(DemoArchiveLists, ADamagedArchiveIsSaidAndShowsOnlyThePersonalFolder) {
    const QByteArray holder = [] {
        for (const auto& [name, data] : KordoTest::demoArchiveEntries())
            if (name == QStringLiteral("Kordo.slf"))
                return data;
        return QByteArray();
    }();
    // Without the original list the junk case would test an archive with hardly any rows.
    ASSERT_FALSE(holder.isEmpty());
    // The byte order mark must come first, so the list's own mark is cut off and a new one put
    // before the junk. The three added lines move each holder row down by three, and the row
    // numbers in Level1.slf and Idx1.slf no longer fit.
    const QByteArray junk = QByteArray("\xEF\xBB\xBF") +
                            QStringLiteral("мусор\r\n2|3|RQ000101.htm|||1|мусор\r\n3|3|||2|\r\n").toUtf8() +
                            holder.mid(holder.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    // A case can replace the content of entries, encrypt one with a wrong password, damage one, or
    // change its declared size.
    const struct {
        const char* what;
        QMap<QString, QByteArray> replaced;
        QString wrongPassword;
        QString damagedEntry;
        QStringList messages;
        QString oversized = {}; // an entry the archive declares 2 GiB large
    } cases[] = {
        {"the holder list fails its check", {}, {}, "Kordo.slf", {damaged("не читается Kordo.slf")}},
        {"the holder list declared 2 GiB",
         {},
         {},
         {},
         {QStringLiteral("Файл Kordo.slf в архиве данных Data.001 слишком велик (2048 МБ): программа "
                         "читает файлы не больше 256 МБ.")},
         "Kordo.slf"},
        {"the child index fails its check", {}, {}, "Idx1.slf", {damaged("не читается Idx1.slf")}},
        {"the holder list does not decrypt", {}, "Kordo.slf", {}, {damaged("не читается Kordo.slf")}},
        {"the top level reads abc",
         {{"Level1.slf", "abc"}},
         {},
         {},
         {"Error Set TreeRec.HolderNoLastRootFolder!",
          damaged("списки Level1.slf не соответствуют списку Kordo.slf")}},
        {"the child index reads abc",
         {{"Idx1.slf", "abc"}},
         {},
         {},
         {damaged("списки Idx1.slf не соответствуют списку Kordo.slf")}},
        {"junk lines before the holder list",
         {{"Kordo.slf", junk}},
         {},
         {},
         {damaged("списки Level1.slf, Idx1.slf не соответствуют списку Kordo.slf")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is set up once per test, not per case, so the messages, the tree and the
        // folder number of the previous case are cleared here.
        ui.clear();
        tree = KordoTree();
        KordoVar::ResetForTests();
        // The archive is written afresh for each case, and the damage has to follow, since writing
        // would undo it.
        ASSERT_TRUE(KordoTest::writeDemoArchive(path(), c.replaced, c.wrongPassword));
        if (!c.damagedEntry.isEmpty()) {
            ASSERT_TRUE(KordoTest::damageArchiveEntry(path(), c.damagedEntry));
        }
        if (!c.oversized.isEmpty()) {
            QByteArray archive = ziptest::readFile(path());
            // 0x80000000 is 2147483648 bytes, the 2048 MB named in the message and above the limit
            // of 256 MB. Only the declared size is changed, so the entry is refused by what it
            // declares.
            ASSERT_TRUE(ziptest::setDeclaredSize(archive, c.oversized, 0x80000000u));
            ziptest::writeFile(path(), archive);
        }
        EXPECT_EQ(load(path()), QStringList{QStringLiteral("Личная папка")});
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_FALSE(result.Whole);
        EXPECT_FALSE(result.MyFolderFromData);
        EXPECT_EQ(tree.SlHolder.ToQStringList(), QStringList{KordoTreeLoader::DefaultMyFolderLine});
        EXPECT_EQ(KordoVar::MyFolderNo, 0);
    }
}

// The same word is stored in two ways: the bytes C4 E0 are "Да" in Windows-1251, and D0 94 D0 B0
// are "Да" in UTF-8. Each loader must use its own encoding, as swapping them would give other
// characters.
TEST_F(KordoTreeLoaderTest, ListsAreReadInTheirEncodings) {
    const QString path =
        writeArchive(dir, {{QStringLiteral("Ansi.slf"), QByteArray("\xc4\xe0\r\n"), key},
                           {QStringLiteral("Utf8.slf"), QByteArray("\xd0\x94\xd0\xb0\r\n"), key}});
    platform::zip::ZipReader zip;
    ASSERT_TRUE(KordoTreeLoader::OpenDataArchive(zip, path));
    TStringList a, u;
    EXPECT_TRUE(KordoTreeLoader::LoadFilesFromZipToSl(zip, QStringLiteral("Ansi.slf"), a));
    EXPECT_TRUE(KordoTreeLoader::LoadFilesFromZipToSlUtf8(zip, QStringLiteral("Utf8.slf"), u));
    EXPECT_EQ(a.ToQStringList(), QStringList{QStringLiteral("Да")});
    EXPECT_EQ(u.ToQStringList(), QStringList{QStringLiteral("Да")});
}
