// The member template's shapes: layouts and their slots, dated variants that replace the text or the
// layout, members without a check, and the first-hit, undated, inline and exclusion matchers, each
// with a check window.

#include "ActsTestSupport.h"

#include "acts/ActTemplate.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CustConst.h"

using namespace CustType;
using acts::LayoutItem;
using acts::Slot;

namespace {

// Fixture tables that only these tests fill; the shapes table is read as several kinds.
const QString kTable = QStringLiteral("Fixture.ArrShapes");
const QString kExcluded = QStringLiteral("Fixture.ArrExcluded");
const QString kFito = QStringLiteral("Fixture.ArrFito");

// The first two rows meet at the turn of 2020 and share the range 2805 to 2805999999. The third
// lies inside both, for 2805100000 alone and without a note, so that code has two applying rows on
// a day from 2018 on, while 2805200000 has one. Their order matters to the tests of the first and
// the last applying row.
const std::vector<TDDMinMaxKodePrimRec> kRows = {
    Row("01.01.2018", "31.12.2019", "2805", "2805999999", QStringLiteral("первая")),
    Row("01.01.2020", "01.01.2100", "2805", "2805999999", QStringLiteral("вторая")),
    Row("01.01.2018", "01.01.2100", "2805100000", "2805100000"),
};

// The default descriptor, which a test changes where it needs to. Closing begins with the bracket
// that ends the notes, so the default layout joins "Товар ", "[первая, ", "] попадает в " and
// "Перечень".
acts::MemberDescriptor member(acts::MatcherKind matcher = acts::MatcherKind::Fallback) {
    acts::MemberDescriptor d;
    d.Builder = QStringLiteral("StrForCheckArrShapes");
    d.Check = QStringLiteral("CheckArrShapes");
    d.Table = kTable;
    d.Matcher = matcher;
    d.LeadIn = QStringLiteral("Товар ");
    d.Closing = QStringLiteral("] попадает в ");
    d.Text = QStringLiteral("Перечень");
    d.Record.DocNo = QStringLiteral("1");
    return d;
}

// Builds the whole text for a code. SessionContext gets no date, so DateOfCalc has to be set
// before it is called, and it keeps that day after the return. The lambda sends the template's
// question to the table check of the same descriptor, which it holds by reference.
QString run(const acts::MemberDescriptor& d, const char* code, const char* date) {
    CustVars::DateOfCalc = D(date);
    const acts::BuildContext ctx = acts::SessionContext(QString::fromLatin1(code), gisHtmlString);
    return acts::RunTemplate(d, ctx, [&d](TDateTime day, const QString& c, acts::CheckOut& o) {
        return acts::RunTableCheck(d, day, c, o);
    });
}

// Asks the matcher alone, with the date passed straight in and DateOfCalc untouched. The answer is
// gathered in a fresh CheckOut and copied out on a miss as well, so the caller does not see values
// of an earlier call.
bool check(const acts::MemberDescriptor& d, const char* code, const char* date,
           acts::CheckOut* out = nullptr) {
    acts::CheckOut o;
    const bool r = acts::RunTableCheck(d, D(date), QString::fromLatin1(code), o);
    if (out)
        *out = o;
    return r;
}

} // namespace

