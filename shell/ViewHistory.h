#pragma once
// The viewing history of tree nodes (newest first, "node text=node identifier" a line) and the
// personal folder's lines of the holder list.

#include "foundation/TStringList.h"

#include <QString>

#include <functional>

namespace ViewHistory {

// One history entry: the node's text, "=" and its identifier.
QString MakeEntry(const QString& nodeText, int nodeID);
// The text part: everything before the last "=", so that node texts holding "=" keep them.
QString EntryText(const QString& entry);
// The identifier after the last "="; false when it is no whole number.
bool EntryNodeID(const QString& entry, int& nodeID);
// The message for an entry whose identifier cannot be read.
QString UnreadableEntryMessage(const QString& entry);

// Goes to the node of an entry; true when the tree shows it.
using MoveTo = std::function<bool(int nodeID)>;

// One step towards newer entries. A position of -1 (none yet) becomes 0 first; from a position
// above 0 the entry before it is visited and, on success, becomes the position.
void HistPrev(const TStringList& history, int& currItemNo, const MoveTo& moveTo);
// One step towards older entries: from a position below the last index the entry after it is
// visited and, on success, becomes the position. From -1 the first step reaches the newest.
void HistNext(const TStringList& history, int& currItemNo, const MoveTo& moveTo);
// Visits the entry at index. An entry whose identifier is unreadable is reported to the user
// and counts as a failed go-to.
bool MoveToEntry(const TStringList& history, int index, const MoveTo& moveTo);

// The personal-folder line of a document: level 2, kind 92, then the node's fields.
QString MyFolderLine(const QString& fileName, const QString& kodTnved, const QString& kodDei, int nodeID,
                     const QString& text);

} // namespace ViewHistory
