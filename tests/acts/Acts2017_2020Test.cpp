// Members of the acts of 2017 to early 2020: texts and payments switched by date, fixed texts,
// passages appended from a date, builders that answer only on one side of a date, closers that
// carry words, and the leather-fee check the payment calculator asks. Every table is a fixture.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

#include "acts/ActAggregator.h"
#include "acts/Acts2018_2019.h"

using namespace CustType;

namespace {

// The reference points at the newest record, so a builder must have added one first; back() on an
// empty container is undefined. Read it, or take it again, before the next build, because a
// further record may move the elements and in any case changes which one is last.
const TTnvedCodeInfoRec& lastRecord() {
    return CustVars::ArrTnvedCodeInfoRec.back();
}

// The leather fee list in its three periods.
const std::vector<TDDMinMaxKodePrimRec> kLeatherFeeRows = {
    Row("03.05.2018", "05.03.2019", "4104", "4105999999"),
    Row("03.05.2018", "05.03.2019", "41062", "4106299999"),
    Row("06.03.2019", "31.12.2024", "4104", "4104999999"),
    Row("06.03.2019", "31.12.2024", "4105", "4105999999"),
    Row("06.03.2019", "31.12.2024", "4106210000", "4106210000"),
    Row("01.01.2025", "30.06.2025", "4104", "4104999999"),
};

// The blank at the front is part of the expected text. After "Товар " without notes it gives two
// blanks, and after the closing bracket of the notes it gives the single one between bracket and
// verb.
const QString kLeatherAct = QStringLiteral(" попадает под действие Постановления Президента РУз"
                                           " <a href=\"RQ026068.htm\">№ ПП-3693 от 03.05.2018 г.</a>");

} // namespace

// One builder is asked on both sides of each period boundary. Whole texts are compared wherever
// one is expected, so a changed blank or code list fails the test as surely as a wrong period.
TEST_F(ActsTest, LeatherFeeTextFollowsTheThreePeriods) {
    FixtureRows(tables::ArrExp::ArrPP3693_03052018_2, kLeatherFeeRows);
    const acts::BuilderName b = acts::builders::StrForCheckArrPP3693_03052018_2;
    // The first-period text keeps the fee sentence in round brackets and names 41062, the range
    // that only the rows ending on 05.03.2019 contain.
    const QString text1 =
        QStringLiteral("Товар ") + kLeatherAct +
        QStringLiteral(" ( За выдачу разрешения на вывоз через таможенную границу Республики "
                       "Узбекистан кожевенного полуфабриката (коды ТН ВЭД 4104, 4105, 41062) "
                       "взимается сбор в размере 5 процентов от стоимости экспортируемой "
                       "продукции).");
    // This ending is shared by the second and third texts, so the two differ in nothing but the
    // piece that names the codes. It opens with a blank because it follows a closing bracket.
    const QString tail =
        QStringLiteral(" через таможенную границу Республики Узбекистан взимается сбор в размере "
                       "5 процентов от стоимости экспортируемой продукции.");
    // The plural "коды" goes with three entries here, and 4106 21 000 0 stands for the row whose
    // two bounds are the same code.
    const QString text2 = QStringLiteral("Товар ") + kLeatherAct +
                          QStringLiteral(".<br>При вывозе кожевенного полуфабриката (коды ТН ВЭД 4104, 4105, "
                                         "4106 21 000 0)") +
                          tail;
    // From 01.01.2025 one row is left, heading 4104, hence the singular "код" and a single heading
    // in the brackets.
    const QString text3 = QStringLiteral("Товар ") + kLeatherAct +
                          QStringLiteral(".<br>При вывозе кожевенного полуфабриката (код ТН ВЭД 4104)") +
                          tail;

    // Both ends of a period are inclusive: 05.03.2019 still gives the first text, and the next
    // day, 06.03.2019, already gives the second.
    EXPECT_EQ(BuildAt(b, "4104110000", "05.03.2019"), text1);
    EXPECT_EQ(BuildAt(b, "4104110000", "06.03.2019"), text2);
    EXPECT_EQ(BuildAt(b, "4104110000", "31.12.2024"), text2);
    EXPECT_EQ(BuildAt(b, "4104110000", "01.01.2025"), text3);
    // The last row ends on 30.06.2025, so one day later no row covers the code and the builder
    // returns an empty text.
    EXPECT_TRUE(BuildAt(b, "4104110000", "01.07.2025").isEmpty());
    // This code matches the row that runs from 4106210000 to 4106210000. No row for 4106 starts in
    // 2025, so the same code gives nothing one day later, while 4104110000 moves on to the third
    // text.
    EXPECT_EQ(BuildAt(b, "4106210000", "31.12.2024"), text2);
    EXPECT_TRUE(BuildAt(b, "4106210000", "01.01.2025").isEmpty());

    // The record does not change with the text.
    const TTnvedCodeInfoRec& r = lastRecord();
    EXPECT_TRUE(r.SpecialTypeSet == TSpecialTypeSet({stSpecial, stSbor, stSborExp}));
    EXPECT_TRUE(r.RegimTypeSet == TRegimTypeSet({rtExp}));
    // The fee is visible in the record only through the effects stSbor and stSborExp; the set of
    // payment numbers stays empty.
    EXPECT_TRUE(r.PayNoSet.empty());
    EXPECT_EQ(r.DocNo, QStringLiteral("ПП-3693"));
    EXPECT_EQ(r.DocRef, QStringLiteral("RQ026068.htm"));
}

