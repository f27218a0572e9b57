/*
 * Writes archives with ZipWriter, reads them with ZipReader and compares the results with known
 * data, in memory and on disk. The fixture builds a fresh archive in a temporary folder for each
 * test, mixing stored, deflated, plain and encrypted entries. Some tests then alter the raw bytes,
 * the password, the size limit or the entry names, and check both the status and that no data or
 * file results. A listing of the whole temporary folder shows stray files as well as missing ones.
 * A final test covers the decoding of entry names alone.
 */
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipNames.h"

#include "tests/common/ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <malloc.h>

using namespace platform::zip;

namespace {

// The Cyrillic part puts bytes above 0x7F into the password, so key setup has to treat its bytes
// as unsigned.
const QByteArray Password = "Pa$$w0rd-Ключ";

// Text that deflate shrinks but that still changes everywhere, so a damaged byte matters.
QByteArray sampleText(const QByteArray& seed, int lines) {
    QByteArray out;
    // A fixed non-zero start makes the xorshift sequence the same in every run, and a non-zero
    // state never falls to zero, so the lines keep changing.
    quint32 x = 2463534242u;
    for (int i = 0; i < lines; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out += seed + ' ' + QByteArray::number(i) + ' ' + QByteArray::number(x, 16) + "\r\n";
    }
    return out;
}

// One entry to be written and what must come back. The encrypted flag decides whether it is added
// with Password or with none.
struct Fixture {
    QString name;
    Compression compression;
    bool encrypted;
    QByteArray data;
};

const std::vector<Fixture>& fixtures() {
    // Built once and shared by the tests. The order matters: the overwrite test takes the data of
    // Docs/Readme.txt by index 2. Empty.txt covers an encrypted entry without data, and loops that
    // need a byte to damage or a size to undercut skip it.
    static const std::vector<Fixture> list = {
        {"Plain/Stored.txt", Compression::Stored, false, sampleText("stored", 40)},
        {"Plain/Deflated.htm", Compression::Deflated, false, sampleText("<p>deflated</p>", 2000)},
        {"Docs/Readme.txt", Compression::Stored, true, sampleText("secret stored", 50)},
        {"Docs/Big.htm", Compression::Deflated, true, sampleText("<p>secret deflated</p>", 3000)},
        {QStringLiteral("Документы/Открытый.txt"), Compression::Deflated, true,
         QStringLiteral("Таможенный кодекс\r\n").toUtf8().repeated(30)},
        {"Empty.txt", Compression::Deflated, true, QByteArray()},
    };
    return list;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        archivePath = dir.filePath("archive.zip");
        ZipWriter writer;
        // The writer's password applies to the entries added after it is set, so the plain entries
        // go in first under an empty password and the encrypted ones follow in the second pass.
        for (bool encrypted : {false, true}) {
            writer.setPassword(encrypted ? Password : QByteArray());
            for (const Fixture& f : fixtures())
                if (f.encrypted == encrypted)
                    writer.addEntry(f.name, f.data, f.compression);
        }
        ASSERT_TRUE(writer.writeTo(archivePath)) << writer.errorString().toStdString();
    }

    // Every file and folder below the temporary folder, hidden ones included.
    QStringList tree() const {
        QStringList all;
        // Hidden and system entries are included because a leftover temporary file could be
        // either, and exact comparisons with this list are how the tests notice one.
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir(dir.path()).relativeFilePath(it.next());
        // Directory order is not defined, so callers compare against lists in sorted order.
        all.sort();
        return all;
    }

    // Removes the folder with everything in it when the test ends, so tests do not see each
    // other's files.
    QTemporaryDir dir;
    QString archivePath;
};

