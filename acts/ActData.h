#pragma once
// The tables and member descriptors that the build generates from the data files, and the
// replacement of a table's rows by fixture or synthetic rows.

#include "acts/ActTypes.h"
#include "tables/TableRecords.h"
#include "tables/Tables.h"

#include <memory>
#include <span>

namespace acts {

// One table of the data files, as the engine and its tools see it.
struct TableInfo {
    QString Name;  // qualified name, e.g. "ArrImp.ArrPP3438_18122017"
    int NamedRows; // the row count the act names
    tables::Kind Kind;
    const tables::TableInfo* Source;
    int heldRows() const { return Source->held(); }
    int noteUnknownRows() const { return Source->noteUnknown(); }
    // The rows known in part that stay out, with the field each lacks.
    std::span<const tables::LeftOutRows> leftOut() const { return Source->leftOut(); }
    int leftOutRows() const { return Source->leftOutRows(); }
};

// Every table of the data files, in name order.
std::span<const TableInfo> AllTables();
// Every member descriptor of the data files, in file order.
std::span<const MemberDescriptor> AllMembers();

// A table by its qualified name, or nullptr.
const TableInfo* FindTable(const QString& name);

// Low-level access to replacements; use the typed functions below.
const void* ReplacementSpan(const QString& name, tables::Kind kind);
void PutReplacement(const QString& name, tables::Kind kind, std::shared_ptr<const void> keep, const void* span);

// The rows of a table of kind Row, or its replacement; empty when there is no such table of that kind.
template <class Row> std::span<const Row> TableRows(const QString& name) {
    if (const void* r = ReplacementSpan(name, Row::kKind))
        return *static_cast<const std::span<const Row>*>(r);
    const tables::TableInfo* t = tables::FindTable(name);
    return t ? tables::RowsOf<Row>(*t) : std::span<const Row>{};
}

// Puts other rows in place of a table's rows until cleared (fixture tables of tests, synthetic
// tables of the benchmark). Rows given as a span must outlive the replacement; rows given as the
// program's records are copied.
template <class Row> void ReplaceRows(const QString& name, std::span<const Row> rows) {
    auto holder = std::make_shared<std::span<const Row>>(rows);
    PutReplacement(name, Row::kKind, holder, holder.get());
}
template <class Record> void ReplaceRecords(const QString& name, std::span<const Record> records) {
    using Row = decltype(tables::FromRecord(std::declval<const Record&>(), std::declval<tables::TextStore&>()));
    struct Owned {
        tables::TextStore store;
        std::vector<Row> rows;
        std::span<const Row> span;
    };
    auto owned = std::make_shared<Owned>();
    owned->rows = tables::FromRecords(records, owned->store);
    owned->span = owned->rows;
    PutReplacement(name, Row::kKind, owned, &owned->span);
}

TActTable DatedTable(const QString& name);
TActFlagTable FlagTable(const QString& name);
void ReplaceTableRows(const QString& name, std::span<const CustType::TDDMinMaxKodePrimRec> rows);
void ReplaceFlagTableRows(const QString& name, std::span<const CustType::TDDMinMaxKodePrimFlagRec> rows);
void ReplacePotrTovRows(std::span<const CustType::TPotrTovRec> rows);
void ClearTableReplacements();
// The consumer-goods table of payment 76, or its replacement.
std::span<const tables::TPotrTovRec> PotrTovTable();

} // namespace acts
