/*
 * Checks how lines of the holder list, with fields parted by "|", are read, written back and
 * scanned. PrepareSlHolderString turns a whole line into a cleaned record, while the single-field
 * readers return the stored text as it is, so the two can answer differently for the same line.
 * The scans work on whole lists and take a node's extent from the levels. The goods-code scan also
 * depends on the shared section bounds in CustVars and leaves its hit in KordoFun::tempRec, so its
 * test sets the bounds first and resets them at the end.
 */
#include "foundation/KordoFunHolder.h"
#include "foundation/CustVars.h"
#include "shell/KordoTree.h"
#include "tests/common/TestLists.h"

#include <gtest/gtest.h>

using KordoType::TNodeRec;
using TestLists::listOf;

// The goods code and the unit code are trimmed, but the file name keeps its spaces. Kind 9 drops
// the goods code that kind 10 keeps on the same line. An unreadable level or kind becomes 0 and an
// unreadable identifier -1. With fewer than six separators, as in "1|2|f|rest", the first fields
// are still read, but the text is the whole line. Levels run from 0 to 99, so 100 reads as 0.
TEST(PrepareSlHolderString, ParsesFieldsWithFallbacks) {
    struct Case {
        const char* line;
        int level, kind;
        const char* file;
        const char* kod;
        const char* dei;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {"2|10|RQ000001.htm| 0101210000 |166|4711|Horses", 2, 10, "RQ000001.htm", "0101210000", "166", 4711,
         "Horses"},
        {"2|9|RQ000001.htm| 0101210000 |166|4711|Horses", 2, 9, "RQ000001.htm", "", "166", 4711, "Horses"},
        {"3|4| f.htm |8703| 796 | 12 |Cars", 3, 4, " f.htm ", "8703", "796", 12, "Cars"},
        {"1|1|||||A|B", 1, 1, "", "", "", -1, "A|B"},
        {"x|y|f|c|d|z|T", 0, 0, "f", "", "d", -1, "T"},
        {"no separators at all", 0, 0, "", "", "", -1, "no separators at all"},
        {"1|2|f|rest", 1, 2, "f", "", "", -1, "1|2|f|rest"},
        {"5|3|d.htm|||77|", 5, 3, "d.htm", "", "", 77, ""},
        {"", 0, 0, "", "", "", -1, ""},
        // Levels no tree reaches read as no number: painting and moving up never overflow.
        {"99|3|d.htm|||8|Deep", 99, 3, "d.htm", "", "", 8, "Deep"},
        {"100|3|d.htm|||8|Deeper", 0, 3, "d.htm", "", "", 8, "Deeper"},
        {"-2147483648|3|d.htm|||8|Min", 0, 3, "d.htm", "", "", 8, "Min"},
        {"2147483647|3|d.htm|||8|Max", 0, 3, "d.htm", "", "", 8, "Max"},
        {"-1|3|d.htm|||8|Negative", 0, 3, "d.htm", "", "", 8, "Negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TNodeRec r;
        r.HolderNo = 99;
        r.PaintNo = 5;
        r.Expanded = true;
        // The record is filled through the reference and also returned, so both must agree.
        const TNodeRec copy = KordoFun::PrepareSlHolderString(QString::fromUtf8(c.line), r);
        EXPECT_EQ(r.Level, c.level);
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.FileName, QString::fromUtf8(c.file));
        EXPECT_EQ(r.KodTNVED, QString::fromUtf8(c.kod));
        EXPECT_EQ(r.KodDEI, QString::fromUtf8(c.dei));
        EXPECT_EQ(r.NodeID, c.id);
        EXPECT_EQ(r.Text, QString::fromUtf8(c.text));
        // The record is cleared first.
        EXPECT_EQ(r.HolderNo, 0);
        EXPECT_EQ(r.PaintNo, -1);
        EXPECT_FALSE(r.Expanded);
        EXPECT_EQ(copy.Text, r.Text);
        EXPECT_EQ(copy.NodeID, r.NodeID);
    }
}

