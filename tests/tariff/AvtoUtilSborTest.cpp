// The recycling-fee matcher with its fallbacks, its texts and the tyre codes.

#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/rates/CustFunAvto.h"

#include <gtest/gtest.h>

using namespace CustFun;
using namespace CustType;
using SysUtils::EncodeDate;

namespace {

// Builds one fee row for the fixture. ItemNo is not set here, yet the tests compare it, so the
// numbers they expect are positions in Fixture: the row marked 3 must come back with ItemNo 3. A
// new row therefore belongs at the end, or the expected lists shift.
TAvtoUtilSborRec row(const char* s, const char* e, const char* min, const char* max, int minYear, int maxYear,
                     double rate, const char* prim = "") {
    TAvtoUtilSborRec r;
    r.SDate = s;
    r.EDate = e;
    r.MinKod = min;
    r.MaxKod = max;
    r.MinYear = minYear;
    r.MaxYear = maxYear;
    r.Rate = rate;
    r.Prim = QString::fromUtf8(prim);
    return r;
}

// Two age classes of cars, an older window for them, and electric cars.
const TAvtoUtilSborRec Fixture[] = {
    row("01.08.2020", "01.01.2100", "870311", "8703799999", 0, 3, 30, "new"),  // 0
    row("01.08.2020", "01.01.2100", "870311", "8703799999", 4, 99, 90, "old"), // 1
    row("01.08.2020", "28.10.2020", "870311", "8703799999", 0, 3, 10),         // 2
    row("bad", "also bad", "870380000", "8703800009", 0, 3, 120),              // 3
    row("01.05.2025", "01.01.2100", "870380000", "8703800009", 4, 99, 210),    // 4
};

// Reads the shared list that the matcher fills, so it shows the result of the latest call only.
// The order of the rows is kept, which makes each comparison a check of order as well as of
// membership.
std::vector<int> items() {
    std::vector<int> v;
    for (const auto& r : CustVars::ArrAvtoUtilSbor)
        v.push_back(r.ItemNo);
    return v;
}

} // namespace

// The two flags after the year switch the narrowing by date and by age. Each step works on what
// the step before it left: rows of the code, then rows valid on the date, then rows of the age.
TEST(AvtoUtilSbor, NarrowsByDateThenAgeAndFallsBackWhenANarrowingLeavesNothing) {
    const TDateTime may2025 = EncodeDate(2025, 5, 10);
    // Row 2 ended on 28.10.2020, so the date leaves rows 0 and 1. The age is 2025 - 2024 = 1,
    // which lies in 0 to 3 and leaves row 0.
    EXPECT_EQ(SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "", may2025, "2024", true,
                                                                 true, Fixture),
              1);
    EXPECT_EQ(items(), std::vector<int>({0}));
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "", may2025, "1990", true, true,
                                                       Fixture);
    // 2025 - 1990 = 35 lies in 4 to 99, so the older class is taken.
    EXPECT_EQ(items(), std::vector<int>({1}));
    // A year that is not a number is age 0.
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "", may2025, "abc", true, true, Fixture);
    EXPECT_EQ(items(), std::vector<int>({0}));
    // No age narrowing: every row valid on the date.
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "", may2025, "", true, false, Fixture);
    EXPECT_EQ(items(), std::vector<int>({0, 1}));
    // Before every window the date list is empty: all rows of the code.
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "", EncodeDate(2020, 7, 1), "2019", true,
                                                       false, Fixture);
    // 01.07.2020 is a month before the earliest start, 01.08.2020. The result is the whole code
    // list, so a caller gets rows that are not valid on its date.
    EXPECT_EQ(items(), std::vector<int>({0, 1, 2}));
    // Age without date: from the code list.
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "", EncodeDate(2020, 9, 1), "2019",
                                                       false, true, Fixture);
    // The age is 2020 - 2019 = 1. Row 1 starts at age 4 and drops out, while row 2 stays because
    // its age class is also 0 to 3.
    EXPECT_EQ(items(), std::vector<int>({0, 2}));
    // An age that no row has falls back to the date list.
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "", may2025, "1900", true, true,
                                                       Fixture);
    // 2025 - 1900 = 125 is above the upper limit of 99. The fallback goes back one step only: row
    // 2, which the date removed, does not return.
    EXPECT_EQ(items(), std::vector<int>({0, 1}));
}

