// Code substitution: the lookups of the three correspondence tables, the chain of a code with its
// ";" lists, its views, the candidates of a date with their windows, the code-choice request, and
// the legal-act engine falling back through a 2022 code end to end.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "acts/SubstChain.h"
#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "foundation/ptStrFun.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/TariffTables.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"

#include <gtest/gtest.h>

using namespace CustFun;
using namespace CustType;
using SysUtils::EncodeDate;

namespace {

using Pairs = std::vector<TSubstTnvedCodeRec>;

// 2025 "9999110001" and "9999110009" come from 2022 "9999110000", which has three 2017 codes; the
// first of them has two 2012 codes. "8888000001" has two 2022 codes, the second without 2017 ones.
Pairs fixture2025() {
    // Each pair is the newer code, then the older one it came from. The order holds for all three
    // fixtures; swapped, the lookups would search the wrong column.
    return {{"9999110001", "9999110000"},
            {"9999110009", "9999110000"},
            {"8888000001", "8888000000"},
            {"8888000001", "8888000002"}};
}
Pairs fixture2022() {
    // The rows of 9999110000 are split by one of 7777000000 on purpose: a lookup has to scan on
    // past a row that does not match, and still return the codes in table order.
    return {{"9999110000", "9999100001"},
            {"7777000000", "7777000001"},
            {"9999110000", "9999100002"},
            {"9999110000", "9999100003"},
            {"8888000000", "8888100000"}};
}
Pairs fixture2017() {
    return {{"9999100001", "9999000001"}, {"9999100002", "9999000009"}, {"9999100001", "9999000002"}};
}

class Subst : public ::testing::Test {
protected:
    // The chain service is what acts::SubstChainFor() and the legal-act engine reach the chain
    // through, so it is installed for each test. TearDown() removes it together with replaced
    // table rows, since both outlive the fixture object.
    void SetUp() override {
        CustVars::ResetForTests();
        UGlVar::TnvedKodOld.clear();
        InstallSubstChainService();
    }
    void TearDown() override {
        acts::SetSubstChainService({});
        acts::ClearTableReplacements();
        CustVars::ResetForTests();
    }
    platform::ui::ScriptedUi ui;
    // Puts the small fixtures in place of the real tables while the test object lives. The three
    // arguments have the same type, so their order, 2025, 2022, 2017, is all that tells them
    // apart.
    TariffTables::ScopedSubst tables{fixture2025(), fixture2022(), fixture2017()};
};

// Writes each chain entry as one line with its years parted by bars, so a whole chain compares as
// one text and an empty year shows as nothing between two bars.
QString chainText(const std::vector<TAllSubstCodesRec>& chain) {
    QStringList rows;
    for (const auto& r : chain)
        rows << r.Cod2025 + "|" + r.Cod2022 + "|" + r.Cod2017 + "|" + r.Cod2012 + "|" + r.Cod2007;
    return rows.join("\n");
}

} // namespace

TEST(SubstTables, TheGivenRowsStandInTableOrder) {
    EXPECT_EQ(TariffTables::ArrSubstTnvedCode_2022_2025().size(), 3u);
    EXPECT_EQ(Subst2022For2025("0207139909"), QStringList{"0207139900"});
    EXPECT_EQ(Subst2017For2022("0302499009"), QStringList{"0302499000"});
    EXPECT_EQ(Subst2012For2017("0102299100"), QStringList{"0102297100"});
    // This is a 2012 code, the result of the lookup above. The tables are searched by the newer
    // code, so asking for it finds nothing.
    EXPECT_TRUE(Subst2012For2017("0102297100").isEmpty());
    for (const auto& t : TariffTables::AllTables()) {
        if (t.Name == tables::ArrPkm733_31122022::ArrSubstTnvedCode_2017_2022.Name) {
            EXPECT_EQ(t.Named, 4418);
        }
    }
}

