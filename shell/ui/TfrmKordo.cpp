/*
 * Builds the main window, loads the data and the user's files into it, and takes it down again.
 * The constructor makes the controls, then the commands from one table, then runs FormCreate,
 * which opens the archive and fills the lists; started_ is set only when that has succeeded.
 * Afterwards the tree view's signals and the commands meet in UGlVar::TreeRec, the selected node,
 * from which ActTreeUpdate sets the buttons and the status bar gets its texts. Closing goes
 * through closeEvent, and FormClose does its work once, guarded by closed_, finishing with the
 * user files before the lists are emptied.
 */
#include "shell/ui/TfrmKordo.h"

#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/KordoFun.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoTempFiles.h"
#include "foundation/KordoVar.h"
#include "foundation/SysUtils.h"
#include "foundation/TfrmDmKordo.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "foundation/UGlVarEnv.h"
#include "foundation/UserFileStore.h"
#include "foundation/ui/LazyStandardIcon.h"
#include "foundation/ui/SettingsValues.h"
#include "foundation/ui/StayOnTopLowering.h"
#include "foundation/ui/TfrmAbout.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ui/Ui.h"
#include "shell/ArchiveListRecords.h"
#include "shell/KordoCommands.h"
#include "shell/KordoTreeLoader.h"
#include "shell/KordoUpdaterFiles.h"
#include "shell/UIniFile.h"
#include "shell/ui/KordoShellCommands.h"
#include "shell/ui/KordoTreeView.h"
#include "shell/ui/ShellHelp.h"
#include "shell/ui/TfrmSplash.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <utility>

using namespace Qt::StringLiterals;

TfrmKordo* frmKordo = nullptr;

using KordoType::TNodeRec;
using UserFile = UserFileStore::TUserFile;

namespace {

// The value of the property "tag" by which SetVisibleDebugControls recognises what to hide outside
// debug mode.
constexpr int DebugTag = 11111;
constexpr int NoIcon = -1;
// The size and place used until the settings are read; FormCreate also hands them to LoadSettings
// as the starting values.
constexpr int DesignClientWidth = 912;
constexpr int DesignClientHeight = 498;
constexpr int DesignTop = 286;
constexpr int DesignLeft = 604;
// The publisher's site named in the data-age messages.
const QString PublisherSite = QStringLiteral("kordo.example.org");

// A dynamic property, since menus, actions and toolbars share no class closer than QObject to hold
// a mark.
void setDebugTag(QObject* o) {
    o->setProperty("tag", DebugTag);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TfrmKordo::TfrmKordo(const QStringList& args, Hooks h, QWidget* parent)
    : QMainWindow(parent),
      hooks(std::move(h)), shellState{this,
                                      Tree,
                                      SlBookMark,
                                      SlHistory,
                                      hooks,
                                      [this] { ActTreeUpdate(); },
                                      [this] { AddItemToSlHistory(); },
                                      [this] { TreeView->DrawTree(TreeView->VScrlBar->value()); },
                                      [] { UserFileStore::Changed(UserFile::Bookmarks); },
                                      [] { UserFileStore::Changed(UserFile::History); },
                                      [] { UserFileStore::Changed(UserFile::Settings); }},
      args_(args), userFiles_(Tree, SlBookMark, SlHistory, [this] { return mainFormPlace(); }) {
    setObjectName(QStringLiteral("frmKordo"));
    // Set before anything is built, so that code called during the start can already reach the
    // window.
    frmKordo = this;
    Tree.searchKodChanged = [] { UserFileStore::Changed(UserFile::SearchKod); };
    new StayOnTopLowering(this);
    // The order matters: buildMenus hangs pmTree on the TreeView made here, and FormCreate draws
    // the tree and sets the buttons whose pointers buildMenus stores.
    buildControls();
    buildMenus();
    KordoShell::InstallShellCommands(*this);
    FormCreate();
}

TfrmKordo::~TfrmKordo() {
    // Puts an empty record in place of the services, so that other parts do not call into a window
    // that is gone.
    if (hooks.Services)
        *hooks.Services = MainWindowServices();
    if (frmKordo == this)
        frmKordo = nullptr;
}

// The action belongs to the window. An empty run is allowed and makes a command that does nothing,
// as the row for F10 needs.
QAction* TfrmKordo::command(const QString& name, const QString& text, const std::function<void()>& run) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [run] {
        if (run)
            run();
    });
    return a;
}

void TfrmKordo::buildControls() {
    setMinimumSize(500, 400);
    resize(DesignClientWidth, DesignClientHeight);
    move(DesignLeft, DesignTop);

    TreeView = new TKordoTreeView(Tree, this);
    setCentralWidget(TreeView);
    // Every way to a node ends in a drawing of the tree: the status bar follows the selection.
    connect(TreeView, &TKordoTreeView::drawn, this, [this] {
        ActTreeUpdate();
        showSelectedNodeInStatus();
    });
    connect(TreeView, &TKordoTreeView::nodeSelected, this, [this] { ShowSelectionInStatus(); });
    connect(TreeView, &TKordoTreeView::selectionCleared, this, [this] { ShowSelectionInStatus(); });
    connect(TreeView, &TKordoTreeView::documentRequested, this,
            [this](const QString& fileName, bool extraWindow) {
                // The history gets the node before the viewer opens; ActTreeUpdate comes last
                // because the longer history can enable its buttons.
                AddItemToSlHistory();
                if (hooks.ShowNodeFile)
                    hooks.ShowNodeFile(fileName, extraWindow);
                ActTreeUpdate();
            });
    connect(TreeView, &TKordoTreeView::registerRequested, this, [this] {
        if (hooks.ShowReestrTC)
            hooks.ShowReestrTC();
    });

    // Status bar: five panels.
    const int widths[5] = {70, 100, 70, 70, 70};
    // Panels 0 to 3 get no stretch, while panel 4 has it and so takes the rest of the bar.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("StBarPanel%1").arg(i));
        l->setMinimumWidth(widths[i]);
        l->setAlignment(i == 4 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        if (i == 4)
            statusBar()->addWidget(l, 1);
        else
            statusBar()->addWidget(l);
        StBar[static_cast<size_t>(i)] = l;
    }
    statusBar()->setObjectName(QStringLiteral("StBar"));
    // On the application, not on this window: keys arrive at child widgets and place changes at
    // other windows, and eventFilter has to see both.
    qApp->installEventFilter(this);
}

