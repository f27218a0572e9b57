/*
 * Builds a tool window over the holder list and runs its searches, checks and file commands. Two
 * sources feed it: holder() gives the list in memory for the outline, the searches and the check,
 * while readWorkingCopy reads the file in the working folder for the three Rx commands. Reports
 * end up in lbxSl, which can be saved to a file or loaded from one. A field search runs from a
 * button through search to showLine, which fills the same edit fields the next search reads and
 * records the line number it goes on from.
 */
#include "authoring/ui/TfrmTreeTool.h"

#include "authoring/HolderFiles.h"
#include "authoring/TreeCheck.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "foundation/ui/LazyStandardIcon.h"
#include "foundation/ui/NamedControl.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ui/Ui.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using HolderOutline::Field;
using platform::ui::showMessage;

namespace {

const QString Done = QStringLiteral("Готово!");
const QString BadInput = QStringLiteral("Error input data!");

QToolButton* iconButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
    auto* b = named<QToolButton>(parent, name);
    b->setIcon(LazyStandardIcon(parent->style(), icon));
    return b;
}

} // namespace

// Qt::Window gives the widget a window of its own although it has an owner, and the owner still
// deletes it. The shared pointer keeps the services alive as long as this window exists.
TfrmTreeTool::TfrmTreeTool(std::shared_ptr<const MainWindowServices> services, QWidget* owner)
    : QWidget(owner, Qt::Window), services_(std::move(services)) {
    setObjectName(QStringLiteral("frmTreeTool"));
    setWindowTitle(QStringLiteral("TreeTool"));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    // Top bar.
    auto* top = new QHBoxLayout;
    SpeedButton16 = iconButton(this, "SpeedButton16", QStyle::SP_FileDialogDetailedView);
    SpeedButton24 = named<QPushButton>(this, "SpeedButton24",
                                       QStringLiteral("Вывести список узлов, где встречается имя файла .."));
    SpeedButton25 = named<QPushButton>(this, "SpeedButton25", QStringLiteral("Проверка дерева"));
    PrBar = named<QProgressBar>(this, "PrBar");
    PrBar->setRange(0, 0);
    PrBar->setValue(0);
    PrBar->setTextVisible(false);
    top->addWidget(SpeedButton16);
    top->addWidget(SpeedButton24);
    top->addWidget(SpeedButton25);
    top->addWidget(PrBar, 1);
    layout->addLayout(top);
    auto* files = new QGridLayout;
    // ed and btn are references to the member pointers, so one call both builds a row and sets the
    // two members for it.
    auto fileRow = [&](int row, const char* edName, const char* btnName, const QString& label, QLineEdit*& ed,
                       QToolButton*& btn) {
        files->addWidget(new QLabel(label, this), row, 0);
        ed = named<QLineEdit>(this, edName);
        btn = named<QToolButton>(this, btnName);
        btn->setText(QStringLiteral("..."));
        files->addWidget(ed, row, 1);
        files->addWidget(btn, row, 2);
        // The lambda copies the pointer that ed holds at this moment, so the connection has to
        // come after the assignment above; made earlier, it would keep a null pointer.
        connect(btn, &QToolButton::clicked, this, [this, ed] {
            const QString path = QFileDialog::getOpenFileName(this, QString(), WorkDir());
            if (!path.isEmpty())
                ed->setText(QDir::toNativeSeparators(path));
        });
    };
    fileRow(0, "edFile1", "btnFile1", QStringLiteral("предыдущая версия"), edFile1, btnFile1);
    fileRow(1, "edFile2", "btnFile2", QStringLiteral("новая версия"), edFile2, btnFile2);
    layout->addLayout(files);

    PageControl1 = named<QTabWidget>(this, "PageControl1");
    layout->addWidget(PageControl1, 1);

    // Page "Tree": the outline and the search panel.
    auto* pageTree = named<QWidget>(PageControl1, "tsTree");
    auto* treeLayout = new QHBoxLayout(pageTree);
    Tv = named<QTreeWidget>(pageTree, "Tv");
    Tv->setHeaderHidden(true);
    treeLayout->addWidget(Tv, 3);
    auto* panel = new QGridLayout;
    int row = 0;
    // Each call adds one row, and the shared counter makes the order of the calls the order on the
    // screen. A null button leaves its column empty without moving the others.
    auto field = [&](const QString& label, QWidget* edit, QToolButton* first, QToolButton* next) {
        panel->addWidget(new QLabel(label, pageTree), row, 0);
        panel->addWidget(edit, row, 1);
        if (first)
            panel->addWidget(first, row, 2);
        if (next)
            panel->addWidget(next, row, 3);
        ++row;
    };
    const auto firstIcon = QStyle::SP_FileDialogContentsView;
    const auto nextIcon = QStyle::SP_ArrowForward;
    edHolderNo = named<QLineEdit>(pageTree, "edHolderNo", QStringLiteral("1"));
    SpeedButton6 = iconButton(pageTree, "SpeedButton6", firstIcon);
    field(QStringLiteral("HolderNo"), edHolderNo, SpeedButton6, nullptr);
    auto* levelBox = new QWidget(pageTree);
    auto* levelRow = new QHBoxLayout(levelBox);
    levelRow->setContentsMargins(0, 0, 0, 0);
    edLevel = named<QLineEdit>(levelBox, "edLevel", QStringLiteral("1"));
    UpDown1 = named<QSpinBox>(levelBox, "UpDown1");
    UpDown1->setRange(1, 99);
    UpDown1->setFixedWidth(48);
    levelRow->addWidget(edLevel, 1);
    levelRow->addWidget(UpDown1);
    // This works one way only: the spin box writes to edLevel, but text typed there, or put there
    // by showLine, does not move the spin box. With the spin box at 1 and 5 typed in the field, a
    // step up writes 2.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) { edLevel->setText(QString::number(v)); });
    SpeedButton11 = iconButton(pageTree, "SpeedButton11", firstIcon);
    field(QStringLiteral("Уровень"), levelBox, SpeedButton11, nullptr);
    edKind = named<QLineEdit>(pageTree, "edKind");
    SpeedButton5 = iconButton(pageTree, "SpeedButton5", firstIcon);
    SpeedButton13 = iconButton(pageTree, "SpeedButton13", nextIcon);
    field(QStringLiteral("Тип"), edKind, SpeedButton5, SpeedButton13);
    edFile = named<QLineEdit>(pageTree, "edFile");
    SpeedButton7 = iconButton(pageTree, "SpeedButton7", firstIcon);
    SpeedButton4 = iconButton(pageTree, "SpeedButton4", nextIcon);
    field(QStringLiteral("Файл"), edFile, SpeedButton7, SpeedButton4);
    edKodTNVED = named<QLineEdit>(pageTree, "edKodTNVED");
    SpeedButton8 = iconButton(pageTree, "SpeedButton8", firstIcon);
    field(QStringLiteral("Код ТНВЭД"), edKodTNVED, SpeedButton8, nullptr);
    edEdIzm = named<QLineEdit>(pageTree, "edEdIzm");
    field(QStringLiteral("Доп.Ед.Изм"), edEdIzm, nullptr, nullptr);
    edText = named<QPlainTextEdit>(pageTree, "edText");
    edText->setFixedHeight(80);
    SpeedButton10 = iconButton(pageTree, "SpeedButton10", firstIcon);
    SpeedButton14 = iconButton(pageTree, "SpeedButton14", nextIcon);
    field(QStringLiteral("Текст"), edText, SpeedButton10, SpeedButton14);
    edCurrHolderNo = named<QLineEdit>(pageTree, "edCurrHolderNo", QStringLiteral("0"));
    field(QStringLiteral("Last Search HolderNo"), edCurrHolderNo, nullptr, nullptr);
    SpeedButton12 = iconButton(pageTree, "SpeedButton12", QStyle::SP_DialogResetButton);
    panel->addWidget(SpeedButton12, row++, 2);
    // The eight fields take rows 0 to 7 and the reset button row 8, so row 9 is empty and takes
    // the spare height, which keeps the fields together at the top.
    panel->setRowStretch(row, 1);
    treeLayout->addLayout(panel, 2);
    PageControl1->addTab(pageTree, QStringLiteral("Tree"));

    // Page "Списки".
    auto* pageLists = named<QWidget>(PageControl1, "tsLists");
    auto* listsLayout = new QVBoxLayout(pageLists);
    auto* listButtons = new QGridLayout;
    SpeedButton22 =
        named<QPushButton>(pageLists, "SpeedButton22", QStringLiteral("Закрузить файл в ListBox"));
    SpeedButton23 =
        named<QPushButton>(pageLists, "SpeedButton23", QStringLiteral("Сохранить ListBox в файл"));
    edSearch = named<QLineEdit>(pageLists, "edSearch", QStringLiteral("1"));
    RxSpeedButton2 =
        named<QPushButton>(pageLists, "RxSpeedButton2", QStringLiteral("Удалить файлы для узлов-папок "));
    RxSpeedButton3 = named<QPushButton>(
        pageLists, "RxSpeedButton3",
        QStringLiteral("Получить список файлов, которые есть в дереве, но нет в каталоге"));
    RxSpeedButton7 = named<QPushButton>(pageLists, "RxSpeedButton7",
                                        QStringLiteral("Вывести все узлы дерева с исключёнными документами"));
    // The three long commands each take a row of their own, so the window fits a small screen.
    listButtons->addWidget(SpeedButton22, 0, 0);
    listButtons->addWidget(SpeedButton23, 0, 1);
    listButtons->addWidget(edSearch, 0, 2);
    listButtons->addWidget(RxSpeedButton2, 1, 0, 1, 3);
    listButtons->addWidget(RxSpeedButton3, 2, 0, 1, 3);
    listButtons->addWidget(RxSpeedButton7, 3, 0, 1, 3);
    listsLayout->addLayout(listButtons);
    lbxSl = named<QListWidget>(pageLists, "lbxSl");
    lbxSl->setUniformItemSizes(true);
    listsLayout->addWidget(lbxSl, 1);
    PageControl1->addTab(pageLists, QStringLiteral("Списки"));

    // Bottom bar.
    auto* bottom = new QHBoxLayout;
    edlbx = named<QLineEdit>(this, "edlbx");
    Button2 = named<QPushButton>(this, "Button2", QStringLiteral("Закрыть"));
    bottom->addWidget(edlbx, 1);
    bottom->addWidget(Button2);
    layout->addLayout(bottom);

    connect(SpeedButton16, &QToolButton::clicked, this, &TfrmTreeTool::SpeedButton16Click);
    connect(SpeedButton24, &QPushButton::clicked, this, &TfrmTreeTool::SpeedButton24Click);
    connect(SpeedButton25, &QPushButton::clicked, this, &TfrmTreeTool::SpeedButton25Click);
    connect(RxSpeedButton2, &QPushButton::clicked, this, &TfrmTreeTool::RxSpeedButton2Click);
    connect(RxSpeedButton3, &QPushButton::clicked, this, &TfrmTreeTool::RxSpeedButton3Click);
    connect(RxSpeedButton7, &QPushButton::clicked, this, &TfrmTreeTool::RxSpeedButton7Click);
    connect(SpeedButton22, &QPushButton::clicked, this, &TfrmTreeTool::SpeedButton22Click);
    connect(SpeedButton23, &QPushButton::clicked, this, &TfrmTreeTool::SpeedButton23Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);
    // The clicked text goes to the bottom line edit, where it can be edited or copied without
    // changing the list.
    connect(lbxSl, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { edlbx->setText(item->text()); });

    // A line number needs no search: it goes straight to showLine. Text that is not a number gets
    // a message, while a number outside the list is ignored there.
    connect(SpeedButton6, &QToolButton::clicked, this, [this] {
        int no = 0;
        if (!SysUtils::TryStrToInt(edHolderNo->text(), no)) {
            showMessage(BadInput);
            return;
        }
        showLine(no);
    });
    // The search buttons differ only in the field, the edit they read and the last argument. The
    // value is read at the click, so after a hit a "next" button searches for what showLine has
    // put into the edit, not for what was typed first.
    connect(SpeedButton11, &QToolButton::clicked, this,
            [this] { search(Field::Level, edLevel->text(), false); });
    connect(SpeedButton5, &QToolButton::clicked, this,
            [this] { search(Field::Kind, edKind->text(), false); });
    connect(SpeedButton13, &QToolButton::clicked, this,
            [this] { search(Field::Kind, edKind->text(), true); });
    connect(SpeedButton7, &QToolButton::clicked, this,
            [this] { search(Field::FileName, edFile->text(), false); });
    connect(SpeedButton4, &QToolButton::clicked, this,
            [this] { search(Field::FileName, edFile->text(), true); });
    connect(SpeedButton8, &QToolButton::clicked, this,
            [this] { search(Field::KodTNVED, edKodTNVED->text(), false); });
    connect(SpeedButton10, &QToolButton::clicked, this,
            [this] { search(Field::Text, edText->toPlainText(), false); });
    connect(SpeedButton14, &QToolButton::clicked, this,
            [this] { search(Field::Text, edText->toPlainText(), true); });
    // edHolderNo and edCurrHolderNo are left alone, so a "next" search after the reset still goes
    // on from the last line shown.
    connect(SpeedButton12, &QToolButton::clicked, this, [this] {
        for (QLineEdit* e : {edLevel, edKind, edFile, edKodTNVED, edEdIzm})
            e->clear();
        edText->clear();
    });
}