// The check function and the builder read the same fixture, so they must agree on whether a code
// is listed. The check is called directly with its date as an argument and reports the matched row
// through its out-strings.
TEST_F(ActsTest, CalculatorLeatherFeeCheckAgreesWithTheBuilder) {
    FixtureRows(tables::ArrExp::ArrPP3693_03052018_2, kLeatherFeeRows);
    // These strings are reused by the calls below and are read only after a call that answered
    // true; what a failed call leaves in them is not tested.
    QString sc, st, prim, s, e;
    // On 06.03.2019 code 4105300000 falls in the row 4105 to 4105999999. The first-period row also
    // spans heading 4105 but ended the day before, so the dates returned must be those of the
    // second period.
    EXPECT_TRUE(
        SotFun::CheckArrPP3693_03052018_2(D("06.03.2019"), QStringLiteral("4105300000"), sc, st, prim, s, e));
    EXPECT_EQ(s, QStringLiteral("06.03.2019"));
    EXPECT_EQ(e, QStringLiteral("31.12.2024"));
    // The code matched by itself, so the counterpart stays empty. Compare the chained lookup at
    // the end of this test, where the same string is filled.
    EXPECT_TRUE(sc.isEmpty());
    // With gisNone the text comes back empty even though the code is listed. The answer has to be
    // read from the record, not from the returned string.
    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrPP3693_03052018_2, "4105300000", "06.03.2019", gisNone)
                    .isEmpty());
    // An ASSERT is needed here because lastRecord() must not run on an empty container. The count
    // of one also shows that the direct check call above added no record.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_TRUE(lastRecord().SpecialTypeSet.contains(stSborExp));

    // Heading 4105 leaves the list on 01.01.2025; 4106 29 is listed only in the first period.
    EXPECT_FALSE(
        SotFun::CheckArrPP3693_03052018_2(D("01.01.2025"), QStringLiteral("4105300000"), sc, st, prim, s, e));
    // In the first period 4106290000 would fall between 41062 and 4106299999; from 06.03.2019 the
    // only 4106 entry is the exact code 4106210000.
    EXPECT_FALSE(
        SotFun::CheckArrPP3693_03052018_2(D("06.03.2019"), QStringLiteral("4106290000"), sc, st, prim, s, e));

    // A code of a later edition is found through its earlier counterpart, and the out-values say so.
    CustVars::ArrAllSubstCodes = {Chain("4199000000", "4104190000")};
    // No row contains 4199000000. The chain set just above leads to 4104190000, which falls in the
    // 2025 row 4104 to 4104999999, so the check succeeds for a code that is not listed itself.
    EXPECT_TRUE(
        SotFun::CheckArrPP3693_03052018_2(D("01.02.2025"), QStringLiteral("4199000000"), sc, st, prim, s, e));
    // The first out-string names the counterpart that matched, and the start date is that of the
    // row found through it, 01.01.2025.
    EXPECT_EQ(sc, QStringLiteral("4104190000"));
    EXPECT_FALSE(st.isEmpty());
    EXPECT_EQ(s, QStringLiteral("01.01.2025"));
}

// The single fixture row covers both dates, so the change of wording on 06.03.2019 has to come
// from the builder and not from the table.
TEST_F(ActsTest, LeatherPermitBecomesAFixedTextOnTheSixthOfMarch2019) {
    FixtureRows(tables::ArrExp::ArrPP3693_03052018_1,
                {Row("03.05.2018", "30.06.2025", "4104", "4107999999", QStringLiteral("кожевенное сырьё"))});
    const acts::BuilderName b = acts::builders::StrForCheckArrPP3693_03052018_1;
    // The earlier wording shows the usual layout: the row's notes followed by a comma and a blank,
    // all in square brackets, and then the act.
    EXPECT_EQ(BuildAt(b, "4104110000", "05.03.2019"),
              QStringLiteral("Товар [кожевенное сырьё, ]") + kLeatherAct +
                  QStringLiteral(" ( Потребуется получение разрешения от Министерства внешней торговли на "
                                 "вывоз через таможенную границу Республики Узбекистан)."));
    CustVars::ArrAllSubstCodes = {Chain("4199000000", "4104190000")};
    // The first code lies inside the row, the second is reached only through the chain. Both must
    // give the fixed wording, so a counterpart must not bring back any prefix.
    for (const char* code : {"4104110000", "4199000000"}) {
        const QString fixed = BuildAt(b, code, "06.03.2019");
        EXPECT_TRUE(fixed.startsWith(QStringLiteral(" Вывоз через таможенную границу Республики Узбекистан "
                                                    "кожевенного сырья (включая нестандартного)")))
            << fixed.toStdString();
        EXPECT_TRUE(fixed.endsWith(QStringLiteral(".<BR> Смотри Постановления Президента РУз <a "
                                                  "href=\"RQ026068.htm\">№ ПП-3693 от 03.05.2018 г.</a>")));
        // The row has notes and one of the codes has a counterpart, yet neither may leave a trace:
        // no opening word, no phrase about a counterpart, no bracket.
        EXPECT_FALSE(fixed.contains(QStringLiteral("Товар")));
        EXPECT_FALSE(fixed.contains(QStringLiteral("через код соответствия")));
        EXPECT_FALSE(fixed.contains(QStringLiteral("[")));
        // The record is still filled as for a permit, so replacing the text with a fixed one must
        // not cost the record its effects.
        EXPECT_TRUE(lastRecord().SpecialTypeSet == TSpecialTypeSet({stRazr, stRazrExp, stSpecial}));
    }
}