TEST_F(ZipArchiveTest, ReadsBackEveryEntryStoredOrDeflatedPlainOrEncrypted) {
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath)) << reader.errorString().toStdString();
    reader.setPassword(Password);
    // Equal counts together with the contains check below mean the archive lists the expected
    // names and no others.
    EXPECT_EQ(reader.entryNames().size(), qsizetype(fixtures().size()));
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_TRUE(reader.entryNames().contains(f.name));
        const ExtractResult r = reader.extract(f.name);
        EXPECT_EQ(r.status, ExtractStatus::Ok) << r.message.toStdString();
        EXPECT_EQ(r.data, f.data);
    }
    // The writer really stored what it was asked to.
    const QByteArray raw = ziptest::readFile(archivePath);
    for (const Fixture& f : fixtures()) {
        const auto e = ziptest::findRawEntry(raw, f.name);
        ASSERT_TRUE(e) << f.name.toStdString();
        // Bit 0 of the general-purpose flags marks an encrypted entry. Methods 0 and 8 are stored
        // and deflated.
        EXPECT_EQ(bool(e->flags & 1), f.encrypted) << f.name.toStdString();
        // For an entry without data the method is left open, even though Deflated was asked for.
        if (!f.data.isEmpty()) {
            EXPECT_EQ(e->method, f.compression == Compression::Stored ? 0 : 8) << f.name.toStdString();
        }
    }
}

TEST_F(ZipArchiveTest, FindsEntriesWithoutRegardToCaseOrSeparator) {
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath));
    // Case and slash direction are ignored, also for Cyrillic letters, but the path must otherwise
    // match in full: a name without its folder or without its extension is not found.
    const struct {
        QString asked;
        QString stored; // empty: not found
    } cases[] = {
        {"Docs/Readme.txt", "Docs/Readme.txt"},
        {"docs/README.TXT", "Docs/Readme.txt"},
        {"DOCS\\readme.txt", "Docs/Readme.txt"},
        {QStringLiteral("документы\\ОТКРЫТЫЙ.TXT"), QStringLiteral("Документы/Открытый.txt")},
        {"Docs/Readme", ""},
        {"Readme.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        // The index refers to the same order as entryNames, which is how the stored spelling is
        // looked up below. No password is needed for that.
        const qint64 index = reader.findEntry(c.asked);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(index, -1);
            EXPECT_EQ(reader.extract(c.asked).status, ExtractStatus::NotFound);
        } else {
            ASSERT_GE(index, 0);
            EXPECT_EQ(reader.entryNames().at(index), c.stored);
        }
    }
    reader.setPassword(Password);
    EXPECT_EQ(reader.extract(QStringLiteral("ДОКУМЕНТЫ/открытый.txt")).data,
              QStringLiteral("Таможенный кодекс\r\n").toUtf8().repeated(30));
}

TEST_F(ZipArchiveTest, WrongOrMissingPasswordIsNeverOk) {
    const QByteArray raw = ziptest::readFile(archivePath);
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath));
    int checkedWrong = 0;
    for (const QString name : {"Docs/Readme.txt", "Docs/Big.htm"}) {
        const auto entry = ziptest::findRawEntry(raw, name);
        ASSERT_TRUE(entry);
        // An empty password on an encrypted entry is reported as a wrong one, not as damage.
        reader.setPassword({});
        EXPECT_EQ(reader.extract(name).status, ExtractStatus::WrongPassword) << name.toStdString();
        // Forty tries on each of two entries make 80. At one chance in 256, about 0.3 of them are
        // expected to pass the header check.
        for (int i = 0; i < 40; ++i) {
            const QByteArray wrong = "wrong-" + QByteArray::number(i);
            reader.setPassword(wrong);
            const ExtractResult r = reader.extract(name);
            SCOPED_TRACE(name.toStdString() + " / " + wrong.toStdString());
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.data.isEmpty());
            // One wrong password in 256 passes the one-byte header check; the data check must
            // then catch it. Every other one is a plain wrong password.
            if (!ziptest::passesHeaderCheck(raw, *entry, wrong)) {
                EXPECT_EQ(r.status, ExtractStatus::WrongPassword) << r.message.toStdString();
                ++checkedWrong;
            } else {
                // Past the header check a wrong key looks the same as broken data, so Damaged is
                // the expected answer here.
                EXPECT_EQ(r.status, ExtractStatus::Damaged) << r.message.toStdString();
            }
        }
        // Shows that the helper does recognise the right password; if it always said no, the
        // branch above would never be taken.
        EXPECT_TRUE(ziptest::passesHeaderCheck(raw, *entry, Password));
    }
    // Guards the test itself: of 80 tries nearly all should take the plain wrong-password branch,
    // and 60 leaves ample room for chance.
    EXPECT_GT(checkedWrong, 60);
    // Unencrypted entries ignore the password.
    reader.setPassword("whatever");
    EXPECT_TRUE(reader.extract("Plain/Stored.txt").ok());
}

