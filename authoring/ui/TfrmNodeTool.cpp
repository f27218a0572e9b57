/*
 * Edits the values of one tree node and hands them over through a global record. The constructor
 * builds the controls and copies the selection from UGlVar::TreeRec into them, showEvent adapts
 * the dialog to BuildMode and restores its position, and Button1Click parses the input into
 * EditNodeRec. Accepting and rejecting both end in done, which remembers the position. The
 * selection must therefore be set before construction and BuildMode before the dialog is shown.
 */
#include "authoring/ui/TfrmNodeTool.h"

#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "foundation/ptStrFun.h"
#include "foundation/ui/NamedControl.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ui/Ui.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmNodeTool::TfrmNodeTool(QWidget* parent, ListActions actions)
    : QDialog(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("frmNodeTool"));
    setWindowTitle(QStringLiteral("Окно редактирования узлов дерева"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);

    gbCurrent = named<QGroupBox>(this, "gbCurrent", QStringLiteral(" Текущий узел "));
    auto* current = new QVBoxLayout(gbCurrent);
    lbLevel = named<QLabel>(gbCurrent, "lbLevel");
    lbKind = named<QLabel>(gbCurrent, "lbKind");
    lbFile = named<QLabel>(gbCurrent, "lbFile");
    lbKodTNVED = named<QLabel>(gbCurrent, "lbKodTNVED");
    lbEdIzm = named<QLabel>(gbCurrent, "lbEdIzm");
    lbText = named<QLabel>(gbCurrent, "lbText");
    lbText->setWordWrap(true);
    lbStatus = named<QLabel>(gbCurrent, "lbStatus");
    for (QLabel* l : {lbLevel, lbKind, lbFile, lbKodTNVED, lbEdIzm, lbText, lbStatus})
        current->addWidget(l);
    layout->addWidget(gbCurrent);

    auto* form = new QGridLayout;
    int row = 0;
    // Reads row by reference and puts the caption in column 0 of the current row. For that reason
    // row++ stands only at the last widget of each row.
    auto label = [&](const QString& text) { form->addWidget(new QLabel(text, this), row, 0); };

    label(QStringLiteral("Уровень"));
    edLevel = named<QLineEdit>(this, "edLevel");
    UpDown1 = named<QSpinBox>(this, "UpDown1");
    // The range moves the spin box from its default 0 to 1. This happens before the handler is
    // connected, so edLevel is not written and stays empty when no node is selected.
    UpDown1->setRange(1, 99);
    UpDown1->setFixedWidth(48);
    form->addWidget(edLevel, row, 1);
    form->addWidget(UpDown1, row++, 2);
    // The link runs one way: the spin box writes the field, but typing in the field does not move
    // the spin box. Button1Click reads the field, so the field is what counts.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
        // Skips equal text because setText would clear the field's undo history and move its
        // cursor.
        if (edLevel->text() != QString::number(v))
            edLevel->setText(QString::number(v));
    });

    label(QStringLiteral("Тип"));
    edKind = named<QLineEdit>(this, "edKind");
    cmbxKind = named<QComboBox>(this, "cmbxKind");
    cmbxKind->addItems(KindItems);
    // Starts with no entry chosen, and filling from the selection does not change that; the
    // current kind is shown by edKind.
    cmbxKind->setCurrentIndex(-1);
    form->addWidget(edKind, row, 1);
    form->addWidget(cmbxKind, row++, 2);
    // The index in KindItems is the kind number, so the entries must not be reordered or removed.
    // Picking the fourth entry, "документ", writes 3. The activated signal comes only from the
    // user's choice, not from setCurrentIndex.
    connect(cmbxKind, &QComboBox::activated, this,
            [this](int index) { edKind->setText(QString::number(index)); });

    label(QStringLiteral("Файл"));
    edFile = named<QLineEdit>(this, "edFile");
    SpeedButton1 = named<QPushButton>(this, "SpeedButton1", QStringLiteral("..."));
    edFileFilter = named<QLineEdit>(this, "edFileFilter", QStringLiteral("*.htm"));
    edFileFilter->setFixedWidth(64);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(SpeedButton1);
    form->addLayout(fileRow, row, 1);
    form->addWidget(edFileFilter, row++, 2);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmNodeTool::SpeedButton1Click);

    label(QStringLiteral("Код ТНВЭД"));
    edKodTNVED = named<QLineEdit>(this, "edKodTNVED");
    form->addWidget(edKodTNVED, row++, 1);
    label(QStringLiteral("Доп.Ед.Изм"));
    edKodDEI = named<QLineEdit>(this, "edKodDEI");
    form->addWidget(edKodDEI, row++, 1);
    label(QStringLiteral("ID"));
    edNodeID = named<QLineEdit>(this, "edNodeID");
    form->addWidget(edNodeID, row++, 1);
    label(QStringLiteral("Текст"));
    edText = named<QPlainTextEdit>(this, "edText");
    edText->setFixedHeight(90);
    // Spans one row and two columns, so the text takes the width of both the field and the extra
    // control beside it.
    form->addWidget(edText, row++, 1, 1, 2);
    layout->addLayout(form);

    auto* memoRow = new QHBoxLayout;
    SpeedButton6 = named<QPushButton>(this, "SpeedButton6", QStringLiteral("Очистить мемо"));
    SpeedButton7 = named<QPushButton>(this, "SpeedButton7", QStringLiteral("Верхний регистр"));
    SpeedButton8 = named<QPushButton>(this, "SpeedButton8", QStringLiteral("Нижний регистр"));
    for (QPushButton* b : {SpeedButton6, SpeedButton7, SpeedButton8})
        memoRow->addWidget(b);
    memoRow->addStretch();
    layout->addLayout(memoRow);
    connect(SpeedButton6, &QPushButton::clicked, edText, &QPlainTextEdit::clear);
    connect(SpeedButton7, &QPushButton::clicked, this, [this] { changeSelectedCase(true); });
    connect(SpeedButton8, &QPushButton::clicked, this, [this] { changeSelectedCase(false); });

    auto* listRow = new QHBoxLayout;
    SpeedButton4 = named<QPushButton>(this, "SpeedButton4", QStringLiteral("Сохранить дерево в файле"));
    SpeedButton5 =
        named<QPushButton>(this, "SpeedButton5", QStringLiteral("Загрузить список хранения из файла"));
    listRow->addWidget(SpeedButton4);
    listRow->addWidget(SpeedButton5);
    listRow->addStretch();
    layout->addLayout(listRow);
    // The action may be empty, and calling an empty std::function throws, hence the test here and
    // in the load handler.
    connect(SpeedButton4, &QPushButton::clicked, this, [this] {
        if (actions_.save)
            actions_.save();
    });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] {
        if (actions_.load)
            actions_.load();
    });

    auto* buttons = new QHBoxLayout;
    Button1 = named<QPushButton>(this, "Button1", QStringLiteral("Выполнить"));
    Button2 = named<QPushButton>(this, "Button2", QStringLiteral("Закрыть"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TfrmNodeTool::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after all controls exist, since it writes to them.
    fillFromSelection();
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmNodeTool::fillFromSelection() {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    // Without a selection the labels and fields stay empty, and the user has to type the values.
    if (!t.Selected)
        return;
    lbLevel->setText(QString::number(t.SelNodeLevel));
    lbKind->setText(QString::number(t.SelNodeKind));
    lbFile->setText(t.SelNodeFile);
    lbKodTNVED->setText(t.SelNodeKodTNVED);
    lbEdIzm->clear();
    lbText->setText(t.SelNodeText);
    lbStatus->setText(QStringLiteral("Выбран"));
    // The field is set before the spin box. For level 3 the field gets "3", then the spin box goes
    // from 1 to 3 and its handler finds the text already equal.
    edLevel->setText(QString::number(t.SelNodeLevel));
    UpDown1->setValue(t.SelNodeLevel);
    edKind->setText(QString::number(t.SelNodeKind));
    edFile->setText(t.SelNodeFile);
    edKodTNVED->setText(t.SelNodeKodTNVED);
    edKodDEI->setText(t.SelNodeKodDEI);
    edNodeID->setText(QString::number(t.SelNodeNodeID));
    edText->setPlainText(t.SelNodeText);
}

void TfrmNodeTool::showEvent(QShowEvent* e) {
    // A node inserted beside the selected one shares its level, so the level is shown but locked.
    // Modes without a branch here, bmInsertChildNode among them, keep the constructor's title and
    // an editable level.
    if (UGlVar::BuildMode == UGlVar::bmInsertNode) {
        setWindowTitle(QStringLiteral("Вставка узла"));
        edLevel->setEnabled(false);
        UpDown1->setEnabled(false);
        edLevel->setText(QString::number(UGlVar::TreeRec.SelNodeLevel));
    } else if (UGlVar::BuildMode == UGlVar::bmEdit) {
        setWindowTitle(QStringLiteral("Редактирование узла"));
    }
    // Uses the position stored by done with the current size, given as height and then width.
    ptAppFun::PlaceFormOnScreen(
        this, {UGlVar::AppRec.NodeToolLeft, UGlVar::AppRec.NodeToolTop, height(), width()}, true);
    QDialog::showEvent(e);
}

// Both accept() and reject() come through here, so the position is remembered whichever way the
// dialog ends. It is read before QDialog::done hides the window.
void TfrmNodeTool::done(int r) {
    const ptAppFun::TFormPlace place = ptAppFun::FormPlaceOf(this);
    UGlVar::AppRec.NodeToolLeft = place.Left;
    UGlVar::AppRec.NodeToolTop = place.Top;
    QDialog::done(r);
}

void TfrmNodeTool::Button1Click() {
    // In a mode other than these three the click does nothing and the dialog stays open.
    const UGlVar::TBuildMode mode = UGlVar::BuildMode;
    if (mode != UGlVar::bmInsertNode && mode != UGlVar::bmInsertChildNode && mode != UGlVar::bmEdit)
        return;
    int level = 0, kind = 0, id = 0;
    // All three numbers are parsed into locals before anything is stored. With level "2" and kind
    // "x" the message appears, the dialog stays open and EditNodeRec is unchanged.
    if (!SysUtils::TryStrToInt(edLevel->text(), level) || !SysUtils::TryStrToInt(edKind->text(), kind) ||
        !SysUtils::TryStrToInt(edNodeID->text(), id)) {
        platform::ui::showMessage(QStringLiteral("Error input data!"));
        return;
    }
    // Only the seven fields below are written; the others in EditNodeRec, such as HolderNo, keep
    // what they held.
    KordoType::TNodeRec& r = UGlVar::EditNodeRec;
    r.Level = level;
    r.Kind = kind;
    r.FileName = edFile->text();
    r.KodTNVED = edKodTNVED->text();
    r.KodDEI = edKodDEI->text();
    r.NodeID = id;
    // The editor allows several lines, which toPlainText separates with line feeds; the text goes
    // through DeleteChr1310 before it is stored.
    r.Text = ptStrFun::DeleteChr1310(edText->toPlainText());
    accept();
}

void TfrmNodeTool::SpeedButton1Click() {
    // With the default "*.htm" the result is "Files (*.*.htm) (*.htm)". Qt takes the pattern from
    // the last pair of brackets, so the first pair is only description.
    const QString filter = edFileFilter->text();
    // The description names "*." + the filter text, as the program always has; the pattern is
    // the filter text itself.
    const QString nameFilter =
        QStringLiteral("Files (*.") + filter + QStringLiteral(") (") + filter + QLatin1Char(')');
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), nameFilter);
    // An empty path means the user cancelled, and the field keeps its text.
    if (!path.isEmpty())
        edFile->setText(QFileInfo(path).fileName());
}

void TfrmNodeTool::changeSelectedCase(bool upper) {
    // textCursor() returns a copy. Edits through it change the document, but the editor's own
    // cursor moves to it only with setTextCursor below.
    QTextCursor c = edText->textCursor();
    if (!c.hasSelection())
        return;
    // In a selection over several lines the breaks come as the Unicode paragraph separator, which
    // insertText turns back into paragraphs, so the lines survive the change of case.
    const QString s = c.selectedText();
    // Replaces the selection and leaves the cursor behind the new text with nothing selected, so
    // another change of case needs a new selection.
    c.insertText(upper ? s.toUpper() : s.toLower());
    edText->setTextCursor(c);
}
