// The three matchers: row test, notes and dates, the fallback through the code's own chain, and the
// aggregator's scan held to them.

#include "ActsTestSupport.h"

#include "acts/SotFunMatchers.h"
#include "foundation/CalcContext.h"

#include <functional>
#include <string>
#include <vector>

using namespace SotFun;

namespace {

// One call of the exact scan: the rows it gets, the question, and every output expected. Each case
// brings its own rows, so the cases do not depend on each other or on their order.
struct Case {
    const char* what;
    std::vector<CustType::TDDMinMaxKodePrimRec> rows;
    const char* code;
    const char* date;
    bool found;
    // A note is expected with ", " after it, also when it is the only one; rows without a note
    // leave this empty even when they match.
    QString prim;
    // The dates are expected as the row's own text, not as the day they stand for. An empty end
    // comes back empty and "3x.01.2020" comes back unchanged, though both were treated as today in
    // the test of the row.
    const char* start;
    const char* end;
};

} // namespace

// The cases with an empty or unreadable date rely on the fixture's today being 17.01.2026: a row
// with an empty end is found on that day and missed on 18.01.2026, and one with an empty start is
// missed on 16.01.2026.
TEST_F(ActsTest, RowTestAndNotesOfTheExactScan) {
    const QString A = QStringLiteral("только концентраты урана");
    const QString B = QStringLiteral("Uzbek izoh");
    // Bounds are compared as text, character by character, never as numbers. "2805190000" lies
    // above "2805" because it is longer with the same beginning. In "841460000*" the star sorts
    // below the digit 5, so 8414600005 is above that upper bound and misses; the blank in
    // "440341000 " sorts below 1, so 4403410001 is admitted. In the last case three rows match,
    // two give notes, and the dates are those of the last match.
    const std::vector<Case> cases = {
        {"prefix range, open end",
         {Row("28.08.1995", "01.01.2100", "2805", "2805999999")},
         "2805190000",
         "01.01.2020",
         true,
         {},
         "28.08.1995",
         "01.01.2100"},
        {"row ended the day before",
         {Row("28.08.1995", "31.12.2019", "2805", "2805999999")},
         "2805190000",
         "01.01.2020",
         false,
         {},
         "",
         ""},
        {"first day included",
         {Row("01.01.2020", "01.01.2100", "2805", "2805999999")},
         "2805190000",
         "01.01.2020",
         true,
         {},
         "01.01.2020",
         "01.01.2100"},
        {"empty end is today: applies up to today",
         {Row("01.01.2020", "", "74", "7499999999")},
         "7401000000",
         "17.01.2026",
         true,
         {},
         "01.01.2020",
         ""},
        {"empty end is today: not after",
         {Row("01.01.2020", "", "74", "7499999999")},
         "7401000000",
         "18.01.2026",
         false,
         {},
         "",
         ""},
        {"empty start is today: not before",
         {Row("", "01.01.2100", "74", "7499999999")},
         "7401000000",
         "16.01.2026",
         false,
         {},
         "",
         ""},
        {"unreadable start is today",
         {Row("3x.01.2020", "01.01.2100", "74", "7499999999")},
         "7401000000",
         "17.01.2026",
         true,
         {},
         "3x.01.2020",
         "01.01.2100"},
        {"code equal to a short MinKod",
         {Row("01.01.2000", "01.01.2100", "74", "7499999999")},
         "74",
         "01.01.2020",
         true,
         {},
         "01.01.2000",
         "01.01.2100"},
        {"code of the next heading",
         {Row("01.01.2000", "01.01.2100", "74", "7499999999")},
         "7500000000",
         "01.01.2020",
         false,
         {},
         "",
         ""},
        {"non-digit bound lies below every code",
         {Row("01.01.2000", "01.01.2100", "8414600001", "841460000*")},
         "8414600005",
         "01.01.2020",
         false,
         {},
         "",
         ""},
        {"trailing blank of a lower bound still admits",
         {Row("01.01.2000", "01.01.2100", "440341000 ", "4403419999")},
         "4403410001",
         "01.01.2020",
         true,
         {},
         "01.01.2000",
         "01.01.2100"},
        {"two notes, the second row's dates; a row without note adds nothing",
         {Row("01.01.2000", "01.01.2100", "01", "0199999999", A),
          Row("01.01.2001", "01.01.2100", "0101", "0101999999"),
          Row("01.01.2002", "31.12.2030", "010121", "0101219999", B)},
         "0101210000",
         "01.01.2020",
         true,
         A + ", " + B + ", ",
         "01.01.2002",
         "31.12.2030"},
    };
    for (const Case& c : cases) {
        // The note starts as "old" to show that the scan clears it, on a miss too. The dates start
        // empty, and the misses are expected to end with them empty.
        QString prim = QStringLiteral("old"), s, e;
        const bool found = CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(c.rows, QString::fromLatin1(c.code),
                                                                         D(c.date), prim, s, e);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(prim, c.prim) << c.what;
        EXPECT_EQ(s, QString::fromLatin1(c.start)) << c.what;
        EXPECT_EQ(e, QString::fromLatin1(c.end)) << c.what;
    }
}

