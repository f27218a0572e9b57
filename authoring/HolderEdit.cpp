/*
 * Edits a tree kept as a flat list of text lines, where a node's subtree is its own line and the
 * following lines of a greater level. Cutting and copying fill a buffer, pasting inserts it with
 * adjusted levels, and moving swaps two neighbouring sibling subtrees. Global section bounds are
 * indexes into the same list, and the editing functions leave them alone: after lines are inserted
 * or deleted they need ShiftSectionBounds, and after a move MoveSectionBounds, fed from the result
 * the edit returned.
 */
#include "authoring/HolderEdit.h"

#include "foundation/CustVars.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/ptStrFun.h"

#include <array>

namespace HolderEdit {

namespace {

bool inList(const TStringList& Sl, int i) {
    return i >= 0 && i < Sl.Count();
}

int levelOf(const QString& line) {
    KordoType::TNodeRec r;
    return KordoFun::PrepareSlHolderString(line, r).Level;
}

// The lines [at, at + n) of Sl are the buffer's lines and make one whole subtree.
bool holdsBufferAt(const TStringList& Sl, const TStringList& buffer, int at) {
    // The buffer must not be empty, since its first line gives the level; PasteNode returns early
    // on an empty one.
    const int n = buffer.Count();
    if (at < 0 || at + n > Sl.Count())
        return false;
    for (int i = 0; i < n; ++i)
        if (Sl[at + i] != buffer[i])
            return false;
    // Equal lines are not enough: if the node has gained a child at its end since it was buffered,
    // the first n lines still match but the subtree is longer, and deleting it would take a line
    // the buffer lacks.
    return 1 + KordoFun::CountAllChildForNode(Sl, at, levelOf(buffer[0])) == n;
}

// The holder line of seven values, the text as given.
QString lineOf(int Level, int Kind, const QString& FileName, const QString& KodTNVED, const QString& KodDEI,
               int NodeID, const QString& Text) {
    KordoType::TNodeRec r;
    r.Level = Level;
    r.Kind = Kind;
    r.FileName = FileName;
    r.KodTNVED = KodTNVED;
    r.KodDEI = KodDEI;
    r.NodeID = NodeID;
    r.Text = Text;
    return KordoFun::GetSlHolderStringsFromNodeRec(r);
}

} // namespace

QString BuildHolderLine(int Level, int Kind, const QString& FileName, const QString& KodTNVED,
                        const QString& KodDEI, int NodeID, const QString& Text) {
    // The text goes through DeleteChr1310 here, whereas EditNode stores it as given.
    return lineOf(Level, Kind, FileName, KodTNVED, KodDEI, NodeID, ptStrFun::DeleteChr1310(Text));
}

int DeleteNode(TStringList& Sl, int HolderNo, int Level) {
    if (!inList(Sl, HolderNo))
        return 0;
    int last = HolderNo;
    while (last + 1 < Sl.Count() && KordoFun::GetNodeLevel(Sl[last + 1]) > Level)
        ++last;
    // Runs from the end, so the indexes still to be deleted stay valid.
    for (int i = last; i >= HolderNo; --i)
        Sl.Delete(i);
    return last - HolderNo + 1;
}

int AddNode(TStringList& Sl, int HolderNo, int Level, int Kind, const QString& FileName,
            const QString& KodTNVED, const QString& KodDEI, int NodeID, const QString& NodeText) {
    UGlVar::BuildMode = UGlVar::bmInsertNode;
    // An index equal to the count is allowed and appends the line. The result 1 means refused, 0
    // means inserted.
    if (HolderNo < 0 || HolderNo > Sl.Count())
        return 1;
    Sl.Insert(HolderNo, BuildHolderLine(Level, Kind, FileName, KodTNVED, KodDEI, NodeID, NodeText));
    return 0;
}

bool EditNode(TStringList& Sl, int HolderNo, int Level, int Kind, const QString& FileName,
              const QString& KodTNVED, const QString& KodDEI, int NodeID, const QString& Text) {
    UGlVar::BuildMode = UGlVar::bmEdit;
    if (!inList(Sl, HolderNo))
        return false;
    // Replaces one line in place, so indexes stay valid; the levels of the lines below are not
    // adjusted to a changed Level.
    Sl.SetStrings(HolderNo, lineOf(Level, Kind, FileName, KodTNVED, KodDEI, NodeID, Text));
    return true;
}

int CopyNode(const TStringList& Sl, CopyBuffer buffer, int HolderNo, int Level, bool aCopy) {
    if (!inList(Sl, HolderNo))
        return 0;
    // A cut only marks the buffer here; the source lines stay in the list until PasteNode removes
    // them.
    buffer.State.IsNodeCopy = aCopy;
    buffer.State.IsNodeCut = !aCopy;
    buffer.State.CopyNodeHolderNo = HolderNo;
    buffer.Lines.Clear();
    buffer.Lines.Add(Sl[HolderNo]);
    for (int i = HolderNo + 1; i < Sl.Count() && KordoFun::GetNodeLevel(Sl[i]) > Level; ++i)
        buffer.Lines.Add(Sl[i]);
    return buffer.Lines.Count();
}

// Inserts first and removes the cut source afterwards, so a source that can no longer be
// recognised is kept and the paste still stands.
PasteResult PasteNode(TStringList& Sl, CopyBuffer buffer, int HolderNo, bool asChild) {
    PasteResult res;
    UGlVar::TTreeRec& state = buffer.State;
    const TStringList& lines = buffer.Lines;
    const int n = lines.Count();
    if ((!state.IsNodeCopy && !state.IsNodeCut) || n == 0)
        return res;
    if (!inList(Sl, HolderNo)) {
        res.Outcome = PasteOutcome::BadTarget;
        return res;
    }
    const bool cut = state.IsNodeCut;
    const int source = state.CopyNodeHolderNo;
    // A cut pasted below one of its own lines would delete what it has just pasted.
    if (cut && HolderNo > source && HolderNo < source + n && holdsBufferAt(Sl, lines, source)) {
        res.Outcome = PasteOutcome::IntoOwnSubtree;
        return res;
    }

    KordoType::TNodeRec target;
    KordoFun::PrepareSlHolderString(Sl[HolderNo], target);
    KordoType::TNodeRec r;
    // The shift keeps the buffer's inner structure. A buffered root at level 4 pasted on a target
    // at level 2 gives delta 2: the root lands at level 2 as a sibling or 3 as a child, and its
    // own children one deeper.
    const int delta = KordoFun::PrepareSlHolderString(lines[0], r).Level - target.Level;
    // A child goes directly under the target, ahead of its other children; a sibling goes after
    // the target's whole subtree. For a target at 10 with 3 descendants that is 11 or 14.
    const int at =
        asChild ? HolderNo + 1 : HolderNo + KordoFun::CountAllChildForNode(Sl, HolderNo, target.Level) + 1;
    for (int i = 0; i < n; ++i) {
        KordoFun::PrepareSlHolderString(lines[i], r);
        r.Level = r.Level - delta + (asChild ? 1 : 0);
        Sl.Insert(at + i, KordoFun::GetSlHolderStringsFromNodeRec(r));
    }
    res.Inserted = n;
    res.FirstPasted = at;
    res.InsertedAt = at;
    res.Outcome = PasteOutcome::Pasted;
    if (!cut)
        return res;

    // The cut is carried out once; the buffer then stays as a copy.
    state.IsNodeCut = false;
    state.IsNodeCopy = true;
    // A cut pasted on its own node keeps the source, so it ends as a copy.
    if (source == HolderNo)
        return res;
    // The insertion has pushed a source at or after the paste point down by n: source 20 with 3
    // lines pasted at 11 is now at 23.
    const int from = source < at ? source : source + n;
    if (!holdsBufferAt(Sl, lines, from)) {
        res.Outcome = PasteOutcome::PastedSourceKept;
        return res;
    }
    res.Deleted = DeleteNode(Sl, from, levelOf(lines[0]));
    res.DeletedAt = from;
    // Removing lines above the paste moves it up, say from 11 to 8 for 3 lines. InsertedAt keeps
    // 11, because it and DeletedAt describe the two steps in the order they happened.
    if (from < at)
        res.FirstPasted = at - res.Deleted;
    return res;
}

MoveResult MoveNode(TStringList& Sl, int HolderNo, bool up) {
    UGlVar::BuildMode = UGlVar::bmNodeUpDown;
    MoveResult res;
    if (!inList(Sl, HolderNo))
        return res;
    const int level = KordoFun::GetNodeLevel(Sl[HolderNo]);
    auto blockSize = [&](int first) { return 1 + KordoFun::CountAllChildForNode(Sl, first, level); };
    const int size = blockSize(HolderNo);
    if (up) {
        // The sibling above is the nearest line before at the node's level, unless a line of a
        // smaller level (the parent) comes first.
        int j = HolderNo - 1;
        while (j >= 0 && KordoFun::GetNodeLevel(Sl[j]) > level)
            --j;
        if (j < 0 || KordoFun::GetNodeLevel(Sl[j]) != level) {
            res.Outcome = MoveOutcome::AtFirst;
            return res;
        }
        res.Start = j;
        res.UpperCount = HolderNo - j;
        res.LowerCount = size;
        res.MovedTo = j;
    } else {
        const int next = HolderNo + size;
        if (!inList(Sl, next) || KordoFun::GetNodeLevel(Sl[next]) != level) {
            res.Outcome = MoveOutcome::AtLast;
            return res;
        }
        res.Start = HolderNo;
        res.UpperCount = size;
        res.LowerCount = blockSize(next);
        res.MovedTo = HolderNo + res.LowerCount;
    }
    // Set before the lines are written back, because IndexAfterMove returns indexes unchanged for
    // any other outcome.
    res.Outcome = MoveOutcome::Moved;
    // Both blocks are copied first, since writing in place would overwrite lines not yet read.
    TStringList lines;
    for (int i = 0; i < res.UpperCount + res.LowerCount; ++i)
        lines.Add(Sl[res.Start + i]);
    for (int i = 0; i < lines.Count(); ++i)
        Sl.SetStrings(IndexAfterMove(res, res.Start + i), lines[i]);
    return res;
}

int IndexAfterMove(const MoveResult& move, int i) {
    if (move.Outcome != MoveOutcome::Moved || i < move.Start)
        return i;
    const int lower = move.Start + move.UpperCount;
    if (i < lower)
        return i + move.LowerCount;
    if (i < lower + move.LowerCount)
        return i - move.UpperCount;
    return i;
}

// The numbers are not padded: 9, 5, 7 gives "9-5--7.bck".
QString BackupFileName(int hour, int minute, int second) {
    return QString::number(hour) + QLatin1Char('-') + QString::number(minute) + QStringLiteral("--") +
           QString::number(second) + QStringLiteral(".bck");
}

void RebuildIndexLists(const TStringList& Sl, TStringList& SlLevel1, TStringList& SlIdx1) {
    SlLevel1 = KordoFun::BuildLevel1(Sl);
    SlIdx1 = KordoFun::BuildIdx1(Sl);
    // Receives the last level-1 entry inside the condition below; an empty list or a negative
    // entry gives 9999999 instead.
    int last = 0;
    UGlVar::TreeRec.HolderNoLastRootFolder =
        SlLevel1.Count() > 0 && (last = SlLevel1[SlLevel1.Count() - 1].toInt()) >= 0 ? last : 9999999;
}

namespace {

std::array<int*, 9> sectionBounds() {
    return {&KordoVar::TNVED2017StartNo, &KordoVar::TNVED2017EndNo,   &KordoVar::TNVED2022StartNo,
            &KordoVar::TNVED2022EndNo,   &KordoVar::TNVED2025StartNo, &KordoVar::TNVED2025EndNo,
            &CustVars::TNVED10StartNo,   &CustVars::TNVED10EndNo,     &KordoVar::MyFolderNo};
}

} // namespace

void MoveSectionBounds(const MoveResult& move) {
    // A section is a whole subtree: it lies inside one of the two moved blocks and moves with it,
    // or holds both, or neither, and then stays. Its end follows its start.
    const std::array<std::pair<int*, int*>, 4> sections = {{
        {&KordoVar::TNVED2017StartNo, &KordoVar::TNVED2017EndNo},
        {&KordoVar::TNVED2022StartNo, &KordoVar::TNVED2022EndNo},
        {&KordoVar::TNVED2025StartNo, &KordoVar::TNVED2025EndNo},
        {&CustVars::TNVED10StartNo, &CustVars::TNVED10EndNo},
    }};
    for (const auto& [start, end] : sections) {
        // The shift is taken before the start changes, then applied to both: a section 10 to 14
        // whose start moves to 7 ends at 11.
        const int delta = IndexAfterMove(move, *start) - *start;
        *start += delta;
        *end += delta;
    }
    KordoVar::MyFolderNo = IndexAfterMove(move, KordoVar::MyFolderNo);
}

// A positive count means lines inserted at that index, a negative one lines removed from it.
// Bounds before it stay. Removing 3 at 10 turns 15 into 12, while 11, which lay among the removed
// lines, falls back to 10.
void ShiftSectionBounds(int at, int count) {
    for (int* bound : sectionBounds()) {
        if (*bound < at)
            continue;
        if (count >= 0)
            *bound += count;
        else
            *bound = *bound >= at - count ? *bound + count : at;
    }
}

} // namespace HolderEdit
