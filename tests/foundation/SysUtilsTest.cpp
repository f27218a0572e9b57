/*
 * Pins the helpers for text, numbers, dates and the clock to exact results, mostly through tables
 * of cases. Parsing comes in up to three forms that must agree: the Try form returns false on bad
 * text, the plain form throws EConvertError, and the Def form gives the caller's fallback. Numbers
 * are read and written with a decimal comma, and dates as day.month.year. A date is a double whose
 * whole part counts days and whose fraction is the time of day.
 */
#include "foundation/SysUtils.h"

#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace SysUtils;

TEST(SysUtilsTrim, StripsOnlyControlCharactersAndSpace) {
    // The no-break space lies above the ordinary space and must stay, also where it stops the
    // trimming of spaces around it. QString::trimmed would remove it, so it cannot replace Trim.
    const QChar nbsp(0x00A0);
    struct Case {
        QString in, trim, left, right;
    } cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t\r\n a \x01", "a", "a \x01", "\t\r\n a"},
        {QString(nbsp) + "a" + nbsp, QString(nbsp) + "a" + nbsp, QString(nbsp) + "a" + nbsp,
         QString(nbsp) + "a" + nbsp},
        {QString(" ") + nbsp + " ", QString(nbsp), QString(nbsp) + " ", QString(" ") + nbsp},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.in), c.trim) << c.in.toStdString();
        EXPECT_EQ(TrimLeft(c.in), c.left) << c.in.toStdString();
        EXPECT_EQ(TrimRight(c.in), c.right) << c.in.toStdString();
    }
}

TEST(SysUtilsText, CaseCopyAndPos) {
    EXPECT_EQ(UpperCase(QString::fromUtf8("абв ёж x")), QString::fromUtf8("АБВ ЁЖ X"));
    EXPECT_EQ(LowerCase(QString::fromUtf8("АБВ Q")), QString::fromUtf8("абв q"));
    EXPECT_TRUE(SameText(QString::fromUtf8("Товар"), QString::fromUtf8("тОВАР")));
    EXPECT_FALSE(SameText("a", "a "));

    // Positions count from 1, which leaves 0 to mean not found; an empty search text is also not
    // found.
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);

    // The index counts from 1. One below that acts as 1 and does not use up the count: index 0
    // with count 2 gives "ab", not "a". A count past the end is cut, so index 3 with count 10
    // gives "cde".
    struct Case {
        int index, count;
        const char* expected;
    } cases[] = {{1, 2, "ab"}, {3, 10, "cde"}, {0, 2, "ab"}, {-5, 1, "a"},
                 {6, 1, ""},   {2, 0, ""},     {2, -1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Copy("abcde", c.index, c.count), QString(c.expected)) << c.index << "," << c.count;
}

// Decimal text must fit a signed int, so 2147483648 fails. Hex may fill all 32 bits, the top one
// being the sign: $FFFFFFFF is -1, while $100000000 needs a 33rd bit and fails.
TEST(SysUtilsInt, ParsesDecimalHexAndRejectsJunk) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {" 42 ", true, 42},
        {"+7", true, 7},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"$FF", true, 255},
        {"0x1a", true, 26},
        {"$FFFFFFFF", true, -1},
        {"$100000000", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"3,5", false, 0},
    };
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        // No case has the value -99, so the fallback cannot be mistaken for a parsed number.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << c.text;
    }
    EXPECT_THROW(StrToInt("x"), EConvertError);
    // The number lies far outside 32 bits, so IntToStr must not narrow its argument to int.
    EXPECT_EQ(IntToStr(-1234567890123LL), "-1234567890123");
}

// One digit on either side of the comma is enough: ",5" and "5," pass, "," alone does not. A
// number too small for a double becomes 0, while one too large is refused.
TEST(SysUtilsFloat, ParsesDecimalCommaOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"3,5", true, 3.5},    {" -0,25 ", true, -0.25}, {",5", true, 0.5},
        {"5,", true, 5.0},     {"1E3", true, 1000.0},    {"1,5e-2", true, 0.015},
        {"2E+2", true, 200.0}, {"1E-400", true, 0.0},    {"0,0000000001E-400", true, 0.0},
        {"1E400", false, 0},   {"3.5", false, 0},        {"1 000", false, 0},
        {"", false, 0},        {",", false, 0},          {"1E", false, 0},
        {"abc", false, 0},     {"1,2,3", false, 0},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a call that reports success without storing a result fails.
        double v = -1;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7.5), 7.5);
}

// The value is first rounded to fifteen significant digits, which turns 0.1 + 0.2 into "0,3".
// Plain form holds as long as the whole part fits those digits: 999999999999999 is written out,
// 1e15 becomes "1E15". At the small end 0.00012 is still plain and 1e-5 is not. Negative zero
// loses its sign.
TEST(SysUtilsFloat, FloatToStrUsesFifteenDigitsAndDelphiExponentSwitch) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {3.5, "3,5"},
        {-2.25, "-2,25"},
        {100.0, "100"},
        {0.1, "0,1"},
        {0.0001, "0,0001"},
        {0.00012, "0,00012"},
        {1e-5, "1E-5"},
        {-1.25e-7, "-1,25E-7"},
        {1.5e20, "1,5E20"},
        {123456789012345678.0, "1,23456789012346E17"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {9999999999999999.0, "1E16"},
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {0.1 + 0.2, "0,3"},
        {1234.5678, "1234,5678"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString(c.text)) << c.text;
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
}

