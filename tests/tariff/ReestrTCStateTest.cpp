// The register window's histories and font size, kept in the program folder.

#include "foundation/TStringList.h"
#include "foundation/UComVarEnv.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/register/ReestrTC.h"
#include "tests/common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ReestrTC;

namespace {

using KordoTest::readFile;
using KordoTest::writeFile;

// A private program folder that is not the process's current folder.
class ReestrTCState : public ::testing::Test {
protected:
    // KORDO_HOME is set before SetComVar() runs, so whatever that call takes from the environment
    // is already the temporary folder. The current folder is a second one, so a file written by
    // its bare name would land in cwd, not home.
    void SetUp() override {
        saved = qgetenv("KORDO_HOME");
        qputenv("KORDO_HOME", home.path().toLocal8Bit());
        UComVar::SetComVar();
        QDir::setCurrent(cwd.path());
    }
    void TearDown() override { qputenv("KORDO_HOME", saved); }
    QString file(const char* name) const { return home.filePath(QLatin1String(name)); }

    QTemporaryDir home;
    QTemporaryDir cwd;
    QByteArray saved;
    platform::ui::ScriptedUi ui;
};

} // namespace

TEST_F(ReestrTCState, AddPutsNewTextsOnTopAndCutsLongListsToTheirKeptCount) {
    THistory g15a(HistoryG15a);
    // Padding to three digits gives 001 to 101. With the newest on top and ten kept, index 0 holds
    // 101 and index 9 holds 101 - 9 = 092.
    for (int i = 1; i <= 101; ++i)
        g15a.Add(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    ASSERT_EQ(g15a.sl.Count(), 10);
    EXPECT_EQ(g15a.sl[0], QStringLiteral("101"));
    EXPECT_EQ(g15a.sl[9], QStringLiteral("092"));

    THistory g33(HistoryG33);
    for (int i = 0; i < 100; ++i)
        g33.Add(QString::number(i));
    EXPECT_EQ(g33.sl.Count(), 100); // not cut before it grows beyond 100
    g33.Add(QStringLiteral("99"));  // already held: stays where it is
    EXPECT_EQ(g33.sl.Count(), 100);
    EXPECT_EQ(g33.sl[0], QStringLiteral("99"));
    // The list runs from 99 down to 0. This is the 101st distinct text, so the cut drops the
    // oldest, 0, and leaves 1 last at index 99.
    g33.Add(QStringLiteral("new"));
    ASSERT_EQ(g33.sl.Count(), 100);
    EXPECT_EQ(g33.sl[0], QStringLiteral("new"));
    EXPECT_EQ(g33.sl[99], QStringLiteral("1"));

    THistory g34(HistoryG34);
    g34.Add(QString()); // an empty field is remembered too
    EXPECT_EQ(g34.sl.Count(), 1);
}

TEST_F(ReestrTCState, HistoriesLiveInTheProgramFolderAsUtf8WithBom) {
    THistory names(HistoryG31Name);
    EXPECT_EQ(names.filePath(), file("edG31Name.txt"));
    names.Load(); // no file yet: an empty list, no message
    EXPECT_EQ(names.sl.Count(), 0);
    names.Add(QStringLiteral("шины"));
    names.Add(QStringLiteral("ковры"));
    ASSERT_TRUE(names.Save());
    // The file keeps the list's order, so ковры, added last, comes first. Each line ends in CRLF,
    // the last one too.
    EXPECT_EQ(readFile(file("edG31Name.txt")),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("ковры\r\nшины\r\n").toUtf8());
    EXPECT_FALSE(QFile::exists(cwd.filePath(QStringLiteral("edG31Name.txt"))));

    THistory again(HistoryG31Name);
    // Load() keeps the order of the file; adding its lines one by one with Add() would turn the
    // list round.
    again.Load();
    EXPECT_EQ(again.sl.ToQStringList(), (QStringList{QStringLiteral("ковры"), QStringLiteral("шины")}));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ReestrTCState, HistoryWithoutBomIsReadAsWindows1251) {
    // One byte per letter: F8 E8 ED FB is шины in Windows-1251. The byte F8 cannot occur in valid
    // UTF-8.
    ASSERT_TRUE(writeFile(file("edG31Name.txt"), "\xF8\xE8\xED\xFB\r\n\xEA\xEE\xE2\xF0\xFB\r\n"));
    THistory names(HistoryG31Name);
    names.Load();
    EXPECT_EQ(names.sl.ToQStringList(), (QStringList{QStringLiteral("шины"), QStringLiteral("ковры")}));
}

TEST_F(ReestrTCState, UnreadableHistoryIsReportedAndNeverWrittenBack) {
    // A folder in the file's place cannot be read, whoever runs the test.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("edG33.txt")));
    THistory codes(HistoryG33);
    codes.Load();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("edG33.txt")));
    // After the failed Load() the list does not hold what is on disk, so Save() has to refuse;
    // writing would replace the unread history with this one code.
    codes.Add(QStringLiteral("4011100000"));
    EXPECT_FALSE(codes.Save());
    EXPECT_EQ(ui.shown.size(), 1u); // not even tried
}

TEST_F(ReestrTCState, HistoryThatCannotBeWrittenIsReported) {
    THistory codes(HistoryG33);
    codes.Add(QStringLiteral("8703231981"));
    // Made after Add() and with no Load() before it, so here it is the write itself that fails and
    // brings the message.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("edG33.txt"))); // a folder in the file's place
    EXPECT_FALSE(codes.Save());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("edG33.txt")));
}

TEST_F(ReestrTCState, DefFontSizeIsClampedAndUnreadableValuesGiveTen) {
    struct Case {
        const char* value; // nullptr: no key
        int size;
    };
    // Numbers are held within 8 to 16, so 7 and -3 give 8 and 40 gives 16. A missing key and a
    // text that is no number both give 10.
    const Case cases[] = {{nullptr, 10}, {"12", 12}, {"8", 8},  {"16", 16},
                          {"7", 8},      {"40", 16}, {"-3", 8}, {"abc", 10}};
    for (const Case& c : cases) {
        // Left=10 keeps the section present when a case has no key, and shows at the end that
        // writing the size leaves other keys alone.
        QByteArray ini = "[frmReestrTC]\r\nLeft=10\r\n";
        if (c.value)
            ini += QByteArray("DefFontSize=") + c.value + "\r\n";
        ASSERT_TRUE(writeFile(file("Forms.ini"), ini));
        EXPECT_EQ(ReadDefFontSize(QStringLiteral("frmReestrTC")), c.size) << (c.value ? c.value : "none");
    }
    ASSERT_TRUE(WriteDefFontSize(QStringLiteral("frmReestrTC"), 14));
    EXPECT_EQ(ReadDefFontSize(QStringLiteral("frmReestrTC")), 14);
    EXPECT_TRUE(readFile(file("Forms.ini")).contains("Left=10"));
}
