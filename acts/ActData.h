#pragma once
// The tables and member descriptors that the build generates from the data files, and the
// replacement of a table's rows by fixture or synthetic rows.

#include "acts/ActTypes.h"
#include "tables/TableRecords.h"
#include "tables/Tables.h"

#include <memory>
#include <span>
#include <type_traits>
#include <vector>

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
const TableInfo* FindTable(QStringView name);
template <class Row> const TableInfo* FindTable(const tables::Table<Row>& table) {
    return FindTable(table.Name);
}

// The typed names of tables of the kinds the engine reads most.
using DatedTableName = tables::Table<tables::TDDMinMaxKodePrimRec>;
using FlagTableName = tables::Table<tables::TDDMinMaxKodePrimFlagRec>;

// Low-level access to replacements; use the typed functions below.
const void* ReplacementSpan(QStringView name, tables::Kind kind);
void PutReplacement(QStringView name, tables::Kind kind, std::shared_ptr<const void> keep, const void* span);

// The rows of a table, or the rows a test or benchmark put in their place.
template <class Row> std::span<const Row> TableRows(const tables::Table<Row>& table) {
    if (const void* r = ReplacementSpan(table.Name, Row::kKind))
        return *static_cast<const std::span<const Row>*>(r);
    return table.builtIn();
}

// The typed name of a table that a member descriptor names (generated code, whose table names the
// build checked against the table files) or that a test fills as a fixture: without rows when the
// data files hold no table of that name and kind.
template <class Row = tables::TDDMinMaxKodePrimRec> tables::Table<Row> DescribedTable(QStringView name) {
    const tables::TableInfo* t = tables::FindTable(name);
    return {name,
            t && t->RowKind == Row::kKind ? static_cast<const std::span<const Row>*>(t->Span) : nullptr};
}
template <class Row> std::span<const Row> DescribedTableRows(QStringView name) {
    return TableRows(DescribedTable<Row>(name));
}

// Puts other rows, given as the program's records and copied, in place of a table's rows until
// cleared (fixture tables of tests, synthetic tables of the benchmark).
template <class Record, class Row>
void ReplaceRecords(const tables::Table<Row>& table, std::span<const Record> records) {
    static_assert(std::is_same_v<Row, decltype(tables::FromRecord(std::declval<const Record&>(),
                                                                  std::declval<tables::TextStore&>()))>,
                  "the records are not of the table's kind");
    struct Owned {
        tables::TextStore store;
        std::vector<Row> rows;
        std::span<const Row> span;
    };
    auto owned = std::make_shared<Owned>();
    owned->rows = tables::FromRecords(records, owned->store);
    owned->span = owned->rows;
    PutReplacement(table.Name, Row::kKind, owned, &owned->span);
}
template <class Record, class Row>
void ReplaceRecords(const tables::Table<Row>& table, const std::vector<Record>& records) {
    ReplaceRecords(table, std::span<const Record>(records));
}

// The same for a tool that walks every table of the data files (AllTables()).
template <class Record> void ReplaceRecords(const TableInfo& table, std::span<const Record> records) {
    using Row =
        decltype(tables::FromRecord(std::declval<const Record&>(), std::declval<tables::TextStore&>()));
    if (table.Kind == Row::kKind)
        ReplaceRecords(tables::Table<Row>{table.Name, nullptr}, records);
}
template <class Record> void ReplaceRecords(const TableInfo& table, const std::vector<Record>& records) {
    ReplaceRecords(table, std::span<const Record>(records));
}

TActTable DatedTable(const DatedTableName& table);
TActFlagTable FlagTable(const FlagTableName& table);
void ReplaceTableRows(const DatedTableName& table, std::span<const CustType::TDDMinMaxKodePrimRec> rows);
void ReplaceFlagTableRows(const FlagTableName& table,
                          std::span<const CustType::TDDMinMaxKodePrimFlagRec> rows);
void ReplacePotrTovRows(std::span<const CustType::TPotrTovRec> rows);
void ClearTableReplacements();
// The consumer-goods table of payment 76, or its replacement.
std::span<const tables::TPotrTovRec> PotrTovTable();

} // namespace acts
