/*
 * Joins a query of the database module to a grid and turns a double click, a button or a key into
 * a result code. A derived constructor makes its own controls, calls LayOut, fills the grid
 * through Reopen or ShowRows and ends with FinishBuild. Choose takes the row from currentRow, lets
 * the derived CopyChoice store it and closes. The query is held by reference and belongs to the
 * database module, so its text and parameters outlive the window.
 */
#include "tariff/ui/dictionaries/TSprForm.h"

#include "foundation/ui/NamedControl.h"
#include "platform/ui/Ui.h"
#include "tariff/ui/FormKeys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

void ShowDatabaseError(const platform::db::Query& query) {
    platform::ui::messages().show(QStringLiteral("Ошибка базы данных: %1").arg(query.errorString()),
                                  platform::ui::MsgType::Error);
}

TSprForm::TSprForm(QWidget* parent, const QString& name, const QString& caption, QSize minimumSize,
                   platform::db::Query& q, QList<QueryTableModel::TColumn> columns)
    : TPlacedDialog(parent), query(q) {
    setObjectName(name);
    setWindowTitle(caption);
    setMinimumSize(minimumSize);
    resize(minimumSize);

    grid = named<QTableView>(this, "grid");
    model_ = new QueryTableModel(query, std::move(columns), this);
    model_->attachTo(grid);
    connect(grid, &QTableView::doubleClicked, this, [this] { Choose(); });
    connect(
        grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { CurrentRowChanged(current.isValid() ? current.row() : -1); });

    btnDo = named<QPushButton>(this, "btnDo", QStringLiteral("Выбрать"));
    btnDo->setAutoDefault(false);
    connect(btnDo, &QPushButton::clicked, this, [this] { Choose(); });
    btnClose = named<QPushButton>(this, "btnClose", QStringLiteral("Закрыть"));
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrClosed); });
}

// Falls back to row 0 when the grid has rows but no current cell, so -1 means an empty grid and
// nothing else.
int TSprForm::currentRow() const {
    if (model_->rowCount() == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TSprForm::Choose() {
    const int row = currentRow();
    if (row < 0) {
        done(mrClosed);
        return;
    }
    // The copy comes before done, so a caller that sees mrChosen finds the record already filled.
    CopyChoice(row);
    done(mrChosen);
}

void TSprForm::CurrentRowChanged(int) {}

void TSprForm::Reopen() {
    if (!query.open())
        ShowDatabaseError(query);
    // Runs after a failed open too, so the grid and the memo fields do not go on showing the
    // former rows.
    ShowRows();
}

void TSprForm::ShowRows() {
    model_->refresh();
    if (model_->rowCount() > 0)
        grid->setCurrentIndex(model_->index(0, 0));
    // Called directly because an empty grid, or a current index that did not change, may send no
    // signal. An override can therefore run twice for the same row and must bear it.
    CurrentRowChanged(model_->rowCount() > 0 ? 0 : -1);
}

void TSprForm::LayOut(QLayout* above, QWidget* below, const QList<QWidget*>& leadingButtons) {
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : leadingButtons)
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnDo);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    if (above)
        layout->addLayout(above);
    layout->addWidget(grid, 1);
    if (below)
        layout->addWidget(below);
    layout->addLayout(buttons);
}

void TSprForm::FinishBuild() {
    WatchKeysFirst(this);
}

bool TSprForm::eventFilter(QObject* watched, QEvent* event) {
    switch (FormKeyOf(event)) {
    case TFormKey::Enter:
        Choose();
        return true;
    case TFormKey::Escape:
        done(mrClosed);
        return true;
    case TFormKey::Other:
        break;
    }
    return TPlacedDialog::eventFilter(watched, event);
}
