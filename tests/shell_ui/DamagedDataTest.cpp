// The main window on a damaged copy of the demonstration data archive: the damage said in one
// message, the tree showing the personal folder alone, the personal folder's file left as it was.

#include "foundation/KordoVar.h"
#include "tests/common/DemoArchive.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/ZipFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using KordoTest::readFile;

// Starts the main window on archives spoiled in different ways and checks what the user is told.
// Each pass drops the previous window and its messages, writes a fresh Data.001, spoils it and
// only then starts the program. Damage to a single entry leaves a window whose tree still works,
// while a broken table of contents stops the start with one final message.
class DamagedData : public KordoTest::DemoHomeTest {};

// One row, ending in the text that the tree shows. It carries no byte order mark, unlike the files
// the program saves at exit, so a rewrite of the same row would still change the bytes.
const QByteArray MyFolder = QStringLiteral("2|92|RQ000101.htm|||1002|Моя копия раздела I\r\n").toUtf8();

} // namespace

TEST_F(DamagedData, TheDamageIsSaidAndThePersonalFolderShown) {
    // The two cases spoil different layers: the first breaks a stored entry after the archive is
    // written, the second stores the wrong content in an intact archive.
    const struct {
        const char* what;
        QMap<QString, QByteArray> replaced;
        QString damagedEntry;
        QString named; // the entry that the message names
    } cases[] = {
        {"the holder list fails its check", {}, "Kordo.slf", "Kordo.slf"},
        {"the top level reads abc", {{"Level1.slf", "abc"}}, {}, "Level1.slf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old window goes before its files are replaced, and the old messages go so that the
        // count below covers this start alone.
        frm.reset();
        ui.clear();
        ASSERT_TRUE(KordoTest::writeDemoArchive(file("Data.001"), c.replaced));
        if (!c.damagedEntry.isEmpty()) {
            ASSERT_TRUE(KordoTest::damageArchiveEntry(file("Data.001"), c.damagedEntry));
        }
        ASSERT_TRUE(KordoTest::writeFile(file("MyFolder.slf"), MyFolder));
        start();

        QStringList damage;
        for (const QString& m : ui.messageTexts()) {
            // A damaged entry must not be reported as a missing one.
            EXPECT_FALSE(m.contains("не найден")) << m.toStdString();
            if (m.contains("повреждён"))
                damage << m;
        }
        ASSERT_EQ(damage.size(), 1) << ui.messageTexts().join("\n").toStdString();
        EXPECT_TRUE(damage[0].contains("Data.001"));
        EXPECT_TRUE(damage[0].contains(c.named));
        EXPECT_TRUE(damage[0].contains("Переустановите набор данных"));

        EXPECT_EQ(frm->Tree.SlPaint.ToQStringList(), QStringList{"Личная папка"});
        frm->Tree.OpenNode(KordoVar::MyFolderNo, 0, false, false, KordoType::Expanding, true, 1);
        EXPECT_EQ(frm->Tree.SlPaint.ToQStringList(), (QStringList{"Личная папка", "Моя копия раздела I"}));

        // Closing asks for confirmation, so the answer has to be queued first.
        ui.answerNext(true);
        frm->close();
        EXPECT_EQ(readFile(file("MyFolder.slf")), MyFolder);
    }
}

// An archive whose table of contents is broken or names an entry twice cannot be used: the start
// ends, saying that the data archive is damaged, instead of blaming the unpacker.
TEST_F(DamagedData, ADamagedTableOfContentsEndsTheStartSayingSo) {
    const struct {
        const char* what;
        std::function<void(QByteArray&)> damage;
        QString fault;
    } cases[] = {
        {"a name twice",
         [](QByteArray& a) { ASSERT_TRUE(ziptest::renameEntry(a, "RQ000102.htm", "RQ000101.htm")); },
         "имя RQ000101.htm встречается в нём дважды"},
        {"an entry declared 4 GiB, as only a ZIP64 archive can",
         [](QByteArray& a) { ASSERT_TRUE(ziptest::setDeclaredSize(a, "RQ000101.htm", 0xFFFFFFFFu)); },
         "не читается его оглавление"},
        {"the directory's place wrong",
         [](QByteArray& a) {
             // Without a comment, the ZIP end record is the last 22 bytes, and the directory's
             // offset starts at its byte 16, lowest byte first. Adding 1 there makes the offset
             // point beside the directory.
             const qsizetype end = a.size() - 22;
             a[end + 16] = char(a.at(end + 16) + 1);
         },
         "не читается его оглавление"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frm.reset();
        ui.clear();
        ASSERT_TRUE(KordoTest::writeDemoArchive(file("Data.001")));
        QByteArray archive = readFile(file("Data.001"));
        c.damage(archive);
        ASSERT_TRUE(KordoTest::writeFile(file("Data.001"), archive));
        start();
        EXPECT_FALSE(frm->Started());
        // Comparing the whole list also proves that no second message follows.
        EXPECT_EQ(ui.messageTexts(), QStringList{"Архив данных Data.001 повреждён: " + c.fault +
                                                 ".\r\nПереустановите набор данных программы.\r\n"
                                                 "Работа программы невозможна!"});
    }
}
