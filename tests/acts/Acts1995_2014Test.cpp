// Members of the acts of 1995 to 2014 that other subsystems call directly: free-trade withdrawals,
// the most-favoured-nation lists, banknotes and the certification list.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

#include "acts/ActAggregator.h"
#include "acts/Acts1995_2014.h"
#include "foundation/CustConst.h"

using namespace CustType;

namespace {

// Fills the fields in the order start date, end date, country, lowest code, highest code, and
// leaves the sixth one empty. The dates stay text here, which lets a test pass in a date that
// cannot be read.
TCutFreeZRec freeRow(const char* s, const char* e, const char* country, const char* mn, const char* mx) {
    return {QString::fromLatin1(s),  QString::fromLatin1(e),  QString::fromLatin1(country),
            QString::fromLatin1(mn), QString::fromLatin1(mx), QString()};
}

// Fixture rows shaped like the protocols' table: a tobacco heading of Russia, a span of Ukraine,
// the wide row of Tajikistan and a sugar heading of Turkmenistan.
const std::vector<TCutFreeZRec> kFreeRows = {
    freeRow("13.11.1992", "31.12.2020", "643", "2402", "2402999999"),
    freeRow("18.04.1997", "25.06.2004", "804", "3002", "3004999999"),
    freeRow("01.01.2000", "01.01.2100", "762", "01", "7306999999"),
    freeRow("25.02.2025", "01.01.2100", "795", "1701", "1701999999"),
};

// Puts kFreeRows in place of the built-in withdrawal rows before each test. The base fixture is
// set up first and torn down last, so the replacement happens wholly within its lifetime. A test
// that needs other rows calls ReplaceCutFreeZoneRows again in its body.
class FreeZoneTest : public ActsTest {
protected:
    void SetUp() override {
        ActsTest::SetUp();
        acts::ReplaceCutFreeZoneRows(kFreeRows);
    }
    void TearDown() override {
        // Drops the replaced rows so that a later test, such as the one over the built-in rows,
        // does not read this fixture's data.
        acts::ClearTableReplacements();
        ActsTest::TearDown();
    }
};

// Takes code, country and date in the order the case tables list them, while the checked function
// wants the date first.
bool cut(const char* code, const char* country, const char* date) {
    return SotFun::CheckGoodsCutFromFreeZona(D(date), QString::fromLatin1(code),
                                             QString::fromLatin1(country));
}

} // namespace

TEST_F(FreeZoneTest, WithdrawalNeedsTheExactCountryAndARowInForce) {
    struct Case {
        const char* code;
        const char* country;
        const char* date;
        bool result;
    };
    // The code bounds are inclusive as well and may be shorter than the code. Read as text,
    // 0101210000 lies above the lower bound "01", 7306999999 equals the upper bound of the 762 row
    // and holds, and 7307000000 lies just past it and fails.
    const std::vector<Case> cases = {
        {"2402201000", "643", "31.12.2020", true},   {"2402201000", "643", "01.01.2021", false},
        {"2402201000", "643", "12.11.1992", false},  {"2402201000", "398", "31.12.2020", false},
        {"2402201000", "643 ", "31.12.2020", false}, {"3003100000", "804", "25.06.2004", true},
        {"3003100000", "804", "26.06.2004", false},  {"0101210000", "762", "01.01.2000", true},
        {"7306999999", "762", "17.01.2026", true},   {"7307000000", "762", "17.01.2026", false},
        {"0101210000", "762", "31.12.1999", false},  {"1701140000", "795", "24.02.2025", false},
        {"1701140000", "795", "25.02.2025", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cut(c.code, c.country, c.date), c.result) << c.code << " " << c.country << " " << c.date;
    // All dates in kFreeRows can be read, so no case may leave a message.
    EXPECT_TRUE(ui.shown.empty());
}

// The built-in rows, with no fixture in their place.
TEST_F(ActsTest, BuiltInWithdrawalRowsAndListHoldTheirCodes) {
    // Three pairs of a hit and a miss. The first pair keeps the date and changes the code, the
    // other two keep the code and change the date, so each pair shows one bound of a built-in row.
    EXPECT_TRUE(cut("0101210000", "762", "01.01.2000"));
    EXPECT_FALSE(cut("7307000000", "762", "01.01.2000"));
    EXPECT_TRUE(cut("7103100000", "804", "25.06.2004"));
    EXPECT_FALSE(cut("7103100000", "804", "26.06.2004"));
    EXPECT_TRUE(cut("1701991005", "643", "13.11.1992"));
    EXPECT_FALSE(cut("1701991005", "643", "01.01.2021"));
    EXPECT_TRUE(ui.shown.empty());

    // The builder takes no date argument and reads this global instead. 01.07.2009 is the last day
    // on which this list holds; OwnListMembersHoldInTheirPeriodsOnly checks the same limit with a
    // list of its own.
    CustVars::DateOfCalc = D("01.07.2009");
    EXPECT_FALSE(acts::CallBuilder(acts::builders::StrForCheckIsPKM216_26092008, QStringLiteral("4823200000"),
                                   gisHtmlString)
                     .isEmpty());
}

// The chain leads from 9999000000 to 2402201000, which the 643 row covers on 01.01.2010. The
// answer must still be false: this check looks only at the code it was given, unlike
// CheckIsSingapurRNBGoods, which follows the chain.
TEST_F(FreeZoneTest, EarlierEditionCodesAreNotTried) {
    CustVars::ArrAllSubstCodes = {Chain("9999000000", "2402201000", "2402201000", "2402201000")};
    EXPECT_FALSE(cut("9999000000", "643", "01.01.2010"));
}

// A date that cannot be read does not drop its row. It is taken as 01.01.2000, and a message names
// the bad field, SDate for the start and ESDate for the end.
TEST_F(FreeZoneTest, UnreadableRowDateIsReportedAndCountsAsFirstOf2000) {
    const std::vector<TCutFreeZRec> rows = {
        freeRow("xx.01.2000", "31.12.2000", "643", "2402", "2402999999"), // starts 01.01.2000
        freeRow("01.01.1999", "", "804", "3002", "3004999999"),           // ends 01.01.2000
    };
    // Replaces the rows that SetUp installed; TearDown clears these in the same way.
    acts::ReplaceCutFreeZoneRows(rows);
    EXPECT_TRUE(cut("2402201000", "643", "01.01.2000"));
    EXPECT_EQ(ui.messageTexts(),
              QStringList({QStringLiteral("Error in Check SDate in CheckGoodsCutFromFreeZona!")}));

    // The scan stops at the first applying row, so a bad later row is read only when reached.
    ui.clear();
    // On 31.12.1999 the first row has not started, so the scan goes on to the second one and two
    // messages appear. That second row belongs to country 804 while 643 is asked, which shows that
    // its end date is read even though the country does not match.
    EXPECT_FALSE(cut("2402201000", "643", "31.12.1999"));
    EXPECT_EQ(ui.messageTexts(),
              QStringList({QStringLiteral("Error in Check SDate in CheckGoodsCutFromFreeZona!"),
                           QStringLiteral("Error in Check ESDate in CheckGoodsCutFromFreeZona!")}));
    ui.clear();
    // The end date of the 804 row reads as 01.01.2000 and counts as its last day, so that day
    // holds and 02.01.2000 does not.
    EXPECT_TRUE(cut("3003100000", "804", "01.01.2000"));
    EXPECT_FALSE(cut("3003100000", "804", "02.01.2000"));
    EXPECT_EQ(ui.shown.front().type, platform::ui::MsgType::Plain);
}

// The builder has two results: the text it returns and a record it appends to
// CustVars::ArrTnvedCodeInfoRec. The test makes four calls without emptying the records in
// between, so the index of a record follows from the number of calls that found a withdrawal.
TEST_F(FreeZoneTest, BuilderTextAndRecordFollowTheCountry) {
    CustVars::DateOfCalc = D("01.06.2019");
    const QString html = SotFun::StrForCheckGoodsCutFromFreeZona(
        D("01.06.2019"), QStringLiteral("2402201000"), QStringLiteral("643"), gisHtmlString);
    EXPECT_EQ(html,
              QStringLiteral("Товар попадает под протокол об изъятии из режима свободной торговли между "
                             "Республикой Узбекистан и Российской Федерацией.<BR> Смотри <A "
                             "HRef=rq000835.htm>Приложение №1</A> к <A HRef=rq000834.htm>Протоколу об "
                             "изъятии из режима свободной торговли от 13.01.1993г.</A>"));
    // A fatal check, because the next line takes a reference to element 0, which an empty vector
    // does not have.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    const TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
    EXPECT_EQ(r.Kod, QStringLiteral("2402201000"));
    EXPECT_EQ(r.RegimTypeSet, TRegimTypeSet{rtImp});
    EXPECT_EQ(r.SpecialTypeSet, (TSpecialTypeSet{stSpecial, stIzjtie, stIzjtieImp}));
    EXPECT_TRUE(r.PayNoSet.empty());
    EXPECT_EQ(r.DocType, QStringLiteral("МД"));
    EXPECT_EQ(r.DocNo, QStringLiteral("Приложение № 1 к Протоколу"));
    EXPECT_EQ(r.DocDate, QStringLiteral("13.01.1993"));
    EXPECT_EQ(r.DocRef, QStringLiteral("RQ000835.htm"));
    // The record carries the same string that the caller got, tags included.
    EXPECT_EQ(r.InfoStr, html);
    EXPECT_TRUE(r.MuNo.isEmpty() && r.DocBaseNo.isEmpty() && r.DocBaseRef.isEmpty() &&
                r.G44DocName.isEmpty());

    // The Tajik title keeps its closing tag; the plain text drops the tags; gisNone still records.
    const QString text = SotFun::StrForCheckGoodsCutFromFreeZona(
        D("01.06.2019"), QStringLiteral("0101210000"), QStringLiteral("762"), gisTextString);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Товар попадает в ПЕРЕЧЕНЬ товаров, которые исключаются")));
    EXPECT_FALSE(text.contains(u'<'));
    // The form asked for affects the text only: the title in the record keeps its tag although
    // this call wanted plain text.
    EXPECT_TRUE(
        CustVars::ArrTnvedCodeInfoRec[1].DocTitle.contains(QStringLiteral("ТАДЖИКИСТАН</a> ОБ ИЗЪЯТИЯХ")));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].DocNo, QStringLiteral("Приложения к Протоколу № 2"));
    // An empty return says nothing by itself under gisNone, so the number of records tells the two
    // 804 calls apart. It stays at 2 for 2019 and grows to 3 for 2003, when the row was in force.
    EXPECT_TRUE(SotFun::StrForCheckGoodsCutFromFreeZona(D("01.06.2019"), QStringLiteral("3003100000"),
                                                        QStringLiteral("804"), gisNone)
                    .isEmpty());
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u); // withdrawn only up to 25.06.2004
    EXPECT_TRUE(SotFun::StrForCheckGoodsCutFromFreeZona(D("01.06.2003"), QStringLiteral("3003100000"),
                                                        QStringLiteral("804"), gisNone)
                    .isEmpty());
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[2].DocDate, QStringLiteral("18.04.1997"));
    // Although gisNone returns nothing, the record still gets its text here.
    // StrForCheckIsTehnOborud differs: in its earliest period the same form leaves InfoStr empty.
    EXPECT_FALSE(CustVars::ArrTnvedCodeInfoRec[2].InfoStr.isEmpty());
}