TEST_F(ActsTest, LayoutSlotsInTheirOrder) {
    acts::ReplaceTableRows(acts::DescribedTable(kTable), kRows);
    // 9999000000 is in no row and can match only through 2805200000, to which a single row applies
    // on 01.06.2020, hence the one note "вторая, ".
    CustVars::ArrAllSubstCodes = {Chain("9999000000", "2805200000")};
    acts::MemberDescriptor d = member();
    // The items come out in the order of this array, so the lead-in can stand near the end. Notes
    // brings its brackets and the closing phrase with it, whereas Prim gives the bare notes with
    // their trailing comma.
    const LayoutItem layout[] = {{Slot::Text, {}},
                                 {Slot::Literal, QStringLiteral(" с ")},
                                 {Slot::StartDate, {}},
                                 {Slot::Literal, QStringLiteral(" по ")},
                                 {Slot::EndDate, {}},
                                 {Slot::Literal, QStringLiteral(": ")},
                                 {Slot::Prim, {}},
                                 {Slot::SubstTrim, {}},
                                 {Slot::Literal, QStringLiteral("|")},
                                 {Slot::Subst, {}},
                                 {Slot::Notes, {}},
                                 {Slot::LeadIn, {}},
                                 {Slot::Literal, CustConst::StartCalc76Date}};
    d.Layout = layout;
    // Through the chain: the prefix with and without its trailing blank, the notes raw and in brackets.
    EXPECT_EQ(run(d, "9999000000", "01.06.2020"),
              QStringLiteral(
                  "Перечень с 01.01.2020 по 01.01.2100: вторая, (через код соответствия <b>2805 20 000 "
                  "0</b> ТНВЭД-2022)|(через код соответствия <b>2805 20 000 0</b> ТНВЭД-2022) [вторая, ] "
                  "попадает в Товар ") +
                  CustConst::StartCalc76Date);
    // The code itself: no prefix; the dates are those of the last applying row, which has no note.
    EXPECT_EQ(run(d, "2805100000", "01.06.2019"),
              QStringLiteral("Перечень с 01.01.2018 по 01.01.2100: первая, |[первая, ] попадает в Товар ") +
                  CustConst::StartCalc76Date);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
    EXPECT_TRUE(
        CustVars::ArrTnvedCodeInfoRec.back().InfoStr.startsWith(QStringLiteral("Перечень с 01.01.2018")));
}

TEST_F(ActsTest, FlagSlotTakesItsSentenceFromTheMemberMapOrARoutine) {
    const std::vector<TDDMinMaxKodePrimFlagRec> rows = {
        {QStringLiteral("01.01.2018"),
         QStringLiteral("01.01.2100"),
         QStringLiteral("01"),
         QStringLiteral("0199999999"),
         {},
         QStringLiteral("*")},
        {QStringLiteral("01.01.2018"),
         QStringLiteral("01.01.2100"),
         QStringLiteral("02"),
         QStringLiteral("0299999999"),
         {},
         QStringLiteral("1")},
    };
    acts::ReplaceFlagTableRows(acts::DescribedTable<tables::TDDMinMaxKodePrimFlagRec>(kTable), rows);
    acts::MemberDescriptor d = member(acts::MatcherKind::Flag);
    const LayoutItem layout[] = {{Slot::Text, {}}, {Slot::Literal, QStringLiteral(" ")}, {Slot::Flag, {}}};
    d.Layout = layout;
    const acts::FlagSentence map[] = {{QStringLiteral("*"), QStringLiteral("декларация")}};
    // Three fields: a routine's name, a flag map and a default sentence. The map knows "*" alone,
    // so the flag "1" of heading 02 takes the default "сертификат".
    d.Flags = {{}, map, QStringLiteral("сертификат")};
    EXPECT_EQ(run(d, "0100000000", "01.01.2020"), QStringLiteral("Перечень декларация"));
    EXPECT_EQ(run(d, "0200000000", "01.01.2020"), QStringLiteral("Перечень сертификат"));
    // With a routine named, the sentence comes from it, and the map and the default stay empty.
    // The same flag "*" gives the declaration sentence here and the certification one with the
    // routine below, so the name decides.
    d.Flags = {QStringLiteral("GetStrFromFlag"), {}, {}};
    EXPECT_EQ(
        run(d, "0100000000", "01.01.2020"),
        QStringLiteral("Перечень (Соответствия продукции осуществляется путем декларирования соответствия)"));
    d.Flags = {QStringLiteral("GetStrFromFlag_ArrPkm43_30012021"), {}, {}};
    EXPECT_EQ(run(d, "0100000000", "01.01.2020"),
              QStringLiteral("Перечень (Соответствие продукции подтверждается сертификацией)"));
}

