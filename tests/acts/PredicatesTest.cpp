// Country, consumer-goods, delimiter and flag-text predicates.

#include "ActsTestSupport.h"

#include "acts/ActServices.h"
#include "acts/CustFunActs.h"
#include "acts/FlagText.h"

// The padded, zero-led and empty inputs must fail, which rules out trimming and comparison by
// number: "0398" would pass if it were read as 398. A caller therefore has to hand over the bare
// three-character code.
TEST_F(ActsTest, NearCountryComparesExactTexts) {
    for (const char* c : {"398", "417", "762", "795"})
        EXPECT_TRUE(CustFun::CheckIsNearCountry(QString::fromLatin1(c))) << c;
    for (const char* c : {" 398", "398 ", "643", "", "0398"})
        EXPECT_FALSE(CustFun::CheckIsNearCountry(QString::fromLatin1(c))) << c;
}

TEST_F(ActsTest, ConsumerGoodsOfPayment76) {
    // The rows go in as an argument, so the case list below does not depend on the built-in table.
    // Code 8471300000 lies both in 84 to 8499999999 and in 8471 to 8471999999; the first of these
    // rows marks food, so the answer is false, and swapping the two rows would change it.
    const std::vector<CustType::TPotrTovRec> table = {
        PotrRow("02", "0299999999", "01.08.2008", "11.08.2013", true),
        PotrRow("9618000001", "9699999999", "12.08.2013", "15.06.2015", false),
        PotrRow("9619", "9619999999", "16.06.2015", "31.01.2100", false),
        PotrRow("85", "8599999999", "xx.08.2008", "31.01.2100", false),   // unreadable: valid today only
        PotrRow("84", "8499999999", "01.01.2000", "31.01.2100", true),    // the first row decides ...
        PotrRow("8471", "8471999999", "01.01.2000", "31.01.2100", false), // ... not this one
    };
    struct Case {
        const char* code;
        const char* date;
        bool result;
        bool rowFound;
    };
    // 9619999999 is answered by the 9618000001 row on 15.06.2015 and by the 9619 row a day later,
    // so the handover leaves no gap. The 8501000000 pair rests on the row with the unreadable
    // start date and needs the day taken as today to be 17.01.2026; one day earlier finds no row.
    const std::vector<Case> cases = {
        {"0299999999", "01.01.2010", false, true}, // food
        {"9619999999", "15.06.2015", true, true},   {"9619999999", "16.06.2015", true, true},
        {"9619999999", "31.07.2008", false, false}, {"9700000000", "01.01.2016", false, false},
        {"8501000000", "17.01.2026", true, true},   {"8501000000", "16.01.2026", false, false},
        {"8471300000", "01.01.2020", false, true},
    };
    for (const Case& c : cases) {
        // Both globals start at values that a call without a row must overwrite: for 9700000000
        // the rate goes from 99 to 0 and the flag from true to false. Otherwise a call that left
        // them alone could pass on the values of the previous case.
        CustVars::GoodRec.Rate76 = 99;
        CustVars::GoodRec.IsProd76 = true;
        EXPECT_EQ(CustFun::CheckIsPotrNeprodTovar(D(c.date), QString::fromLatin1(c.code), table), c.result)
            << c.code << " " << c.date;
        EXPECT_EQ(CustVars::GoodRec.Rate76, c.rowFound ? 20.0 : 0.0) << c.code << " " << c.date;
        EXPECT_EQ(CustVars::GoodRec.IsProd76, c.rowFound && !c.result) << c.code << " " << c.date;
    }

    // The built-in table holds the rows it was given.
    EXPECT_FALSE(CustFun::CheckIsPotrNeprodTovar(D("01.01.2010"), QStringLiteral("0299999999")));
    // Called with two arguments, the check reads the built-in table. This true answer is the one
    // that proves a row was found, because the false above would also come from a table without
    // that row.
    EXPECT_TRUE(CustFun::CheckIsPotrNeprodTovar(D("16.06.2015"), QStringLiteral("9619999999")));
}

