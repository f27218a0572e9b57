#include "shell/ui/TfrmKordo.h"

#include "foundation/CustVars.h"
#include "foundation/KordoFun.h"
#include "foundation/KordoTempFiles.h"
#include "foundation/KordoVar.h"
#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "foundation/UGlVarEnv.h"
#include "foundation/ui/SettingsValues.h"
#include "foundation/ui/TfrmAbout.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ui/Ui.h"
#include "shell/ArchiveListRecords.h"
#include "foundation/KordoFunHolder.h"
#include "shell/KordoTreeLoader.h"
#include "shell/KordoUpdaterFiles.h"
#include "shell/KordoUserFiles.h"
#include "shell/UIniFile.h"
#include "shell/ui/KordoShellCommands.h"
#include "foundation/TfrmDmKordo.h"
#include "shell/ui/TfrmSplash.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

TfrmKordo* frmKordo = nullptr;

using KordoType::TNodeRec;

namespace {

constexpr int DebugTag = 11111;
constexpr int ScrollBarWidth = 17;
constexpr int DesignClientWidth = 912;
constexpr int DesignClientHeight = 498;
constexpr int DesignTop = 286;
constexpr int DesignLeft = 604;
// The publisher's site named in the data-age messages.
const QString PublisherSite = QStringLiteral("kordo.example.org");

bool isFolderKind(int kind) {
    switch (kind) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 12:
    case 91:
        return true;
    default:
        return false;
    }
}

void setDebugTag(QObject* o) {
    o->setProperty("tag", DebugTag);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Paint box

TKordoPaintBox::TKordoPaintBox(TfrmKordo& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("PBox"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void TKordoPaintBox::paintEvent(QPaintEvent*) {
    if (owner_.TreeBitmap.size() != size())
        owner_.FormResize();
    if (owner_.TreeBitmap.isNull())
        owner_.PBoxPaint();
    QPainter p(this);
    p.drawImage(0, 0, owner_.TreeBitmap);
}

void TKordoPaintBox::resizeEvent(QResizeEvent*) {
    owner_.FormResize();
}

void TKordoPaintBox::mouseMoveEvent(QMouseEvent* e) {
    owner_.PBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void TKordoPaintBox::mousePressEvent(QMouseEvent* e) {
    swallowRelease_ = false;
    owner_.PBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void TKordoPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    if (swallowRelease_) {
        swallowRelease_ = false;
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    owner_.PBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    owner_.PBoxClick();
}

void TKordoPaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    swallowRelease_ = true;
    owner_.PBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    owner_.PBoxDblClick(e->modifiers().testFlag(Qt::ControlModifier));
}

void TKordoPaintBox::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta != 0)
        owner_.FormMouseWheel(delta);
    e->accept();
}

void TKordoPaintBox::contextMenuEvent(QContextMenuEvent* e) {
    if (owner_.pmTree)
        owner_.pmTree->popup(e->globalPos());
}

// ---------------------------------------------------------------------------------------------
// Creation

TfrmKordo::TfrmKordo(const QStringList& args, Hooks h, QWidget* parent)
    : QMainWindow(parent), hooks(std::move(h)), args_(args) {
    setObjectName(QStringLiteral("frmKordo"));
    frmKordo = this;
    buildControls();
    buildMenus();
    KordoShell::InstallShellCommands(*this);
    FormCreate();
}

TfrmKordo::~TfrmKordo() {
    if (hooks.Services)
        *hooks.Services = MainWindowServices();
    if (frmKordo == this)
        frmKordo = nullptr;
}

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

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PBox = new TKordoPaintBox(*this, central);
    VScrlBar = new QScrollBar(Qt::Vertical, central);
    VScrlBar->setObjectName(QStringLiteral("VScrlBar"));
    VScrlBar->setFixedWidth(ScrollBarWidth);
    VScrlBar->setSingleStep(1);
    VScrlBar->setPageStep(1);
    VScrlBar->setRange(0, 0);
    layout->addWidget(PBox, 1);
    layout->addWidget(VScrlBar);
    setCentralWidget(central);

    connect(VScrlBar, &QScrollBar::actionTriggered, this, [this](int action) {
        ScrollCode code = ScrollCode::Other;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            code = ScrollCode::LineUp;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            code = ScrollCode::LineDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = ScrollCode::PageUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = ScrollCode::PageDown;
            break;
        case QAbstractSlider::SliderMove:
            code = ScrollCode::ThumbTrack;
            break;
        default:
            break;
        }
        int pos = VScrlBar->sliderPosition();
        VScrlBarScroll(code, pos);
        if (pos != VScrlBar->sliderPosition())
            VScrlBar->setSliderPosition(pos);
    });
    connect(VScrlBar, &QScrollBar::sliderReleased, this, [this] {
        int pos = VScrlBar->sliderPosition();
        VScrlBarScroll(ScrollCode::EndScroll, pos);
        VScrlBar->setSliderPosition(pos);
    });
    connect(VScrlBar, &QScrollBar::valueChanged, this, [this](int) { VScrlBarChange(); });

    // Status bar: five panels.
    const int widths[5] = {70, 100, 70, 70, 70};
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
    qApp->installEventFilter(this);
}

