// Record types, sets and clearing routines of the customs and tree types.

#include "foundation/CustConst.h"
#include "foundation/CustType.h"
#include "foundation/EnumSet.h"
#include "foundation/KordoFun.h"
#include "foundation/KordoType.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace CustType;

namespace {

// ---------------------------------------------------------------------------------------------
// Sets

TEST(EnumSetTest, MembershipAcrossWordBoundaries) {
    // SpecialType needs more than one byte and its last values sit at the top of the range.
    TSpecialTypeSet s{stLgota, stSertif, stIzjtieExp};
    EXPECT_TRUE(s.contains(stLgota));
    EXPECT_TRUE(s.contains(stSertif));
    EXPECT_TRUE(s.contains(stIzjtieExp));
    EXPECT_FALSE(s.contains(stNotDef));
    EXPECT_FALSE(s.contains(stIzjtieImp));

    s.exclude(stSertif);
    EXPECT_FALSE(s.contains(stSertif));
    s.exclude(stSertif); // excluding an absent member changes nothing
    // The extra parentheses keep the commas inside the braces from being taken for separate macro
    // arguments.
    EXPECT_EQ(s, (TSpecialTypeSet{stLgota, stIzjtieExp}));

    // A set over 256 ordinals spans four words.
    using Kinds = EnumSet<int, 256>;
    // These are the first and last bits of 64-bit words: 63 is the top bit of the first word, 64
    // the lowest of the second, and 255 the top of the fourth.
    Kinds k{0, 63, 64, 127, 128, 255};
    for (int i : {0, 63, 64, 127, 128, 255})
        EXPECT_TRUE(k.contains(i)) << i;
    // The neighbours catch a bit set one place off, or in the wrong word: 65 would share its bit
    // with 1 if the word were ignored.
    for (int i : {1, 62, 65, 126, 129, 254})
        EXPECT_FALSE(k.contains(i)) << i;
    // Ordinals outside the range are never members.
    EXPECT_FALSE(k.contains(-1));
    // If the ordinal wrapped round instead of being checked, 256 would land on the bit of 0, which
    // is a member.
    EXPECT_FALSE(k.contains(256));
    EXPECT_FALSE(k.contains(1000));
}

TEST(EnumSetTest, SetAlgebra) {
    const TPayNoSet a{Pay10, Pay20, Pay29};
    const TPayNoSet b{Pay20, Pay27};
    // The plus sign is the union, minus the difference and the asterisk the intersection; Pay20 is
    // in both sets and must count once.
    EXPECT_EQ(a + b, (TPayNoSet{Pay10, Pay20, Pay27, Pay29}));
    EXPECT_EQ(a - b, (TPayNoSet{Pay10, Pay29}));
    EXPECT_EQ(a * b, (TPayNoSet{Pay20}));
    EXPECT_TRUE((a * TPayNoSet{Pay43, PayETP}).empty());
    EXPECT_NE(a, b);

    TPayNoSet c;
    EXPECT_TRUE(c.empty());
    c += TPayNoSet{PayETP};
    EXPECT_FALSE(c.empty());
    EXPECT_TRUE(c.contains(PayETP));
    c.clear();
    EXPECT_TRUE(c.empty());

    using Kinds = EnumSet<int, 256>;
    // Both ends belong to the range, so it holds 91 to 99 and neither 90 nor 100.
    const Kinds folder = Kinds::Range(91, 99);
    EXPECT_FALSE(folder.contains(90));
    EXPECT_TRUE(folder.contains(91));
    EXPECT_TRUE(folder.contains(95));
    EXPECT_TRUE(folder.contains(99));
    EXPECT_FALSE(folder.contains(100));

    // Usable at compile time.
    constexpr TRegimTypeSet imEx{rtImp, rtExp};
    // A failure here stops the build, so the check is done before any test runs.
    static_assert(imEx.contains(rtExp) && !imEx.contains(rtTr));
}

TEST(CustTypeTest, ActFindingHoldsSetsNotSingleValues) {
    TTnvedCodeInfoRec rec;
    // A new record must start with empty sets without a clearing call.
    EXPECT_TRUE(rec.RegimTypeSet.empty());
    EXPECT_TRUE(rec.SpecialTypeSet.empty());
    EXPECT_TRUE(rec.PayNoSet.empty());

    rec.RegimTypeSet = {rtImp, rtExp};
    rec.SpecialTypeSet = {stLgota, stLgotaImp};
    rec.PayNoSet = {Pay20, Pay29};
    TTnvedCodeInfoRec copy = rec;
    rec.PayNoSet.exclude(Pay29);
    EXPECT_TRUE(copy.RegimTypeSet.contains(rtImp) && copy.RegimTypeSet.contains(rtExp));
    EXPECT_TRUE(copy.PayNoSet.contains(Pay29)); // a copy owns its own sets
}

TEST(CustTypeTest, EnumerationOrdinals) {
    // The numbers pin places along each enumeration. A value added, removed or moved ahead of one
    // of them can shift its ordinal, for example turning 8 into 9 for Pay79, and that fails here.
    EXPECT_EQ(Pay79, 8);
    EXPECT_EQ(PayETP, 9);
    EXPECT_EQ(rgtNotDef, 12);
    EXPECT_EQ(stZapretCancel, 13);
    EXPECT_EQ(stLicenseTr, 23);
    EXPECT_EQ(stVEDInteres, 46);
    EXPECT_EQ(SpecialTypeCount, 56);
    EXPECT_EQ(MU2773_13, 13);
    EXPECT_EQ(gisHtmlString, 3);
    EXPECT_EQ(rksByCode, 3);
    EXPECT_EQ(KordoType::nctShowReestrTC, 4);
}

// ---------------------------------------------------------------------------------------------
// Clearing routines change only the fields they name.

struct ClearCase {
    // It becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits only, as GoogleTest requires.
    std::string name;
    // Fills a record with non-default values, clears it, and checks the result.
    std::function<void()> run;
};

// Cases show by name in test listings, not as bytes.
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

void clearLicen() {
    // Every text starts non-empty, so one that the routine skips is noticed. The checks are joined
    // into one condition, and a failure does not say which text it was.
    TLicenRec r{"0101", "0101999999", "RQ000001.htm", "Doc", "Note"};
    ClearLicenRec(r);
    EXPECT_TRUE(r.MinKod.isEmpty() && r.MaxKod.isEmpty() && r.FileName.isEmpty() && r.DocName.isEmpty() &&
                r.Prim.isEmpty());
}

void clearDopInfo() {
    // The initialisers go by position, and the document text and the file name stand the other way
    // round here than in TLicenRec.
    TDopInfoRec r{"0101", "0101999999", "Doc", "RQ000001.htm", "Note"};
    ClearDopInfoRec(r);
    EXPECT_TRUE(r.MinKod.isEmpty() && r.MaxKod.isEmpty() && r.FileName.isEmpty() && r.DocName.isEmpty() &&
                r.Prim.isEmpty());
}

void clearGoodInfo() {
    // Both flags start as true, since a false one would pass without being cleared. The texts all
    // differ, so one written over another would show too.
    TGoodInfoRec r{true, true, "h", "t", "hs", "ts", "rt", "rh"};
    ClearGoodInfoRec(r);
    EXPECT_FALSE(r.IsESCountry);
    EXPECT_FALSE(r.IsESCountryGood);
    // The texts stay.
    EXPECT_EQ(r.HtmlString, "h");
    EXPECT_EQ(r.TextString, "t");
    EXPECT_EQ(r.HtmlShortString, "hs");
    EXPECT_EQ(r.TextShortString, "ts");
    EXPECT_EQ(r.RetFunTextString, "rt");
    EXPECT_EQ(r.RetFunHtmlString, "rh");
}

void clearRate10() {
    TRate10Rec r{0.2, 0.2, 1.5, "тн", "840", "$ США", 2};
    ClearRate10Rec(r);
    EXPECT_EQ(r.Rate, 0);
    EXPECT_EQ(r.ProcRate, 0);
    EXPECT_EQ(r.EkoRate, 0);
    EXPECT_TRUE(r.EkoEI.isEmpty() && r.EkoVal.isEmpty() && r.KindRate.isEmpty());
    // It starts at 2 and must end at 1, so neither leaving it alone nor zeroing the whole record
    // passes.
    EXPECT_EQ(r.CalcType, 1); // not 0
}

void clearBase10() {
    TBase10Rec r{1000.0, 5.0, 2};
    ClearBase10Rec(r);
    EXPECT_EQ(r.PayBase, 0);
    EXPECT_EQ(r.EkoBase, 0);
    // Here the type does go to 0, unlike CalcType in the rate record.
    EXPECT_EQ(r.TypeBase, 0);
}

void clearRate20ByDoc() {
    TRate20ByDocRec r{2, 10, 5, 1.5, "166", 3, "n1", 15, 7, 2.5, "112", 2, "n2"};
    ClearRate20ByDocRec(r);
    EXPECT_EQ(r.IsRateExists, 0);
    // One sum stands for six checks. The numbers all start above zero and cannot cancel out: if
    // only the 7 were left, the sum would be 7.
    EXPECT_EQ(r.ProcRate1 + r.LRate1 + r.EkoRate1 + r.ProcRate2 + r.LRate2 + r.EkoRate2, 0);
    EXPECT_EQ(r.KindRate1, 0);
    EXPECT_EQ(r.KindRate2, 0);
    EXPECT_TRUE(r.EkoEI1.isEmpty() && r.Note1.isEmpty() && r.EkoEI2.isEmpty() && r.Note2.isEmpty());
}

void clearRate27ByDoc() {
    TRate27ByDocRec r{2, 10, 1.5, "166", 3, "n1", 15, 2.5, "112", 2, "n2"};
    ClearRate27ByDocRec(r);
    EXPECT_EQ(r.IsRateExists, 0);
    // The same check by sum, over four numbers, because there are no LRate fields here.
    EXPECT_EQ(r.ProcRate1 + r.EkoRate1 + r.ProcRate2 + r.EkoRate2, 0);
    EXPECT_EQ(r.KindRate1, 0);
    EXPECT_EQ(r.KindRate2, 0);
    EXPECT_TRUE(r.EkoEI1.isEmpty() && r.Note1.isEmpty() && r.EkoEI2.isEmpty() && r.Note2.isEmpty());
}

void clearNode() {
    KordoType::TNodeRec n;
    n.Level = 3;
    n.Kind = 10;
    n.ClickType = KordoType::DocShow;
    n.Visible = true;
    n.FileName = "RQ000001.htm";
    n.KodTNVED = "0101210000";
    n.KodDEI = "796";
    n.NodeID = 4711;
    // One value serves for all seven texts, as only their being empty is checked afterwards.
    n.DocNo = n.DocDate = n.MuNo = n.MuDate = n.Org = n.VidDejt = n.TipDoc = "x";
    n.Text = "Лошади";
    n.HolderNo = 12;
    n.NodeRect = TRect{1, 2, 3, 4};
    n.Expanded = true;
    n.PaintNo = 5;
    n.Selected = true;
    n.Height = 16;

    KordoFun::ClearNodeRec(n);

    EXPECT_EQ(n.Level, 0);
    EXPECT_EQ(n.Kind, 0);
    EXPECT_EQ(n.ClickType, KordoType::NotAssigned);
    EXPECT_FALSE(n.Visible);
    // The list holds addresses, so the loop looks at the record's own fields without copying them.
    for (const QString* s : {&n.FileName, &n.KodTNVED, &n.KodDEI, &n.DocNo, &n.DocDate, &n.MuNo, &n.MuDate,
                             &n.Org, &n.VidDejt, &n.TipDoc, &n.Text})
        EXPECT_TRUE(s->isEmpty());
    EXPECT_EQ(n.HolderNo, 0);
    // All four numbers become 10000, not 0, so code that looks for a zero rectangle would not
    // recognise a cleared node.
    EXPECT_EQ(n.NodeRect, (TRect{10000, 10000, 10000, 10000}));
    EXPECT_FALSE(n.Expanded);
    // The cleared value is -1, so code must not take 0 to mean that no number is set.
    EXPECT_EQ(n.PaintNo, -1);
    EXPECT_FALSE(n.Selected);
    EXPECT_EQ(n.Height, 0);
    EXPECT_EQ(n.NodeID, 4711); // the identifier survives
}

// Has no state of its own; it only makes the case available through GetParam.
class ClearRoutineTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearRoutineTest, ClearsOnlyTheNamedFields) {
    // The checks sit in a plain function, but GoogleTest counts their failures against the running
    // test. An ASSERT in there would leave only that function.
    GetParam().run();
}