// Three different countries are passed, so a record for 643 can only come from the trade country,
// the fourth argument. With rgtAll the question is asked twice, hence two records and two mentions
// in the text.
TEST_F(FreeZoneTest, AggregatorAsksWithTheTradeCountryInBothBlocks) {
    CustVars::DateOfCalc = D("01.06.2019");
    const QString s = SotFun::GetStringOtherLawInfo(
        rgtAll, QStringLiteral("2402201000"), QStringLiteral("ИМ"), QStringLiteral("643"),
        QStringLiteral("156"), QStringLiteral("762"), gisHtmlString);
    int found = 0;
    // The comparison adds 1 for a matching record and 0 for another.
    for (const TTnvedCodeInfoRec& r : CustVars::ArrTnvedCodeInfoRec)
        found += r.DocRef == QLatin1String("RQ000835.htm");
    EXPECT_EQ(found, 2);
    EXPECT_EQ(s.count(QStringLiteral("Российской Федерацией")), 2);

    // Now 643 stands in both other country arguments and 156 in the trade one, and no withdrawal
    // may be recorded. The loop looks at all the records, so it also relies on the aggregator
    // dropping the two that the first call left behind.
    SotFun::GetStringOtherLawInfo(rgtImp, QStringLiteral("2402201000"), QStringLiteral("ИМ"),
                                  QStringLiteral("156"), QStringLiteral("643"), QStringLiteral("643"),
                                  gisHtmlString);
    for (const TTnvedCodeInfoRec& r : CustVars::ArrTnvedCodeInfoRec)
        EXPECT_NE(r.DocType, QStringLiteral("МД"));
}

// The code must equal 4907003000 in full: both a changed last digit and a code one digit short are
// refused. The regime only has to contain the capital letters ИМ somewhere, so "РИМ" passes, while
// "им40" and an empty regime fail.
TEST_F(ActsTest, BanknoteImportNeedsTheCodeAndAnImportRegime) {
    struct Case {
        const char* code;
        const char* regime;
        bool result;
    };
    const std::vector<Case> cases = {
        {"4907003000", "ИМ40", true}, {"4907003000", "ИМ", true},    {"4907003000", "ЭК10", false},
        {"4907003000", "", false},    {"4907003001", "ИМ40", false}, {"490700300", "ИМ40", false},
        {"4907003000", "РИМ", true},  {"4907003000", "им40", false},
    };
    // The codes are plain digits, for which Latin-1 is enough; the regimes are Cyrillic and have
    // to be decoded as UTF-8.
    for (const Case& c : cases)
        EXPECT_EQ(SotFun::CheckIsVvozValuta(QString::fromLatin1(c.code), QString::fromUtf8(c.regime)),
                  c.result)
            << c.code << " " << c.regime;
}

