#pragma once
// Bookmarks of tree nodes: one line each, "name=node text|node identifier", in the order they
// were made. Names are unique, compared ignoring letter case.

#include "foundation/TStringList.h"

#include <QString>
#include <QStringList>

namespace Bookmarks {

enum class AddResult { Added, EmptyName, Duplicate };

// Appends a bookmark named by the trimmed name. Nothing is added for a blank name or for a
// name that the list already holds (ignoring letter case).
AddResult AddBookMark(TStringList& list, const QString& name, const QString& nodeText, int nodeID);

// The names of all bookmarks, in list order.
QStringList BookMarkNames(const TStringList& list);

// The node identifier of a bookmark line: the text after its last "|", so node texts holding
// "|" still work. False when that text is no whole number.
bool BookMarkNodeID(const QString& line, int& nodeID);

// Removes the bookmark of that name (ignoring letter case); false when there is none.
bool DeleteBookMark(TStringList& list, const QString& name);

} // namespace Bookmarks
