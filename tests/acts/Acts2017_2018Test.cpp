// Members of the acts of December 2017 to February 2018 whose rules depart from the template,
// and the two predicates of the payment calculator.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

#include "acts/Acts2017_2018.h"

using namespace CustType;

namespace {

// Both names are passed to acts::ReplaceTableRows, so the tests below run on the small fixtures
// that follow and their expected dates depend on those rows rather than on the built-in ones.
const acts::DatedTableName& kUp5303 = tables::CustConst::ArrUP5303_16012018_NoPayKode;
const acts::DatedTableName& kPp3479 = tables::CustConst::ArrPP3479_17012018_Pr3;

// Fixture rows shaped like the decree's list (positions 1, 3, 5 and the sugar rows).
const std::vector<TDDMinMaxKodePrimRec> kUp5303Rows = {
    Row("17.01.2018", "01.01.2020", "0102", "0102999999", QStringLiteral("Крупный рогатый скот живой")),
    Row("17.01.2018", "01.01.2020", "0201100000", "0201199999", QStringLiteral("B")),
    Row("20.02.2018", "01.01.2020", "0701", "0701999999", QStringLiteral("C")),
    Row("17.01.2018", "11.12.2018", "1701", "1701999999", QStringLiteral("D")),
    Row("12.12.2018", "01.01.2020", "170112", "1701149999", QStringLiteral("E")),
};
// The 2523 range is split into two back-to-back periods, so a match exists on both 30.09.2019 and
// 01.10.2019 but with a different note. That lets a test separate the effect of the date from the
// effect of the row.
const std::vector<TDDMinMaxKodePrimRec> kPp3479Rows = {
    Row("17.01.2018", "14.02.2018", "7208", "7226999999", QStringLiteral("Прокат черных металлов")),
    Row("17.01.2018", "30.09.2019", "2523", "2523999999",
        QStringLiteral("Цемент, включая цементный клинкер")),
    Row("01.10.2019", "01.01.2020", "2523", "2523999999", QStringLiteral("Цементный клинкер")),
};

// Builders take no date argument, so the global DateOfCalc has to be set before the call. It keeps
// its value afterwards, and the call also leaves its result in CustVars::ArrTnvedCodeInfoRec,
// which the tests inspect next.
QString build(acts::BuilderName builder, const char* code, const char* date,
              TTypeGoodInfoString form = gisHtmlString) {
    CustVars::DateOfCalc = D(date);
    return acts::CallBuilder(QString(builder), QString::fromLatin1(code), form);
}

// The leading space matters: the note is glued straight onto the closing <br> of the act text, and
// the comparison below is exact.
const QString kNdsNote =
    QStringLiteral(" Внимание!!!  Указ Президента РУз <a href=\"RQ028648.htm\">№ УП-5755 от 27.06.2019 г.</a>"
                   " с 01.10.2019 г. отменил льготы по уплате НДС на импорт по позициям 3-8 Перечня!");

} // namespace

TEST_F(ActsTest, CalculatorPredicatesScanOnlyTheCodeItself) {
    acts::ReplaceTableRows(kUp5303, kUp5303Rows);
    acts::ReplaceTableRows(kPp3479, kPp3479Rows);
    struct Case {
        bool up5303; // else the PP-3479 predicate
        const char* code;
        const char* date;
        bool result;
    };
    // Both ends of a period are inclusive, hence the pairs of neighbouring days. The sugar codes
    // show a handover between rows: 1701130000 is in the wide row until 11.12.2018 and in
    // 170112-1701149999 from 12.12.2018, so it stays true, while 1701910000 lies above the
    // narrower range and turns false that day.
    const std::vector<Case> cases = {
        {true, "0701100000", "19.02.2018", false},  {true, "0701100000", "20.02.2018", true},
        {true, "1701910000", "11.12.2018", true},   {true, "1701910000", "12.12.2018", false},
        {true, "1701130000", "11.12.2018", true},   {true, "1701130000", "12.12.2018", true},
        {true, "0102100000", "02.01.2020", false},  {false, "7208100000", "14.02.2018", true},
        {false, "7208100000", "15.02.2018", false}, {false, "2523100000", "17.01.2018", true},
        {false, "2523100000", "01.10.2019", true},  {false, "2523100000", "01.01.2020", true},
        {false, "2523100000", "02.01.2020", false},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // The predicates receive the date as an argument, so this loop never sets DateOfCalc.
        const bool r = c.up5303 ? SotFun::Check_ArrUP5303_16012018_NoPayKode(code, D(c.date))
                                : SotFun::Check_ArrPP3479_17012018_Pr3(code, D(c.date));
        EXPECT_EQ(r, c.result) << c.code << " " << c.date;
    }

    // The builder finds a code through its 2022 counterpart; the predicate does not.
    CustVars::ArrAllSubstCodes = {Chain("0103990000", "0102290000")};
    // 0103990000 lies in no fixture row, but its counterpart 0102290000 falls in 0102-0102999999,
    // which is in force on 01.06.2019. The same chain is still installed when the predicate is
    // asked next, so the two answers differ only in how the lookup is done.
    EXPECT_FALSE(
        build(acts::builders::StrForCheckArrUP5303_16012018_NoPayKode, "0103990000", "01.06.2019").isEmpty());
    EXPECT_FALSE(SotFun::Check_ArrUP5303_16012018_NoPayKode(QStringLiteral("0103990000"), D("01.06.2019")));
}

