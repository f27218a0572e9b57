/*
 * Shows the privilege documents of a payment in a self-painted grid and records whether the user
 * applies one or declines. FillGridLgota must run before the dialog is shown; row 0 holds the
 * headings, so document n of the request, counted from 0, sits in grid row n + 1. The grid reports
 * its current row into selectedRow_, which the painter, the apply button and Answer() all read.
 * Resizes of the viewport and the Enter and Escape keys arrive through eventFilter.
 */
#include "tariff/ui/dialogs/TfrmSelLgota.h"

#include "foundation/ui/DialogParts.h"
#include "foundation/ui/NamedControl.h"
#include "platform/ui/Ui.h"
#include "tariff/rates/SelLgota.h"
#include "tariff/ui/FormKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int HeadingRow = 0;
const int RowHeight = 125;
// The grid's own lines are switched off; the painter leaves a strip this wide at the right and
// bottom of each cell, and fitGridToWidth subtracts it from the room for text.
const int GridLineWidth = 3;
// Together 1150 pixels; fitGridToWidth scales the columns down when the viewport is narrower than
// that.
const int DesignColumnWidths[] = {200, 400, 550};
// The text's margins inside a cell, as the painter below draws it.
const int TextSideMargin = 2;
const int TextTopMargin = 4;

// Paints the grid's own cells: the heading row bold on the grid colour, the selected row in the
// highlight colour with white text, other rows black on the grid colour; the text centred with
// word wrap.
class TLgotaCellPainter : public QStyledItemDelegate {
public:
    // The grid becomes the painter's parent and deletes it, because setItemDelegate takes no
    // ownership. The form must therefore have created gridLgota already.
    TLgotaCellPainter(const TfrmSelLgota* form) : QStyledItemDelegate(form->gridLgota), form_(form) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        const bool heading = row == HeadingRow;
        // The heading can become the current row by a click, but it is never drawn as selected.
        const bool selected = !heading && row == form_->gridLgotaSelectedRow();
        const QRect cell = option.rect.adjusted(0, 0, -GridLineWidth, -GridLineWidth);
        p->save();
        // The whole rectangle is filled first and the smaller cell over it, so what remains
        // visible of this colour forms the grid lines.
        p->fillRect(option.rect, option.palette.color(QPalette::Mid));
        p->fillRect(cell, selected ? option.palette.color(QPalette::Highlight)
                                   : option.palette.color(QPalette::Window));
        QFont f = option.font;
        f.setBold(heading);
        p->setFont(f);
        p->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
        const int top = heading || selected ? TextTopMargin : 2;
        QString text = index.data().toString();
        // The same replacement is made in fitGridToWidth; the drawn text and the measured text
        // must break into the same lines.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        p->drawText(cell.adjusted(TextSideMargin, top, -TextSideMargin, 0),
                    Qt::AlignCenter | Qt::TextWordWrap, text);
        p->restore();
    }

private:
    const TfrmSelLgota* form_;
};

} // namespace

