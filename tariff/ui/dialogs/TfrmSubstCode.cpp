/*
 * Shows the previous-edition candidates in a grid and holds the user there until one is picked.
 * The constructor fills row 0 with headings and row r with candidate r - 1, then selects row 1.
 * The selected row lives in SubstCode::gridMatchSelectedRow, which the grid's signal writes,
 * MatchRowPainter reads to colour the rows and btnSelClick turns into an index. The caller reads
 * ChosenIndex after result 1. Escape and the window's close button end in a message instead of a
 * closed dialog.
 */
#include "tariff/ui/dialogs/TfrmSubstCode.h"

#include "foundation/ptStrFun.h"
#include "foundation/ui/NamedControl.h"
#include "platform/ui/Ui.h"
#include "tariff/ui/FormKeys.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace SubstCode {
// One value for the whole program, so that the painter can read it without a pointer to the
// dialog. It outlives a dialog, so the constructor must set it afresh.
int gridMatchSelectedRow = 0;
}

namespace {

// Shown after the button or Enter without a usable row; the text below it answers an attempt to
// close the window.
const QString kNoCodeOnButton = QStringLiteral(
    "Не выбран код соответствия для расчета таможенной пошлины!\r\nВы должны обязательно указать код "
    "соответствия, который вы хотите применить!");
const QString kNoCodeOnClose = QStringLiteral(
    "Не выбран код соответствия для расчета таможенной пошлины!\r\nВыберите в сетке данных код "
    "соответствия для которого\r\nбудет рассчитана таможенная пошлина и нажмите\r\nна кнопку "
    "\"Выбрать код соответствия 2017\"!");

// The heading row bold on the grid colour, the selected row in the highlight colour with white
// text, the other rows black on the grid colour; text centred with word wrap.
class MatchRowPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the whole cell without calling the base class, so the style's own selection and focus
    // marks do not appear. The row colour follows gridMatchSelectedRow and not option.state.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        const bool heading = row == 0;
        const bool selected = !heading && row == SubstCode::gridMatchSelectedRow;
        const QPalette& pal = option.palette;
        // The view uses one painter for many cells, so the font and pen set here must be undone
        // before the next cell.
        p->save();
        p->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        QFont f = option.font;
        f.setBold(heading);
        p->setFont(f);
        p->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
        // The heading and the selected row start 4 pixels down, the others 2: a selected cell of
        // 85 by 50 leaves 81 by 46 for the text.
        const QRect text = option.rect.adjusted(2, heading || selected ? 4 : 2, -2, 0);
        p->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, index.data().toString());
        p->restore();
    }
};

} // namespace

