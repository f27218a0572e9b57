/*
 * Fills the main window's debug panel and debug menu with controls that run commands on the tree.
 * InstallAuthoringCommands only stores a callback; the controls are built when that callback runs
 * with the panel, the menu and the update action. Each run makes one TreeEditCommands and one
 * ToolWindows, which the click handlers hold by shared pointer, so they live as long as a control
 * that uses them. Editing clicks go to TreeEditCommands, queries go to NodeQueryCommands with the
 * tree as it stands at the click, and the remaining handlers mostly open a window themselves.
 */
#include "authoring/ui/AuthoringCommands.h"

#include "authoring/TestCommand.h"
#include "authoring/ui/NodeQueryCommands.h"
#include "authoring/ui/TfrmHeapSt.h"
#include "authoring/ui/TfrmNodeInfo.h"
#include "authoring/ui/TfrmSSpiski.h"
#include "authoring/ui/TfrmSl.h"
#include "authoring/ui/TfrmTreeTool.h"
#include "authoring/ui/TreeEditCommands.h"
#include "foundation/UGlVar.h"
#include "foundation/ui/LazyStandardIcon.h"
#include "foundation/ui/NamedControl.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace KordoAuthoring {

namespace {

// The windows of the tools that live on after their command: made on first use.
struct ToolWindows {
    // QPointer becomes null when the window is destroyed, for instance together with its parent,
    // so the next click makes a new window instead of using a dangling pointer.
    QPointer<TfrmTreeTool> treeTool;
    QPointer<TfrmHeapSt> heapSt;
};

// A click into the identifier field selects its whole text.
class SelectAllOnClick : public QObject {
public:
    using QObject::QObject;

protected:
    // The filter sees the press before the field does. Selecting at once would be undone when the
    // field handles the press and places its cursor, so the selection is queued with a zero timer
    // and runs after that. The field is the timer's context, so nothing runs if it is destroyed
    // meanwhile.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
        // False lets the press go on to the field, which still needs it to take the focus.
        return false;
    }
};

// The owner is both the parent of the action and the context of the connection, so both end with
// it. The name becomes the object name and must be Latin-1. The action is not yet visible
// anywhere: the caller adds it to a panel or menu.
QAction* action(QObject* owner, const char* name, const QString& text, const std::function<void()>& run) {
    auto* a = new QAction(text, owner);
    a->setObjectName(QLatin1StringView(name));
    QObject::connect(a, &QAction::triggered, owner, [run] { run(); });
    return a;
}

