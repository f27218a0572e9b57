/*
 * Checks two helpers against data built in memory. The first test assembles a gettext catalogue,
 * loads it into MoCatalog and looks strings up, then gives damaged copies to fresh objects. The
 * second runs the static functions of TreeIndexWriter over one list of holder lines, and the
 * results name those lines by zero-based position.
 */
#include "demo/lib/MoCatalog.h"
#include "demo/lib/TreeIndexWriter.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A little-endian catalogue with the given id/translation pairs (sorted by the caller).
QByteArray catalogue(const QList<std::pair<QByteArray, QByteArray>>& pairs) {
    const quint32 n = static_cast<quint32>(pairs.size());
    // Each table entry takes 8 bytes, a length and an offset. Three pairs put the id table at 28,
    // the translation table at 52 and the strings at 76.
    const quint32 orig = 28, trans = orig + 8 * n;
    quint32 data = trans + 8 * n;
    QByteArray head(28, '\0'), origTable, transTable, strings;
    auto put = [](QByteArray& b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    QByteArray h;
    put(h, 0x950412de);
    put(h, 0);
    put(h, n);
    put(h, orig);
    put(h, trans);
    put(h, 0);
    put(h, 0);
    for (const auto& [id, tr] : pairs) {
        put(origTable, static_cast<quint32>(id.size()));
        // The offset is taken before the string is appended, and the length leaves out the closing
        // zero byte: "", "Aruba" and "Chad" start at 76, 77 and 83.
        put(origTable, data + static_cast<quint32>(strings.size()));
        strings += id + '\0';
    }
    for (const auto& [id, tr] : pairs) {
        put(transTable, static_cast<quint32>(tr.size()));
        put(transTable, data + static_cast<quint32>(strings.size()));
        strings += tr + '\0';
    }
    return h + origTable + transTable + strings;
}

} // namespace

TEST(MoCatalog, ReadsTranslationsAndRejectsDamagedCatalogues) {
    const QByteArray good =
        catalogue({{"", "Content-Type: text/plain"}, {"Aruba", "Аруба"}, {"Chad", "Чад"}});
    MoCatalog mo;
    ASSERT_TRUE(mo.load(good)) << mo.errorString().toStdString();
    EXPECT_EQ(mo.translate(QStringLiteral("Aruba")), QStringLiteral("Аруба"));
    EXPECT_EQ(mo.translate(QStringLiteral("Chad")), QStringLiteral("Чад"));
    EXPECT_EQ(mo.translate(QStringLiteral("Nowhere")), QString());
    // The entry with the empty id holds the catalogue header and is not counted.
    EXPECT_EQ(mo.count(), 2);

    // The last translation takes 6 bytes and a zero, so this cut leaves one byte of it while its
    // table entry still claims 6.
    QByteArray truncated = good.left(good.size() - 6);
    QByteArray badMagic = good;
    badMagic[0] = 'x';
    QByteArray hugeCount = good;
    // Bytes 8 to 10 are the low bytes of the entry count: 3 becomes 16777215, far more than the
    // tables hold.
    hugeCount[8] = '\xff';
    hugeCount[9] = '\xff';
    hugeCount[10] = '\xff';
    for (const QByteArray& bad : {truncated, badMagic, hugeCount, QByteArray("\xde\x12")}) {
        MoCatalog m;
        EXPECT_FALSE(m.load(bad));
        EXPECT_FALSE(m.errorString().isEmpty());
        EXPECT_EQ(m.count(), 0);
    }
}

TEST(TreeIndexWriter, BuildsIndexListsAndChecksTheHolderList) {
    const QStringList holder = {"1|1||||1|A",       "2|3|a.htm|||2|A1", "3|3|b.htm|||3|A11",
                                "2|3|c.htm|||4|A2", "1|1||||5|B",       "2|10|d.htm|0101||6|B1",
                                "1|91||||900|Mine"};
    EXPECT_EQ(TreeIndexWriter::validateHolder(holder), QString());
    EXPECT_EQ(TreeIndexWriter::level1(holder), (QStringList{"0", "4", "6"}));
    EXPECT_EQ(TreeIndexWriter::idx1(holder), (QStringList{"0", "1", "3", "|", "4", "5", "|", "6", "|"}));
    QStringList stv;
    QString error;
    ASSERT_TRUE(TreeIndexWriter::stv(holder, {{"9", "10", 5}, {"900", "", 900}}, stv, error));
    EXPECT_EQ(stv, (QStringList{"9=4", "10=5", "900=6"}));
    // No holder line has the id 77, and that fails the whole call.
    EXPECT_FALSE(TreeIndexWriter::stv(holder, {{"9", "10", 77}}, stv, error));

    const QStringList bad[] = {
        {"2|1||||1|Starts deep"},
        {"1|1||||1|A", "3|1||||2|Skips a level"},
        {"1|1||||1|A", "2|1||||1|Same id"},
        {"1|1|||x|Id not a number"},
        {"1|1|too few"},
        // Fields are read as the program reads them: a no-break space is no blank to it.
        {"1|1\u00a0||||1|Kind the program reads as no number"},
        {"1|1||||1\u00a0|Id the program reads as no number"},
    };
    for (const QStringList& b : bad)
        EXPECT_FALSE(TreeIndexWriter::validateHolder(b).isEmpty()) << b.join(';').toStdString();
}