// Rounding works on the decimal digits, not on the stored binary value: 9.995 is stored slightly
// below that, yet gives "10,00". Halves go away from zero, so 0.125 gives "0,13" and -1.5 gives
// "-2". A result that rounds to zero has no minus sign.
TEST(SysUtilsFloat, FloatToStrFixedRoundsTheDecimalForm) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.0, 2, "0,00"},
        {3.5, 2, "3,50"},
        {2.675, 2, "2,68"}, // the 15-digit decimal form is 2.675
        {0.125, 2, "0,13"},
        {9.995, 2, "10,00"},
        {0.005, 2, "0,01"},
        {0.004, 2, "0,00"},
        {-0.001, 2, "0,00"},
        {-1.5, 0, "-2"},
        {1234567.891, 1, "1234567,9"},
        {1e-9, 3, "0,000"},
        {12.0, 0, "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrFixed(c.value, c.decimals), QString(c.text)) << c.value << " " << c.decimals;
}

// Rounding comes before grouping, as 999.995 shows. In exponent form the decimals argument has no
// effect: 1e20 gets fifteen digits, a signed exponent and three exponent places even though 2 is
// passed.
TEST(SysUtilsFloat, FloatToStrNumberGroupsThousandsWithABlank) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1234567.5, 2, "1 234 567,50"},
        {0.0, 2, "0,00"},
        {999.995, 2, "1 000,00"}, // rounding carries into a new group
        {-1234.5, 2, "-1 234,50"},
        {-123.0, 2, "-123,00"}, // no blank after the sign
        {123456.0, 2, "123 456,00"},
        {20400000.0, 2, "20 400 000,00"},
        {1023.0, 0, "1 023"},
        {1e20, 2, "1,00000000000000E+020"}, // the exponent form stays ungrouped
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrNumber(c.value, c.decimals), QString(c.text)) << c.value << " " << c.decimals;
}

// Blanks may stand around the date and its dots, but a tab may not. Day and month take one or two
// digits. A two-digit year up to 49 belongs to the 2000s and one from 50 to the 1900s. The day
// must exist in its month, leap years included.
TEST(SysUtilsDate, StrToDateIsLenientButRejectsBadDates) {
    struct Case {
        const char* text;
        bool ok;
        int y, m, d;
    } cases[] = {
        {"17.01.2026", true, 2026, 1, 17},
        {"1.2.2003", true, 2003, 2, 1},
        {"  05.06.2007  ", true, 2007, 6, 5},
        {"5 . 6 . 2007", true, 2007, 6, 5},
        {"01.01.49", true, 2049, 1, 1},
        {"01.01.50", true, 1950, 1, 1},
        {"31.12.1899", true, 1899, 12, 31},
        {"01.01.2100", true, 2100, 1, 1},
        {"29.02.2024", true, 2024, 2, 29},
        {"29.02.2023", false, 0, 0, 0},
        {"31.04.2020", false, 0, 0, 0},
        {"00.01.2020", false, 0, 0, 0},
        {"01.13.2020", false, 0, 0, 0},
        {"2020-01-01", false, 0, 0, 0},
        {"01/01/2020", false, 0, 0, 0},
        {"01.01.2020x", false, 0, 0, 0},
        {"01.01.20201", false, 0, 0, 0},
        {"001.01.2020", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"  ", false, 0, 0, 0},
        {"01.01", false, 0, 0, 0},
        {"\t01.01.2020", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TDateTime v = -1;
        // A wrong result ends the test here, so the cases after it do not run.
        ASSERT_EQ(TryStrToDate(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ToQDate(v), QDate(c.y, c.m, c.d)) << c.text;
        }
    }
    EXPECT_THROW(StrToDate("32.01.2020"), EConvertError);
}

TEST(SysUtilsDate, DateValuesCountFromTheDelphiEpoch) {
    // Day 0 is 30 December 1899, so 1 January 1900, two days later, is 2.
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_EQ(DateToStr(EncodeDate(2003, 2, 1)), "01.02.2003");
    EXPECT_EQ(DateToStr(EncodeDate(1899, 12, 31)), "31.12.1899");
    // The fraction is dropped, not rounded: 0.75 is 18:00 of the same day, and rounding would show
    // the 2nd.
    EXPECT_EQ(DateToStr(EncodeDate(2003, 2, 1) + 0.75), "01.02.2003");
    EXPECT_DOUBLE_EQ(DateOf(36526.999), 36526.0);
    EXPECT_EQ(TimeToStr(0.5), "12:00:00");
    // 13:05:09 is 47109 of 86400 seconds, a fraction with no exact double, so cutting instead of
    // rounding to the second could show 13:05:08.
    EXPECT_EQ(TimeToStr(36526.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0), "13:05:09");
    EXPECT_EQ(TimeToStr(0.0), "00:00:00");
}

TEST(SysUtilsDate, TodayAndNowComeFromTheInstalledClock) {
    // While this object lives it supplies the time, so the results do not depend on the day the
    // test runs.
    platform::ui::ScriptedUi ui(QDateTime(QDate(2024, 3, 9), QTime(18, 30, 15)));
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 3, 9));
    EXPECT_EQ(DateToStr(Now()), "09.03.2024");
    EXPECT_EQ(TimeToStr(Now()), "18:30:15");
    // The day can be changed during a test, and Date must follow at once instead of keeping the
    // first answer.
    ui.setToday(QDate(2001, 12, 31));
    EXPECT_EQ(DateToStr(Date()), "31.12.2001");
}