TEST(AvtoUtilSbor, UnreadableWindowDatesFallBackToTwoThousandAndToday) {
    platform::ui::ScriptedUi ui;
    // Fixes the day that replaces the unreadable end of row 3, whose window becomes 2000 to
    // 01.06.2025. Without it the result would depend on the day the test runs.
    ui.setToday(QDate(2025, 6, 1));
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703800001", "", EncodeDate(2025, 6, 1), "", true,
                                                       false, Fixture);
    // The date equals the replaced end, and the end day still belongs to the window.
    EXPECT_EQ(items(), std::vector<int>({3, 4}));
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703800001", "", EncodeDate(2025, 6, 2), "", true,
                                                       false, Fixture);
    // One day later row 3 has run out. Row 4, valid from 01.05.2025, keeps the date list from
    // being empty, so the fallback to all rows does not hide the difference.
    EXPECT_EQ(items(), std::vector<int>({4}));
}

// The second argument is the substitute code. Both flags are off and the date is 0, so only the
// codes decide which rows are taken.
TEST(AvtoUtilSbor, SubstituteCodeAddsOnlyRowsNotTakenYet) {
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703800001", "8703800001", 0, "", false, false,
                                                       Fixture);
    EXPECT_EQ(items(), std::vector<int>({3, 4}));
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703800001", "8703231981", 0, "", false, false,
                                                       Fixture);
    // The rows of the code come first and those of the substitute follow, so the list is not in
    // table order.
    EXPECT_EQ(items(), std::vector<int>({3, 4, 0, 1, 2}));
    // A substitute whose rows the code already took adds nothing twice.
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "8703231999", 0, "", false, false,
                                                       Fixture);
    // 8703231999 is a different code but lies in the same range, 870311 to 8703799999. Duplicates
    // are thus judged by row and not by comparing the two codes.
    EXPECT_EQ(items(), std::vector<int>({0, 1, 2}));
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("0101000000", "8703231981", 0, "", false, false,
                                                       Fixture);
    // The first code matches no row, and the substitute alone fills the list.
    EXPECT_EQ(items(), std::vector<int>({0, 1, 2}));
}

TEST(AvtoUtilSbor, TextsOfSelectedRowsAndIndexesOutsideTheList) {
    // The list is global and may still hold rows of an earlier test. Once it is empty, even index
    // 0 is outside it.
    CustVars::ArrAvtoUtilSbor.clear();
    EXPECT_EQ(GetYearStringForArrAvtoUtilSborItem(0), QString());
    EXPECT_EQ(GetValidDateStringForArrAvtoUtilSborItem(0), QString());
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703231981", "", 0, "", false, false, Fixture);
    EXPECT_EQ(GetYearStringForArrAvtoUtilSborItem(0), QString::fromUtf8(" с годом выпуска не более 3 лет"));
    // The text names the year below the lower limit: MinYear 4 reads as more than 3 years. Row 0,
    // which starts at 0, is described by its upper limit instead.
    EXPECT_EQ(GetYearStringForArrAvtoUtilSborItem(1), QString::fromUtf8(" с годом выпуска более 3 лет"));
    // The end date 01.01.2100 stands for an open window and is left out of the text. Row 2 has a
    // real end and shows both dates.
    EXPECT_EQ(GetValidDateStringForArrAvtoUtilSborItem(0), QString::fromUtf8("с 01.08.2020 г."));
    EXPECT_EQ(GetValidDateStringForArrAvtoUtilSborItem(2),
              QString::fromUtf8("с 01.08.2020 г. по 28.10.2020 г."));
    // Three rows are selected, so 3 is the first index past the end.
    EXPECT_EQ(GetYearStringForArrAvtoUtilSborItem(3), QString());
    EXPECT_EQ(GetYearStringForArrAvtoUtilSborItem(-1), QString());
    EXPECT_EQ(GetValidDateStringForArrAvtoUtilSborItem(3), QString());

    // The page is built from the same global list, so the selection must come before this call.
    // Its last cell is empty here because the fixture gives no text for it.
    const QString page = GetStringForArrAvtoUtilSborItem();
    EXPECT_TRUE(page.contains(
        QString::fromUtf8("<tr><td>old<br> с годом выпуска более 3 лет</td><td align=center>с "
                          "01.08.2020 г.</td><td align=center>90</td><td align=center></td></tr>")));
    EXPECT_TRUE(page.endsWith(QString::fromUtf8("(пункт 33г приложения № 8)</a><br><br>")));
    EXPECT_TRUE(page.contains(QString::fromUtf8("02.06.2020 г..либо меняли")));
    CustVars::ArrAvtoUtilSbor.clear();
    // An empty list still gives a page, with its table closed.
    EXPECT_TRUE(GetStringForArrAvtoUtilSborItem().contains("</tr></table><br>"));
}

