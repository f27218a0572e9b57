/*
 * Checks the conversion between QString and zero-terminated Windows-1251 bytes in both directions,
 * including characters the code page lacks and input without a terminator.
 */
#include "platform/ipc/AnsiPayload.h"

#include <gtest/gtest.h>

using namespace platform::ipc;

TEST(AnsiPayload, EncodesWindows1251WithOneTerminatingZero) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // Lengths are given because the zero counts: 14 letters and the terminator make 15.
    const Case cases[] = {
        {QStringLiteral("TerminateKordo"), QByteArray("TerminateKordo\0", 15)},
        {QString(), QByteArray("\0", 1)},
        {QString::fromUtf8("Ёлка №5"), QByteArray("\xA8\xEB\xEA\xE0\x20\xB9\x35\0", 8)},
        // No Windows-1251 form: a question mark, as the system converter writes it; also for a surrogate
        // pair.
        {QString::fromUtf8("a中b😀"), QByteArray("a?b?\0", 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toAnsiZ(c.text), c.bytes) << c.text.toStdString();
        // 0x4E2D is the first lost character of the last row, the one text that cannot come back
        // unchanged.
        EXPECT_EQ(fromAnsiZ(c.bytes), c.text.contains(QChar(0x4E2D)) ? QStringLiteral("a?b?") : c.text);
    }
}

TEST(AnsiPayload, ReadsUpToTheFirstZeroOrTheEnd) {
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // The explicit length keeps what follows the zero: 17 characters, the zero and 7 more make 25.
    const Case cases[] = {
        {QByteArray("0101210000_Return\0garbage", 25), QStringLiteral("0101210000_Return")},
        {QByteArray("\xCA\xEE\xE4", 3), QString::fromUtf8("Код")}, // no terminator: every byte counts
        {QByteArray("\0abc", 4), QString()},
        {QByteArray(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromAnsiZ(c.bytes), c.text) << c.bytes.toHex().toStdString();
}
