#include "acts/ActData.h"

#include "acts/ActTables.h"

#include <algorithm>
#include <map>
#include <optional>

namespace acts {

namespace {
struct Replacements {
    std::map<QString, TActTable> dated;
    std::map<QString, TActFlagTable> flag;
    std::optional<std::span<const CustType::TPotrTovRec>> potrTov;
};
Replacements& replacements() {
    static Replacements r;
    return r;
}
} // namespace

const TableInfo* FindTable(const QString& name) {
    const auto all = AllTables();
    const auto it = std::lower_bound(all.begin(), all.end(), name,
                                     [](const TableInfo& t, const QString& n) { return t.Name < n; });
    return it != all.end() && it->Name == name ? &*it : nullptr;
}

TActTable DatedTable(const QString& name) {
    const auto& r = replacements().dated;
    if (!r.empty()) {
        const auto it = r.find(name);
        if (it != r.end())
            return it->second;
    }
    const TableInfo* t = FindTable(name);
    return t && t->Kind == TableKind::Dated ? t->Rows : TActTable{};
}

TActFlagTable FlagTable(const QString& name) {
    const auto& r = replacements().flag;
    if (!r.empty()) {
        const auto it = r.find(name);
        if (it != r.end())
            return it->second;
    }
    const TableInfo* t = FindTable(name);
    return t && t->Kind == TableKind::Flag ? t->FlagRows : TActFlagTable{};
}

void ReplaceTableRows(const QString& name, TActTable rows) {
    replacements().dated[name] = rows;
}
void ReplaceFlagTableRows(const QString& name, TActFlagTable rows) {
    replacements().flag[name] = rows;
}
void ReplacePotrTovRows(std::span<const CustType::TPotrTovRec> rows) {
    replacements().potrTov = rows;
}
void ClearTableReplacements() {
    replacements() = Replacements{};
}

std::span<const CustType::TPotrTovRec> PotrTovTable() {
    return replacements().potrTov ? *replacements().potrTov : PotrTov::ArrPotrTov;
}

} // namespace acts
