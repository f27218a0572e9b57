// Members of the acts of 2022 to 2025: the entry points of the licence and certificate lists, the
// checks of the decree of 18.04.2025 and of the licensing list of 10.10.1997, check windows, and a
// few members over the rows their tables hold.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

#include "acts/ActAggregator.h"
#include "acts/ActServices.h"
#include "acts/Acts2022_2025A.h"
#include "acts/Acts2025B.h"
#include "foundation/UComVar.h"

using namespace CustType;

namespace {

using CheckFn = bool (*)(TDateTime, const QString&, QString&, QString&, QString&, QString&, QString&);
using BuilderFn = QString (*)(const QString&, TTypeGoodInfoString);

// The builders take no date argument, so the date travels through the global CustVars::DateOfCalc,
// which keeps its value after the call. Nothing here empties the record list either, so records
// from several calls in one test add up, and the size checks below count on that.
QString build(acts::BuilderName builder, const char* code, const char* date,
              TTypeGoodInfoString form = gisHtmlString) {
    CustVars::DateOfCalc = D(date);
    return acts::CallBuilder(QString(builder), QString::fromLatin1(code), form);
}

// The bounds compare as strings, so the four-digit "9999" lies below any ten-digit code of that
// heading. With the upper bound "9999009999", code 9999001000 is inside and 9999010000 is the
// nearest round code outside. The note shows up in the results as "Изделие, ".
const std::vector<TDDMinMaxKodePrimRec> kOneRow = {
    Row("01.01.2025", "01.01.2100", "9999", "9999009999", QStringLiteral("Изделие")),
};

} // namespace