// The switch days lie inside a fixture row, not at its edge. A difference between two neighbouring
// days therefore comes from the builder's own date rule, and the tests ask which parts move: the
// text, the payments, or both.
TEST_F(ActsTest, TextsAndPaymentsSwitchedByDate) {
    // The two rows meet without a gap, 11.01.2026 and 12.01.2026, which lets the test below cross
    // from one to the other on consecutive days.
    FixtureRows(tables::ArrImp::ArrRP5350_08082018,
                {Row("03.05.2018", "11.01.2026", "4302", "4302999999", QStringLiteral("мех")),
                 Row("12.01.2026", "01.01.2029", "4302", "4302999999", QStringLiteral("мех"))});
    FixtureRows(tables::ArrImp::ArrRP5230_06032018, {Row("06.03.2018", "01.01.2021", "9406", "9406999999")});
    FixtureRows(tables::ArrImp::ArrPKM684_24082018, {Row("24.08.2018", "01.01.2020", "100111", "1001119999",
                                                         QStringLiteral("Пшеница твердая семенная"))});
    FixtureRows(tables::ArrImp::ArrPP4324_07032019_Pr2,
                {Row("07.03.2019", "01.01.2100", "8429", "8429999999", QStringLiteral("бульдозеры"))});

    // The privilege of RP-5350 excludes VAT from 19.06.2020 and names its extension.
    const acts::BuilderName rp5350 = acts::builders::StrForCheckArrRP5350_08082018;
    // Both days fall in the first row, which runs to 11.01.2026, so the matched row is the same
    // for the two texts.
    const QString before = BuildAt(rp5350, "4302110000", "18.06.2020");
    const QString from = BuildAt(rp5350, "4302110000", "19.06.2020");
    // The two blanks after "кроме" belong to the expected text; tidying them in the builder would
    // break this comparison.
    EXPECT_TRUE(
        before.contains(QStringLiteral("(кроме  сборов за таможенное оформление) сроком до 1 января 2026")));
    // Ending exactly here proves that the sentence about the extension to 01.01.2029 is absent
    // before the switch day.
    EXPECT_TRUE(
        before.endsWith(QStringLiteral("\"Узчармсаноат\" для производственных нужд с освобождением от "
                                       "таможенных платежей.")));
    EXPECT_TRUE(
        from.contains(QStringLiteral("(кроме налога на добавленную стоимость и сборов за таможенное "
                                     "оформление) сроком до 1 января 2026 года.<br>Смотри Распоряжение")));
    EXPECT_TRUE(
        from.endsWith(QStringLiteral("с освобождением от таможенных платежей.<br> Пунктом 11 Приложения № 2 "
                                     "к Указу Президента РУз <a href=\"RQ036948.htm#прил2\">УП-4 от "
                                     "12.01.2026 года</a> льгота продлена до 01.01.2029 года.")));
    EXPECT_EQ(lastRecord().DocBaseRef, QStringLiteral("RQ026068.htm"));
    // These two dates are the last day of the first row and the first day of the second, so the
    // privilege must not lapse in between. The second row includes its end date, and 02.01.2029 is
    // the first day without an answer.
    EXPECT_FALSE(BuildAt(rp5350, "4302110000", "11.01.2026").isEmpty());
    EXPECT_FALSE(BuildAt(rp5350, "4302110000", "12.01.2026").isEmpty());
    EXPECT_TRUE(BuildAt(rp5350, "4302110000", "02.01.2029").isEmpty());

    // Each case names two consecutive days and the payment set expected on either side. The text
    // has no field here because it is expected to stay the same.
    struct PayCase {
        acts::BuilderName builder;
        const char* code;
        const char* lastDayBefore;
        const char* switchDay;
        TPayNoSet payBefore, payFrom;
    };
    // In both cases Pay29 is the only payment that drops out; the others, including Pay76 in the
    // second case, must survive the switch.
    const std::vector<PayCase> pays = {
        {acts::builders::StrForCheckArrRP5230_06032018,
         "9406100000",
         "30.09.2020",
         "01.10.2020",
         {Pay20, Pay27, Pay29},
         {Pay20, Pay27}},
        {acts::builders::StrForCheckArrPKM684_24082018,
         "1001110000",
         "30.09.2019",
         "01.10.2019",
         {Pay20, Pay27, Pay29, Pay76},
         {Pay20, Pay27, Pay76}},
    };
    for (const PayCase& c : pays) {
        const QString t1 = BuildAt(c.builder, c.code, c.lastDayBefore);
        // The payments must be read before the next build, since after it lastRecord() refers to
        // the record of the switch day.
        EXPECT_TRUE(lastRecord().PayNoSet == c.payBefore) << c.builder;
        const QString t2 = BuildAt(c.builder, c.code, c.switchDay);
        EXPECT_TRUE(lastRecord().PayNoSet == c.payFrom) << c.builder;
        // Without this check two empty strings would satisfy the equality below, and a builder
        // that found nothing would pass as unchanged.
        EXPECT_FALSE(t1.isEmpty()) << c.builder;
        EXPECT_EQ(t1, t2) << c.builder;
    }
    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrPKM684_24082018, "1001110000", "02.01.2020").isEmpty());

    // PP-4324 names the VAT in its exemption piece from 24.10.2019 and drops payment 29 with it.
    const acts::BuilderName pp4324 = acts::builders::StrForCheckArrPP4324_07032019_Pr2;
    // The part before the exemption piece is common to both dates. Together with the reference
    // that follows, it pins the changed words between two fixed pieces.
    const QString head =
        QStringLiteral("Товар [бульдозеры, ] попадает в <a href=\"RQ028769.htm#прил2\">ПЕРЕЧЕНЬ</a> "
                       "горно-транспортной и вспомогательной техники, технологического "
                       "оборудования, приобретаемого АО \"Узбекуголь\" и");
    const QString see =
        QStringLiteral("Смотри <a href=\"RQ028769.htm\">Постановление Президента РУз № ПП-4234 от "
                       "07.03.2019 г.</a>");
    // The comparison covers opener, exemption piece and reference; whatever follows the reference
    // is left unchecked.
    EXPECT_TRUE(BuildAt(pp4324, "8429110000", "23.10.2019")
                    .startsWith(head +
                                QStringLiteral(" освобождаемого от таможенных платежей (кроме сборов за "
                                               "таможенное оформление).<br>") +
                                see));
    // Text and payments have to move on the same day: while the text does not name the value-added
    // tax among the exceptions, the record still carries Pay29.
    EXPECT_TRUE(lastRecord().PayNoSet == TPayNoSet({Pay20, Pay27, Pay29}));
    EXPECT_TRUE(BuildAt(pp4324, "8429110000", "24.10.2019")
                    .startsWith(head +
                                QStringLiteral(" освобождаемого от таможенных платежей (кроме сборов за "
                                               "таможенное оформление и налога на добавленную "
                                               "стоимость).<br>") +
                                see));
    EXPECT_TRUE(lastRecord().PayNoSet == TPayNoSet({Pay20, Pay27}));
    EXPECT_EQ(lastRecord().DocNo, QStringLiteral("ПП-4234"));
}