void TfrmKordo::buildMenus() {
    // A command whose work another subsystem fills in the hook object (read when it runs).
    auto hook = [this](std::function<void()> Hooks::*entry) {
        // The pointer to the member stands for the entry, so one that is filled after the menus
        // are built works too; while it is empty the command does nothing.
        return [this, entry] {
            if (hooks.*entry)
                (hooks.*entry)();
        };
    };
    auto shell = [this](void (*command)(TfrmKordo&)) { return [this, command] { command(*this); }; };
    const std::function<void()> help = [] { KordoShell::ShowHelp(KordoShell::MainWindowHelpContext); };
    using S = QStyle;

    // The menu bar's menus, in their order.
    const struct {
        const char* name;
        QString title;
        bool debug;
    } menus[] = {
        {"mnTree", u"Дерево"_s, false},        {"mnInfo", u"Информация"_s, false},
        {"mnOperations", u"Операции"_s, true}, {"mnDebug", u"Отладка"_s, true},
        {"mnSearch", u"Поиск"_s, false},       {"mnService", u"Сервис"_s, false},
        {"mnHelp", u"Помошь"_s, false},
    };
    // Every command of the window: where it stands ("tbMain", a menu, "menuBar", "pmTree", or "keys"
    // for a key that no item shows), its name, text, icon and shortcut, and what it does; a row
    // without a name is a separator. A shortcut is shown after the text, and the window's key
    // handler (FormKeyDown) runs the item for it when the item's toolbar button (follows, else
    // keyWhen) is enabled. A menu item that follows a toolbar button is enabled when the button is.
    const struct {
        const char* place;
        const char* name;
        QString text;
        int icon; // a QStyle::StandardPixmap; NoIcon for none
        QString shortcut;
        std::function<void()> entry;
        bool debug = false;            // shown only in debug mode
        const char* follows = nullptr; // the toolbar button whose enabled state the item follows
        const char* keyWhen = nullptr; // the toolbar button the shortcut alone obeys
    } commands[] = {
        // clang-format off
        {"tbMain", "btnCloseTree", u"Закрыть всё дерево"_s, S::SP_TitleBarShadeButton, {},
         [this] { CloseTreeCommand(); }},
        {"tbMain", "btnOpenNode", u"Раскрыть текущий узел"_s, S::SP_ArrowDown, {},
         [this] { OpenCurrNodeCommand(); }},
        {"tbMain", "btnCloseNode", u"Закрыть текущий узел"_s, S::SP_ArrowUp, {},
         [this] { CloseCurrNodeCommand(); }},
        {"tbMain", nullptr, {}, NoIcon, {}, {}},
        {"tbMain", "btnSearchDoc", u"Поиск документов в дереве документов (CTRL+F)"_s,
         S::SP_FileDialogContentsView, {}, shell(KordoShell::Search)},
        {"tbMain", "btnSearchKod", u"Поиск по коду ТНВЭД (CTRL+K)"_s, S::SP_FileDialogToParent, {},
         shell(KordoShell::SearchKod)},
        {"tbMain", nullptr, {}, NoIcon, {}, {}},
        {"tbMain", "btnSetBookmark", u"Установить закладку"_s, S::SP_DialogApplyButton, {},
         shell(KordoShell::SetBookmark)},
        {"tbMain", "BtnListBookMark", u"Список закладок"_s, S::SP_FileDialogDetailedView, {},
         shell(KordoShell::ListBookMark)},
        {"tbMain", nullptr, {}, NoIcon, {}, {}},
        {"tbMain", "btnHistPrev", u"Перемещение к предыдущему элементу списка истории"_s, S::SP_ArrowBack, {},
         shell(KordoShell::HistPrev)},
        {"tbMain", "btnHistNext", u"Перемещение к следующему элементу списка истории"_s, S::SP_ArrowForward, {},
         shell(KordoShell::HistNext)},
        {"tbMain", "btnHistList", u"Перемещение к выбранному элементу списка истории"_s,
         S::SP_FileDialogListView, {}, shell(KordoShell::HistList)},
        {"tbMain", nullptr, {}, NoIcon, {}, {}},
        {"tbMain", "btnGoodInfo", u"Справка о товаре"_s, S::SP_MessageBoxInformation, {},
         hook(&Hooks::GoodInfo)},
        {"tbMain", "btnEdIzm", u"Показать дополнительную единицу измерения"_s, S::SP_FileDialogInfoView, {},
         hook(&Hooks::EdIzm)},
        {"tbMain", "btnDocShow", u"Показать окно просмотра документов (CTRL+D)"_s, S::SP_FileIcon, {},
         shell(KordoShell::DocShow)},
        {"tbMain", "btnDocFrameShow", u"Открыть документ в новом окне просмотра"_s, S::SP_FileDialogNewFolder, {},
         shell(KordoShell::DocFrameShow)},
        {"tbMain", "btnCalcPay", u"Таможенный калькулятор"_s, S::SP_ComputerIcon, {},
         hook(&Hooks::CalcPay)},
        {"tbMain", "btnShowRtc", u"Показать реестр таможенной стоимости"_s, S::SP_DriveNetIcon, {},
         hook(&Hooks::ShowReestrTC)},
        {"tbMain", nullptr, {}, NoIcon, {}, {}},
        {"tbMain", "btnToMyFolder", u"Добавить выбранный документ в личную папку"_s, S::SP_DirOpenIcon, {},
         shell(KordoShell::ToMyFolder)},
        {"tbMain", "btnFromMyFolder", u"Удалить выбранный документ из личной папки"_s, S::SP_TrashIcon, {},
         shell(KordoShell::FromMyFolder)},
        {"tbMain", nullptr, {}, NoIcon, {}, {}},
        {"tbMain", "btnHelp", u"Справка"_s, S::SP_DialogHelpButton, {}, help},
        {"tbMain", "btnExit", u"Выйти из программы"_s, S::SP_DialogCloseButton, {}, [this] { close(); }},

        {"mnTree", "miCloseTree", u"Закрыть всё дерево"_s, NoIcon, u"F3"_s,
         [this] { CloseTreeCommand(); }, false, "btnCloseTree"},
        {"mnTree", "miOpenCurrNode", u"Раскрыть текущий узел"_s, NoIcon, u"F4"_s,
         [this] { OpenCurrNodeCommand(); }, false, "btnOpenNode"},
        {"mnTree", "miCloseCurrNode", u"Закрыть текущий узел"_s, NoIcon, u"F5"_s,
         [this] { CloseCurrNodeCommand(); }, false, "btnCloseNode"},
        {"mnTree", nullptr, {}, NoIcon, {}, {}},
        {"mnTree", "miSetBookMark", u"Установить закладку"_s, NoIcon, {},
         shell(KordoShell::SetBookmark), false, "btnSetBookmark"},
        {"mnTree", "miListBookMark", u"Список закладок"_s, NoIcon, u"F7"_s,
         shell(KordoShell::ListBookMark), false, "BtnListBookMark"},
        {"mnTree", nullptr, {}, NoIcon, {}, {}, true},
        // The tree tools connect it (MainWindowHooks::FillDebugControls).
        {"mnTree", "miUpdateTree", u"Обновить дерево"_s, NoIcon, {}, {}, true},

        {"mnInfo", "miGoodInfo", u"Справка о товаре"_s, NoIcon, u"Ctrl+I"_s, hook(&Hooks::GoodInfo),
         false, nullptr, "btnGoodInfo"},
        {"mnInfo", "miEdIzm", u"Дополнительная еденица измерения"_s, NoIcon, u"Ctrl+E"_s, hook(&Hooks::EdIzm),
         false, nullptr, "btnEdIzm"},
        {"mnInfo", "miDocShow", u"Документ (CTRL+D)"_s, NoIcon, {}, shell(KordoShell::DocShow)},
        {"mnInfo", "miShowRtc", u"Реестр таможенной стоимости"_s, NoIcon, {}, hook(&Hooks::ShowReestrTC)},

        {"mnOperations", "miShowSubstCode", u"Показать коды соответствия"_s, NoIcon, {},
         hook(&Hooks::ShowSubstCodes)},
        {"mnOperations", "miCopyFile", u"Скопировать файл Html из Data.001 в каталог File"_s, NoIcon, {},
         hook(&Hooks::CopyFileFromArchive)},

        {"mnSearch", "miSearchDoc", u"Ключевое слово (CTRL+F)"_s, NoIcon, {}, shell(KordoShell::Search)},

        {"mnService", "miParam", u"Параметры"_s, NoIcon, {}, shell(KordoShell::Settings)},
        {"mnService", "miUpdateKordo", u"Обновить КОРДО через интеренет"_s, NoIcon, {},
         shell(KordoShell::UpdateKordo)},

        {"mnHelp", "miHelpContents", u"Содержание"_s, NoIcon, {}, help},
        {"mnHelp", "N54", u"Последние изменения"_s, NoIcon, {}, shell(KordoShell::ChangeHistory)},
        {"mnHelp", "miLinkToUs", u"Обратная связь"_s, NoIcon, {}, shell(KordoShell::LinkToUs)},
        {"mnHelp", "N20", u"О программе!"_s, NoIcon, {}, [this] { ShowAbout(); }},

        {"menuBar", "N9", u"Выход"_s, NoIcon, {}, [this] { close(); }},

        {"pmTree", "miCopyNodeText", u"Скопировать текст выделенного узла в буфер обмена"_s, NoIcon, {},
         [this] { CopyNodeTextToClipboard(); }},
        {"pmTree", "pmiCopyDocLinkToClipboard",
         u"Скопировать сылку на документ в буфер обмена для выделенного узла"_s, NoIcon, {},
         [] { KordoShell::CopyDocLink(); }},

        // Keys without an item of their own; the texts of search and document name theirs.
        {"keys", "keyHelp", u"Справка"_s, NoIcon, u"F1"_s, help},
        {"keys", "keySearchDoc", u"Ключевое слово"_s, NoIcon, u"Ctrl+F"_s, shell(KordoShell::Search)},
        {"keys", "keyDocShow", u"Документ"_s, NoIcon, u"Ctrl+D"_s, shell(KordoShell::DocShow)},
        {"keys", "keyCopyNodeText", u"Скопировать текст выделенного узла"_s, NoIcon, u"Ctrl+C"_s,
         [this] { CopyNodeTextToClipboard(); }},
        // Taken, so that it does nothing else: no command is bound to it.
        {"keys", "keyF10", {}, NoIcon, u"F10"_s, {}},
        // clang-format on
    };

    tbMain = addToolBar(u"tbMain"_s);
    tbMain->setObjectName(u"tbMain"_s);
    tbMain->setMovable(false);
    // The tree tools' panel, a second row of tools: debug mode only.
    addToolBarBreak();
    pnlTreeTools = addToolBar(u"pnlTreeTools"_s);
    pnlTreeTools->setObjectName(u"pnlTreeTools"_s);
    setDebugTag(pnlTreeTools);

    QMenuBar* mb = menuBar();
    // Turns the place names of the table into widgets. "keys" is the window itself: an action
    // added there appears in no menu or toolbar.
    QHash<QString, QWidget*> places{{u"tbMain"_s, tbMain}, {u"menuBar"_s, mb}};
    for (const auto& m : menus) {
        QMenu* menu = mb->addMenu(m.title);
        menu->setObjectName(QString::fromLatin1(m.name));
        if (m.debug)
            setDebugTag(menu);
        places.insert(menu->objectName(), menu);
    }
    pmTree = new QMenu(this);
    pmTree->setObjectName(u"pmTree"_s);
    TreeView->PopupMenu = pmTree;
    places.insert(u"pmTree"_s, pmTree);
    places.insert(u"keys"_s, this);

    // The commands made so far, by name. A row can follow only a button whose row stands before
    // it, since value() gives null for a later one and the link is then left out; the toolbar rows
    // therefore come first.
    QHash<QString, QAction*> made;
    for (const auto& c : commands) {
        QWidget* place = places.value(QString::fromLatin1(c.place));
        Q_ASSERT(place);
        QAction* a = nullptr;
        if (c.name) {
            // A menu shows what follows the tab in its shortcut column. The action itself has no
            // Qt shortcut set, so the key has one way to it, through FormKeyDown, and does not run
            // it twice.
            const QString text = c.shortcut.isEmpty() ? c.text : c.text + u'\t' + c.shortcut;
            a = command(QString::fromLatin1(c.name), text, c.entry);
            if (c.icon != NoIcon)
                a->setIcon(LazyStandardIcon(style(), static_cast<QStyle::StandardPixmap>(c.icon)));
            made.insert(a->objectName(), a);
        } else {
            a = new QAction(this);
            a->setSeparator(true);
        }
        place->addAction(a);
        if (c.debug)
            setDebugTag(a);
        // A change of the button's state emits changed, and the item then copies that state: when
        // ActTreeUpdate turns off btnOpenNode, miOpenCurrNode goes grey with it. Nothing has to
        // set the items themselves.
        if (QAction* button = c.follows ? made.value(QString::fromLatin1(c.follows)) : nullptr)
            QObject::connect(button, &QAction::changed, a,
                             [button, a] { a->setEnabled(button->isEnabled()); });
        if (!c.shortcut.isEmpty()) {
            // Split into key and Ctrl alone: "Ctrl+I" gives Key_I with true, "F3" gives Key_F3
            // with false. Shift and Alt are neither kept here nor compared in FormKeyDown.
            const QKeyCombination key = QKeySequence(c.shortcut)[0];
            const char* when = c.follows ? c.follows : c.keyWhen;
            keyCommands_.push_back({key.key(), key.keyboardModifiers().testFlag(Qt::ControlModifier), a,
                                    when ? made.value(QString::fromLatin1(when)) : nullptr});
        }
    }
    // Kept for ActTreeUpdate, which uses these pointers unchecked: a row renamed in the table has
    // to be renamed here too, or its pointer is null.
    btnCloseTree = made.value(u"btnCloseTree"_s);
    btnOpenNode = made.value(u"btnOpenNode"_s);
    btnCloseNode = made.value(u"btnCloseNode"_s);
    btnSetBookmark = made.value(u"btnSetBookmark"_s);
    BtnListBookMark = made.value(u"BtnListBookMark"_s);
    btnHistPrev = made.value(u"btnHistPrev"_s);
    btnHistNext = made.value(u"btnHistNext"_s);
    btnHistList = made.value(u"btnHistList"_s);
    btnGoodInfo = made.value(u"btnGoodInfo"_s);
    btnEdIzm = made.value(u"btnEdIzm"_s);
    btnToMyFolder = made.value(u"btnToMyFolder"_s);
    btnFromMyFolder = made.value(u"btnFromMyFolder"_s);
}