// Runs one scenario over many table, check and builder triples that share a signature. For each,
// the check is called with an explicit date and must report the note and the end date, then the
// builder is called directly and must add records to the global list. Adding a list means adding
// one line to the cases, provided its members have these signatures.
TEST_F(ActsTest, LicenceAndCertificateListsAnswerThroughTheirEntryPoints) {
    struct Case {
        acts::DatedTableName table;
        CheckFn check;
        BuilderFn builder; // null when only the check is called from outside
        // Compared with DocNo of the record the builder adds, so it is read just for cases that
        // have a builder.
        const char* docNo;
    };
    // The table, check and builder in one entry must belong together: the row is put into the
    // named table alone, so a mismatched check would find nothing.
    const std::vector<Case> cases = {
        {tables::ArrImpEx::ArrPkm502_14082024_Pr1P, SotFun::CheckArrPkm502_14082024_Pr1P,
         SotFun::StrForChecArrPkm502_14082024_Pr1P, "502"},
        {tables::ArrImpEx::ArrPkm2_06012025Prl, SotFun::CheckArrPkm2_06012025Prl,
         SotFun::StrForCheckArrPkm2_06012025Prl, "2"},
        {tables::ArrImpEx::ArrPkm886_26122024Prl, SotFun::CheckArrPkm886_26122024Prl,
         SotFun::StrForCheckArrPkm886_26122024Prl, "886"},
        {tables::ArrImpEx::ArrPkm10_11012025Prl, SotFun::CheckArrPkm10_11012025Prl,
         SotFun::StrForCheckArrPkm10_11012025Prl, "10"},
        {tables::ArrTehReg::ArrPKM109_24022025, SotFun::CheckArrPKM109_24022025,
         SotFun::StrForCheckArrPKM109_24022025, "109"},
        {tables::ArrTehReg::ArrPKM916_31122024_Pril3_1, SotFun::CheckArrPKM916_31122024_Pril3_1,
         SotFun::StrForCheckArrPKM916_31122024_Pril3_1, "916"},
        {tables::ArrTehReg::ArrPKM916_31122024_Pril3_2, SotFun::CheckArrPKM916_31122024_Pril3_2,
         SotFun::StrForCheckArrPKM916_31122024_Pril3_2, "916"},
        {tables::ArrTehReg::ArrPKM916_31122024_Pril3_3, SotFun::CheckArrPKM916_31122024_Pril3_3,
         SotFun::StrForCheckArrPKM916_31122024_Pril3_3, "916"},
        {tables::ArrTehReg::ArrPKM493_04082025_Pril2, SotFun::CheckArrPKM493_04082025_Pril2,
         SotFun::StrForCheckArrPKM493_04082025_Pril2, "493"},
        {tables::ArrTehReg::ArrPKM480_31072025_Pril1, SotFun::CheckArrPKM480_31072025_Pril1,
         SotFun::StrForCheckArrPKM480_31072025_Pril1, "480"},
        {tables::ArrTehReg::ArrPKM480_31072025_Pril3, SotFun::CheckArrPKM480_31072025_Pril3,
         SotFun::StrForCheckArrPKM480_31072025_Pril3, "480"},
        {tables::ArrTehReg::ArrPKM480_31072025_Pril4, SotFun::CheckArrPKM480_31072025_Pril4,
         SotFun::StrForCheckArrPKM480_31072025_Pril4, "480"},
        {tables::ArrTehReg::ArrPkm80_21022022_Pril30, SotFun::CheckArrPkm80_21022022_Pril30, nullptr, "80"},
    };
    // Inside the range of kOneRow: "9999" < "9999001000" < "9999009999".
    const QString code = QStringLiteral("9999001000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Drops the replacement made for the previous case, so a check that reads the wrong table
        // cannot pass on rows left over from an earlier pass.
        acts::ClearTableReplacements();
        acts::ReplaceTableRows(c.table, kOneRow);
        CalcContext::SetActs({});
        QString subst, tnved, prim, start, end;
        // The date is an argument here, and DateOfCalc is not set until the builder part below.
        EXPECT_TRUE(c.check(D("01.01.2026"), code, subst, tnved, prim, start, end));
        // Each note is followed by a comma and a blank, even when it is the last one; the
        // builders' texts therefore show "[Изделие, ]".
        EXPECT_EQ(prim, QStringLiteral("Изделие, "));
        EXPECT_EQ(end, QStringLiteral("01.01.2100"));
        // One day before the row starts on 01.01.2025. The same output variables are passed again
        // on purpose: prim still holds the note from the successful call, so finding it empty
        // proves that a failed check clears it.
        EXPECT_FALSE(c.check(D("31.12.2024"), code, subst, tnved, prim, start, end));
        EXPECT_TRUE(prim.isEmpty());
        // The date fits but the code is just past the upper bound 9999009999.
        EXPECT_FALSE(c.check(D("01.01.2026"), QStringLiteral("9999010000"), subst, tnved, prim, start, end));
        if (!c.builder)
            continue;
        // A direct call appends to the list as it stands, whatever the form asked for.
        CalcContext::SetActs(std::vector<CustType::TTnvedCodeInfoRec>(1));
        // Needed before the builder calls, which read the date from this global.
        CustVars::DateOfCalc = D("01.01.2026");
        // With gisNone the text is empty but a record is still added. The list starts with one
        // blank record, this call adds the one at index 1 and the HTML call the one at index 2,
        // which gives the size of 3 expected below.
        EXPECT_TRUE(c.builder(code, gisNone).isEmpty());
        const QString html = c.builder(code, gisHtmlString);
        EXPECT_TRUE(html.contains(QStringLiteral("Товар [Изделие, ]"))) << html.toStdString();
        // An ASSERT, because the following lines index into the list and must not run if it is
        // shorter.
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
        // The record made by the gisNone call carries the full HTML text, so the form affects what
        // is returned and not what is stored.
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].InfoStr, html);
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[2].Kod, code);
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[2].DocNo, QString::fromUtf8(c.docNo));
        // The lists differ in kind: some mark their record as special, others as certification,
        // and either mark is accepted here.
        EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec[2].SpecialTypeSet.contains(stSpecial) ||
                    CustVars::ArrTnvedCodeInfoRec[2].SpecialTypeSet.contains(stSertif));
        // A miss returns an empty string and leaves the list at three records.
        EXPECT_TRUE(c.builder(QStringLiteral("9999010000"), gisHtmlString).isEmpty());
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
    }
}

