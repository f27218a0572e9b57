#pragma once
// The holder list seen as an outline and searched field by field, for the tree check tool.

#include "foundation/TStringList.h"

#include <QString>
#include <QVector>

namespace HolderOutline {

// Parent of each line in the outline: -1 for a top-level item, -2 for a line that is skipped
// (level below 1), else the index of the nearest preceding line one level up. A line of level
// above 1 without such a line is a top-level item.
inline constexpr int TopLevel = -1;
inline constexpr int Skipped = -2;
QVector<int> OutlineParents(const TStringList& Sl);

// The field that the search panel compares.
enum class Field { Level, Kind, FileName, KodTNVED, Text };

enum class SearchStatus { Found, NotFound, BadInput };

struct SearchResult {
    SearchStatus Status = SearchStatus::NotFound;
    int HolderNo = -1;
};

// The first line from index `from` on whose parsed field matches value: level and kind as the
// number that value reads as (BadInput when it reads as none), file name, goods code and text
// equal in every character. Never wraps around.
SearchResult FindField(const TStringList& Sl, Field field, const QString& value, int from);

// The index after the one in the "Last Search HolderNo" field, where a next-search starts;
// -1 when the field is no number.
int NextSearchStart(const QString& lastHolderNo);

} // namespace HolderOutline