// Each list answers for one country of origin, 364 for the first and 702 for the second. The
// middle cases ask with a code and a date that the list does hold but with the other list's
// country, so the country alone causes the refusal.
TEST_F(ActsTest, MostFavouredNationListsGateOnTheCountryOfOrigin) {
    const std::vector<TDDMinMaxKodePrimRec> iran = {Row("07.01.2008", "30.06.2020", "0806", "0806999999")};
    const std::vector<TDDMinMaxKodePrimRec> singapur = {
        Row("07.01.2008", "01.01.2100", "8471", "8471999999")};
    acts::ReplaceTableRows(tables::ArrImp::ArrIranRNBGoods, iran);
    acts::ReplaceTableRows(tables::ArrImp::ArrSingapurRNBGoods, singapur);
    // Filled by the checks: the code that matched, the edition it belongs to, the notes, and the
    // start and end dates of the row. One set serves all the calls, so a value is worth reading
    // only right after the call that succeeded.
    QString sc, st, prim, sd, ed;
    EXPECT_TRUE(SotFun::CheckIsIranRNBGoods(QStringLiteral("364"), QStringLiteral("0806201000"),
                                            D("01.01.2015"), sc, st, prim, sd, ed));
    EXPECT_EQ(ed, QStringLiteral("30.06.2020"));
    // The day after the row's last day, 30.06.2020.
    EXPECT_FALSE(SotFun::CheckIsIranRNBGoods(QStringLiteral("364"), QStringLiteral("0806201000"),
                                             D("01.07.2020"), sc, st, prim, sd, ed));
    EXPECT_FALSE(SotFun::CheckIsIranRNBGoods(QStringLiteral("702"), QStringLiteral("0806201000"),
                                             D("01.01.2015"), sc, st, prim, sd, ed));
    EXPECT_FALSE(SotFun::CheckIsSingapurRNBGoods(QStringLiteral("364"), QStringLiteral("8471300000"),
                                                 D("01.01.2015"), sc, st, prim, sd, ed));
    EXPECT_TRUE(SotFun::CheckIsSingapurRNBGoods(QStringLiteral("702"), QStringLiteral("8471300000"),
                                                D("01.01.2015"), sc, st, prim, sd, ed));

    // Through an earlier-edition code.
    CustVars::ArrAllSubstCodes = {Chain("8473990000", "8473990000", "8471300000")};
    // 8473990000 itself lies outside 8471 to 8471999999. The chain repeats it in the second place
    // and has 8471300000 in the third, so the match comes from the third place and is reported as
    // ТНВЭД-2017.
    EXPECT_TRUE(SotFun::CheckIsSingapurRNBGoods(QStringLiteral("702"), QStringLiteral("8473990000"),
                                                D("01.01.2015"), sc, st, prim, sd, ed));
    EXPECT_EQ(sc, QStringLiteral("8471300000"));
    EXPECT_EQ(st, QStringLiteral("ТНВЭД-2017"));
    // The rest of the test asks about codes as they stand, so the chain must be gone before the
    // aggregator runs.
    CustVars::ArrAllSubstCodes.clear();

    // The builders take the country from the goods card, not from the aggregator. The permit notice
    // for biological resources, which holds every code of chapter 08, stands aside here.
    ScopedBuilder noPermit(acts::builders::StrForCheckArrPkm290_20102014,
                           [](const acts::BuildContext&) { return QString(); });
    // So does the guarded-freight list, which holds every code.
    FixtureRows(tables::ArrOther::ArrPkm177_12082010_Pr2, {});
    CustVars::DateOfCalc = D("01.01.2015");
    // The card says 364 while all three country arguments below say 702. The text of the 364 list
    // can therefore come only from the card.
    CustVars::CountryOrRec.Kod = QStringLiteral("364");
    const QString html = SotFun::GetStringOtherLawInfo(
        rgtImp, QStringLiteral("0806201000"), QStringLiteral("ИМ"), QStringLiteral("702"),
        QStringLiteral("702"), QStringLiteral("702"), gisHtmlString);
    EXPECT_TRUE(
        html.startsWith(QStringLiteral("Товар  попадает в <a href=\"RQ006443.htm#прил2\">Перечень</A>")))
        << html.toStdString();
    // Exactly one record is expected, which is why the two lists that hold every code had to be
    // put aside above.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    const TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
    EXPECT_TRUE(r.DocType.isEmpty());
    EXPECT_EQ(r.DocNo, QStringLiteral("МВЭСиТ № НН-01/10-6654, МФ № 110, ГТК РУз № 01-02/20-39"));
    EXPECT_EQ(r.MuNo, QStringLiteral("МЮ-426-5"));
    // The reverse setup: 364 in all the arguments and 702 on the card. The 364 list refuses the
    // card's country, and the 702 list holds only heading 8471, so nothing is recorded. The empty
    // vector also shows that the aggregator starts its records anew.
    CustVars::CountryOrRec.Kod = QStringLiteral("702");
    SotFun::GetStringOtherLawInfo(rgtImp, QStringLiteral("0806201000"), QStringLiteral("ИМ"),
                                  QStringLiteral("364"), QStringLiteral("364"), QStringLiteral("364"),
                                  gisHtmlString);
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.empty());
}

// The same act is asked for a code on the list, then for one that reaches it only through the
// chain. The second answer names the substitute code after the first word and adds the small-print
// warning at the end; the text between them is the same, so it is kept once in pieces.
TEST_F(ActsTest, CertificationListWarnsOnlyAboutASubstituteCode) {
    const std::vector<TDDMinMaxKodePrimRec> rows = {Row("28.04.2011", "01.01.2100", "8516", "8516999999")};
    acts::ReplaceTableRows(tables::ArrImp::ArrPkm122_28042011, rows);
    CustVars::DateOfCalc = D("01.01.2024");
    const QString pieces =
        QStringLiteral(" попадает в Перечень производимых в РУз и ввозимых на ее"
                       " территорию видов продукции, подлежащих обязательной сертификации.<BR>"
                       "Смотри <A HRef=RQ008816.htm#прил1>Приложение № 1 к ПКМ № 122 от "
                       "28.04.2011 года</A>");
    // A direct hit: compared whole, so an added warning would fail here.
    EXPECT_EQ(SotFun::StrForCheckArrPkm122_28042011(QStringLiteral("8516100000"), gisHtmlString),
              QStringLiteral("Товар ") + pieces);

    // 8599000000 is outside 8516 to 8516999999, and its substitute 8516290000 is inside. A match
    // in the second place of the chain is reported as ТНВЭД-2022.
    CustVars::ArrAllSubstCodes = {Chain("8599000000", "8516290000")};
    const QString note = QStringLiteral("<BR><font size=\"-1\">") + CustConst::Mess_AttentionSubstCode +
                         QStringLiteral("</FONT>");
    const QString html = SotFun::StrForCheckArrPkm122_28042011(QStringLiteral("8599000000"), gisHtmlString);
    EXPECT_EQ(html, QStringLiteral("Товар (через код соответствия <b>8516 29 000 0</b> ТНВЭД-2022) ") +
                        pieces + note);
    // In the plain form the answer ends with a pointer to details and has no tags left.
    const QString text = SotFun::StrForCheckArrPkm122_28042011(QStringLiteral("8599000000"), gisTextString);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Подробнее смотри здесь"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u'<'));
    // Three builder calls have been made and each one found the code, so there are three records;
    // element 1 belongs to the html answer for the substitute.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
    // The record keeps the code that was asked about, not the substitute that matched. The check
    // below does the opposite and returns the matched code in sc.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].Kod, QStringLiteral("8599000000"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].InfoStr, html);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].G44DocName, QStringLiteral("ССТ"));

    QString sc, st, prim, sd, ed;
    EXPECT_TRUE(
        SotFun::CheckArrPkm122_28042011(D("01.01.2024"), QStringLiteral("8599000000"), sc, st, prim, sd, ed));
    EXPECT_EQ(sc, QStringLiteral("8516290000"));
    EXPECT_EQ(sd, QStringLiteral("28.04.2011"));
    // One day before the row starts. The call before left 8516290000 in sc, so the empty value
    // afterwards shows that a failed check clears it.
    EXPECT_FALSE(
        SotFun::CheckArrPkm122_28042011(D("27.04.2011"), QStringLiteral("8516100000"), sc, st, prim, sd, ed));
    EXPECT_TRUE(sc.isEmpty());
}

namespace {

// One fixture row over chapter 84 for every table of a member, valid for the whole span of dates
// the cases use, so that only the members' own windows decide.
const std::vector<TDDMinMaxKodePrimRec> kWide = {Row("01.01.1995", "01.01.2100", "84", "8499999999")};

// Finds the member by the name of its builder and replaces the table its descriptor points to with
// kWide. The fatal check leaves only this helper, not the test that called it: after an unknown
// name the test goes on with the table it had.
void useWideTable(acts::BuilderName builder) {
    const acts::MemberDescriptor* d = acts::Registry::instance().member(QString(builder));
    ASSERT_NE(d, nullptr) << builder;
    acts::ReplaceTableRows(acts::DescribedTable(d->Table), kWide);
}

} // namespace

// Since kWide covers 1995 to 2100, a miss can only come from the member's own limit. The last day
// counts: 24.04.2022 is found and 25.04.2022 is not. The final case has no such end and is still
// found in 2026.
TEST_F(ActsTest, CatalogueWindowsHoldUpToTheirLastDay) {
    struct Case {
        acts::BuilderName builder;
        const char* date;
        bool found;
    };
    const std::vector<Case> cases = {
        {acts::builders::StrForCheckPKM280_13081996, "24.04.2022", true},
        {acts::builders::StrForCheckPKM280_13081996, "25.04.2022", false},
        {acts::builders::StrForCheckPKM151_19042000_B, "30.04.2021", true},
        {acts::builders::StrForCheckPKM151_19042000_B, "01.05.2021", false},
        {acts::builders::StrForCheckPKM151_19042000_V, "01.05.2021", false},
        {acts::builders::StrForCheckPKM151_19042000_G, "30.04.2021", true},
        {acts::builders::StrForCheckIsPKM427_05122002, "01.07.2013", true},
        {acts::builders::StrForCheckIsPKM427_05122002, "02.07.2013", false},
        {acts::builders::StrForCheckFitoSertificat, "30.01.2008", true},
        {acts::builders::StrForCheckFitoSertificat, "31.01.2008", false},
        {acts::builders::StrForCheckPKM343_28081995, "17.01.2026", true},
    };
    for (const Case& c : cases) {
        useWideTable(c.builder);
        // Empties the records of the case before. Without it the count below would grow from case
        // to case instead of being 1 or 0.
        CalcContext::SetActs({});
        CustVars::DateOfCalc = D(c.date);
        const QString html =
            acts::CallBuilder(QString(c.builder), QStringLiteral("8471300000"), gisHtmlString);
        // Text and record must appear together or not at all, so both are compared with the same
        // flag.
        EXPECT_EQ(!html.isEmpty(), c.found) << c.builder << " " << c.date;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), c.found ? 1u : 0u) << c.builder << " " << c.date;
    }
}