// Unlike PrepareSlHolderString, these readers keep the spaces around a field. GetNodeText also
// cuts at the last separator, so "A|B" gives "B" here, where the record would hold "A|B".
TEST(HolderFieldReaders, ReadFieldsAsStored) {
    const QString full = QStringLiteral("2|10|RQ000001.htm| 0101210000 | 166 |4711|A|B");
    EXPECT_EQ(KordoFun::GetNodeKodTNVED(full), QStringLiteral(" 0101210000 "));
    EXPECT_EQ(KordoFun::GetNodeDEI(full), QStringLiteral(" 166 "));
    int p5 = 0, p6 = 0;
    QString id;
    EXPECT_EQ(KordoFun::GetNodeID(full, p5, id, p6), QStringLiteral("4711"));
    // The positions count from 1, hence the minus one. They mark the separators on either side of
    // the identifier.
    EXPECT_EQ(full.at(p5 - 1), QLatin1Char('|'));
    EXPECT_EQ(full.at(p6 - 1), QLatin1Char('|'));
    EXPECT_EQ(KordoFun::GetNodeText(full), QStringLiteral("B"));
    EXPECT_EQ(KordoFun::GetNodeLevel(full), 2);
    EXPECT_EQ(KordoFun::GetNodeIntKind(full), 10);
    EXPECT_EQ(KordoFun::GetCountRazdelitelInString(full), 7);

    // Too few separators give empty texts; numbers that are not numbers give the fallbacks.
    const QString shortLine = QStringLiteral("x|y|f");
    EXPECT_EQ(KordoFun::GetNodeKodTNVED(shortLine), QString());
    EXPECT_EQ(KordoFun::GetNodeDEI(shortLine), QString());
    EXPECT_EQ(KordoFun::GetNodeID(shortLine, p5, id, p6), QString());
    EXPECT_EQ(p6, 0);
    // An unreadable level is -1 here, while PrepareSlHolderString stores 0 for it.
    EXPECT_EQ(KordoFun::GetNodeLevel(shortLine), -1);
    EXPECT_EQ(KordoFun::GetNodeLevel(QStringLiteral("7")), -1);
    EXPECT_EQ(KordoFun::GetNodeLevel(QStringLiteral("-2147483648|1|f|||1|T")), -1);
    EXPECT_EQ(KordoFun::GetNodeLevel(QStringLiteral("100|1|f|||1|T")), -1);
    EXPECT_EQ(KordoFun::GetNodeLevel(QStringLiteral("99|1|f|||1|T")), 99);
    EXPECT_EQ(KordoFun::GetNodeIntKind(shortLine), 11111);
    EXPECT_EQ(KordoFun::GetNodeText(QStringLiteral("plain")), QStringLiteral("plain"));
}