// The setting is read at each call, so a change takes effect on the next use. A setting made of
// spaces counts as none.
QString TfrmTreeTool::WorkDir() {
    const QString dir = UGlVar::AppRec.TreeWorkDir;
    return dir.trimmed().isEmpty() ? UComVar::MyExePath : dir;
}

// This only joins the path; it neither creates the folder nor checks that it exists.
QString TfrmTreeTool::DataDir() {
    return QDir(WorkDir()).filePath(QStringLiteral("Data"));
}

// Falls back to one shared empty list when there are no services or no holder list, so callers
// need no null check and simply see zero lines. Otherwise the reference is to the live list, not
// to a copy, and it shows later edits.
const TStringList& TfrmTreeTool::holder() const {
    static const TStringList none;
    return services_ && services_->tree.SlHolder ? *services_->tree.SlHolder : none;
}

// placed_ limits the placing to the first showing. Since the window is hidden and shown again
// rather than rebuilt, placing it each time would undo a move made by the user.
void TfrmTreeTool::showEvent(QShowEvent* e) {
    if (!placed_) {
        placed_ = true;
        // Where it stands (the top left corner unless moved), on the screen.
        ptAppFun::PlaceFormOnScreen(this, ptAppFun::FormPlaceOf(this));
    }
    QWidget::showEvent(e);
}