// A routine is checked only if it has an entry here; writing its function above is not enough. The
// lambda makes the case's name the end of the test's name, as in
// ClearsOnlyTheNamedFields/LicenRec.
INSTANTIATE_TEST_SUITE_P(
    Records, ClearRoutineTest,
    ::testing::Values(ClearCase{"LicenRec", clearLicen}, ClearCase{"DopInfoRec", clearDopInfo},
                      ClearCase{"GoodInfoRec", clearGoodInfo}, ClearCase{"Rate10Rec", clearRate10},
                      ClearCase{"Base10Rec", clearBase10}, ClearCase{"Rate20ByDocRec", clearRate20ByDoc},
                      ClearCase{"Rate27ByDocRec", clearRate27ByDoc}, ClearCase{"NodeRec", clearNode}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Constants

TEST(ConstTest, FeeWaiverListsAreWholeTexts) {
    // The sizes catch an entry added, lost or joined to its neighbour by a missing comma.
    EXPECT_EQ(CustConst::FreeProc10.size(), 9);
    EXPECT_EQ(CustConst::FreePref10.size(), 5);
    EXPECT_EQ(CustConst::FreeRegim10.size(), 4);
    EXPECT_TRUE(CustConst::FreeProc10.contains("43"));
    EXPECT_FALSE(CustConst::FreeProc10.contains("000"));
    // Only a whole entry matches: "43" is in the list, but its first digit alone is not, as it
    // would be in a search through one long string.
    EXPECT_FALSE(CustConst::FreeProc10.contains("4"));
    // The preference letters and regimes are Cyrillic: the Latin look-alikes are not members.
    EXPECT_TRUE(CustConst::FreePref10.contains(QString::fromUtf8("\xD0\x90"))); // Cyrillic A
    EXPECT_FALSE(CustConst::FreePref10.contains("A"));                          // Latin A
    EXPECT_TRUE(CustConst::FreeRegim10.contains(QString::fromUtf8("ТР80")));
    EXPECT_FALSE(CustConst::FreeRegim10.contains("TP80"));
    // This one is spelt in Cyrillic, so it is refused for not being listed and not for its
    // alphabet.
    EXPECT_FALSE(CustConst::FreeRegim10.contains(QString::fromUtf8("ИМ40")));
}

} // namespace