TEST_F(ZipArchiveTest, OneDamagedByteInsideAnEntryIsReportedAsDamaged) {
    const QByteArray original = ziptest::readFile(archivePath);
    for (const Fixture& f : fixtures()) {
        if (f.data.isEmpty())
            continue;
        SCOPED_TRACE(f.name.toStdString());
        const auto entry = ziptest::findRawEntry(original, f.name);
        ASSERT_TRUE(entry);
        // Traditional zip encryption puts a 12-byte header in front of the data and counts it in
        // the compressed size.
        const qint64 header = f.encrypted ? 12 : 0;
        // Aims at the middle of the real data, past the encryption header, so the password check
        // still passes and the damage is found by the data check. With a compressed size of 112
        // and encryption, the byte lies 12 + 50 = 62 after the data offset.
        const qint64 at = entry->dataOffset + header + (entry->compressedSize - header) / 2;
        QByteArray damaged = original;
        damaged[at] = char(damaged.at(at) ^ 0x20);
        const QString path = dir.filePath("damaged.zip");
        ziptest::writeFile(path, damaged);

        ZipReader reader;
        // Opening still succeeds, because the entry's headers and the central directory are
        // intact.
        ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
        reader.setPassword(Password);
        const ExtractResult r = reader.extract(f.name);
        EXPECT_EQ(r.status, ExtractStatus::Damaged) << r.message.toStdString();
        EXPECT_TRUE(r.data.isEmpty());
        const QString out = dir.filePath("out-damaged");
        EXPECT_EQ(reader.extractToFolder(f.name, out).status, ExtractStatus::Damaged);
        EXPECT_FALSE(QFileInfo::exists(out + "/" + f.name));
        EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no temporary left
    }
}

// Marks the entry as using strong encryption (general-purpose flag bit 6), a method the reader
// cannot decrypt, in its central record and its local header.
QByteArray withStrongEncryptionFlag(QByteArray archive, const QString& name) {
    const QByteArray rawName = name.toUtf8();
    // Walks the central directory records by their signature. The step of 4 moves past the
    // signature just seen, and comparing the name also passes over a signature that turns up by
    // chance inside entry data.
    for (qsizetype at = archive.indexOf("PK\x01\x02"); at >= 0; at = archive.indexOf("PK\x01\x02", at + 4)) {
        // Zip fields are little-endian. The cast to uchar keeps bytes above 0x7F from being
        // sign-extended into the high byte.
        const auto u16 = [&](qsizetype i) {
            return quint16(uchar(archive[i])) | quint16(uchar(archive[i + 1])) << 8;
        };
        // In a central record the name length is at offset 28 and the name itself starts at 46.
        if (archive.mid(at + 46, u16(at + 28)) != rawName)
            continue;
        // The local header's position is a 32-bit field at offset 42, read as two halves: bytes 2C
        // 01 00 00 give 0x012C, or 300.
        const qsizetype local = qsizetype(u16(at + 42)) | qsizetype(u16(at + 44)) << 16;
        // The flags are at offset 8 in the central record but at 6 in the local header. Both are
        // changed so that the two agree.
        archive[at + 8] = char(archive[at + 8] | 0x40);
        archive[local + 6] = char(archive[local + 6] | 0x40);
        return archive;
    }
    // Reached when no record has the name. The failure is recorded and the archive goes back
    // unaltered.
    ADD_FAILURE() << "no entry " << name.toStdString();
    return archive;
}