// The fallback tries the code itself first and then the substitutes of its chain, and must report
// which substitute matched and from which edition.
TEST_F(ActsTest, FallbackWalksTheChainOfTheCodeItChecks) {
    // The first three rows hold a single code each, so a hit tells exactly which substitute was
    // used. The fourth is for the direct match at the end and is out of reach of the chains in the
    // list of cases.
    const std::vector<CustType::TDDMinMaxKodePrimRec> table = {
        Row("01.01.2018", "01.01.2100", "2805100000", "2805100000", QStringLiteral("note 2022")),
        Row("01.01.2018", "01.01.2030", "2805300000", "2805300000", QStringLiteral("note 2017")),
        Row("01.01.2018", "01.01.2100", "2805400000", "2805400000"),
        Row("01.01.2018", "01.01.2100", "9999000000", "9999999999", QStringLiteral("direct")),
    };
    // No row holds this code: it lies above 2805400000 and below 9999000000. A hit in the cases
    // below can therefore come only from the chain.
    const QString code = QStringLiteral("2805999000");
    struct ChainCase {
        const char* what;
        std::vector<CustType::TAllSubstCodesRec> chain;
        bool found;
        const char* subst;
        const char* edition;
        QString prim;
    };
    // Within one entry the 2022 codes come first, then those of 2017, then those of 2012, and only
    // then the next entry. In the case with two entries, 2805777000 misses and 2805300000 hits as
    // a 2017 code, so the 2022 code of the second entry, which would also hit, is not reached.
    // From a list joined by ';' just the one code that matched is reported, not the whole list.
    const std::vector<ChainCase> cases = {
        {"no chain: only the code", {}, false, "", "", {}},
        {"2022 code of the first entry",
         {Chain("2805999000", "2805100000")},
         true,
         "2805100000",
         "ТНВЭД-2022",
         QStringLiteral("note 2022, ")},
        {"2017 after the 2022 code missed",
         {Chain("2805999000", "2805999000", "2805300000")},
         true,
         "2805300000",
         "ТНВЭД-2017",
         QStringLiteral("note 2017, ")},
        {"2012 after 2022 and 2017 missed",
         {Chain("2805999000", "2805999000", "2805777000", "2805400000")},
         true,
         "2805400000",
         "ТНВЭД-2012",
         {}},
        {"codes joined by ';' are tried one by one",
         {Chain("2805999000", "2805999000", "2805777000;2805300000")},
         true,
         "2805300000",
         "ТНВЭД-2017",
         QStringLiteral("note 2017, ")},
        {"the first successful entry ends the walk",
         {Chain("2805999000", "2805777000", "2805300000"), Chain("2805999000", "2805100000")},
         true,
         "2805300000",
         "ТНВЭД-2017",
         QStringLiteral("note 2017, ")},
        {"every code misses",
         {Chain("2805999000", "2805777000", "2805888000", "2805666000")},
         false,
         "",
         "",
         {}},
    };
    for (const ChainCase& c : cases) {
        CustVars::ArrAllSubstCodes = c.chain;
        // All outputs start as "x", so a value left over from before the call would show. A miss
        // must empty all five, the dates included, whereas the exact scan in the memo test below
        // leaves the dates as they were.
        QString sc = QStringLiteral("x"), st = QStringLiteral("x"), prim = QStringLiteral("x"),
                s = QStringLiteral("x"), e = QStringLiteral("x");
        EXPECT_EQ(CheckArrOfTDDMinMaxKodePrimRec(table, code, D("01.01.2020"), sc, st, prim, s, e), c.found)
            << c.what;
        EXPECT_EQ(sc, QString::fromLatin1(c.subst)) << c.what;
        EXPECT_EQ(st, QString::fromUtf8(c.edition)) << c.what;
        EXPECT_EQ(prim, c.prim) << c.what;
        if (!c.found) {
            EXPECT_TRUE(s.isEmpty() && e.isEmpty()) << c.what;
        }
    }

    // A direct match never names a substitute, whatever the chain holds.
    CustVars::ArrAllSubstCodes = {Chain("9999100000", "2805100000")};
    // The substitute 2805100000 has a row of its own and would match, so the empty outputs show
    // that the chain is not consulted once the code itself is found.
    QString sc, st, prim, s, e;
    EXPECT_TRUE(CheckArrOfTDDMinMaxKodePrimRec(table, QStringLiteral("9999100000"), D("01.01.2020"), sc, st,
                                               prim, s, e));
    EXPECT_TRUE(sc.isEmpty() && st.isEmpty());
    EXPECT_EQ(prim, QStringLiteral("direct, "));
}

