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

// Rows of the table that are known in part but stay out: which rows, and the field that is missing.
struct LeftOut {
    QString rows;
    QString missing;
    int count = 1;
};

struct TableFile {
    QString path;
    QString name; // Module.Name
    const Kind* kind = nullptr;
    int named = 0;
    std::vector<std::vector<Cell>> rows;
    int noteUnknown = 0;
    std::vector<LeftOut> leftOut;
    int held() const { return int(rows.size()); }
    int leftOutRows() const {
        int n = 0;
        for (const LeftOut& l : leftOut)
            n += l.count;
        return n;
    }
};

// Reads and checks a table file; with headerOnly the rows are skipped (their count is not known then).
TableFile readTable(const QString& path, const Schema& schema, bool headerOnly = false);

} // namespace gen
