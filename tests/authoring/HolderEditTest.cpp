#include "authoring/HolderEdit.h"
#include "authoring/TreeCheck.h"
#include "foundation/CustVars.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/UGlVar.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestLists.h"

#include <QSet>
#include <gtest/gtest.h>

using TestLists::listOf;

namespace {

const QString Dots61(61, QLatin1Char('.'));

// A small tree; the letters are the texts, the numbers after "|" the identifiers.
//  0 A (1)        4 E (1)
//  1  B (2)       5  F (2)
//  2   C (3)      6   G (3)
//  3   D (3)      7  H (2)
//                 8 I (1)
TStringList tree() {
    return listOf({"1|1||||10|A", "2|1||||11|B", "3|3|c.htm|||12|C", "3|3|d.htm|||13|D", "1|1||||14|E",
                   "2|1||||15|F", "3|3|g.htm|||16|G", "2|3|h.htm|||17|H", "1|1||||18|I"});
}

// The texts of the lines, with their levels: "1A 2B 3C".
QString shape(const TStringList& sl) {
    QStringList out;
    for (int i = 0; i < sl.Count(); ++i)
        out << sl[i].section(QLatin1Char('|'), 0, 0) + sl[i].section(QLatin1Char('|'), 6);
    return out.join(QLatin1Char(' '));
}

class HolderEditTest : public ::testing::Test {
protected:
    void SetUp() override { UGlVar::ResetForTests(); }
    void TearDown() override { UGlVar::ResetForTests(); }

    TStringList holder = tree();
    TStringList buffer;
    HolderEdit::CopyBuffer copyBuffer() { return {buffer, UGlVar::TreeRec}; }
};

} // namespace

TEST_F(HolderEditTest, DeleteTakesTheSubtreeAndCountsIt) {
    EXPECT_EQ(HolderEdit::DeleteNode(holder, 1, 2), 3);
    EXPECT_EQ(shape(holder), "1A 1E 2F 3G 2H 1I");
    // A line followed by one at its level goes alone.
    EXPECT_EQ(HolderEdit::DeleteNode(holder, 3, 3), 1);
    EXPECT_EQ(shape(holder), "1A 1E 2F 2H 1I");
    // Outside the list nothing happens.
    EXPECT_EQ(HolderEdit::DeleteNode(holder, -1, 1), 0);
    EXPECT_EQ(HolderEdit::DeleteNode(holder, 5, 1), 0);
    EXPECT_EQ(holder.Count(), 5);
}

TEST_F(HolderEditTest, AddAndEditBuildTheLineInFieldOrder) {
    EXPECT_EQ(HolderEdit::AddNode(holder, 4, 1, 3, "n.htm", "0101", "796", 77, "New\r\nnode\n"), 0);
    EXPECT_EQ(holder[4], "1|3|n.htm|0101|796|77|Newnode");
    EXPECT_EQ(UGlVar::BuildMode, UGlVar::bmInsertNode);
    EXPECT_EQ(HolderEdit::AddNode(holder, holder.Count(), 1, 1, "", "", "", 5, "Last"), 0);
    EXPECT_EQ(holder[holder.Count() - 1], "1|1||||5|Last");
    EXPECT_EQ(HolderEdit::AddNode(holder, holder.Count() + 1, 1, 1, "", "", "", 5, "Beyond"), 1);
    EXPECT_EQ(HolderEdit::AddNode(holder, -1, 1, 1, "", "", "", 5, "Before"), 1);
    EXPECT_EQ(holder.Count(), 11);

    EXPECT_TRUE(HolderEdit::EditNode(holder, 0, 1, 12, "f", "k", "d", 9, "Edited"));
    EXPECT_EQ(holder[0], "1|12|f|k|d|9|Edited");
    EXPECT_EQ(UGlVar::BuildMode, UGlVar::bmEdit);
    EXPECT_FALSE(HolderEdit::EditNode(holder, 11, 1, 1, "", "", "", 1, "x"));
}