TEST_F(Subst, ChainWithListsAndFallbacks) {
    // The 2012 column follows the first 2017 code alone: 9999100001 gives 9999000001 and
    // 9999000002, while 9999000009, which belongs to 9999100002, is left out. The last column,
    // 2007, is empty.
    EXPECT_EQ(chainText(BuildSubstChain("9999110009")),
              "9999110009|9999110000|9999100001;9999100002;9999100003|"
              "9999000001;9999000002|");
    // No 2025 row: the code is its own 2022 code, with that code's 2017 codes.
    EXPECT_EQ(chainText(BuildSubstChain("7777000000")), "7777000000|7777000000|7777000001||");
    EXPECT_EQ(chainText(BuildSubstChain("1234567890")), "1234567890|1234567890|||");
    // Two 2022 codes make two chain entries, not one entry with a list; the ";" lists are for the
    // 2017 and 2012 codes.
    EXPECT_EQ(chainText(BuildSubstChain("8888000001")),
              "8888000001|8888000000|8888100000||\n8888000001|8888000002|||");
    // The pure chain touches no global.
    EXPECT_TRUE(CustVars::ArrAllSubstCodes.empty());
    EXPECT_TRUE(CustVars::ArrSubst2017For2022.empty());

    // Unlike BuildSubstChain(), this call also stores the chain and the single-table lists in the
    // globals. The 2017 list is rewritten for each chain entry, so what remains belongs to the
    // last one.
    EXPECT_EQ(GetAllSubstCodes("8888000001"), "8888000000;8888000002");
    EXPECT_EQ(CustVars::ArrAllSubstCodes.size(), 2u);
    EXPECT_EQ(CustVars::ArrSubst2022For2025.size(), 2u);
    EXPECT_TRUE(CustVars::ArrSubst2017For2022.empty()); // the last entry's 2022 code has none
    // A new call replaces the stored chain instead of adding to it: two entries become one.
    EXPECT_EQ(GetAllSubstCodes("9999110001"), "9999110000");
    EXPECT_EQ(CustVars::ArrSubst2017For2022.size(), 3u);
    EXPECT_EQ(CustVars::ArrSubst2012For2017.size(), 2u);

    // The chain of another code asked by the legal-act engine leaves the card's chain alone.
    const auto other = acts::SubstChainFor("8888000001");
    EXPECT_EQ(other.size(), 2u);
    EXPECT_EQ(CustVars::ArrAllSubstCodes.size(), 1u);
    EXPECT_EQ(CustVars::ArrAllSubstCodes[0].Cod2025, "9999110001");
}

TEST_F(Subst, SingleTableLookupsWriteTheirLists) {
    // A code without a 2025 row stands for itself, in the result and as the one record of the
    // list.
    EXPECT_EQ(GetAllSubst2022For2025("5555000000"), "5555000000");
    ASSERT_EQ(CustVars::ArrSubst2022For2025.size(), 1u);
    EXPECT_EQ(CustVars::ArrSubst2022For2025[0].PrevCode, "5555000000");
    EXPECT_EQ(GetAllSubst2017For2022("9999110000"), "9999100001;9999100002;9999100003");
    // The 2017 lookup has no such fallback. It returns an empty text and also empties the list,
    // which still held three records from the call before.
    EXPECT_EQ(GetAllSubst2017For2022("5555000000"), "");
    EXPECT_TRUE(CustVars::ArrSubst2017For2022.empty());
    EXPECT_EQ(GetAllSubst2012For2017("9999100001"), "9999000001;9999000002");
    EXPECT_EQ(CustVars::ArrSubst2012For2017[1].NewCode, "9999100001");
}