TfrmSubstCode::TfrmSubstCode(const TariffDialogs::SubstCodeRequest& request, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSubstCode"));
    setWindowTitle(QStringLiteral("Выберите кож соответствия"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    mmInfo = named<QPlainTextEdit>(this, "mmInfo");
    mmInfo->setReadOnly(true);
    mmInfo->setPlainText(QStringList{
        QStringLiteral(
            "При принятии нового ТНВЭД в течении некоторого промежутка времени существует ситуация,  "
            "когда ряд новых кодов ТНВЭД оказываются неохваченными ставками"),
        QStringLiteral(
            "таможенных пошлин и (или) акцизов, а так же другими нормативными документами (по причине "
            "того, что вся нормативная база была издана по кодам предыдущего ТНВЭД)."),
        QStringLiteral(
            "Для устранения этой ситуации как правило выпускается ПКМ, определяющий соответствие между "
            "кодами нового ТНВЭД и кодами ТНВЭД, который действовал до момента "),
        QStringLiteral("принятия нового ТНВЭД."),
        QStringLiteral(
            "Здесь вам предлагается выбрать код соответствия (ПКМ № 733 от 31.12.2022 г.) для  нового "
            "кода ТНВЭД для расчета таможенной пошлины и других платежей для которых "),
        QStringLiteral("ставки указаны для кодов ТНВЭД 2017 года."),
    }
                             .join(QLatin1Char('\n')));
    mmInfo->setFixedHeight(110);

    // Kept as the highest row btnSelClick accepts; with three candidates the grid has four rows
    // and rows 1 to 3 can be chosen.
    candidates_ = int(request.Candidates.size());
    gridMatch = named<QTableWidget>(this, "gridMatch");
    gridMatch->setColumnCount(9);
    gridMatch->setRowCount(candidates_ + 1);
    gridMatch->horizontalHeader()->hide();
    gridMatch->verticalHeader()->hide();
    gridMatch->horizontalHeader()->setDefaultSectionSize(85);
    gridMatch->verticalHeader()->setDefaultSectionSize(50);
    gridMatch->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridMatch->setSelectionMode(QAbstractItemView::SingleSelection);
    gridMatch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridMatch->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: gray; }"));
    gridMatch->setItemDelegate(new MatchRowPainter(gridMatch));
    const int widths[] = {50, 85, 200, 85, 100, 100, 200};
    const char* headings[] = {"№ п/п",   "Код 2022", "Примечание", "Код 2017",
                              "Пошлина", "Акциз",    "Примечание"};
    for (int c = 0; c < 7; ++c) {
        gridMatch->setColumnWidth(c, widths[c]);
        gridMatch->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(headings[c])));
    }
    // Starts at 1 because row 0 holds the headings. Column 6 gets no item here, and the painter
    // draws an empty text for it.
    for (int r = 1; r <= candidates_; ++r) {
        const TariffDialogs::SubstCodeCandidate& c = request.Candidates[std::size_t(r - 1)];
        const QString code = ptStrFun::FormatTNVEDKod(c.PrevCode);
        const QString cells[] = {QString::number(r), code, QString(), code, c.Rate20Text, c.Rate27Text};
        for (int col = 0; col < 6; ++col)
            gridMatch->setItem(r, col, new QTableWidgetItem(cells[col]));
    }
    // Set by hand because the signal is connected only further down and setCurrentCell would not
    // reach it. With no candidates it is the heading row, which btnSelClick refuses.
    SubstCode::gridMatchSelectedRow = candidates_ > 0 ? 1 : 0;
    gridMatch->setCurrentCell(SubstCode::gridMatchSelectedRow, 0);
    connect(gridMatch, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        SubstCode::gridMatchSelectedRow = row;
        // The colour covers a whole row, so both the row left and the row entered must be painted
        // again, not just the two current cells.
        gridMatch->viewport()->update();
    });

    btnSel = named<QPushButton>(this, "btnSel", QStringLiteral("Выбрать код соответствия"));
    // Keeps QDialog from pressing the button by itself on Enter; the key goes through eventFilter
    // to btnSelClick, and one press gives one call.
    btnSel->setAutoDefault(false);
    connect(btnSel, &QPushButton::clicked, this, [this] { btnSelClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mmInfo);
    layout->addWidget(gridMatch, 1);
    layout->addWidget(btnSel, 0, Qt::AlignRight);
    resize(900, 420);

    WatchKeysFirst(this);
}

// Rejects the heading row and a row outside the candidates, so chosen_ is a valid index whenever
// the result is 1. Row 2, for example, gives candidate 1.
void TfrmSubstCode::btnSelClick() {
    const int row = SubstCode::gridMatchSelectedRow;
    if (row < 1 || row > candidates_) {
        platform::ui::showMessage(kNoCodeOnButton);
        return;
    }
    // Must come before done, which ends the dialog and lets the caller read ChosenIndex.
    chosen_ = row - 1;
    done(1);
}

void TfrmSubstCode::refuseClose() {
    platform::ui::showMessage(kNoCodeOnClose);
}

void TfrmSubstCode::closeEvent(QCloseEvent* e) {
    // The result is 0 until btnSelClick calls done(1), so closing the window before a choice is
    // ignored and answered with the message.
    if (result() == 1) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    refuseClose();
}

// Leaves out QDialog::reject on purpose of the rule above: calling it would hide the dialog with
// result 0 and no choice.
void TfrmSubstCode::reject() {
    refuseClose();
}

bool TfrmSubstCode::eventFilter(QObject* watched, QEvent* event) {
    switch (FormKeyOf(event)) {
    case TFormKey::Enter:
        btnSelClick();
        // Returning true stops the key here, so the focused control does not act on it as well.
        return true;
    case TFormKey::Escape:
        reject();
        return true;
    case TFormKey::Other:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
