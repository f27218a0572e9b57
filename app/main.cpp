// The program's entry point: a second start of the same program folder hands its command line to
// the program that runs already (or is starting) and ends. Otherwise each subsystem installs its entries into
// the main window's hook object, then the main window is created, which starts the program, and the window
// framework's message loop runs until that window closes. A signal asking the program to end, or the end of
// the desktop session, closes that window as the command "ImmediatelyClose" does.
//
// Once the window has closed, the user files are written: the program lets go of its folder at once, and
// ends within a bound even while the viewer still builds a page, which cannot be cancelled.

#include "app/ScreenshotMode.h"
#include "app/SubsystemCommands.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/ui/QtUi.h"
#include "platform/html/DocumentThreads.h"
#include "shell/KordoCommands.h"
#include "shell/ui/HintDelays.h"
#include "shell/ui/KordoShellCommands.h"
#include "shell/ui/SessionEnd.h"
#include "shell/ui/StartWait.h"
#include "shell/ui/TfrmKordo.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {
// How long the ending program waits for the viewer's threads once its windows are gone.
constexpr int DocumentThreadsEndMs = 300;
} // namespace

int main(int argc, char** argv) {
    platform::ui::nameRussianToQtBeforeApplication();
    QApplication app(argc, argv);
    // The viewer's background builds end after every window and before the application goes.
    platform::html::DocumentThreadsGuard documentThreads;
    platform::ui::restoreRegionalSettingsAfterApplication();
    HintDelays::Install(app);
    QApplication::setApplicationName(QStringLiteral("Таргелон"));
    platform::ui::installQtUi();
    // Nothing of the program folder is read or written before this point.
    UComVar::SetComVar();
    // The folder is taken before anything slow is done, so that of two starts in the same instant
    // one runs and the other hands its command line over; a start that waits says so.
    {
        StartWait wait(KordoCommands::TakeFolderWaitMs);
        switch (KordoCommands::TakeProgramFolder(UComVar::MyExePath, QApplication::arguments(),
                                                 KordoCommands::TakeFolderWaitMs,
                                                 [&wait](qint64 waitedMs) { wait.waited(waitedMs); })) {
        case KordoCommands::TStartDecision::RunHere:
            break;
        case KordoCommands::TStartDecision::HandedOver:
            return 0;
        case KordoCommands::TStartDecision::GiveUp:
            wait.gaveUp();
            return 1;
        }
    }
    SessionEnd sessionEnd;

    TfrmKordo frm(QApplication::arguments(), EverySubsystemsCommands());
    if (!frm.Started())
        return 1;
    sessionEnd.setWindow(&frm);
    frm.show();
    InstallScreenshotMode(frm);
    const int code = QApplication::exec();
    KordoShell::LetGoOfProgramFolder(frm);
    if (!platform::html::EndDocumentThreads(DocumentThreadsEndMs)) {
        // A page still being built uses what the application owns: the process ends here, with
        // what it wrote to its outputs.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