// A plain QWidget, unlike a QDialog, does not close on Escape by itself. The other keys go to the
// base class so that their usual handling stays.
void TfrmTreeTool::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Replaces the whole result list; SpeedButton24Click bypasses it because it adds to the lines
// already there.
void TfrmTreeTool::setResult(const QStringList& lines) {
    lbxSl->clear();
    lbxSl->addItems(lines);
}

// Makes the outline in one pass. items is indexed by holder line, like parents, so a line finds
// its parent item directly: if parents[3] is 1, item 3 goes under items[1], made two steps
// earlier. This needs each parent line to stand above its children. Skipped lines keep a null
// entry and are not counted in the result.
int TfrmTreeTool::LoadTreeFromSlHolder() {
    const TStringList& sl = holder();
    Tv->clear();
    // Painting is off while the items are added, so a long list does not repaint the view over and
    // over. The loop must not return early, or updates would stay off.
    Tv->setUpdatesEnabled(false);
    const QVector<int> parents = HolderOutline::OutlineParents(sl);
    QVector<QTreeWidgetItem*> items(sl.Count(), nullptr);
    int count = 0;
    for (int i = 0; i < sl.Count(); ++i) {
        if (parents[i] == HolderOutline::Skipped)
            continue;
        KordoType::TNodeRec r;
        const QString text = KordoFun::PrepareSlHolderString(sl[i], r).Text;
        // A negative parent index, or a parent line that has no item, puts the line at the top
        // level.
        QTreeWidgetItem* parent = parents[i] >= 0 ? items[parents[i]] : nullptr;
        items[i] = parent ? new QTreeWidgetItem(parent, QStringList{text})
                          : new QTreeWidgetItem(Tv, QStringList{text});
        ++count;
    }
    Tv->setUpdatesEnabled(true);
    return count;
}