void TfrmKordo::buildMenus() {
    QStyle* st = style();
    auto icon = [st](QStyle::StandardPixmap p) { return st->standardIcon(p); };
    auto hook = [](const std::function<void()>& f) {
        return [&f] {
            if (f)
                f();
        };
    };

    btnCloseTree = command(QStringLiteral("btnCloseTree"), QStringLiteral("Закрыть всё дерево"),
                           [this] { CloseTreeCommand(); });
    btnOpenNode = command(QStringLiteral("btnOpenNode"), QStringLiteral("Раскрыть текущий узел"),
                          [this] { OpenCurrNodeCommand(); });
    btnCloseNode = command(QStringLiteral("btnCloseNode"), QStringLiteral("Закрыть текущий узел"),
                           [this] { CloseCurrNodeCommand(); });
    btnSetBookmark = command(QStringLiteral("btnSetBookmark"), QStringLiteral("Установить закладку"),
                             hook(hooks.SetBookmark));
    BtnListBookMark = command(QStringLiteral("BtnListBookMark"), QStringLiteral("Список закладок"),
                              hook(hooks.ListBookMark));
    btnHistPrev =
        command(QStringLiteral("btnHistPrev"),
                QStringLiteral("Перемещение к предыдущему элементу списка истории"), hook(hooks.HistPrev));
    btnHistNext =
        command(QStringLiteral("btnHistNext"),
                QStringLiteral("Перемещение к следующему элементу списка истории"), hook(hooks.HistNext));
    btnHistList =
        command(QStringLiteral("btnHistList"),
                QStringLiteral("Перемещение к выбранному элементу списка истории"), hook(hooks.HistList));
    btnGoodInfo =
        command(QStringLiteral("btnGoodInfo"), QStringLiteral("Справка о товаре"), hook(hooks.GoodInfo));
    btnEdIzm = command(QStringLiteral("btnEdIzm"),
                       QStringLiteral("Показать дополнительную единицу измерения"), hook(hooks.EdIzm));
    btnToMyFolder =
        command(QStringLiteral("btnToMyFolder"), QStringLiteral("Добавить выбранный документ в личную папку"),
                hook(hooks.ToMyFolder));
    btnFromMyFolder =
        command(QStringLiteral("btnFromMyFolder"),
                QStringLiteral("Удалить выбранный документ из личной папки"), hook(hooks.FromMyFolder));
    QAction* btnDocShow =
        command(QStringLiteral("btnDocShow"), QStringLiteral("Показать окно просмотра документов (CTRL+D)"),
                hook(hooks.DocShow));
    QAction* btnDocFrameShow =
        command(QStringLiteral("btnDocFrameShow"), QStringLiteral("Открыть документ в новом окне просмотра"),
                hook(hooks.DocFrameShow));
    QAction* btnCalcPay =
        command(QStringLiteral("btnCalcPay"), QStringLiteral("Таможенный калькулятор"), hook(hooks.CalcPay));
    QAction* btnShowRtc =
        command(QStringLiteral("btnShowRtc"), QStringLiteral("Показать реестр таможенной стоимости"),
                hook(hooks.ShowReestrTC));
    QAction* btnHelp = command(QStringLiteral("btnHelp"), QStringLiteral("Справка"), [this] {
        if (hooks.Help)
            hooks.Help(300);
    });
    QAction* btnExit =
        command(QStringLiteral("btnExit"), QStringLiteral("Выйти из программы"), [this] { close(); });

    btnCloseTree->setIcon(icon(QStyle::SP_TitleBarShadeButton));
    btnOpenNode->setIcon(icon(QStyle::SP_ArrowDown));
    btnCloseNode->setIcon(icon(QStyle::SP_ArrowUp));
    btnSetBookmark->setIcon(icon(QStyle::SP_DialogApplyButton));
    BtnListBookMark->setIcon(icon(QStyle::SP_FileDialogDetailedView));
    btnHistPrev->setIcon(icon(QStyle::SP_ArrowBack));
    btnHistNext->setIcon(icon(QStyle::SP_ArrowForward));
    btnHistList->setIcon(icon(QStyle::SP_FileDialogListView));
    btnGoodInfo->setIcon(icon(QStyle::SP_MessageBoxInformation));
    btnEdIzm->setIcon(icon(QStyle::SP_FileDialogInfoView));
    btnDocShow->setIcon(icon(QStyle::SP_FileIcon));
    btnDocFrameShow->setIcon(icon(QStyle::SP_FileDialogNewFolder));
    btnCalcPay->setIcon(icon(QStyle::SP_ComputerIcon));
    btnShowRtc->setIcon(icon(QStyle::SP_DriveNetIcon));
    btnToMyFolder->setIcon(icon(QStyle::SP_DirOpenIcon));
    btnFromMyFolder->setIcon(icon(QStyle::SP_TrashIcon));
    btnHelp->setIcon(icon(QStyle::SP_DialogHelpButton));
    btnExit->setIcon(icon(QStyle::SP_DialogCloseButton));

    tbMain = addToolBar(QStringLiteral("tbMain"));
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    for (QAction* a : {btnCloseTree, btnOpenNode, btnCloseNode})
        tbMain->addAction(a);
    tbMain->addSeparator();
    for (QAction* a : {btnSetBookmark, BtnListBookMark})
        tbMain->addAction(a);
    tbMain->addSeparator();
    for (QAction* a : {btnHistPrev, btnHistNext, btnHistList})
        tbMain->addAction(a);
    tbMain->addSeparator();
    for (QAction* a : {btnGoodInfo, btnEdIzm, btnDocShow, btnDocFrameShow, btnCalcPay, btnShowRtc})
        tbMain->addAction(a);
    tbMain->addSeparator();
    for (QAction* a : {btnToMyFolder, btnFromMyFolder})
        tbMain->addAction(a);
    tbMain->addSeparator();
    for (QAction* a : {btnHelp, btnExit})
        tbMain->addAction(a);

    // The tree tools' panel, a second row of tools: debug mode only.
    addToolBarBreak();
    pnlTreeTools = addToolBar(QStringLiteral("pnlTreeTools"));
    pnlTreeTools->setObjectName(QStringLiteral("pnlTreeTools"));
    setDebugTag(pnlTreeTools);

    // Menus. Shortcuts are shown in the captions; the window's key handler carries them out.
    QMenuBar* mb = menuBar();
    QMenu* mTree = mb->addMenu(QStringLiteral("Дерево"));
    mTree->setObjectName(QStringLiteral("mnTree"));
    QAction* miCloseTree = command(QStringLiteral("miCloseTree"), QStringLiteral("Закрыть всё дерево\tF3"),
                                   [this] { CloseTreeCommand(); });
    QAction* miOpenCurrNode =
        command(QStringLiteral("miOpenCurrNode"), QStringLiteral("Раскрыть текущий узел\tF4"),
                [this] { OpenCurrNodeCommand(); });
    QAction* miCloseCurrNode =
        command(QStringLiteral("miCloseCurrNode"), QStringLiteral("Закрыть текущий узел\tF5"),
                [this] { CloseCurrNodeCommand(); });
    QAction* miListBookMark = command(QStringLiteral("miListBookMark"), QStringLiteral("Список закладок\tF7"),
                                      hook(hooks.ListBookMark));
    QAction* miSetBookMark = command(QStringLiteral("miSetBookMark"), QStringLiteral("Установить закладку"),
                                     hook(hooks.SetBookmark));
    mTree->addAction(miCloseTree);
    mTree->addAction(miOpenCurrNode);
    mTree->addAction(miCloseCurrNode);
    mTree->addSeparator();
    mTree->addAction(miSetBookMark);
    mTree->addAction(miListBookMark);
    QAction* sep = mTree->addSeparator();
    setDebugTag(sep);
    QAction* miUpdateTree =
        command(QStringLiteral("miUpdateTree"), QStringLiteral("Обновить дерево"), nullptr);
    setDebugTag(miUpdateTree);
    mTree->addAction(miUpdateTree);
    // The tree commands' enabled state follows the toolbar buttons.
    auto follow = [](QAction* button, QAction* item) {
        QObject::connect(button, &QAction::changed, item,
                         [button, item] { item->setEnabled(button->isEnabled()); });
    };
    follow(btnCloseTree, miCloseTree);
    follow(btnOpenNode, miOpenCurrNode);
    follow(btnCloseNode, miCloseCurrNode);
    follow(BtnListBookMark, miListBookMark);
    follow(btnSetBookmark, miSetBookMark);

    QMenu* mInfo = mb->addMenu(QStringLiteral("Информация"));
    mInfo->setObjectName(QStringLiteral("mnInfo"));
    mInfo->addAction(command(QStringLiteral("miGoodInfo"), QStringLiteral("Справка о товаре\tCtrl+I"),
                             hook(hooks.GoodInfo)));
    mInfo->addAction(command(QStringLiteral("miEdIzm"),
                             QStringLiteral("Дополнительная еденица измерения\tCtrl+E"), hook(hooks.EdIzm)));
    mInfo->addAction(
        command(QStringLiteral("miDocShow"), QStringLiteral("Документ (CTRL+D)"), hook(hooks.DocShow)));
    mInfo->addAction(command(QStringLiteral("miShowRtc"), QStringLiteral("Реестр таможенной стоимости"),
                             hook(hooks.ShowReestrTC)));

    QMenu* mOper = mb->addMenu(QStringLiteral("Операции"));
    mOper->setObjectName(QStringLiteral("mnOperations"));
    setDebugTag(mOper);
    mOper->addAction(command(QStringLiteral("miShowSubstCode"), QStringLiteral("Показать коды соответствия"),
                             hook(hooks.ShowSubstCodes)));
    mOper->addAction(command(QStringLiteral("miCopyFile"),
                             QStringLiteral("Скопировать файл Html из Data.001 в каталог File"),
                             hook(hooks.CopyFileFromArchive)));
    QMenu* mDebug = mb->addMenu(QStringLiteral("Отладка"));
    mDebug->setObjectName(QStringLiteral("mnDebug"));
    setDebugTag(mDebug);

    QMenu* mHelp = mb->addMenu(QStringLiteral("Помошь"));
    mHelp->setObjectName(QStringLiteral("mnHelp"));
    mHelp->addAction(command(QStringLiteral("miHelpContents"), QStringLiteral("Содержание"), [this] {
        if (hooks.Help)
            hooks.Help(300);
    }));
    mHelp->addAction(
        command(QStringLiteral("N54"), QStringLiteral("Последние изменения"), hook(hooks.ChangeHistory)));
    mHelp->addAction(
        command(QStringLiteral("miLinkToUs"), QStringLiteral("Обратная связь"), hook(hooks.LinkToUs)));
    mHelp->addAction(command(QStringLiteral("N20"), QStringLiteral("О программе!"), [this] { ShowAbout(); }));

    QAction* n9 = command(QStringLiteral("N9"), QStringLiteral("Выход"), [this] { close(); });
    mb->addAction(n9);

    pmTree = new QMenu(this);
    pmTree->setObjectName(QStringLiteral("pmTree"));
    pmTree->addAction(command(QStringLiteral("miCopyNodeText"),
                              QStringLiteral("Скопировать текст выделенного узла в буфер обмена"),
                              [this] { CopyNodeTextToClipboard(); }));
    pmTree->addAction(
        command(QStringLiteral("pmiCopyDocLinkToClipboard"),
                QStringLiteral("Скопировать сылку на документ в буфер обмена для выделенного узла"),
                hook(hooks.CopyDocLink)));
}