TEST(AvtoUtilSbor, BuiltInRowsAndTyreCodes) {
    // Without the last argument the matcher searches the built-in rows instead of Fixture.
    SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8701100000", "", EncodeDate(2024, 1, 1), "2010", true,
                                                       true);
    // Stops the test here if the list is empty, since the next line reads element 0.
    ASSERT_EQ(CustVars::ArrAvtoUtilSbor.size(), 1u);
    EXPECT_EQ(CustVars::ArrAvtoUtilSbor[0].Rate, 120);
    EXPECT_TRUE(IsShinaPkm347_02062020_AvtoUtlSbor("4011100001"));
    EXPECT_TRUE(IsShinaPkm347_02062020_AvtoUtlSbor("4011201000"));
    EXPECT_TRUE(IsShinaPkm347_02062020_AvtoUtlSbor("4012902000"));
    // Heading 4011 alone does not make a code a tyre code for this check: 4011100001 passes and
    // 4011400000 does not.
    EXPECT_FALSE(IsShinaPkm347_02062020_AvtoUtlSbor("4011400000"));
}

TEST(AvtoUtilSbor, BuiltInRowsOfEuro5LorriesAndElectricCars) {
    // Lorries of code 8701201090 of at most four years pay nothing from 29.10.2020 to 31.12.2022.
    EXPECT_EQ(SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8701201090", "", EncodeDate(2021, 6, 1),
                                                                 "2017", true, true),
              1);
    // 2021 - 2017 = 4, so the upper age limit is included. The zero is the rate of a row that was
    // found, as the returned 1 shows, and not the sign of a failed search.
    EXPECT_EQ(CustVars::ArrAvtoUtilSbor[0].Rate, 0);
    EXPECT_TRUE(GetStringForArrAvtoUtilSborItem().contains(QString::fromUtf8(
        "<tr><td><br> с годом выпуска не более 4 лет</td><td align=center>с 29.10.2020 г. по "
        "31.12.2022 г.</td><td align=center>0</td><td align=center>ПКМ № 665 от 29.10.2020 "
        "г.</td></tr>")));

    // Electric cars: new and older ones, before and from 01.05.2025.
    struct Case {
        TDateTime date;
        const char* year;
        double rate;
    };
    // The two dates are neighbouring days around the change of rates. In 2025 the years give ages
    // 1 and 10, one for each age class.
    const Case cases[] = {{EncodeDate(2025, 4, 30), "2024", 30},
                          {EncodeDate(2025, 4, 30), "2015", 90},
                          {EncodeDate(2025, 5, 1), "2024", 120},
                          {EncodeDate(2025, 5, 1), "2015", 210}};
    for (const Case& c : cases) {
        // Exactly one row must remain, otherwise the rate of element 0 would prove little.
        EXPECT_EQ(
            SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor("8703800000", "", c.date, c.year, true, true),
            1)
            << c.year;
        EXPECT_EQ(CustVars::ArrAvtoUtilSbor[0].Rate, c.rate) << c.year;
    }
}