TfrmSelLgota::TfrmSelLgota(QWidget* parent) : TPlacedDialog(parent, TRestored::PlaceOnly) {
    setObjectName(QStringLiteral("frmSelLgota"));
    setWindowTitle(QStringLiteral("Выбор льготы"));

    lbG32 = named<QLabel>(this, "lbG32");
    lbG33 = named<QLabel>(this, "lbG33");
    lbPayNo = named<QLabel>(this, "lbPayNo");
    auto* top = new QHBoxLayout;
    const std::pair<const char16_t*, QLabel*> captions[] = {
        {u"Товар №", lbG32}, {u"Код", lbG33}, {u"Платеж", lbPayNo}};
    for (const auto& [caption, value] : captions) {
        top->addWidget(new QLabel(QString::fromUtf16(caption), this));
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
        top->addWidget(value);
        top->addSpacing(24);
    }
    top->addStretch(1);

    gridLgota = named<QTableWidget>(this, "gridLgota");
    gridLgota->horizontalHeader()->hide();
    gridLgota->verticalHeader()->hide();
    gridLgota->setShowGrid(false);
    gridLgota->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLgota->setSelectionMode(QAbstractItemView::SingleSelection);
    gridLgota->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A bar that came and went with the row heights would change the viewport's width and so start
    // another fitting from within fitGridToWidth.
    gridLgota->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gridLgota->setItemDelegate(new TLgotaCellPainter(this));
    // The viewport, not the grid, gives the width available to the columns, so its resizes are
    // watched. WatchKeysFirst installs the same filter on it again, which Qt treats as a move and
    // not as a second filter.
    gridLgota->viewport()->installEventFilter(this);
    // The row is -1 when no cell is current, and btnUseLgotaClick refuses that value. The whole
    // viewport is repainted because the highlight depends on selectedRow_, and both the old and
    // the new row change.
    connect(gridLgota, &QTableWidget::currentCellChanged, this, [this](int row) {
        selectedRow_ = row;
        gridLgota->viewport()->update();
    });

    cbxIsShowAskLgotaWindow =
        named<QCheckBox>(this, "cbxIsShowAskLgotaWindow",
                         QStringLiteral("Не показывать это окно, я буду выбирать льготу сам"));
    cbxIsShowAskLgotaWindow->setChecked(false);
    // clicked is sent for the user's clicks but not for setChecked, so setting the box from code
    // does not reach SelLgota.
    connect(cbxIsShowAskLgotaWindow, &QCheckBox::clicked, this,
            [](bool ticked) { SelLgota::AskWindowBoxClicked(ticked); });
    cbxSetPrefByLgotaDoc =
        named<QCheckBox>(this, "cbxSetPrefByLgotaDoc", QStringLiteral("Устанавливать преференцию"));
    cbxSetPrefByLgotaDoc->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbxIsShowAskLgotaWindow);
    bottom->addStretch(1);
    btnUseLgota = DialogParts::AddButton(this, bottom, "btnUseLgota", QStringLiteral("Применить льготу"));
    btnNotUseLgota =
        DialogParts::AddButton(this, bottom, "btnNotUseLgota", QStringLiteral("Не применять льготу"));
    connect(btnUseLgota, &QPushButton::clicked, this, [this] { btnUseLgotaClick(); });
    connect(btnNotUseLgota, &QPushButton::clicked, this, [this] { btnNotUseLgotaClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gridLgota, 1);
    layout->addLayout(bottom);
    resize(1190, 520);

    // This stays last, since controls created after it would not be watched.
    WatchKeysFirst(this);
}

void TfrmSelLgota::FillGridLgota(const TariffDialogs::LgotaRequest& request) {
    lbG32->setText(request.G32);
    lbG33->setText(request.G33);
    lbPayNo->setText(request.PayNo);
    cbxSetPrefByLgotaDoc->setChecked(request.SetPrefByLgotaDoc);

    gridLgota->clear();
    gridLgota->setColumnCount(3);
    // One row more than there are documents: three documents give four rows, with the documents in
    // rows 1 to 3.
    gridLgota->setRowCount(1 + static_cast<int>(request.Rows.size()));
    const char16_t* headings[] = {u"Документ", u"Наименование документа", u"Описание льготы"};
    for (int c = 0; c < 3; ++c) {
        gridLgota->setColumnWidth(c, DesignColumnWidths[c]);
        gridLgota->setItem(HeadingRow, c, new QTableWidgetItem(QString::fromUtf16(headings[c])));
    }
    int r = 1;
    // The rows keep the order of the request, on which the index returned by Answer() relies.
    for (const TariffDialogs::LgotaRow& row : request.Rows) {
        gridLgota->setItem(r, 0, new QTableWidgetItem(row.Document));
        gridLgota->setItem(r, 1, new QTableWidgetItem(row.Title));
        gridLgota->setItem(r, 2, new QTableWidgetItem(row.Info()));
        gridLgota->setRowHeight(r, RowHeight);
        ++r;
    }
    if (gridLgota->rowCount() > 1)
        gridLgota->setCurrentCell(1, 0);
    // Set directly as well, because currentCellChanged is not sent if the cell was already
    // current. Without documents the grid has one row, so 1 is out of range and btnUseLgotaClick
    // refuses it.
    selectedRow_ = 1;
    // Does nothing while the dialog is still hidden; the resize that comes with showing it does
    // the first fitting.
    fitGridToWidth();
    gridLgota->viewport()->update();
}