void TfrmKordo::FormCreate() {
    using platform::ui::showMessage;
    UGlVar::HowCloseMainForm = UGlVar::tpcWithMessage;
    UGlVar::AppRec.ShowGoodInfoWindows = false;

    DmKordo = new TfrmDmKordo(this);

    splash_ = new TfrmSplash(this);
    splash_->setWindowTitle(QStringLiteral("Загрузка ресурсов.."));
    splash_->show();
    splash_->SetGauge(10);

    Icons = TreeIcons::Create();

    splash_->Step(QStringLiteral("Инициализация переменных.."), 20);
    UGlVar::SetVar(Icons.bmpBookOpen.width(), Icons.bmpBookOpen.height(), PBox->width(), PBox->height());

    if (!KordoTreeLoader::OpenDataArchive(UnZipHtml, UGlVar::RqDataFile)) {
        delete splash_;
        splash_ = nullptr;
        showMessage(QStringLiteral("Ошибка инициализации распаковщика!\r\nРабота программы невозможна!"));
        started_ = false;
        closed_ = true; // nothing of this run is written at exit
        return;
    }

    InitVersionVar();

    UIniFile::TMainFormPlace place{width(), height(), y(), x()};
    UIniFile::LoadVarsFromIniFiles(place);
    clampWindowSizesToScreens(place);
    resize(place.Width, place.Height);
    move(place.Left, place.Top);

    TDateTime versDate = 0;
    if (SysUtils::TryStrToDate(UGlVar::VersDate, versDate))
        CustVars::DateOfCalc = versDate;

    splash_->Step(QStringLiteral("Формируются списки.."), 30);
    CustVars::SlLawInfo.Clear();

    LoadFilesFromZipToSl(QStringLiteral("SlSertIm.slf"), SlSertIm);
    PrepareSlSertImWithObjects();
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

    loadUserList(KordoUserFiles::HistoryFileName, SlHistory);
    loadUserList(KordoUserFiles::SearchKodFileName, Tree.slSearchKod);

    // The personal folder's row counts only when "Stv.slf" names it.
    KordoVar::MyFolderNo = -1;
    KordoTreeLoader::LoadTreeLists(UnZipHtml, Tree);
    myFolderRowRead_ = KordoVar::MyFolderNo >= 0 && KordoVar::MyFolderNo < Tree.SlHolder.Count();

    Tree.view.setScrollMax = [this](int count) {
        const QSignalBlocker block(VScrlBar);
        VScrlBar->setMaximum(count);
    };
    Tree.view.scrollToAndDraw = [this](int first) {
        {
            const QSignalBlocker block(VScrlBar);
            VScrlBar->setValue(first);
        }
        DrawTree(VScrlBar->value());
    };
    Tree.view.drawFromCurrent = [this] { DrawTree(VScrlBar->value()); };
    Tree.FillSlPaintByHighLevelNode();

    if (myFolderRowRead_ &&
        KordoUserFiles::LoadMyFoldersIntoHolder(UComVar::ProgramFile(UGlVar::MyFolderFileName),
                                                Tree.SlHolder) == KordoUserFiles::ReadResult::Unreadable)
        unreadFiles_ << UGlVar::MyFolderFileName;

    splash_->Step(QStringLiteral("Загружается список закладок..."), 92);
    loadUserList(KordoUserFiles::BookMarkFileName, SlBookMark);

    {
        const QSignalBlocker block(VScrlBar);
        VScrlBar->setValue(0);
    }
    StBar[0]->setText(SysUtils::DateToStr(SysUtils::Date()));
    SlTemp.Clear();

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

    if (hooks.CreatePeViewer)
        hooks.CreatePeViewer();

    if (CheckRunFindKodMode())
        Tree.FindKodTNVED10FromTree(SysUtils::Trim(args_.at(1)).toLower(), false);

    KordoUpdaterFiles::InstallNetUpdaterAtStart(UComVar::MyExePath);

    showDataAgeWarnings();

    if (windowTitle() != GetMainFormCaption())
        setWindowTitle(GetMainFormCaption());

    if (UGlVar::AppRec.AutoUpdateType == UGlVar::auAuto && hooks.StartAutoUpdate)
        hooks.StartAutoUpdate();

    started_ = true;
    DrawTree(VScrlBar->value());
}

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
    if (area.isEmpty())
        return;
    auto& a = UGlVar::AppRec;
    for (int* width : {&a.DocViewWidth, &a.SearchWidth, &a.LastOpenViewFrameWidth})
        *width = std::min(*width, area.width());
    for (int* height : {&a.DocViewHeight, &a.SearchHeight, &a.LastOpenViewFrameHeight})
        *height = std::min(*height, area.height());
}

