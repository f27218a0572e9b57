#pragma once
// One table file (JSON or quoted TSV) read and checked against its kind.

#include "Schema.h"

#include <QString>
#include <vector>

namespace gen {

struct Cell {
    QString text; // text, code, note and date fields
    double number = 0;
    qint64 integer = 0;
    bool boolean = false;
};

struct TableFile {
    QString path;
    QString name; // Module.Name
    const Kind* kind = nullptr;
    int named = 0;
    std::vector<std::vector<Cell>> rows;
    int noteUnknown = 0;
    int held() const { return int(rows.size()); }
};

// Reads and checks a table file; with headerOnly the rows are skipped (their count is not known then).
TableFile readTable(const QString& path, const Schema& schema, bool headerOnly = false);

} // namespace gen
