/*
 * Checks the small text, conversion, key filter, list and array helpers. The tests are mainly
 * tables of input and expected result, run through one function or through several that treat the
 * same input differently. Much of what they fix concerns the edges: empty text, blanks that count
 * as text, line breaks of different kinds, and input that a helper refuses. Most helpers return a
 * new value; the key filters, the appending join and the list cutter change their argument, so
 * those checks work on fresh copies.
 */
#include "foundation/TStringList.h"
#include "foundation/ptAppFun.h"
#include "foundation/ptArrFun.h"
#include "foundation/ptConvFun.h"
#include "foundation/ptStrFun.h"

#include <gtest/gtest.h>

#include <array>

using namespace ptStrFun;

namespace {
// The no-break space looks like a blank, but neither DeleteSpace nor the trimming below treats it
// as one.
const QString nbsp = QString(QChar(0x00A0));
}

TEST(StrFunDigits, OnlyDigitsAndLeaveDigits) {
    // Empty text passes as digits only, so a caller that needs a number has to check for emptiness
    // as well.
    struct Case {
        QString in;
        bool onlyDigits;
        QString digits;
    } cases[] = {
        {"", true, ""},
        {"0123456789", true, "0123456789"},
        {"12-34", false, "1234"},
        {" 1", false, "1"},
        {QString::fromUtf8("８"), false, ""}, // full-width digit is no 0..9
        {QString::fromUtf8("код 8703 23"), false, "870323"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOnlyDigitsInString(c.in), c.onlyDigits) << c.in.toStdString();
        EXPECT_EQ(LeaveOnlyDigitsInString(c.in), c.digits) << c.in.toStdString();
    }
}

TEST(StrFunPaths, SlashesAndBadFileNameSymbols) {
    // Only the backslash counts as a closing slash: "/home/u" gets one added, and empty text
    // becomes a lone "\". DelSlash takes off a single one, so two at the end leave one behind.
    struct Case {
        QString in, add, del, redirect;
    } cases[] = {
        {"", "\\", "", ""},
        {"C:\\Kordo", "C:\\Kordo\\", "C:\\Kordo", "C:\\Kordo"},
        {"C:\\Kordo\\", "C:\\Kordo\\", "C:\\Kordo", "C:\\Kordo\\"},
        {"a\\\\", "a\\\\", "a\\", "a\\\\"},
        {"/home/u", "/home/u\\", "/home/u", "\\home\\u"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddSlash(c.in), c.add) << c.in.toStdString();
        EXPECT_EQ(DelSlash(c.in), c.del) << c.in.toStdString();
        EXPECT_EQ(ReDirectRightSlash(c.in), c.redirect) << c.in.toStdString();
    }
    // Six symbols are removed: dot, comma, both slashes, the double quote and the plus. Others
    // such as ":" and "*" stay, so the result is not a valid file name on every system.
    EXPECT_EQ(DeleteBadFileNameSymbol(QString::fromUtf8("a.b,c\\d/e\"f+g:h*?<>|Ж ")),
              QString::fromUtf8("abcdefg:h*?<>|Ж "));
    EXPECT_EQ(ArrBadFileNameSymbol.size(), 6);
}