// The start of the run, in an order that later steps rely on: archive, version and settings,
// lists, tree, user files, database, and only then the closing messages and started_. It runs
// inside the constructor, and its boxes run event loops of their own, so handlers can be called
// while the window is half filled; started_ and closed_ tell them so.
void TfrmKordo::FormCreate() {
    using platform::ui::showMessage;
    UGlVar::HowCloseMainForm = UGlVar::tpcWithMessage;
    UGlVar::AppRec.ShowGoodInfoWindows = false;

    DmKordo = new TfrmDmKordo(this);

    splash_ = new TfrmSplash(this);
    splash_->setWindowTitle(QStringLiteral("Загрузка ресурсов.."));
    splash_->show();
    splash_->SetGauge(10);

    TreeView->Icons = TreeIcons::Create();

    splash_->Step(QStringLiteral("Инициализация переменных.."), 20);
    // Needs the icons made above, since the size of one goes in together with that of the drawing
    // area.
    UGlVar::SetVar(TreeView->Icons.bmpBookOpen.width(), TreeView->Icons.bmpBookOpen.height(),
                   TreeView->PBox->width(), TreeView->PBox->height());

    const QString unusable = UComVar::ProgramFolderUnusableMessage(UComVar::MyExePath);
    if (!unusable.isEmpty() || !KordoTreeLoader::OpenDataArchive(UnZipHtml, UGlVar::RqDataFile)) {
        delete splash_;
        splash_ = nullptr;
        showMessage(!unusable.isEmpty() ? unusable : KordoTreeLoader::ArchiveNotOpenedMessage(UnZipHtml));
        // closed_ also makes closeEvent accept at once, without a question or FormClose, and makes
        // TakeOverSecondStart refuse.
        started_ = false;
        closed_ = true; // nothing of this run is written at exit
        return;
    }

    // Reads the open archive; the context date below and the window's caption depend on what it
    // finds.
    InitVersionVar();

    const ptAppFun::TFormPlace designed = ptAppFun::FormPlaceOf(this);
    UIniFile::TMainFormPlace place{designed.Width, designed.Height, designed.Top, designed.Left};
    userFiles_.LoadSettings(place);
    clampWindowSizesToScreens(place);
    // The two place types are filled by position and order their fields differently: Left, Top,
    // Height, Width here, but Width, Height, Top, Left in TMainFormPlace. All are numbers, so a
    // mix-up would compile.
    ptAppFun::PlaceFormOnScreen(this, {place.Left, place.Top, place.Height, place.Width});

    TDateTime versDate = 0;
    // Text that is no date leaves the context's date as it was.
    if (SysUtils::TryStrToDate(UGlVar::VersDate, versDate))
        CalcContext::SetDate(versDate);

    splash_->Step(QStringLiteral("Формируются списки.."), 30);
    CustVars::SlLawInfo.Clear();

    LoadFilesFromZipToSl(QStringLiteral("SlSertIm.slf"), SlSertIm);
    PrepareSlSertImWithObjects();
    // An empty list is told to the user, but the start goes on; the same holds for the two lists
    // below.
    if (SlSertIm.Count() == 0)
        showMessage(QStringLiteral("SlSertIm.Count=0!"));
    LoadFilesFromZipToSl(QStringLiteral("SlSertEx.slf"), SlSertEx);
    PrepareSlSertExWithObjects();
    if (SlSertEx.Count() == 0)
        showMessage(QStringLiteral("SlSertEx.Count=0!"));
    LoadFilesFromZipToSl(QStringLiteral("SlImPoInsp.slf"), CustVars::SlImPoInsp);
    if (hooks.PrepareSlDopInfoWithObjects)
        hooks.PrepareSlDopInfoWithObjects(CustVars::SlImPoInsp);
    if (CustVars::SlImPoInsp.Count() == 0)
        showMessage(QStringLiteral("SlImPoInsp.Count=0!"));

    userFiles_.LoadList(UserFile::History);
    userFiles_.LoadList(UserFile::SearchKod);

    // The personal folder is always shown; its file is written back at exit only when "Stv.slf"
    // of a whole data set named its row.
    KordoVar::MyFolderNo = -1;
    // Remembered until userFiles_.Open near the end of the start, which takes it to know whether
    // the folder's file may be written.
    const bool myFolderRowRead = KordoTreeLoader::LoadTreeLists(UnZipHtml, Tree).MyFolderFromData;

    TreeView->AttachToTree();
    Tree.FillSlPaintByHighLevelNode();

    userFiles_.LoadMyFolder();

    splash_->Step(QStringLiteral("Загружается список закладок..."), 92);
    userFiles_.LoadList(UserFile::Bookmarks);

    {
        // Without the block, setting the value could emit valueChanged and run whatever is
        // connected to it while the start is still going on.
        const QSignalBlocker block(TreeView->VScrlBar);
        TreeView->VScrlBar->setValue(0);
    }
    StBar[0]->setText(SysUtils::DateToStr(SysUtils::Date()));
    SlTemp.Clear();

    // Not fatal: after the message the start goes on without the dictionaries' database.
    if (!DmKordo->OpenNsiGtk(UGlVar::NsiGtkPath))
        showMessage(QStringLiteral("Ошибка подключения dbNsiGtk!"));
    DmKordo->SessKordo.AddPassword(UGlVar::NsiGtkPassword);

    splash_->SetGauge(98);
    setWindowTitle(GetMainFormCaption());
    SetVisibleDebugControls();

    splash_->SetGauge(100);
    splash_->hide();
    delete splash_;
    splash_ = nullptr;

    // The check is true only with an argument at index 1 that is not blank, so at(1) is within
    // range.
    if (CheckRunFindKodMode())
        Tree.FindKodTNVED10FromTree(SysUtils::Trim(args_.at(1)).toLower(), false);

    KordoUpdaterFiles::InstallNetUpdaterAtStart(UComVar::MyExePath);

    // From here on the user's files are written as they change; the user learns now, not at exit,
    // that the work of this run will not be kept.
    userFiles_.Open(myFolderRowRead);

    if (const QString notLocked = KordoCommands::FolderNotLockedMessage(); !notLocked.isEmpty())
        platform::ui::messages().show(notLocked, platform::ui::MsgType::Warning);

    // The last run was closed by a command and could not keep its files.
    if (const QString note = KordoCommands::LastRunNote(); !note.isEmpty())
        platform::ui::messages().show(LastRunNotSavedTitle + QStringLiteral("\r\n") + note,
                                      platform::ui::MsgType::Warning);

    showDataAgeWarnings();

    if (windowTitle() != GetMainFormCaption())
        setWindowTitle(GetMainFormCaption());

    if (UGlVar::AppRec.AutoUpdateType == UGlVar::auAuto)
        KordoShell::StartAutoUpdate();

    // From now on keys are handled and a second start goes through its timer instead of the list.
    // The list is emptied by exchange before it is walked, so the searches run over a copy that
    // nothing adds to.
    started_ = true;
    TreeView->SetStarted(true);
    for (const QStringList& pending : std::exchange(pendingStartArgs_, {}))
        findCommandLineKod(pending);
    TreeView->DrawTree(TreeView->VScrlBar->value());
}

