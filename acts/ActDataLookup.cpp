#include "acts/ActData.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace acts {

namespace {
struct Replacement {
    tables::Kind kind;
    std::shared_ptr<const void> keep;
    const void* span;
};
QHash<QString, Replacement>& replacements() {
    static QHash<QString, Replacement> r;
    return r;
}
const QString kPotrTov = QStringLiteral("PotrTov.ArrPotrTov");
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

const TableInfo* FindTable(const QString& name) {
    const auto all = AllTables();
    const auto it = std::lower_bound(all.begin(), all.end(), name,
                                     [](const TableInfo& t, const QString& n) { return t.Name < n; });
    return it != all.end() && it->Name == name ? &*it : nullptr;
}

const void* ReplacementSpan(const QString& name, tables::Kind kind) {
    const auto& r = replacements();
    if (r.empty())
        return nullptr;
    const auto it = r.constFind(name);
    return it != r.cend() && it->kind == kind ? it->span : nullptr;
}

void PutReplacement(const QString& name, tables::Kind kind, std::shared_ptr<const void> keep,
                    const void* span) {
    replacements()[name] = Replacement{kind, std::move(keep), span};
}

TActTable DatedTable(const QString& name) {
    return TableRows<tables::TDDMinMaxKodePrimRec>(name);
}
TActFlagTable FlagTable(const QString& name) {
    return TableRows<tables::TDDMinMaxKodePrimFlagRec>(name);
}

void ReplaceTableRows(const QString& name, std::span<const CustType::TDDMinMaxKodePrimRec> rows) {
    ReplaceRecords(name, rows);
}
void ReplaceFlagTableRows(const QString& name, std::span<const CustType::TDDMinMaxKodePrimFlagRec> rows) {
    ReplaceRecords(name, rows);
}
void ReplacePotrTovRows(std::span<const CustType::TPotrTovRec> rows) {
    ReplaceRecords(kPotrTov, rows);
}
void ClearTableReplacements() {
    replacements().clear();
}

std::span<const tables::TPotrTovRec> PotrTovTable() {
    return TableRows<tables::TPotrTovRec>(kPotrTov);
}

} // namespace acts
