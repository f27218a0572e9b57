// Start values of the program-wide globals, the routines that clear parts of them, and the test
// reset that puts them back.

#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/KordoVar.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Resets the globals on both sides of a test: before it, because tests outside this fixture may
// have left values behind, and after it, so that changes made here do not leak into later tests.
class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    // A module with globals of its own that these tests change has to be added here, or its values
    // pass from one test to the next.
    static void resetAll() {
        UComVar::ResetForTests();
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
    }
};

// Start values that other parts of the program rely on before start-up has set anything.
TEST_F(GlobalsTest, StartValues) {
    EXPECT_EQ(CustVars::MuNo, CustType::MU2773);
    // The start value is a complete date rather than an empty text, which the age check would
    // treat as unreadable and report as 0 days.
    EXPECT_EQ(UGlVar::VersDate, "01.01.1899");
    EXPECT_EQ(UGlVar::AddVersionNo, "0");
    EXPECT_EQ(UGlVar::frmMainCaption, QString::fromUtf8("Таргелон"));
    EXPECT_EQ(UGlVar::HowCloseMainForm, UGlVar::tpcWithMessage);
    EXPECT_EQ(UGlVar::BuildMode, UGlVar::bmInsertNode);
    EXPECT_EQ(UGlVar::PayNoForSelLgota, CustType::PayNotDef);
    EXPECT_EQ(UGlVar::HistCurrItemNo, -1);
    // -1 stands for no node in both holder numbers; 0 would not do as the empty mark, so code that
    // tests for a selection has to compare with -1.
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, -1);
    EXPECT_EQ(UGlVar::TreeRec.CopyNodeHolderNo, -1);
    EXPECT_FALSE(UGlVar::TreeRec.IsNodeCopy || UGlVar::TreeRec.IsNodeCut);
    // Folders and documents differ in weight from the start, before SetVar has filled the tree
    // record.
    EXPECT_TRUE(UGlVar::TreeRec.FolderFont.Bold);
    EXPECT_FALSE(UGlVar::TreeRec.DocsFont.Bold);
    EXPECT_FALSE(UGlVar::AppRec.ShowGoodInfoWindows);
    EXPECT_EQ(UGlVar::dvDocViewFontName, "Times New Roman");
    EXPECT_EQ(UGlVar::dvDocViewFontSize, 12);
    // The regional set is usable without SetComVar, so dates and numbers can be converted before
    // start-up has run.
    EXPECT_EQ(UComVar::RusFmtSet.DecimalSeparator, u',');
    EXPECT_EQ(UComVar::RusFmtSet.ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(CustVars::DateOfCalc, 0);

    // The same range as after SetVar, but here it has to come from the start values alone.
    for (int kind = 0; kind < 256; ++kind)
        EXPECT_EQ(UGlVar::MyFoldersTag.contains(kind), kind >= 91 && kind <= 99) << kind;

    // Walks the whole array, so an entry that starts with a number, a sum or a set mark is found
    // wherever it stands.
    for (const auto& pay : CustVars::GoodPay)
        EXPECT_TRUE(pay.PayNo.isEmpty() && pay.Summa == 0 && !pay.IsPay);
    EXPECT_EQ(CustVars::AllLPay.size(), 29u);
}

TEST_F(GlobalsTest, BuildDateIsADateText) {
    // Filled by the build as "dd.mm.yyyy".
    TDateTime d = 0;
    // The text must be readable by the program's own date conversion, since the age check of the
    // build depends on it.
    EXPECT_TRUE(SysUtils::TryStrToDate(UGlVar::BuildDate, d)) << UGlVar::BuildDate.toStdString();
    // Parsing alone would not show a missing zero: ten characters are two digits for day and
    // month, four for the year and two dots.
    EXPECT_EQ(UGlVar::BuildDate.size(), 10);
}