TEST_F(ActsTest, VariantsReplaceTextAndLayoutInFileOrderAndAppendAfterwards) {
    acts::ReplaceTableRows(acts::DescribedTable(kTable), kRows);
    acts::MemberDescriptor d = member();
    const LayoutItem fixed[] = {{Slot::Text, {}}};
    acts::RecordVariant vs[3];
    vs[0].Window = {QStringLiteral("01.01.2020"), {}};
    vs[0].ReplacesText = true;
    vs[0].Text = QStringLiteral("Новый перечень");
    // Unlike Text, TextAfter adds up: on 01.06.2021 the first and second variants both apply and
    // the text ends in " (1) (2)".
    vs[0].TextAfter = QStringLiteral(" (1)");
    vs[1].Window = {QStringLiteral("01.01.2021"), {}};
    vs[1].ReplacesLayout = true;
    vs[1].Layout = fixed;
    vs[1].TextAfter = QStringLiteral(" (2)");
    vs[1].ReplacesPayNoSet = true;
    vs[1].PayNoSet = {Pay20};
    vs[2].Window = {QStringLiteral("01.01.2022"), QStringLiteral("01.01.2023")};
    // This variant replaces the text but not the layout, so on 01.06.2022 the layout of the second
    // variant still stands. The suffixes gathered before it follow the new text: "Третий перечень
    // (1) (2)".
    vs[2].ReplacesText = true;
    vs[2].Text = QStringLiteral("Третий перечень");
    vs[2].ReplacesRecord = true;
    vs[2].Record.DocNo = QStringLiteral("3");
    d.Variants = vs;

    struct Case {
        const char* date;
        QString text;
        const char* docNo;
        bool pay20;
    };
    const std::vector<Case> cases = {
        {"31.12.2019", QStringLiteral("Товар [первая, ] попадает в Перечень"), "1", false},
        {"01.06.2020", QStringLiteral("Товар [вторая, ] попадает в Новый перечень (1)"), "1", false},
        {"01.06.2021", QStringLiteral("Новый перечень (1) (2)"), "1", true},
        // The record of a later variant drops the payments an earlier one set.
        {"01.06.2022", QStringLiteral("Третий перечень (1) (2)"), "3", false},
        {"01.06.2023", QStringLiteral("Новый перечень (1) (2)"), "1", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(d, "2805000000", c.date), c.text) << c.date;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.back().DocNo, QString::fromLatin1(c.docNo)) << c.date;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.back().PayNoSet.contains(Pay20), c.pay20) << c.date;
    }
}

TEST_F(ActsTest, MemberWithoutCheckMatchesInlineAndRegistersNoCheck) {
    static const acts::CodeRange codes[] = {{QStringLiteral("8703210000"), QStringLiteral("8703210000")}};
    static const acts::MemberDescriptor d = [] {
        acts::MemberDescriptor m = member(acts::MatcherKind::Codes);
        m.Builder = QStringLiteral("StrForFixtureNoCheck");
        m.Check.clear();
        m.Table.clear();
        m.NoCheck = true;
        m.Codes = codes;
        return m;
    }();
    auto& reg = acts::Registry::instance();
    reg.addMember(d);
    CustVars::DateOfCalc = D("01.01.2020");
    // With no check there are no notes, and the closing phrase with its bracket stays out too:
    // "Товар " and "Перечень" meet directly.
    EXPECT_EQ(acts::CallBuilder(d.Builder, QStringLiteral("8703210000"), gisHtmlString),
              QStringLiteral("Товар Перечень"));
    EXPECT_EQ(acts::CallBuilder(d.Builder, QStringLiteral("8703210001"), gisHtmlString), QString());
    EXPECT_EQ(reg.check(QString()), nullptr);
    EXPECT_EQ(reg.check(QStringLiteral("CheckFixtureNoCheck")), nullptr);
    // The registry is a shared instance, so the member is taken out again for the tests that
    // follow. The checks above are EXPECT lines, which do not leave the function on failure, so
    // this line is still reached.
    reg.removeBuilder(d.Builder);
}

