/*
 * Checks the settings store on text in memory and on files in temporary folders: which keys are
 * found, what an edit and a save leave in the file, and what comes of damaged numbers, other
 * encodings and files that cannot be loaded. Tests that save compare the raw bytes or read them
 * with a second IniFile, so a result does not rest on what the first object still held in memory.
 * The expected bytes are in Windows-1251, which a save is to write whatever encoding was read.
 */
#include "platform/ini/IniFile.h"
#include "platform/ini/ProfileInteger.h"
#include "tests/common/AddressSpaceLimit.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

using platform::ini::IniFile;

namespace {

QByteArray ansi(const QString& text) {
    QStringEncoder e("windows-1251");
    // The encoder gives back a proxy that refers to it; the return type turns that into bytes
    // while the encoder still lives, so this must not become an auto return.
    return e.encode(text);
}

// Returns void because the ASSERT macros need it. A failed one leaves only this helper: the
// calling test is marked as failed but runs on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty bytes as an empty file, so compare the result
// with text that is not empty.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A settings file as a user's machine may hold it: comments, blank lines, sections and keys the
// program does not know, odd spacing and letter case, Cyrillic, and mixed line ends.
const QString SampleText = QStringLiteral("; settings\r\n"
                                          "orphan=before any section\r\n"
                                          "[Application]\r\n"
                                          "KordoWidth=912\r\n"
                                          "  kordoTop  =  286  \r\n"
                                          "; a note about the proxy\r"
                                          "ProxyHost=127.0.0.1\n"
                                          "Foreign=keep me\r\n"
                                          "\r\n"
                                          "[Чужой раздел]\r\n"
                                          "Ключ=Значение с пробелами  внутри\r\n"
                                          "Formula=a=b\r\n"
                                          "Empty=\r\n"
                                          "=no key\r\n"
                                          "no equals sign\r\n"
                                          "\r\n"
                                          "[Tree]\r\n"
                                          "HolstColor=13234643\r\n"
                                          "HolstColor=1\r\n");

// Each row is one lookup in the sample text, which mixes line ends, letter case and blanks on
// purpose. Changing the sample changes the expected results here and in the tests of saving and
// erasing.
TEST(IniFile, FindsSectionsAndKeysWithoutRegardToCase) {
    IniFile ini;
    ini.fromText(SampleText);
    const struct {
        QString section, key, expected; // expected "<def>": the default comes back
    } cases[] = {
        {"Application", "KordoWidth", "912"},
        {"APPLICATION", "kordowidth", "912"},
        {"application", "KORDOTOP", "286"},        // blanks around key and value dropped
        {"Application", "ProxyHost", "127.0.0.1"}, // after a CR-only and an LF-only line end
        {QStringLiteral("ЧУЖОЙ РАЗДЕЛ"), QStringLiteral("ключ"),
         QStringLiteral("Значение с пробелами  внутри")},
        {QStringLiteral("чужой раздел"), "formula", "a=b"},
        {QStringLiteral("Чужой раздел"), "Empty", ""}, // present but empty is not missing
        {QStringLiteral("Чужой раздел"), "", "<def>"},
        {QStringLiteral("Чужой раздел"), "no equals sign", "<def>"},
        {"Tree", "HolstColor", "13234643"}, // the first of two wins
        {"", "orphan", "<def>"},            // lines before any section are no keys
        {"Application", "orphan", "<def>"},
        {"Application", "; a note about the proxy", "<def>"},
        {"Missing", "KordoWidth", "<def>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.section + " / " + c.key).toStdString());
        EXPECT_EQ(ini.readString(c.section, c.key, "<def>"), c.expected);
        // Presence is checked on the same rows: it must be false exactly where the default came
        // back, so the empty value of "Empty" still counts as present.
        EXPECT_EQ(ini.valueExists(c.section, c.key), c.expected != "<def>");
    }
    // The lists keep the file's order and its own spelling, whatever case the caller asks in.
    EXPECT_EQ(ini.sections(), (QStringList{"Application", QStringLiteral("Чужой раздел"), "Tree"}));
    // "kordoTop" comes without its leading blanks, and the comment between the keys is left out.
    EXPECT_EQ(ini.keys("application"), (QStringList{"KordoWidth", "kordoTop", "ProxyHost", "Foreign"}));
    EXPECT_TRUE(ini.sectionExists("TREE"));
    // The orphan line above the first header does not make a section without a name.
    EXPECT_FALSE(ini.sectionExists(""));
}

TEST(IniFile, SaveKeepsWhatTheProgramDoesNotKnowAndAppendsWhatIsNew) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Setup.ini");
    writeBytes(path, ansi(SampleText));

    IniFile ini(path);
    ini.writeInteger("APPLICATION", "kordowidth", 1024); // keeps the stored spelling
    // The stored line is "  kordoTop  =  286  ". An edited line loses its odd blanks but keeps the
    // spelling of its key, giving "kordoTop=-5".
    ini.writeString("Application", "KordoTop", QStringLiteral("-5"));
    ini.writeBool("Application", "UseProxy", true);                           // new key: end of its section
    ini.writeString("User", "DirTo", QStringLiteral("/home/user/Документы")); // new section: end of file
    // Written after the User section was made, yet it must land in Tree, ahead of User: a key's
    // place follows its section and not the order of the calls.
    ini.writeInteger("Tree", "MouseWheelStep", 3);
    ASSERT_TRUE(ini.save());

    // Lines that were not edited come back as they were, except that lone CR and lone LF ends
    // become CR LF. UseProxy goes before the blank line that closes its section, and the second
    // HolstColor stays.
    const QString expected = QStringLiteral("; settings\r\n"
                                            "orphan=before any section\r\n"
                                            "[Application]\r\n"
                                            "KordoWidth=1024\r\n"
                                            "kordoTop=-5\r\n"
                                            "; a note about the proxy\r\n"
                                            "ProxyHost=127.0.0.1\r\n"
                                            "Foreign=keep me\r\n"
                                            "UseProxy=1\r\n"
                                            "\r\n"
                                            "[Чужой раздел]\r\n"
                                            "Ключ=Значение с пробелами  внутри\r\n"
                                            "Formula=a=b\r\n"
                                            "Empty=\r\n"
                                            "=no key\r\n"
                                            "no equals sign\r\n"
                                            "\r\n"
                                            "[Tree]\r\n"
                                            "HolstColor=13234643\r\n"
                                            "HolstColor=1\r\n"
                                            "MouseWheelStep=3\r\n"
                                            "[User]\r\n"
                                            "DirTo=/home/user/Документы\r\n");
    EXPECT_EQ(readBytes(path), ansi(expected));

    const IniFile again(path);
    EXPECT_EQ(again.readInteger("Application", "KordoWidth", 0), 1024);
    EXPECT_EQ(again.readInteger("Application", "KordoTop", 0), -5);
    EXPECT_EQ(again.readString("user", "dirto", ""), QStringLiteral("/home/user/Документы"));
    // The text in memory has no line end after its last line, while the saved file has one.
    EXPECT_EQ(again.toText() + "\r\n", expected);
}

TEST(IniFile, DamagedIntegersAndBooleansReadAsTheDefault) {
    // Hexadecimal may fill all 32 bits and is then read as signed: $FFFFFFFF gives -1, while
    // $100000000 needs a 33rd bit and is refused. Decimal must fit as it stands, so 2147483648,
    // one above INT_MAX, is refused too. The value of a refused row is not used.
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12},
        {"  12  ", true, 12},
        {"+7", true, 7},
        {"-3", true, -3},
        {"0", true, 0},
        {"$FF", true, 255},
        {"0x10", true, 16},
        {"0X1f", true, 31},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"1.5", false, 0},
        {"1,5", false, 0},
        {"1 2", false, 0},
        {"--1", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"$G1", false, 0},
        {"abc", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        IniFile ini;
        ini.fromText(QStringLiteral("[S]\r\nN=%1\r\n").arg(QString::fromLatin1(c.text)));
        // No accepted row has the value -42, so the default cannot be taken for a parsed number.
        EXPECT_EQ(ini.readInteger("s", "n", -42), c.ok ? c.value : -42);
        // Both defaults are tried, since with one alone a reader that gave a fixed answer for
        // damaged text could pass. Any number but 0 is true, so "-3" reads as true.
        EXPECT_EQ(ini.readBool("S", "N", true), c.ok ? c.value != 0 : true);
        EXPECT_EQ(ini.readBool("S", "N", false), c.ok ? c.value != 0 : false);
        int parsed = 0;
        // The parser gets the text with its blanks, without the file reading in between, so it
        // must itself accept "  12  ".
        EXPECT_EQ(platform::ini::parseProfileInteger(QString::fromLatin1(c.text), parsed), c.ok);
    }
}

