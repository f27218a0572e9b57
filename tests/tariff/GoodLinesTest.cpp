// The payment lines of the goods card that need no rate getter: fees, VAT, the levies on import and
// export.

#include "acts/ActData.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/goodscard/CustFunGoodLines.h"

#include <gtest/gtest.h>

using namespace CustFun;
using namespace CustType;

namespace {

// Reads a dd.mm.yyyy date. The argument is plain ASCII, so fromLatin1 loses nothing.
TDateTime D(const char* s) {
    return SysUtils::StrToDate(QString::fromLatin1(s));
}

TPotrTovRec potr(const char* mn, const char* mx, bool food) {
    TPotrTovRec r;
    r.MinKod = QString::fromLatin1(mn);
    r.MaxKod = QString::fromLatin1(mx);
    r.SDate = QStringLiteral("01.01.2003");
    r.EDate = QStringLiteral("01.01.2100");
    r.Rate = 20;
    r.IsProd = food;
    return r;
}

// Builds an act record from the sets the payment lines filter by: regime, kind and payment number.
// An empty list leaves that set empty, as the export levy test does with the payments. The text in
// info is what a memo shows for the act.
TTnvedCodeInfoRec finding(std::initializer_list<TRegimTypeImExTr> regimes,
                          std::initializer_list<SpecialType> kinds, std::initializer_list<PayNoList> pays,
                          const QString& info) {
    TTnvedCodeInfoRec r;
    for (auto x : regimes)
        r.RegimTypeSet.include(x);
    for (auto x : kinds)
        r.SpecialTypeSet.include(x);
    for (auto x : pays)
        r.PayNoSet.include(x);
    r.InfoStr = info;
    return r;
}

// The functions under test read and write global state: the calculation date, the act list, the
// levy records and the table rows. The fixture resets it before and after each test, so no test
// depends on the one run before it and the replaced rows don't reach other suites.
class GoodLines : public ::testing::Test {
protected:
    void SetUp() override {
        CustVars::ResetForTests();
        acts::ClearTableReplacements();
        // The rows are static, so they outlive SetUp and nothing here depends on whether the table
        // copies them.
        static const TPotrTovRec rows[] = {potr("6403", "6403999999", false),
                                           potr("2203", "2203999999", true),
                                           potr("8415", "8415999999", false)};
        acts::ReplacePotrTovRows(rows);
    }
    void TearDown() override {
        acts::ClearTableReplacements();
        CustVars::ResetForTests();
    }
    platform::ui::ScriptedUi ui;
};

} // namespace

// The fee functions take their date as a string argument, so this test sets no calculation date.
TEST_F(GoodLines, FeeLineAndMemo) {
    EXPECT_EQ(GetRate10InfoString("ИМ40", "0101000000", false, false, false, false, "15.05.2015"), "0,2 %");
    EXPECT_EQ(GetRate10InfoString("ЭК10", "4907003000", false, false, false, true, "15.05.2015"),
              "50 EURO за партия");
    // The last argument picks the line separator: true joins the two sentences with <BR>, false
    // with a CRLF, and the words stay the same.
    EXPECT_EQ(GetRate10InfoMemo("ЭК10", "0101000000", false, false, false, false, "15.05.2015", true),
              "Ставка таможенных сборов 0,1 %<BR>Для режима ЭК10 ставка = 0,1 %");
    EXPECT_EQ(GetRate10InfoMemo("ЭК10", "0101000000", false, false, false, false, "15.05.2015", false),
              "Ставка таможенных сборов 0,1 %\r\nДля режима ЭК10 ставка = 0,1 %");
    // Emptied first, so that a message found below can only come from the next call. 31.02.2015 is
    // no date, and the memo answers it with a message to the user.
    ui.shown.clear();
    GetRate10InfoMemo("ЭК10", "0101000000", false, false, false, false, "31.02.2015", true);
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, "Error in GetRate10InfoMemo !");
}