// The outline is a copy of the list: later edits show in it only when LoadTreeFromSlHolder runs
// again.
void TfrmTreeTool::SpeedButton16Click() {
    platform::ui::WaitCursorScope wait;
    LoadTreeFromSlHolder();
}

// The hits are added below the present lines, so searches for several names collect in one list.
// The name comes from edSearch on the lists page, although the button stands in the top bar.
void TfrmTreeTool::SpeedButton24Click() {
    lbxSl->addItems(TreeCheck::NodesByFileName(holder(), edSearch->text()));
}

// Runs the check whatever the answer is; the answer only sets CompareLines. No is the default
// button because the comparison takes long. The question comes before the wait cursor, and the old
// result is cleared before the work starts.
void TfrmTreeTool::SpeedButton25Click() {
    platform::ui::YesNoOptions options;
    options.defaultButton = platform::ui::YesNoOptions::Answer::No;
    const bool compare = platform::ui::messages().askYesNo(
        QStringLiteral("Выполнять сравнение версий дерева!?\nЭта операция занимает длительное время,\nно её "
                       "необходимо выполнить хотя бы раз, при\nкаждом обновлении версии программы!"),
        QStringLiteral("КОРДО"), options);

    platform::ui::WaitCursorScope wait;
    lbxSl->clear();
    const TStringList& sl = holder();
    // The maximum is kept at 1 or more, because QProgressBar shows a range of 0 to 0 as a busy
    // indicator. A list of 500 lines gives 0 to 500, an empty one 0 to 1.
    PrBar->setRange(0, qMax(sl.Count(), 1));
    PrBar->setValue(0);

    TStringList previous, next;
    // The versions are used only as a pair. An empty path or a folder is not a file, so leaving
    // either field blank turns this part off without a message.
    bool versions = QFileInfo(edFile1->text()).isFile() && QFileInfo(edFile2->text()).isFile();
    // Each path is paired with the address of the list it fills. A failed read is reported and
    // clears versions, so when the first file fails the second is not read, and neither list
    // reaches the check.
    for (auto [path, list] : {std::pair{edFile1->text(), &previous}, std::pair{edFile2->text(), &next}}) {
        if (!versions)
            break;
        const HolderFiles::ReadResult r = HolderFiles::LoadList(path, *list);
        if (r != HolderFiles::ReadResult::Read) {
            showMessage(HolderFiles::ReadFailureMessage(r, path));
            versions = false;
        }
    }
    const QSet<QString> dataFiles = TreeCheck::FolderFileNames(DataDir());
    // SlTemp belongs to the services, not to this window, so this command works on a list shared
    // with them. The hook gets it before the check does, and a missing hook is skipped. Without
    // SlTemp the check receives a null archive list.
    TStringList* archive = services_ ? services_->tree.SlTemp : nullptr;
    if (archive && services_->tree.LoadFilesFromZipToSl)
        services_->tree.LoadFilesFromZipToSl(HolderFiles::KordoSlf, *archive);

    // The input holds pointers to local lists and to the live holder list, so it must not be kept
    // beyond this method. Null Previous and Next tell the check that there are no versions to
    // compare.
    TreeCheck::CheckInput in;
    in.Holder = &sl;
    in.CompareLines = compare;
    in.Previous = versions ? &previous : nullptr;
    in.Next = versions ? &next : nullptr;
    in.DataFiles = &dataFiles;
    in.ArchiveList = archive;
    in.Progress = [this](int position) { PrBar->setValue(position); };
    setResult(TreeCheck::CheckReport(in));
}