// On 02.12.2022 the two builders disagree: the first still ends with class D, the list of
// appliances already says B. The switch days are separate rules, so merging them into one date
// would break one of the two builders.
TEST_F(ActsTest, EnergyClassLettersSwitchOneDayApart) {
    // Both fixture rows are open before and after December 2022, so the letter depends on nothing
    // but the calculation date.
    FixtureRows(tables::ArrMayBe::ArrPP4422_22082019,
                {Row("01.09.2019", "01.01.2100", "8501", "8501999999", QStringLiteral("электродвигатели"))});
    FixtureRows(tables::ArrImp::ArrPP4422_08092019_Pr4a,
                {Row("09.09.2022", "01.01.2100", "8418", "8418999999", QStringLiteral("холодильники"))});
    const acts::BuilderName may = acts::builders::StrForCheckArrPP4422_22082019;
    const QString mayText = BuildAt(may, "8501100000", "02.12.2022");
    EXPECT_TRUE(mayText.startsWith(QStringLiteral("Товар [электродвигатели, ] возможно попадает под действие "
                                                  "пункта 11 Постановления Президента РУз")))
        << mayText.toStdString();
    // The class letter is the last character of this text, so comparing the ending is enough to
    // see the switch.
    EXPECT_TRUE(
        mayText.endsWith(QStringLiteral("энергопотребляющего оборудования категории энергоэффективности D")));
    EXPECT_TRUE(BuildAt(may, "8501100000", "03.12.2022").endsWith(QStringLiteral("энергоэффективности B")));

    const acts::BuilderName list = acts::builders::StrForCheckArrPP4422_08092019_Pr4a;
    // Here the letter stands in the middle, so the expected beginning is built from this lead and
    // the piece that starts with the letter. The two blanks before "бытовых" come from the end of
    // the link and the start of the next piece.
    const QString lead =
        QStringLiteral("Товар [холодильники, ] попадает в <a href=\"RQ028437.htm#прил4а\">Перечень</a> "
                       " бытовых электроприборов категории энергоэффективности ");
    EXPECT_TRUE(BuildAt(list, "8418100000", "01.12.2022")
                    .startsWith(lead + QStringLiteral(
                                           "\"D\" или ниже, ввоз которых на территорию РУз запрещён.<br>")));
    EXPECT_TRUE(BuildAt(list, "8418100000", "02.12.2022")
                    .startsWith(lead + QStringLiteral(
                                           "\"B\" или ниже, ввоз которых на территорию РУз запрещён.<br>")));
    // The letter changes the wording only; the import ban is recorded for class B in the same way
    // as a ban for any listed code.
    EXPECT_TRUE(lastRecord().SpecialTypeSet == TSpecialTypeSet({stZapret, stZapretImp}));
    EXPECT_EQ(lastRecord().DocRef, QStringLiteral("RQ028437.htm"));
    EXPECT_EQ(lastRecord().DocNo, QStringLiteral("ПП-4422"));
}