void TfrmKordo::loadUserList(const QString& fileName, TStringList& sl) {
    if (KordoUserFiles::LoadUserList(UComVar::ProgramFile(fileName), sl) ==
        KordoUserFiles::ReadResult::Unreadable)
        unreadFiles_ << fileName;
}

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
    UGlVar::frmMainCaption = QStringLiteral("Таргелон  [Версия ") + UGlVar::AddVersionNo +
                             QStringLiteral(" от ") + UGlVar::VersDate + QStringLiteral("]");
    return UGlVar::frmMainCaption;
}

void TfrmKordo::SetVisibleDebugControls() {
    if (UGlVar::DebugMode)
        return;
    for (QObject* o : findChildren<QObject*>()) {
        if (o->property("tag").toInt() != DebugTag)
            continue;
        if (auto* m = qobject_cast<QMenu*>(o))
            m->menuAction()->setVisible(false);
        else if (auto* a = qobject_cast<QAction*>(o))
            a->setVisible(false);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setVisible(false);
    }
}

bool TfrmKordo::CheckDebugMode() {
    return UGlVar::DebugMode;
}

bool TfrmKordo::CheckRunFindKodMode() {
    UGlVar::RunFindKodMode = args_.size() > 1 && !SysUtils::Trim(args_.at(1)).toLower().isEmpty();
    return UGlVar::RunFindKodMode;
}