void fillPanel(QToolBar* panel, const std::shared_ptr<const MainWindowServices>& services,
               const std::shared_ptr<TreeEditCommands>& edit, const std::shared_ptr<ToolWindows>& windows) {
    QStyle* style = panel->style();
    // Captures by reference because it is used only inside fillPanel. The click handler made
    // within it outlives this function and therefore copies the shared pointer and the member
    // pointer.
    auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon,
                      void (TreeEditCommands::*command)()) {
        QAction* a = action(panel, name, hint, [edit, command] { ((*edit).*command)(); });
        a->setIcon(LazyStandardIcon(style, icon));
        panel->addAction(a);
        return a;
    };
    button("btnLoadSlHolderFromFile", QStringLiteral("Загрузить дерево из файла ExePath\\Kordo.slf"),
           QStyle::SP_DialogOpenButton, &TreeEditCommands::btnLoadSlHolderFromFileClick);
    button("SpeedButton13",
           QStringLiteral(
               "Сохранить дерево в файле ExePath\\Kordo.slf\nПри этом сначала оригинальный Kordo.slf "
               "переименовывается по\nвремени сохранения, а затем создается новый Kordo.slf с учетом\n"
               "внеменных изменений"),
           QStyle::SP_DialogSaveButton, &TreeEditCommands::SpeedButton13Click);
    button("SpeedButton14", QStringLiteral("Обновить дерево (Перезагрузить верхний уровень)"),
           QStyle::SP_BrowserReload, &TreeEditCommands::SpeedButton14Click);
    panel->addSeparator();
    button("btnAddNode", QStringLiteral("Добавить узел"), QStyle::SP_FileIcon,
           &TreeEditCommands::btnAddNodeClick);
    button("btnAddChildNode", QStringLiteral("Добавить дочерний узел"), QStyle::SP_FileDialogNewFolder,
           &TreeEditCommands::btnAddChildNodeClick);
    button("btnDelNode", QStringLiteral("Удалить текущий узел"), QStyle::SP_TrashIcon,
           &TreeEditCommands::btnDelNodeClick);
    button("SpeedButton12", QStringLiteral("Редактировать узел"), QStyle::SP_FileDialogDetailedView,
           &TreeEditCommands::SpeedButton12Click);
    panel->addSeparator();
    button("SpeedButton9", QStringLiteral("Скопировать узел"), QStyle::SP_DialogApplyButton,
           &TreeEditCommands::SpeedButton9Click);
    button("SpeedButton11", QStringLiteral("Вырезать узел"), QStyle::SP_DialogDiscardButton,
           &TreeEditCommands::SpeedButton11Click);
    button("SpeedButton10", QStringLiteral("Вставить узел, как дочерний"), QStyle::SP_ArrowRight,
           &TreeEditCommands::SpeedButton10Click);
    button("SpeedButton16", QStringLiteral("Вставить узел за текущим узлом"), QStyle::SP_ArrowDown,
           &TreeEditCommands::SpeedButton16Click);
    button("SpeedButton5", QStringLiteral("Документ вверх"), QStyle::SP_ArrowUp,
           &TreeEditCommands::SpeedButton5Click);
    button("SpeedButton6", QStringLiteral("Документ вниз"), QStyle::SP_ArrowDown,
           &TreeEditCommands::SpeedButton6Click);
    panel->addSeparator();

    // The window is made on the first click and reused afterwards, so it keeps its state between
    // uses.
    QAction* treeTool = action(panel, "SpeedButton7", QString(), [services, windows] {
        if (!windows->treeTool)
            windows->treeTool = new TfrmTreeTool(services, services->mainWindow);
        // Clears only the minimized bit, as show() alone would leave a minimized window minimized.
        // A window that is both minimized and maximized comes back maximized.
        windows->treeTool->setWindowState(windows->treeTool->windowState() & ~Qt::WindowMinimized);
        windows->treeTool->show();
        windows->treeTool->raise();
    });
    treeTool->setIcon(LazyStandardIcon(style, QStyle::SP_FileDialogListView));
    panel->addAction(treeTool);
    QAction* neighbours =
        action(panel, "SpeedButton19", QStringLiteral("Показать соседние элементы"), [services] {
            const UGlVar::TTreeRec& t = UGlVar::TreeRec;
            // The check for SlHolder must come before the dialog is made, since the pointer is
            // dereferenced for it. Without a selection SelNodeHolderNo would name no current node.
            if (!t.Selected || !services->tree.SlHolder)
                return;
            TfrmSl dlg(services->mainWindow, *services->tree.SlHolder, t.SelNodeHolderNo);
            dlg.exec();
        });
    neighbours->setIcon(LazyStandardIcon(style, QStyle::SP_FileDialogContentsView));
    panel->addAction(neighbours);
    QAction* memory =
        action(panel, "SpeedButton17", QStringLiteral("показать менеджер памяти"), [services, windows] {
            // Closing this window with its own button only hides it, so the pointer normally stays
            // set and the same window is shown again.
            if (!windows->heapSt)
                windows->heapSt = new TfrmHeapSt(services->mainWindow);
            windows->heapSt->show();
            windows->heapSt->raise();
        });
    memory->setIcon(LazyStandardIcon(style, QStyle::SP_DriveHDIcon));
    panel->addAction(memory);
    // The action has no icon, so the toolbar button shows its text. The handler needs no services
    // because the query reads only global records.
    panel->addAction(
        action(panel, "SpeedButton8", QStringLiteral("T"), [] { NodeQueryCommands::ShowUnitCodes(); }));

    auto* edSearchID = named<QLineEdit>(panel, "edSearchID", QStringLiteral("Поиск ID"));
    edSearchID->setMaximumWidth(110);
    // Installing a filter does not pass ownership; making the filter a child of the field frees it
    // with the field.
    edSearchID->installEventFilter(new SelectAllOnClick(edSearchID));
    // The raw pointer to the field is valid in the handler because the field is also the
    // connection's context. FindID is tested at each Enter, and without it the key does nothing.
    QObject::connect(edSearchID, &QLineEdit::returnPressed, edSearchID, [services, edSearchID] {
        if (services->tree.FindID)
            services->tree.FindID(edSearchID->text());
    });
    panel->addWidget(edSearchID);
}

