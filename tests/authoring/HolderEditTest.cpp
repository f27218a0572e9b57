#include "authoring/HolderEdit.h"
#include "foundation/CustVars.h"
#include "foundation/KordoVar.h"
#include "foundation/UGlVar.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestLists.h"

#include <gtest/gtest.h>

using TestLists::listOf;

namespace {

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

TEST_F(HolderEditTest, MovesExchangeTwoLinesAndStopAtTheEnds) {
    EXPECT_TRUE(HolderEdit::MoveNode(holder, 1, true));
    EXPECT_EQ(shape(holder).left(8), "2B 1A 3C");
    EXPECT_EQ(UGlVar::BuildMode, UGlVar::bmNodeUpDown);
    EXPECT_TRUE(HolderEdit::MoveNode(holder, 1, false));
    EXPECT_EQ(shape(holder).left(8), "2B 3C 1A");
    const TStringList before = holder;
    EXPECT_FALSE(HolderEdit::MoveNode(holder, 0, true));
    EXPECT_FALSE(HolderEdit::MoveNode(holder, holder.Count() - 1, false));
    EXPECT_FALSE(HolderEdit::MoveNode(holder, -1, true));
    EXPECT_FALSE(HolderEdit::MoveNode(holder, 42, false));
    EXPECT_EQ(shape(holder), shape(before));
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
