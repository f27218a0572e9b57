/*
 * Feeds a grid from a query that stays outside the model. refresh() turns the column fields into
 * positions and notes the row count; data() then reads cells straight from the query's result by
 * these. The query is held by reference, so it must outlive the model, and the cached positions
 * and count go stale once its result changes.
 */
#include "foundation/ui/QueryTableModel.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

QueryTableModel::QueryTableModel(const platform::db::Query& query, QList<TColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), query_(query), columns_(std::move(columns)) {
    refresh();
}

void QueryTableModel::refresh() {
    // The reset makes attached views drop indexes and selection that belong to the old rows.
    beginResetModel();
    fieldIndex_.clear();
    for (const TColumn& c : columns_)
        fieldIndex_ << query_.result().column(c.field);
    rows_ = query_.rowCount();
    endResetModel();
}

QVariant QueryTableModel::fieldValue(int row, const QString& field) const {
    return row < rows_ ? query_.value(row, field) : QVariant();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no rows beneath them.
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= fieldIndex_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const int field = fieldIndex_.at(index.column());
    // A column whose field the query lacks stays blank under its heading.
    if (field < 0)
        return {};
    return query_.result().rows.at(index.row()).value(field).toString();
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return columns_.at(section).heading;
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void QueryTableModel::attachTo(QTableView* grid) {
    // The model comes first: without it the header has no sections, and the widths set below would
    // be lost.
    grid->setModel(this);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    for (int i = 0; i < columns_.size(); ++i)
        grid->setColumnWidth(i, columns_.at(i).width);
}