TEST_F(ActsTest, Up5303ReturnsTheVatForPositionsThreeToEight) {
    acts::ReplaceTableRows(kUp5303, kUp5303Rows);
    const QString pieces =
        QStringLiteral(" попадает в <a href=\"RQ025538.htm#прил\">Перечень</a> отдельных"
                       " видов продовольственных товаров и сырья, освобождаемых от уплаты"
                       " таможенных платежей, за исключением сборов за таможенное оформление,"
                       " сроком до 1 января 2020 года.<br>"
                       "Смотри <a href=\"RQ025538.htm\">Указ Президента РУз № УП-5303 от 16.01.2018 г.</a>"
                       " \"О мерах по дальнейшему обеспечению продовольственной безопасности страны.\"<br>");
    struct Case {
        const char* code;
        const char* date;
        QString text;
        TPayNoSet pays;
    };
    // The sets differ by Pay29 alone, the payment that stops being exempt together with the
    // appearance of kNdsNote.
    const TPayNoSet all{Pay20, Pay27, Pay29, Pay76};
    const TPayNoSet noVat{Pay20, Pay27, Pay76};
    // Each code is tried on the last day before the change and on the day itself. The 0102 pair is
    // the control: it matches the same table on the same dates, yet keeps the full set and gets no
    // note. The ", " before the bracket is part of the expected text, since collected row notes
    // are each followed by it.
    const std::vector<Case> cases = {
        {"0201100000", "30.09.2019", QStringLiteral("Товар [B, ]") + pieces, all},
        {"0201100000", "01.10.2019", QStringLiteral("Товар [B, ]") + pieces + kNdsNote, noVat},
        {"0102100000", "30.09.2019", QStringLiteral("Товар [Крупный рогатый скот живой, ]") + pieces, all},
        {"0102100000", "01.10.2019", QStringLiteral("Товар [Крупный рогатый скот живой, ]") + pieces, all},
    };
    for (const Case& c : cases) {
        // Records accumulate across builds, and the size check below expects exactly one, so the
        // context is reset before every case.
        CalcContext::SetActs({});
        EXPECT_EQ(build(acts::builders::StrForCheckArrUP5303_16012018_NoPayKode, c.code, c.date), c.text)
            << c.code << " " << c.date;
        // A fatal assertion is used because the next line indexes the first record.
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
        const auto& rec = CustVars::ArrTnvedCodeInfoRec[0];
        EXPECT_TRUE(rec.PayNoSet == c.pays) << c.code << " " << c.date;
        // The stored record must carry the same text as the returned string, the appended note
        // included.
        EXPECT_EQ(rec.InfoStr, c.text);
        EXPECT_TRUE(rec.RegimTypeSet == (TRegimTypeSet{rtImp, rtExp}));
        EXPECT_EQ(rec.DocNo, QStringLiteral("УП-5303"));
    }
    // The prefix test reads the code asked about even when the table matched through a substitute.
    CalcContext::SetActs({});
    // 0201990000 is above the 0201199999 limit, so only the 0102 row can match, through the
    // substitute. Asked directly on this date, 0102100000 gets no note; here the note appears
    // because the asked code begins with 0201.
    CustVars::ArrAllSubstCodes = {Chain("0201990000", "0102100000")};
    const QString viaSubst =
        build(acts::builders::StrForCheckArrUP5303_16012018_NoPayKode, "0201990000", "01.10.2019");
    EXPECT_TRUE(viaSubst.startsWith(
        QStringLiteral("Товар (через код соответствия <b>0102 10 000 0</b> ТНВЭД-2022) [Крупный")));
    EXPECT_TRUE(viaSubst.endsWith(kNdsNote));
}