// Some builders return one fixed sentence and use the table only to decide whether to answer. The
// test reaches them directly and through a chain, and once with notes in the row, to show that
// none of this enters the text.
TEST_F(ActsTest, FixedTextsIgnorePrefixAndNotes) {
    FixtureRows(tables::ArrImp::ArrPP4118_16012019, {Row("16.01.2019", "01.01.2021", "1201", "1207999999")});
    FixtureRows(tables::ArrImp::ArrPKM999_14122019, {Row("01.03.2020", "01.01.2100", "8514201000",
                                                         "8514201000", QStringLiteral("печи индукционные"))});
    // 1299000000 lies outside the row 1201 to 1207999999 and is found only through 1205100000,
    // which lies inside it.
    CustVars::ArrAllSubstCodes = {Chain("1299000000", "1205100000")};

    for (const char* code : {"1205100000", "1299000000"}) {
        const QString t = BuildAt(acts::builders::StrForCheckArrPP4118_16012019, code, "30.09.2019");
        EXPECT_TRUE(t.startsWith(QStringLiteral("Предприятия, входящие в состав Ассоциации \"Узёгмойсаноат\" "
                                                "сроком до 1 января 2021 года")))
            << code;
        EXPECT_TRUE(t.endsWith(QStringLiteral("отменены льготы по уплате таможенного НДС.")));
        EXPECT_TRUE(lastRecord().PayNoSet == TPayNoSet({Pay20, Pay27, Pay29}));
        // The text is the same on both sides of 01.10.2019 while Pay29 leaves the record, so a
        // test of the text alone would miss this switch.
        EXPECT_EQ(BuildAt(acts::builders::StrForCheckArrPP4118_16012019, code, "01.10.2019"), t);
        EXPECT_TRUE(lastRecord().PayNoSet == TPayNoSet({Pay20, Pay27}));
    }
    const QString pkm999 = QStringLiteral(
        "С 1 марта 2020 года запрещён ввоз на территорию Республики Узбекистан бывших в употреблении "
        "индукционных "
        "печей и камер (код ТН ВЭД 8514 20 100 0), год выпуска которых превышает три года на момент "
        "таможенного "
        "оформления.<br>Смотри  <a href=\"RQ028980.htm\">ПКМ РУз № 999 от 14.12.2019 г.</a> \"О "
        "дополнительных "
        "мерах по повышению качества и безопасности металлопроката строительного назначения\"");
    // The whole text is compared, which also proves that the row's notes are not shown. The date
    // is the first day of the row.
    EXPECT_EQ(BuildAt(acts::builders::StrForCheckArrPKM999_14122019, "8514201000", "01.03.2020"), pkm999);
    // This assignment replaces the earlier chain. The new code reaches 8514201000, the only code
    // the table holds.
    CustVars::ArrAllSubstCodes = {Chain("8599000000", "8514201000")};
    EXPECT_EQ(BuildAt(acts::builders::StrForCheckArrPKM999_14122019, "8599000000", "01.03.2020"), pkm999);
    // The record keeps the code that was asked for and not the counterpart through which the row
    // was found.
    EXPECT_EQ(lastRecord().Kod, QStringLiteral("8599000000"));
}

// Both fixture rows are in force on 30.06.2024 and on 01.07.2024, so the extra passage can only
// come from the builder's date rule.
TEST_F(ActsTest, PassagesAppendedFromTheirDay) {
    // Poultry code 0207110000 is not a bound here; it lies between 0206909101 and 0208099999. The
    // ore row is there to try the passage on unrelated goods.
    FixtureRows(tables::ArrExp::ArrUP5286_15122017_Pr1,
                {Row("11.01.2023", "30.06.2025", "0206909101", "0208099999", QStringLiteral("мясо")),
                 Row("15.12.2017", "30.06.2025", "2601", "2601999999", QStringLiteral("руды"))});
    const acts::BuilderName b = acts::builders::StrForCheckArrUP5286_15122017_Pr1;
    const QString title = QStringLiteral(" \"О дополнительных мерах по стимулированию экспорта и обеспечению "
                                         "конкурентоспособности отечественных товаров на внешних рынках\"");
    // The passage brings its own line break at the front, so the builder joins it to the finished
    // text without any separator.
    const QString passage = QStringLiteral(
        "<br>Согласно <a href=\"RQ035271.htm#п7\">пункта 7 Постановления Президента РУз № ПП-238 от "
        "27.06.2024 "
        "г.</a> \"О мерах по дальнейшей поддержке сферы птицеводства, внедрению современных генетических "
        "технологий и системы кооперации\" с 1 июля 2024 года отменяются все существующие ограничения на "
        "экспорт "
        "мяса птицы (код ТН ВЭД 0207)");
    const QString before = BuildAt(b, "0207110000", "30.06.2024");
    EXPECT_TRUE(
        before.startsWith(QStringLiteral("Товар [мясо, ] попадает в <a href=\"RQ025337.htm#прил1\">")));
    EXPECT_TRUE(before.endsWith(title));
    // Comparing with the exact sum shows that the earlier text stays untouched and that nothing
    // but the passage is added.
    EXPECT_EQ(BuildAt(b, "0207110000", "01.07.2024"), before + passage);
    // Every code the list holds gets the passage, not only poultry.
    EXPECT_TRUE(BuildAt(b, "2601110000", "01.07.2024").endsWith(title + passage));
    EXPECT_TRUE(lastRecord().SpecialTypeSet == TSpecialTypeSet({stZapret, stSpecial}));
    // The passage depends on a match as well as on the date. On 01.07.2025 both rows have ended,
    // so it must not appear on its own.
    EXPECT_TRUE(BuildAt(b, "0207110000", "01.07.2025").isEmpty());
}

