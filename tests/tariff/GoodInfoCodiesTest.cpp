// The codes of a spreadsheet's first column.

#include "tariff/GoodInfoCodies.h"
#include "tests/common/QStringPrinter.h"

#include <QStringEncoder>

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

TEST(GoodInfoCodies, MemoTextEndsWithOneEmptyLine) {
    EXPECT_EQ(GoodInfo::CodesToMemoText({"1", "2"}), "1\n2\n");
    EXPECT_EQ(GoodInfo::CodesToMemoText({}), "");
}
