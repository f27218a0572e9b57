/*
 * Checks how list files go to disk and come back, using real files in temporary folders, and then
 * the arithmetic behind a table of memory figures. The saving tests compare raw bytes, because the
 * byte-order mark and the line ends are part of the format; the loading tests compare the decoded
 * lines. The failure cases look at the error reported and at what was there before, the old file
 * on disk or the old list in memory. The memory tests work on fixed numbers, apart from a short
 * look at the running process at the end.
 */
#include "authoring/HolderFiles.h"
#include "authoring/MemoryFigures.h"
#include "authoring/TreeCheck.h"
#include "tests/common/AddressSpaceLimit.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestLists.h"
#include "tests/common/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TestLists::listOf;

namespace {
const QByteArray Bom("\xEF\xBB\xBF");
}

TEST(HolderFiles, SaveWritesUtf8WithBomAndLoadReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Kordo.slf");
    const TStringList list = listOf({"1|1||||1|Корень", "2|3|a.htm|||2|Документ"});
    QString error;
    ASSERT_TRUE(HolderFiles::SaveList(path, list, &error)) << error.toStdString();
    // One mark at the start and CRLF after both lines, the last one included; a missing final CRLF
    // would fail here.
    EXPECT_EQ(KordoTest::readFile(path),
              Bom + QString("1|1||||1|Корень\r\n2|3|a.htm|||2|Документ\r\n").toUtf8());
    // The list starts with a line of its own, so a load that appended instead of replacing would
    // show up as an extra line.
    TStringList back = listOf({"old"});
    EXPECT_EQ(HolderFiles::LoadList(path, back), HolderFiles::ReadResult::Read);
    EXPECT_EQ(back.ToQStringList(), list.ToQStringList());

    // Without a byte-order mark the text is Windows-1251.
    ASSERT_TRUE(KordoTest::writeFile(path, QByteArray("1|1||||1|\xCA\xEE\xF0\xE5\xED\xFC\r\n")));
    ASSERT_EQ(HolderFiles::LoadList(path, back), HolderFiles::ReadResult::Read);
    EXPECT_EQ(back[0], "1|1||||1|Корень");
}

// The two forms without a mark can be told apart only by their bytes. 0xCA opens a two-byte UTF-8
// sequence, but the 0xEE after it is no continuation byte (0x80 to 0xBF), so the Windows-1251 text
// cannot pass as UTF-8. The UTF-16 text needs an explicit length, 9 ASCII characters plus 6
// Cyrillic letters at 2 bytes each, because the zero bytes of the ASCII characters would end a C
// string early.
TEST(HolderFiles, ListsAreReadAsEveryListIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.slf");
    const QByteArray utf8 = QString("1|1||||1|Корень").toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with a mark", Bom + utf8},
        {"UTF-8 without a mark", utf8},
        {"Windows-1251", QByteArray("1|1||||1|\xCA\xEE\xF0\xE5\xED\xFC")},
        {"UTF-16 with a mark",
         QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char*>(QString("1|1||||1|Корень").utf16()), 15 * 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(KordoTest::writeFile(path, c.bytes));
        TStringList read;
        ASSERT_EQ(HolderFiles::LoadList(path, read), HolderFiles::ReadResult::Read);
        EXPECT_EQ(read.ToQStringList(), QStringList{"1|1||||1|Корень"});
    }
}

TEST(HolderFiles, SourceListWithoutMarkComparesEqualToTheSavedTree) {
    // The data set's source list is UTF-8 without a mark; the tree tools save the tree with one.
    QTemporaryDir dir;
    const QString source = dir.filePath("Kordo.slf");
    const QString saved = dir.filePath("Kordo_saved.slf");
    const TStringList tree = listOf({"1|1||||100|О программе", "2|3|RQ000120.htm|||101|О наборе данных"});
    ASSERT_TRUE(KordoTest::writeFile(source, tree.SaveToBytes(TextEncoding::Utf8)));
    QString error;
    ASSERT_TRUE(HolderFiles::SaveList(saved, tree, &error)) << error.toStdString();
    TStringList previous, next;
    ASSERT_EQ(HolderFiles::LoadList(source, previous), HolderFiles::ReadResult::Read);
    ASSERT_EQ(HolderFiles::LoadList(saved, next), HolderFiles::ReadResult::Read);
    // A mark left in front of the first saved line would make it differ from its source line, and
    // the comparison would no longer come out empty.
    const TreeCheck::VersionDiff d = TreeCheck::CompareVersions(previous, next);
    EXPECT_TRUE(d.Added.isEmpty()) << d.Added.join('\n').toStdString();
    EXPECT_TRUE(d.Removed.isEmpty()) << d.Removed.join('\n').toStdString();
}

