/*
 * Answers which rows stand under a table name, with rows put in by PutReplacement going before the
 * built-in ones. TableRows in the header asks ReplacementSpan first and falls back to the built-in
 * rows on null. PutReplacement and ClearTableReplacements raise the revision, by which the
 * aggregator sees that its kept answers are out of date. While a TableReadTrace lives, lookups
 * also note the table's name for it.
 */
#include "acts/ActData.h"

#include "acts/TableReads.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace acts {

namespace {
// keep owns the memory that span points into. Dropping the entry can free the rows, so a span
// taken from TableRows must not be used after its table is replaced or cleared.
struct Replacement {
    tables::Kind kind;
    std::shared_ptr<const void> keep;
    const void* span;
};
QHash<QString, Replacement>& replacements() {
    static QHash<QString, Replacement> r;
    return r;
}
} // namespace

std::span<const TableInfo> AllTables() {
    static const std::vector<TableInfo> all = [] {
        std::vector<TableInfo> out;
        for (const tables::TableInfo& t : tables::AllTables())
            out.push_back({t.Name.toString(), t.NamedRows, t.RowKind, &t});
        return out;
    }();
    return all;
}

const TableInfo* FindTable(QStringView name) {
    const auto all = AllTables();
    // The binary search relies on tables::AllTables giving the names in ascending order; the test
    // below turns away the neighbour found for an unknown name.
    const auto it = std::lower_bound(all.begin(), all.end(), name,
                                     [](const TableInfo& t, QStringView n) { return t.Name < n; });
    return it != all.end() && it->Name == name ? &*it : nullptr;
}

namespace {
std::uint64_t revision = 0;

// A trace notes the table when rows of that kind stand under its name.
void noteRead(QStringView name, tables::Kind kind, const Replacement* r) {
    const tables::TableInfo* t = tables::FindTable(name);
    if ((r && r->kind == kind) || (t && t->RowKind == kind))
        NoteTableRead(name);
}
} // namespace

namespace detail {
std::set<QString>* tableReads = nullptr;
} // namespace detail

TableReadTrace::TableReadTrace() {
    detail::tableReads = &tables;
}

TableReadTrace::~TableReadTrace() {
    // Traces must not nest: the end of an inner one sets null, not the outer trace's set, so
    // noting stops for both.
    detail::tableReads = nullptr;
}

std::uint64_t TableRevision() {
    return revision;
}

void NextTableRevision() {
    ++revision;
}

const void* ReplacementSpan(QStringView name, tables::Kind kind) {
    const auto& r = replacements();
    if (r.empty()) {
        if (detail::tableReads)
            noteRead(name, kind, nullptr);
        return nullptr;
    }
    // The name as a QString without a copy: a lookup allocates nothing.
    const auto it = r.constFind(QString::fromRawData(name.data(), name.size()));
    if (detail::tableReads)
        noteRead(name, kind, it != r.cend() ? &*it : nullptr);
    // A replacement of another kind counts as none, since TableRows casts the pointer to a span of
    // its own row type.
    return it != r.cend() && it->kind == kind ? it->span : nullptr;
}

void PutReplacement(QStringView name, tables::Kind kind, std::shared_ptr<const void> keep, const void* span) {
    NextTableRevision();
    replacements()[name.toString()] = Replacement{kind, std::move(keep), span};
}

TActTable DatedTable(const DatedTableName& table) {
    return TableRows(table);
}
TActFlagTable FlagTable(const FlagTableName& table) {
    return TableRows(table);
}

void ReplaceTableRows(const DatedTableName& table, std::span<const CustType::TDDMinMaxKodePrimRec> rows) {
    ReplaceRecords(table, rows);
}
void ReplaceFlagTableRows(const FlagTableName& table,
                          std::span<const CustType::TDDMinMaxKodePrimFlagRec> rows) {
    ReplaceRecords(table, rows);
}
void ReplacePotrTovRows(std::span<const CustType::TPotrTovRec> rows) {
    ReplaceRecords(tables::PotrTov::ArrPotrTov, rows);
}
void ClearTableReplacements() {
    NextTableRevision();
    replacements().clear();
}

std::span<const tables::TPotrTovRec> PotrTovTable() {
    return TableRows(tables::PotrTov::ArrPotrTov);
}

} // namespace acts
