#pragma once
// Edits of the holder list by the tree tools: insert, rewrite, delete, copy, cut, paste and move
// lines, addressed by their index in the list (HolderNo).
//
// Every routine checks its indexes: an index outside the list changes nothing. After an insert or
// a delete the caller rebuilds the index lists (RebuildIndexLists) and the visible rows.

#include "foundation/KordoType.h"
#include "foundation/TStringList.h"
#include "foundation/UGlVar.h"

#include <QString>

namespace HolderEdit {

// The holder line of seven values; CR and LF are removed from the text.
QString BuildHolderLine(int Level, int Kind, const QString& FileName, const QString& KodTNVED,
                        const QString& KodDEI, int NodeID, const QString& Text);

// Deletes line HolderNo and every following line deeper than Level; the number deleted (0 when
// HolderNo is outside the list).
int DeleteNode(TStringList& Sl, int HolderNo, int Level);

// Inserts a new line at HolderNo (0 to Count): 0, or 1 when HolderNo is outside that range.
int AddNode(TStringList& Sl, int HolderNo, int Level, int Kind, const QString& FileName,
            const QString& KodTNVED, const QString& KodDEI, int NodeID, const QString& NodeText);

// Replaces line HolderNo with the line of the values, the text as given; false when HolderNo is
// outside the list.
bool EditNode(TStringList& Sl, int HolderNo, int Level, int Kind, const QString& FileName,
              const QString& KodTNVED, const QString& KodDEI, int NodeID, const QString& Text);

// The copy buffer: the copied line and its subtree, and how it was filled.
struct CopyBuffer {
    TStringList& Lines;      // the main window's SlCopyNode
    UGlVar::TTreeRec& State; // IsNodeCopy, IsNodeCut, CopyNodeHolderNo
};

// Fills the buffer with line HolderNo and the following lines deeper than Level, as a copy when
// aCopy is true and as a cut otherwise; the number of lines taken. An index outside the list
// leaves the buffer and its state as they were and answers 0.
int CopyNode(const TStringList& Sl, CopyBuffer buffer, int HolderNo, int Level, bool aCopy);

enum class PasteOutcome {
    NothingHeld,      // neither a copy nor a cut is held: nothing happens
    BadTarget,        // the target is outside the list: nothing changes
    IntoOwnSubtree,   // a cut pasted inside its own subtree: refused, nothing changes
    Pasted,           // a copy was inserted, or a cut was moved
    PastedSourceKept, // a cut was inserted, but its source lines were no longer where they
                      // were cut, so nothing was deleted
};

struct PasteResult {
    PasteOutcome Outcome = PasteOutcome::NothingHeld;
    int Inserted = 0;     // lines inserted
    int Deleted = 0;      // source lines deleted after a cut
    int FirstPasted = -1; // index of the pasted node once the paste is done; -1 when none
    int InsertedAt = -1;  // where the lines were inserted
    int DeletedAt = -1;   // where the source lines were deleted, after the insertion
};

// Pastes the buffer as the first child of line HolderNo (asChild) or as the sibling that follows
// its subtree. The levels are shifted so that the pasted node sits one deeper than the target,
// respectively at its level, keeping the differences inside the pasted subtree.
//
// After a cut the source lines are deleted: at CopyNodeHolderNo when it lies before the insertion
// point, past the inserted lines otherwise, and not at all when the cut node is the target. They
// are deleted only when the lines there still equal the buffer. A cut pasted into its own subtree
// is refused. After a cut's first paste the buffer is held as a copy.
PasteResult PasteNode(TStringList& Sl, CopyBuffer buffer, int HolderNo, bool asChild);

enum class MoveOutcome {
    Moved,    // the node and its subtree changed places with the neighbouring sibling's
    AtFirst,  // up: the node is the first child of its parent, nothing changes
    AtLast,   // down: the node is the last child of its parent, nothing changes
    BadIndex, // the index is outside the list, nothing changes
};

// A move exchanges two neighbouring blocks of lines: [Start, Start + UpperCount) and the
// UpperCount..UpperCount + LowerCount lines after it.
struct MoveResult {
    MoveOutcome Outcome = MoveOutcome::BadIndex;
    int Start = -1;
    int UpperCount = 0;
    int LowerCount = 0;
    int MovedTo = -1; // the index of the moved node after the move
};

// Moves line HolderNo with its whole subtree past its neighbouring sibling above (up) or below
// it, that sibling with its subtree, among the children of its own parent only.
MoveResult MoveNode(TStringList& Sl, int HolderNo, bool up);

// Where line i of the list stands after the move.
int IndexAfterMove(const MoveResult& move, int i);

// The name of the backup of a save at that time: hour, "-", minute, "--", second, ".bck", numbers
// without leading zeros ("9-5--7.bck" at 9:05:07).
QString BackupFileName(int hour, int minute, int second);

// ---- After an insert, delete or move

// The index lists of the tree rebuilt from the holder list: the top-level rows (and the last of
// them as UGlVar::TreeRec.HolderNoLastRootFolder) and the child index.
void RebuildIndexLists(const TStringList& Sl, TStringList& SlLevel1, TStringList& SlIdx1);

// Makes the section bounds follow a move up or down: a section inside one of the moved blocks
// moves with it, one that holds both blocks keeps its bounds; the personal folder follows its line.
void MoveSectionBounds(const MoveResult& move);

// Moves the section bounds of KordoVar and CustVars that follow a change: `count` lines inserted
// at `at` (count > 0) or deleted from `at` (count < 0). A bound inside a deleted range moves to
// its start.
void ShiftSectionBounds(int at, int count);

} // namespace HolderEdit