// The chain is shared state that may belong to an earlier question. Its entries carry the code
// they were built for, and the matcher must compare that with the code it is asked about;
// otherwise 2805888000 would be reported as found through 2805100000.
TEST_F(ActsTest, ChainBuiltForAnotherCodeIsNotUsed) {
    const std::vector<CustType::TDDMinMaxKodePrimRec> table = {
        Row("01.01.2018", "01.01.2100", "2805100000", "2805100000")};
    // The card last showed 2805999000; asking about 2805888000 must not borrow that chain.
    CustVars::ArrAllSubstCodes = {Chain("2805999000", "2805100000")};
    QString sc, st, prim, s, e;
    EXPECT_FALSE(CheckArrOfTDDMinMaxKodePrimRec(table, QStringLiteral("2805888000"), D("01.01.2020"), sc, st,
                                                prim, s, e));

    // With a substitution service installed, the code's own chain is built and used.
    QStringList asked;
    // The service records each code it is asked for, so that the test can check both what was
    // asked and how often. The shared chain still belongs to 2805999000, so the hit below can come
    // only from the chain returned here.
    acts::SetSubstChainService([&](const QString& code) {
        asked << code;
        return std::vector<CustType::TAllSubstCodesRec>{Chain("2805888000", "2805100000")};
    });
    EXPECT_TRUE(CheckArrOfTDDMinMaxKodePrimRec(table, QStringLiteral("2805888000"), D("01.01.2020"), sc, st,
                                               prim, s, e));
    EXPECT_EQ(sc, QStringLiteral("2805100000"));
    // One fallback asks for one chain, and asks with the code being checked, not with the code of
    // the shared chain.
    EXPECT_EQ(asked, QStringList{QStringLiteral("2805888000")});
}

// Differs from the fallback above in two ways: an entry gives the codes of one edition only, and a
// flag is returned, taken from the last row that matches.
TEST_F(ActsTest, FlagMatcherTriesOneEditionPerEntryAndReturnsTheLastFlag) {
    // Code 8501101000 falls into the first two rows. The flag comes from the second, "***", while
    // the note is still "A, ", since the second row has none to add. The last two rows are reached
    // only through substitutes.
    const std::vector<CustType::TDDMinMaxKodePrimFlagRec> table = {
        {"01.01.2018", "01.01.2100", "8501", "8501999999", QStringLiteral("A"), "**"},
        {"01.01.2018", "01.01.2100", "850110", "8501109999", {}, "***"},
        {"01.01.2018", "01.01.2100", "8502100000", "8502100000", {}, "*"},
        {"01.01.2018", "01.01.2100", "8503100000", "8503100000", {}, "1"},
    };
    QString sc, st, prim, s, e, flag;
    EXPECT_TRUE(CheckArrOfTDDMinMaxKodePrimFlagRec(table, QStringLiteral("8501101000"), D("01.01.2020"), sc,
                                                   st, prim, s, e, flag));
    EXPECT_EQ(flag, QStringLiteral("***"));
    EXPECT_EQ(prim, QStringLiteral("A, "));

    // The 2017 code is tried only when the entry has no 2022 code; the 2012 code never.
    CustVars::ArrAllSubstCodes = {Chain("9000000000", "9000000001", "8502100000")};
    // The entry has a 2022 code, 9000000001, which matches nothing. Its 2017 code would match the
    // third row but is not tried, so the answer is a miss.
    EXPECT_FALSE(CheckArrOfTDDMinMaxKodePrimFlagRec(table, QStringLiteral("9000000000"), D("01.01.2020"), sc,
                                                    st, prim, s, e, flag));
    CustVars::ArrAllSubstCodes = {Chain("9000000000", "", "8502100000")};
    // With the 2022 field empty the same 2017 code is tried and found, and the substitute, its
    // edition and the flag all come from that hit.
    EXPECT_TRUE(CheckArrOfTDDMinMaxKodePrimFlagRec(table, QStringLiteral("9000000000"), D("01.01.2020"), sc,
                                                   st, prim, s, e, flag));
    EXPECT_EQ(sc, QStringLiteral("8502100000"));
    EXPECT_EQ(st, QStringLiteral("ТНВЭД-2017"));
    EXPECT_EQ(flag, QStringLiteral("*"));
    CustVars::ArrAllSubstCodes = {Chain("9000000000", "", "", "8503100000")};
    // The fourth row holds 8503100000, so this is a miss only because a 2012 code is left untried,
    // even when the entry has nothing else.
    EXPECT_FALSE(CheckArrOfTDDMinMaxKodePrimFlagRec(table, QStringLiteral("9000000000"), D("01.01.2020"), sc,
                                                    st, prim, s, e, flag));
}