// The combined builder asks several appendix tables in a fixed order and reports the first that
// holds the code. The tables get the same range with different notes, so the note in the text
// reveals which table answered.
TEST_F(ActsTest, Up67CombinedCheckTakesTheFirstAppendixThatHoldsTheCode) {
    // Range and dates are the same for each appendix; the note alone tells them apart.
    const auto rows = [](const char* note) {
        return std::vector<TDDMinMaxKodePrimRec>{
            Row("18.04.2025", "01.01.2100", "0407", "0407999999", QString::fromUtf8(note))};
    };
    const auto pril2 = rows("ветеринарный");
    const auto pril3 = rows("санитарный");
    const auto pril4 = rows("оценка соответствия");
    // The first row holds a code that the other three tables lack, so it can be answered from this
    // table alone. The second overlaps them and must lose to them.
    const std::vector<TDDMinMaxKodePrimRec> fito = {
        Row("18.04.2025", "01.01.2100", "0106410000", "0106410000", QStringLiteral("Пчелы")),
        Row("18.04.2025", "01.01.2100", "0407", "0407999999", QStringLiteral("фито")),
    };
    // Appendix 2 is left out at first. With 3, 4 and the fito table all holding 0407110000, the
    // answer must come from appendix 3.
    acts::ReplaceTableRows(tables::ArrTehReg::ArrUP67_18042025_Pril3, pril3);
    acts::ReplaceTableRows(tables::ArrTehReg::ArrUP67_18042025_Pril4, pril4);
    acts::ReplaceTableRows(tables::ArrTehReg::ArrUP67_18042025_Fito, fito);

    const QString withoutPril2 =
        build(acts::builders::StrForCheckArrUP67_18042025, "0407110000", "01.05.2025");
    EXPECT_TRUE(withoutPril2.startsWith(QStringLiteral("Товар [санитарный, ] попадает в ")))
        << withoutPril2.toStdString();
    // Once appendix 2 holds the code as well, the same call switches to its note, which shows that
    // it is asked before appendix 3.
    acts::ReplaceTableRows(tables::ArrTehReg::ArrUP67_18042025_Pril2, pril2);
    EXPECT_TRUE(build(acts::builders::StrForCheckArrUP67_18042025, "0407110000", "01.05.2025")
                    .startsWith(QStringLiteral("Товар [ветеринарный, ] попадает в ")));
    // 0106410000 lies below "0407", so the appendix rows miss it and the search goes on to the
    // fito table.
    EXPECT_TRUE(build(acts::builders::StrForCheckArrUP67_18042025, "0106410000", "01.05.2025")
                    .startsWith(QStringLiteral("Товар [Пчелы, ] попадает в ")));
    // The day before the rows start. It adds no record, so the three records counted next come
    // from the three successful builds above.
    EXPECT_TRUE(build(acts::builders::StrForCheckArrUP67_18042025, "0407110000", "17.04.2025").isEmpty());
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocNo, QStringLiteral("67"));

    // A code that only its 2022 counterpart reaches: the prefix, then the notes of that code.
    CustVars::ArrAllSubstCodes = {Chain("0408110000", "0407190000")};
    // 0408110000 is above the upper bound 0407999999 and fails directly, while its counterpart
    // 0407190000 is in range. Appendix 2 still wins on this route, as its note shows.
    EXPECT_TRUE(
        build(acts::builders::StrForCheckArrUP67_18042025, "0408110000", "01.05.2025")
            .startsWith(QStringLiteral("Товар (через код соответствия <b>0407 19 000 0</b> ТНВЭД-2022) "
                                       "[ветеринарный, ]")));
}

