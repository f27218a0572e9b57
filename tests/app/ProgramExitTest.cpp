// Exit ends the program: closing the main window closes every other window and the message loop
// ends, whatever window was open; "ImmediatelyClose" does it without the question also while the
// question or another modal box is open.

#include "ProgramWindows.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/QtUi.h"
#include "tests/common/ProgramViewerHub.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerHub.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <functional>

namespace {

using KordoTest::ProgramWindowsTest;

// Runs the application's message loop with step posted to it; the loop's exit code, or -1 when it
// did not end within the time.
int runMessageLoop(const std::function<void()>& step, int ms = 30000) {
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(-1);
    });
    guard.start(ms);
    QTimer::singleShot(0, step);
    const int code = QApplication::exec();
    return timedOut ? -1 : code;
}

// Each window that stays open beside the main window, opened by its command.
struct OpenWindow {
    const char* name; // the window's object name
    std::function<void(TfrmKordo&)> open;
};

// Cases show by name in test listings, not as bytes.
void PrintTo(const OpenWindow& w, std::ostream* os) {
    *os << w.name;
}

void showDocument(TfrmKordo& frm, bool extraWindow) {
    frm.hooks.ShowNodeFile(QStringLiteral("RQ000105.htm"), extraWindow);
}

using KordoTest::trigger;

void selectGoodsCode(TfrmKordo& frm) {
    ASSERT_TRUE(frm.Tree.FindKodTNVED10FromTree(QStringLiteral("8703231981"), false));
    frm.ActTreeUpdate();
}

const OpenWindow Windows[] = {
    {"frmDocView", [](TfrmKordo& f) { showDocument(f, false); }},
    {"frmPeViewer",
     [](TfrmKordo& f) {
         showDocument(f, false);
         ViewerHub* hub = KordoTest::ProgramViewerHub();
         ASSERT_TRUE(hub);
         hub->ShowPrevEdit(hub->DocView()->panel(), QStringLiteral("<p>Прежняя редакция</p>"));
     }},
    {"FrameViewForm1", [](TfrmKordo& f) { showDocument(f, true); }},
    {"frmGoodInfo",
     [](TfrmKordo& f) {
         selectGoodsCode(f);
         trigger(f, "btnGoodInfo");
     }},
    {"frmSearch", [](TfrmKordo& f) { trigger(f, "btnSearchDoc"); }},
    {"frmSearchKodHistory", [](TfrmKordo& f) { trigger(f, "btnSearchKod"); }},
    {"frmTreeTool", [](TfrmKordo& f) { trigger(f, "SpeedButton7"); }},
    {"frmHeapSt", [](TfrmKordo& f) { trigger(f, "SpeedButton17"); }},
};

class ExitWithWindowOpen : public ProgramWindowsTest, public ::testing::WithParamInterface<OpenWindow> {};