TEST(StrFunText, SpacesLineBreaksAndReplacement) {
    // Blanks go wherever they stand, inside the text too, but a tab is kept.
    EXPECT_EQ(DeleteSpace("  a b\tc  d  "), "ab\tcd");
    EXPECT_EQ(DeleteSpace(QString(" 1") + nbsp + "2 "), QString("1") + nbsp + "2");

    EXPECT_EQ(DeleteChr1310("a\r\nb\rc\nd"), "abcd");
    // Carriage return and line feed are replaced one by one, so a "\r\n" pair leaves two blanks.
    EXPECT_EQ(ReplaceChr1310BySpace("a\r\nb\rc\nd"), "a  b c d");
    // Here the line feed alone is replaced and the carriage return is dropped. A pair therefore
    // gives one "<br>", while a lone "\r" vanishes and joins b and c.
    EXPECT_EQ(ReplaceChr1310BySymbol("a\r\nb\rc\nd", "<br>"), "a<br>bc<br>d");
    EXPECT_EQ(ReplaceChr1310BySymbol("a\nb", ""), "ab");

    // The text to replace must be exactly one character; with none or two the result is empty, not
    // the unchanged text. The replacement may have any length.
    struct Case {
        QString s, c, r, expected;
    } cases[] = {
        {"a.b.c", ".", ",", "a,b,c"}, {"a.b.c", ".", "", "abc"}, {"a.b.c", ".", "::", "a::b::c"},
        {"a.b.c", "..", ",", ""},     {"a.b.c", "", ",", ""},    {"abc", "x", "y", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceChar(c.s, c.c, c.r), c.expected) << c.s.toStdString() << " " << c.c.toStdString();
    EXPECT_EQ(lb, "\r\n");
}

TEST(StrFunText, KeyWordsAndJoins) {
    // The second key word is looked for behind the first. In "]a[b]" the leading "]" is passed
    // over and "b" is found; if either word is missing the result is empty, just as for "[]".
    struct Between {
        QString s, k1, k2, expected;
    } between[] = {
        {"x[a]y[b]", "[", "]", "a"},
        {"]a[b]", "[", "]", "b"}, // k2 must follow k1
        {"a[b", "[", "]", ""},    // no k2 after k1
        {"ab]", "[", "]", ""},    // no k1
        {"<!--v1 old-->new", "<!--v1", "-->", " old"},
        {"[]", "[", "]", ""},
    };
    for (const auto& c : between)
        EXPECT_EQ(GetSubStringBetweenKeyWords(c.s, c.k1, c.k2), c.expected) << c.s.toStdString();

    // The separator appears only between two non-empty parts. A single blank counts as text, so it
    // does get one.
    struct Join {
        QString s1, d, s2, expected;
    } joins[] = {
        {"a", ", ", "b", "a, b"}, {"a", ", ", "", "a"}, {"", ", ", "b", "b"},
        {" ", ", ", "b", " , b"}, {"", ", ", "", ""},
    };
    for (const auto& c : joins) {
        EXPECT_EQ(AddS1RazdS2(c.s1, c.d, c.s2), c.expected)
            << c.s1.toStdString() << "|" << c.s2.toStdString();
        QString inPlace = c.s1;
        AppendS1RazdS2(inPlace, c.d, c.s2);
        EXPECT_EQ(inPlace, c.expected) << c.s1.toStdString() << "|" << c.s2.toStdString();
    }
    // Pieces appended one by one, empty ones among them, give the text of the copying join.
    const QStringList pieces = {"", "a", "", "", "bc", " ", "", "d"};
    // Both start empty, so the first real piece gets no separator in front. The texts grow as "a",
    // "a<BR>bc", "a<BR>bc<BR> " and end with "<BR>d"; the empty pieces change nothing.
    QString copied, appended;
    for (const QString& p : pieces) {
        copied = AddS1RazdS2(copied, "<BR>", p);
        AppendS1RazdS2(appended, "<BR>", p);
    }
    EXPECT_EQ(appended, copied);
    EXPECT_EQ(appended, "a<BR>bc<BR> <BR>d");

    // Trimming serves just to decide whether there is text; what goes between the brackets is the
    // untrimmed original, so " a " gives "( a )".
    struct Brackets {
        QString s, expected;
    } brackets[] = {
        {"   ", ""},         {"", ""},
        {" a ", "( a )"},    {"x", "(x)"},
        {"\t\r\n \x1f", ""},                                    // every character Trim strips
        {"\t\x21", "(\t!)"}, {nbsp, QString("(") + nbsp + ")"}, // a no-break space is not trimmed away
    };
    for (const auto& c : brackets)
        EXPECT_EQ(AddedBrasketsIfStringNotEmpty(c.s, "(", ")"), c.expected) << c.s.toStdString();

    EXPECT_TRUE(IsCharInArrayOfChar("b", {"xa", "abc"}));
    // The first argument is searched for as a whole inside the listed texts, so two characters
    // match if they stand together. Empty text is never found.
    EXPECT_TRUE(IsCharInArrayOfChar("bc", {"abc"}));
    EXPECT_FALSE(IsCharInArrayOfChar("z", {"xa", "abc"}));
    EXPECT_FALSE(IsCharInArrayOfChar("", {"abc"}));
    EXPECT_FALSE(IsCharInArrayOfChar("a", {}));
}

TEST(StrFunCodes, FormatTNVEDKodGroupsTheDigits) {
    // Groups of 4, 2, 3 and 1 characters are cut by position, and what follows the tenth is
    // dropped. Blanks count as positions too: "87 3 1 198 " splits into "87 3", " 1", " 19" and
    // "8", and the result shows single blanks between them.
    struct Case {
        QString code, shown;
    } cases[] = {
        {"8703231981", "8703 23 198 1"},
        {"870323", "8703 23"},
        {"8703", "8703"},
        {"87032", "8703 2"},
        {"8703231", "8703 23 1"},
        {"870323198", "8703 23 198"},
        {"870323198123", "8703 23 198 1"},
        {"87 3 1 198 ", "87 3 1 19 8"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTNVEDKod(c.code), c.shown) << c.code.toStdString();
}

TEST(StrFunLists, FindNameInStringListComparesUpperCase) {
    TStringList l;
    // The name is the part before "=", compared as a whole and without regard to case. A piece of
    // a name or the text behind "=" does not match.
    l.SetText(QString::fromUtf8("Моя закладка=Текст|5\r\nSecond=x|7\r\nбез значения\r\n"));
    EXPECT_TRUE(FindNameInStringList(l, QString::fromUtf8("МОЯ ЗАКЛАДКА")));
    EXPECT_TRUE(FindNameInStringList(l, "second"));
    // A line without "=" has no name part.
    EXPECT_FALSE(FindNameInStringList(l, QString::fromUtf8("Без Значения")));
    EXPECT_FALSE(FindNameInStringList(l, QString()));
    EXPECT_FALSE(FindNameInStringList(l, QString::fromUtf8("Моя")));
    EXPECT_FALSE(FindNameInStringList(l, "x|7"));
}

TEST(ConvFun, BooleanTexts) {
    // Nothing but the exact text "1" is true; a blank beside it already makes it false.
    struct Case {
        QString text;
        bool value;
    } cases[] = {{"1", true}, {"0", false}, {" 1", false}, {"1 ", false}, {"true", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ptConvFun::PtStrToBool(c.text), c.value) << c.text.toStdString();
    EXPECT_EQ(ptConvFun::PtBoolToStr(true), "1");
    EXPECT_EQ(ptConvFun::PtBoolToStr(false), "0");
    // This form is for output: PtStrToBool reads "true" back as false, so stored values need the
    // "1" and "0" of PtBoolToStr.
    EXPECT_EQ(ptConvFun::ptBoolToStrTF(true), "true");
    EXPECT_EQ(ptConvFun::ptBoolToStrTF(false), "false");
    EXPECT_EQ(ptConvFun::BoolToDaNet(true), QString::fromUtf8("Да"));
    EXPECT_EQ(ptConvFun::BoolToDaNet(false), QString::fromUtf8("Нет"));
}

TEST(AppFun, KeyFiltersKeepTheirCharacterSets) {
    // Character 8 is the backspace; without it in the set, a field using these filters could not
    // be corrected by that key.
    const QString allowed = QStringLiteral("0123456789%'.") + QChar(8);
    for (QChar c : allowed) {
        // The filters change the key passed to them, so each one gets its own copy.
        QChar k1 = c, k2 = c;
        EXPECT_EQ(ptAppFun::InputOnlyDigits(k1), c);
        EXPECT_EQ(k1, c);
        EXPECT_EQ(ptAppFun::InputDigitsAndZpt(k2), c);
    }
    for (QChar c : QString::fromUtf8("a-+ ЖeE\r/")) {
        QChar k1 = c, k2 = c;
        EXPECT_EQ(ptAppFun::InputOnlyDigits(k1), QChar(0)) << int(c.unicode());
        // A refused key is set to 0 in the caller's variable as well as in the result.
        EXPECT_EQ(k1, QChar(0));
        EXPECT_EQ(ptAppFun::InputDigitsAndZpt(k2), QChar(0)) << int(c.unicode());
    }
    // Among the characters tried, the comma is the one on which the two filters differ.
    QChar comma = u',', comma2 = u',';
    EXPECT_EQ(ptAppFun::InputOnlyDigits(comma), QChar(0));
    EXPECT_EQ(ptAppFun::InputDigitsAndZpt(comma2), QChar(u','));
}

TEST(AppFun, DeleteStringListItemsMoreThenCutsFromTheEnd) {
    // The number is how many items may stay, counted from the start. A limit above the count
    // changes nothing, and 0 or a negative one empties the list.
    struct Case {
        int n;
        QStringList left;
    } cases[] = {
        {2, {"a", "b"}}, {3, {"a", "b", "c"}}, {10, {"a", "b", "c"}}, {0, {}}, {-1, {}},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetText("a\nb\nc");
        ptAppFun::DeleteStringListItemsMoreThen(l, c.n);
        EXPECT_EQ(l.ToQStringList(), c.left) << c.n;
    }
}

TEST(ArrFun, IsIntegerInArray) {
    const std::array<int, 4> arr = {91, 93, -5, 0};
    EXPECT_TRUE(ptArrFun::IsIntegerInArray(93, arr));
    EXPECT_TRUE(ptArrFun::IsIntegerInArray(-5, arr));
    EXPECT_FALSE(ptArrFun::IsIntegerInArray(92, arr));
    // An empty range holds nothing, so even 0 is not found; the array above does contain it.
    EXPECT_FALSE(ptArrFun::IsIntegerInArray(0, std::span<const int>()));
    EXPECT_TRUE(ptArrFun::IsIntegerInArray(4, {4, 10}));
    EXPECT_FALSE(ptArrFun::IsIntegerInArray(9, {4, 10}));
}