// All four tables get one row that covers every date asked, including its last day 01.01.2022. If
// a builder stays silent, the reason is its own date limit.
TEST_F(ActsTest, BuilderDateGatesAndCheckDateLimit) {
    const std::vector<TDDMinMaxKodePrimRec> everyDay = {
        Row("01.01.2019", "01.01.2022", "8601", "8601999999", QStringLiteral("локомотивы")),
    };
    FixtureRows(tables::ArrImp::ArrPP4230_200219_Pr1_26062019, everyDay);
    FixtureRows(tables::ArrImp::ArrPP4230_200219_Pr1_27062019_1, everyDay);
    FixtureRows(tables::ArrImp::ArrPP4230_200219_Pr1_27062019_2, everyDay);
    FixtureRows(tables::ArrImp::ArrPP4230_200219_Pr1_Toplivo, everyDay);
    struct Gate {
        acts::BuilderName builder;
        const char* date;
        bool answers;
    };
    // The cases cross the night from 26.06.2019 to 27.06.2019: one builder stops there and two
    // begin. The last builder answers on both dates tried, one before the change and one on the
    // final day of the row.
    const std::vector<Gate> gates = {
        {acts::builders::StrForCheckArrArrPP4230_200219_Pr1_26062019, "26.06.2019", true},
        {acts::builders::StrForCheckArrArrPP4230_200219_Pr1_26062019, "27.06.2019", false},
        {acts::builders::StrForCheckArrPP4230_200219_Pr1_27062019_1, "26.06.2019", false},
        {acts::builders::StrForCheckArrPP4230_200219_Pr1_27062019_1, "27.06.2019", true},
        {acts::builders::StrForCheckArrPP4230_200219_Pr1_27062019_2, "26.06.2019", false},
        {acts::builders::StrForCheckArrPP4230_200219_Pr1_27062019_2, "01.01.2022", true},
        {acts::builders::StrForCheckArrPP4230_200219_Pr1_Toplivo, "06.03.2019", true},
        {acts::builders::StrForCheckArrPP4230_200219_Pr1_Toplivo, "01.01.2022", true},
    };
    for (const Gate& g : gates) {
        // Records pile up from build to build, so the list is emptied before each gate; otherwise
        // the counts expected below would include earlier answers.
        CalcContext::SetActs({});
        const QString t = BuildAt(g.builder, "8601100000", g.date);
        EXPECT_EQ(!t.isEmpty(), g.answers) << g.builder << " " << g.date;
        // A closed gate must leave no record either. A record without a text would still be seen
        // by code that reads only the list.
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), g.answers ? 1u : 0u) << g.builder << " " << g.date;
    }
    // The text is dropped on purpose; this build is made for the record that the next two lines
    // read.
    BuildAt(acts::builders::StrForCheckArrPP4230_200219_Pr1_27062019_2, "8601100000", "01.10.2019");
    EXPECT_TRUE(lastRecord().PayNoSet == TPayNoSet({Pay20, Pay27}));
    EXPECT_TRUE(lastRecord().SpecialTypeSet == TSpecialTypeSet({stLgota, stLgotaImp}));
    BuildAt(acts::builders::StrForCheckArrPP4230_200219_Pr1_Toplivo, "8601100000", "01.10.2019");
    // This builder gives the general privilege effect only, without the import variant that the
    // one above sets as well.
    EXPECT_TRUE(lastRecord().SpecialTypeSet == TSpecialTypeSet({stLgota}));

    // The contract-registration list answers nothing after 27.09.2020, whatever its rows say.
    FixtureRows(tables::ArrImpEx::ArrUP5215_03112017_Pr2,
                {Row("03.11.2017", "01.01.2100", "7401000000", "7411999999")});
    acts::CheckOut out;
    const QString check = acts::checks::CheckArrUP5215_03112017_Pr2;
    // 27.09.2020 is the last day with an answer. The fixture row runs to 2100, so the refusal on
    // the next day is a limit inside the check.
    EXPECT_TRUE(acts::CallCheck(check, D("27.09.2020"), QStringLiteral("7403110000"), out));
    EXPECT_FALSE(acts::CallCheck(check, D("28.09.2020"), QStringLiteral("7403110000"), out));
    // The builder has to keep the same limit as the check, or the text would go on after the check
    // has stopped.
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrUP5215_03112017_Pr2, "7403110000", "28.09.2020").isEmpty());
}