// Answers kept during a session must equal those of a plain scan, for each pair of code and date,
// and must not outlive a change of the rows. The rows here are changed only between sessions,
// never inside one.
TEST_F(ActsTest, ScanMemoAnswersAsTheScanWithinOneRunOnly) {
    const acts::DatedTableName& table = tables::ArrImp::ArrPP3438_18122017;
    // The second row lies inside the first but starts later and ends later, so the answer depends
    // on both code and date: the code picks one row or two, and the date can drop the first.
    FixtureRows(table, {Row("01.01.2018", "31.12.2030", "2805", "2805999999", QStringLiteral("a")),
                        Row("01.02.2018", "01.01.2100", "280519", "2805199999", QStringLiteral("b"))});
    const acts::TActTable rows = acts::DatedTable(table);
    struct Ask {
        const char* code;
        const char* date;
        bool found;
        const char* prim;
        const char* start; // a miss leaves the dates as they were ("old")
        const char* end;
    };
    // The first and third asks share a code and differ in date. In 2020 both rows apply and give
    // "a, b, "; in 2031 the first has ended and only "b, " remains. Answers kept by code alone
    // would fail here.
    const Ask asks[] = {
        {"2805190000", "01.01.2020", true, "a, b, ", "01.02.2018", "01.01.2100"},
        {"2805110000", "01.01.2020", true, "a, ", "01.01.2018", "31.12.2030"},
        {"2805190000", "01.01.2031", true, "b, ", "01.02.2018", "01.01.2100"},
        {"2806000000", "01.01.2020", false, "", "old", "old"},
    };
    const auto check = [&](const char* when) {
        for (const Ask& a : asks) {
            // Fresh outputs for each ask, all set to "old": a miss must clear the note yet leave
            // both dates alone, inside a session just as outside one.
            QString prim = QStringLiteral("old"), s = prim, e = prim;
            EXPECT_EQ(CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(rows, QString::fromLatin1(a.code),
                                                                    D(a.date), prim, s, e),
                      a.found)
                << when << " " << a.code << " " << a.date;
            EXPECT_EQ(prim, QString::fromLatin1(a.prim)) << when << " " << a.code << " " << a.date;
            EXPECT_EQ(s, QString::fromLatin1(a.start)) << when << " " << a.code << " " << a.date;
            EXPECT_EQ(e, QString::fromLatin1(a.end)) << when << " " << a.code << " " << a.date;
        }
    };
    {
        // The same asks run twice in one session, so the second round may be answered from what
        // the first one kept and must still fill all the outputs.
        const CalcContext::TSession memo;
        check("first asks");
        check("asked again");
        const CalcContext::TSession inner; // nested: a session of its own, the same answers
        check("in a nested scope");
    }
    // Once the run is over, changed rows are read anew.
    FixtureRows(table, {Row("01.01.2018", "01.01.2100", "2806", "2806999999", QStringLiteral("c"))});
    {
        const CalcContext::TSession memo;
        QString prim, s, e;
        EXPECT_TRUE(CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(
            acts::DatedTable(table), QStringLiteral("2806000000"), D("01.01.2020"), prim, s, e));
        EXPECT_EQ(prim, QStringLiteral("c, "));
    }
    // Rows put in place of rows already asked about give their own dates in the next run, also
    // when the new rows stand where the old ones stood.
    for (const char* end : {"31.12.2040", "31.12.2050", "31.12.2040"}) {
        // The new rows differ from the old ones only in the end date; the code range, the note and
        // the number of rows stay the same. Nothing but reading the rows again can tell them
        // apart. They are put in place before the session opens, and the session closes at the end
        // of each pass.
        FixtureRows(table, {Row("01.01.2019", end, "2806", "2806999999", QStringLiteral("c"))});
        const CalcContext::TSession memo;
        QString prim, s, e;
        EXPECT_TRUE(CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(
            acts::DatedTable(table), QStringLiteral("2806000000"), D("01.01.2020"), prim, s, e));
        EXPECT_EQ(s, QStringLiteral("01.01.2019")) << end;
        EXPECT_EQ(e, QString::fromLatin1(end));
    }
    // Brings back an end of 01.01.2100, which the chain walk below expects among its outputs.
    FixtureRows(table, {Row("01.01.2018", "01.01.2100", "2806", "2806999999", QStringLiteral("c"))});

    // The chain is walked in the same order inside a run as outside it.
    CustVars::ArrAllSubstCodes = {Chain("9000000000", "9000000001;2806000001", "2806000002"),
                                  Chain("9000000000", "", "2806000003")};
    // Uses new outputs at each call and returns all of them with the result, so that one
    // comparison covers everything and nothing is carried from call to call.
    const auto viaChain = [&] {
        QString sc, st, p, s2, e2;
        const bool found = CheckArrOfTDDMinMaxKodePrimRec(
            acts::DatedTable(table), QStringLiteral("9000000000"), D("01.01.2020"), sc, st, p, s2, e2);
        return QStringList{found ? "found" : "missed", sc, st, p, s2, e2};
    };
    // Taken before the session opens, as the measure for the two calls inside it. The second of
    // those repeats a question already asked in the same session.
    const QStringList outside = viaChain();
    EXPECT_EQ(outside, (QStringList{"found", "2806000001", "ТНВЭД-2022", "c, ", "01.01.2018", "01.01.2100"}));
    {
        const CalcContext::TSession run;
        EXPECT_EQ(viaChain(), outside);
        EXPECT_EQ(viaChain(), outside);
    }

    // Flag rows keep their flag through the memo.
    const std::vector<CustType::TDDMinMaxKodePrimFlagRec> flags = {
        {"01.01.2018", "01.01.2100", "8501", "8501999999", QStringLiteral("A"), "**"}};
    // Flag tables have their own way of replacing rows, apart from the one for dated tables used
    // above.
    acts::ReplaceFlagTableRows(tables::ArrImpEx::ArrPkm43_30012021_Pr2, flags);
    // The question is put twice with new outputs, so the second round cannot pass on values left
    // by the first.
    for (int i = 0; i < 2; ++i) {
        QString sc, st, p, s2, e2, flag;
        EXPECT_TRUE(CheckArrOfTDDMinMaxKodePrimFlagRec(
            acts::FlagTable(tables::ArrImpEx::ArrPkm43_30012021_Pr2), QStringLiteral("8501101000"),
            D("01.01.2020"), sc, st, p, s2, e2, flag));
        EXPECT_EQ(flag, QStringLiteral("**")) << i;
        EXPECT_EQ(p, QStringLiteral("A, ")) << i;
    }
}

