#pragma once
// What the five dictionary windows share: a read-only grid over one query of the database
// module, "Выбрать" and "Закрыть", Enter and a double click to choose the current row (result 1),
// Escape and "Закрыть" to close without a choice (result 2), and the window's place in
// "Forms.ini". Choosing in an empty grid closes as "no choice" and leaves UGlVar.SprRec alone.

#include "foundation/ui/QueryTableModel.h"
#include "foundation/ui/TPlacedDialog.h"

#include <QString>

class QLayout;
class QPushButton;
class QTableView;

class TSprForm : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    enum { mrChosen = 1, mrClosed = 2 };

    // The grid's model.
    QueryTableModel* model() const { return model_; }
    // The grid's current row; -1 when the grid is empty.
    int currentRow() const;

    QTableView* grid = nullptr;
    QPushButton* btnDo = nullptr;
    QPushButton* btnClose = nullptr;

    // Copies the current row into UGlVar.SprRec and closes with 1; an empty grid closes with 2.
    void Choose();

protected:
    TSprForm(QWidget* parent, const QString& name, const QString& caption, QSize minimumSize,
             platform::db::Query& query, QList<QueryTableModel::TColumn> columns);

    // Copies the fields of the row into UGlVar.SprRec.
    virtual void CopyChoice(int row) = 0;
    // Called when the current row changes (memo fields).
    virtual void CurrentRowChanged(int row);

    // Runs the query again and shows its rows, the first one current. A database error is
    // reported and leaves the grid empty.
    void Reopen();
    // Shows the rows of an already opened query.
    void ShowRows();

    // Lays the window out: above (may be null), the grid, below (may be null), and a row of
    // buttons with leadingButtons at the left and "Выбрать" and "Закрыть" at the right.
    void LayOut(QLayout* above, QWidget* below, const QList<QWidget*>& leadingButtons = {});

    // Call last in the derived constructor: watches the keys of every control.
    void FinishBuild();

    bool eventFilter(QObject* watched, QEvent* event) override;

    platform::db::Query& query;

private:
    QueryTableModel* model_ = nullptr;
};

// Shows a database error of a dictionary.
void ShowDatabaseError(const platform::db::Query& query);