TEST_F(ZipArchiveTest, AnEntryInAnEncryptionItCannotReadIsDamagedAndCostsNothing) {
    const QString path = dir.filePath("strong.zip");
    ziptest::writeFile(path, withStrongEncryptionFlag(ziptest::readFile(archivePath), "Docs/Readme.txt"));
    ZipReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    reader.setPassword(Password);
    const ExtractResult r = reader.extract("Docs/Readme.txt");
    EXPECT_EQ(r.status, ExtractStatus::Damaged) << r.message.toStdString();
    EXPECT_TRUE(r.data.isEmpty());
    const QString out = dir.filePath("out-strong");
    EXPECT_EQ(reader.extractToFolder("Docs/Readme.txt", out).status, ExtractStatus::Damaged);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(reader.extract("Docs/Big.htm").ok()); // the others still read

    // Asking again and again takes no memory for good.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 2000; ++i)
        reader.extract("Docs/Readme.txt");
    const size_t after = mallinfo2().uordblks;
    // Spread over 2000 calls, 64 KiB is just under 33 bytes each, so even a small block kept per
    // call goes over the bound, while incidental allocations stay below it.
    EXPECT_LT(after, before + 64 * 1024) << (after - before) << " bytes kept";
}

TEST_F(ZipArchiveTest, RefusesArchivesThatAreNotZipFilesOrAreCutShort) {
    const QByteArray original = ziptest::readFile(archivePath);
    // Zip readers start from the end record, which takes 22 bytes without a comment. Cutting 40
    // bytes removes it although all the entry data before the directory may still be there.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"text", "just some text, no archive"},
        {"empty", QByteArray()},
        {"cut", original.left(original.size() - 40)},
        {"head only", original.left(original.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("bad.zip");
        ziptest::writeFile(path, c.bytes);
        ZipReader reader;
        EXPECT_FALSE(reader.open(path));
        EXPECT_FALSE(reader.isOpen());
        EXPECT_FALSE(reader.errorString().isEmpty());
        // A failed open leaves the reader closed, and extraction then says so instead of reporting
        // a missing entry.
        EXPECT_EQ(reader.extract("Plain/Stored.txt").status, ExtractStatus::NotOpen);
    }
    ZipReader reader;
    EXPECT_FALSE(reader.open(dir.filePath("missing.zip")));
    // The same reader opens a good archive after a failed attempt, and close brings it back to the
    // not-open state.
    ASSERT_TRUE(reader.open(archivePath));
    reader.close();
    EXPECT_EQ(reader.extract("Plain/Stored.txt").status, ExtractStatus::NotOpen);
}

TEST_F(ZipArchiveTest, SizeLimitIsEnforcedBeforeAnythingIsKeptOrWritten) {
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath));
    reader.setPassword(Password);
    for (const Fixture& f : fixtures()) {
        if (f.data.isEmpty())
            continue;
        SCOPED_TRACE(f.name.toStdString());
        const qint64 size = f.data.size();
        // The limit is inclusive: one byte less than the size is refused without any data, while
        // exactly the size is accepted.
        const ExtractResult tooLarge = reader.extract(f.name, size - 1);
        EXPECT_EQ(tooLarge.status, ExtractStatus::TooLarge);
        EXPECT_TRUE(tooLarge.data.isEmpty());
        EXPECT_EQ(reader.extract(f.name, size).data, f.data);
        const QString out = dir.filePath("out-limit");
        // The third argument leaves overwriting off, and the limit follows it. The check on the
        // target file shows that nothing was left under the final name.
        EXPECT_EQ(reader.extractToFolder(f.name, out, false, size - 1).status, ExtractStatus::TooLarge);
        EXPECT_FALSE(QFileInfo::exists(out + "/" + f.name));
    }
}