// The VAT line takes its date from CustVars::DateOfCalc, which is why the same call gives 12 % in
// 2025 and 20 % in 2019.
TEST_F(GoodLines, VatLineWithAndWithoutPrivilege) {
    CustVars::DateOfCalc = D("01.06.2025");
    EXPECT_EQ(ShowPay29Info("0101000000", "ИМ"), "12 %");
    EXPECT_EQ(ShowPay29Info("0101000000", "ЭК"), "Без НДС");
    // The act stays in the list for the rest of the test. A privilege adds a remark to the line
    // but leaves the rate as it was, so both dates below carry the remark.
    CalcContext::AppendAct(finding({rtImp}, {stLgota}, {Pay29}, "x"));
    EXPECT_EQ(ShowPay29Info("0101000000", "ИМ"), "12 %   (есть льготы)");
    CustVars::DateOfCalc = D("01.06.2019");
    EXPECT_EQ(ShowPay29Info("0101000000", "ИМ"), "20 %   (есть льготы)");
    EXPECT_EQ(ShowPaySborFfInfo("", ""), "Без сборов");
}

// A charge needs all the conditions at once. The first row meets them, and each row down to the
// fifth changes one thing: origin, food, consumer good or trade country. The last two rows fix
// 25.03.2018 as the last day of the payment.
TEST_F(GoodLines, Payment76ByCountriesGoodsAndDate) {
    struct Case {
        const char* date;
        const char* code;
        const char* trade;
        const char* origin;
        const char* want;
    } cases[] = {
        {"01.03.2010", "6403100000", "398", "156", "20 %"},
        {"01.03.2010", "6403100000", "398", "417", "Без сборов"}, // origin is a neighbour too
        {"01.03.2010", "2203000000", "398", "156", "Без сборов"}, // food
        {"01.03.2010", "0101000000", "398", "156", "Без сборов"}, // not a consumer good
        {"01.03.2010", "6403100000", "156", "156", "Без сборов"}, // trade country no neighbour
        {"25.03.2018", "6403100000", "398", "156", "20 %"},
        {"26.03.2018", "6403100000", "398", "156", "Без сборов"},
    };
    for (const Case& c : cases) {
        CustVars::DateOfCalc = D(c.date);
        // Emptied for each case, since a record left by a charged case would spoil the count of
        // the next one.
        CustVars::ArrSborNaImportRec.clear();
        EXPECT_EQ(GetStr76PayInfo(c.trade, c.origin, c.code, rgtImp), QString::fromUtf8(c.want))
            << c.date << " " << c.code << " " << c.origin;
        // A charged case leaves exactly one record for the memo and an uncharged one leaves none.
        EXPECT_EQ(CustVars::ArrSborNaImportRec.size(), QString::fromUtf8(c.want) == "20 %" ? 1u : 0u);
    }
    // The loop ended on a date without the payment. Going back to a day when import is charged 20
    // % leaves the export regime as the only reason for the answer below.
    CustVars::DateOfCalc = D("01.03.2010");
    EXPECT_EQ(GetStr76PayInfo("398", "156", "6403100000", rgtExp), "Без сборов");
}

// The date comes as an argument here, not from the calculation date. Code 2203 pays 10 % and code
// 8415 pays 5 %; 17.02.2016 is still charged and 18.02.2016 is not.
TEST_F(GoodLines, UkrainianLevyByChapterAndDate) {
    EXPECT_EQ(GetStrUkrainaSborInfo(rgtImp, "804", "2203000000", D("01.01.2016")),
              "10% от таможенной стомости");
    EXPECT_EQ(GetStrUkrainaSborInfo(rgtImp, "804", "8415100000", D("01.01.2016")),
              "5% от таможенной стомости");
    EXPECT_EQ(GetStrUkrainaSborInfo(rgtImp, "804", "8415100000", D("17.02.2016")),
              "5% от таможенной стомости");
    EXPECT_EQ(GetStrUkrainaSborInfo(rgtImp, "804", "8415100000", D("18.02.2016")), "Без сборов");
    EXPECT_EQ(GetStrUkrainaSborInfo(rgtImp, "804", "8415100000", D("30.06.2015")), "Без сборов");
    EXPECT_EQ(GetStrUkrainaSborInfo(rgtExp, "804", "8415100000", D("01.01.2016")), "Без сборов");
    EXPECT_EQ(GetStrUkrainaSborInfo(rgtImp, "643", "8415100000", D("01.01.2016")), "Без сборов");
    // The calls add to the list and don't empty it: the three charged calls above left one record
    // each, the four uncharged ones none. The order is that of the calls, so index 0 is the 10 %
    // levy.
    ASSERT_EQ(CustVars::ArrSborNaImportRec.size(), 3u);
    EXPECT_EQ(CustVars::ArrSborNaImportRec[0].MemoStr,
              "Согласно <a href=\"RQ022665.htm\">ПКМ РУз № 165 от 20.06.2015 г.</a> при импорте товаров "
              "происходящих из Украины уплачивается дополнительный сбор в размере 10% от таможенной стомости "
              "товара.");
}