// Spaces, a plus sign and the "$" hexadecimal prefix are accepted, so "$A" is 10. "123" is a
// number but lies above 99 and gives -1. Without a separator there is no level field, so "2" gives
// -1 too.
TEST(HolderFieldReaders, LevelsInEverySpellingOfANumber) {
    // Plain digits are read on a short path; every other spelling as the number reader reads it.
    const struct {
        const char* line;
        int level;
    } cases[] = {
        {"0|1||||1|T", 0},    {"2|1||||1|T", 2},
        {"12|1||||1|T", 12},  {"02|1||||1|T", 2},
        {" 2|1||||1|T", 2},   {"2 |1||||1|T", 2},
        {"+3|1||||1|T", 3},   {"$A|1||||1|T", 10},
        {"123|1||||1|T", -1}, {"1a|1||||1|T", -1},
        {"|1||||1|T", -1},    {"2", -1},
        {"22", -1},           {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(KordoFun::GetNodeLevel(QString::fromLatin1(c.line)), c.level);
    }
}

// This overload reads the record attached to a row, not the row's text. A row without a record, a
// record of level 0 and an index outside the list all give -1.
TEST(HolderFieldReaders, LevelOfAttachedRecord) {
    TStringList l;
    l.Add(QStringLiteral("no record"));
    TNodeRec r;
    r.Level = 3;
    l.AddObject(QStringLiteral("row"), std::make_shared<KordoFun::TNodeRecObject>(r));
    // The attached object holds its own copy: row 1 still reports level 3 after this change.
    r.Level = 0;
    l.AddObject(QStringLiteral("level 0"), std::make_shared<KordoFun::TNodeRecObject>(r));
    EXPECT_EQ(KordoFun::GetNodeLevel(l, 0), -1);
    EXPECT_EQ(KordoFun::GetNodeLevel(l, 1), 3);
    EXPECT_EQ(KordoFun::GetNodeLevel(l, 2), -1);
    EXPECT_EQ(KordoFun::GetNodeLevel(l, 3), -1);
    EXPECT_EQ(KordoFun::GetNodeLevel(l, -1), -1);
}

// The line comes back unchanged because its codes have no spaces to trim and its text, the last
// field, keeps its separator.
TEST(HolderFieldReaders, LineFromRecordRoundTrips) {
    TNodeRec r;
    const QString line = QStringLiteral("3|10|RQ000308.htm|8703221090|796|7042|Текст | с чертой");
    KordoFun::PrepareSlHolderString(line, r);
    EXPECT_EQ(KordoFun::GetSlHolderStringsFromNodeRec(r), line);

    KordoTree tree;
    tree.SlHolder = listOf({QStringLiteral("1|1||||1|A")});
    EXPECT_TRUE(tree.UpdateSlHolderStringsFromNodeRec(0, r));
    EXPECT_EQ(tree.SlHolder[0], line);
    // The list has one row, so 1 and -1 are outside it and the update is refused.
    EXPECT_FALSE(tree.UpdateSlHolderStringsFromNodeRec(1, r));
    EXPECT_FALSE(tree.UpdateSlHolderStringsFromNodeRec(-1, r));
}

TEST(HolderScans, FileNameForGoodsCodeInCurrentSection) {
    const TStringList holder = listOf({
        QStringLiteral("1|1||||1|Old"),
        QStringLiteral("2|10|old.htm|0101210000||2|Old code"),
        QStringLiteral("1|12||||3|Current"),
        QStringLiteral("2|10|new.htm| 0101210000||4|Padded code"),
        QStringLiteral("2|10|new2.htm|0101210000||5|Code"),
    });
    // The bounds include both end rows. Row 1 has the code but lies before them, and row 3 has it
    // with a leading space and does not match, so row 4 is the hit.
    CustVars::TNVED10StartNo = 2;
    CustVars::TNVED10EndNo = 4;
    EXPECT_EQ(KordoFun::GetKordoSlfItemFileNameForTnvedKod(QStringLiteral("0101210000"), holder),
              QStringLiteral("new2.htm"));
    EXPECT_EQ(KordoFun::tempRec.HolderNo, 4);
    // The code must match in full; the first six digits find nothing.
    EXPECT_EQ(KordoFun::GetKordoSlfItemFileNameForTnvedKod(QStringLiteral("010121"), holder), QString());
    // Bounds beyond the list are clipped.
    CustVars::TNVED10StartNo = -5;
    CustVars::TNVED10EndNo = 100000;
    EXPECT_EQ(KordoFun::GetKordoSlfItemFileNameForTnvedKod(QStringLiteral("0101210000"), holder),
              QStringLiteral("old.htm"));
    // The bounds are shared by the whole program and would otherwise reach later tests.
    CustVars::ResetForTests();
}

TEST(HolderScans, FileNamesOfSubtree) {
    // The subtree of row 0 runs until the next line of level 1, so next.htm is left out. Row 2 has
    // a blank file name and adds nothing, while the repeated a.htm is listed twice.
    const TStringList holder = listOf({
        QStringLiteral("1|1|top.htm|||1|A"),
        QStringLiteral("2|3|a.htm|||2|A1"),
        QStringLiteral("2|1| |||3|A2"),
        QStringLiteral("3|3|a.htm|||4|A21"),
        QStringLiteral("1|1|next.htm|||5|B"),
    });
    int count = 0;
    QString text;
    KordoFun::CopyToClipboardAllFileNameForNode(0, holder, count, text);
    EXPECT_EQ(text, QStringLiteral("top.htm\r\na.htm\r\na.htm"));
    EXPECT_EQ(count, 2);
    // An index past the end empties the text left by the previous call.
    KordoFun::CopyToClipboardAllFileNameForNode(99, holder, count, text);
    EXPECT_EQ(text, QString());

    // Names are counted in exact letter case.
    EXPECT_EQ(KordoFun::GetChisloVhojdenijFileNameInKordoSlf(QStringLiteral("a.htm"), holder), 2);
    EXPECT_EQ(KordoFun::GetChisloVhojdenijFileNameInKordoSlf(QStringLiteral("A.htm"), holder), 0);

    // Names that occur more than once in the holder list are dropped, here a.htm with two rows.
    // top.htm occurs once and other.htm not at all, and both stay, each ending with a line break.
    KordoFun::LeaveOnlyOneTreeNodeFileInBuffer(holder, QStringLiteral("a.htm\r\ntop.htm\r\nother.htm"), text);
    EXPECT_EQ(text, QStringLiteral("top.htm\r\nother.htm\r\n"));
}