// Data and calculation part are checked apart, each with its own box, so both boxes can appear.
// The limit is strict: 60 days are silent, 61 are told.
void TfrmKordo::showDataAgeWarnings() {
    const QString nl = QStringLiteral("\r\n");
    const QString tail =
        QStringLiteral("Настоятельно рекомендуется произвести обновление программы с") + nl +
        QStringLiteral("полного установочного комплекта.") + nl +
        QStringLiteral("Для выполнения обновления зайдите на сайт ") + PublisherSite +
        QStringLiteral(" в раздел \"Скачать\" и") + nl +
        QStringLiteral("скачайте полный установочный комплект КОРДО. Инструкция по установке") + nl +
        QStringLiteral("находится там же.");
    const int dataDays = UGlVar::CheckIsOldVersion();
    if (dataDays > 60)
        platform::ui::showMessage(
            QStringLiteral("Программа не обновлялась уже ") + QString::number(dataDays) +
            QStringLiteral(" дней!") + nl +
            QStringLiteral("Возможно обновления происходили с ошибками по причине блокировки") + nl +
            QStringLiteral("антивирусом или средствами безопасности вашей операционной системы.") + nl +
            tail);
    const int buildDays = UGlVar::CheckIsOldBuild();
    if (buildDays > 60)
        platform::ui::showMessage(
            QStringLiteral("Расчетный блок программы выпущен ") + QString::number(buildDays) +
            QStringLiteral(" дней назад!") + nl +
            QStringLiteral(
                "Либо вы не обновлялись либо обновления происходили с ошибками возможно по причине ") +
            nl +
            QStringLiteral("блокировки антивирусом или средствами безопасности вашей операционной системы.") +
            nl + QStringLiteral("Справка о товаре может оказаться неактуальной!") + nl + tail);
}