TEST_F(ZipArchiveTest, ExtractsToFolderCreatingSubfolders) {
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath));
    reader.setPassword(Password);
    const QString out = dir.filePath("out");
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.name.toStdString());
        // Asking in upper case separates the requested spelling from the stored one, which must
        // decide the names of both files and folders.
        const ExtractResult r = reader.extractToFolder(f.name.toUpper(), out);
        ASSERT_EQ(r.status, ExtractStatus::Ok) << r.message.toStdString();
        // The file takes the name stored in the archive, not the spelling asked for.
        EXPECT_EQ(ziptest::readFile(out + "/" + f.name), f.data);
    }
    // Folders are listed too, since tree reports them. Empty.txt appears here and again through
    // the loop, hence the removal of duplicates before sorting.
    QStringList expected = {"archive.zip",   "out",       "out/Docs",
                            "out/Empty.txt", "out/Plain", QStringLiteral("out/Документы")};
    for (const Fixture& f : fixtures())
        expected << "out/" + f.name;
    expected.removeDuplicates();
    expected.sort();
    // An exact match also rules out upper-case copies and leftover temporary files.
    EXPECT_EQ(tree(), expected);
}

TEST_F(ZipArchiveTest, ExistingFileIsReplacedOnlyWhenAsked) {
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath));
    reader.setPassword(Password);
    const QString out = dir.filePath("out");
    const QString target = out + "/Docs/Readme.txt";
    ASSERT_TRUE(QDir().mkpath(out + "/Docs"));
    ziptest::writeFile(target, "old");

    // Overwriting is off unless requested, so the existing file makes this a refusal and its
    // contents stay.
    const ExtractResult refused = reader.extractToFolder("Docs/Readme.txt", out);
    EXPECT_EQ(refused.status, ExtractStatus::Refused);
    EXPECT_EQ(ziptest::readFile(target), "old");

    const ExtractResult replaced = reader.extractToFolder("Docs/Readme.txt", out, true);
    EXPECT_EQ(replaced.status, ExtractStatus::Ok) << replaced.message.toStdString();
    EXPECT_EQ(ziptest::readFile(target), fixtures()[2].data);
    EXPECT_EQ(tree(), (QStringList{"archive.zip", "out", "out/Docs", "out/Docs/Readme.txt"}));

    // A folder where the file should go is never replaced.
    ASSERT_TRUE(QDir().mkpath(out + "/Plain/Stored.txt"));
    // Only success is excluded here; which failure status is given is left open.
    EXPECT_NE(reader.extractToFolder("Plain/Stored.txt", out, true).status, ExtractStatus::Ok);
    EXPECT_TRUE(QFileInfo(out + "/Plain/Stored.txt").isDir());
}

TEST_F(ZipArchiveTest, UnsafeNamesNeverWriteOutsideTheFolder) {
    const QString archive = dir.filePath("evil.zip");
    // Covers climbing out with either slash, a climb hidden behind a real folder name, absolute
    // and drive-letter paths, dot and empty components, and a name that denotes a folder.
    const QStringList evil = {"../x",      "/abs",    "C:\\x", "C:x", "a/../../b",
                              "..\\..\\y", "sub/./z", "dir/",  "a//b"};
    {
        ZipWriter writer;
        for (const QString& name : evil)
            writer.addEntry(name, "payload", Compression::Stored);
        // The writer accepts these names as they are, so refusing them is up to the extraction.
        ASSERT_TRUE(writer.writeTo(archive)) << writer.errorString().toStdString();
    }
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive)) << reader.errorString().toStdString();
    // The target lies two levels down so that a climb by one or two levels would still land inside
    // the temporary folder, where tree would show it.
    const QString out = dir.filePath("box/out");
    ASSERT_TRUE(QDir().mkpath(out));
    // Adds the empty name and spellings in another case, which would match stored entries if only
    // the lookup decided. They must be refused like the rest.
    QStringList asked = evil;
    asked << ""
          << "A/../../B"
          << "../X";
    for (const QString& name : asked) {
        SCOPED_TRACE(name.toStdString());
        for (bool overwrite : {false, true}) {
            const ExtractResult r = reader.extractToFolder(name, out, overwrite);
            EXPECT_EQ(r.status, ExtractStatus::Refused) << r.message.toStdString();
            EXPECT_FALSE(r.message.isEmpty());
        }
    }
    EXPECT_EQ(tree(), (QStringList{"archive.zip", "box", "box/out", "evil.zip"}));
    // An absolute path would lie outside the temporary folder, where tree cannot see it.
    EXPECT_FALSE(QFileInfo::exists("/abs"));
}