// These builders put words of their own around the notes, so each expected beginning includes
// opener, notes and the first words of the act.
TEST_F(ActsTest, LeadInsAndClosersWithWords) {
    FixtureRows(tables::ArrImp::ArrPkm1008_17122019,
                {Row("17.12.2019", "01.01.2022", "3002", "3002999999", QStringLiteral("вакцины"))});
    FixtureRows(tables::ArrImp::ArrPKM260_23112010,
                {Row("01.04.2020", "01.01.2100", "1101", "1101999999", QStringLiteral("мука"))});
    FixtureRows(tables::ArrExp::ArrPkm193_01042020,
                {Row("01.04.2020", "01.01.2100", "0701", "0701999999", QStringLiteral("картофель"))});
    // One row has notes and the other has none; the pair is needed to see what happens to the
    // words that belong to the closer.
    FixtureRows(tables::ArrImp::ArrUP5863_30102019,
                {Row("01.01.2022", "01.01.2100", "2710", "2710999999"),
                 Row("01.01.2022", "01.01.2100", "8703", "8703999999", QStringLiteral("автомобили"))});

    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPkm1008_17122019, "3002100000", "17.12.2019")
            .startsWith(QStringLiteral("Товар [вакцины, ] попадает в  <a href=\"RQ028989.htm#прил\">")));
    // The reference is used up before the next build, which adds another record and may move this
    // one.
    const TTnvedCodeInfoRec& pharma = lastRecord();
    EXPECT_EQ(pharma.DocBaseNo, QStringLiteral("УП-5707"));
    EXPECT_EQ(pharma.DocBaseDate, QStringLiteral("10.04.2019"));
    EXPECT_TRUE(
        pharma.DocBaseTitle.startsWith(QStringLiteral("Указ Президента Республики Узбекистан от 10 апреля")));

    const QString flour = BuildAt(acts::builders::StrForCheckArrPKM260_23112010, "1101001000", "01.04.2020");
    EXPECT_TRUE(
        flour.startsWith(QStringLiteral("На основании <a href=\"RQ008388.htm\">пункта 1</a> ПКМ РУз № 260 от "
                                        "23.11.2010 г.")))
        << flour.toStdString();
    // Here the notes stand in the middle of the sentence, after the reference to the act. The two
    // blanks after the bracket come from the closer and the next piece.
    EXPECT_TRUE(flour.contains(
        QStringLiteral("недостаточности среди населения\" Товар [мука, ]  с 1 апреля 2020 года")));
    EXPECT_TRUE(flour.endsWith(QStringLiteral(" только обогащенный микронутриентами")));

    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrPkm193_01042020, "0701900000", "01.04.2020")
                    .startsWith(QStringLiteral("Товар [картофель, ] разрешён к экспорту.<br> Смотри <a "
                                               "href=\"RQ029453.htm#п6\">пункт 6 ПКМ РУз № 193")));
    EXPECT_EQ(lastRecord().G44DocName, QStringLiteral("???"));

    // The row for 8703 has notes, so the closer appears and brings the word "запрещено" with it.
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrUP5863_30102019, "8703210000", "01.01.2022")
            .startsWith(QStringLiteral("Товар [автомобили, ] запрещено помещать под таможенный режим")));
    // Without notes the closer and its words go too: the text runs from the lead-in into the act.
    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrUP5863_30102019, "2710121000", "01.01.2022")
                    .startsWith(QStringLiteral("Товар  помещать под таможенный режим \"временный ввоз\"")));
}

// The test fixes the record of each act and leaves the wording aside. One row that matches the
// code and date used is put into each table, so the differences between the cases come from the
// builders.
TEST_F(ActsTest, RecordsOfTheActsOf2017To2020) {
    static const std::vector<TDDMinMaxKodePrimRec> any = {
        Row("01.01.2000", "01.01.2100", "0101", "9999999999", QStringLiteral("n")),
    };
    // The two numbers may hold Cyrillic letters and are decoded as UTF-8 below; the two links are
    // plain ASCII, so Latin-1 is enough for them. An empty string means that the act has no base
    // document.
    struct Case {
        acts::BuilderName builder;
        acts::DatedTableName table;
        TRegimTypeSet regimes;
        TSpecialTypeSet effects;
        TPayNoSet payments;
        const char* docNo;
        const char* docRef;
        const char* baseNo;
        const char* baseRef;
    };
    const std::vector<Case> cases = {
        // "Document as row 1" keeps the document and its title; the member gives its own entry.
        {acts::builders::StrForPP2769_100217_Pr4,
         tables::ArrImp::ArrPP2769_100217_Pr4,
         {rtImp},
         {stLgota, stLgotaOrg, stLgotaImp, stLgotaImpOrg, stSpecial},
         {Pay20, Pay27, Pay29},
         "ПП-2769",
         "RQ023933.htm",
         "",
         ""},
        // The base number keeps its trailing blank.
        {acts::builders::StrForRP5026_21082017,
         tables::ArrImp::ArrRP5026_21082017,
         {rtImp},
         {stLgota, stLgotaImp},
         {Pay20, Pay27, Pay29},
         "РП-5026",
         "RQ024758.htm",
         "ПП-2821 ",
         ""},
        {acts::builders::StrForPkm139_15032017_Pr1,
         tables::ArrImpEx::ArrPkm139_15032017_Pr1,
         {rtImp, rtExp, rtTr},
         {stSpecial},
         {},
         "139",
         "RQ023993.htm",
         "",
         ""},
        // "As row 2".
        {acts::builders::StrForCheckArrUP5215_03112017_Pr2,
         tables::ArrImpEx::ArrUP5215_03112017_Pr2,
         {rtImp, rtExp},
         {stRazr, stRazrExp, stRazrImp, stLicense, stSpecial},
         {},
         "УП-5215",
         "RQ025729.htm",
         "",
         ""},
        // "As row 8" with its base document.
        {acts::builders::StrForCheckArrPKM958_26112018_Pr3,
         tables::ArrImp::ArrPKM958_26112018_Pr3,
         {rtImp},
         {stLgota, stLgotaOrg},
         {Pay20, Pay27, Pay29},
         "958",
         "RQ027016.htm",
         "ПП-3416",
         "RQ025318.htm"},
        // "As row 5 except the regimes, the effects, the payments and G44DocName".
        {acts::builders::StrForCheckArrPP4243_18032019_P18,
         tables::ArrExp::ArrPP4243_18032019_P18,
         {rtExp},
         {stRazr, stSpecial},
         {},
         "ПП-4243",
         "RQ010310.htm",
         "",
         ""},
        // "As row 8 except DocRef and DocBaseRef".
        {acts::builders::StrForCheckArrPkm576_02082017_2,
         tables::ArrImp::ArrPkm576_02082017_2,
         {rtImp},
         {stLgota},
         {Pay20, Pay27, Pay29},
         "576",
         "RQ027645.htm",
         "ПП-1642",
         "RQ009374.htm"},
        {acts::builders::StrForCheckArrPP4337_24052019_p6,
         tables::ArrExp::ArrPP4337_24052019_p6,
         {rtExp},
         {stNoRazr, stNoRazrExp},
         {},
         "ПП-4337",
         "RQ027938.htm",
         "",
         ""},
        // "Document as row 11" takes the entry of row 11 as well.
        {acts::builders::StrForCheckArrPP4576_29012020_P14Imp,
         tables::ArrMayBe::ArrPP4576_29012020_P14Imp,
         {rtImp},
         {stMayBeAIRTarifLgota},
         {},
         "ПП-4576",
         "RQ029147.htm",
         "",
         ""},
    };
    for (const Case& c : cases) {
        FixtureRows(c.table, any);
        // Emptying the list makes the record of this case the first and only one, so that index 0
        // below is the right one.
        CalcContext::SetActs({});
        // gisNone asks for no text, so an empty result is correct here even though the code
        // matches; the record is added all the same.
        EXPECT_TRUE(BuildAt(c.builder, "0101210000", "01.06.2019", gisNone).isEmpty()) << c.builder;
        // The ASSERT guards the index that follows. It also ends the whole test at the first
        // builder without exactly one record, so later cases are then not run.
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u) << c.builder;
        const TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
        EXPECT_TRUE(r.RegimTypeSet == c.regimes) << c.builder;
        EXPECT_TRUE(r.SpecialTypeSet == c.effects) << c.builder;
        EXPECT_TRUE(r.PayNoSet == c.payments) << c.builder;
        EXPECT_EQ(r.DocNo, QString::fromUtf8(c.docNo)) << c.builder;
        EXPECT_EQ(r.DocRef, QString::fromLatin1(c.docRef)) << c.builder;
        // The comparison is exact, so a base number with a trailing blank such as "ПП-2821 " fails
        // if someone trims it.
        EXPECT_EQ(r.DocBaseNo, QString::fromUtf8(c.baseNo)) << c.builder;
        EXPECT_EQ(r.DocBaseRef, QString::fromLatin1(c.baseRef)) << c.builder;
        EXPECT_FALSE(r.DocTitle.isEmpty()) << c.builder;
        // InfoStr must be filled even though the builder returned nothing under gisNone.
        EXPECT_FALSE(r.InfoStr.isEmpty()) << c.builder;
    }
}