// The range test must agree with the comparison operators of QString, which go by UTF-16 units.
// The emoji starts with the unit D83D and so sorts below FF01, although its code point is higher;
// a comparison by code points would give the other order.
TEST_F(ActsTest, CodeRangeTestKeepsTheOrderOfQString) {
    const QString texts[] = {QString(),
                             QStringLiteral("0"),
                             QStringLiteral("01"),
                             QStringLiteral("0101"),
                             QStringLiteral("0101999999"),
                             QStringLiteral("0102"),
                             QStringLiteral("440341000 "),
                             QStringLiteral("4403410001"),
                             QStringLiteral("841460000*"),
                             QStringLiteral("8414600005"),
                             QStringLiteral("87а"), // Cyrillic letter
                             QString::fromUtf16(u"87\uFF01"),
                             QString::fromUtf16(u"87\U0001F600")}; // a surrogate pair
    // Tries all 13 x 13 x 13 combinations, 2197 in total, with null strings and with lower bounds
    // above the upper one, where no code may be in range.
    for (const QString& code : texts)
        for (const QString& mn : texts)
            for (const QString& mx : texts)
                EXPECT_EQ(CodeInRange(code, mn, mx), !(code < mn) && !(code > mx))
                    << code.toStdString() << " in " << mn.toStdString() << ".." << mx.toStdString();
}