// The date of the question still matters to the member itself, which holds up to 30.01.2008 as
// CatalogueWindowsHoldUpToTheirLastDay shows. 01.01.2005 lies within that window, so only the code
// ranges decide here.
TEST_F(ActsTest, PhytosanitaryListReadsRangesWithoutTheirDates) {
    // Rows dated after the day asked about still count; the notes are never shown.
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("26.02.1999", "30.01.2008", "0701", "0701999999", QStringLiteral("note")),
        Row("01.01.2030", "01.01.2031", "1001", "1001999999")};
    acts::ReplaceTableRows(tables::ArrImpEx::ArrFitoSertificat, rows);
    CustVars::DateOfCalc = D("01.01.2005");
    const QString whole = QStringLiteral(
        "Товар попадает в <A HRef=RQ005255.htm>\"Номенклатуру</A> основной подкарантинной продукции, грузов "
        "и "
        "материалов(товаров), ввоз  которых в РУз и вывоз за ее пределы допускается только по разрешению "
        "органов Государственной службы карантина растений РУз\".");
    // 1001190000 matches the row dated 2030 to 2031 although the calculation date is in 2005.
    EXPECT_EQ(acts::CallBuilder(acts::builders::StrForCheckFitoSertificat, QStringLiteral("1001190000"),
                                gisHtmlString),
              whole);
    // The chain leads to 0701900000, which the first row holds, yet the answer is empty: this
    // member does not try substitute codes.
    CustVars::ArrAllSubstCodes = {Chain("0702000000", "0701900000")};
    EXPECT_TRUE(acts::CallBuilder(acts::builders::StrForCheckFitoSertificat, QStringLiteral("0702000000"),
                                  gisHtmlString)
                    .isEmpty());
    // The one record comes from the first call; the refused code has added none.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].G44DocName, QStringLiteral("ГКП_РСТ"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocDate, QStringLiteral("26.02.1999"));
}

TEST_F(ActsTest, RawMaterialsForMedicinesWidenThePrivilegeFor2017To2020) {
    useWideTable(acts::builders::StrForCheckMU1952_08052009);
    const QString addition =
        QStringLiteral(" <BR>(<A HRef=RQ024109.htm>ПП № 2911 от 20.04.2017 г.</A> сроком до "
                       "01.01.2021 г. распространило данную льготу так же на пошлину и акциз).");
    struct Case {
        const char* date;
        bool widened;
    };
    for (const Case& c : std::vector<Case>{
             {"19.04.2017", false}, {"20.04.2017", true}, {"01.01.2021", true}, {"02.01.2021", false}}) {
        CalcContext::SetActs({});
        CustVars::DateOfCalc = D(c.date);
        const QString html = acts::CallBuilder(acts::builders::StrForCheckMU1952_08052009,
                                               QStringLiteral("8419200000"), gisHtmlString);
        // Comparing with the flag also proves that the sentence is missing outside the window, not
        // only that it is present inside.
        EXPECT_EQ(html.endsWith(addition), c.widened) << c.date;
        EXPECT_TRUE(html.contains(QStringLiteral("<A HRef=RQ007294.htm>(МЮ № 1952 от 08.05.2009 г.).</A>")));
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
        // Pay29 is freed in either case; the widening adds Pay20 and Pay27 to it.
        const TPayNoSet want = c.widened ? TPayNoSet{Pay20, Pay27, Pay29} : TPayNoSet{Pay29};
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].PayNoSet, want) << c.date;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocBaseNo, QStringLiteral("НК/211"));
        EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec[0].DocBaseDate.isEmpty());
    }
}

// Three members are asked in turn, each with a table of its own, and their records are checked
// against the listed fields, including what is left empty and the odd spacing.
TEST_F(ActsTest, CatalogueTextsAndRecordsAsListed) {
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("15.04.1999", "01.01.2100", "5201", "5201999999", QStringLiteral("хлопок"))};
    acts::ReplaceTableRows(tables::ArrExp::ArrPKM174_15041999_Pr1, rows);
    CustVars::DateOfCalc = D("01.01.2005");
    const QString html = acts::CallBuilder(acts::builders::StrForCheckPKM174_15041999_Pr1,
                                           QStringLiteral("5201001000"), gisHtmlString);
    // A row's note is shown in square brackets, followed by a comma and a space even when it is
    // the only one; the doubled space after the bracket belongs to the text. The comparison is
    // exact, so tidying the template would break it.
    EXPECT_TRUE(html.startsWith(QStringLiteral("Товар [хлопок, ]  попадает в Перечень товаров, реализация")))
        << html.toStdString();
    EXPECT_TRUE(html.endsWith(
        QStringLiteral(" \"О мерах по повышению эффективности биржевой и ярмарочной торговли\"")));

    // The explosives appendix records no direction.
    useWideTable(acts::builders::StrForCheckPkm213_06052004_Pr1);
    // Drops the record of the first part, so that element 0 below is the one from this builder.
    CalcContext::SetActs({});
    // The returned text is of no use under gisNone; the call is made for its record, which still
    // gets the full InfoStr.
    acts::CallBuilder(acts::builders::StrForCheckPkm213_06052004_Pr1, QStringLiteral("8436000000"), gisNone);
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    const TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
    EXPECT_TRUE(r.RegimTypeSet.empty());
    EXPECT_EQ(r.SpecialTypeSet, (TSpecialTypeSet{stRazr, stSpecial}));
    EXPECT_EQ(r.G44DocName, QStringLiteral("ВЗРМ"));
    EXPECT_TRUE(r.InfoStr.endsWith(QStringLiteral("ПКМ № 213 от 06.05.2004 г.</A>")));

    // Stray characters of the listed fields stay.
    useWideTable(acts::builders::StrForCheckMU1302_220120014);
    CalcContext::SetActs({});
    acts::CallBuilder(acts::builders::StrForCheckMU1302_220120014, QStringLiteral("8436000000"), gisNone);
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    // The trailing space is part of the value; trimming the field would fail this comparison.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocNo, QStringLiteral("4-а "));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].MuNo, QStringLiteral("МЮ-1302-2"));
}

namespace {

// Two rows over one heading that meet without a gap. Up to 11.08.2013 the good is not food and has
// a note; from 12.08.2013 it is food and has none. The tests below use this change of day to
// switch both the edition and the food flag.
const std::vector<CustType::TPotrTovRec> kPotrRows = {
    PotrRow("6403", "6403999999", "01.08.2008", "11.08.2013", false, QStringLiteral("Обувь")),
    PotrRow("6403", "6403999999", "12.08.2013", "01.01.2100", true),
};

// Sets the calculation date and asks the aggregator with the last country left empty. The text is
// returned, while the records stay in CustVars::ArrTnvedCodeInfoRec, where findRecord looks for
// them. The regime letters are Cyrillic, hence UTF-8 for g1.
QString aggregate(TRegimType regime, const char* code, const char* date, const char* g1, const char* trade,
                  const char* origin) {
    CustVars::DateOfCalc = D(date);
    return SotFun::GetStringOtherLawInfo(regime, QString::fromLatin1(code), QString::fromUtf8(g1),
                                         QString::fromLatin1(trade), QString::fromLatin1(origin), QString(),
                                         gisHtmlString);
}

// Returns the first record whose document number starts with the given text, or nullptr when there
// is none. The pointer leads into the shared vector, so it must not be used after another call
// that changes the records.
const TTnvedCodeInfoRec* findRecord(const char* docNoStart) {
    for (const TTnvedCodeInfoRec& r : CustVars::ArrTnvedCodeInfoRec)
        if (r.DocNo.startsWith(QString::fromUtf8(docNoStart)))
            return &r;
    return nullptr;
}

} // namespace