// A path with no file behind it is no error: the object starts empty, remembers the path and
// writes there on save.
TEST(IniFile, MissingFileReadsAsEmptyAndIsCreatedOnSave) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Forms.ini");
    IniFile ini(path);
    EXPECT_EQ(ini.fileName(), path);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readInteger("frmGoodInfo", "Left", 604), 604);
    EXPECT_EQ(ini.readString("frmGoodInfo", "Left", "x"), "x");
    EXPECT_FALSE(ini.readBool("Application", "DebugMode", false));

    for (const char* key : {"Left", "Top", "Height", "Width"})
        ini.writeInteger("frmGoodInfo", key, 100);
    ASSERT_TRUE(ini.save());
    // New keys stand in the order they were written, and a section made in an empty file has no
    // blank line before it.
    EXPECT_EQ(readBytes(path), "[frmGoodInfo]\r\nLeft=100\r\nTop=100\r\nHeight=100\r\nWidth=100\r\n");

    // A save creates the file but not the folders above it.
    EXPECT_FALSE(IniFile(dir.filePath("no/such/folder/x.ini")).save()); // the failure is reported
}

TEST(IniFile, ReadsByteOrderMarksAndWindows1251) {
    const QString text = QStringLiteral("[Раздел]\r\nКлюч=Значение\r\n");
    // Built by hand, low byte first, so the bytes are the same on any machine: U+0420, the first
    // letter of the section's name, becomes 20 04.
    QByteArray utf16le("\xFF\xFE");
    for (QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"windows-1251", ansi(text)},
        {"utf-8 bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16le bom", utf16le},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round uses the same path; writeBytes truncates it, so nothing is left of the round
        // before.
        const QString path = dir.filePath("x.ini");
        writeBytes(path, c.bytes);
        IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("раздел"), QStringLiteral("КЛЮЧ"), ""),
                  QStringLiteral("Значение"));
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readBytes(path), ansi(text)); // written back in Windows-1251
    }
}