TEST_F(GlobalsTest, AutoUpdateTypeConversions) {
    struct Case {
        int stored;
        UGlVar::TAutoUpdateType type;
        int writtenBack;
    };
    // Of the stored numbers tried, 0 alone means automatic; 1, 7 and -1 all read as manual.
    // Writing back gives 0 or 1, so a stored 7 turns into 1 after one load and save.
    const Case cases[] = {
        {0, UGlVar::auAuto, 0},
        {1, UGlVar::auManual, 1},
        {7, UGlVar::auManual, 1},
        {-1, UGlVar::auManual, 1},
    };
    for (const Case& c : cases) {
        const auto type = UGlVar::IntToAutoUpdateType(c.stored);
        EXPECT_EQ(type, c.type) << c.stored;
        EXPECT_EQ(UGlVar::AutoUpdateTypeToInt(type), c.writtenBack) << c.stored;
    }
}

// Fills the selection with values unlike the cleared ones, clears it, and checks both what is
// emptied and what must survive.
TEST_F(GlobalsTest, ClearTreeRecForSelNodeInfoKeepsIdentifierAndExtraUnit) {
    auto& t = UGlVar::TreeRec;
    t.Selected = true;
    t.SelNodeLevel = 4;
    t.SelNodeKind = 10;
    t.SelNodeFile = "RQ000002.htm";
    t.SelNodeKodTNVED = "0101210000";
    t.SelNodeKodDEI = "796";
    t.SelNodeText = "text";
    t.SelNodeClickType = KordoType::DocShow;
    t.SelNodeExpanded = true;
    t.SelNodeRect = TRect{1, 2, 3, 4};
    t.SelNodeNodeID = 321;
    t.SelNodeHolderNo = 17;
    t.SelNodePaintNo = 3;
    t.PrevSelNodeHolderNo = 9;
    t.PrevSelNodeText = "previous";
    t.HolstColor = 42;

    // A partial clearing: whoever needs a wholly fresh record cannot rely on this call, because
    // the node identifier and the extra unit still belong to the old node afterwards.
    UGlVar::ClearTreeRecForSelNodeInfo();

    EXPECT_FALSE(t.Selected);
    EXPECT_EQ(t.SelNodeLevel, -1);
    // Level and kind go to -1, not 0, so 0 does not pass for a cleared value.
    EXPECT_EQ(t.SelNodeKind, -1);
    EXPECT_TRUE(t.SelNodeFile.isEmpty() && t.SelNodeKodTNVED.isEmpty() && t.SelNodeText.isEmpty());
    EXPECT_EQ(t.SelNodeClickType, KordoType::NotAssigned);
    EXPECT_FALSE(t.SelNodeExpanded);
    // The empty area is a rectangle without size at 10000, not at the origin, so a test for an
    // all-zero rectangle would not recognise it.
    EXPECT_EQ(t.SelNodeRect, (TRect{10000, 10000, 10000, 10000}));
    EXPECT_EQ(t.SelNodeHolderNo, -1);
    EXPECT_EQ(t.SelNodePaintNo, -1);
    // Not named, so kept.
    EXPECT_EQ(t.SelNodeKodDEI, "796");
    EXPECT_EQ(t.SelNodeNodeID, 321);
    // The Prev fields describe the node selected before (9, while the cleared one was 17), and
    // clearing the current selection must leave them alone.
    EXPECT_EQ(t.PrevSelNodeHolderNo, 9);
    EXPECT_EQ(t.PrevSelNodeText, "previous");
    EXPECT_EQ(t.HolstColor, 42);
}

TEST_F(GlobalsTest, ClearTypeSertificatInfoRecSetsOnlyNotDefine) {
    auto& s = CustVars::TypeSertificatInfo;
    EXPECT_FALSE(s.siNotDefine); // all false at start
    // Several flags are raised so that the clearing has to lower them, not just raise siNotDefine
    // beside them.
    s.siInUP67_18042025_Pril1 = true;
    s.siInPkm43_30012021_Fito = true;
    s.siInOtherDocs = true;

    CustVars::ClearTypeSertificatInfoRec();

    CustType::TTypeSertificatInfoRec expected;
    expected.siNotDefine = true;
    // The byte comparison covers the whole record without naming its flags, so one added later is
    // checked too. It needs a record of plain values without padding; a member holding a pointer
    // or gaps between members could make equal records differ.
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof expected), 0);
}

