// Program environment: the program folder, the fixed regional format, the start values of the
// program-wide state and the age checks of the data and the build.

#include "tests/common/ProgramFolder.h"

#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "foundation/UGlVarEnv.h"
#include "platform/ui/ScriptedUi.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

// KORDO_HOME outranks the executable's folder, and SetComVar has to strip its trailing separators,
// because the help path and ProgramFile join their part with a "/" of their own.
TEST(EnvFolders, KordoHomeIsTheProgramFolderWithoutTrailingSeparator) {
    ProgramFolder home;
    // Two slashes are appended, so stripping a single one would still leave MyExePath different
    // from home.path().
    qputenv("KORDO_HOME", (home.path() + "//").toLocal8Bit());
    UComVar::SetComVar();
    EXPECT_EQ(UComVar::MyExePath, home.path());
    EXPECT_EQ(UComVar::MyHelpPath, home.path() + "/Help");
    EXPECT_EQ(UComVar::ProgramFile("Setup.ini"), home.path() + "/Setup.ini");

    // Without KORDO_HOME the executable's folder is the program folder.
    qunsetenv("KORDO_HOME");
    // The globals keep the old folder until SetComVar reads the environment again, hence the
    // second call.
    UComVar::SetComVar();
    // /proc/self/exe links to the running binary; canonicalPath() follows the link and gives the
    // folder without the file name.
    EXPECT_EQ(UComVar::MyExePath, QFileInfo("/proc/self/exe").canonicalPath());
    EXPECT_EQ(UComVar::MyHelpPath, UComVar::MyExePath + "/Help");
}

