// Members of the acts of 2023: no member shows the substitution prefix, the leather list's own end
// one day before its rows end, and notes gathered from every row that holds a code.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

#include "acts/Acts2023.h"

using namespace CustType;

namespace {

// Expected text from the gap after "Товар " onwards. It starts with a blank because notes in
// brackets stand between the two; rows without notes leave that gap empty, so the full text reads
// "Товар  попадает" with two blanks.
const QString kPp331Text = QStringLiteral(
    " попадает под действие <a href=\"RQ034590.htm#п4\">пункта 4"
    " Постановления Президента РУз № ПП-331 от 11.10.2023 г.</a>"
    " \"О мерах по дальнейшему ускорению реформ и повышению экспортного потенциала кожевенно-обувной"
    " и меховой отраслей\".<br>"
    " В целях дальнейшей поддержки предприятий-экспортеров в кожевенно-обувной и меховой отраслях:<br>"
    " а) не взыскивается на срок до 1 января 2025 года сбор при вывозе кожевенного полуфабриката"
    " мелкого рогатого скота (коды ТН ВЭД 4105, 4106 21 000 0) через таможенную границу Республики"
    " Узбекистан");

} // namespace

TEST_F(ActsTest, LeatherListEndsOneDayBeforeItsRows) {
    // The rows run to 01.01.2025, yet the list must stop answering after 31.12.2024, so the last
    // day in the rows is cut off by the member's own window, not by the table.
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("11.10.2023", "01.01.2025", "4105", "4105999999"),
        Row("11.10.2023", "01.01.2025", "4106210000", "4106210000"),
    };
    acts::ReplaceTableRows(tables::ArrExp::ArrPp331_11102023, rows);
    struct Case {
        const char* code;
        const char* date;
        bool found;
    };
    // Both edges are tried from both sides: 10.10.2023 is a day early, 11.10.2023 and 31.12.2024
    // still count, 01.01.2025 does not. 4106220000 fails on a valid date because the second row
    // covers the single code 4106210000.
    const std::vector<Case> cases = {
        {"4105100000", "10.10.2023", false}, {"4105100000", "11.10.2023", true},
        {"4105300000", "31.12.2024", true},  {"4105300000", "01.01.2025", false},
        {"4106210000", "01.06.2024", true},  {"4106220000", "01.06.2024", false},
    };
    for (const Case& c : cases) {
        QString subst, tnved, prim, start, end;
        // The check takes its date as an argument, while the builder below reads the global
        // calculation date that BuildAt sets. Both must reach the same answer for the same day.
        const bool calc = SotFun::CheckArrPp331_11102023(D(c.date), QString::fromLatin1(c.code), subst, tnved,
                                                         prim, start, end);
        EXPECT_EQ(calc, c.found) << c.code << " " << c.date;
        const QString html = BuildAt(acts::builders::StrForChecArrPp331_11102023, c.code, c.date);
        EXPECT_EQ(html, c.found ? QStringLiteral("Товар ") + kPp331Text : QString())
            << c.code << " " << c.date;
    }
    // Three cases are found, and the list is not emptied between them, so three records pile up.
    // The direct calls of the check add none, or there would be six.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].RegimTypeSet, TRegimTypeSet{rtExp});
}