TEST_F(GlobalsTest, ResetForTestsRestoresStartValues) {
    // From here on, values in all four modules are moved away from their start values; a line
    // whose value equalled the start value would prove nothing.
    UComVar::MyExePath = "/tmp/x";
    UComVar::RusFmtSet.DecimalSeparator = u'.';
    UGlVar::VersDate = "05.05.2025";
    UGlVar::AddVersionNo = "17";
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    UGlVar::HistCurrItemNo = 5;
    // 95 lies inside the range 91 to 99, so the reset has to rebuild the set itself.
    UGlVar::MyFoldersTag.exclude(95);
    UGlVar::TreeRec.SelNodeHolderNo = 8;
    // A field of a nested record, which shows that the reset reaches below the top level of
    // TreeRec.
    UGlVar::TreeRec.FolderFont.Size = 20;
    UGlVar::AppRec.ShowGoodInfoWindows = true;
    UGlVar::slShowHistory.Add("RQ000001.htm=0");
    UGlVar::PayNoForSelLgota = CustType::Pay27;
    UGlVar::NodeRec.NodeID = 5;
    CustVars::MuNo = CustType::MU2773_5;
    CustVars::DateOfCalc = 45000;
    // Set through CalcContext, but checked below in CustVars::ArrTnvedCodeInfoRec, which the reset
    // of CustVars must leave empty.
    CalcContext::SetActs(std::vector<CustType::TTnvedCodeInfoRec>(3));
    CustVars::GoodPay[20].Summa = 99;
    CustVars::SlLawInfo.Add("<p>");
    CustVars::TypeSertificatInfo.siInOtherDocs = true;
    CustVars::Pay20InfoString = "<html>";
    KordoVar::TNVED2025StartNo = 100;
    KordoVar::MyFolderNo = 7;

    // Called in the test body because the reset in TearDown comes too late for the checks that
    // follow.
    UComVar::ResetForTests();
    UGlVar::ResetForTests();
    CustVars::ResetForTests();
    KordoVar::ResetForTests();

    // The program folder is empty after a reset, so a test that needs paths has to call SetComVar
    // or create a ProgramFolder afterwards.
    EXPECT_TRUE(UComVar::MyExePath.isEmpty());
    EXPECT_EQ(UComVar::RusFmtSet.DecimalSeparator, u',');
    EXPECT_EQ(UGlVar::VersDate, "01.01.1899");
    EXPECT_EQ(UGlVar::AddVersionNo, "0");
    EXPECT_EQ(UGlVar::HowCloseMainForm, UGlVar::tpcWithMessage);
    EXPECT_EQ(UGlVar::HistCurrItemNo, -1);
    EXPECT_TRUE(UGlVar::MyFoldersTag.contains(95));
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, -1);
    EXPECT_EQ(UGlVar::TreeRec.FolderFont.Size, 12);
    EXPECT_FALSE(UGlVar::AppRec.ShowGoodInfoWindows);
    EXPECT_EQ(UGlVar::slShowHistory.Count(), 0);
    EXPECT_EQ(UGlVar::PayNoForSelLgota, CustType::PayNotDef);
    EXPECT_EQ(UGlVar::NodeRec.NodeID, 0);
    EXPECT_EQ(CustVars::MuNo, CustType::MU2773);
    EXPECT_EQ(CustVars::DateOfCalc, 0);
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.empty());
    EXPECT_EQ(CustVars::GoodPay[20].Summa, 0);
    EXPECT_EQ(CustVars::SlLawInfo.Count(), 0);
    EXPECT_FALSE(CustVars::TypeSertificatInfo.siInOtherDocs);
    EXPECT_TRUE(CustVars::Pay20InfoString.isEmpty());
    EXPECT_EQ(KordoVar::TNVED2025StartNo, 0);
    EXPECT_EQ(KordoVar::MyFolderNo, 0);
}

} // namespace