TEST_F(Subst, ViewsOfTheChain) {
    // SetUp() left the stored chain empty, and this view does not build one itself, so it reports
    // that nothing was found.
    EXPECT_EQ(GetAllSubstCodesToHtmlTable("9999110001"), "коды соответствия дла данного кода " +
                                                             ptStrFun::FormatTNVEDKod("9999110001") +
                                                             " не обнаружены");
    // The view reads the chain stored by this call, so the call has to come first.
    GetAllSubstCodes("9999110001");
    const QString html = GetAllSubstCodesToHtmlTable("9999110001");
    EXPECT_TRUE(
        html.startsWith("<table cellspacing=0 cellpadding=5 border=1><tr><td align=center><b>Код-2025</b>"));
    // Every code of a list shows, formatted, joined by "; ".
    EXPECT_TRUE(html.contains("<td align=center>" + ptStrFun::FormatTNVEDKod("9999100001") + "; " +
                              ptStrFun::FormatTNVEDKod("9999100002") + "; " +
                              ptStrFun::FormatTNVEDKod("9999100003") + "</td>"));
    // This code has no 2012 or 2007 codes. An empty year still gets a cell, filled with a
    // non-breaking space, so the columns stay in line.
    GetAllSubstCodes("7777000000");
    EXPECT_TRUE(
        GetAllSubstCodesToHtmlTable("7777000000").contains("<td align=center>&nbsp;</td></tr></table>"));
    // The number before the fields is the entry's index, from 0. With true the same text is also
    // shown as a message, under a heading that the returned text lacks.
    const QString dump = ShowAllSubstCodes(true);
    EXPECT_EQ(dump, "\r\n0\r\nCod2025 = 7777000000\r\nCod2022 = 7777000000\r\nCod2017 = 7777000001\r\n"
                    "Cod2012 = \r\nCod2007 = ");
    EXPECT_EQ(ui.messageTexts(), QStringList{"ArrAllSubstCodes = \r\n" + dump});
    // The substitute wins when both codes are given, but without a first code the result is empty
    // even if a substitute exists. The three calls together add one message to the one from the
    // dump.
    EXPECT_EQ(GetNewOrSubstCodeTnved("1", "2"), "2");
    EXPECT_EQ(GetNewOrSubstCodeTnved("1", ""), "1");
    EXPECT_EQ(GetNewOrSubstCodeTnved("", "2"), "");
    EXPECT_EQ(ui.messageTexts().size(), 2);
    EXPECT_EQ(GetSubstOrCode("", "1"), "1");
}

TEST_F(Subst, CandidatesOnADateKeepTheirWindows) {
    // The window runs from 1 June 2025 to 31 December 2027, both days included. Outside it the
    // result is false, yet the candidate list holds the code itself, not nothing.
    struct Case {
        TDateTime date;
        bool result;
        QStringList prev;
    } cases2025[] = {
        {EncodeDate(2025, 5, 31), false, {"9999110009"}},
        {EncodeDate(2025, 6, 1), true, {"9999110000"}},
        {EncodeDate(2027, 12, 31), true, {"9999110000"}},
        {EncodeDate(2028, 1, 1), false, {"9999110009"}},
    };
    for (const Case& c : cases2025) {
        EXPECT_EQ(CheckSubstTnvedCode_2022_2025(c.date, "9999110009"), c.result);
        QStringList prev;
        for (const auto& p : CustVars::ArrPodstanovkaKodaRec)
            prev << p.PrevCode;
        EXPECT_EQ(prev, c.prev);
    }
    // The 2022 table behaves differently: outside its window, or without a row for the code, the
    // list ends up empty. It held one record from the loop above, so this also shows that old
    // candidates are cleared.
    EXPECT_FALSE(CheckSubstTnvedCode_2017_2022(EncodeDate(2022, 12, 31), "9999110000"));
    EXPECT_TRUE(CustVars::ArrPodstanovkaKodaRec.empty());
    EXPECT_FALSE(CheckSubstTnvedCode_2017_2022(EncodeDate(2024, 1, 1), "5555000000"));
    EXPECT_TRUE(CustVars::ArrPodstanovkaKodaRec.empty());
    EXPECT_TRUE(CheckSubstTnvedCode_2017_2022(EncodeDate(2024, 1, 1), "9999110000"));
    EXPECT_EQ(CustVars::ArrPodstanovkaKodaRec.size(), 3u);
    EXPECT_EQ(GetFirstSubstTnvedCode_2017_2022(EncodeDate(2024, 1, 1), "9999110000"), "9999100001");
    EXPECT_EQ(GetFirstSubstTnvedCode_2017_2022(EncodeDate(2028, 1, 1), "9999110000"), "");
}