// Calls the three appendix checks directly, with the date as an argument. One set of rows is
// enough, since each check is tested against its own table.
TEST_F(ActsTest, Up67AppendixChecksWithoutCacheFollowTheDate) {
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("18.04.2025", "01.01.2100", "0407", "0407999999", QStringLiteral("исключается")),
    };
    const std::vector<std::pair<acts::DatedTableName, CheckFn>> checks = {
        {tables::ArrTehReg::ArrUP67_18042025_Pril2, SotFun::CheckArrUP67_18042025_Pril2},
        {tables::ArrTehReg::ArrUP67_18042025_Pril3, SotFun::CheckArrUP67_18042025_Pril3},
        {tables::ArrTehReg::ArrUP67_18042025_Pril4, SotFun::CheckArrUP67_18042025_Pril4},
    };
    const QString code = QStringLiteral("0407110000");
    for (const auto& [table, check] : checks) {
        SCOPED_TRACE(table);
        acts::ReplaceTableRows(table, rows);
        QString s1, s2, prim, s4, s5;
        EXPECT_TRUE(check(D("01.05.2025"), code, s1, s2, prim, s4, s5));
        EXPECT_EQ(prim, QStringLiteral("исключается, "));
        // One day before the row starts; prim held the note from the call above and must come back
        // empty.
        EXPECT_FALSE(check(D("17.04.2025"), code, s1, s2, prim, s4, s5));
        EXPECT_TRUE(prim.isEmpty());
    }
    // The checks report through their output arguments alone. Adding records is left to the
    // builders, so the list stays empty.
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.empty());
}

// This check takes just a code. The rows' dates play no part in it, and neither do the counterpart
// codes that other members fall back on.
TEST_F(ActsTest, Up1871LicensingListLooksOnlyAtTheRanges) {
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("10.10.1997", "24.05.2017", "9301", "9301999999"),
        Row("25.05.2017", "15.12.2017", "9305", "9305999999", QStringLiteral("(только к оружию боевому)")),
    };
    acts::ReplaceTableRows(tables::ArrExp::ArrUP1871_10101997_Pr1, rows);
    // Later than the end of both rows (24.05.2017 and 15.12.2017), so the matches below succeed
    // although neither row is in force on this date.
    CustVars::DateOfCalc = D("01.01.2026");
    // Equal to the upper bound of the second row, which shows that the bound is inclusive.
    EXPECT_TRUE(SotFun::CheckArrUP1871_10101997_Pr1(QStringLiteral("9305999999")));
    EXPECT_TRUE(SotFun::CheckArrUP1871_10101997_Pr1(QStringLiteral("9301000000")));
    // Above 9305999999, the highest bound in the table.
    EXPECT_FALSE(SotFun::CheckArrUP1871_10101997_Pr1(QStringLiteral("9306000000")));
    // Earlier-edition codes do not count.
    CustVars::ArrAllSubstCodes = {Chain("9306000000", "9305100000")};
    // The counterpart 9305100000 is inside the second row, so a fallback would have returned true
    // here.
    EXPECT_FALSE(SotFun::CheckArrUP1871_10101997_Pr1(QStringLiteral("9306000000")));
}

// The builder has an end date of its own: the row runs to 01.01.2100, yet the last day with an
// answer is 30.06.2025. Extending the row alone would not lengthen the fee.
TEST_F(ActsTest, YarnExportFeeEndsBeforeItsRowsDo) {
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("29.01.2025", "01.01.2100", "60", "6099999999", QStringLiteral("трикотажное полотно")),
    };
    acts::ReplaceTableRows(tables::ArrExp::ArrUP229_27122024, rows);
    EXPECT_FALSE(build(acts::builders::StrForCheckArrUP229_27122024, "6001100000", "30.06.2025").isEmpty());
    EXPECT_TRUE(build(acts::builders::StrForCheckArrUP229_27122024, "6001100000", "01.07.2025").isEmpty());
    // One record from the first call; the call for 01.07.2025 must add nothing.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].PayNoSet, TPayNoSet{Pay46});
}

