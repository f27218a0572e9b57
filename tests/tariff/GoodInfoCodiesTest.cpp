// The codes of a spreadsheet's first column.

#include "tariff/goodscard/GoodInfoCodies.h"
#include "tests/common/QStringPrinter.h"

#include <QStringEncoder>

#include <algorithm>

#include <gtest/gtest.h>

using GoodInfo::CodesFromCsv;

TEST(GoodInfoCodies, FirstColumnDownToTheFirstEmptyCell) {
    struct Case {
        const char* csv;
        QStringList codes;
    } cases[] = {
        {"2208907809\n0101210000\n0101291000\n\n8703231981\n", {"2208907809", "0101210000", "0101291000"}},
        {"\"2208907809\";x\r\n 0101210000 ,y\r\n0101291000\t1\r\n",
         {"2208907809", "0101210000", "0101291000"}},
        {"\"a \"\"b\"\", c\",2\n", {"a \"b\", c"}},
        {",second column only\n0101210000\n", {}},
        {"", {}},
        {"\xEF\xBB\xBF"
         "0101210000",
         {"0101210000"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodesFromCsv(QByteArray(c.csv)), c.codes) << c.csv;
    // Text in windows-1251.
    QStringEncoder cp1251("windows-1251");
    const QByteArray cyr = cp1251.encode(QStringLiteral("код 1;x\nкод 2\n"));
    EXPECT_EQ(CodesFromCsv(cyr), (QStringList{"код 1", "код 2"}));
}

TEST(GoodInfoCodies, ACellOfSeveralLinesIsOneCode) {
    struct Case {
        const char* csv;
        QStringList codes;
    } cases[] = {
        // As the spreadsheet program writes a cell with a line break: quoted, the break kept.
        {"\"2208907809\n\u0432\u043e\u0434\u043a\u0430\",1\n0101210000,2\n",
         {"2208907809 \u0432\u043e\u0434\u043a\u0430", "0101210000"}},
        {"\"a\r\nb\r\nc\"\r\n\"d\"\"\re\"\r\n", {"a b c", "d\" e"}},
        // A later cell of the row with line breaks of its own starts no new row.
        {"0101210000,\"x\ny\nz\"\n0101291000,\"\"\"q\n\"\n", {"0101210000", "0101291000"}},
        // A quote left open runs to the end of the text.
        {"1\n\"2\n3,4", {"1", "2 3,4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodesFromCsv(QByteArray(c.csv)), c.codes) << c.csv;
}

TEST(GoodInfoCodies, AQuoteInsideACellIsACharacterOfIt) {
    struct Case {
        const char* csv;
        QStringList codes;
    } cases[] = {
        // Typed by hand: inch marks and a stray quote never join the rows that follow.
        {"8471300000 ноутбук 15\"\n8528721000\n8517130000 смартфон 6,1\"\n8504403000\n",
         {"8471300000 ноутбук 15\"", "8528721000", "8517130000 смартфон 6", "8504403000"}},
        {"a\"b,c\"\nd\"\"e\n", {"a\"b", "d\"\"e"}},
        // A later cell opens its quotes at its own start.
        {"1;x\"y;\"z\nw\"\n2\n", {"1", "2"}},
        // Text after a closing quote belongs to the cell.
        {"\"a\"b\"c\n2\n", {"ab\"c", "2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodesFromCsv(QByteArray(c.csv)), c.codes) << c.csv;
}

TEST(GoodInfoCodies, MemoTextEndsWithOneEmptyLine) {
    EXPECT_EQ(GoodInfo::CodesToMemoText({"1", "2"}), "1\n2\n");
    EXPECT_EQ(GoodInfo::CodesToMemoText({}), "");
}

TEST(GoodInfoCodies, ImportKeepsTheFirstCodesAndCountsTheRest) {
    struct Case {
        const char* csv;
        qsizetype max;
        QStringList codes;
        qsizetype left;
    } const cases[] = {
        {"1\n2\n3\n", 5, {"1", "2", "3"}, 0},
        {"1\n2\n3\n", 3, {"1", "2", "3"}, 0},
        {"1\r\n2\r\n3\r\n4", 2, {"1", "2"}, 2},
        {"1\n2\n\n3\n4\n", 1, {"1"}, 1}, // the column ends at its first empty cell
        {"1\n2\n", 0, {}, 2},
    };
    for (const Case& c : cases) {
        const GoodInfo::ImportedCodes r = GoodInfo::ImportCodesFromCsv(QByteArray(c.csv), c.max);
        EXPECT_EQ(r.codes, c.codes) << c.csv << " max " << c.max;
        EXPECT_EQ(r.left, c.left) << c.csv << " max " << c.max;
        EXPECT_FALSE(r.cancelled);
    }
    GoodInfo::ImportedCodes r;
    r.codes = QStringList(GoodInfo::MaxListCodes, QStringLiteral("1"));
    r.left = 7;
    EXPECT_EQ(GoodInfo::LeftCodesMessage(r),
              "Из таблицы взято кодов: 1000, не взято: 7.\r\nСписок кодов и справка по нему вмещают не более "
              "1000 кодов.");
    r.left = 0;
    EXPECT_EQ(GoodInfo::LeftCodesMessage(r), "");
}

TEST(GoodInfoCodies, ALongImportReportsItsProgressAndCanBeCancelled) {
    const QByteArray csv = QByteArray("2208907809\n").repeated(300000);
    QList<int> seen;
    const GoodInfo::ImportedCodes all = GoodInfo::ImportCodesFromCsv(csv, 10, [&seen](int permille) {
        seen << permille;
        return true;
    });
    EXPECT_EQ(all.codes.size(), 10);
    EXPECT_EQ(all.left, 300000 - 10);
    ASSERT_GE(seen.size(), 3);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0);
    EXPECT_LE(seen.back(), 1000);

    int asked = 0;
    const GoodInfo::ImportedCodes cancelled = GoodInfo::ImportCodesFromCsv(csv, 10, [&asked](int) {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.codes.isEmpty());
    EXPECT_EQ(cancelled.left, 0);
}