TEST(IniFile, WrittenTextsCannotBreakTheFileApartOrLoseLetters) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Setup.ini");
    IniFile ini(path);
    // Without care this value would add a section and a key to the file. Each CR and each LF
    // becomes one blank, which is why the text read back has two blanks at each break.
    ini.writeString("Application", "ProxyPassword", "secret\r\n[Evil]\r\nDebugMode=1");
    // Windows-1251 has no place for the two Chinese characters. The test asks only that they come
    // back unchanged, not in what form the file holds them.
    ini.writeString("User", "DirTo", QStringLiteral("/home/用户/Документы"));
    ASSERT_TRUE(ini.save());

    const IniFile again(path);
    EXPECT_FALSE(again.sectionExists("Evil"));
    EXPECT_EQ(again.sections(), (QStringList{"Application", "User"}));
    EXPECT_EQ(again.readString("Application", "ProxyPassword", ""), "secret  [Evil]  DebugMode=1");
    EXPECT_EQ(again.readString("User", "DirTo", ""), QStringLiteral("/home/用户/Документы"));
}

TEST(IniFile, EraseAndDeleteRemoveOnlyWhatIsNamed) {
    IniFile ini;
    ini.fromText(SampleText);
    ini.deleteKey("TREE", "holstcolor"); // both copies, so no older value shows through
    ini.eraseSection(QStringLiteral("чужой раздел"));
    EXPECT_FALSE(ini.valueExists("Tree", "HolstColor"));
    // A section that has lost its last key stays, header and all; only eraseSection removes it.
    EXPECT_TRUE(ini.sectionExists("Tree"));
    EXPECT_EQ(ini.sections(), (QStringList{"Application", "Tree"}));
    EXPECT_EQ(ini.readString("Application", "Foreign", ""), "keep me");
    // The text before the first section belongs to none, so erasing leaves it alone.
    EXPECT_TRUE(ini.toText().startsWith("; settings\r\norphan=before any section\r\n[Application]\r\n"));
}

TEST(IniFile, ASmallFileIsReadWithoutReservingTheWholeLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Setup.ini");
    writeBytes(path, "[A]\r\nx=7\r\n");
    // Less room than the 8 MiB a settings file may have.
    EXPECT_EQ(KordoTest::RunWithAddressSpaceBudget(4 << 20,
                                                   [&path] {
                                                       // The object is made, loaded and read inside the
                                                       // limited run. The budget of 4 << 20 bytes is 4 MiB,
                                                       // so a buffer of the full limit could not be had
                                                       // there, while the few bytes of this file fit
                                                       // easily.
                                                       IniFile ini;
                                                       return ini.load(path) &&
                                                              ini.readInteger("A", "x", 0) == 7;
                                                   }),
              0);
}

TEST(IniFile, AFileThatCannotBeReadIsNeverOverwritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Huge.ini");
    // The 9 MiB of filler pass the 8 MiB limit, but a valid key stands first, so a reader that
    // kept the part it could hold would be noticed.
    const QByteArray huge = QByteArray("[A]\r\nx=1\r\n") + QByteArray(9 * 1024 * 1024, ';');
    writeBytes(path, huge);
    IniFile ini;
    EXPECT_FALSE(ini.load(path));
    // The default 5 and not the file's 1: a refused load leaves no part of the file behind.
    EXPECT_EQ(ini.readInteger("A", "x", 5), 5);
    ini.writeInteger("A", "y", 2);
    // The failed load must be remembered: the object holds only y now, and saving it would replace
    // the whole file with that one key.
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(readBytes(path), huge);
}

} // namespace