TEST(HolderFiles, FailedLoadKeepsTheList) {
    QTemporaryDir dir;
    TStringList list = listOf({"kept"});
    const QString missing = dir.filePath("KORDO.SLF");
    EXPECT_EQ(HolderFiles::LoadList(missing, list), HolderFiles::ReadResult::Missing);
    EXPECT_EQ(HolderFiles::ReadFailureMessage(HolderFiles::ReadResult::Missing, missing),
              "Файл " + missing + " не найден!");
    // A folder exists but cannot be read as a file, so the result is Unreadable and not Missing.
    // The same list went through both failed loads, so the check below covers both.
    EXPECT_EQ(HolderFiles::LoadList(dir.path(), list), HolderFiles::ReadResult::Unreadable);
    EXPECT_EQ(list.ToQStringList(), QStringList{"kept"});
}

TEST(HolderFiles, ASmallListIsReadWithoutReservingTheWholeLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Kordo.slf");
    ASSERT_TRUE(KordoTest::writeFile(path, QByteArray("1|1||||1|A\r\n")));
    // Far less room than the limit of a list file.
    ASSERT_GT(HolderFiles::MaxListFileBytes, 256LL << 20);
    // The file has 12 bytes. A buffer of MaxListFileBytes reserved up front would take more than
    // 256 MiB and could not fit into the 64 MiB allowed here, so the memory taken has to follow
    // the size of the file.
    EXPECT_EQ(KordoTest::RunWithAddressSpaceBudget(64LL << 20,
                                                   [&path] {
                                                       TStringList l;
                                                       return HolderFiles::LoadList(path, l) ==
                                                                  HolderFiles::ReadResult::Read &&
                                                              l.Count() == 1;
                                                   }),
              0);
}

TEST(HolderFiles, SaveWithBackupKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Kordo.slf");
    const QString backup = dir.filePath("9-5--7.bck");
    ASSERT_TRUE(KordoTest::writeFile(path, "old\r\n"));
    QString error;
    ASSERT_TRUE(HolderFiles::SaveListWithBackup(path, backup, listOf({"new"}), &error))
        << error.toStdString();
    EXPECT_EQ(KordoTest::readFile(backup), "old\r\n");
    EXPECT_EQ(KordoTest::readFile(path), Bom + "new\r\n");
    // A second save in the same second keeps the first backup and still writes the list.
    ASSERT_TRUE(HolderFiles::SaveListWithBackup(path, backup, listOf({"newer"}), &error));
    // Had the second save replaced the backup, it would now hold "new" and the original contents
    // would be lost.
    EXPECT_EQ(KordoTest::readFile(backup), "old\r\n");
    EXPECT_EQ(KordoTest::readFile(path), Bom + "newer\r\n");
    // Without an old file there is nothing to back up.
    const QString fresh = dir.filePath("fresh.slf");
    ASSERT_TRUE(HolderFiles::SaveListWithBackup(fresh, dir.filePath("1-2--3.bck"), listOf({"x"}), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("1-2--3.bck")));
}

TEST(HolderFiles, FailedSaveNamesThePathAndLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Kordo.slf");
    ASSERT_TRUE(KordoTest::writeFile(path, "old\r\n"));
    // The backup's folder does not exist: the old file stays and no new one takes its place.
    const QString backup = dir.filePath("no/such/folder/1-1--1.bck");
    QString error;
    // The failed backup has to stop the save, otherwise the old contents would be replaced with no
    // copy of them kept.
    EXPECT_FALSE(HolderFiles::SaveListWithBackup(path, backup, listOf({"new"}), &error));
    EXPECT_TRUE(error.contains(backup)) << error.toStdString();
    EXPECT_EQ(KordoTest::readFile(path), "old\r\n");
    // Finding Kordo.slf alone also shows that no temporary file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kordo.slf"});
    // A list into a folder that does not exist.
    EXPECT_FALSE(HolderFiles::SaveList(dir.filePath("none/KORDO_New.SLF"), listOf({"x"}), &error));
    EXPECT_TRUE(error.contains(dir.filePath("none/KORDO_New.SLF")));
}

