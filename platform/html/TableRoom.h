#pragma once
// Qt's layout stops only at its check points, each the first top-level paragraph or table some
// kCheckPointPx below the last (LayoutPrices.h). The parts of a table whose rows cost much for their
// height are laid out in groups, each costing at most what one step may: the last part of a group
// stands a check point's distance above the next one, so that the layout stops there. That room is
// folded away as soon as the layout passed it (the pacer folds it, LayoutPacer.h), and so the parts
// meet edge to edge on the page; it stands again for a new layout of the whole document (a new
// width), before it begins.

#include <QTextFormat>

#include <vector>

class QTextDocument;
class QTextTable;

namespace platform::html {

// The room a part stands above the next one while the layout passes it, in pixels.
inline constexpr int kTableRoomProperty = QTextFormat::UserProperty + 48;
// Whether that room is folded away.
inline constexpr int kTableRoomFoldedProperty = QTextFormat::UserProperty + 49;

// Gives part room of px pixels below it (standing).
void GiveTableRoom(QTextTable& part, qreal px);
// Whether part has room that stands.
bool HasStandingRoom(const QTextTable& part);
// Folds part's room away; false when none stands.
bool FoldTableRoom(QTextTable& part);

// The tables of the document's top level that have room, standing or folded, from the top down.
std::vector<QTextTable*> TablesWithRoom(const QTextDocument& document);
// Folds every room of document (one edit), for a layout that needs no stops (one done in one go,
// or off the window's thread).
void FoldAllTableRoom(QTextDocument& document);
// Whether a room of document is folded.
bool HasFoldedTableRoom(const QTextDocument& document);
// Sets every folded room of document standing again (one edit), for a new layout of the whole: call
// it while the document's page size is 0 by 0 (QSizeF(0, 0), not QSizeF(), which Qt lays out at a
// width of -1), so that nothing is laid out until that layout.
void StandAllTableRoom(QTextDocument& document);

} // namespace platform::html