TEST(EnvFormat, FixedRegionalSetAfterStart) {
    // Emptied first, because the set already has these values before start-up. What is checked
    // below must therefore come from creating the ProgramFolder.
    UComVar::RusFmtSet = {};
    ProgramFolder home;
    const auto& f = UComVar::RusFmtSet;
    EXPECT_EQ(f.DecimalSeparator, QChar(u','));
    EXPECT_EQ(f.ThousandSeparator, QChar(u' '));
    EXPECT_EQ(f.CurrencyDecimals, 2);
    EXPECT_EQ(f.CurrencyString, "R$");
    EXPECT_EQ(f.DateSeparator, QChar(u'.'));
    EXPECT_EQ(f.ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(f.LongDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(f.TimeSeparator, QChar(u':'));
    // In these patterns nn means minutes and mm is kept for the month.
    EXPECT_EQ(f.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(f.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(f.TimeAMString, "AM");
    EXPECT_EQ(f.TimePMString, "PM");

    // The comma is read as the decimal separator of the set checked above.
    EXPECT_DOUBLE_EQ(SysUtils::StrToFloat("3,5"), 3.5);
    platform::ui::ScriptedUi ui;
    // Day and month have one digit here, so the result also shows the padding with zeros.
    ui.setToday(QDate(2026, 3, 7));
    EXPECT_EQ(SysUtils::DateToStr(SysUtils::Date()), "07.03.2026");
}

TEST(EnvStartValues, SetVarFillsPathsAndTreeDefaults) {
    UGlVar::ResetForTests();
    ProgramFolder home;
    // These values differ from the expected ones, so the checks fail if SetVar merely leaves old
    // state alone.
    UGlVar::AppRec.ShowGoodInfoWindows = true;
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    UGlVar::HistCurrItemNo = 5;
    UGlVar::TreeRec.Selected = true;
    UGlVar::TreeRec.SelNodeText = "old";
    // Picture width and height come first, then canvas width and height; four different numbers
    // make swapped arguments visible.
    UGlVar::SetVar(16, 18, 640, 480);

    EXPECT_EQ(UGlVar::HowCloseMainForm, UGlVar::tpcWithMessage);
    EXPECT_FALSE(UGlVar::AppRec.ShowGoodInfoWindows);
    EXPECT_EQ(UComVar::MyExePath, home.path());
    EXPECT_EQ(UGlVar::NsiGtkPath, home.file("NsiGtk"));
    EXPECT_EQ(UGlVar::RqDataFile, home.file("Data.001"));
    EXPECT_EQ(UGlVar::HistCurrItemNo, -1);

    const auto& t = UGlVar::TreeRec;
    EXPECT_EQ(t.TopOtstup, 2);
    EXPECT_EQ(t.NodeOtstup, 17);
    EXPECT_EQ(t.PictureWidth, 16);
    EXPECT_EQ(t.PictureHeight, 18);
    EXPECT_EQ(t.PictureOtstup, 5);
    EXPECT_EQ(t.HolstColor, 13234643);
    EXPECT_EQ(t.HolstWidth, 640);
    EXPECT_EQ(t.HolstHeight, 480);
    EXPECT_EQ(t.VertNodeOtstup, 4);
    EXPECT_EQ(t.SelNodeColor, 12615808);
    EXPECT_EQ(t.SelNodeHolderNo, -1);
    EXPECT_EQ(t.MouseWheelStep, 1);
    EXPECT_EQ(t.PageSrollCount, 10);
    EXPECT_EQ(t.CopyNodeHolderNo, -1);
    EXPECT_TRUE(t.TreeNeedPaint);
    EXPECT_FALSE(t.Selected || t.ScrollDown || t.ScrollUp || t.IsNodeCopy || t.IsNodeCut);
    EXPECT_TRUE(t.SelNodeText.isEmpty());
    EXPECT_EQ(t.FolderFont, (UGlVar::TFontRef{"Times New Roman", 12, true, false, false, 0}));
    EXPECT_EQ(t.DocsFont, (UGlVar::TFontRef{"Times New Roman", 10, false, false, false, 0}));
    EXPECT_EQ(t.SelNodeFont, (UGlVar::TFontRef{"", 0, false, false, false, 16777215}));

    // Running over all byte values also catches the neighbours 90 and 100, which must stay outside
    // the set.
    for (int kind = 0; kind < 256; ++kind)
        EXPECT_EQ(UGlVar::MyFoldersTag.contains(kind), kind >= 91 && kind <= 99) << kind;
    // The globals outlive the test, so they are put back for whatever runs next in the same
    // process.
    UGlVar::ResetForTests();
}

TEST(EnvAge, DaysFromDataVersionAndBuildDates) {
    platform::ui::ScriptedUi ui;
    ui.setToday(QDate(2026, 3, 1));
    struct Case {
        const char* date;
        int days; // -99: unreadable
    };
    // Counted back from 01.03.2026: 31.12.2025 is 1 + 31 + 28 = 60 days away. A two-digit year and
    // outer blanks are accepted, a date one day ahead gives -1, and a day missing from the
    // calendar counts as unreadable.
    const Case cases[] = {
        {"01.03.2026", 0},  {"31.12.2025", 60}, {"1.1.26", 59},      {" 01.03.2026 ", 0},
        {"02.03.2026", -1}, {"", -99},          {"31.02.2026", -99}, {"garbage", -99},
    };
    const QString savedVers = UGlVar::VersDate;
    for (const auto& c : cases) {
        EXPECT_EQ(UGlVar::DaysSinceDate(c.date, -99), c.days) << c.date;
        UGlVar::VersDate = c.date;
        // CheckIsOldVersion has no separate result for an unreadable date: it gives 0, the same as
        // for data dated today. A future date stays negative.
        EXPECT_EQ(UGlVar::CheckIsOldVersion(), c.days == -99 ? 0 : c.days) << c.date;
    }
    UGlVar::VersDate = savedVers;

    // Qt's own pattern needs MM for the month, unlike the "dd.mm.yyyy" of the regional set.
    const QDate build = QDate::fromString(UGlVar::BuildDate, "dd.MM.yyyy");
    ASSERT_TRUE(build.isValid());
    // Today is derived from the build date, so the result does not depend on when the program was
    // built or the test is run.
    ui.setToday(build.addDays(61));
    EXPECT_EQ(UGlVar::CheckIsOldBuild(), 61);
}

// The folder hangs on the user's home, not on KORDO_HOME, so no ProgramFolder is needed here.
TEST(EnvWorkFolder, IsAFolderOfTheUsersHome) {
    EXPECT_EQ(UGlVar::GetWorkFileFolder(), QDir::homePath() + "/Kordo-files");
}