void TfrmSelLgota::fitGridToWidth() {
    // Before the dialog is shown the grid has no width of its own yet; showing it resizes the grid.
    if (!gridLgota->viewport()->isVisible() || gridLgota->columnCount() != 3)
        return;
    const int available = gridLgota->viewport()->width();
    int designed = 0;
    for (const int w : DesignColumnWidths)
        designed += w;
    int left = available;
    for (int c = 0; c < 3; ++c) {
        int w = DesignColumnWidths[c];
        // The last column takes what is left, so rounding loses no pixels. With 900 available the
        // first two get 200 * 900 / 1150 = 156 and 400 * 900 / 1150 = 313, and the third gets 900
        // - 156 - 313 = 431.
        if (available < designed)
            w = c == 2 ? left : DesignColumnWidths[c] * available / designed;
        gridLgota->setColumnWidth(c, w);
        left -= w;
    }
    const QFontMetrics fm(gridLgota->font());
    // Heights are computed after all the widths are set, since wrapping depends on them. The
    // heading row keeps its height.
    for (int r = HeadingRow + 1; r < gridLgota->rowCount(); ++r) {
        int needed = RowHeight;
        for (int c = 0; c < gridLgota->columnCount(); ++c) {
            const QTableWidgetItem* item = gridLgota->item(r, c);
            if (!item)
                continue;
            QString text = item->text();
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // The width the painter leaves for text: a column of 550 gives 550 - 3 - 4 = 543. The
            // lower limit of 1 keeps the rectangle valid in a very narrow column.
            const int textWidth = std::max(1, gridLgota->columnWidth(c) - GridLineWidth - 2 * TextSideMargin);
            // The rectangle is made far taller than any expected text, so that only the width
            // limits the wrapping.
            const QRect bounds = fm.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, text);
            // RowHeight is the minimum. A text 100 pixels high needs 109 and the row stays at 125;
            // one of 140 needs 149 and the row grows to that. The larger top margin is counted so
            // that the text also fits when the row is selected.
            needed = std::max(needed, bounds.height() + TextTopMargin + GridLineWidth + 2);
        }
        gridLgota->setRowHeight(r, needed);
    }
}

void TfrmSelLgota::btnUseLgotaClick() {
    // Enter comes here as well as the button. The range test covers the heading row, no current
    // row and a grid without documents; the dialog then stays open.
    if (selectedRow_ < 1 || selectedRow_ >= gridLgota->rowCount()) {
        platform::ui::showMessage(
            QStringLiteral("Не выбрана льгота!\r\nУкажите строку льготы, которую вы хотите применить!"));
        return;
    }
    cbxSetPrefByLgotaDoc->setChecked(true);
    answered_ = true;
    applied_ = true;
    done(mrApplied);
}

void TfrmSelLgota::btnNotUseLgotaClick() {
    cbxSetPrefByLgotaDoc->setChecked(true);
    answered_ = true;
    applied_ = false;
    done(mrDeclined);
}

std::optional<TariffDialogs::LgotaAnswer> TfrmSelLgota::Answer() const {
    // Closing the window is not the same as declining: only the two buttons set answered_, so the
    // caller can tell them apart.
    if (!answered_)
        return std::nullopt;
    TariffDialogs::LgotaAnswer a;
    a.Apply = applied_;
    // Takes off the heading row: grid row 3 is document 2 of request.Rows. After a refusal the 0
    // means nothing, so Apply has to be read first.
    a.Row = applied_ ? selectedRow_ - 1 : 0;
    a.DoNotAskAgain = cbxIsShowAskLgotaWindow->isChecked();
    return a;
}

bool TfrmSelLgota::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed here; the viewport must still handle its own resize.
    if (gridLgota && watched == gridLgota->viewport() && event->type() == QEvent::Resize)
        fitGridToWidth();
    // Enter applies the selected row whichever control has the focus, and Escape closes without an
    // answer. Returning true keeps the control and the dialog from acting on the same key again.
    if (ActOnFormKey(
            event, [this] { btnUseLgotaClick(); }, [this] { reject(); }))
        return true;
    return TPlacedDialog::eventFilter(watched, event);
}