void TfrmKordo::clampWindowSizesToScreens(UIniFile::TMainFormPlace& place) {
    // A size from the settings larger than the screens would cost memory for nothing (the
    // tree's picture follows the window) and be written back at exit.
    ptAppFun::ClampWindowSizeToScreens(place.Width, place.Height);
    const QSize area = ptAppFun::ScreensAvailableSize();
    // No screen area known: the sizes below stay as read, since cutting them to 0 would leave no
    // window to see.
    if (area.isEmpty())
        return;
    auto& a = UGlVar::AppRec;
    // Only larger values change: with 1920 available, 2400 becomes 1920 and 800 stays.
    for (int* width : {&a.DocViewWidth, &a.SearchWidth, &a.LastOpenViewFrameWidth})
        *width = std::min(*width, area.width());
    for (int* height : {&a.DocViewHeight, &a.SearchHeight, &a.LastOpenViewFrameHeight})
        *height = std::min(*height, area.height());
}

// The defaults are set first, so they stay whenever the entry is missing, cannot be extracted or
// is too short. Of its lines, the first holds the version number and the second the date; a blank
// one leaves its own default in place, so one can be replaced without the other.
void TfrmKordo::InitVersionVar() {
    UGlVar::AddVersionNo = QStringLiteral("0");
    UGlVar::VersDate = QStringLiteral("01.01.1899");
    const platform::zip::ExtractResult r = UnZipHtml.findEntry(QStringLiteral("RQ002412.htm")) >= 0
                                               ? UnZipHtml.extract(QStringLiteral("RQ002412.htm"))
                                               : platform::zip::ExtractResult{};
    if (!r.ok())
        return;
    TStringList sl;
    sl.LoadFromBytes(r.data, TextEncoding::Ansi1251);
    // With fewer than three lines neither value is taken, even if the first two are there.
    if (sl.Count() < 3)
        return;
    const QString no = SysUtils::Trim(sl[0]);
    const QString date = SysUtils::Trim(sl[1]);
    if (!no.isEmpty())
        UGlVar::AddVersionNo = no;
    if (!date.isEmpty())
        UGlVar::VersDate = date;
}