// The callers work on the file on disk, not on holder(), so edits that are only in memory do not
// reach their reports. sl may be used only after a true result.
bool TfrmTreeTool::readWorkingCopy(TStringList& sl) {
    const QString path = QDir(WorkDir()).filePath(HolderFiles::KordoSlf);
    const HolderFiles::ReadResult r = HolderFiles::LoadList(path, sl);
    if (r == HolderFiles::ReadResult::Read)
        return true;
    showMessage(HolderFiles::ReadFailureMessage(r, path));
    return false;
}

// Writes the cleaned list under a file name of its own in the working folder and leaves the list
// in memory as it is. The result list is cleared only once the read has succeeded.
void TfrmTreeTool::RxSpeedButton2Click() {
    {
        // The inner block ends the wait cursor before the closing message opens; the two commands
        // below do the same.
        platform::ui::WaitCursorScope wait;
        TStringList working;
        if (readWorkingCopy(working)) {
            lbxSl->clear();
            QString error;
            if (!HolderFiles::SaveList(QDir(WorkDir()).filePath(HolderFiles::KordoNewSlf),
                                       TreeCheck::ClearFolderFileNames(working), &error))
                showMessage(error);
        }
    }
    showMessage(Done);
}

void TfrmTreeTool::RxSpeedButton3Click() {
    {
        platform::ui::WaitCursorScope wait;
        TStringList working;
        // setResult runs only after a successful read, so otherwise the earlier result stays in
        // the list.
        if (readWorkingCopy(working))
            setResult(TreeCheck::MissingFilesReport(working, TreeCheck::FolderFileNames(DataDir())));
    }
    showMessage(Done);
}