// Covers row shapes that differ from a plain padded heading: a bound filled up with blanks, a
// range between two full codes, and a note that contains brackets itself. The three successful
// builds also fill the record list in call order, which the last lines rely on.
TEST_F(ActsTest, MembersOverRowsShapedLikeTheirLists) {
    acts::ReplaceTableRows(
        tables::ArrExp::ArrPkm555_02092025_Pril2_Exp,
        std::vector<TDDMinMaxKodePrimRec>{
            Row("02.09.2025", "01.01.2100", "2505", "2505999999", QStringLiteral("кварцевый песок")),
            Row("02.09.2025", "01.01.2100", "2507      ", "2507999999", QStringLiteral("Каолин"))});
    acts::ReplaceTableRows(
        tables::ArrImp::ArrPp115_05032024,
        std::vector<TDDMinMaxKodePrimRec>{
            Row("05.03.2024", "01.01.2027", "8701911000", "8701941009", QStringLiteral("мини-трактора"))});
    acts::ReplaceTableRows(
        tables::ArrExp::ArrPp238_27062024,
        std::vector<TDDMinMaxKodePrimRec>{Row("01.07.2024", "01.01.2100", "0207", "0207999999",
                                              QStringLiteral("мясо птицы (код ТН ВЭД 0207)"))});
    // A bound with trailing blanks lies below every digit, so it acts as the bare heading.
    EXPECT_EQ(
        build(acts::builders::StrForCheckArrPkm555_02092025_Pril2_Exp, "2507002000", "01.10.2025"),
        QStringLiteral("Товар [Каолин, ] запрещенн к помещению под таможенный режим переработки вне "
                       "таможенной территории.<br>Смотри <a href=\"RQ036549.htm#прил2\">Приложение № 2</a> к "
                       "<a href=\"RQ036549.htm\">ПКМ РУз № 555 от 02.09.2025 г.</a> \"О дополнительных мерах "
                       "по дальнейшему упрощению переработки товаров на таможенной территории\""));
    // The day before the row starts on 02.09.2025, with the same code that matched above.
    EXPECT_TRUE(
        build(acts::builders::StrForCheckArrPkm555_02092025_Pril2_Exp, "2507002000", "01.09.2025").isEmpty());
    // A range whose upper bound is no padded prefix.
    EXPECT_TRUE(build(acts::builders::StrForChecArrPp115_05032024, "8701920000", "01.06.2024")
                    .startsWith(QStringLiteral("На товар [мини-трактора, ] в срок до 1 января 2027 года")));
    // 8701950000 is above the upper bound 8701941009, whereas 8701920000 lies between the two
    // bounds.
    EXPECT_TRUE(build(acts::builders::StrForChecArrPp115_05032024, "8701950000", "01.06.2024").isEmpty());
    // The text form: line breaks for <br>, no tags.
    EXPECT_EQ(build(acts::builders::StrForChecArrPp238_27062024, "0207140000", "01.07.2024", gisTextString),
              QStringLiteral(
                  "Товар [мясо птицы (код ТН ВЭД 0207), ] попадает под действие пункта 7 Постановления "
                  "Президента РУз № ПП-238 от 27.06.2024 г. \"О мерах по дальнейшей поддержке сферы "
                  "птицеводства, внедрению современных генетических технологий и системы кооперации\":\r\n"
                  " С 1 июля 2024 года отменяются все существующие ограничения на экспорт мяса птицы "
                  "(код ТН ВЭД 0207)"));
    // A date outside every window of the table.
    acts::ReplaceTableRows(tables::ArrImp::ArrPp103_29032023, kOneRow);
    // The row ends on 01.01.2100, so this is the first day after it, and no record is added.
    EXPECT_TRUE(build(acts::builders::StrForChecArrPp103_29032023, "9999001000", "02.01.2100").isEmpty());
    // One record each from the 555, ПП-115 and ПП-238 builds, in that order, so index 1 is the act
    // of 05.03.2024.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[1].DocDate, QStringLiteral("05.03.2024"));
}

// Goes through the aggregator instead of a single builder and counts how often one list is
// recorded. With rgtAll the same act is expected three times, so its records are not merged into
// one.
TEST_F(ActsTest, LicensingListOfResolution80StandsInEveryBlock) {
    acts::ReplaceTableRows(tables::ArrTehReg::ArrPkm80_21022022_Pril30, kOneRow);
    CustVars::DateOfCalc = D("01.01.2026");
    // The returned text is ignored: gisNone is enough, because the result of interest is the
    // records left in the global list.
    SotFun::GetStringOtherLawInfo(rgtAll, QStringLiteral("9999001000"), {}, {}, {}, {}, gisNone);
    int found = 0;
    // Adds 1 for each record whose number and date both match; the number "80" alone could belong
    // to another act.
    for (const TTnvedCodeInfoRec& r : CustVars::ArrTnvedCodeInfoRec)
        found += r.DocNo == QStringLiteral("80") && r.DocDate == QStringLiteral("21.02.2022");
    EXPECT_EQ(found, 3);
}