bool TfrmKordo::LoadFilesFromZipToSl(const QString& entry, TStringList& sl) {
    return KordoTreeLoader::LoadFilesFromZipToSl(UnZipHtml, entry, sl);
}

bool TfrmKordo::LoadFilesFromZipToSlUtf8(const QString& entry, TStringList& sl) {
    return KordoTreeLoader::LoadFilesFromZipToSlUtf8(UnZipHtml, entry, sl);
}

QString TfrmKordo::GetMainFormCaption() {
    // Stored in UGlVar as well as returned. With the defaults of InitVersionVar the caption reads
    // "Таргелон  [Версия 0 от 01.01.1899]".
    UGlVar::frmMainCaption = QStringLiteral("Таргелон  [Версия ") + UGlVar::AddVersionNo +
                             QStringLiteral(" от ") + UGlVar::VersDate + QStringLiteral("]");
    return UGlVar::frmMainCaption;
}

void TfrmKordo::SetVisibleDebugControls() {
    // The marked controls start visible, so debug mode needs nothing done. There is no way back:
    // the method only hides.
    if (UGlVar::DebugMode)
        return;
    for (QObject* o : findChildren<QObject*>()) {
        // An object without the property gives an invalid QVariant, which toInt turns into 0, and
        // so is passed over.
        if (o->property("tag").toInt() != DebugTag)
            continue;
        // A menu has to be tested before QWidget, because QMenu is one too; hiding it as a widget
        // would leave its title in the menu bar, which menuAction() takes away.
        if (auto* m = qobject_cast<QMenu*>(o))
            m->menuAction()->setVisible(false);
        else if (auto* a = qobject_cast<QAction*>(o))
            a->setVisible(false);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setVisible(false);
    }
}