TEST_F(HolderEditTest, CopyTakesTheSubtreeAndRecordsHowItWasFilled) {
    EXPECT_EQ(HolderEdit::CopyNode(holder, copyBuffer(), 1, 2, true), 3);
    EXPECT_EQ(shape(buffer), "2B 3C 3D");
    EXPECT_TRUE(UGlVar::TreeRec.IsNodeCopy);
    EXPECT_FALSE(UGlVar::TreeRec.IsNodeCut);
    EXPECT_EQ(UGlVar::TreeRec.CopyNodeHolderNo, 1);

    EXPECT_EQ(HolderEdit::CopyNode(holder, copyBuffer(), 8, 1, false), 1);
    EXPECT_FALSE(UGlVar::TreeRec.IsNodeCopy);
    EXPECT_TRUE(UGlVar::TreeRec.IsNodeCut);
    EXPECT_EQ(UGlVar::TreeRec.CopyNodeHolderNo, 8);

    // No selection: the buffer and its state stay as they were.
    EXPECT_EQ(HolderEdit::CopyNode(holder, copyBuffer(), -1, -1, true), 0);
    EXPECT_EQ(shape(buffer), "1I");
    EXPECT_TRUE(UGlVar::TreeRec.IsNodeCut);
}

// The paste arithmetic. Each case fills the buffer (copy or cut of a line), pastes it at a
// target and compares the tree's shape, the counts and where the pasted node ended.
TEST_F(HolderEditTest, PasteArithmetic) {
    using HolderEdit::PasteOutcome;
    struct Case {
        const char* name;
        TStringList holder;
        int source, sourceLevel; // -1: nothing copied
        bool copy;
        int target;
        bool asChild;
        PasteOutcome outcome;
        int inserted, deleted, firstPasted;
        const char* shape;
    };
    // A level-3 node with two deeper lines, and a level-1 and a level-2 target.
    const TStringList deep =
        listOf({"1|1||||1|T", "2|1||||2|P", "3|1||||3|N", "4|3||||4|X", "5|3||||5|Y", "2|1||||6|Q",
                "3|3||||7|Q1", "3|3||||8|Q2", "3|3||||9|Q3", "3|3||||10|Q4", "1|1||||11|Z"});
    const Case cases[] = {
        // The copied level-3 node pasted as child of a level-1 node: three lines right after it,
        // the first at level 2, the differences kept.
        {"copy as child", deep, 2, 3, true, 0, true, PasteOutcome::Pasted, 3, 0, 1,
         "1T 2N 3X 4Y 2P 3N 4X 5Y 2Q 3Q1 3Q2 3Q3 3Q4 1Z"},
        // The same buffer after a level-2 target with four lines below it: after those four, at
        // level 2.
        {"copy after", deep, 2, 3, true, 5, false, PasteOutcome::Pasted, 3, 0, 10,
         "1T 2P 3N 4X 5Y 2Q 3Q1 3Q2 3Q3 3Q4 2N 3X 4Y 1Z"},
        // A cut pasted as child of a node above it: the source, shifted down, is deleted.
        {"cut above", tree(), 4, 1, false, 1, true, PasteOutcome::Pasted, 4, 4, 2,
         "1A 2B 3E 4F 5G 4H 3C 3D 1I"},
        // A cut pasted below its place: the source lies before the insertion point.
        {"cut below", tree(), 1, 2, false, 4, false, PasteOutcome::Pasted, 3, 3, 5,
         "1A 1E 2F 3G 2H 1B 2C 2D 1I"},
        // A child moved behind its parent's subtree.
        {"cut child after parent", tree(), 5, 2, false, 4, false, PasteOutcome::Pasted, 2, 2, 6,
         "1A 2B 3C 3D 1E 2H 1F 2G 1I"},
        // A cut pasted as child of itself duplicates it and deletes nothing.
        {"cut onto itself", tree(), 1, 2, false, 1, true, PasteOutcome::Pasted, 3, 0, 2,
         "1A 2B 3B 4C 4D 3C 3D 1E 2F 3G 2H 1I"},
        // A cut pasted inside its own subtree is refused.
        {"cut into own subtree", tree(), 1, 2, false, 2, true, PasteOutcome::IntoOwnSubtree, 0, 0, -1,
         "1A 2B 3C 3D 1E 2F 3G 2H 1I"},
        {"cut after own descendant", tree(), 4, 1, false, 7, false, PasteOutcome::IntoOwnSubtree, 0, 0, -1,
         "1A 2B 3C 3D 1E 2F 3G 2H 1I"},
        // Nothing copied yet.
        {"before any copy", tree(), -1, 0, true, 0, true, PasteOutcome::NothingHeld, 0, 0, -1,
         "1A 2B 3C 3D 1E 2F 3G 2H 1I"},
        // No selected line.
        {"no target", tree(), 1, 2, true, -1, true, PasteOutcome::BadTarget, 0, 0, -1,
         "1A 2B 3C 3D 1E 2F 3G 2H 1I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UGlVar::ResetForTests();
        buffer.Clear();
        TStringList sl = c.holder;
        if (c.source >= 0) {
            ASSERT_GT(HolderEdit::CopyNode(sl, copyBuffer(), c.source, c.sourceLevel, c.copy), 0);
        }
        const HolderEdit::PasteResult r = HolderEdit::PasteNode(sl, copyBuffer(), c.target, c.asChild);
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(r.Inserted, c.inserted);
        EXPECT_EQ(r.Deleted, c.deleted);
        EXPECT_EQ(r.FirstPasted, c.firstPasted);
        EXPECT_EQ(shape(sl), QString::fromUtf8(c.shape));
        if (r.FirstPasted >= 0) {
            EXPECT_EQ(sl[r.FirstPasted].section('|', 6), buffer[0].section('|', 6));
        }
    }
}

TEST_F(HolderEditTest, PastedLinesCarryTheParsersNormalisations) {
    TStringList sl = listOf({"1|1||||1|Root", "2|3|f.htm| 0101 | 796 | 42 |Doc", "2|4|g|0202||x|Group|A"});
    HolderEdit::CopyNode(sl, copyBuffer(), 1, 2, true);
    HolderEdit::PasteNode(sl, copyBuffer(), 0, true);
    // The goods code survives only for kinds 4 and 10; unit and identifier are trimmed.
    EXPECT_EQ(sl[1], "2|3|f.htm||796|42|Doc");
    HolderEdit::CopyNode(sl, copyBuffer(), 3, 2, true);
    HolderEdit::PasteNode(sl, copyBuffer(), 0, true);
    EXPECT_EQ(sl[1], "2|4|g|0202||-1|Group|A");
}

TEST_F(HolderEditTest, SecondPasteOfACutIsACopy) {
    HolderEdit::CopyNode(holder, copyBuffer(), 8, 1, false); // I
    HolderEdit::PasteNode(holder, copyBuffer(), 0, false);
    EXPECT_EQ(shape(holder), "1A 2B 3C 3D 1I 1E 2F 3G 2H");
    EXPECT_TRUE(UGlVar::TreeRec.IsNodeCopy);
    EXPECT_FALSE(UGlVar::TreeRec.IsNodeCut);
    const HolderEdit::PasteResult r = HolderEdit::PasteNode(holder, copyBuffer(), 8, false);
    EXPECT_EQ(r.Deleted, 0);
    EXPECT_EQ(shape(holder), "1A 2B 3C 3D 1I 1E 2F 3G 2H 2I");
}

TEST_F(HolderEditTest, CutWhoseSourceMovedIsPastedWithoutDeletingOtherLines) {
    HolderEdit::CopyNode(holder, copyBuffer(), 7, 2, false); // H
    // An edit between the cut and the paste moves the lines.
    HolderEdit::AddNode(holder, 0, 1, 1, "", "", "", 99, "New");
    const HolderEdit::PasteResult r = HolderEdit::PasteNode(holder, copyBuffer(), 1, true);
    EXPECT_EQ(r.Outcome, HolderEdit::PasteOutcome::PastedSourceKept);
    EXPECT_EQ(r.Deleted, 0);
    EXPECT_EQ(shape(holder), "1New 1A 2H 2B 3C 3D 1E 2F 3G 2H 1I");
}

namespace {

// The number of lines that can be reached as the tree does: the top level and its children from
// the index lists, the deeper levels by scanning below their parent.
int reachableLines(const TStringList& sl) {
    TStringList level1, idx1;
    HolderEdit::RebuildIndexLists(sl, level1, idx1);
    QList<int> open;
    for (int i = 0; i < level1.Count(); ++i)
        open << level1[i].toInt();
    for (int i = 1; i < idx1.Count(); i += 2) // past each block's parent
        for (; i < idx1.Count() && idx1[i] != "|"; ++i)
            open << idx1[i].toInt();
    QSet<int> seen;
    while (!open.isEmpty()) {
        const int h = open.takeLast();
        if (seen.contains(h))
            continue;
        seen.insert(h);
        const int level = KordoFun::GetNodeLevel(sl[h]);
        if (level < 2)
            continue; // the children of the top level come from the index lists
        for (int i = h + 1; i < sl.Count() && KordoFun::GetNodeLevel(sl[i]) > level; ++i)
            if (KordoFun::GetNodeLevel(sl[i]) == level + 1)
                open << i;
    }
    return int(seen.size());
}

} // namespace

TEST_F(HolderEditTest, MovesTakeTheWholeSubtreeAmongItsSiblings) {
    // 0 A            7 Z
    // 1  B folder    8  Y
    // 2   C
    // 3   D
    // 4  L leaf
    // 5  M folder
    // 6   N
    const TStringList start =
        listOf({"1|1||||1|A", "2|1||||2|B", "3|3|c.htm|||3|C", "3|3|d.htm|||4|D", "2|3|l.htm|||5|L",
                "2|1||||6|M", "3|3|n.htm|||7|N", "1|1||||8|Z", "2|3|y.htm|||9|Y"});
    using HolderEdit::MoveOutcome;
    const struct {
        const char* what;
        int holderNo;
        bool up;
        MoveOutcome outcome;
        const char* after; // empty: unchanged
        int movedTo;
    } cases[] = {
        {"first child up", 1, true, MoveOutcome::AtFirst, "", -1},
        {"only child's first line up", 2, true, MoveOutcome::AtFirst, "", -1},
        {"last child down", 3, false, MoveOutcome::AtLast, "", -1},
        {"last folder of the list down", 7, false, MoveOutcome::AtLast, "", -1},
        {"first line up", 0, true, MoveOutcome::AtFirst, "", -1},
        {"folder down past a sibling with children", 0, false, MoveOutcome::Moved,
         "1Z 2Y 1A 2B 3C 3D 2L 2M 3N", 2},
        {"folder up past a sibling with children", 7, true, MoveOutcome::Moved, "1Z 2Y 1A 2B 3C 3D 2L 2M 3N",
         0},
        {"folder down past a leaf", 1, false, MoveOutcome::Moved, "1A 2L 2B 3C 3D 2M 3N 1Z 2Y", 2},
        {"folder up past a leaf", 5, true, MoveOutcome::Moved, "1A 2B 3C 3D 2M 3N 2L 1Z 2Y", 4},
        {"leaf between two folders up", 4, true, MoveOutcome::Moved, "1A 2L 2B 3C 3D 2M 3N 1Z 2Y", 1},
        {"leaf between two folders down", 4, false, MoveOutcome::Moved, "1A 2B 3C 3D 2M 3N 2L 1Z 2Y", 6},
        {"last child up", 3, true, MoveOutcome::Moved, "1A 2B 3D 3C 2L 2M 3N 1Z 2Y", 2},
        {"before the list", -1, true, MoveOutcome::BadIndex, "", -1},
        {"past the list", 9, false, MoveOutcome::BadIndex, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TStringList sl = start;
        const HolderEdit::MoveResult r = HolderEdit::MoveNode(sl, c.holderNo, c.up);
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(UGlVar::BuildMode, UGlVar::bmNodeUpDown);
        EXPECT_EQ(shape(sl), QString(*c.after ? c.after : "1A 2B 3C 3D 2L 2M 3N 1Z 2Y"));
        if (c.outcome == MoveOutcome::Moved) {
            EXPECT_EQ(r.MovedTo, c.movedTo);
            EXPECT_EQ(sl[r.MovedTo], start[c.holderNo]);
            // Every line keeps its place relative to the move.
            for (int i = 0; i < start.Count(); ++i)
                EXPECT_EQ(sl[HolderEdit::IndexAfterMove(r, i)], start[i]) << i;
        }
        EXPECT_EQ(reachableLines(sl), sl.Count());
        TreeCheck::CheckInput in;
        in.Holder = &sl;
        const QStringList report = TreeCheck::CheckReport(in);
        const qsizetype levels = report.indexOf("Проверка следования уровней узлов...");
        EXPECT_EQ(report.at(levels + 1), Dots61) << report.join('\n').toStdString();
    }

    // The section bounds follow the sections: a section inside a moved block moves with it, one
    // that holds both blocks stays as it was. Z is the personal folder.
    const struct {
        const char* what;
        int holderNo;
        bool up;
        int start, end;       // the section before
        int newStart, newEnd; // and after
        int myFolder;
    } bounds[] = {
        {"a section moved down", 1, false, 1, 3, 2, 4, 7},
        {"a section passed over", 4, true, 1, 3, 2, 4, 7},
        {"a move inside the section", 3, true, 1, 3, 1, 3, 7},
        {"a move after the section", 5, true, 1, 3, 1, 3, 7},
        {"a section holding both blocks", 5, true, 0, 6, 0, 6, 7},
        {"a section moved past the personal folder", 7, true, 0, 6, 2, 8, 0},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.what);
        KordoVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::TNVED2025StartNo = CustVars::TNVED10StartNo = b.start;
        KordoVar::TNVED2025EndNo = CustVars::TNVED10EndNo = b.end;
        KordoVar::MyFolderNo = 7;
        TStringList sl = start;
        HolderEdit::MoveSectionBounds(HolderEdit::MoveNode(sl, b.holderNo, b.up));
        EXPECT_EQ(KordoVar::TNVED2025StartNo, b.newStart);
        EXPECT_EQ(CustVars::TNVED10StartNo, b.newStart);
        EXPECT_EQ(KordoVar::TNVED2025EndNo, b.newEnd);
        EXPECT_EQ(CustVars::TNVED10EndNo, b.newEnd);
        EXPECT_EQ(KordoVar::MyFolderNo, b.myFolder);
    }
    KordoVar::ResetForTests();
    CustVars::ResetForTests();
}

TEST(HolderEditNames, BackupNameHasNoLeadingZeros) {
    EXPECT_EQ(HolderEdit::BackupFileName(9, 5, 7), "9-5--7.bck");
    EXPECT_EQ(HolderEdit::BackupFileName(0, 0, 0), "0-0--0.bck");
    EXPECT_EQ(HolderEdit::BackupFileName(23, 59, 10), "23-59--10.bck");
}

TEST_F(HolderEditTest, IndexListsAndSectionBoundsFollowTheList) {
    TStringList level1, idx1;
    HolderEdit::RebuildIndexLists(holder, level1, idx1);
    EXPECT_EQ(level1.ToQStringList(), (QStringList{"0", "4", "8"}));
    EXPECT_EQ(idx1.ToQStringList(), (QStringList{"0", "1", "|", "4", "5", "7", "|", "8", "|"}));
    EXPECT_EQ(UGlVar::TreeRec.HolderNoLastRootFolder, 8);

    KordoVar::ResetForTests();
    KordoVar::TNVED2025StartNo = CustVars::TNVED10StartNo = 4;
    KordoVar::TNVED2025EndNo = CustVars::TNVED10EndNo = 7;
    KordoVar::MyFolderNo = 8;
    HolderEdit::ShiftSectionBounds(2, 3); // three lines inserted at 2
    EXPECT_EQ(KordoVar::TNVED2025StartNo, 7);
    EXPECT_EQ(CustVars::TNVED10EndNo, 10);
    EXPECT_EQ(KordoVar::MyFolderNo, 11);
    HolderEdit::ShiftSectionBounds(6, -2); // lines 6 and 7 deleted
    EXPECT_EQ(KordoVar::TNVED2025StartNo, 6);
    EXPECT_EQ(CustVars::TNVED10StartNo, 6);
    EXPECT_EQ(CustVars::TNVED10EndNo, 8);
    EXPECT_EQ(KordoVar::MyFolderNo, 9);
    KordoVar::ResetForTests();
}