TEST_F(ActsTest, Pp3479AndRp5194ChangeWithTheDate) {
    acts::ReplaceTableRows(kPp3479, kPp3479Rows);
    const QString before =
        build(acts::builders::StrForCheckArrPP3479_17012018_Pr3, "2523100000", "30.09.2019");
    // The context is not reset between the builds in this test, so back() must be read right after
    // the build it belongs to.
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.back().PayNoSet == (TPayNoSet{Pay20, Pay27, Pay29, Pay76}));
    const QString after =
        build(acts::builders::StrForCheckArrPP3479_17012018_Pr3, "2523100000", "01.10.2019");
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.back().PayNoSet == (TPayNoSet{Pay20, Pay27, Pay76}));
    // Taking the part after the first bracket drops the row notes. What remains must be identical,
    // so here the payment set changes on 01.10.2019 without any sentence being added, unlike the
    // decree tested above.
    EXPECT_EQ(before.section(u']', 1), after.section(u']', 1)); // only the notes differ by edition
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.back().DocNo, QStringLiteral("УП-3479"));

    const std::vector<TDDMinMaxKodePrimRec> rp = {
        Row("02.02.2018", "01.01.2021", "5501", "5501999999", QStringLiteral("Пемза 0.5 тыс.тн"))};
    const QString addition = QStringLiteral(
        "<br>Указ Президента РУз <a href=\"RQ029905.htm\">№ УП-6011 от 19.06.2020 г.</a>"
        " \"Об отмене отдельных налоговых и таможенных льгот\" отменил с 01.10.2020 г. льготу по НДС");
    // Both lists get the same row and must react to the dates alike; the builder's own name
    // selects which table to fill and, at the end of the loop, which document reference to expect.
    for (acts::BuilderName builder : {acts::builders::StrForCheckkArrRP5194_02022018_Pr1,
                                      acts::builders::StrForCheckkArrRP5194_02022018_Pr2}) {
        acts::ReplaceTableRows(QString(builder).contains(QLatin1String("Pr1"))
                                   ? tables::ArrImp::ArrRP5194_02022018_Pr1
                                   : tables::ArrImp::ArrRP5194_02022018_Pr2,
                               rp);
        const QString t1 = build(builder, "5501100000", "30.09.2020");
        EXPECT_FALSE(t1.endsWith(addition)) << builder;
        EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.back().PayNoSet == (TPayNoSet{Pay20, Pay27, Pay29}))
            << builder;
        const QString t2 = build(builder, "5501100000", "01.10.2020");
        // Equality with t1 plus the addition proves that the whole difference between the two days
        // is this one suffix, with nothing else in the text changed.
        EXPECT_EQ(t2, t1 + addition) << builder;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.back().InfoStr, t2) << builder;
        EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.back().PayNoSet == (TPayNoSet{Pay20, Pay27})) << builder;
        // The row's last day is 01.01.2021, so one day later nothing matches and the text is
        // empty.
        EXPECT_EQ(build(builder, "5501100000", "02.01.2021"), QString()) << builder;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.back().DocBaseRef,
                  QString(builder).contains(QLatin1String("Pr1")) ? QStringLiteral("RQ025339.htm")
                                                                  : QStringLiteral("RQ023786.htm"));
    }
    // The text form is built after the addition.
    const QString plain =
        build(acts::builders::StrForCheckkArrRP5194_02022018_Pr1, "5501100000", "01.10.2020", gisTextString);
    // Conversion turns <br> into a line break and drops the link tags but keeps their text. Had
    // the sentence been appended after conversion, its markup would still be visible here.
    EXPECT_TRUE(plain.endsWith(
        QStringLiteral("\r\nУказ Президента РУз № УП-6011 от 19.06.2020 г. \"Об отмене отдельных налоговых и "
                       "таможенных льгот\" отменил с 01.10.2020 г. льготу по НДС")));
}