// One table row leads to three records in one full run, so the number of records is not the number
// of matches. Adding or removing a place that asks this builder changes the count.
TEST_F(ActsTest, VeterinaryListAnswersInEveryBlockOfAFullRun) {
    FixtureRows(tables::ArrImpEx::ArrPkm139_15032017_Pr1,
                {Row("15.03.2017", "02.10.2019", "0101", "0101999999", QStringLiteral("лошади"))});
    // The call below takes no date, so the calculation date has to be set first. 01.06.2019 lies
    // inside the row, which ends on 02.10.2019.
    CustVars::DateOfCalc = D("01.06.2019");
    SotFun::GetStringOtherLawInfo(rgtAll, QStringLiteral("0101210000"), QStringLiteral("ИМ"), {}, {}, {},
                                  gisHtmlString);
    int vet = 0;
    // Other acts may add records in the same run, so only those that carry this document's link
    // are counted.
    for (const TTnvedCodeInfoRec& r : CustVars::ArrTnvedCodeInfoRec)
        if (r.DocRef == QStringLiteral("RQ023993.htm"))
            ++vet;
    EXPECT_EQ(vet, 3);
}

// These two builders are called as plain functions with a code and an output mode, not through the
// name-based helper used above.
TEST_F(ActsTest, EntryPointBuildersOfOtherSubsystems) {
    FixtureRows(tables::ArrImp::ArrPP4335_23052019_Pr5,
                {Row("23.05.2019", "01.01.2021", "2508", "2508999999", QStringLiteral("глина"))});
    FixtureRows(tables::ArrOther::ArrPkm861_10102019_ReglPr4,
                {Row("10.10.2019", "01.01.2100", "2201", "2201999999", QStringLiteral("вода"))});
    // Neither function takes a date, so this value must be in place before the calls; it falls
    // inside both fixture rows.
    CustVars::DateOfCalc = D("01.06.2020");
    EXPECT_TRUE(
        SotFun::StrForCheckArrPP4335_23052019_Pr5(QStringLiteral("2508100000"), gisHtmlString)
            .startsWith(QStringLiteral("Товар [глина, ] попадает в <a href=\"RQ027928.htm#прил5\">")));
    EXPECT_TRUE(lastRecord().PayNoSet == TPayNoSet({Pay20}));
    // Two blanks: the closer and the act's own first piece.
    EXPECT_TRUE(
        SotFun::StrForCheckArrPkm861_10102019_ReglPr4(QStringLiteral("2201100000"), gisHtmlString)
            .startsWith(QStringLiteral("Товар [вода, ]  попадает в <a href=\"RQ028701.htm#прил1пр4\">")));
    EXPECT_TRUE(lastRecord().RegimTypeSet == TRegimTypeSet({rtImp, rtExp, rtTr}));
    // 2202100000 lies just past the upper bound 2201999999, so the open date range alone does not
    // produce a text.
    EXPECT_TRUE(
        SotFun::StrForCheckArrPkm861_10102019_ReglPr4(QStringLiteral("2202100000"), gisHtmlString).isEmpty());
}