TEST_F(GoodLines, ImportLevyLineOneSeveralNone) {
    const TDateTime d = D("01.01.2016");
    // The date is set twice on purpose: payment 76 reads the global one, the Ukrainian levy gets
    // the argument.
    CustVars::DateOfCalc = d;
    // Both levies: a non-food consumer good traded from a neighbour, originating in Ukraine.
    EXPECT_EQ(ShowPaySborImportInfo("398", "804", "8415100000", rgtImp, d),
              "Смотри информацию по кнопке справа");
    // With two levies the line only points to the button, and the memo joins both texts in list
    // order, with "<br><br>" after each one, the last included.
    ASSERT_EQ(CustVars::ArrSborNaImportRec.size(), 2u);
    EXPECT_EQ(CustVars::SborNaImportStrForEdit, "Смотри информацию по кнопке справа");
    EXPECT_EQ(CustVars::SborNaImportStrForMemo, CustVars::ArrSborNaImportRec[0].MemoStr + "<br><br>" +
                                                    CustVars::ArrSborNaImportRec[1].MemoStr + "<br><br>");
    // Only payment 76.
    EXPECT_EQ(ShowPaySborImportInfo("398", "156", "8415100000", rgtImp, d), "20 %");
    EXPECT_EQ(CustVars::SborNaImportStrForEdit, "20 %");
    EXPECT_TRUE(CustVars::SborNaImportStrForMemo.startsWith("Согласно <a href=\"RQ004260.htm\">"));
    // None.
    EXPECT_EQ(ShowPaySborImportInfo("156", "156", "8415100000", rgtImp, d), "Без сборов");
    // The test clears nothing between its calls, so the empty list shows that the call itself
    // drops the records of the one before.
    EXPECT_TRUE(CustVars::ArrSborNaImportRec.empty());
    EXPECT_EQ(CustVars::SborNaImportStrForEdit, "");
    EXPECT_EQ(CustVars::SborNaImportStrForMemo, "");
    // From 01.08.2020 a code that is no vehicle of the recycling fee.
    CustVars::DateOfCalc = D("01.08.2020");
    // The same countries and code gave two levies in 2016, so only the date differs. The edit and
    // memo strings now hold the "none" text, while before this date they stayed empty when nothing
    // was due.
    EXPECT_EQ(ShowPaySborImportInfo("398", "804", "8415100000", rgtImp, D("01.08.2020")), "Без сборов");
    EXPECT_EQ(CustVars::SborNaImportStrForEdit, "Без сборов");
    EXPECT_EQ(CustVars::SborNaImportStrForMemo, "Без сборов");
}

// Only acts of the export regime count, whether their kind is stSborExp or stSbor. The import act
// between them must leave no trace in the memo.
TEST_F(GoodLines, ExportLevyCollectsTheLeviesOfTheActList) {
    EXPECT_EQ(GetSborExportInfoString(gisGoodInfoTEdit), "Без сборов");
    EXPECT_EQ(CustVars::SborNaExportStrForMemo, "Без сборов");
    CalcContext::SetActs({finding({rtExp}, {stSborExp}, {}, "<b>A</b>"),
                          finding({rtImp}, {stSbor}, {}, "import only"),
                          finding({rtExp}, {stSbor}, {}, "B")});
    EXPECT_EQ(GetSborExportInfoString(gisGoodInfoTEdit), "Смотри информацию по кнопке справа");
    // Here "<br><br>" stands only between the texts, with none after the last, unlike the import
    // memo.
    const QString memo = "<H3>Информация по сбору на экспорт</H3><b>A</b><br><br>B";
    EXPECT_EQ(CustVars::SborNaExportStrForMemo, memo);
    EXPECT_EQ(GetSborExportInfoString(gisHtmlString), memo);
    // The plain text form drops the tags and puts nothing in their place, so the heading, "A" and
    // "B" run together.
    EXPECT_EQ(GetSborExportInfoString(gisTextString), "Информация по сбору на экспортAB");
}
