#pragma once
// Reading the text sources of the demonstration data set: UTF-8 files whose lines starting
// with "#" are comments, and tab-separated tables with a header row.

#include <QList>
#include <QString>
#include <QStringList>

namespace DemoSources {

// The lines of a UTF-8 text file; comment lines are dropped when skipComments is set and
// trailing empty lines always. Throws std::runtime_error when the file cannot be read or is
// not valid UTF-8.
QStringList readLines(const QString& path, bool skipComments);

struct Table {
    QStringList columns;
    QList<QStringList> rows;               // each row has exactly columns.size() cells
    int column(const QString& name) const; // throws when absent
};
// A tab-separated table; throws on a row with the wrong number of cells.
Table readTable(const QString& path);

} // namespace DemoSources