void TfrmKordo::AddItemToSlHistory() {
    SlHistory.Insert(0, UGlVar::TreeRec.SelNodeText + QLatin1Char('=') +
                            QString::number(UGlVar::TreeRec.SelNodeNodeID));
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
    if (UGlVar::HowCloseMainForm == UGlVar::tpcWithOutMessage)
        return true;
    return platform::ui::messages().askYesNo(QStringLiteral("Завершить работу с программой?"),
                                             QStringLiteral("ТАРГЕЛОН"));
}

void TfrmKordo::FormClose() {
    if (closed_)
        return;
    closed_ = true;

    if (UGlVar::AppRec.ShowGoodInfoWindows && hooks.GoodInfoCloseDestroy)
        hooks.GoodInfoCloseDestroy();

    const QStringList notSaved = saveUserFiles();
    if (!notSaved.isEmpty())
        platform::ui::messages().show(KordoUserFiles::NotSavedMessage(notSaved, UComVar::MyExePath),
                                      platform::ui::MsgType::Warning);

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

    if (hooks.FreePeViewer)
        hooks.FreePeViewer();

    KordoTempFiles::RemoveAll();

    KordoUpdaterFiles::CopyPKorNetUpToKordoDir(UComVar::MyExePath, hooks.WindowExists);
}

