/*
 * Reads the holder list, in which each row is one line of separated fields and the tree is
 * expressed only by row order and level numbers. Field readers cut single values out of a line,
 * while PrepareSlHolderString parses the whole line into a record. The tree routines build on
 * GetNodeLevel: a parent is found by scanning upwards, and a subtree is the run of deeper rows
 * directly below its node. The index builders turn the same levels into lists of row numbers.
 */
#include "foundation/KordoFunHolder.h"

#include "foundation/CustVars.h"
#include "foundation/KordoConst.h"
#include "foundation/KordoFun.h"
#include "foundation/SysUtils.h"

#include <QHash>

#include <memory>

namespace KordoFun {

// Shared scratch record: a successful GetKordoSlfItemFileNameForTnvedKod leaves the matching row
// here. A failed search does not touch it, so it still describes the earlier match.
KordoType::TNodeRec tempRec;

namespace {

const QChar Sep = KordoConst::Razdelitel.at(0);

// The text between the separators at positions a and b (1-based; 0 for a missing one), with
// the clipping of the Delphi Copy routine: a missing end separator gives an empty text.
QString between(const QString& s, int a, int b) {
    // For "1|27|f" with separators at 2 and 5, the copy starts at 3 and takes 5 - 2 - 1 = 2
    // characters, "27".
    return SysUtils::Copy(s, a + 1, b - a - 1);
}

int intOr(const QString& s, int fallback) {
    int v = 0;
    return SysUtils::TryStrToInt(s, v) ? v : fallback;
}

// A level is read like a number, and one beyond any tree's depth like text that is no number.
int levelOr(const QString& s, int fallback) {
    const int v = intOr(s, fallback);
    return v >= 0 && v <= MaxNodeLevel ? v : fallback;
}

} // namespace

// The pointer leads into the object attached to the row, so it must not be kept longer than that
// object. Null means a bad index or a row without a node record.
KordoType::TNodeRec* NodeRecOf(const TStringList& list, int index) {
    if (index < 0 || index >= list.Count())
        return nullptr;
    auto* obj = list.ObjectAs<TNodeRecObject>(index);
    return obj ? &obj->Rec : nullptr;
}

// Returns a 1-based position to suit Copy, which leaves 0 free to mean that the line has fewer
// than n separators. In "1|27|f" the second separator is at 5.
int RazdelitelPos(const QString& line, int n) {
    int seen = 0;
    for (int i = 0; i < line.size(); ++i)
        if (line.at(i) == Sep && ++seen == n)
            return i + 1;
    return 0;
}

// Writes the fields in the order PrepareSlHolderString reads them. The text comes last because it
// alone may contain the separator without shifting another field.
QString GetSlHolderStringsFromNodeRec(const KordoType::TNodeRec& r) {
    return QStringList{QString::number(r.Level),
                       QString::number(r.Kind),
                       r.FileName,
                       r.KodTNVED,
                       r.KodDEI,
                       QString::number(r.NodeID),
                       r.Text}
        .join(KordoConst::Razdelitel);
}

int GetCountRazdelitelInString(const QString& S) {
    return static_cast<int>(S.count(KordoConst::Razdelitel));
}

// Fills aRec and also returns a copy of it, so callers can read a field straight from the call.
// Numbers that do not parse become 0 for level and kind and -1 for NodeID.
KordoType::TNodeRec PrepareSlHolderString(const QString& S, KordoType::TNodeRec& aRec) {
    ClearNodeRec(aRec);
    int p[7] = {0, 0, 0, 0, 0, 0, 0};
    int found = 0;
    // Stops at the sixth separator, so further ones stay part of the text. Positions not found
    // remain 0, and the fields that end there come out empty.
    for (int i = 0; i < S.size() && found < KordoConst::RazdelitelCount; ++i)
        if (S.at(i) == Sep)
            p[++found] = i + 1;
    aRec.Level = levelOr(between(S, 0, p[1]), 0);
    aRec.Kind = intOr(between(S, p[1], p[2]), 0);
    aRec.FileName = between(S, p[2], p[3]);
    // Other kinds get an empty code here even if the line has one, whereas GetNodeKodTNVED returns
    // the raw field for every kind, untrimmed.
    aRec.KodTNVED = (aRec.Kind == KordoType::nkCodeGroup || aRec.Kind == KordoType::nkGoodsItem)
                        ? SysUtils::Trim(between(S, p[3], p[4]))
                        : QString();
    aRec.KodDEI = SysUtils::Trim(between(S, p[4], p[5]));
    aRec.NodeID = intOr(SysUtils::Trim(between(S, p[5], p[6])), -1);
    // With fewer than six separators p[6] is 0, so the whole line becomes the text.
    aRec.Text = SysUtils::Copy(S, p[6] + 1, static_cast<int>(S.size()));
    return aRec;
}

// A field counts only if it is closed by its own separator: "1|27" has a field 1, but asking for
// field 2 gives an empty string.
QString HolderField(const QString& S, int n) {
    const int a = n > 1 ? RazdelitelPos(S, n - 1) : 0;
    const int b = RazdelitelPos(S, n);
    return (n == 1 || a > 0) && b > 0 ? between(S, a, b) : QString();
}

QString GetNodeKodTNVED(const QString& S) {
    return HolderField(S, KordoConst::KodTNVEDRazdNo);
}

QString GetNodeDEI(const QString& S) {
    return HolderField(S, 5);
}

// Text receives the sixth field, the same string that is returned, and not the node's caption.
// Pos5 and Pos6 are 0 when the line lacks those separators.
QString GetNodeID(const QString& S, int& Pos5, QString& Text, int& Pos6) {
    Pos5 = RazdelitelPos(S, 5);
    Pos6 = RazdelitelPos(S, 6);
    Text = HolderField(S, 6);
    return Text;
}

// A missing or non-numeric kind gives 11111 here, while PrepareSlHolderString gives 0 for the same
// line.
int GetNodeIntKind(const QString& S) {
    return intOr(HolderField(S, KordoConst::KindRazdNo), 11111);
}

int GetNodeLevel(const QString& S) {
    // A line of the tree starts with one or two digits and "|": read them without a copy, as the
    // scans over the whole list read nothing else of most lines.
    const auto digit = [&S](qsizetype i) {
        return i < S.size() && S.at(i) >= u'0' && S.at(i) <= u'9' ? S.at(i).unicode() - u'0' : -1;
    };
    const auto sepAt = [&S](qsizetype i) { return i < S.size() && S.at(i) == Sep; };
    if (const int first = digit(0); first >= 0) {
        if (sepAt(1))
            return first;
        if (const int second = digit(1); second >= 0 && sepAt(2))
            return first * 10 + second;
    }
    // Reached by lines without the short digit prefix. The -1 lies below every real level, so a
    // malformed line ends the subtree scans.
    return levelOr(HolderField(S, KordoConst::LevelRazdNo), -1);
}

// Reads the attached record instead of the line. Level 0, the value of a cleared record, is
// reported as -1 just like a missing record.
int GetNodeLevel(const TStringList& list, int index) {
    const KordoType::TNodeRec* r = NodeRecOf(list, index);
    return r && r->Level > 0 ? r->Level : -1;
}

QString GetNodeText(const QString& S) {
    // Without a separator lastIndexOf gives -1, so the copy starts at 0 and returns the whole
    // line.
    return S.mid(S.lastIndexOf(Sep) + 1);
}

QString GetKordoSlfItemFileNameForTnvedKod(const QString& Kod, const TStringList& Sl) {
    // Both bounds are clamped to the list, as they are globals set independently of the list
    // passed in; an empty list gives last = -1 and no pass.
    const int last = qMin(CustVars::TNVED10EndNo, Sl.Count() - 1);
    for (int i = qMax(CustVars::TNVED10StartNo, 0); i <= last; ++i) {
        if (GetNodeKodTNVED(Sl[i]) == Kod) {
            PrepareSlHolderString(Sl[i], tempRec);
            // Has to follow the parsing, which clears the record and sets HolderNo to 0.
            tempRec.HolderNo = i;
            return tempRec.FileName;
        }
    }
    return {};
}

int GetChisloVhojdenijFileNameInKordoSlf(const QString& FileName, const TStringList& Sl) {
    int n = 0;
    KordoType::TNodeRec r;
    for (int i = 0; i < Sl.Count(); ++i)
        if (PrepareSlHolderString(Sl[i], r).FileName == FileName)
            ++n;
    return n;
}

// Collects the file names of a node and its whole subtree. Count is only added to, never zeroed,
// so the caller sets its start value; the node's own file is listed in Text but not counted.
void CopyToClipboardAllFileNameForNode(int Index, const TStringList& Sl, int& Count, QString& Text) {
    Text.clear();
    if (Index < 0 || Index >= Sl.Count())
        return;
    KordoType::TNodeRec r;
    // The level is copied out because take reuses r and overwrites it.
    const int level = PrepareSlHolderString(Sl[Index], r).Level;
    QStringList names;
    auto take = [&](int i) {
        const QString name = PrepareSlHolderString(Sl[i], r).FileName;
        if (SysUtils::Trim(name).isEmpty())
            return;
        names << name;
        if (i != Index)
            ++Count;
    };
    take(Index);
    for (int i = Index + 1; i < Sl.Count(); ++i) {
        if (PrepareSlHolderString(Sl[i], r).Level <= level)
            break;
        take(i);
    }
    Text = names.join(QStringLiteral("\r\n"));
}

// Keeps the clipboard lines whose file name occurs in at most one row; names absent from the list
// count as 0 and stay. Counting all rows once first avoids a scan of the list for every line.
void LeaveOnlyOneTreeNodeFileInBuffer(const TStringList& Sl, const QString& ClipboardText, QString& Text) {
    QHash<QString, int> uses;
    KordoType::TNodeRec r;
    for (int i = 0; i < Sl.Count(); ++i)
        ++uses[PrepareSlHolderString(Sl[i], r).FileName];
    TStringList lines;
    lines.SetText(ClipboardText);
    QStringList kept;
    for (int i = 0; i < lines.Count(); ++i)
        if (uses.value(lines[i]) <= 1)
            kept << lines[i];
    Text = kept.isEmpty() ? QString() : kept.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// ---------------------------------------------------------------------------------------------
// Parents and children

bool GetParentForNode(const TStringList& Sl, int HolderNo, KordoType::TNodeRec& Result, int Level) {
    if (Level == 1) {
        Result.Level = 0;
        Result.HolderNo = HolderNo;
        Result.Text = QStringLiteral("No Parent");
        return true;
    }
    // The nearest earlier row one level up is the parent. Only Level, HolderNo and Text are
    // written, and nothing at all when the search fails.
    for (int i = qMin(HolderNo, Sl.Count()) - 1; i >= 0; --i) {
        if (GetNodeLevel(Sl[i]) == Level - 1) {
            Result.Level = Level - 1;
            Result.HolderNo = i;
            Result.Text = GetNodeText(Sl[i]);
            return true;
        }
    }
    return false;
}

TStringList GetAllParentsForNode(const TStringList& Sl, int HolderNo, int Level) {
    TStringList out;
    KordoType::TNodeRec r;
    ClearNodeRec(r);
    int h = HolderNo, level = Level;
    // Each step goes one level up, so the walk ends after at most Level steps; a line without
    // its parent ends it too.
    while (level > 1 && GetParentForNode(Sl, h, r, level)) {
        // Stores a copy of r, since the next step overwrites it. The list therefore runs from the
        // direct parent up to the root.
        out.AddObject(r.Text, std::make_shared<TNodeRecObject>(r));
        h = r.HolderNo;
        level = r.Level;
    }
    return out;
}

// Jumps straight to the nearest level 1 row above. Unlike GetParentForNode it leaves
// Result.HolderNo as it was.
bool GetRootParentForNode(const TStringList& Sl, int HolderNo, KordoType::TNodeRec& Result, int Level) {
    if (Level == 1) {
        Result.Level = 0;
        Result.Text = QStringLiteral("No Parent");
        return true;
    }
    for (int i = qMin(HolderNo, Sl.Count()) - 1; i >= 0; --i) {
        if (GetNodeLevel(Sl[i]) == 1) {
            Result.Level = 1;
            Result.Text = GetNodeText(Sl[i]);
            return true;
        }
    }
    return false;
}

bool IsNodeHasChild(const TStringList& Sl, int HolderNo, int Level) {
    return HolderNo >= 0 && HolderNo + 1 < Sl.Count() && GetNodeLevel(Sl[HolderNo + 1]) > Level;
}

TStringList GetNodeChild(const TStringList& Sl, int HolderNo, int Level) {
    TStringList out;
    for (int i = qMax(HolderNo + 1, 0); i < Sl.Count(); ++i) {
        const int level = GetNodeLevel(Sl[i]);
        if (level <= Level)
            break;
        // Deeper descendants are passed over without ending the scan, so later direct children are
        // still found.
        if (level == Level + 1)
            out.Add(Sl[i]);
    }
    return out;
}

// For rows of levels 1, 2, 3, 2, 1 the node at row 0 with level 1 has 3 descendants, rows 1 to 3;
// row 4 ends the run.
int CountAllChildForNode(const TStringList& Sl, int HolderNo, int Level) {
    int i = qMax(HolderNo + 1, 0);
    const int first = i;
    while (i < Sl.Count() && GetNodeLevel(Sl[i]) > Level)
        ++i;
    return i - first;
}

TStringList GetAllChildForNode(const TStringList& Sl, int HolderNo, int Level) {
    TStringList out;
    const int first = qMax(HolderNo + 1, 0);
    const int n = CountAllChildForNode(Sl, HolderNo, Level);
    for (int i = first; i < first + n; ++i)
        out.Add(Sl[i]);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Index lists

TStringList BuildLevel1(const TStringList& Sl) {
    TStringList out;
    for (int i = 0; i < Sl.Count(); ++i)
        if (GetNodeLevel(Sl[i]) == 1)
            out.Add(QString::number(i));
    return out;
}

// Writes one group per level 1 row: its row number, the numbers of its level 2 rows, then a
// separator line. Levels 1, 2, 3, 2, 1 give "0", "1", "3", "|", "4", "|".
TStringList BuildIdx1(const TStringList& Sl) {
    TStringList out;
    for (int i = 0; i < Sl.Count(); ++i) {
        if (GetNodeLevel(Sl[i]) != 1)
            continue;
        out.Add(QString::number(i));
        for (int j = i + 1; j < Sl.Count(); ++j) {
            const int level = GetNodeLevel(Sl[j]);
            if (level <= 1)
                break;
            if (level == 2)
                out.Add(QString::number(j));
        }
        out.Add(KordoConst::Razdelitel);
    }
    return out;
}

} // namespace KordoFun