TEST(HolderFiles, AFailedSaveGivesTheReasonInRussianBeforeTheSystemsText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Kordo.slf");
    ASSERT_TRUE(KordoTest::writeFile(path, "old\r\n"));
    QString error;
    {
        // File permissions do not hold back root, so under a root account the read-only file could
        // still be written and the expected failure would not come. The inner block keeps this
        // object alive for the one save only.
        const KordoTest::AsUnprivilegedUser user({dir.path()});
        ASSERT_TRUE(user.ok());
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
        EXPECT_FALSE(HolderFiles::SaveList(path, listOf({"new"}), &error));
    }
    EXPECT_TRUE(error.startsWith("Ошибка записи файла " + path + "!\r\nПричина: нет прав доступа.\r\n"))
        << error.toStdString();
    // The system's own text comes last, after the reason.
    EXPECT_TRUE(error.contains("\r\nСообщение системы: ")) << error.toStdString();
    EXPECT_EQ(KordoTest::readFile(path), "old\r\n");

    // The backup of a save into a folder that does not exist.
    const QString backup = dir.filePath("no/such/folder/1-1--1.bck");
    // Write access returns, so that the next failure comes from the backup's missing folder and
    // not from the permissions set above.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(HolderFiles::SaveListWithBackup(path, backup, listOf({"new"}), &error));
    EXPECT_TRUE(error.startsWith("Не удалось создать временный файл рядом с файлом " + backup +
                                 "\r\nПричина: нет такого файла или папки."))
        << error.toStdString();
}

// Bytes short of a full KiB are dropped, not rounded: 1048575 is one byte short of 1024 KiB and
// gives "1 023". In the last case 1234567890123 / 1024 is 1205632705 with 203 bytes left over, and
// the digits are grouped in threes more than once.
TEST(MemoryFigures, FormattingInKiBWithBlankThousands) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {1023, "0"},
                          {1024, "1"},
                          {1048575, "1 023"},
                          {1048576, "1 024"},
                          {999ULL * 1024, "999"},
                          {1000ULL * 1024, "1 000"},
                          {1234567890123ULL, "1 205 632 705"}};
    for (const Case& c : cases)
        EXPECT_EQ(MemoryFigures::FormatKiB(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(MemoryFigures, RowsFromTheSources) {
    MemoryFigures::Sources s;
    s.AddressLimit = 1000000;
    s.VmSize = 300000;
    s.VmData = 200000;
    s.Arena = 120000;
    s.Mapped = 30000;
    s.InUse = 100000;
    s.Free = 20000;
    s.FreeFast = 5000;
    s.TopReleasable = 7000;
    const auto f = MemoryFigures::Figures(s);
    // The derived figures: 700000 = 1000000 - 300000 (limit less VmSize), 130000 = 100000 + 30000
    // (InUse and Mapped), 15000 = 20000 - 5000 (Free less FreeFast), 50000 = 200000 - 120000 -
    // 30000 (VmData less Arena and Mapped). The others are source values passed through. The order
    // matters, since the checks below pick figures by index.
    const std::array<std::uint64_t, 9> expected{1000000, 700000, 300000, 130000, 20000,
                                                5000,    15000,  7000,   50000};
    EXPECT_EQ(f, expected);
    // Figures never go below zero.
    s.VmSize = 2000000;
    s.VmData = 0;
    // Both differences are now negative: 1000000 - 2000000 and 0 - 120000 - 30000. In unsigned
    // 64-bit arithmetic they would wrap round to huge numbers.
    EXPECT_EQ(MemoryFigures::Figures(s)[1], 0u);
    EXPECT_EQ(MemoryFigures::Figures(s)[8], 0u);

    EXPECT_EQ(MemoryFigures::RowLabels().size(), 9);
    // The value is found by its name among other lines and turned from kB into bytes, 123 * 1024 =
    // 125952. A name that does not occur gives 0, as the next check shows.
    EXPECT_EQ(MemoryFigures::StatusValue("Name:\tx\nVmSize:\t  123 kB\nVmData:\t 7 kB\n", "VmSize"),
              123u * 1024);
    EXPECT_EQ(MemoryFigures::StatusValue("VmSize:\t  123 kB\n", "VmData"), 0u);
    const MemoryFigures::Sources live = MemoryFigures::ReadSources();
    // Live values differ from run to run, so only their bounds are checked.
    EXPECT_GT(live.VmSize, 0u);
    EXPECT_GE(live.AddressLimit, live.VmSize);
}