QStringList TfrmKordo::saveUserFiles() {
    QStringList notSaved;
    const UIniFile::TMainFormPlace place{width(), height(), y(), x()};
    if (!UIniFile::SaveVarsToIniFiles(place))
        notSaved << QFileInfo(UIniFile::SetupIniFileName()).fileName();
    auto save = [&](const QString& fileName, const std::function<bool(const QString& path)>& write) {
        if (unreadFiles_.contains(fileName))
            notSaved << KordoUserFiles::UnreadFileNote(fileName);
        else if (!write(UComVar::ProgramFile(fileName)))
            notSaved << fileName;
    };
    save(KordoUserFiles::BookMarkFileName,
         [this](const QString& path) { return KordoUserFiles::SaveUserList(path, SlBookMark); });
    if (myFolderRowRead_)
        save(UGlVar::MyFolderFileName, [this](const QString& path) {
            return KordoUserFiles::SaveMyFoldersToFile(path, Tree.SlHolder, KordoVar::MyFolderNo);
        });
    save(KordoUserFiles::HistoryFileName,
         [this](const QString& path) { return KordoUserFiles::SaveUserList(path, SlHistory); });
    save(KordoUserFiles::SearchKodFileName,
         [this](const QString& path) { return KordoUserFiles::SaveSearchKodList(path, Tree.slSearchKod); });
    return notSaved;
}

void TfrmKordo::closeEvent(QCloseEvent* e) {
    if (closed_) {
        e->accept();
        return;
    }
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

// ---------------------------------------------------------------------------------------------
// Painting

bool TfrmKordo::PaintTree(int firstRow) {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (TreeBitmap.size() != QSize(qMax(1, t.HolstWidth), qMax(1, t.HolstHeight)))
        TreeBitmap = QImage(qMax(1, t.HolstWidth), qMax(1, t.HolstHeight), QImage::Format_RGB32);
    const QColor holst = SettingsValues::ColorFromRgb(t.HolstColor);
    TreeBitmap.fill(holst);
    QPainter p(&TreeBitmap);
    const QFont folderFont = SettingsValues::FontFromRef(t.FolderFont);
    const QFont docsFont = SettingsValues::FontFromRef(t.DocsFont);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    TStringList& rows = Tree.SlPaint;
    const int first = qMax(0, firstRow);
    int y = t.TopOtstup;
    bool stoppedAtBottom = false;
    lastPaintFirst_ = first;
    lastPaintLast_ = first - 1;
    for (int i = first; i < rows.Count(); ++i) {
        TNodeRec* r = KordoFun::NodeRecOf(rows, i);
        if (!r)
            continue;
        const int x = t.NodeOtstup * r->Level;
        const int textLeft = x + t.PictureWidth + t.PictureOtstup;
        const int textWidth = qMax(1, t.HolstWidth - textLeft);
        const bool folder = isFolderKind(r->Kind);
        p.setFont(folder ? folderFont : docsFont);
        p.setPen(SettingsValues::ColorFromRgb(folder ? t.FolderFont.Color : t.DocsFont.Color));
        p.drawPixmap(x, y, t.PictureWidth, t.PictureHeight, Icons.GetDrawBmp(r->Kind, r->Expanded));
        const QRect box(textLeft, y, textWidth, 1000000);
        QRect drawn;
        p.drawText(box, flags, r->Text, &drawn);
        const int h = r->Text.isEmpty() ? p.fontMetrics().height() : drawn.height();
        r->NodeRect = TRect{x, y, t.HolstWidth, y + h};
        r->PaintNo = i;
        r->Height = h;
        if (r->Selected) {
            const QRect selBox(textLeft, y, textWidth, h);
            p.save();
            p.setClipRect(selBox);
            p.fillRect(drawn.intersected(selBox), SettingsValues::ColorFromRgb(t.SelNodeColor));
            p.setPen(SettingsValues::ColorFromRgb(t.SelNodeFont.Color));
            p.drawText(selBox, flags, r->Text);
            p.restore();
        }
        lastPaintLast_ = i;
        y += h + t.VertNodeOtstup;
        // Stopping at the bottom limit means more to see below, also when the row drawn last
        // is the list's last one but does not fit: scrolling down shows the rest of it.
        if (y > t.HolstHeight) {
            stoppedAtBottom = true;
            break;
        }
    }
    t.ScrollDown = stoppedAtBottom;
    t.ScrollUp = first > 0;
    t.CurrVSBPos = first;
    {
        const QSignalBlocker block(VScrlBar);
        VScrlBar->setMaximum(rows.Count());
    }
    return true;
}

void TfrmKordo::DrawTree(int firstRow) {
    PaintTree(firstRow);
    PBox->update();
    ActTreeUpdate();
}

void TfrmKordo::PBoxPaint() {
    PaintTree(VScrlBar->value());
}

void TfrmKordo::FormResize() {
    UGlVar::TreeRec.HolstWidth = PBox->width();
    UGlVar::TreeRec.HolstHeight = PBox->height();
    if (started_)
        PaintTree(VScrlBar->value());
}

void TfrmKordo::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
}

void TfrmKordo::PBoxMouseMove(int x, int y) {
    UGlVar::TreeRec.MouseX = x;
    UGlVar::TreeRec.MouseY = y;
}