bool TfrmKordo::CheckRunFindKodMode() {
    // An argument of blanks alone counts as none. The answer is also kept in UGlVar for other
    // code.
    UGlVar::RunFindKodMode = args_.size() > 1 && !SysUtils::Trim(args_.at(1)).toLower().isEmpty();
    return UGlVar::RunFindKodMode;
}

void TfrmKordo::findCommandLineKod(const QStringList& args) {
    const QString kod = args.size() > 1 ? SysUtils::Trim(args.at(1)).toLower() : QString();
    if (kod.isEmpty())
        return;
    Tree.FindKodTNVED10FromTree(kod, false);
    ActTreeUpdate();
}

// False tells the caller that this window will not take the command line, as it is closed or its
// start failed. During the start the arguments are queued and FormCreate looks them up at its end,
// in the order they came; afterwards a timer of 0 ms runs the search once control is back in the
// message loop.
bool TfrmKordo::TakeOverSecondStart(const QStringList& args) {
    if (closed_)
        return false;
    qInfo("A second start handed over its command line: %s", qPrintable(args.join(QLatin1Char(' '))));
    if (!started_) {
        pendingStartArgs_ << args;
        return true;
    }
    // The second start gets its answer first.
    QTimer::singleShot(0, this, [this, args] {
        comeToFront();
        findCommandLineKod(args);
    });
    return true;
}

void TfrmKordo::comeToFront() {
    // Clears only the minimized bit, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // A modal box blocks the window, so it goes on top last; with the box hidden behind it, the
    // window would seem dead to the user.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TfrmKordo::AddItemToSlHistory() {
    // Newest first, as "text=identifier": node 57 named "Глава 1" becomes "Глава 1=57".
    SlHistory.Insert(0, UGlVar::TreeRec.SelNodeText + QLatin1Char('=') +
                            QString::number(UGlVar::TreeRec.SelNodeNodeID));
    UserFileStore::Changed(UserFile::History);
}

void TfrmKordo::PrepareSlSertImWithObjects() {
    ArchiveListRecords::PrepareSlSertWithObjects(SlSertIm);
}

void TfrmKordo::PrepareSlSertExWithObjects() {
    ArchiveListRecords::PrepareSlSertWithObjects(SlSertEx);
}

// ---------------------------------------------------------------------------------------------
// Shutdown

bool TfrmKordo::FormCloseQuery() {
    // Set by CloseWithoutQuestion; such a close must not wait for an answer.
    if (UGlVar::HowCloseMainForm == UGlVar::tpcWithOutMessage)
        return true;
    const bool yes = platform::ui::messages().askYesNo(QStringLiteral("Завершить работу с программой?"),
                                                       QStringLiteral("ТАРГЕЛОН"));
    // "ImmediatelyClose" while the question was open closes the window all the same.
    return yes || UGlVar::HowCloseMainForm == UGlVar::tpcWithOutMessage;
}

void TfrmKordo::CloseWithoutQuestion() {
    // Set before the boxes are closed: rejecting the exit question hands control back to
    // FormCloseQuery, which reads this value again.
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    // The innermost box first; each one's own loop ends when control goes back to it. The bound
    // keeps a box that reopens itself from holding the close for ever.
    for (int i = 0; i < 100; ++i) {
        // A popup lies above the modal box and takes the input, so it goes first.
        QWidget* box = QApplication::activePopupWidget();
        if (!box)
            box = QApplication::activeModalWidget();
        if (!box)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
        // A box may refuse to close; hidden, it no longer counts as active, and the next pass gets
        // to the one below.
        if (box->isVisible())
            box->hide();
    }
    // Under way already (the exit question was open): the close goes on when the question returns.
    if (!closing_)
        close();
}

void TfrmKordo::FormClose() {
    if (closed_)
        return;
    // Set before the work, so a close arriving from a box or window closed below finds it done and
    // does not start again.
    closed_ = true;

    if (UGlVar::AppRec.ShowGoodInfoWindows && hooks.GoodInfoCloseDestroy)
        hooks.GoodInfoCloseDestroy();

    // Must come before the lists are cleared: userFiles_ was made from Tree, SlBookMark and
    // SlHistory themselves and would otherwise find them empty.
    userFiles_.Close();

    DmKordo->CloseNsiGtk();
    UnZipHtml.close();

    Tree.SlPaint.Clear();
    Tree.SlHolder.Clear();
    Tree.SlIdx1.Clear();
    SlBookMark.Clear();
    CustVars::SlLawInfo.Clear();
    SlCopyNode.Clear();
    SlSertIm.Clear();
    SlSertEx.Clear();
    CustVars::SlImPoInsp.Clear();
    SlHistory.Clear();
    slTextSearch.Clear();
    Tree.slSearchKod.Clear();
    SlTemp.Clear();

    KordoTempFiles::RemoveAll();

    KordoUpdaterFiles::CopyPKorNetUpToKordoDir(UComVar::MyExePath, KordoShell::WindowExists);
}

UIniFile::TMainFormPlace TfrmKordo::mainFormPlace() const {
    // Called through the function given to userFiles_, so the place is the one at the time of
    // asking. The fields change order here.
    const ptAppFun::TFormPlace inside = ptAppFun::FormPlaceOf(this);
    return {inside.Width, inside.Height, inside.Top, inside.Left};
}

void TfrmKordo::closeEvent(QCloseEvent* e) {
    if (closed_) {
        e->accept();
        return;
    }
    // True only while the question is open, the time in which CloseWithoutQuestion must not call
    // close() a second time.
    closing_ = true;
    const bool close = FormCloseQuery();
    closing_ = false;
    if (!close) {
        e->ignore();
        return;
    }
    // The other windows first: they keep their places as when the user closes them, and the
    // settings written next hold them. With no window left, the message loop ends.
    closeOtherWindows();
    FormClose();
    e->accept();
}