TEST_F(ActsTest, DelimiterAndFlagSentences) {
    EXPECT_EQ(CustFun::GetBlokDelimiter(CustType::gisNone), QString());
    EXPECT_EQ(CustFun::GetBlokDelimiter(CustType::gisGoodInfoTEdit), QString());
    EXPECT_EQ(CustFun::GetBlokDelimiter(CustType::gisTextString), QStringLiteral("\r\n"));
    EXPECT_EQ(CustFun::GetBlokDelimiter(CustType::gisHtmlString), QStringLiteral("<BR><BR>"));

    const QString decl =
        QStringLiteral("(Соответствия продукции осуществляется путем декларирования соответствия)");
    const QString cert = QStringLiteral("(Соответствие продукции подтверждается сертификацией)");
    struct Case {
        const char* flag;
        QString plain;
        QString pkm43;
    };
    // Of these flags, "*" and "***" are the ones that separate the two functions: each gives the
    // declaration sentence for one and the certificate sentence for the other. The rest fall to
    // the certificate sentence, including " *", so the flag is not trimmed.
    for (const Case& c : std::vector<Case>{{"*", decl, cert},
                                           {"**", cert, cert},
                                           {"***", cert, decl},
                                           {"", cert, cert},
                                           {"1", cert, cert},
                                           {" *", cert, cert}}) {
        EXPECT_EQ(SotFun::GetStrFromFlag(QString::fromLatin1(c.flag)), c.plain) << c.flag;
        EXPECT_EQ(SotFun::GetStrFromFlag_ArrPkm43_30012021(QString::fromLatin1(c.flag)), c.pkm43) << c.flag;
    }
}

TEST_F(ActsTest, Payment76IsDueOnlyForNeighbourTradeOfOtherOrigin) {
    const std::vector<CustType::TPotrTovRec> table = {
        PotrRow("9619", "9619999999", "16.06.2015", "31.01.2100", false)};
    acts::ReplacePotrTovRows(table);
    // The check depends on DateOfCalc besides its date argument: the last expectation changes this
    // global alone, keeps 01.01.2017 as the argument, and turns true into false.
    CustVars::DateOfCalc = D("01.01.2017");
    const QString code = QStringLiteral("9619000000");
    const QString im = QStringLiteral("ИМ");
    // This is the one combination here that owes the payment. 398 is a code that
    // CheckIsNearCountry accepts; giving it twice, or swapping it with 156, makes the answer
    // false, so the position of the two countries matters.
    EXPECT_TRUE(SotFun::CheckIsNeedKordoPay76(D("01.01.2017"), code, im, "398", "156"));
    EXPECT_FALSE(SotFun::CheckIsNeedKordoPay76(D("01.01.2017"), code, im, "398", "398"));
    EXPECT_FALSE(SotFun::CheckIsNeedKordoPay76(D("01.01.2017"), code, im, "156", "398"));
    EXPECT_FALSE(SotFun::CheckIsNeedKordoPay76(D("01.01.2017"), code, QStringLiteral("ЭК"), "398", "156"));
    CustVars::DateOfCalc = D("26.03.2018"); // the period ends the day before
    EXPECT_FALSE(SotFun::CheckIsNeedKordoPay76(D("01.01.2017"), code, im, "398", "156"));
}