TEST_F(ActsTest, FirstHitTakesTheFirstApplyingRowWithoutChain) {
    acts::ReplaceTableRows(acts::DescribedTable(kTable), kRows);
    // The chain leads to a code that the table holds. The default matcher would follow it, as the
    // layout test shows, whereas First must not.
    CustVars::ArrAllSubstCodes = {Chain("9999000000", "2805200000")};
    const acts::MemberDescriptor d = member(acts::MatcherKind::First);
    acts::CheckOut o;
    // On this day the second and third rows both apply; the second stands earlier in the table and
    // supplies the note and the dates. ASSERT is used because the out-values mean nothing after a
    // miss.
    ASSERT_TRUE(check(d, "2805100000", "01.06.2020", &o));
    EXPECT_EQ(o.Prim, QStringLiteral("вторая, ")); // the first applying row alone
    EXPECT_EQ(o.StartDate, QStringLiteral("01.01.2020"));
    EXPECT_FALSE(check(d, "9999000000", "01.06.2020")); // no fallback through the chain
}

TEST_F(ActsTest, FirstHitOverRateRowsFollowsTheRateDateRule) {
    auto rate = [](const char* s, const char* e, const char* mn, const char* note) {
        TRatePp393_12102022Rec r;
        r.SDate = QString::fromLatin1(s);
        r.EDate = QString::fromLatin1(e);
        r.MinKod = QString::fromLatin1(mn);
        // The upper bound is the lower one padded with nines to ten characters: "0901" gives
        // "0901999999". The lower bound may therefore have at most ten.
        r.MaxKod = r.MinKod + QString(10 - r.MinKod.size(), u'9');
        r.Note = QString::fromUtf8(note);
        return r;
    };
    // Two rows cover 6201 and the earlier one cannot apply, so "одежда" shows that the matcher
    // passes over it instead of stopping at the first row whose codes fit.
    const std::vector<TRatePp393_12102022Rec> rows = {
        rate("01.01.2023", "", "0901", "кофе"),       // open-ended
        rate("01.01.2023", "31.13.2025", "3303", ""), // unreadable end: never applies
        rate("", "01.01.2100", "6201", ""),           // empty start: never applies
        rate("01.01.2023", "01.01.2100", "6201", "одежда"),
    };
    acts::ReplaceRecords(acts::DescribedTable<tables::TRatePp393_12102022Rec>(kTable), rows);
    const acts::MemberDescriptor d = member(acts::MatcherKind::First);
    struct Case {
        const char* code;
        const char* date;
        bool found;
        QString prim;
    };
    const std::vector<Case> cases = {
        {"0901110000", "01.01.2023", true, QStringLiteral("кофе, ")},
        {"0901110000", "01.01.2300", true, QStringLiteral("кофе, ")},
        {"0901110000", "31.12.2022", false, {}},
        {"3303001000", "01.06.2024", false, {}},
        {"6201000000", "01.06.2024", true, QStringLiteral("одежда, ")},
    };
    for (const Case& c : cases) {
        acts::CheckOut o;
        EXPECT_EQ(check(d, c.code, c.date, &o), c.found) << c.code << " " << c.date;
        EXPECT_EQ(o.Prim, c.prim) << c.code;
    }
}

