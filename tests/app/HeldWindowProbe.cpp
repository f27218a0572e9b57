// A program made as the real one is (the application, the guard of the document threads, the end
// of the session, the main window with every subsystem's entries) whose window thread is then held
// in its viewer, as a layout that never ends holds it:
//   kordo-held-probe GOODS_CODE DOCUMENT
// On the program folder of KORDO_HOME it goes to the goods code in the tree, opens the archive
// entry DOCUMENT in the viewer as a click on the code's row does (a line of the viewing history),
// confirms the settings dialog with 7 rows to a wheel notch, and then holds the window thread in
// the viewer's next resize for ever. It prints "held" as it begins to hold. Messages and questions
// are recorded, not shown.

#include "app/SubsystemCommands.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlViewer.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/ui/KordoTreeView.h"
#include "shell/ui/SessionEnd.h"
#include "shell/ui/TfrmKordo.h"
#include "shell/ui/TfrmParam.h"

#include <QApplication>
#include <QSpinBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Holds the thread that resizes the watched widget: it never returns.
class HoldOnResize : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Resize)
            return false;
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::html::DocumentThreadsGuard documentThreads;
    if (argc < 3) {
        std::fprintf(stderr, "usage: kordo-held-probe GOODS_CODE DOCUMENT\n");
        return 2;
    }
    const QString code = QString::fromLocal8Bit(argv[1]);
    const QString document = QString::fromLocal8Bit(argv[2]);
    platform::ui::ScriptedUi ui;
    UComVar::SetComVar();
    SessionEnd sessionEnd;

    TfrmKordo frm({QStringLiteral("kordo")}, EverySubsystemsCommands());
    if (!frm.Started())
        return 1;
    sessionEnd.setWindow(&frm);
    frm.show();

    HoldOnResize hold;
    QTimer::singleShot(0, &frm, [&] {
        if (!frm.Tree.FindKodTNVED10FromTree(code, false)) {
            std::fprintf(stderr, "the code %s is not in the tree\n", qPrintable(code));
            std::_Exit(2);
        }
        emit frm.TreeView->documentRequested(document, false);
        {
            TfrmParam settings(frm.shellState);
            settings.edMouseWheelStep->setValue(7);
            settings.BtnOKClick();
        }
        auto* view = frm.findChild<QWidget*>(QStringLiteral("frmDocView"));
        auto* viewer = view ? view->findChild<platform::html::HtmlViewer*>() : nullptr;
        if (!viewer) {
            std::fprintf(stderr, "the viewer did not open\n");
            std::_Exit(2);
        }
        viewer->installEventFilter(&hold);
        QTimer::singleShot(100, view, [view] { view->resize(view->width() + 40, view->height() + 40); });
    });
    return QApplication::exec();
}