TEST_F(ActsTest, AppendixChecksOfTheDecreeCacheOneCodeOnOneDate) {
    using Once = bool (*)(TDateTime, const QString&, QString&, QString&, QString&, QString&, QString&);
    struct Case {
        acts::DatedTableName table;
        Once check;
        // The pointers to members let one loop body test three checks, whose stored code and
        // answer sit in different fields of the one global record UP67_18042025.
        QString CustType::TUP67_18042025Rec::*kod;
        bool CustType::TUP67_18042025Rec::*result;
    };
    const std::vector<Case> cases = {
        {tables::ArrTehReg::ArrUP67_18042025_Pril2, SotFun::OnceCheckArrUP67_18042025_Pril2,
         &CustType::TUP67_18042025Rec::Kod_Pril2, &CustType::TUP67_18042025Rec::UP67Result_Pril2},
        {tables::ArrTehReg::ArrUP67_18042025_Pril3, SotFun::OnceCheckArrUP67_18042025_Pril3,
         &CustType::TUP67_18042025Rec::Kod_Pril3, &CustType::TUP67_18042025Rec::UP67Result_Pril3},
        {tables::ArrTehReg::ArrUP67_18042025_Pril4, SotFun::OnceCheckArrUP67_18042025_Pril4,
         &CustType::TUP67_18042025Rec::Kod_Pril4, &CustType::TUP67_18042025Rec::UP67Result_Pril4},
    };
    const std::vector<CustType::TDDMinMaxKodePrimRec> rows = {
        Row("18.04.2025", "01.01.2100", "8501", "8501999999", QStringLiteral("izoh")),
    };
    for (const Case& c : cases) {
        // The remembered code and answer are globals, so they are reset before the checks of each
        // appendix, and the rows replaced for the previous one are dropped.
        CustVars::ResetForTests();
        acts::ClearTableReplacements();
        ASSERT_NE(acts::FindTable(c.table), nullptr) << c.table;
        acts::ReplaceTableRows(c.table, rows);
        const QString code = QStringLiteral("8501100000");

        QString sc = QStringLiteral("x"), st = QStringLiteral("x"), prim = QStringLiteral("x"),
                s = QStringLiteral("x"), e = QStringLiteral("x");
        EXPECT_FALSE(c.check(D("17.04.2025"), code, sc, st, prim, s, e)) << c.table;
        EXPECT_TRUE(prim.isEmpty() && s.isEmpty()) << c.table; // the matcher ran and emptied them
        // A negative answer is stored too: the row starts on 18.04.2025, the question is for the
        // day before, and the code is still kept together with false.
        EXPECT_EQ(CustVars::UP67_18042025.*c.kod, code) << c.table;
        EXPECT_FALSE(CustVars::UP67_18042025.*c.result) << c.table;

        // The same code on the same date: the stored answer, the out-values untouched.
        prim = QStringLiteral("kept");
        EXPECT_FALSE(c.check(D("17.04.2025"), code, sc, st, prim, s, e)) << c.table;
        // A caller cannot read the note from a repeated question, since its strings keep whatever
        // they held.
        EXPECT_EQ(prim, QStringLiteral("kept")) << c.table;

        // The same code on a later date runs the matcher again: the decree holds it from its day.
        EXPECT_TRUE(c.check(D("01.01.2026"), code, sc, st, prim, s, e)) << c.table;
        EXPECT_EQ(prim, QStringLiteral("izoh, ")) << c.table;
        EXPECT_TRUE(CustVars::UP67_18042025.*c.result) << c.table;
        // ... and back before the decree's day it no longer holds.
        EXPECT_FALSE(c.check(D("17.04.2025"), code, sc, st, prim, s, e)) << c.table;

        // Another code runs the matcher and takes the cache over.
        const QString other = QStringLiteral("8501200000");
        EXPECT_TRUE(c.check(D("01.01.2026"), other, sc, st, prim, s, e)) << c.table;
        EXPECT_EQ(prim, QStringLiteral("izoh, ")) << c.table;
        EXPECT_EQ(s, QStringLiteral("18.04.2025")) << c.table;
        // There is room for a single code, so asking about 8501200000 pushes out 8501100000.
        EXPECT_EQ(CustVars::UP67_18042025.*c.kod, other) << c.table;
        EXPECT_TRUE(CustVars::UP67_18042025.*c.result) << c.table;
        EXPECT_FALSE(c.check(D("17.04.2025"), other, sc, st, prim, s, e)) << c.table;
    }

    // The phytosanitary list keeps no state: the date counts on every call.
    ASSERT_NE(acts::FindTable(tables::ArrTehReg::ArrUP67_18042025_Fito), nullptr);
    acts::ReplaceTableRows(tables::ArrTehReg::ArrUP67_18042025_Fito, rows);
    QString sc, st, prim, s, e;
    EXPECT_TRUE(SotFun::CheckArrUP67_18042025_Fito(D("18.04.2025"), QStringLiteral("8501100000"), sc, st,
                                                   prim, s, e));
    EXPECT_FALSE(SotFun::CheckArrUP67_18042025_Fito(D("17.04.2025"), QStringLiteral("8501100000"), sc, st,
                                                    prim, s, e));
    // The hit just before filled prim and s, so a miss has to clear them.
    EXPECT_TRUE(prim.isEmpty() && s.isEmpty() && e.isEmpty());
}