// These tables hold rate records of their own types, so they are replaced through ReplaceRecords
// with the type named. The builders still select by code and date, but do not show the row's note
// in the text.
TEST_F(ActsTest, DecreeRateTablesAnswerAtTheFirstRowOnly) {
    // Two adjoining periods for the same codes, the newer first: one ends on 14.12.2025 and the
    // other starts on 15.12.2025, so a date matches at most one of them.
    const std::vector<TRatePp393_12102022Rec> pp393 = {
        {"6213", "6213999999", "15.12.2025", "01.01.2100", 5, 0, "", 0, "Платки"},
        {"6213", "6213999999", "01.01.2023", "14.12.2025", 10, 0, "", 0, "Платки"},
    };
    const std::vector<TRatePMVKVTO_03012025Rec> mkrvto = {
        {"3705002000", "3705002000", "01.01.2025", "31.12.2025", 0, 0, "", 0, "Микрофильмы"},
    };
    acts::ReplaceRecords<TRatePp393_12102022Rec>(tables::ArrImp::ArrPp393_12102022, pp393);
    acts::ReplaceRecords<TRatePMVKVTO_03012025Rec>(tables::ArrImp::ArrProtokolMKRVTO_03012025, mkrvto);

    // Neither notes nor a prefix: the opener is followed by the act's own text.
    EXPECT_TRUE(
        build(acts::builders::StrForChecArrPp393_12102022, "6213100000", "01.06.2024")
            .startsWith(QStringLiteral("К товару  с 1 января 2023 года применяется пониженная ставка")));
    // The first day of the newer row, which shows that the start date is inclusive.
    EXPECT_FALSE(build(acts::builders::StrForChecArrPp393_12102022, "6213100000", "15.12.2025").isEmpty());
    // The day before the older row starts, so neither period applies.
    EXPECT_TRUE(build(acts::builders::StrForChecArrPp393_12102022, "6213100000", "31.12.2022").isEmpty());
    // The last day of the row still counts; the next day, tested below, does not.
    EXPECT_TRUE(build(acts::builders::StrForChecArrProtokolMKRVTO_03012025, "3705002000", "31.12.2025")
                    .startsWith(QStringLiteral("Товар  попадает под <a href=\"RQ036018.htm\">Протокол</a>")));
    EXPECT_TRUE(
        build(acts::builders::StrForChecArrProtokolMKRVTO_03012025, "3705002000", "01.01.2026").isEmpty());
    // Two ПП-393 answers and one from the protocol; the two empty results added nothing.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 3u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocNo, QStringLiteral("ПП-393"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocDate, QStringLiteral("12.10.2022"));
    // The text names a protocol, but the record carries the number ПП-181.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[2].DocNo, QStringLiteral("ПП-181"));

    // No fallback through earlier editions.
    CustVars::ArrAllSubstCodes = {Chain("6214100000", "6213100000")};
    // The counterpart 6213100000 has an answer for this same date, as shown above, so the empty
    // result means that the chain is not followed.
    EXPECT_TRUE(build(acts::builders::StrForChecArrPp393_12102022, "6214100000", "01.06.2024").isEmpty());
}

// The period in the sentence comes from the matched row, not from fixed wording, so both of its
// dates are expected in the text.
TEST_F(ActsTest, ConstructionMachineryShowsTheDatesOfItsRow) {
    acts::ReplaceTableRows(tables::ArrImp::ArrUp70_30042024_Pr6,
                           std::vector<TDDMinMaxKodePrimRec>{Row(
                               "01.05.2024", "01.01.2025", "8425110000", "8425110000",
                               QStringLiteral("Тельфер (лебедка) с приводом от электрического двигателя"))});
    const QString html = build(acts::builders::StrForChecArrUp70_30042024_Pr6, "8425110000", "01.06.2024");
    EXPECT_TRUE(html.startsWith(QStringLiteral("Товар [Тельфер (лебедка) с приводом от электрического "
                                               "двигателя, ] попадает в <a href=\"RQ035139.htm#прил6\">"
                                               "ПЕРЕЧЕНЬ</a> новой строительной и специальной техники, при "
                                               "импорте которой с 01.05.2024 до 01.01.2025 "
                                               "применяется нулевая ставка таможенной пошлины.<br>")))
        << html.toStdString();
}