// Both answers lead to a report; the answer only chooses its form. It is asked outside the block,
// before the wait cursor is set.
void TfrmTreeTool::RxSpeedButton7Click() {
    const bool namesOnly = platform::ui::messages().askYesNo(
        QStringLiteral("Вывести только названия файлов?"), QStringLiteral("KORDO"));
    {
        platform::ui::WaitCursorScope wait;
        TStringList working;
        if (readWorkingCopy(working))
            setResult(TreeCheck::ExcludedDocuments(working, namesOnly));
    }
    showMessage(Done);
}

void TfrmTreeTool::SpeedButton22Click() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), UComVar::MyExePath);
    if (path.isEmpty())
        return;
    // The file is read into a local list first, so a failed read leaves the present result as it
    // was.
    TStringList sl;
    const HolderFiles::ReadResult r = HolderFiles::LoadList(path, sl);
    if (r != HolderFiles::ReadResult::Read) {
        showMessage(HolderFiles::ReadFailureMessage(r, path));
        return;
    }
    setResult(sl.ToQStringList());
}

void TfrmTreeTool::SpeedButton23Click() {
    const QString path = QFileDialog::getSaveFileName(this, QString(), UComVar::MyExePath);
    if (path.isEmpty())
        return;
    // The texts are taken in display order, whichever command put them there, and an empty list
    // box gives an empty list to save.
    TStringList sl;
    for (int i = 0; i < lbxSl->count(); ++i)
        sl.Add(lbxSl->item(i)->text());
    QString error;
    if (!HolderFiles::SaveList(path, sl, &error))
        showMessage(error);
}

// Shows one holder line in the search fields. An index outside the list returns early and keeps
// the previous content and position.
void TfrmTreeTool::showLine(int holderNo) {
    const TStringList& sl = holder();
    if (holderNo < 0 || holderNo >= sl.Count())
        return;
    KordoType::TNodeRec r;
    KordoFun::PrepareSlHolderString(sl[holderNo], r);
    edLevel->setText(QString::number(r.Level));
    edKind->setText(QString::number(r.Kind));
    edFile->setText(r.FileName);
    edKodTNVED->setText(r.KodTNVED);
    // Nothing from the record is shown here, so the field is cleared to keep no text of an earlier
    // line.
    edEdIzm->clear();
    edText->setPlainText(r.Text);
    edCurrHolderNo->setText(QString::number(holderNo));
}

void TfrmTreeTool::search(Field field, const QString& value, bool next) {
    int from = 0;
    // The start is worked out only for a "next" search; a first search ignores edCurrHolderNo,
    // even when its text is unusable. A negative start means that the text gave no position.
    if (next && (from = HolderOutline::NextSearchStart(edCurrHolderNo->text())) < 0) {
        showMessage(BadInput);
        return;
    }
    // A hit goes to showLine, which also moves the search position. A result that is neither a hit
    // nor bad input changes nothing in the fields.
    const HolderOutline::SearchResult r = HolderOutline::FindField(holder(), field, value, from);
    if (r.Status == HolderOutline::SearchStatus::BadInput)
        showMessage(BadInput);
    else if (r.Status == HolderOutline::SearchStatus::Found)
        showLine(r.HolderNo);
}