TEST_F(ActsTest, ActsOf2023NeverShowTheSubstitutionPrefix) {
    // Two rows hold the same code with a row of another code between them. A search that stopped
    // at the first match would lose the note on Тропикамид.
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("19.08.2023", "01.01.2100", "3004390008", "3004390008", QStringLiteral("Трамадол — 1 г")),
        Row("19.08.2023", "01.01.2100", "2939", "2939999999", QStringLiteral("Эфедрин")),
        Row("19.08.2023", "01.01.2100", "3004390008", "3004390008", QStringLiteral("Тропикамид — 5 г")),
    };
    acts::ReplaceTableRows(tables::ArrOther::ArrPkm818_27092019_Pr1, rows);
    const QString direct =
        BuildAt(acts::builders::StrForCheckArrPkm818_27092019_Pr1, "3004390008", "01.09.2023");
    // Notes come in row order, with ", " after the last one too, hence ", ]". The note on Эфедрин
    // stays out because its range 2939 does not hold the code.
    EXPECT_TRUE(direct.startsWith(QStringLiteral("Товар [Трамадол — 1 г, Тропикамид — 5 г, ] попадает в ")))
        << direct.toStdString();

    // The same code reached through its 2022 counterpart gives the same text.
    CustVars::ArrAllSubstCodes = {Chain("3004390009", "3004390008")};
    // No row holds 3004390009; it is found through the 2022 code of its chain. Comparing with the
    // direct text proves that nothing about the substitution is added.
    EXPECT_EQ(BuildAt(acts::builders::StrForCheckArrPkm818_27092019_Pr1, "3004390009", "01.09.2023"), direct);
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
    // The record carries the code that was asked for, not the 3004390008 that matched in the
    // table.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].Kod, QStringLiteral("3004390009"));
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPkm818_27092019_Pr1, "3004390008", "18.08.2023").isEmpty());
}

TEST_F(ActsTest, FoodPriceDecreeOpensWithItsOwnWordsAndKeepsItsWindows) {
    // For 1512 the two windows leave a gap from 01.10.2024 to 31.12.2024, and 0207 has no second
    // window. The dates asked below fall on the edges and into that gap.
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("01.01.2024", "30.09.2024", "0207", "0207999999"),
        Row("01.01.2024", "30.09.2024", "1512", "1512999999"),
        Row("01.01.2025", "01.01.2027", "1512", "1512999999"),
    };
    acts::ReplaceTableRows(tables::ArrImp::ArrUp217_28122023, rows);
    // The row's end date still counts as a valid day. The period in the text is the decree's whole
    // span to 2027, although the row that matched ends in September 2024.
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForChecArrUp217_28122023, "0207110000", "30.09.2024")
            .startsWith(QStringLiteral("К товару  в период с 1 января 2024 года по 1 января 2027 года")));
    EXPECT_TRUE(BuildAt(acts::builders::StrForChecArrUp217_28122023, "0207110000", "01.01.2025").isEmpty());
    EXPECT_FALSE(BuildAt(acts::builders::StrForChecArrUp217_28122023, "1512110000", "01.01.2024").isEmpty());
    EXPECT_TRUE(BuildAt(acts::builders::StrForChecArrUp217_28122023, "1512110000", "15.11.2024").isEmpty());
    EXPECT_FALSE(BuildAt(acts::builders::StrForChecArrUp217_28122023, "1512110000", "01.01.2027").isEmpty());
    // One record for each of the three non-empty results above; the two empty ones leave no trace
    // in the list.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
}

TEST_F(ActsTest, TheResolutionOfMay2023NamesItselfInItsRecord) {
    acts::ReplaceTableRows(
        tables::ArrImp::ArrPP171_31052023,
        std::vector<TDDMinMaxKodePrimRec>{Row("31.05.2023", "01.01.2026", "8703101100", "8703101900")});
    // The code lies strictly between the row's bounds 8703101100 and 8703101900, so it is matched
    // as part of a range and not as an exact bound.
    const QString text =
        BuildAt(acts::builders::StrForCheckArrPP171_31052023, "8703101800", "01.06.2023", gisTextString);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Товар  возможно попадает под пункт 23 Постановления Президента РУз "
                                       "ПП-171 от 31.05.2023 г. \"О мерах")))
        << text.toStdString();
    // Stops the test here if the list is empty, since the reference below would otherwise point
    // past its end.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    const TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
    EXPECT_EQ(r.DocType, QStringLiteral("ПП"));
    EXPECT_EQ(r.DocNo, QStringLiteral("ПП-171"));
    EXPECT_EQ(r.DocTitle,
              QStringLiteral("Постановление Президента РУз ПП-171 от 31.05.2023 г. \"О мерах по эффективной "
                             "организации деятельности Министерства экологии, охраны окружающей среды и "
                             "изменения климата\""));
    EXPECT_EQ(r.DocRef, QStringLiteral("RQ034014.htm"));
}