// The aggregator scans a table member's table with its own scanner (RunScanner, whose answers it
// keeps from run to run) and sets the member up from that answer; the member's builder called on
// its own asks its table through the builders' matchers (MatchFallback, MatchExact, MatchFlag, on
// a cleared CheckOut). Both must find the same rows and give the same outputs, for every kind of
// table, outside a calculation session and inside one, with answers kept over changing codes.
TEST_F(ActsTest, TheAggregatorsScanAnswersAsTheBuildersOwnMatchers) {
    const acts::DatedTableName& datedName = tables::ArrImp::ArrPP3438_18122017;
    const acts::FlagTableName& flagName = tables::ArrImpEx::ArrPkm43_30012021_Pr2;
    // The first two rows overlap, to test the joining of notes and which row gives dates and flag.
    // The next two hold one code each, for the chain, and the last has an empty end, which counts
    // as today.
    const std::vector<CustType::TDDMinMaxKodePrimFlagRec> flagRows = {
        {"01.01.2018", "31.12.2030", "2805", "2805999999", QStringLiteral("a"), "**"},
        {"01.02.2018", "01.01.2100", "280519", "2805199999", QStringLiteral("b"), "***"},
        {"01.01.2018", "01.01.2100", "8502100000", "8502100000", {}, "*"},
        {"01.01.2018", "01.01.2100", "8503100000", "8503100000", QStringLiteral("c"), "1"},
        {"01.01.2020", "", "7401", "7401999999", QStringLiteral("open"), "2"}, // ends today
    };
    std::vector<CustType::TDDMinMaxKodePrimRec> datedRows;
    // The dated table gets the same rows without the flag, so the three kinds of matcher are
    // compared on equal data and differ only in how they walk the chain.
    for (const auto& r : flagRows)
        datedRows.push_back({r.SDate, r.EDate, r.MinKod, r.MaxKod, r.Prim});
    FixtureRows(datedName, datedRows);
    acts::ReplaceFlagTableRows(flagName, flagRows);
    const acts::TActTable dated = acts::DatedTable(datedName);
    const acts::TActFlagTable flag = acts::FlagTable(flagName);

    // Per matcher: nullptr for a miss, "" for a hit of the code itself, else the substitute code.
    struct Case {
        const char* what;
        const char* code;
        const char* date;
        std::vector<CustType::TAllSubstCodesRec> chain;
        const char* fallback;
        // The exact matcher does not look at the chain, so this is either a miss or "", never a
        // substitute.
        const char* exact;
        const char* flag;
    };
    // The chain cases set the two walks apart. With 9000000002 and 8502100000 in the first entry
    // and 2805110000 in the second, the fallback goes on to the 2017 code and stops there. The
    // flag matcher skips that code, because the entry has a 2022 one, and finds 2805110000 in the
    // second entry.
    const std::vector<Case> cases = {
        {"two rows, the second one's dates and flag", "2805190000", "01.01.2020", {}, "", "", ""},
        {"one of the same rows", "2805110000", "01.01.2020", {}, "", "", ""},
        {"the first row has ended", "2805190000", "01.01.2031", {}, "", "", ""},
        {"a 2022 code of the chain, after one that misses",
         "9000000000",
         "01.01.2020",
         {Chain("9000000000", "9000000001;2805110000")},
         "2805110000",
         nullptr,
         "2805110000"},
        {"a 2017 code behind a 2022 code",
         "9000000000",
         "01.01.2020",
         {Chain("9000000000", "9000000001", "8502100000")},
         "8502100000",
         nullptr,
         nullptr},
        {"a 2017 code of an entry without a 2022 code",
         "9000000000",
         "01.01.2020",
         {Chain("9000000000", "", "8502100000")},
         "8502100000",
         nullptr,
         "8502100000"},
        {"a 2012 code",
         "9000000000",
         "01.01.2020",
         {Chain("9000000000", "", "", "8503100000")},
         "8503100000",
         nullptr,
         nullptr},
        {"the fallback stops in the first entry, the flag scan in the second",
         "9000000000",
         "01.01.2020",
         {Chain("9000000000", "9000000002", "8502100000"), Chain("9000000000", "2805110000")},
         "8502100000",
         nullptr,
         "2805110000"},
        {"the code itself before its chain",
         "2805190000",
         "01.01.2020",
         {Chain("2805190000", "8502100000")},
         "",
         "",
         ""},
        {"a row that ends today", "7401000000", "17.01.2026", {}, "", "", ""},
        {"and not the day after", "7401000000", "18.01.2026", {}, nullptr, nullptr, nullptr},
        {"no row and no chain", "1111111111", "01.01.2020", {}, nullptr, nullptr, nullptr},
    };

    // Gathers the outputs into one list, so that a difference in any of them fails and the message
    // shows them side by side.
    const auto fields = [](const acts::CheckOut& o) {
        return QStringList{o.SubstCode, o.SubstTnved, o.Prim, o.StartDate, o.EndDate, o.Flag};
    };
    // The aggregator's answers, one per table, kept from case to case and from pass to pass.
    RunAnswer keptFallback, keptExact, keptFlag;
    const auto compare = [&](const Case& c, const char* pass) {
        const QString code = QString::fromLatin1(c.code);
        const TDateTime day = D(c.date);
        // A scanner is tied to one code and one day, so each case makes its own; only the kept
        // answers pass from one case to the next.
        RunScanner scanner(code, day);
        struct Kind {
            const char* name;
            const char* expected;
            std::function<bool(acts::CheckOut&)> own;
            std::function<bool()> scan;
            // A reference, because the answer is filled when the scan runs, after this list has
            // been built; a copy would still hold the earlier state.
            RunAnswer& kept;
        };
        // The functions hold references to the code, the day and the scanner of this call, so they
        // must be run before it returns, as the loop below does.
        const Kind kinds[] = {
            {"fallback", c.fallback, [&](acts::CheckOut& o) { return MatchFallback(dated, code, day, o); },
             [&] { return scanner.Fallback(dated, keptFallback); }, keptFallback},
            {"exact", c.exact, [&](acts::CheckOut& o) { return MatchExact(dated, code, day, o); },
             [&] { return scanner.Exact(dated, keptExact); }, keptExact},
            {"flag", c.flag, [&](acts::CheckOut& o) { return MatchFlag(flag, code, day, o); },
             [&] { return scanner.Flag(flag, keptFlag); }, keptFlag},
        };
        for (const Kind& k : kinds) {
            const std::string where = std::string(pass) + ", " + k.name + ": " + c.what;
            // A new object for each matcher, because the builders' matchers expect cleared
            // outputs, while the scanner is deliberately given an answer already used for other
            // codes.
            acts::CheckOut own;
            const bool ownFound = k.own(own);
            const bool scanFound = k.scan();
            EXPECT_EQ(ownFound, k.expected != nullptr) << where;
            EXPECT_EQ(scanFound, ownFound) << where;
            // After a miss the outputs are not compared: only the result is agreed between the two
            // sides, and a kept answer may still hold something from before.
            if (!ownFound || !scanFound)
                continue;
            // An empty expected code also checks that a hit of the code itself names no
            // substitute, even when a chain is present.
            EXPECT_EQ(own.SubstCode, QString::fromLatin1(k.expected)) << where;
            EXPECT_EQ(fields(k.kept.Out), fields(own)) << where;
        }
    };
    for (const Case& c : cases) {
        CustVars::ArrAllSubstCodes = c.chain;
        compare(c, "outside a session");
    }
    // Repeats the cases with the answers still kept from the first pass. The chain is set before
    // the session opens, and each case has a session of its own, so the chain does not change
    // while one is open.
    for (const Case& c : cases) {
        CustVars::ArrAllSubstCodes = c.chain;
        const CalcContext::TSession session;
        compare(c, "inside a session");
    }
}