// This member takes a country code besides the goods code, and some countries are refused. The
// test covers the builder, the check and the aggregator, since each has to respect the country.
TEST_F(ActsTest, OrchardMachineryIsNotForGoodsSentFromANeighbour) {
    acts::ReplaceTableRows(tables::ArrImp::ArrUp151_30092024_Pr3,
                           std::vector<TDDMinMaxKodePrimRec>{Row("01.01.2025", "01.01.2100", "8432293000",
                                                                 "8432293000", QStringLiteral("Бороны"))});
    // The builder is called directly because of its extra argument, so the date is set by hand. It
    // also serves the aggregator calls at the end.
    CustVars::DateOfCalc = D("01.02.2025");
    const QString code = QStringLiteral("8432293000");
    EXPECT_TRUE(
        SotFun::StrForChecArrUp151_30092024_Pr3(code, QStringLiteral("398"), gisHtmlString).isEmpty());
    // A refusal because of the country leaves no record, just like a miss on the code.
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.empty());
    EXPECT_TRUE(SotFun::StrForChecArrUp151_30092024_Pr3(code, QStringLiteral("643"), gisHtmlString)
                    .startsWith(QStringLiteral("Товар [Бороны, ] попадает в ")));
    // Filled beforehand to tell "left alone" from "cleared". A refused country leaves prim as it
    // was, unlike the failed checks by date in the tests above, which empty it; callers must not
    // read prim after false.
    QString subst, tnved, prim = QStringLiteral("kept"), start, end;
    EXPECT_FALSE(SotFun::CheckArrUp151_30092024_Pr3(D("01.02.2025"), code, QStringLiteral("762"), subst,
                                                    tnved, prim, start, end));
    EXPECT_EQ(prim, QStringLiteral("kept"));

    // The prefix closes with ")" and no blank; the aggregator passes the country of dispatch.
    CustVars::ArrAllSubstCodes = {Chain("8432294000", "8432293000")};
    // 8432294000 misses the row, which holds the single code 8432293000, so the match has to come
    // through the chain. The text is searched with contains, because the aggregator's string is
    // not limited to one act.
    const QString viaChain = SotFun::GetStringOtherLawInfo(rgtImp, QStringLiteral("8432294000"), {}, {}, {},
                                                           QStringLiteral("643"), gisHtmlString);
    EXPECT_TRUE(viaChain.contains(QStringLiteral(
        "Товар (через код соответствия <b>8432 29 300 0</b> ТНВЭД-2022)[Бороны, ] попадает в ")))
        << viaChain.toStdString();
    // Same goods and date, with just the country changed from 643 to 417. The act's link must be
    // gone, while text of other acts would not matter.
    EXPECT_FALSE(SotFun::GetStringOtherLawInfo(rgtImp, QStringLiteral("8432294000"), {}, {}, {},
                                               QStringLiteral("417"), gisHtmlString)
                     .contains(QStringLiteral("RQ035553.htm")));
}

// The register's name is taken from UComVar::RQ_ExpertiseRegister, so the test follows that value
// and does not repeat it. The row has no note, hence the two blanks after "Товар".
TEST_F(ActsTest, ElectricVehicleListNamesTheExpertiseRegister) {
    acts::ReplaceTableRows(
        tables::ArrImp::ArrPp444_19122022,
        std::vector<TDDMinMaxKodePrimRec>{Row("19.12.2022", "01.01.2026", "8504405500", "8504405500")});
    EXPECT_TRUE(build(acts::builders::StrForCheckArrPp444_19122022, "8504405500", "01.01.2025")
                    .startsWith(QStringLiteral("Товар  попадает в <B>Перечень (") +
                                UComVar::RQ_ExpertiseRegister +
                                QStringLiteral(") товаров, подлежащих ввозу")));
}