TEST_F(Subst, CodeChoiceAsksWithRatesAndKeepsTheAnswerInsideTheList) {
    TariffDialogs::ScriptedTariffDialogs dialogs;
    CustVars::DateOfCalc = EncodeDate(2024, 1, 1);
    CustVars::ArrPodstanovkaKodaRec.clear();
    // A marker that has to survive as long as no code is chosen.
    UGlVar::TnvedKodOld = "keep";
    EXPECT_FALSE(SelectSubstCode()); // no candidate: no dialog
    EXPECT_TRUE(dialogs.substRequests.empty());

    // Fills the candidate list that SelectSubstCode() offers; the date lies inside the window of
    // the 2022 table, so there are three.
    CheckSubstTnvedCode_2017_2022(CustVars::DateOfCalc, "9999110000");
    // The request is recorded even though no answer is scripted, which is why its contents can be
    // checked below.
    EXPECT_FALSE(SelectSubstCode()); // unanswered
    EXPECT_EQ(UGlVar::TnvedKodOld, "keep");
    ASSERT_EQ(dialogs.substRequests.size(), 1u);
    const auto& c = dialogs.substRequests[0].Candidates;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2].PrevCode, "9999100003");
    EXPECT_EQ(c[0].Rate20Text, "ставки не определены");
    EXPECT_EQ(c[0].Rate27Text, "без акциза");

    // The answer is an index from 0, so 1 picks the second candidate, 9999100002.
    dialogs.answerSubstCode(TariffDialogs::SubstCodeAnswer{1});
    EXPECT_TRUE(SelectSubstCode());
    EXPECT_EQ(UGlVar::TnvedKodOld, "9999100002");
    // An index beyond the end is brought back to the last candidate: 42 becomes 2, which is
    // 9999100003, and the choice still counts as made.
    dialogs.answerSubstCode(TariffDialogs::SubstCodeAnswer{42});
    EXPECT_TRUE(SelectSubstCode());
    EXPECT_EQ(UGlVar::TnvedKodOld, "9999100003");
}

// A 2025 code that an act's table holds only through its 2022 code gets the act's text with the
// substitution prefix, through the chain service the program installs.
TEST_F(Subst, ActEngineFallsBackThroughThe2022Code) {
    const acts::DatedTableName& table = tables::ArrImp::ArrUP5989_05052020;
    // The lowest and highest code are the same, so the row covers 9999110000 alone. The code asked
    // for, 9999110001, lies outside it and can reach the text only through its 2022 code.
    const TDDMinMaxKodePrimRec row{"01.01.2020", "01.01.2100", "9999110000", "9999110000", "Проба"};
    acts::ReplaceTableRows(table, std::span(&row, 1));
    // Lies within the 2025 substitution window and within the row's own dates, 2020 to 2100.
    CustVars::DateOfCalc = EncodeDate(2025, 7, 1);
    const auto run = [](const QString& code) {
        return SotFun::GetStringOtherLawInfo(rgtImp, code, QStringLiteral("ИМ"), QString(), QString(),
                                             QString(), gisHtmlString);
    };
    const QString prefix = "Товар (через код соответствия <b>" + ptStrFun::FormatTNVEDKod("9999110000") +
                           "</b> ТНВЭД-2022) [Проба, ]";
    const QString html = run(QStringLiteral("9999110001"));
    EXPECT_TRUE(html.contains(prefix)) << html.toStdString();
    // The engine also records the text in ArrTnvedCodeInfoRec. There it has to begin with the
    // prefix, while the returned HTML may have other text before it.
    bool found = false;
    for (const auto& r : CustVars::ArrTnvedCodeInfoRec)
        found = found || r.InfoStr.startsWith(prefix);
    EXPECT_TRUE(found);
    // Without the service the code has no chain, and the act does not apply.
    acts::SetSubstChainService({});
    EXPECT_FALSE(run(QStringLiteral("9999110001")).contains("Проба"));
}