void TfrmKordo::closeOtherWindows() {
    // Collected first, because closing a window changes the application's list. Guarded pointers,
    // because a close can delete its window, or another of the list, at once.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->windowType() != Qt::Desktop)
            windows << w;
    for (const QPointer<QWidget>& w : windows) {
        if (w)
            w->close();
        // One that refused the close is hidden, since a visible window could keep the message loop
        // running.
        if (w && w->isVisible())
            w->hide();
    }
}

// ---------------------------------------------------------------------------------------------
// Commands and keys

void TfrmKordo::ActTreeUpdate() {
    // Has to be called after whatever changes the selection, the open rows or the history, as
    // nothing here is watched. Menu items tied to a button follow by its changed signal.
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    // Opening and closing exclude each other: for a selected node that can expand, only the button
    // that changes its present state is on.
    const bool expanding = t.Selected && t.SelNodeClickType == KordoType::Expanding;
    btnOpenNode->setEnabled(expanding && !t.SelNodeExpanded);
    btnCloseNode->setEnabled(expanding && t.SelNodeExpanded);
    btnCloseTree->setEnabled(KordoTree::IsOpenNodesInTree(Tree.SlPaint));
    btnSetBookmark->setEnabled(t.Selected);
    BtnListBookMark->setEnabled(SlBookMark.Count() > 0);
    const int n = SlHistory.Count();
    // With 3 entries, position 0 enables only btnHistNext, 1 both and 2 only btnHistPrev; an empty
    // list turns off both.
    btnHistPrev->setEnabled(n > 0 && UGlVar::HistCurrItemNo >= 1);
    btnHistNext->setEnabled(n > 0 && UGlVar::HistCurrItemNo + 1 != n);
    btnHistList->setEnabled(n > 0);
    btnGoodInfo->setEnabled(KordoTree::IsGoodsCodeKind(t.SelNodeKind));
    btnEdIzm->setEnabled(t.SelNodeKind == KordoType::nkGoodsItem);
    const bool doc = t.Selected && t.SelNodeClickType == KordoType::DocShow;
    // The kind tells whether the document lies in the personal folder, so for a selected document
    // exactly one of the two buttons is on.
    const bool inMyFolder = UGlVar::MyFoldersTag.contains(t.SelNodeKind);
    btnToMyFolder->setEnabled(doc && !inMyFolder);
    btnFromMyFolder->setEnabled(doc && inMyFolder);
}

void TfrmKordo::ShowSelectionInStatus() {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!t.Selected) {
        // Panel 0 is left out: it holds the date written by FormCreate.
        for (int i = 1; i <= 3; ++i)
            StBar[static_cast<size_t>(i)]->clear();
        if (UGlVar::DebugMode)
            StBar[4]->clear();
        return;
    }
    showSelectedNodeInStatus();
    if (UGlVar::DebugMode)
        StBar[4]->clear();
}

void TfrmKordo::showSelectedNodeInStatus() {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!t.Selected)
        return;
    // Debug mode uses panel 1 for the file, 2 for the holder line and 3 for the identifier;
    // otherwise 3 shows the identifier and 4 the node's text.
    if (UGlVar::DebugMode) {
        StBar[1]->setText(t.SelNodeFile);
        StBar[2]->setText(QString::number(t.SelNodeHolderNo));
        StBar[3]->setText(QString::number(t.SelNodeNodeID));
    } else {
        StBar[3]->setText(QString::number(t.SelNodeNodeID));
        StBar[4]->setText(t.SelNodeText);
    }
}

void TfrmKordo::CloseTreeCommand() {
    Tree.CloseAllTreeCommand();
    ActTreeUpdate();
}

void TfrmKordo::OpenCurrNodeCommand() {
    // The button's state is the rule for the command, whichever way it was called, so
    // ActTreeUpdate must have run since the selection changed.
    if (!btnOpenNode->isEnabled())
        return;
    Tree.OpenCurrentNodeCommand();
    UGlVar::NodeRec.Expanded = true;
    ActTreeUpdate();
}

void TfrmKordo::CloseCurrNodeCommand() {
    if (!btnCloseNode->isEnabled())
        return;
    Tree.CloseCurrentNodeCommand();
    ActTreeUpdate();
}

void TfrmKordo::CopyNodeTextToClipboard() {
    QApplication::clipboard()->setText(UGlVar::TreeRec.SelNodeText);
}

void TfrmKordo::ShowAbout() {
    TfrmAbout about(this);
    about.exec();
}

bool TfrmKordo::FormKeyDown(int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    // The command table's shortcuts.
    for (const KeyCommand& k : keyCommands_) {
        // A match counts as handled even when its button is off or its action is empty, so the key
        // goes no further: F4 on an open node does nothing instead of reaching the focused widget.
        if (k.key == key && k.ctrl == ctrl) {
            if (!k.when || k.when->isEnabled())
                k.action->trigger();
            return true;
        }
    }
    return false;
}

// Sees the events of the application's objects before the objects do. Moves and the like are only
// noted and passed on; a key is taken away when FormKeyDown knows it, which also stops it from
// being offered again to the parent widgets.
bool TfrmKordo::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // A window's place may be kept in the settings.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            UserFileStore::Settling(UserFile::Settings);
        break;
    default:
        break;
    }
    if (event->type() == QEvent::KeyPress && started_ && !closed_) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Other windows and modal boxes keep their keys: only widgets of this window count, and no
        // command can start by key behind a box that blocks it.
        if (w && w->window() == this && !QApplication::activeModalWidget()) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (FormKeyDown(k->key(), k->modifiers()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
