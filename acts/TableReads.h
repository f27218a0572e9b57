#pragma once
// What a run reads of the act tables: a revision that changes whenever a table's rows are replaced
// (so that rows resolved once are resolved again after it), and a trace of the tables read.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <set>

namespace acts {

// Changes with every replacement of a table's rows and every clearing of the replacements.
std::uint64_t TableRevision();
void NextTableRevision();

// While one lives, every table whose rows the engine reads is noted by its qualified name (a
// table of another kind under the same name is not). Scopes do not nest.
class TableReadTrace {
public:
    TableReadTrace();
    ~TableReadTrace();
    TableReadTrace(const TableReadTrace&) = delete;
    TableReadTrace& operator=(const TableReadTrace&) = delete;
    const std::set<QString>& Tables() const { return tables; }

private:
    std::set<QString> tables;
};

namespace detail {
extern std::set<QString>* tableReads;
} // namespace detail

// Notes that the rows of the named table are read, while a trace lives.
inline void NoteTableRead(QStringView name) {
    if (detail::tableReads)
        detail::tableReads->insert(name.toString());
}

} // namespace acts