bool TfrmKordo::IsNodeInThisPoint(int x, int y, TNodeRec& out, const TStringList& rows) const {
    // Only rows drawn by the last paint can be hit.
    const int last = qMin(lastPaintLast_, rows.Count() - 1);
    for (int i = qMax(0, lastPaintFirst_); i <= last; ++i) {
        const TNodeRec* r = KordoFun::NodeRecOf(rows, i);
        if (!r)
            continue;
        const TRect& rc = r->NodeRect;
        if (x >= rc.Left && x <= rc.Right && y >= rc.Top && y <= rc.Bottom) {
            out = *r;
            return true;
        }
    }
    return false;
}

void TfrmKordo::clearSelectionElsewhere(bool emptyStatus) {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    UGlVar::NodeRec.Selected = false;
    UGlVar::NodeRec.ClickType = KordoType::NotAssigned;
    t.Selected = false;
    if (emptyStatus) {
        t.SelNodeLevel = 0;
        t.SelNodeKind = 0;
        t.SelNodeFile.clear();
    }
    t.SelNodeKodTNVED.clear();
    t.SelNodeKodDEI.clear();
    t.SelNodeText.clear();
    t.SelNodePaintNo = -1;
    t.SelNodeHolderNo = -1;
    t.SelNodeNodeID = -1;
    t.SelNodeClickType = KordoType::NotAssigned;
}

void TfrmKordo::PBoxClick() {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    TStringList& rows = Tree.SlPaint;
    const int prev = KordoTree::FindItemByHolderNo(rows, t.SelNodeHolderNo);
    TNodeRec hit;
    if (IsNodeInThisPoint(t.MouseX, t.MouseY, hit, rows)) {
        if (TNodeRec* p = KordoFun::NodeRecOf(rows, prev))
            p->Selected = false;
        TNodeRec& n = UGlVar::NodeRec;
        n = hit;
        n.Selected = true;
        n.ClickType = KordoTree::GetNodeClickType(n.Kind);
        t.SelNodeLevel = n.Level;
        t.SelNodeKind = n.Kind;
        t.SelNodeFile = n.FileName;
        t.SelNodeKodTNVED = n.KodTNVED;
        t.SelNodeKodDEI = n.KodDEI;
        t.SelNodeText = n.Text;
        t.SelNodePaintNo = n.PaintNo;
        t.SelNodeNodeID = n.NodeID;
        t.SelNodeHolderNo = n.HolderNo;
        t.SelNodeClickType = n.ClickType;
        t.SelNodeExpanded = n.Expanded;
        KordoTree::SetSelFlagForNode(rows, n.PaintNo, true);
        if (UGlVar::DebugMode) {
            StBar[1]->setText(n.FileName);
            StBar[2]->setText(QString::number(n.HolderNo));
            StBar[3]->setText(QString::number(n.NodeID));
        } else {
            StBar[3]->setText(QString::number(n.NodeID));
            StBar[4]->setText(n.Text);
        }
    } else {
        if (TNodeRec* p = KordoFun::NodeRecOf(rows, prev))
            p->Selected = false;
        clearSelectionElsewhere(true);
        for (int i = 1; i <= 3; ++i)
            StBar[static_cast<size_t>(i)]->clear();
    }
    DrawTree(VScrlBar->value());
}