// The date picks the row, and with it the edition of the act, the note and the food flag. On
// 11.08.2013 the text cites the act of 2008 and shows the note; one day later it cites the act of
// 2013 and shows none.
TEST_F(ActsTest, ConsumerGoodsTextSwitchesEditionOn12August2013) {
    acts::ReplacePotrTovRows(kPotrRows);
    const QString lead =
        QStringLiteral("Товар попадает в \"Перечень потребительских товаров ввозимых на территорию РУз\" ");
    QString prim;
    // Starts as true so that the false expected after the first call proves that the call wrote
    // it; the second call then has to turn it back.
    bool pg = true;
    const QString old = SotFun::StrForIsGoodInListPotrebTovarov(D("11.08.2013"), QStringLiteral("6403190000"),
                                                                prim, pg, gisHtmlString);
    EXPECT_EQ(old, lead + QStringLiteral(
                              "(Обувь).<BR>Смотри <A HRef=rq006848.htm#прил>Приложение</A> к Постановлению "
                              "МЭ № 56, МФ № 73, МВСИТ № ЭГ-01/19-3822, ГТК РУз № 01-02/8-46 от 01.08.2008 "
                              "года (МЮ № 1853 от 09.09.2008 г.)"));
    // The note is handed back with its round brackets, just as it stands in the text.
    EXPECT_EQ(prim, QStringLiteral("(Обувь)"));
    EXPECT_FALSE(pg);
    prim.clear();
    const QString now = SotFun::StrForIsGoodInListPotrebTovarov(D("12.08.2013"), QStringLiteral("6403190000"),
                                                                prim, pg, gisHtmlString);
    EXPECT_EQ(now, lead + QStringLiteral(
                              ".<BR>Смотри <A HRef=rq012348.htm#прил>Приложение</A> к Постановлению МЭ № "
                              "40, МФ № 67, МВСИТ № 7, ГТК РУз № 01-02/8-16 от 16.07.2013 года (МЮ № 2500 "
                              "от 12.08.2013 г.)"));
    EXPECT_TRUE(pg);
    // One record for each call, in order: element 0 holds the old edition, element 1 the new one.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec[0].DocType.isEmpty());
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].MuNo, QStringLiteral("МЮ-1853"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocBaseRef, QStringLiteral("RQ006458.htm"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].DocType, QStringLiteral("ПП"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].DocBaseNo, QStringLiteral("ПП-1816"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].InfoStr, now);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].SpecialTypeSet, TSpecialTypeSet{stSpecial});

    // The aggregator asks on the calculation date; a code off the list gives nothing.
    EXPECT_TRUE(
        aggregate(rgtImp, "6403190000", "01.01.2010", "ИМ", "", "").contains(QStringLiteral("(Обувь).<BR>")));
    // 6404190000 lies outside 6403 to 6403999999. Other acts may still answer for it, so the test
    // looks only for the lead of this list and not for an empty text.
    EXPECT_EQ(aggregate(rgtImp, "6404190000", "01.01.2010", "ИМ", "", "").indexOf(lead), -1);
}

// The charge is due when an import comes through 398, the origin is another country than the trade
// one, and the good is listed as not food. The false cases start from the due one and change the
// date or one other argument, which shows each condition by itself.
TEST_F(ActsTest, Payment76NeedsAThirdCountryGoodFromANeighbour) {
    acts::ReplacePotrTovRows(kPotrRows);
    struct Case {
        const char* date;
        const char* g1;
        const char* trade;
        const char* origin;
        bool due;
    };
    // On 29.12.2003 neither row of kPotrRows has started, so the good is not on the list at all.
    // On 25.03.2018 the food row is in force. That is why the last day of the charge has to be
    // tested further down with other rows.
    const std::vector<Case> cases = {
        {"25.03.2018", "ИМ", "398", "156", false}, // the good is food from 12.08.2013
        {"11.08.2013", "ИМ", "398", "156", true},  {"29.12.2003", "ИМ", "398", "156", false},
        {"11.08.2013", "ИМ", "398", "398", false}, {"11.08.2013", "ЭК", "398", "156", false},
        {"11.08.2013", "ИМ", "643", "156", false},
    };
    for (const Case& c : cases) {
        // The text is not used here; the call fills the records that findRecord then searches.
        aggregate(rgtImp, "6403190000", c.date, c.g1, c.trade, c.origin);
        const TTnvedCodeInfoRec* r = findRecord("ГТК № ША-01/12-249");
        EXPECT_EQ(r != nullptr, c.due) << c.date << " " << c.trade << " " << c.origin;
        // In the cases where nothing is due r is null, so its fields are read only when a record
        // was found.
        if (r) {
            EXPECT_EQ(r->PayNoSet, TPayNoSet{Pay76});
            EXPECT_TRUE(r->InfoStr.startsWith(QStringLiteral("Взимается сбор (76 платёж) в размере 20 %")));
            EXPECT_EQ(r->MuNo, QStringLiteral("МЮ-1210"));
        }
    }
    // The last day of the period, with a non-food good.
    const std::vector<CustType::TPotrTovRec> nonFood = {
        PotrRow("6403", "6403999999", "01.01.2000", "01.01.2100", false)};
    acts::ReplacePotrTovRows(nonFood);
    aggregate(rgtImp, "6403190000", "25.03.2018", "ИМ", "398", "156");
    EXPECT_NE(findRecord("ГТК № ША-01/12-249"), nullptr);
    aggregate(rgtImp, "6403190000", "26.03.2018", "ИМ", "398", "156");
    EXPECT_EQ(findRecord("ГТК № ША-01/12-249"), nullptr);
}

// The wording depends on the date. There is none on 28.02.2005, one from 01.03.2005, a wording
// without a link still on 16.07.2014, one with a link from 17.07.2014, and none again from
// 20.06.2018. A code of heading 8301 and an import regime give nothing even inside the period.
TEST_F(ActsTest, UsedEquipmentExportBanByPeriod) {
    struct Case {
        const char* code;
        const char* date;
        const char* g1;
        const char* textStart; // nullptr: no text and no record
    };
    const std::vector<Case> cases = {
        {"8471500000", "19.06.2018", "ЭК",
         "В соответствии с <A HRef=RQ002956.htm>Постановлением Президента РУз № ПП-26 от 11.03.2005 г.</A> "
         "экспорт бывших в употреблении машин, оборудования и механизмов по группам кодов ТН ВЭД, "
         "определенным законодательством, осуществляется по решениям Правительства Республики "
         "Узбекистан.<BR>"},
        {"8471500000", "20.06.2018", "ЭК", nullptr},
        {"8471500000", "16.07.2014", "ЭК",
         "В соответствии с Постановлением Президента РУз № ПП-26 от 11.03.2005 г. экспорт бывшего в "
         "эксплуатации оборудования"},
        {"8901100000", "17.07.2014", "ЭК",
         "В соответствии с <A HRef=RQ002956.htm>Постановлением Президента РУз № ПП-26 от 11.03.2005 г.</A> "
         "экспорт бывших в употреблении машин, оборудования и механизмов по группам кодов ТН ВЭД, "
         "определенным законодательством, осуществляется по решениям Правительства Республики Узбекистан, за "
         "исключением"},
        {"8471500000", "01.03.2005", "ЭК",
         "В соответствии с Постановлением Президента РУз № ПП-26 от 11.03.2005 г."},
        {"8471500000", "28.02.2005", "ЭК", nullptr}, // the predicate holds, but the ban has no text yet
        {"8301100000", "01.01.2010", "ЭК", nullptr},
        {"8471500000", "01.01.2010", "ИМ", nullptr},
    };
    for (const Case& c : cases) {
        const QString s = aggregate(rgtExp, c.code, c.date, c.g1, "", "");
        const TTnvedCodeInfoRec* r = findRecord("ПП-26");
        // Fatal, and it works both ways: a record where none is expected stops the test as well as
        // a missing one.
        ASSERT_EQ(r != nullptr, c.textStart != nullptr) << c.code << " " << c.date;
        if (!r)
            continue;
        EXPECT_TRUE(r->InfoStr.startsWith(QString::fromUtf8(c.textStart))) << c.code << " " << c.date;
        // The text in the record must also be part of what the aggregator returned, so the user
        // sees what was recorded.
        EXPECT_TRUE(s.contains(r->InfoStr));
        EXPECT_EQ(r->RegimTypeSet, TRegimTypeSet{rtExp});
        EXPECT_EQ(r->SpecialTypeSet, TSpecialTypeSet{stZapret});
    }
    // The last 8471500000 case before the ban gave no record. Asking the predicate directly for
    // that day gives true, so the missing text comes from the builder's own start date and not
    // from the predicate.
    EXPECT_TRUE(SotFun::CheckZapretOborudovania84_89ForExport(QStringLiteral("ЭК"),
                                                              QStringLiteral("8471500000"), D("28.02.2005")));
}

