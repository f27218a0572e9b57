#pragma once
// Routines on the lines of the holder list: the parser of one line into a TNodeRec, the
// readers of single fields and the scans over the list that other subsystems use.
//
// A holder line has seven fields separated by "|": Level|Kind|FileName|KodTNVED|KodDEI|NodeID|Text.
// Text is everything after the sixth "|" and may hold "|" itself.

#include "foundation/KordoType.h"
#include "foundation/TStringList.h"

#include <QString>

namespace KordoFun {

// The record attached to each row of the visible list (and to the lines of the other lists
// that carry nodes). The list owns it.
class TNodeRecObject : public TStringListObject {
public:
    TNodeRecObject() = default;
    explicit TNodeRecObject(const KordoType::TNodeRec& r) : Rec(r) {}
    KordoType::TNodeRec Rec;
};

// The record attached to line `index` of the list; nullptr when the index is out of range or
// the line carries no node record.
KordoType::TNodeRec* NodeRecOf(const TStringList& list, int index);

// 1-based position of the n-th "|" of the line (n from 1), 0 when the line has fewer.
int RazdelitelPos(const QString& line, int n);

// Deepest level a holder line may have (the node dialog offers 1 to 99); a level below 0 or
// above it is read as text that is no number would be.
inline constexpr int MaxNodeLevel = 99;

// The holder line of a record: Level, Kind, FileName, KodTNVED, KodDEI, NodeID and Text joined
// by "|", numbers in decimal.
QString GetSlHolderStringsFromNodeRec(const KordoType::TNodeRec& aRec);
// The number of "|" in a line.
int GetCountRazdelitelInString(const QString& S);

// Parses one holder line. The record is cleared first (ClearNodeRec, so NodeID is then
// always overwritten here); Level and Kind fall back to 0 and NodeID to -1 when they are not
// whole numbers (Level also when it lies outside 0 to MaxNodeLevel); KodTNVED is kept only for kinds 4
// and 10. Missing separators count as position 0, so a line without "|" gives the whole line as Text. Returns
// a copy of the record.
KordoType::TNodeRec PrepareSlHolderString(const QString& S, KordoType::TNodeRec& aRec);

// The one reader of a single field: field n (1 to 6) as stored, untrimmed: the text between the
// separators n-1 and n (field 1 from the line's start); empty when a separator it needs is
// missing. Field 7, the text, is GetNodeText.
QString HolderField(const QString& S, int n);

// Field 4 (goods code) as stored, untrimmed; empty when the line has fewer than four "|".
QString GetNodeKodTNVED(const QString& S);
// Field 5 (extra unit) as stored, untrimmed; empty when the line has fewer than five "|".
QString GetNodeDEI(const QString& S);
// Field 6 (node identifier) as stored, also into Text, with the positions of the fifth and sixth
// "|" (0 when missing); empty when either is missing.
QString GetNodeID(const QString& S, int& Pos5, QString& Text, int& Pos6);
// Field 2 as a whole number; 11111 when it is not one.
int GetNodeIntKind(const QString& S);
// The text before the first "|" as a level; -1 when it is not one (not a number, outside 0 to
// MaxNodeLevel, or there is no "|").
int GetNodeLevel(const QString& S);
// Level of the record attached to line `index` of the list; -1 when it is 0 or less, the
// index is out of range or the line has no record.
int GetNodeLevel(const TStringList& list, int index);
// The text after the last "|" of the line (the whole line when it has none).
QString GetNodeText(const QString& S);

// The last line found by GetKordoSlfItemFileNameForTnvedKod, with HolderNo set.
extern KordoType::TNodeRec tempRec;

// Scans the lines CustVars::TNVED10StartNo .. TNVED10EndNo (clipped to the list) for the first
// whose goods-code field, as stored, equals Kod exactly; parses it into tempRec and returns
// its FileName. Empty when none matches.
QString GetKordoSlfItemFileNameForTnvedKod(const QString& Kod, const TStringList& Sl);

// The number of lines whose parsed FileName equals FileName exactly (letter case counts).
int GetChisloVhojdenijFileNameInKordoSlf(const QString& FileName, const TStringList& Sl);

// The file names of the node at Index and of every following line deeper than it, joined by
// CR LF; blank names are skipped; Count grows by one for each name taken after the first line.
// The caller puts Text on the clipboard.
void CopyToClipboardAllFileNameForNode(int Index, const TStringList& Sl, int& Count, QString& Text);

// Takes ClipboardText as lines and removes every line whose name is the FileName of more than
// one line of Sl; Text receives the rest. The caller puts Text back on the clipboard.
void LeaveOnlyOneTreeNodeFileInBuffer(const TStringList& Sl, const QString& ClipboardText, QString& Text);

// ---- Parents and children of holder line HolderNo

// The parent into Result (Level, HolderNo, Text); true when found. For Level 1 the result is
// level 0 with the text "No Parent". Without a parent line the result is left as the caller gave
// it and the answer is false.
bool GetParentForNode(const TStringList& Sl, int HolderNo, KordoType::TNodeRec& Result, int Level);
// Every ancestor, nearest first: lines are their texts, objects their records.
TStringList GetAllParentsForNode(const TStringList& Sl, int HolderNo, int Level);
// The nearest preceding line of level 1 (Level, Text); for Level 1 level 0 and "No Parent".
bool GetRootParentForNode(const TStringList& Sl, int HolderNo, KordoType::TNodeRec& Result, int Level);
// The next line exists and is deeper than Level.
bool IsNodeHasChild(const TStringList& Sl, int HolderNo, int Level);
// The lines of the direct children, and of the whole subtree, in list order.
TStringList GetNodeChild(const TStringList& Sl, int HolderNo, int Level);
TStringList GetAllChildForNode(const TStringList& Sl, int HolderNo, int Level);
// The number of lines after HolderNo that are deeper than Level (the subtree's size).
int CountAllChildForNode(const TStringList& Sl, int HolderNo, int Level);

// ---- The index lists of a holder list

// "Level1.slf": the decimal index of every level-1 line, in list order.
TStringList BuildLevel1(const TStringList& Sl);
// "Idx1.slf": for every level-1 line its index, the indexes of its level-2 children, then "|".
TStringList BuildIdx1(const TStringList& Sl);

} // namespace KordoFun