void TfrmKordo::PBoxDblClick(bool ctrlDown) {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    TNodeRec hit;
    if (!IsNodeInThisPoint(t.MouseX, t.MouseY, hit, Tree.SlPaint)) {
        clearSelectionElsewhere(false);
        return;
    }
    TNodeRec& n = UGlVar::NodeRec;
    n = hit;
    n.Selected = true;
    n.ClickType = KordoTree::GetNodeClickType(n.Kind);
    t.Selected = true;
    t.SelNodeKodTNVED = n.KodTNVED;
    t.SelNodeKodDEI = n.KodDEI;
    t.SelNodeText = n.Text;
    t.SelNodePaintNo = n.PaintNo;
    t.SelNodeNodeID = n.NodeID;
    t.SelNodeHolderNo = n.HolderNo;
    t.SelNodeClickType = n.ClickType;
    switch (n.ClickType) {
    case KordoType::Expanding:
        if (n.Expanded) {
            Tree.CloseNode(n.PaintNo, n.Level, true, KordoType::Expanding);
            n.Expanded = false;
            t.SelNodeExpanded = false;
        } else {
            Tree.OpenNode(n.HolderNo, n.PaintNo, true, false, KordoType::Expanding, true, n.Level);
            n.Expanded = true;
            t.SelNodeExpanded = true;
        }
        t.SelNodeClickType = KordoType::Expanding;
        DrawTree(VScrlBar->value());
        break;
    case KordoType::DocShow:
        AddItemToSlHistory();
        if (hooks.ShowNodeFile)
            hooks.ShowNodeFile(n.FileName, ctrlDown);
        ActTreeUpdate();
        break;
    case KordoType::nctShowReestrTC:
        if (hooks.ShowReestrTC)
            hooks.ShowReestrTC();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TfrmKordo::VScrlBarScroll(ScrollCode code, int& pos) {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    switch (code) {
    case ScrollCode::LineUp:
        t.TreeNeedPaint = t.ScrollUp;
        if (!t.ScrollUp)
            pos = 0;
        break;
    case ScrollCode::LineDown:
        t.TreeNeedPaint = t.ScrollDown;
        if (!t.ScrollDown)
            pos = t.CurrVSBPos;
        break;
    case ScrollCode::PageUp:
        t.TreeNeedPaint = t.ScrollUp;
        pos = t.ScrollUp ? qMax(0, pos - t.PageSrollCount) : 0;
        break;
    case ScrollCode::PageDown:
        t.TreeNeedPaint = t.ScrollDown;
        pos = t.ScrollDown ? pos + t.PageSrollCount : t.CurrVSBPos;
        break;
    case ScrollCode::EndScroll:
        pos = t.CurrVSBPos;
        t.TreeNeedPaint = true;
        break;
    case ScrollCode::ThumbTrack:
        if (pos < t.CurrVSBPos) {
            t.TreeNeedPaint = t.ScrollUp;
            if (!t.ScrollUp)
                pos = 0;
        } else if (pos > t.CurrVSBPos) {
            t.TreeNeedPaint = t.ScrollDown;
            if (!t.ScrollDown)
                pos = t.CurrVSBPos;
        }
        break;
    case ScrollCode::Other:
        break;
    }
}

void TfrmKordo::VScrlBarChange() {
    if (UGlVar::TreeRec.TreeNeedPaint)
        DrawTree(VScrlBar->value());
}

void TfrmKordo::FormMouseWheel(int delta) {
    if (!VScrlBar->isEnabled())
        return;
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (delta > 0 && t.ScrollUp) {
        t.TreeNeedPaint = true;
        VScrlBar->setValue(qMax(0, VScrlBar->value() - t.MouseWheelStep));
    } else if (delta < 0 && t.ScrollDown) {
        t.TreeNeedPaint = true;
        VScrlBar->setValue(VScrlBar->value() + t.MouseWheelStep);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands and keys

void TfrmKordo::ActTreeUpdate() {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    const bool expanding = t.Selected && t.SelNodeClickType == KordoType::Expanding;
    btnOpenNode->setEnabled(expanding && !t.SelNodeExpanded);
    btnCloseNode->setEnabled(expanding && t.SelNodeExpanded);
    btnCloseTree->setEnabled(KordoTree::IsOpenNodesInTree(Tree.SlPaint));
    btnSetBookmark->setEnabled(t.Selected);
    BtnListBookMark->setEnabled(SlBookMark.Count() > 0);
    const int n = SlHistory.Count();
    btnHistPrev->setEnabled(n > 0 && UGlVar::HistCurrItemNo >= 1);
    btnHistNext->setEnabled(n > 0 && UGlVar::HistCurrItemNo + 1 != n);
    btnHistList->setEnabled(n > 0);
    btnGoodInfo->setEnabled(t.SelNodeKind == 9 || t.SelNodeKind == 10);
    btnEdIzm->setEnabled(t.SelNodeKind == 10);
    const bool doc = t.Selected && t.SelNodeClickType == KordoType::DocShow;
    const bool inMyFolder = t.SelNodeKind >= 91 && t.SelNodeKind <= 99;
    btnToMyFolder->setEnabled(doc && !inMyFolder);
    btnFromMyFolder->setEnabled(doc && inMyFolder);
}

void TfrmKordo::CloseTreeCommand() {
    Tree.CloseAllTreeCommand();
    ActTreeUpdate();
}

void TfrmKordo::OpenCurrNodeCommand() {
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
    auto run = [](const std::function<void()>& f) {
        if (f)
            f();
        return true;
    };
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    if (!ctrl) {
        switch (key) {
        case Qt::Key_F1:
            if (hooks.Help)
                hooks.Help(300);
            return true;
        case Qt::Key_F3:
            btnCloseTree->trigger();
            return true;
        case Qt::Key_F4:
            OpenCurrNodeCommand();
            return true;
        case Qt::Key_F5:
            CloseCurrNodeCommand();
            return true;
        case Qt::Key_F7:
            if (BtnListBookMark->isEnabled())
                run(hooks.ListBookMark);
            return true;
        case Qt::Key_F10:
            return run(hooks.DeveloperCopy);
        default:
            return false;
        }
    }
    switch (key) {
    case Qt::Key_I:
        if (btnGoodInfo->isEnabled())
            run(hooks.GoodInfo);
        return true;
    case Qt::Key_E:
        if (btnEdIzm->isEnabled())
            run(hooks.EdIzm);
        return true;
    case Qt::Key_F:
        return run(hooks.Search);
    case Qt::Key_D:
        return run(hooks.DocShow);
    case Qt::Key_C:
        CopyNodeTextToClipboard();
        return true;
    default:
        return false;
    }
}

bool TfrmKordo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && started_ && !closed_) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && !QApplication::activeModalWidget()) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (FormKeyDown(k->key(), k->modifiers()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