namespace {

// Clears the replaced lists in its destructor. That way they are dropped on each way out of the
// test, including a fatal check that leaves it early.
struct ListsScope {
    ~ListsScope() { acts::ClearTableReplacements(); }
};

// A code range without dates, for lists whose period is set by the member and not by the rows.
CustType::TMinMaxKodeRec range(const char* mn, const char* mx) {
    return {QString::fromLatin1(mn), QString::fromLatin1(mx)};
}

// Asks one builder about one code on one date and tells whether it left a record. The records are
// emptied first, since a leftover would count as a hit. Judging by the record and not by the text
// makes it work for gisNone too. The record stays in place, so a test can inspect element 0 right
// after the call.
bool holds(acts::BuilderName builder, const char* code, const char* date,
           TTypeGoodInfoString form = gisHtmlString) {
    CalcContext::SetActs({});
    CustVars::DateOfCalc = D(date);
    acts::CallBuilder(QString(builder), QString::fromLatin1(code), form);
    return !CustVars::ArrTnvedCodeInfoRec.empty();
}

} // namespace

// The lists set here have no dates, and those of the telecommunication rows are ignored, so the
// period comes from the members. The cases mostly stand in pairs around a limit, the last day
// inside it and the next day outside.
TEST_F(ActsTest, OwnListMembersHoldInTheirPeriodsOnly) {
    ListsScope scope;
    const std::vector<CustType::TMinMaxKodeRec> pkm216 = {
        range("2106909809", "2106909809"), range("3004391000", "3004391000"),
        range("3822000000", "3822000000"), range("4823200000", "4823200000")};
    // The lower bound has nine digits and the upper one ten. Read as text, 1208100000 lies between
    // them, while 1208100010 is greater than 1208100009 and is refused.
    const std::vector<CustType::TMinMaxKodeRec> birga = {range("120810000", "1208100009"),
                                                         range("5102", "5113999999")};
    const std::vector<CustType::TMinMaxKodeRec> agro = {range("8432", "8432999999"),
                                                        range("4009", "4010999999")};
    const std::vector<CustType::TMinMaxKodeRec> pkm94 = {range("9018", "9018999999")};
    const std::vector<CustType::TMinMaxKodeRec> labor1 = {range("2710", "2710999999")};
    const std::vector<CustType::TMinMaxKodeRec> labor2 = {range("3824", "3824999999")};
    acts::ReplaceUndatedList(tables::ArrImp::ArrPKM216_26092008, pkm216);
    acts::ReplaceUndatedList(tables::CustConst::ArrLegitimSumForBirga, birga);
    acts::ReplaceUndatedList(tables::ArrImp::ArrImportUzAgroMashServis20062007, agro);
    acts::ReplaceUndatedList(tables::ArrImp::ArrPKM94_08052008, pkm94);
    // One builder reads two lists in turn: the first holds heading 2710 up to 28.10.2014, the
    // second heading 3824 from 29.10.2014 to 16.05.2016.
    acts::ReplaceUndatedList(tables::ArrImpEx::ArrLaborGTK, labor1);
    acts::ReplaceUndatedList(tables::ArrImpEx::ArrLaborGTK2, labor2);
    // Rows of the telecommunication list carry dates that the check does not read.
    const std::vector<TDDMinMaxKodePrimRec> pkm290 = {
        Row("01.01.2030", "01.01.2031", "8517620000", "8517620000")};
    acts::ReplaceTableRows(tables::ArrImp::ArrPkm290_02112009, pkm290);

    struct Case {
        acts::BuilderName builder;
        const char* code;
        const char* date;
        bool found;
    };
    // Some members have one open end. StrForCheckLegitimSumForBirga is found in 1990 as well as in
    // 2026, and StrForPKM61_01032013 starts on 01.03.2013 and still holds in 2026. StrForCheckMuka
    // has its dates set per code: 1101001500 ends on 19.09.2005, while 1101001100 begins on
    // 01.07.2003.
    const std::vector<Case> cases = {
        {acts::builders::StrForCheckIsPKM216_26092008, "3822000000", "26.09.2008", true},
        {acts::builders::StrForCheckIsPKM216_26092008, "3822000000", "01.07.2009", true},
        {acts::builders::StrForCheckIsPKM216_26092008, "3822000000", "02.07.2009", false},
        {acts::builders::StrForCheckIsPKM216_26092008, "3822000000", "25.09.2008", false},
        {acts::builders::StrForCheckIsPKM216_26092008, "3822000001", "01.01.2009", false},
        {acts::builders::StrForCheckMuka, "1101001500", "19.09.2005", true},
        {acts::builders::StrForCheckMuka, "1101001500", "20.09.2005", false},
        {acts::builders::StrForCheckMuka, "1101001100", "01.07.2003", true},
        {acts::builders::StrForCheckMuka, "1101001100", "30.06.2003", false},
        {acts::builders::StrForCheckMuka, "1101001200", "01.01.2004", false},
        {acts::builders::StrForCheckPkm290_02112009, "8517620000", "31.12.2010", true},
        {acts::builders::StrForCheckPkm290_02112009, "8517620000", "01.01.2011", false},
        {acts::builders::StrForCheckLegitimSumForBirga, "1208100000", "01.01.1990", true},
        {acts::builders::StrForCheckLegitimSumForBirga, "1208100000", "17.01.2026", true},
        {acts::builders::StrForCheckLegitimSumForBirga, "5105100000", "17.01.2026", true},
        {acts::builders::StrForCheckLegitimSumForBirga, "1208100010", "17.01.2026", false},
        {acts::builders::StrForCheckImportUzAgroMashServis20062007, "8432100000", "01.01.1995", true},
        {acts::builders::StrForCheckImportUzAgroMashServis20062007, "8432100000", "31.12.2007", true},
        {acts::builders::StrForCheckImportUzAgroMashServis20062007, "8432100000", "01.01.2008", false},
        {acts::builders::StrForCheckPKM213_15051998, "2208909100", "15.05.1998", true},
        {acts::builders::StrForCheckPKM213_15051998, "2207100000", "17.01.2026", true},
        {acts::builders::StrForCheckPKM213_15051998, "2207100000", "14.05.1998", false},
        {acts::builders::StrForCheckPKM213_15051998, "2208909900", "17.01.2026", false},
        {acts::builders::StrForCheckIsPKM50_01032013, "9013200000", "01.03.2013", true},
        {acts::builders::StrForCheckIsPKM50_01032013, "9013200000", "28.02.2013", false},
        {acts::builders::StrForPKM61_01032013, "1302120000", "01.03.2013", true},
        {acts::builders::StrForPKM61_01032013, "1211908500", "17.01.2026", true},
        {acts::builders::StrForPKM61_01032013, "1302130000", "17.01.2026", false},
        {acts::builders::StrForCheckIsPKM94_08052008, "9018110000", "08.05.2008", true},
        {acts::builders::StrForCheckIsPKM94_08052008, "9018110000", "30.12.2013", true},
        {acts::builders::StrForCheckIsPKM94_08052008, "9018110000", "31.12.2013", false},
        {acts::builders::StrForCheckIsPKM94_08052008, "9018110000", "07.05.2008", false},
        {acts::builders::StrForCheckLaborGTK, "2710120000", "28.10.2014", true},
        {acts::builders::StrForCheckLaborGTK, "2710120000", "29.10.2014", false},
        {acts::builders::StrForCheckLaborGTK, "3824100000", "29.10.2014", true},
        {acts::builders::StrForCheckLaborGTK, "3824100000", "16.05.2016", true},
        {acts::builders::StrForCheckLaborGTK, "3824100000", "17.05.2016", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holds(c.builder, c.code, c.date), c.found) << c.builder << " " << c.code << " " << c.date;

    // No list check falls back through the substitution chain.
    CustVars::ArrAllSubstCodes = {Chain("3822990000", "3822000000", "3822000000", "3822000000")};
    // 3822000000 is on the list and 01.01.2009 is inside the period, so only the unlisted code
    // that was asked about can cause the refusal.
    EXPECT_FALSE(holds(acts::builders::StrForCheckIsPKM216_26092008, "3822990000", "01.01.2009"));

    // The whole text, in the asked form; the record as listed.
    CustVars::ArrAllSubstCodes.clear();
    CustVars::DateOfCalc = D("01.03.2013");
    CalcContext::SetActs({});
    // In the plain form the line break of the text is a carriage return with a line feed, and the
    // source is named without a link.
    EXPECT_EQ(
        acts::CallBuilder(acts::builders::StrForPKM61_01032013, QStringLiteral("1302120000"), gisTextString),
        QStringLiteral(
            "Взимается плата за выдачу разрешения на вывоз объектов растительного мира.\r\nСмотри ПКМ "
            "РУз № 61 от 01.03.2013 года"));
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].RegimTypeSet, TRegimTypeSet{rtExp});
    // This call empties the records before it asks, so element 0 on the next line is the one it
    // has just made.
    EXPECT_TRUE(holds(acts::builders::StrForCheckLegitimSumForBirga, "1208100000", "01.01.2000"));
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec[0].RegimTypeSet.empty());
}

