// The coverage of the built-in tables counts every row known in part: each stands in its table's
// list of rows left out with what it lacks, and a row held without one of its notes is counted apart.

#include "tables/Tables.h"

#include <gtest/gtest.h>

namespace {

// Whether the table lists a left-out entry whose rows name `rows` and that lacks `missing`.
bool listsLeftOut(const tables::TableInfo& t, const QString& rows, const QString& missing, int count) {
    for (const tables::LeftOutRows& l : t.leftOut())
        if (l.Rows.contains(rows) && l.Missing == missing && l.Count == count)
            return true;
    return false;
}

} // namespace

TEST(CoverageLists, RowsKnownInPartAreListedWithWhatTheyLack) {
    const struct {
        const char16_t* table;
        const char16_t* rows;
        const char16_t* missing;
        int count;
    } cases[] = {
        {u"ArrExp.ArrPkm376_31122014", u"4104 to 4107999999", u"window", 1},
        {u"ArrExp.ArrPkm376_31122014", u"4112000000 to 4114999999", u"window", 1},
        {u"ArrImp.ArrPp393_12102022", u"6213 to 6213999999", u"window and rate", 1},
        {u"ArrProtIzjtii.ArrGoodsCutFromFreeZona", u"Виноград", u"code bounds", 1},
        {u"ArrProtIzjtii.ArrGoodsCutFromFreeZona", u"Сахар белый", u"code bounds", 1},
        {u"ArrProtIzjtii.ArrGoodsCutFromFreeZona", u"Монеты", u"code bounds", 1},
        {u"ArrImp.ArrMU2502_22082013", u"1211908500", u"start date", 1},
        {u"ArrAvto.ArrPkm347_02062020_AvtoUtilSbor", u"870311 to 8703799999",
         u"engine-volume bounds, rates and window", 5},
        {u"PotrTov.ArrPotrTov", u"9618000001 to 9699999999", u"window and goods flags", 1},
        {u"ArrImp.ArrPKM66_02022001", u"Мясо и пищевые мясные субпродукты", u"code bounds and window", 1},
        {u"ArrExp.ArrPKM343_28081995", u"только концентраты урана", u"code bounds and window", 1},
        {u"ArrExp.ArrPKM343_28081995", u"только из драгоценных металлов", u"code bounds and window", 1},
        {u"ArrExp.ArrUP1871_10101997_Pr4", u"Мука, крупа", u"code bounds and window", 1},
        {u"ArrExp.ArrUP1871_10101997_Pr4", u"Лом и отходы цветных металлов", u"code bounds and window", 1},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.table);
        SCOPED_TRACE((name + u' ' + QString::fromUtf16(c.rows)).toStdString());
        const tables::TableInfo* t = tables::FindTable(name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(listsLeftOut(*t, QString::fromUtf16(c.rows), QString::fromUtf16(c.missing), c.count));
        EXPECT_LE(t->held() + t->leftOutRows(), t->NamedRows);
    }
}

// Held rows with an unknown note or description count apart; the export duty holds its cotton yarn
// rows and leaves nothing out.
TEST(CoverageLists, HeldRowsWithAnUnknownNoteCountApart) {
    const struct {
        const char16_t* table;
        int held, noteUnknown, leftOut;
    } cases[] = {
        // Rows 0 and 1 without their act, 88 and 138 to 141 without their description.
        {u"ArrAvto.ArrPkm347_02062020_AvtoUtilSbor", 7, 7, 15},
        {u"Rate25.ArrRate25", 7, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.table).toStdString());
        const tables::TableInfo* t = tables::FindTable(QString::fromUtf16(c.table));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->held(), c.held);
        EXPECT_EQ(t->noteUnknown(), c.noteUnknown);
        EXPECT_EQ(t->leftOutRows(), c.leftOut);
    }
}
