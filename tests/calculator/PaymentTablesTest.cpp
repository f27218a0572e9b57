// The payment tables' clearers, the rounding helper and the waiver lists.

#include "EngineFixture.h"

#include "foundation/CustConst.h"
#include "foundation/ptNumbFun.h"

using namespace CalcPay;

using PaymentTables = EngineTest;

// Every field set here gets a value other than its cleared one, so the checks after the call show
// which fields the clearer resets and which it leaves.
TEST_F(PaymentTables, ClearersResetTheirFieldsAndKeepTheOthers) {
    for (CustType::TPay& p : CustVars::GoodPay) {
        p.PayNo = "20";
        p.EkoVal = "840";
        p.PayType = "x";
        p.Summa = 5;
        p.KLgota = 0.5;
        p.IsPay = true;
        p.CalcType = 2;
    }
    ClearGoodPay();
    for (const CustType::TPay& p : CustVars::GoodPay) {
        EXPECT_TRUE(p.PayNo.isEmpty());
        EXPECT_EQ(p.Summa, 0);
        // A cleared row is not all zeros and empty texts: KLgota goes back to 1.0 and KindRate to
        // "%".
        EXPECT_EQ(p.KLgota, 1.0);
        EXPECT_EQ(p.KindRate, "%");
        EXPECT_FALSE(p.IsPay);
        EXPECT_EQ(p.CalcType, 0);
        EXPECT_EQ(p.EkoVal, "840"); // kept
        EXPECT_EQ(p.PayType, "x");  // kept
    }
    // ClearAllPay does not treat the same fields as ClearGoodPay: it empties EkoVal, which the
    // other keeps, and leaves ProcSumma, so one cannot stand in for the other.
    CustVars::AllPay[7].EkoVal = "840";
    CustVars::AllPay[7].ProcSumma = 3;
    CustVars::AllPay[7].Summa = 3;
    ClearAllPay();
    EXPECT_TRUE(CustVars::AllPay[7].EkoVal.isEmpty());
    EXPECT_EQ(CustVars::AllPay[7].Summa, 0);
    EXPECT_EQ(CustVars::AllPay[7].ProcSumma, 3); // kept

    // The reference is to the global record itself, so the checks below see what ClearGoodRec,
    // called without arguments, changes.
    CustType::TGoodRec& g = CustVars::GoodRec;
    g.Rate20 = 10;
    g.Mul20 = 2;
    g.IsAddRate = true;
    g.EKOEdIzm27 = "166";
    g.IsAuto = true;
    g.Ztl20 = true;
    g.Rate25 = 5;
    ClearGoodRec();
    EXPECT_EQ(g.Rate20, 0);
    EXPECT_EQ(g.Mul20, 0);
    EXPECT_FALSE(g.IsAddRate);
    EXPECT_TRUE(g.EKOEdIzm27.isEmpty());
    EXPECT_TRUE(g.IsAuto); // the last excise lookup's mark stays
    // Ztl20 and Rate25 outlive the clear as well, so a value set for one goods item is still there
    // afterwards.
    EXPECT_TRUE(g.Ztl20);
    EXPECT_EQ(g.Rate25, 5);
}

TEST_F(PaymentTables, RoundingAndReliefFactor) {
    // Four of the values have a 5 as their third and last decimal, the tie where two ways of
    // rounding would differ. The two functions are compared exactly with each other, not with a
    // written result.
    for (double v : {2.345, 2.355, 0.005, 1234.5678, -2.345, 0.0})
        EXPECT_EQ(RoundTo23ByMuNo(v, CustType::MU2773_9), ptNumbFun::RoundTo2_(v)) << v;
    EXPECT_EQ(GetKlgotaNDS("Д", 0), 1.0);
}

TEST_F(PaymentTables, WaiverListsMatchWholeTextsInExactCase) {
    EXPECT_FALSE(CheckFreeRegim20("ИМ40"));
    EXPECT_TRUE(CheckFreeRegim20("ИМ41"));
    EXPECT_FALSE(CheckFreeRegim20("им41"));
    // An empty regime is on no list, so a field left blank waives nothing.
    EXPECT_FALSE(CheckFreeRegim20(""));
    EXPECT_FALSE(CheckFreeProc20("000"));
    EXPECT_TRUE(CheckFreeProc20("05"));
    EXPECT_TRUE(CheckFreePref20("Е"));
    // Each payment has lists of its own: "Е" counts for 20 but not for 27, and further down "ИМ52"
    // counts for 27 but not for 20.
    EXPECT_FALSE(CheckFreePref27("Е"));
    EXPECT_FALSE(CheckFreePref20("A")); // a Latin look-alike is no preference letter
    EXPECT_TRUE(CheckMorazmRegim27("ИМ51"));
    EXPECT_FALSE(CheckMorazmRegim27("ИМ52"));
    EXPECT_TRUE(CheckFreeRegim27("ИМ52"));
    EXPECT_FALSE(CheckFreeRegim20("ИМ52"));
    EXPECT_TRUE(CheckFreeRegim29("ЭК62"));
    EXPECT_FALSE(CheckFreeRegim27("ЭК62"));
    EXPECT_TRUE(CheckFreeProc29("12"));
    // The sizes are fixed here, so adding or dropping a list entry fails until the number is
    // changed with it.
    EXPECT_EQ(CustConst::FreeRegim20.size(), 20);
    EXPECT_EQ(CustConst::FreeRegim27.size(), 23);
    EXPECT_EQ(CustConst::FreeRegim29.size(), 23);
    // Every letter of the lists is Cyrillic.
    for (const QStringList* list : {&CustConst::FreeRegim20, &CustConst::FreePref20, &CustConst::FreeRegim27,
                                    &CustConst::FreePref27, &CustConst::FreeRegim29, &CustConst::FreePref29})
        for (const QString& s : *list)
            for (QChar c : s)
                EXPECT_TRUE(c.isDigit() || (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)) << qPrintable(s);
}

TEST_F(PaymentTables, CottonForExport) {
    // Code and regime must both fit: each refused case below changes just one of the two arguments
    // of this accepted one.
    EXPECT_TRUE(CheckHlopokForExport("5201000000", "ЭК10"));
    EXPECT_FALSE(CheckHlopokForExport("5201000000", "ИМ40"));
    EXPECT_FALSE(CheckHlopokForExport("5301000000", "ЭК10"));
}