TEST_F(ActsTest, UndatedInlineAndPrefixMatchersWithWindowsAndExclusions) {
    // These rows have no dates, so a limit in time has to come from the member's CheckWindow. The
    // first row has a note, "скот", yet the matcher must return none.
    const std::vector<TMinMaxKodePrimRec> undated = {
        {QStringLiteral("0102"), QStringLiteral("0102999999"), QStringLiteral("скот")},
        {QStringLiteral("8703210000"), QStringLiteral("8703230000"), {}},
    };
    acts::ReplaceRecords(acts::DescribedTable<tables::TMinMaxKodePrimRec>(kTable), undated);
    const std::vector<TMinMaxKodeRec> excluded = {
        {QStringLiteral("8703220000"), QStringLiteral("8703220000")}};
    acts::ReplaceRecords(acts::DescribedTable<tables::TMinMaxKodeRec>(kExcluded), excluded);

    static const acts::CodeRange codes[] = {{QStringLiteral("0101210000"), QStringLiteral("0101210000")},
                                            {QStringLiteral("8701"), QStringLiteral("8701999999")}};
    static const QString prefixes[] = {QStringLiteral("01"), QStringLiteral("2805")};
    static const QString excludedPrefixes[] = {QStringLiteral("0103")};
    static const acts::CodeRange excludedCodes[] = {
        {QStringLiteral("8701100000"), QStringLiteral("8701109999")}};

    // The three members differ in where their codes come from: a table without dates, inline
    // ranges and inline prefixes. Table is cleared for the last two. Each also shows another form
    // of exclusion, by table, by ranges and by prefixes.
    acts::MemberDescriptor undatedMember = member(acts::MatcherKind::UndatedFirst);
    undatedMember.CheckWindow = {QStringLiteral("01.01.2018"), {}};
    undatedMember.Exclude.Table = kExcluded;
    acts::MemberDescriptor codesMember = member(acts::MatcherKind::Codes);
    codesMember.Table.clear();
    codesMember.Codes = codes;
    // The end of a window is the first refused day: 31.12.2019 passes and 01.01.2020 does not. A
    // table row's end date works the other way and still counts, as the row ending 31.12.2019
    // shows in the variants test.
    codesMember.CheckWindow = {{}, QStringLiteral("01.01.2020")};
    codesMember.Exclude.Codes = excludedCodes;
    acts::MemberDescriptor prefixMember = member(acts::MatcherKind::Prefixes);
    prefixMember.Table.clear();
    prefixMember.Prefixes = prefixes;
    prefixMember.Exclude.Prefixes = excludedPrefixes;

    struct Case {
        const acts::MemberDescriptor* d;
        const char* code;
        const char* date;
        bool found;
    };
    // An exclusion wins over a match: 8703220000 lies between the bounds 8703210000 and
    // 8703230000, 8701100500 lies in heading 8701, and 0103000000 begins with the "01" of the
    // prefix member, yet all three are refused.
    const std::vector<Case> cases = {
        {&undatedMember, "0102100000", "01.01.2018", true},
        {&undatedMember, "0102100000", "31.12.2017", false}, // before the window
        {&undatedMember, "8703230000", "01.01.2030", true},  // open end
        {&undatedMember, "8703220000", "01.01.2030", false}, // excluded by the list
        {&undatedMember, "0103000000", "01.01.2030", false},
        {&codesMember, "0101210000", "31.12.2019", true},
        {&codesMember, "0101210000", "01.01.2020", false}, // the window ends
        {&codesMember, "0101210001", "31.12.2019", false},
        {&codesMember, "8701", "01.01.2019", true}, // the range bound itself
        {&codesMember, "8701200000", "01.01.2019", true},
        {&codesMember, "8701100500", "01.01.2019", false}, // excluded range
        {&prefixMember, "0106000000", "01.01.2019", true},
        {&prefixMember, "2805100000", "01.01.2019", true},
        {&prefixMember, "2806000000", "01.01.2019", false},
        {&prefixMember, "0103000000", "01.01.2019", false}, // excluded prefix
    };
    for (const Case& c : cases) {
        acts::CheckOut o;
        EXPECT_EQ(check(*c.d, c.code, c.date, &o), c.found) << c.code << " " << c.date;
        EXPECT_TRUE(o.Prim.isEmpty()) << c.code; // none of them returns notes
    }
}

TEST_F(ActsTest, ExclusionByDatedTableHoldsOnlyOnItsDates) {
    acts::ReplaceTableRows(acts::DescribedTable(kTable), kRows);
    // The range ends at 2805199999, so it takes in 2805100000 and leaves 2805200000 out. kRows
    // holds both codes on these days, which means that a refusal comes from the exclusion.
    const std::vector<TDDMinMaxKodePrimRec> fito = {Row("18.04.2025", "01.01.2100", "2805", "2805199999")};
    acts::ReplaceTableRows(acts::DescribedTable(kFito), fito);
    acts::MemberDescriptor d = member();
    d.Exclude.Table = kFito;
    EXPECT_TRUE(check(d, "2805100000", "17.04.2025"));
    EXPECT_FALSE(check(d, "2805100000", "18.04.2025"));
    EXPECT_TRUE(check(d, "2805200000", "18.04.2025"));
}
