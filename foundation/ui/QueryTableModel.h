#pragma once
// A read-only table model over the rows of a database query, for dictionary grids: each column
// shows one field of the query under its heading. Call refresh() after the query was reopened.

#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class QTableView;

class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TColumn {
        QString heading;
        QString field;
        int width = 100; // pixels, for the grid that shows the model
    };

    QueryTableModel(const platform::db::Query& query, QList<TColumn> columns, QObject* parent = nullptr);

    // Takes the query's current rows.
    void refresh();

    // The value of a field of a row (any field of the query, shown or not).
    QVariant fieldValue(int row, const QString& field) const;
    const QList<TColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Makes a grid read-only with whole-row single selection, sets the model and the column
    // widths.
    void attachTo(QTableView* grid);

private:
    const platform::db::Query& query_;
    QList<TColumn> columns_;
    QList<int> fieldIndex_; // query column of each shown column, -1 when the query lacks it
    int rows_ = 0;
};