// Rows of these tables carry a flag that chooses the wording, and each act has its own coding. For
// 887, "*" means declaration and an empty flag certification; for 517, "0" means declaration and
// "1" certification. The codings must not be shared between the builders.
TEST_F(ActsTest, FlagListsSayCertificationOrDeclaration) {
    const std::vector<TDDMinMaxKodePrimFlagRec> pkm887 = {
        {"01.07.2025", "01.01.2100", "8436210000", "8436210000", "Парранда хоналар учун газ брудерлар", "*"},
        {"01.07.2025", "01.01.2100", "7321110000", "7321110000", "Плиты", ""},
    };
    acts::ReplaceFlagTableRows(tables::ArrImpEx::ArrPkm887_261224Prl, pkm887);
    EXPECT_TRUE(
        build(acts::builders::StrForCheckArrPkm887_261224Prl, "8436210000", "01.07.2025")
            .startsWith(QStringLiteral("<b>Требуется сертификат (Соответствия продукции осуществляется путем "
                                       "декларирования соответствия)</b><br>Товар [Парранда")));
    EXPECT_TRUE(
        build(acts::builders::StrForCheckArrPkm887_261224Prl, "7321110000", "01.07.2025")
            .startsWith(QStringLiteral("<b>Требуется сертификат (Соответствие продукции подтверждается "
                                       "сертификацией)</b><br>Товар [Плиты, ]")));
    // The flag checks have one more output than the plain ones and hand back the flag as it stands
    // in the row.
    QString subst, tnved, prim, start, end, flag;
    EXPECT_TRUE(SotFun::CheckArrPkm887_261224Prl(D("01.07.2025"), QStringLiteral("8436210000"), subst, tnved,
                                                 prim, start, end, flag));
    EXPECT_EQ(flag, QStringLiteral("*"));

    // The third row repeats the top code of the first row's range with the opposite flag, so
    // 8413709999 matches both rows and 8413700000 just the first.
    const std::vector<TDDMinMaxKodePrimFlagRec> pkm517 = {
        {"15.02.2026", "01.01.2100", "841370", "8413709999", "насосы", "1"},
        {"15.02.2026", "01.01.2100", "9405410012", "9405410012", "светильники", "0"},
        {"15.02.2026", "01.01.2100", "8413709999", "8413709999",
         "декоративные фонтаны для сада - насосы с электроприводом", "0"},
    };
    acts::ReplaceFlagTableRows(tables::ArrTehReg::ArrPkm517_15082025_Pril1, pkm517);
    // In this act the sentence stands inside the text, after the "Товар [" opener, so it is looked
    // for with contains; in 887 it comes first.
    const QString certified = QStringLiteral("<b>Требуется сертификат соответствия (Подтверждение "
                                             "соответствия осуществляется сертификацией).</b>");
    const QString declared = QStringLiteral("<b>Требуется сертификат соответствия (Подтверждение "
                                            "соответствия осуществляется декларированием).</b>");
    EXPECT_TRUE(build(acts::builders::StrForCheckArrPkm517_15082025_Pril1, "8413700000", "15.02.2026")
                    .contains(certified));
    EXPECT_TRUE(build(acts::builders::StrForCheckArrPkm517_15082025_Pril1, "9405410012", "15.02.2026")
                    .contains(declared));
    // Two rows hold the code: both notes, the flag of the second.
    const QString both =
        build(acts::builders::StrForCheckArrPkm517_15082025_Pril1, "8413709999", "15.02.2026");
    // The notes are joined in row order, each with its own comma and blank: "насосы, " and then
    // the longer one.
    EXPECT_TRUE(both.startsWith(QStringLiteral(
        "Товар [насосы, декоративные фонтаны для сада - насосы с электроприводом, ] попадает в ")));
    EXPECT_TRUE(both.contains(declared));
    // 8413700000 matches the first row alone. The flag variable still holds "*" from the 887
    // check, so "1" must have been written by this call.
    EXPECT_TRUE(SotFun::CheckArrPkm517_15082025_Pril1(D("15.02.2026"), QStringLiteral("8413700000"), subst,
                                                      tnved, prim, start, end, flag));
    EXPECT_EQ(flag, QStringLiteral("1"));
    // The day before the rows start on 15.02.2026, with a code that was certified on that day.
    EXPECT_TRUE(
        build(acts::builders::StrForCheckArrPkm517_15082025_Pril1, "8413700000", "14.02.2026").isEmpty());
}