void fillDebugMenu(QMenu* menu, const std::shared_ptr<const MainWindowServices>& services,
                   const std::shared_ptr<TreeEditCommands>& edit) {
    // The menu passed in owns the action, so entries of the submenu belong to the submenu and not
    // to the main debug menu.
    auto item = [&](QMenu* m, const char* name, const QString& text, const std::function<void()>& run) {
        m->addAction(action(m, name, text, run));
    };
    // The explicit return type matters: without it the lambda would return a copy of the tree
    // structure. Each handler copies this lambda, and with it the shared pointer, and calls it on
    // the click, so queries see the current lists and not those from when the menu was built.
    auto tree = [services]() -> const MainWindowTree& { return services->tree; };
    item(menu, "miSaveSlHolder", QStringLiteral("Сохранить список SlHolder в файле"),
         [edit] { edit->SaveSlHolderToCurrentFolder(); });
    item(menu, "miLoadSlHolder", QStringLiteral("Загрузить список из файла"),
         [edit] { edit->LoadSlHolderFromCurrentFolder(); });
    menu->addSeparator();
    item(menu, "miTest", QStringLiteral("TEST"), [] { TestCommand::Run(); });
    item(menu, "miSlPaintCount", QStringLiteral("SlPaint.Count"),
         [tree] { NodeQueryCommands::SlPaintCount(tree()); });
    item(menu, "miRootParent", QStringLiteral("Показать корневого родителя узла"),
         [tree] { NodeQueryCommands::ShowRootParent(tree()); });
    item(menu, "miParent", QStringLiteral("Показать родителя узла"),
         [tree] { NodeQueryCommands::ShowParent(tree()); });
    item(menu, "miAllParents", QStringLiteral("Показать всех родителей узла"),
         [tree] { NodeQueryCommands::ShowAllParents(tree()); });
    QMenu* info = menu->addMenu(QStringLiteral("Информация"));
    info->setObjectName(QStringLiteral("mnNodeChildren"));
    item(info, "miHasChild", QStringLiteral("Есть дочерние узлы?"),
         [tree] { NodeQueryCommands::HasChild(tree()); });
    item(info, "miNodeChild", QStringLiteral("Показать дочерние узлы верхнего уровня"),
         [tree] { NodeQueryCommands::ShowNodeChild(tree()); });
    item(info, "miAllChild", QStringLiteral("Показать все дочерние узлы"),
         [tree] { NodeQueryCommands::ShowAllChild(tree()); });
    // The dialog is a local object: exec() blocks until it closes, then it is destroyed, so each
    // use reads the node afresh.
    item(menu, "miNodeInfo", QStringLiteral("Показать сводную информацию об узле"), [services] {
        TfrmNodeInfo dlg(services->mainWindow);
        dlg.exec();
    });
    item(menu, "miSpiski", QStringLiteral("Показать списки"), [services] {
        TfrmSSpiski dlg(services->mainWindow, services->tree.SlHolder, services->tree.SlPaint);
        dlg.exec();
    });
}

} // namespace

void InstallAuthoringCommands(MainWindowHooks& hooks) {
    // The callback outlives this call and keeps its own copy of the pointer, not a reference to
    // the hooks. Services must therefore be set before this call; a pointer put there later is not
    // seen.
    std::shared_ptr<const MainWindowServices> services = hooks.Services;
    hooks.FillDebugControls = [services](const MainWindowDebugControls& c) {
        // One object serves the panel, the menu and the update action, so whatever state it holds
        // is common to all three.
        auto edit = std::make_shared<TreeEditCommands>(services);
        auto windows = std::make_shared<ToolWindows>();
        // The three controls are independent: each one that is null is skipped and the others are
        // still set up.
        if (c.panel)
            fillPanel(c.panel, services, edit, windows);
        if (c.debugMenu)
            fillDebugMenu(c.debugMenu, services, edit);
        if (c.updateTree)
            QObject::connect(c.updateTree, &QAction::triggered, c.updateTree,
                             [edit] { edit->SpeedButton14Click(); });
    };
}

} // namespace KordoAuthoring