TEST_F(ZipArchiveTest, LinksInsideTheTargetFolderAreNotFollowed) {
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath));
    reader.setPassword(Password);
    const QString outside = dir.filePath("outside");
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(out));
    ziptest::writeFile(outside + "/victim.txt", "keep me");
    // Docs/Readme.txt would pass through this link to a folder, while Empty.txt is itself a link
    // to a file, so both the parent folders and the final target have to be checked.
    ASSERT_TRUE(QFile::link(outside, out + "/Docs"));                      // a linked folder
    ASSERT_TRUE(QFile::link(outside + "/victim.txt", out + "/Empty.txt")); // a linked file

    for (const QString name : {"Docs/Readme.txt", "Empty.txt"}) {
        // Permission to overwrite does not extend to links: the refusal is the same with it and
        // without it.
        for (bool overwrite : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (overwrite ? " overwrite" : ""));
            EXPECT_EQ(reader.extractToFolder(name, out, overwrite).status, ExtractStatus::Refused);
        }
    }
    // Nothing may have been added next to the victim file, and the next check shows that its
    // contents were not written through the link.
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"victim.txt"});
    EXPECT_EQ(ziptest::readFile(outside + "/victim.txt"), "keep me");
}

TEST_F(ZipArchiveTest, WriterReplacesAnArchiveOnlyWithACompleteOne) {
    // A failing write leaves the existing archive as it was and no temporary file behind.
    ZipWriter bad;
    // Two entries under the same name are what make the write fail.
    bad.addEntry("same.txt", "one");
    bad.addEntry("same.txt", "two");
    const QByteArray before = ziptest::readFile(archivePath);
    EXPECT_FALSE(bad.writeTo(archivePath));
    EXPECT_FALSE(bad.errorString().isEmpty());
    EXPECT_EQ(ziptest::readFile(archivePath), before);

    ZipWriter good;
    good.addEntry("only.txt", "new content");
    ASSERT_TRUE(good.writeTo(archivePath)) << good.errorString().toStdString();
    EXPECT_EQ(tree(), QStringList{"archive.zip"});
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath));
    EXPECT_EQ(reader.entryNames(), QStringList{"only.txt"});
    EXPECT_EQ(reader.extract("only.txt").data, "new content");

    // An empty archive is still an archive.
    ZipWriter empty;
    ASSERT_TRUE(empty.writeTo(dir.filePath("empty.zip"))) << empty.errorString().toStdString();
    // The reader still has the previous archive open, so this also shows that open can be called
    // again without close.
    ASSERT_TRUE(reader.open(dir.filePath("empty.zip"))) << reader.errorString().toStdString();
    EXPECT_TRUE(reader.entryNames().isEmpty());

    ZipWriter nowhere;
    nowhere.addEntry("a.txt", "a");
    // Missing parent folders are not created by the writer; it reports an error instead.
    EXPECT_FALSE(nowhere.writeTo(dir.filePath("no/such/folder/a.zip")));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}

TEST(ZipNames, DecodesUtf8AndDosCyrillicNames) {
    EXPECT_EQ(decodeEntryName("Docs/Readme.txt"), "Docs/Readme.txt");
    EXPECT_EQ(decodeEntryName(QStringLiteral("Открытый.txt").toUtf8()), QStringLiteral("Открытый.txt"));
    // The name is in DOS code page 866. Its first byte, 0x8E, cannot start a UTF-8 sequence, so
    // the bytes are not valid UTF-8 and the DOS reading applies.
    EXPECT_EQ(decodeEntryName("\x8e\xe2\xaa\xe0\xeb\xe2\xeb\xa9.txt"), QStringLiteral("Открытый.txt"));
}

} // namespace