// Both rows cover 1518001000, and the first one wins, so the order of the rows decides between 2
// and 5 kilograms. 06.05.2018 is the last day: the check below refuses 07.05.2018.
TEST_F(ActsTest, ExportNormShowsTheFirstRowsNoteAsItStands) {
    ListsScope scope;
    const std::vector<CustType::TMinMaxKodePrimRec> norms = {
        {QStringLiteral("1518"), QStringLiteral("1518999999"), QStringLiteral("2 кг.")},
        {QStringLiteral("1501"), QStringLiteral("1522999999"), QStringLiteral("5 кг.")}};
    acts::ReplaceUndatedNoteList(tables::ArrExp::ArrMU731_18051999, norms);
    CustVars::DateOfCalc = D("06.05.2018");
    const QString html = SotFun::GetStringOtherLawInfo(rgtExp, QStringLiteral("1518001000"),
                                                       QStringLiteral("ЭК"), {}, {}, {}, gisHtmlString);
    // The two dots after the amount are expected: one belongs to the note in the row, the other to
    // the sentence around it.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "Предельные нормы вывоза товара за пределы РУз. физическими лицами: <B>2 кг..</B><BR>Смотри "
        "<A HRef=RQ005148.htm>МЮ РУз № 731 от 18.05.1999 года.</A> \"Предельные нормы вывоза "
        "физическими лицами за пределы РУз товаров, экспорт которых разрешён только за свободно "
        "конвертируемую валюту.\"")))
        << html.toStdString();
    const TTnvedCodeInfoRec* r = findRecord("ГТК № 05/19-348");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->DocType.isEmpty());
    // The field is plain text and holds two dates here, so it cannot be parsed as one date.
    EXPECT_EQ(r->DocDate, QStringLiteral("29.04.1999,03.05.1999"));
    // A marker value. The first refusal is by date and the second by code, and both must leave the
    // caller's string as it was. This differs from CheckArrPkm122_28042011, which clears its code
    // on failure.
    QString norm = QStringLiteral("kept");
    EXPECT_FALSE(SotFun::CheckMU731_18051999(QStringLiteral("1518001000"), D("07.05.2018"), norm));
    EXPECT_FALSE(SotFun::CheckMU731_18051999(QStringLiteral("0101000000"), D("01.01.2000"), norm));
    EXPECT_EQ(norm, QStringLiteral("kept"));
    // 1501001000 lies below the first row and inside the second, so this time the second row gives
    // the note.
    EXPECT_TRUE(SotFun::CheckMU731_18051999(QStringLiteral("1501001000"), D("01.01.2000"), norm));
    EXPECT_EQ(norm, QStringLiteral("5 кг."));
}

// The act stays the same and only the wording changes between 19.08.2018 and 20.08.2018. The
// second half asks through the aggregator with the transit regime, to show that the ban is
// reported there too, although its text exempts transit.
TEST_F(ActsTest, EthylAlcoholTextSwitchesOn20August2018AndStandsInTransit) {
    CustVars::DateOfCalc = D("19.08.2018");
    const QString before = acts::CallBuilder(acts::builders::StrForCheckPKM213_15051998,
                                             QStringLiteral("2207100000"), gisHtmlString);
    EXPECT_EQ(before,
              QStringLiteral("Товар попадает под действие <a href=\"RQ004443.htm\">ПКМ № 213 от 15.05.1998 "
                             "года</a>, о запрете ввоза на территорию РУз всеми видами транспорта этилового "
                             "спирта."));
    // The guarded-freight list, which holds every code in transit too, stands aside here.
    FixtureRows(tables::ArrOther::ArrPkm177_12082010_Pr2, {});
    CustVars::DateOfCalc = D("20.08.2018");
    const QString s = SotFun::GetStringOtherLawInfo(rgtTr, QStringLiteral("2207100000"), QStringLiteral("ТР"),
                                                    {}, {}, {}, gisHtmlString);
    EXPECT_TRUE(
        s.contains(QStringLiteral("о запрете ввоза этилового спирта на таможенную территорию Республики "
                                  "Узбекистан всеми видами транспорта, за исключением транзита.")));
    // A single record is expected, so the guarded-freight list had to be emptied before the call.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].SpecialTypeSet, TSpecialTypeSet{stZapret});
}

