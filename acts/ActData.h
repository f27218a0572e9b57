#pragma once
// The act tables and member descriptors that the build generates from the data files.

#include "acts/ActTypes.h"

#include <span>

namespace acts {

enum class TableKind { Dated, Flag, PotrTov };

struct TableInfo {
    QString Name;  // qualified name, e.g. "ArrImp.ArrPP3438_18122017"
    int NamedRows; // the row count the act names
    TableKind Kind;
    TActTable Rows;
    TActFlagTable FlagRows;
    std::span<const CustType::TPotrTovRec> PotrTovRows;
    int heldRows() const {
        return int(Kind == TableKind::Dated  ? Rows.size()
                   : Kind == TableKind::Flag ? FlagRows.size()
                                             : PotrTovRows.size());
    }
};

// Every table of the data files, in name order.
std::span<const TableInfo> AllTables();
// Every member descriptor of the data files, in file order.
std::span<const MemberDescriptor> AllMembers();

// A table by its qualified name, or nullptr.
const TableInfo* FindTable(const QString& name);
// The rows of a dated or flag table; empty when there is no such table.
TActTable DatedTable(const QString& name);
TActFlagTable FlagTable(const QString& name);

// Puts other rows in place of a table's rows until cleared (fixture tables of tests, synthetic
// tables of the benchmark). The rows must outlive the replacement.
void ReplaceTableRows(const QString& name, TActTable rows);
void ReplaceFlagTableRows(const QString& name, TActFlagTable rows);
void ReplacePotrTovRows(std::span<const CustType::TPotrTovRec> rows);
void ClearTableReplacements();
// The consumer-goods table of payment 76, or its replacement.
std::span<const CustType::TPotrTovRec> PotrTovTable();

} // namespace acts