TEST_F(ActsTest, Pkm65GivesWayToThePhytosanitaryList) {
    const std::vector<TDDMinMaxKodePrimRec> quarantine = {
        Row("22.09.2023", "01.01.2100", "0701", "0701999999"),
        Row("22.09.2023", "01.01.2100", "0808100000", "0808100000", QStringLiteral("olma")),
    };
    // This row covers the same 0701 range as the quarantine list but starts on 18.04.2025, so from
    // that day the code is on both lists and the quarantine check must give way. The day before,
    // it still answers true.
    const std::vector<TDDMinMaxKodePrimRec> fito = {Row("18.04.2025", "01.01.2100", "0701", "0701999999")};
    acts::ReplaceTableRows(tables::ArrImpEx::ArrPkm65_29012018, quarantine);
    acts::ReplaceTableRows(tables::ArrTehReg::ArrUP67_18042025_Fito, fito);

    QString sc, st, prim, s, e;
    EXPECT_TRUE(
        SotFun::CheckArrPkm65_29012018(D("17.04.2025"), QStringLiteral("0701100000"), sc, st, prim, s, e));
    EXPECT_FALSE(
        SotFun::CheckArrPkm65_29012018(D("18.04.2025"), QStringLiteral("0701100000"), sc, st, prim, s, e));
    // The check above took its date as an argument, but the builder is called directly here rather
    // than through build(), so DateOfCalc has to be set by hand.
    CustVars::DateOfCalc = D("18.04.2025");
    EXPECT_EQ(SotFun::StrForCheckArrPkm65_29012018(QStringLiteral("0701100000"), gisHtmlString), QString());
    // A suppressed match must leave no record behind, as well as returning an empty text.
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.empty());

    // Found only through an earlier-edition code, and not on the phytosanitary list.
    CustVars::ArrAllSubstCodes = {Chain("0808109000", "0808109000", "0808100000")};
    // The quarantine row covers the single code 0808100000, so 0808109000 and its identical second
    // link both miss and only the third link matches, which the text labels with the 2017 edition.
    // The date is still 18.04.2025, but 0808 is not on the phytosanitary list, so nothing
    // suppresses the result.
    const QString html = SotFun::StrForCheckArrPkm65_29012018(QStringLiteral("0808109000"), gisHtmlString);
    EXPECT_TRUE(html.startsWith(
        QStringLiteral("Товар (через код соответствия <b>0808 10 000 0</b> ТНВЭД-2017) [olma, ] попадает в "
                       "<a href=\"RQ025639.htm#прил1\">Перечень</a>")));
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].G44DocName, QStringLiteral("ГКЭ_РСТ,КРНР"));
    // The record keeps the code that was asked about, not the substitute that matched.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].Kod, QStringLiteral("0808109000"));
}

TEST_F(ActsTest, BuiltInRowsGiveTheActTexts) {
    // The one row given for the ozone list: a code collecting a tab-separated note.
    const QString t = build(acts::builders::StrForCheckArrPKM17_09012018_Pr1, "2903776000", "01.01.2020");
    // This test replaces no rows, so the text comes from the built-in table; the tabs inside the
    // note must pass through unchanged.
    EXPECT_TRUE(t.startsWith(QStringLiteral(
        "Товар [ХФУ-11\tCFCl3\tтрихлорфторметан, ] попадает в <a href=\"RQ025576.htm#прил1\">")));
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].G44DocName, QStringLiteral("ОРВ"));
    // The same code matched on 01.01.2020, so an empty text here pins the start of the row's
    // period to some day after 08.04.2018.
    EXPECT_EQ(build(acts::builders::StrForCheckArrPKM17_09012018_Pr1, "2903776000", "08.04.2018"), QString());

    // Every member of the catalogue is registered, with its table's named count.
    for (const acts::BuilderName b :
         {acts::builders::StrForCheckArrPP3438_18122017, acts::builders::StrForCheckArrPKM984_14122017_Pr1,
          acts::builders::StrForCheckArrUP5303_16012018_NoPayKode,
          acts::builders::StrForCheckArrPP3479_17012018_Pr3, acts::builders::StrForCheckArrPKM17_09012018_Pr1,
          acts::builders::StrForCheckArrPKM17_09012018_Pr2, acts::builders::StrForCheckArrPKM17_09012018_Pr6,
          acts::builders::StrForCheckkArrRP5194_02022018_Pr1,
          acts::builders::StrForCheckkArrRP5194_02022018_Pr2, acts::builders::StrForCheckArrPkm53_25012018,
          acts::builders::StrForCheckArrPkm65_29012018})
        EXPECT_NE(acts::Registry::instance().builder(QString(b)), nullptr) << b;
    EXPECT_NE(acts::Registry::instance().check(acts::checks::CheckArrRP5194_02022018_Pr1), nullptr);
    // NamedRows is the count declared for the table, which may exceed the number of rows actually
    // held; the loop below therefore checks only that no table holds more than it declares.
    EXPECT_EQ(acts::FindTable(tables::ArrImpEx::ArrPkm65_29012018)->NamedRows, 2465);
    for (const acts::TableInfo& ti : acts::AllTables())
        EXPECT_LE(ti.heldRows(), ti.NamedRows) << ti.Name.toStdString();
}