// One builder reads three lists in turn: the undated one up to 19.03.2013, the second from
// 20.03.2013 to 03.06.2021, and the third from 04.06.2021. All three hold heading 8479, so the
// date alone decides which act is cited.
TEST_F(ActsTest, TechnologicalEquipmentByPeriod) {
    ListsScope scope;
    const std::vector<CustType::TMinMaxKodeRec> list2008 = {range("8479", "8479999999")};
    const std::vector<TDDMinMaxKodePrimRec> list2013 = {
        Row("20.03.2013", "03.06.2021", "8479", "8479999999", QStringLiteral("A"))};
    const std::vector<TDDMinMaxKodePrimRec> list2021 = {
        Row("04.06.2021", "01.01.2100", "8479", "8479999999")};
    acts::ReplaceUndatedList(tables::ArrImp::ArrMU1802_03052008, list2008);
    acts::ReplaceTableRows(tables::ArrImp::ArrMU2436_20032013, list2013);
    acts::ReplaceTableRows(tables::ArrImp::ArrPkm352_04062021, list2021);
    // Sets the date and calls the builder, but does not empty the records. The calls between two
    // SetActs therefore add up, and the index of a record is the place of its call.
    const auto build = [](const char* date, TTypeGoodInfoString form, const char* code = "8479899000") {
        CustVars::DateOfCalc = D(date);
        return acts::CallBuilder(acts::builders::StrForCheckIsTehnOborud, QString::fromLatin1(code), form);
    };

    const QString p1 = build("19.03.2013", gisHtmlString);
    EXPECT_TRUE(p1.startsWith(QStringLiteral("Товар попадает в <A HRef=RQ006669.htm#переч>Перечень</A>")));
    EXPECT_TRUE(p1.endsWith(QStringLiteral("ныне действующего законодательства РУз")));
    const QString p1text = build("19.03.2013", gisTextString);
    EXPECT_TRUE(p1text.contains(
        QStringLiteral("от 02.05.2008 г., и зарегистрированный МЮ № 1802 от 03.05.2008 г.\r\nЛьготы")));
    // Under gisNone the builder returns nothing but still records the hit. In this first period
    // the record's InfoStr is empty as well, as checked below.
    EXPECT_TRUE(build("19.03.2013", gisNone).isEmpty());
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].InfoStr, p1);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].InfoStr, p1text);
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec[2].InfoStr.isEmpty());
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].MuNo, QStringLiteral("1802"));
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec[0].DocType.isEmpty());

    CalcContext::SetActs({});
    const QString p2 = build("20.03.2013", gisHtmlString);
    EXPECT_TRUE(
        p2.startsWith(QStringLiteral("Товар [A, ] попадает в <A HRef=RQ011896.htm#прил>Перечень</A>")))
        << p2.toStdString();
    // The last day of the second list. Its plain form drops the first link but keeps the later
    // one, and the test holds that text as it is.
    const QString p2text = build("03.06.2021", gisTextString);
    EXPECT_TRUE(p2text.startsWith(QStringLiteral("Товар [A, ] попадает в Перечень технологического")));
    EXPECT_TRUE(p2text.contains(QStringLiteral("утверждённый Постановлением  <A HRef=RQ011896.htm>МЭ № 21")));
    EXPECT_TRUE(p2text.contains(QStringLiteral("(договором)\r\nВнимание!!! \r\nДанный")));
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].InfoStr, p2text);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].DocType, QStringLiteral("МЮ"));

    // From 04.06.2021 the template of the 2021 list, through a substitute code.
    CalcContext::SetActs({});
    CustVars::ArrAllSubstCodes = {Chain("8480990000", "8479899000")};
    // 8480990000 is not on the 2021 list; the chain supplies 8479899000, which is. The text names
    // the substitute, while the record keeps the code that was asked about.
    const QString p3 = build("04.06.2021", gisHtmlString, "8480990000");
    EXPECT_TRUE(p3.startsWith(
        QStringLiteral("Товар (через код соответствия <b>8479 89 900 0</b> ТНВЭД-2022)  попадает "
                       "в <a href=\"RQ031195.htm#прил1\">Перечень</a> нового")))
        << p3.toStdString();
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].InfoStr, p3);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocNo, QStringLiteral("352"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].Kod, QStringLiteral("8480990000"));

    QString sc, st, prim, sd, ed;
    // Half a day before the start of 04.06.2021, that is noon of the day before. The code is on
    // the 2021 list, but the check must not count it before the first day begins.
    EXPECT_FALSE(
        SotFun::CheckIsTehnOborud(D("04.06.2021") - 0.5, QStringLiteral("8479899000"), sc, st, prim, sd, ed));
}

// Two changes on different days. From 22.05.2018 the text speaks of legal entities only and adds a
// note on individuals; the payments stay the same. From 01.10.2019 Pay29 drops out and leaves
// Pay20, with the text unchanged in the parts compared here.
TEST_F(ActsTest, TimberTextAndPaymentsByDate) {
    const std::vector<TDDMinMaxKodePrimRec> rows = {Row("07.07.2003", "01.01.2100", "4403", "4403999999")};
    acts::ReplaceTableRows(tables::ArrImp::ArrPKM305_07072003, rows);
    struct Case {
        const char* date;
        const char* persons;
        bool note384;
        TPayNoSet pays;
    };
    const std::vector<Case> cases = {
        {"21.05.2018",
         " при ввозе котрых юридические и физические лица освобождаются",
         false,
         {Pay20, Pay29}},
        {"22.05.2018", " при ввозе котрых юридические лица освобождаются", true, {Pay20, Pay29}},
        {"01.10.2019", " при ввозе котрых юридические лица освобождаются", true, {Pay20}},
    };
    for (const Case& c : cases) {
        CalcContext::SetActs({});
        CustVars::DateOfCalc = D(c.date);
        const QString html = acts::CallBuilder(acts::builders::StrForCheckNoPayForestCode,
                                               QStringLiteral("4403110000"), gisHtmlString);
        EXPECT_TRUE(html.startsWith(QStringLiteral("Товар  попадает под <A HRef=rq001621.htm>ПКМ № 305")));
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.persons))) << c.date;
        // Compared with the flag, so the first case also proves that the note is absent before its
        // day.
        EXPECT_EQ(html.contains(
                      QStringLiteral("отменил действие ПКМ № 305 от 07.07.2003 г. для физических лиц.)<br>")),
                  c.note384)
            << c.date;
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].PayNoSet, c.pays) << c.date;
    }
}

// Each row holds exactly one code, since its two bounds are equal. Up to 06.05.2008 the codes have
// nine characters, from 07.05.2008 to 04.07.2018 ten. The text follows the same split: it lists
// the codes in the form of the period.
TEST_F(ActsTest, AluminiumPowdersShowTheCodesBeforeTheSubstitutePrefix) {
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("06.05.2004", "06.05.2008", "760310000", "760310000"),
        Row("06.05.2004", "06.05.2008", "760320000", "760320000"),
        Row("07.05.2008", "04.07.2018", "7603100000", "7603100000"),
        Row("07.05.2008", "04.07.2018", "7603200000", "7603200000"),
    };
    acts::ReplaceTableRows(tables::ArrImp::ArrPKM213_06052004, rows);
    // The oldest rows hold only the nine-character codes.
    EXPECT_TRUE(holds(acts::builders::StrForCheckPkm213_06052004, "760310000", "01.01.2006"));
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec[0].InfoStr.startsWith(QStringLiteral(
        "Ввоз на территорию Республики Узбекистан порошков и чешуек алюминиевых (коды ТНВЭД 7603 10 000, "
        "7603 20 000)  осуществляется")));
    // In 2006 only the nine-character rows are in force, and a ten-character code equals none of
    // them. The next line takes a code that is listed but asks one day after the last day,
    // 04.07.2018.
    EXPECT_FALSE(holds(acts::builders::StrForCheckPkm213_06052004, "7603100000", "01.01.2006"));
    EXPECT_FALSE(holds(acts::builders::StrForCheckPkm213_06052004, "7603100000", "05.07.2018"));

    // 7603900000 is on no row; its substitute 7603100000 is held by the third one in 2010.
    CustVars::ArrAllSubstCodes = {Chain("7603900000", "7603100000")};
    EXPECT_TRUE(holds(acts::builders::StrForCheckPkm213_06052004, "7603900000", "01.01.2010"));
    // Refers to the record that holds has just left; another call of holds would empty the vector
    // under it.
    const TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
    // The words about the substitute come after the list of codes, not after the first word as in
    // the other texts. They are followed by an ordinary space and then a no-break space, and both
    // are part of the comparison.
    EXPECT_TRUE(r.InfoStr.startsWith(
        QStringLiteral("Ввоз на территорию Республики Узбекистан порошков и чешуек алюминиевых (коды ТН ВЭД "
                       "7603 10 000 0, 7603 20 000 "
                       "0) (через код соответствия <b>7603 10 000 0</b> ТНВЭД-2022) \u00a0осуществляется")))
        << r.InfoStr.toStdString();
    EXPECT_EQ(r.G44DocName, QStringLiteral("ВЗРМ"));
    EXPECT_EQ(r.Kod, QStringLiteral("7603900000"));
}

// The member is reached through its builder alone. It still answers on 01.05.2021, a day on which
// the B and V lists of the same act have already ended in CatalogueWindowsHoldUpToTheirLastDay.
TEST_F(ActsTest, EcologicalListAMatchesWithoutACheckOfItsOwn) {
    const std::vector<TDDMinMaxKodePrimRec> rows = {Row("19.04.2000", "01.01.2100", "3915", "3915999999")};
    acts::ReplaceTableRows(tables::ArrImpEx::ArrPKM151_19042000_A, rows);
    EXPECT_TRUE(holds(acts::builders::StrForCheckPKM151_19042000_A, "3915100000", "01.05.2021"));
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec[0].InfoStr.endsWith(QStringLiteral(". Перечень А")));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].G44DocName, QStringLiteral("ЭКО"));
    // The registry gives nullptr for a name without a check, so a caller that looks up checks by
    // name has to expect it for this list.
    EXPECT_EQ(acts::Registry::instance().check(QStringLiteral("CheckPKM151_19042000_A")), nullptr);
}