TEST_P(ExitWithWindowOpen, ClosesEveryWindowAndEndsTheMessageLoop) {
    startProgram();
    GetParam().open(*frm);
    ASSERT_TRUE(visibleWindows().contains(QLatin1StringView(GetParam().name)))
        << visibleWindows().join(QLatin1Char(' ')).toStdString();

    ui.answerNext(true); // "Завершить работу с программой?"
    EXPECT_EQ(runMessageLoop([this] { trigger(*frm, "N9"); }), 0);
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Завершить работу с программой?")});
    EXPECT_EQ(visibleWindows(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(file("Setup.ini")));
}

INSTANTIATE_TEST_SUITE_P(EachWindow, ExitWithWindowOpen, ::testing::ValuesIn(Windows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramWindowsTest, ExitWithEveryWindowOpenClosesThemAll) {
    startProgram();
    for (const OpenWindow& w : Windows)
        w.open(*frm);
    const QStringList open = visibleWindows();
    for (const OpenWindow& w : Windows)
        EXPECT_TRUE(open.contains(QLatin1StringView(w.name)))
            << w.name << ": " << open.join(' ').toStdString();

    ui.answerNext(true);
    EXPECT_EQ(runMessageLoop([this] { trigger(*frm, "btnExit"); }), 0);
    EXPECT_EQ(visibleWindows(), QStringList());
}

TEST_F(ProgramWindowsTest, AnsweredNoTheProgramGoesOnWithItsWindows) {
    startProgram();
    trigger(*frm, "btnSearchDoc");
    ui.answerNext(false);
    trigger(*frm, "N9");
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(visibleWindows().contains(QStringLiteral("frmSearch")));
    EXPECT_FALSE(QFileInfo::exists(file("BookMark.bkm")));
}

// ---- "ImmediatelyClose" while a modal box is open

// A modal box of the program, opened by its command; the command does not return while the box
// is open.
struct ModalBox {
    const char* name;
    std::function<void(TfrmKordo&)> open;
};

void PrintTo(const ModalBox& b, std::ostream* os) {
    *os << b.name;
}

const ModalBox Boxes[] = {
    {"ExitQuestion", [](TfrmKordo& f) { trigger(f, "N9"); }},
    {"Calculator", [](TfrmKordo& f) { trigger(f, "btnCalcPay"); }},
    {"Register", [](TfrmKordo& f) { trigger(f, "btnShowRtc"); }},
    {"Settings", [](TfrmKordo& f) { trigger(f, "miParam"); }},
    {"About", [](TfrmKordo& f) { trigger(f, "N20"); }},
    {"DocumentList",
     [](TfrmKordo& f) {
         showDocument(f, true);
         KordoTest::ProgramViewerHub()->btnFrameDocListClick();
     }},
    {"Message", [](TfrmKordo& f) { trigger(f, "N54"); }}, // no change history in the folder
};

class ImmediatelyCloseUnderModalBox : public ProgramWindowsTest,
                                      public ::testing::WithParamInterface<ModalBox> {};

TEST_P(ImmediatelyCloseUnderModalBox, ClosesTheBoxAndTheProgramWithoutTheQuestion) {
    startProgram();
    // Real message boxes from here on: the exit question is one of the boxes.
    platform::ui::QtMessages boxes;
    platform::ui::setMessages(&boxes);

    // Once the box is up, the sibling program's command comes from another process.
    QProcess send;
    send.setProgram(QStringLiteral(KORDO_SEND_PROGRAM));
    send.setArguments({"--socket-folder", sockets.path(), "ImmediatelyClose"});
    QString modal;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget();
            box && send.state() == QProcess::NotRunning && modal.isEmpty()) {
            modal = QString::fromLatin1(box->metaObject()->className());
            send.start();
        }
    });
    watch.start(50);

    const int code = runMessageLoop([this] { GetParam().open(*frm); });
    watch.stop();
    platform::ui::setMessages(&ui);
    send.waitForFinished(10000);

    EXPECT_FALSE(modal.isEmpty()) << "no modal box opened";
    EXPECT_EQ(QString::fromUtf8(send.readAllStandardOutput()).trimmed(), QStringLiteral("result 1"));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(visibleWindows(), QStringList());
    EXPECT_EQ(UGlVar::HowCloseMainForm, UGlVar::tpcWithOutMessage);
    EXPECT_TRUE(QFileInfo::exists(file("Setup.ini"))); // the exit's work was done
}

INSTANTIATE_TEST_SUITE_P(EachBox, ImmediatelyCloseUnderModalBox, ::testing::ValuesIn(Boxes),
                         [](const auto& info) { return std::string(info.param.name); });

// The built program run as a user runs it, here in its picture mode: it opens a document in the
// viewer (the document it showed before is freed off the window's thread), pictures its
// windows and exits normally.
TEST_F(ProgramWindowsTest, TheProgramEndsNormallyAfterShowingADocument) {
    QProcess program;
    program.setProcessEnvironment(KordoTest::programEnvironment(home.path(), sockets.path(),
                                                                home.filePath(QStringLiteral("main.png")),
                                                                QStringLiteral("RQ000101.htm")));
    program.start(QStringLiteral(KORDO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program runs on";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("main-viewer.png"))).size() > 0);
}

} // namespace
