// Program environment routines of ptAppFun: window places, integer keys of settings files,
// the wait cursor and starting other programs.

#include "tests/common/ProgramFolder.h"

#include "foundation/ptAppFun.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ScriptedUi.h"

#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Waits for a file that a started process writes.
bool waitForFile(const QString& path) {
    for (int i = 0; i < 250; ++i) {
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST(EnvPlacement, CorrectionRules) {
    const int sw = 1024, sh = 768;
    struct Case {
        int top, left, height, width;
        int eTop, eLeft, eHeight, eWidth;
    };
    const Case cases[] = {
        {-5, 10, 50, 300, 0, 10, 100, 300},                       // above the screen, too low
        {10, sw - 25, 200, 99, 10, 0, 200, 100},                  // at the right edge
        {sh - 26, sw - 26, 100, 100, sh - 26, sw - 26, 100, 100}, // last places kept
        {sh - 25, -1, 500, 500, 0, 0, 500, 500},
        {0, 0, 0, 0, 0, 0, 100, 100},
    };
    for (const auto& c : cases) {
        int top = c.top, left = c.left, height = c.height, width = c.width;
        ptAppFun::CorrectFormPlacement(top, left, height, width, sw, sh);
        EXPECT_EQ(top, c.eTop);
        EXPECT_EQ(left, c.eLeft);
        EXPECT_EQ(height, c.eHeight);
        EXPECT_EQ(width, c.eWidth);

        top = c.top, left = c.left;
        ptAppFun::CorrectFormPlacementOnly(top, left, sw, sh);
        EXPECT_EQ(top, c.eTop);
        EXPECT_EQ(left, c.eLeft);
    }
}

namespace {

// The screens the placement tests fit windows into.
const QRect xga(0, 0, 1024, 768), sxga(0, 0, 1280, 1024), fullHd(0, 0, 1920, 1080);
const QRect underPanel(0, 27, 1024, 741);    // a desktop panel along the top
const QRect rightScreen(1280, 0, 1024, 768); // the second of two screens

} // namespace

// Left and Top place the frame, Width and Height the inside; a window that fits stays where it is,
// one that reaches past an edge moves in, one larger than the area shrinks to it.
TEST(EnvPlacement, FitIntoAvailableAreaOverScreensAndSavedPlaces) {
    const QMargins none, frame(4, 30, 4, 4);
    struct Case {
        const char* what;
        QRect area;
        QMargins frame;
        ptAppFun::TFormPlace saved, fitted; // Left, Top, Height, Width
    };
    const Case cases[] = {
        {"main window's designed place on a big screen",
         fullHd,
         none,
         {604, 286, 498, 912},
         {604, 286, 498, 912}},
        {"main window's designed place on 1024x768", xga, none, {604, 286, 498, 912}, {112, 270, 498, 912}},
        {"the same with a frame", xga, frame, {604, 286, 498, 912}, {104, 236, 498, 912}},
        {"calculator saved on 1280x1024, back on 1024x768",
         xga,
         none,
         {700, 300, 640, 760},
         {264, 128, 640, 760}},
        {"saved larger than the screen", xga, none, {10, 10, 900, 1200}, {0, 0, 768, 1024}},
        {"larger than the screen, with a frame", xga, frame, {10, 10, 900, 1200}, {0, 0, 734, 1016}},
        {"saved where the screen fits it", sxga, none, {700, 300, 640, 560}, {700, 300, 640, 560}},
        {"above and left of the screen", xga, none, {-300, -50, 200, 300}, {0, 0, 200, 300}},
        {"under a top panel", underPanel, none, {100, 0, 400, 300}, {100, 27, 400, 300}},
        {"taller than the area under a panel", underPanel, none, {100, 0, 768, 300}, {100, 27, 741, 300}},
        {"on the second screen, past its right edge",
         rightScreen,
         none,
         {2200, 100, 300, 400},
         {1904, 100, 300, 400}},
        {"on the second screen, left of it", rightScreen, none, {1000, 100, 300, 400}, {1280, 100, 300, 400}},
        {"fits exactly", xga, none, {0, 0, 768, 1024}, {0, 0, 768, 1024}},
        {"no screen: unchanged", QRect(), none, {5000, 5000, 10, 10}, {5000, 5000, 10, 10}},
    };
    for (const Case& c : cases) {
        ptAppFun::TFormPlace p = c.saved;
        ptAppFun::FitFormPlaceIntoArea(p, c.area, c.frame);
        EXPECT_EQ(QRect(p.Left, p.Top, p.Width, p.Height),
                  QRect(c.fitted.Left, c.fitted.Top, c.fitted.Width, c.fitted.Height))
            << c.what;
        if (!c.area.isEmpty()) {
            const QRect outer(p.Left, p.Top, p.Width + c.frame.left() + c.frame.right(),
                              p.Height + c.frame.top() + c.frame.bottom());
            EXPECT_TRUE(c.area.contains(outer)) << c.what;
        }
    }
}

// A kept place is the window's inside. A window placed before it is shown keeps its inside where it
// was put, and the desktop draws the frame around it (here a fake frame: openbox's, and a thicker
// one); the place saved at exit is the inside again. A place that fits comes back unchanged after
// any number of restarts; one that does not is fitted once, frame and title bar wholly within the
// available area, and then kept.
TEST(EnvPlacement, KeptInsidePlaceSurvivesRestartsWithAFrame) {
    const QMargins openbox(1, 20, 1, 1), thick(4, 30, 4, 4);
    const ptAppFun::TFormPlace saved[] = {
        {604, 286, 498, 912}, // the main window's designed place
        {700, 300, 640, 760}, // the calculator saved on 1280x1024
        {50, 30, 1000, 1800}, // a window saved on a 1800x1000 screen
        {0, 0, 768, 1024},    // a whole screen's inside
        {1500, 25, 300, 400}, // on the second screen's top edge
        {100, 21, 300, 400},  // just below a frame's height
        {-300, -50, 200, 300},
    };
    for (const QRect& area : {xga, sxga, fullHd, underPanel, rightScreen}) {
        for (const QMargins& frame : {openbox, thick}) {
            for (const ptAppFun::TFormPlace& s : saved) {
                const QString what = QStringLiteral("(%1,%2 %3x%4) on %5,%6 %7x%8, frame top %9")
                                         .arg(s.Left)
                                         .arg(s.Top)
                                         .arg(s.Width)
                                         .arg(s.Height)
                                         .arg(area.x())
                                         .arg(area.y())
                                         .arg(area.width())
                                         .arg(area.height())
                                         .arg(frame.top());
                ptAppFun::TFormPlace place = s;
                for (int restart = 0; restart < 3; ++restart) {
                    ptAppFun::TFormPlace restored = place;
                    ptAppFun::FitFormInsideIntoArea(restored, area, frame);
                    const QRect inside(restored.Left, restored.Top, restored.Width, restored.Height);
                    EXPECT_TRUE(area.contains(inside.marginsAdded(frame))) << qPrintable(what);
                    if (area.contains(QRect(s.Left, s.Top, s.Width, s.Height).marginsAdded(frame))) {
                        EXPECT_EQ(inside, QRect(s.Left, s.Top, s.Width, s.Height)) << qPrintable(what);
                    }
                    if (restart > 0) { // the second and later starts keep the place saved at exit
                        EXPECT_EQ(inside, QRect(place.Left, place.Top, place.Width, place.Height))
                            << qPrintable(what);
                    }
                    place = restored; // saved at exit: the inside
                }
            }
        }
    }
}

TEST(EnvFormsIni, PlaceRoundTripKeepsForeignKeysAndSections) {
    ProgramFolder home;
    const QString file = ptAppFun::FormsIniFileName();
    EXPECT_EQ(file, home.file("Forms.ini"));
    ASSERT_TRUE(ProgramFolder::write(
        file, "; own notes\r\n[frmGoodInfo]\r\nDefFontSize=14\r\nTop=1\r\n[Other]\r\nX=y\r\n"));

    ASSERT_TRUE(ptAppFun::WriteFormPlace("frmGoodInfo", {11, 22, 333, 444}));
    const platform::ini::IniFile ini(file);
    EXPECT_EQ(ini.readString("Other", "X", ""), "y");
    EXPECT_EQ(ini.readInteger("frmGoodInfo", "DefFontSize", 0), 14);
    EXPECT_EQ(ini.keys("frmGoodInfo"), QStringList({"DefFontSize", "Top", "Left", "Height", "Width"}));
    EXPECT_TRUE(ProgramFolder::read(file).startsWith("; own notes"));

    ptAppFun::TFormPlace place{1, 2, 3, 4};
    ptAppFun::ReadFormPlace("FRMGOODINFO", place);
    EXPECT_EQ(place.Left, 11);
    EXPECT_EQ(place.Top, 22);
    EXPECT_EQ(place.Height, 333);
    EXPECT_EQ(place.Width, 444);

    ptAppFun::TFormPlace onlyPos{1, 2, 3, 4};
    ptAppFun::ReadFormPlace("frmGoodInfo", onlyPos, true);
    EXPECT_EQ(onlyPos.Left, 11);
    EXPECT_EQ(onlyPos.Top, 22);
    EXPECT_EQ(onlyPos.Height, 3);
    EXPECT_EQ(onlyPos.Width, 4);

    ptAppFun::TFormPlace missing{1, 2, 3, 4};
    ptAppFun::ReadFormPlace("frmNever", missing);
    EXPECT_EQ(missing.Left, 1);
    EXPECT_EQ(missing.Width, 4);
}

TEST(EnvIniInt, ReadsDefaultsForMissingAndDamagedValues) {
    ProgramFolder home;
    const QString file = home.file("CalcPay.ini");
    ASSERT_TRUE(ProgramFolder::write(file, "[Main]\r\nGood=42\r\nBad=4x2\r\nEmpty=\r\n"));
    EXPECT_EQ(ptAppFun::ReadIntFromIniFile("main", "good", file, -1), 42);
    EXPECT_EQ(ptAppFun::ReadIntFromIniFile("Main", "Bad", file, -1), -1);
    EXPECT_EQ(ptAppFun::ReadIntFromIniFile("Main", "Empty", file, -1), -1);
    EXPECT_EQ(ptAppFun::ReadIntFromIniFile("Main", "Absent", file, 7), 7);
    EXPECT_EQ(ptAppFun::ReadIntFromIniFile("Main", "Good", home.file("none.ini"), 7), 7);

    ASSERT_TRUE(ptAppFun::WriteIntToIniFile("Main", "Bad", file, -15));
    EXPECT_EQ(ptAppFun::ReadIntFromIniFile("Main", "Bad", file, 0), -15);
    EXPECT_EQ(ptAppFun::ReadIntFromIniFile("Main", "Good", file, 0), 42);

    EXPECT_FALSE(ptAppFun::WriteIntToIniFile("Main", "X", home.file("no/such/folder/a.ini"), 1));
}

TEST(EnvCursor, WaitAndDefaultGoThroughTheInstalledService) {
    platform::ui::ScriptedUi ui;
    ptAppFun::CursWait();
    EXPECT_EQ(ui.waitDepth, 1);
    ptAppFun::CursDef();
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_EQ(ui.waitCount, 1);
}

class EnvProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // Writes its argument count and arguments, one a line, to "args.txt" of its current folder.
        script = home.file("probe.sh");
        ASSERT_TRUE(ProgramFolder::write(
            script, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > args.txt.tmp\n"
                    "mv args.txt.tmp args.txt\n"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray runOutput() {
        const QString out = home.file("args.txt");
        if (!waitForFile(out))
            return "no output";
        QByteArray bytes = ProgramFolder::read(out);
        QFile::remove(out);
        return bytes;
    }
    ProgramFolder home;
    QString script;
};

TEST_F(EnvProcess, BlankParametersStartWithoutArgumentsInTheProgramFolder) {
    struct Case {
        QString params;
        QByteArray expected;
    };
    const Case cases[] = {
        {"   ", "0\n"},
        {"", "0\n"},
        {" -a  \"two words\" ", "2\n-a\ntwo words\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ptAppFun::MyCreateProcess("  " + script + " ", c.params));
        EXPECT_EQ(runOutput(), c.expected) << c.params.toStdString();
    }
}

TEST_F(EnvProcess, CommandLineIsSplitIntoProgramAndArguments) {
    ASSERT_TRUE(ptAppFun::SimpleCreateProcess(script + " x \"y z\""));
    EXPECT_EQ(runOutput(), "2\nx\ny z\n");
}

TEST_F(EnvProcess, MissingProgramIsReportedAsNotStarted) {
    EXPECT_FALSE(ptAppFun::MyCreateProcess(home.file("absent-program"), ""));
    EXPECT_FALSE(ptAppFun::MyCreateProcess("   ", "x"));
    EXPECT_FALSE(ptAppFun::SimpleCreateProcess("  "));
}
