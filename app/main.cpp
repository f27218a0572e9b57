// The program's entry point: a second start of the same program folder hands its command line to
// the program that runs already (or is starting) and ends. Otherwise each subsystem installs its entries into
// the main window's hook object, then the main window is created, which starts the program, and the window
// framework's message loop runs until that window closes.

#include "app/ScreenshotMode.h"
#include "authoring/ui/AuthoringCommands.h"
#include "calculator/ui/CalculatorCommands.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/ui/MainWindowHooks.h"
#include "foundation/ui/QtUi.h"
#include "platform/html/DocumentThreads.h"
#include "shell/KordoCommands.h"
#include "shell/ui/HintDelays.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/ui/TariffCommands.h"
#include "viewer/ui/ViewerCommands.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ui::nameRussianToQtBeforeApplication();
    QApplication app(argc, argv);
    // The viewer's background builds end after every window and before the application goes.
    platform::html::DocumentThreadsGuard documentThreads;
    platform::ui::restoreRegionalSettingsAfterApplication();
    // Nothing of the program folder is read or written before this point.
    UComVar::SetComVar();
    // The folder is taken before anything slow is done, so that of two starts in the same instant
    // one runs and the other hands its command line over.
    switch (KordoCommands::TakeProgramFolder(UComVar::MyExePath, QApplication::arguments())) {
    case KordoCommands::TStartDecision::RunHere:
        break;
    case KordoCommands::TStartDecision::HandedOver:
        return 0;
    case KordoCommands::TStartDecision::GiveUp:
        return 1;
    }
    HintDelays::Install(app);
    QApplication::setApplicationName(QStringLiteral("Таргелон"));
    platform::ui::installQtUi();

    // One installer per subsystem. The shell's own installer runs inside the main window's
    // creation: it fills the services the main window offers and wraps the goods-card and unit
    // entries in the main window's rules; it fills no other subsystem's entry.
    MainWindowHooks hooks;
    KordoViewer::InstallViewerCommands(hooks);
    KordoTariff::InstallTariffCommands(hooks);
    KordoCalculator::InstallCalculatorCommands(hooks);
    KordoAuthoring::InstallAuthoringCommands(hooks);

    TfrmKordo frm(QApplication::arguments(), std::move(hooks));
    if (!frm.Started())
        return 1;
    frm.show();
    InstallScreenshotMode(frm);
    return QApplication::exec();
}
