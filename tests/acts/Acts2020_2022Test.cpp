// Members of the acts of 2020 to 2022 and the conformity-assessment lists of Cabinet resolution
// 43 of 30.01.2021: lead-ins, closers, records and the members whose rules depart from the
// template. Every table here is a fixture.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

#include "acts/Pkm43_30012021.h"

using namespace CustType;

// Each expected beginning runs past the notes into the first words of the act, because the words
// and blanks around the notes differ from builder to builder.
TEST_F(ActsTest, LeadInsAndClosersOfTheActsOf2020To2022) {
    static const std::vector<TDDMinMaxKodePrimRec> exp247 = {
        Row("01.05.2020", "31.12.2100", "3005", "3005999999", QStringLiteral("вата")),
    };
    // The blank after the upper bound is meant to be there; the boundary assertion after the loop
    // depends on it.
    static const std::vector<TDDMinMaxKodePrimRec> pp5262 = {
        Row("20.10.2021", "01.01.2027", "3402", "3402208999 ", QStringLiteral("ПАВ")),
    };
    // This row has no notes, which is what lets the test see whether empty brackets are left out.
    static const std::vector<TDDMinMaxKodePrimRec> pp73 = {
        Row("01.01.2022", "01.01.2100", "7601", "7601999999"),
    };
    static const std::vector<TDDMinMaxKodePrimRec> pkm43a = {
        Row("01.05.2021", "11.04.2025", "2618", "2618999999", QStringLiteral("шлак")),
    };
    FixtureRows(tables::ArrExp::ArrPkm247_23042020_Exp, exp247);
    FixtureRows(tables::ArrImp::ArrPP5262_20102021, pp5262);
    FixtureRows(tables::ArrImp::ArrPP73_30122021_Pr6, pp73);
    FixtureRows(tables::ArrImpEx::ArrPkm43_30012021_A, pkm43a);

    // Only the beginning of the text is given, so changes further on in the wording do not fail
    // this test.
    struct Case {
        acts::BuilderName builder;
        const char* code;
        const char* date;
        QString head; // the text begins with it
    };
    // The dates are chosen at edges where possible: 20.10.2021 and 01.01.2022 are the first days
    // of their rows and 11.04.2025 is the last day of its row.
    const std::vector<Case> cases = {
        // Rows that run to 2100 hold beyond the dates the text names.
        {acts::builders::StrForCheckArrPkm247_23042020_Exp, "3005100000", "01.06.2021",
         QStringLiteral("Экспорт товара [вата, ] с 1 мая по 31 декабря 2020 года временно приостановлен")},
        // The closer carries the verb of the sentence.
        {acts::builders::StrForCheckArrPP5262_20102021, "3402208999", "20.10.2021",
         QStringLiteral("Товар [ПАВ, ] попадает в <a href=\"RQ031632.htm#прил\">Перечень</a> отдельных")},
        // A table without notes never shows brackets.
        {acts::builders::StrForCheckArrPP73_30122021_Pr6, "7601100000", "01.01.2022",
         QStringLiteral("Для товара  с 01.01.2022 г. применяется нулевая ставка")},
        {acts::builders::StrForCheckArrPkm43_30012021_A, "2618000000", "11.04.2025",
         QStringLiteral("<b>Требуется экологический сертификат.</b><br>Товар [шлак, ]  попадает в "
                        "<a href=\"RQ030723.htm#прил1а\">Список</a> видов отходов, импорт")},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty record list, so the count of one and index 0 below belong
        // to the builder just called.
        CalcContext::SetActs({});
        const QString text = BuildAt(c.builder, c.code, c.date);
        EXPECT_TRUE(text.startsWith(c.head)) << c.builder << "\n" << text.toStdString();
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u) << c.builder;
        // The record has to hold the ten digits that were asked for, not a bound of the row.
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].Kod, QString::fromLatin1(c.code)) << c.builder;
    }
    // The bound "3402208999 " with its trailing blank still admits 3402208999 but nothing above.
    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrPP5262_20102021, "3402209000", "20.10.2021").isEmpty());
    // The lists of appendix 1 end on 11.04.2025.
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPkm43_30012021_A, "2618000000", "12.04.2025").isEmpty());
}

// The records are checked without their texts. The same broad row serves all tables, so effects,
// payments and links can differ only through the builder of each case.
TEST_F(ActsTest, RecordsOfTheActsOf2020To2022) {
    static const std::vector<TDDMinMaxKodePrimRec> any = {
        Row("01.01.2000", "01.01.2100", "0101", "9999999999", QStringLiteral("n")),
    };
    // The link is compared as Latin-1 and the name for G44DocName as UTF-8, because the latter may
    // hold Cyrillic letters.
    struct Case {
        acts::BuilderName builder;
        acts::DatedTableName table;
        TSpecialTypeSet effects;
        TPayNoSet payments;
        const char* docRef;
        const char* g44;
    };
    // The order matters at the end: the assertions after the loop read the record left by the
    // final case, so the import list of resolution 247 has to stay last.
    const std::vector<Case> cases = {
        // List Г carries no certificate effects.
        {acts::builders::StrForCheckArrPkm43_30012021_G,
         tables::ArrImpEx::ArrPkm43_30012021_G,
         {stRazr, stRazrExp, stRazrImp},
         {},
         "RQ030723.htm",
         "ЭКО"},
        // "As row 12 except the payments".
        {acts::builders::StrForCheckArrUP33_09122021_Pr4,
         tables::ArrImp::ArrUP33_09122021_Pr4,
         {stLgota, stLgotaImp, stZero20, stZero20Imp},
         {Pay20, Pay79},
         "RQ031812.htm",
         ""},
        // The records name the entries that their links name.
        {acts::builders::StrForCheckArrPP5005_24022021,
         tables::ArrImp::ArrPP5005_24022021,
         {stLgota, stLgotaImp},
         {Pay20},
         "RQ030737.htm",
         ""},
        {acts::builders::StrForCheckArrPP5017_03032021_Pr1,
         tables::ArrOtsrImp::ArrPP5017_03032021_Pr1,
         {stOtsrochka, stOtsrochkaImp},
         {},
         "RQ030826.htm",
         ""},
        {acts::builders::StrForCheckArrUP6306_07092021,
         tables::ArrExp::ArrUP6306_07092021,
         {stRazr, stRazrExp},
         {},
         "RQ031510.htm",
         "???"},
        // "Document as row 7": the import list of the resolution of 23.04.2020.
        {acts::builders::StrForCheckArrPkm247_23042020_Imp,
         tables::ArrImp::ArrPkm247_23042020_Imp,
         {stZapret, stZapretImp},
         {},
         "RQ029614.htm",
         ""},
    };
    for (const Case& c : cases) {
        FixtureRows(c.table, any);
        CalcContext::SetActs({});
        // The empty text follows from gisNone and does not mean that the code was not found; the
        // count on the next line shows the match.
        EXPECT_TRUE(BuildAt(c.builder, "0101210000", "01.06.2021", gisNone).isEmpty()) << c.builder;
        // Without exactly one record the index below could be out of range, so the test stops
        // here.
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u) << c.builder;
        const TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
        EXPECT_TRUE(r.SpecialTypeSet == c.effects) << c.builder;
        EXPECT_TRUE(r.PayNoSet == c.payments) << c.builder;
        EXPECT_EQ(r.DocRef, QString::fromLatin1(c.docRef)) << c.builder;
        EXPECT_EQ(r.G44DocName, QString::fromUtf8(c.g44)) << c.builder;
        // The explanatory string in the record must be filled even when no text was requested.
        EXPECT_FALSE(r.InfoStr.isEmpty()) << c.builder;
    }
    // The list was last emptied at the start of the final case, so index 0 is still the record of
    // that case.
    const TTnvedCodeInfoRec& imp247 = CustVars::ArrTnvedCodeInfoRec[0];
    EXPECT_EQ(imp247.DocNo, QStringLiteral("247"));
    EXPECT_TRUE(imp247.DocTitle.startsWith(QStringLiteral("ПКМ РУз № 247 от 23.04.2020 г. \"О временном")));
}

// The check has an end date of its own besides those in the rows, and the test separates the two
// by using a row that outlives it.
TEST_F(ActsTest, RuralHousingListEndsAfterTheFirstOfJanuary2020) {
    // The second row runs to 05.01.2020, four days past the limit. With the first row alone, a
    // refusal on 02.01.2020 could be put down to the table.
    static const std::vector<TDDMinMaxKodePrimRec> pp2639 = {
        Row("21.10.2016", "01.01.2020", "4407", "4407999999", QStringLiteral("пиломатериалы")),
        Row("21.10.2016", "05.01.2020", "7210", "7210999999", QStringLiteral("листы")),
    };
    FixtureRows(tables::ArrImp::ArrPP2639_21102016_Pr7, pp2639);
    acts::CheckOut out;
    // 01.01.2020 is still a valid day, both for the limit and for the row, so the limit is
    // inclusive.
    EXPECT_TRUE(acts::CallCheck(acts::checks::CheckArrPP2639_21102016_Pr7, D("01.01.2020"),
                                QStringLiteral("4407100000"), out));
    // The notes come back with a comma and a blank added, the same form that the builders place
    // inside the square brackets.
    EXPECT_EQ(out.Prim, QStringLiteral("пиломатериалы, "));
    // From 02.01.2020 the check answers False, even for a row that runs longer.
    EXPECT_FALSE(acts::CallCheck(acts::checks::CheckArrPP2639_21102016_Pr7, D("02.01.2020"),
                                 QStringLiteral("7210100000"), out));
    // The builder is asked for the code whose row is still open, so its silence shows that it
    // follows the limit of the check.
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPP2639_21102016_Pr7, "7210100000", "02.01.2020").isEmpty());
}

// Two tables decide together here: a code in the sanitary list is refused once the decree's own
// list holds it. Both the check and the builder are taken across 18.04.2025, and the check then
// goes back a day to catch an answer kept for the wrong date.
TEST_F(ActsTest, DecreeOf18April2025SupersedesTheSanitaryList) {
    static const std::vector<TDDMinMaxKodePrimRec> pr3 = {
        Row("16.11.2021", "01.01.2100", "2106", "2106999999", QStringLiteral("пищевые продукты")),
        Row("16.11.2021", "01.01.2100", "3304", "3304999999", QStringLiteral("косметика")),
    };
    // The upper bound is the very code asked below, so the decree has to count its bound as
    // included. Its note differs from the list's note, which would show if the wrong table
    // supplied the answer.
    static const std::vector<TDDMinMaxKodePrimRec> decree = {
        Row("18.04.2025", "01.01.2100", "2106", "2106909800", QStringLiteral("декрет")),
    };
    FixtureRows(tables::ArrImpEx::ArrPkm43_30012021_Pr3, pr3);
    FixtureRows(tables::ArrTehReg::ArrUP67_18042025_Pril3, decree);
    const QString code = QStringLiteral("2106909800");
    QString sc, st, prim, s, e;

    // The day before the decree the list holds the code, with its own notes and dates.
    EXPECT_TRUE(SotFun::CheckArrPkm43_30012021_Pr3(D("17.04.2025"), code, sc, st, prim, s, e));
    // The notes and the start date are those of the sanitary list, not the decree's note or
    // 18.04.2025.
    EXPECT_EQ(prim, QStringLiteral("пищевые продукты, "));
    EXPECT_EQ(s, QStringLiteral("16.11.2021"));
    // From the decree's day on the decree holds it instead.
    EXPECT_FALSE(SotFun::CheckArrPkm43_30012021_Pr3(D("18.04.2025"), code, sc, st, prim, s, e));
    // The same code back on the earlier date: the decree's cached answer of 18.04.2025 does not
    // carry over to another date.
    EXPECT_TRUE(SotFun::CheckArrPkm43_30012021_Pr3(D("17.04.2025"), code, sc, st, prim, s, e));
    // A code the decree does not list stays in the list.
    EXPECT_TRUE(SotFun::CheckArrPkm43_30012021_Pr3(D("01.01.2026"), QStringLiteral("3304100000"), sc, st,
                                                   prim, s, e));

    // The builder: a text and a record before the decree's day, the same text when the decree's
    // answer is already cached, nothing from the decree's day on.
    CalcContext::SetActs({});
    const QString first =
        BuildAt(acts::builders::StrForCheckArrPkm43_30012021_Pr3, "2106909800", "17.04.2025");
    // This call passes no date and relies on the calculation date set by the build just before it.
    // Putting another build in between would change what it is asked.
    const QString again = SotFun::StrForCheckArrPkm43_30012021_Pr3(code, gisHtmlString);
    EXPECT_TRUE(first.startsWith(QStringLiteral(
        "<b>Требуется гигиенический сертификат (санитарно-эпидемиологическое заключение).</b><br>"
        "Товар [пищевые продукты, ]  попадает в <a href=\"RQ030723.htm#прил3\">Перечень</a> продукции,")))
        << first.toStdString();
    EXPECT_EQ(again, first);
    // The two calls add a record each, even though code, date and text are the same; repeated
    // answers are not merged.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].G44DocName, QStringLiteral("СЭЗ"));
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPkm43_30012021_Pr3, "2106909800", "18.04.2025").isEmpty());
    // The count stays at two, so a code taken over by the decree yields neither a text nor a
    // record.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
}

// Three builders show two kinds of switch: the first picks its words by the row that matched, the
// other two by the calculation date within one row.
TEST_F(ActsTest, TextsSwitchedByDateAndByTheMatchedRow) {
    // The notes of heading 4104 differ between its two rows, so the text itself reveals which row
    // was used. Headings 4105 and 4106 have no row from 2025 on.
    static const std::vector<TDDMinMaxKodePrimRec> pp4453 = {
        Row("01.01.2021", "31.12.2024", "4104", "4104999999", QStringLiteral("кожа")),
        Row("01.01.2021", "31.12.2024", "4105", "4105999999", QStringLiteral("овчина")),
        Row("01.01.2021", "31.12.2024", "4106210000", "4106210000", QStringLiteral("козлина")),
        Row("01.01.2025", "30.06.2025", "4104", "4104999999", QStringLiteral("кожа КРС")),
    };
    static const std::vector<TDDMinMaxKodePrimRec> up5326 = {
        Row("03.02.2018", "01.01.2024", "8702", "8702999999", QStringLiteral("автобусы")),
    };
    static const std::vector<TDDMinMaxKodePrimRec> up5989 = {
        Row("01.01.2021", "01.01.2100", "5205", "5205999999", QStringLiteral("пряжа")),
    };
    FixtureRows(tables::ArrExp::ArrPP4453_16092019_1, pp4453);
    FixtureRows(tables::ArrImp::ArrUP5326_03022018, up5326);
    FixtureRows(tables::ArrExp::ArrUP5989_05052020_Exp, up5989);

    // The codes piece follows the start date of the matched row.
    const QString three = QStringLiteral("При вывозе [кожа, ] (коды ТН ВЭД 4104, 4105, 4106 21 000 0) через "
                                         "таможенную границу Республики Узбекистан:<br>с 1 января 2021 года");
    // Both the note and the singular "код" change with the 2025 row, while the rest of the
    // sentence, including "с 1 января 2021 года", stays as it was.
    const QString one = QStringLiteral("При вывозе [кожа КРС, ] (код ТН ВЭД 4104) через таможенную границу "
                                       "Республики Узбекистан:<br>с 1 января 2021 года");
    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrPP4453_16092019_1, "4104100000", "31.12.2024")
                    .startsWith(three));
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPP4453_16092019_1, "4104100000", "10.01.2025").startsWith(one));
    // Heading 4105 ended on 31.12.2024, so the narrower wording must not be offered for it; the
    // builder gives nothing.
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPP4453_16092019_1, "4105100000", "10.01.2025").isEmpty());
    // 01.07.2025 is the day after the last row ends.
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPP4453_16092019_1, "4104100000", "01.07.2025").isEmpty());

    // The exemption piece and the payments switch on 30.09.2021.
    CalcContext::SetActs({});
    // The two dates are neighbours inside the single row for 8702, so the matched row, its notes
    // and the common beginning are the same for both texts.
    const QString before = BuildAt(acts::builders::StrForCheckArrUP5326_03022018, "8702109000", "29.09.2021");
    const QString from = BuildAt(acts::builders::StrForCheckArrUP5326_03022018, "8702109000", "30.09.2021");
    // This piece ends with a blank and the exemption pieces begin with one, so the expected text
    // has two blanks at the joint.
    const QString common = QStringLiteral("Товар [автобусы, ]  при ввозе на территорию РУз сроком до 1 "
                                          "января 2024 года, освобождается от уплаты ");
    EXPECT_TRUE(before.startsWith(common +
                                  QStringLiteral(" таможенных платежей (кроме налога на добавленную "
                                                 "стоимость и сборов за таможенное оформление).<br> Смотри")))
        << before.toStdString();
    EXPECT_TRUE(from.startsWith(common + QStringLiteral(" таможенной пошлины.<br> Смотри <a")))
        << from.toStdString();
    // The earlier records were cleared above, so index 0 belongs to 29.09.2021 and index 1 to
    // 30.09.2021. The ASSERT keeps both reads in range.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
    // The extra round brackets are needed: the comma inside the braces would otherwise be taken as
    // a separator between macro arguments.
    EXPECT_TRUE((CustVars::ArrTnvedCodeInfoRec[0].PayNoSet == TPayNoSet{Pay20, Pay27}));
    EXPECT_TRUE((CustVars::ArrTnvedCodeInfoRec[1].PayNoSet == TPayNoSet{Pay20}));

    // The export fee on yarn names knitted fabric but not dyed fabric from 16.11.2021.
    const QString dyed = QStringLiteral("(кроме крашеного трикотажного полотна)");
    // The fixture row is open on both days, so the wording alone depends on 15.11.2021 or
    // 16.11.2021.
    const QString on15 =
        BuildAt(acts::builders::StrForCheckArrUP5989_05052020_Exp, "5205110000", "15.11.2021");
    const QString on16 =
        BuildAt(acts::builders::StrForCheckArrUP5989_05052020_Exp, "5205110000", "16.11.2021");
    EXPECT_TRUE(on15.contains(QStringLiteral(
        ":<br> При вывозе хлопчатобумажной пряжи и трикотажного полотна через таможенную границу Республики "
        "Узбекистан:<br> с 1 января 2021 года")))
        << on15.toStdString();
    // The sentence matched above already leaves no room for the exception at its usual place; this
    // line rules it out anywhere else in the text.
    EXPECT_FALSE(on15.contains(dyed));
    // The exception is inserted between the fabric and the words about the border, with one blank
    // on either side; the rest of the sentence stays in order.
    EXPECT_TRUE(
        on16.contains(QStringLiteral("трикотажного полотна ") + dyed +
                      QStringLiteral(" через таможенную границу Республики Узбекистан:<br> с 1 января")))
        << on16.toStdString();
}

// Each builder here breaks the usual order of opener, notes and act in its own way. The rows have
// notes, so notes that are missing or repeated are the builder's doing.
TEST_F(ActsTest, LayoutsThatDepartFromTheTemplate) {
    static const std::vector<TDDMinMaxKodePrimRec> rkm219 = {
        Row("24.04.2020", "31.12.2020", "1006309800", "1006309800", QStringLiteral("рис")),
    };
    // The two rows start on different days, which matters because the builder prints the dates of
    // the row it matched.
    static const std::vector<TDDMinMaxKodePrimRec> pp104 = {
        Row("01.02.2022", "01.01.2030", "9506", "9506999999", QStringLiteral("sport anjomlari")),
        Row("24.05.2023", "01.01.2030", "9507", "9507999999", QStringLiteral("baliq ovlash")),
    };
    // The note contains round brackets and a number of its own, to show that it passes into the
    // text unchanged.
    static const std::vector<TDDMinMaxKodePrimRec> pkm303 = {
        Row("07.06.2022", "01.01.2100", "1507", "1507999999",
            QStringLiteral("масло растительное (не более 1 литра)")),
    };
    static const std::vector<TDDMinMaxKodePrimRec> any = {
        Row("01.01.2000", "01.01.2100", "2207", "2207999999", QStringLiteral("спирт")),
    };
    FixtureRows(tables::ArrExp::ArrRkm219_24042020, rkm219);
    FixtureRows(tables::ArrImp::ArrPP104_27012022, pp104);
    FixtureRows(tables::ArrExp::ArrPkm303_06062022_Pr, pkm303);
    FixtureRows(tables::ArrImp::ArrPkm327_27052021, any);
    FixtureRows(tables::ArrImp::ArrPP513_21112006, any);
    CustVars::ArrAllSubstCodes = {Chain("2207909000", "2207100000")};

    // No lead-in and no notes, although the row has one.
    const QString rice = BuildAt(acts::builders::StrForCheckArrRkm219_24042020, "1006309800", "24.04.2020");
    EXPECT_TRUE(rice.startsWith(QStringLiteral(" По контракту № NY-20/01 от 6 января 2020 года")))
        << rice.toStdString();
    // The row's note is "рис", so without this check a builder that began to show notes later in
    // the text would go unnoticed.
    EXPECT_FALSE(rice.contains(u'['));

    // Notes, a blank, the prefix, then the dates of the matched row inside the sentence.
    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrPP104_27012022, "9507100000", "01.06.2023")
                    .startsWith(QStringLiteral("Товар [baliq ovlash, ]  с 24.05.2023 г. по 01.01.2030 г. "
                                               "освобождён от таможенной пошлины при ввозе")));
    // Heading 9507 starts on 24.05.2023. On 01.05.2023 only the other row is open, and it must not
    // lend its dates to this code.
    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrPP104_27012022, "9507100000", "01.05.2023").isEmpty());

    // The notes stand in brackets after the opener and again, as they are, inside the text.
    const QString oil = BuildAt(acts::builders::StrForCheckArrPkm303_06062022_Pr, "1507100000", "01.07.2022");
    EXPECT_TRUE(
        oil.startsWith(QStringLiteral("Для товара [масло растительное (не более 1 литра), ] временно, "
                                      "начиная с 07.06.2022 г. для физических лиц при вывозе")))
        << oil.toStdString();
    // The note is repeated with the comma and blank that are added to it, and the full stop of the
    // sentence follows directly. That is how the expected ", ." comes about.
    EXPECT_TRUE(
        oil.contains(QStringLiteral(" В течение календарного месяца можно вывезти: масло растительное "
                                    "(не более 1 литра), .<br> Смотри")));

    // Fixed texts, whether the code matched itself or through its 2022 counterpart.
    const QString alcohol = QStringLiteral(
        "Предприятиям, указанным в <a href=\"RQ031168.htm\">ПКМ РУз № 327 от 27.05.2021 г.</a> разрешено "
        "ввозить химически чистый спирт для использования в научных лабораториях");
    EXPECT_EQ(BuildAt(acts::builders::StrForCheckArrPkm327_27052021, "2207100000", "01.06.2021"), alcohol);
    EXPECT_EQ(BuildAt(acts::builders::StrForCheckArrPkm327_27052021, "2207909000", "01.06.2021"), alcohol);
    // With gisTextString the link tags disappear but the words inside the link stay, so the
    // sentence still names the resolution.
    EXPECT_EQ(
        BuildAt(acts::builders::StrForCheckArrPkm327_27052021, "2207909000", "01.06.2021", gisTextString),
        QStringLiteral("Предприятиям, указанным в ПКМ РУз № 327 от 27.05.2021 г. разрешено ввозить химически "
                       "чистый спирт для использования в научных лабораториях"));
    EXPECT_TRUE(BuildAt(acts::builders::StrForCheckArrPP513_21112006, "2207909000", "01.06.2021")
                    .startsWith(QStringLiteral("Если товар относится к техническим средствам системы")));
}

// The two lists share their behaviour, so one loop checks both: the flag of the matched row picks
// the sentence, and from 18.04.2025 the matching appendix of the decree takes over the codes it
// lists.
TEST_F(ActsTest, FlagSentencesAndSupersessionOfTheVeterinaryAndConformityLists) {
    // Code 0201 has two rows that meet at 31.10.2024 and 01.11.2024 and differ only in the flag.
    // Code 0202 has a third flag value and is absent from the decree's rows, so it shows what
    // remains in the list.
    static const std::vector<TDDMinMaxKodePrimFlagRec> flagged = {
        {QStringLiteral("01.05.2021"), QStringLiteral("31.10.2024"), QStringLiteral("0201"),
         QStringLiteral("0201999999"), QStringLiteral("мясо"), QString()},
        {QStringLiteral("01.11.2024"), QStringLiteral("01.01.2100"), QStringLiteral("0201"),
         QStringLiteral("0201999999"), QStringLiteral("мясо"), QStringLiteral("***")},
        {QStringLiteral("01.11.2024"), QStringLiteral("01.01.2100"), QStringLiteral("0202"),
         QStringLiteral("0202999999"), QStringLiteral("мясо м."), QStringLiteral("**")},
    };
    // Only heading 0201 goes over to the decree, which leaves 0202 as the counter-example on the
    // same date.
    static const std::vector<TDDMinMaxKodePrimRec> decree = {
        Row("18.04.2025", "01.01.2100", "0201", "0201999999", QStringLiteral("декрет")),
    };
    const QString declaration =
        QStringLiteral("(Соответствия продукции осуществляется путем декларирования соответствия)");
    const QString certification = QStringLiteral("(Соответствие продукции подтверждается сертификацией)");
    // Each entry ties a list to the decree appendix that replaces it. The function pointer has one
    // more out-string than the checks without flags, and the flag comes last.
    struct List {
        acts::FlagTableName table;
        acts::DatedTableName decree;
        acts::BuilderName builder;
        QString opening;
        bool (*check)(TDateTime, const QString&, QString&, QString&, QString&, QString&, QString&, QString&);
    };
    // Appendix 2 goes with the decree's appendix 2 and appendix 4 with its appendix 4; crossing
    // them would leave the code in the list after the decree's day.
    const std::vector<List> lists = {
        {tables::ArrImpEx::ArrPkm43_30012021_Pr2, tables::ArrTehReg::ArrUP67_18042025_Pril2,
         acts::builders::StrForCheckArrPkm43_30012021_Pr2,
         QStringLiteral("<b>Требуется ветеринарный сертификат "), SotFun::CheckArrPkm43_30012021_Pr2},
        {tables::ArrImpEx::ArrPkm43_30012021_Pr4, tables::ArrTehReg::ArrUP67_18042025_Pril4,
         acts::builders::StrForCheckArrPkm43_30012021_Pr4,
         QStringLiteral("<b>Требуется сертификат соответствия "), SotFun::CheckArrPkm43_30012021_Pr4},
    };
    for (const List& l : lists) {
        // Both passes work on the same global state. The reset and the removal of replaced rows
        // must come before the fixtures are installed, or the rows of the first list would still
        // be in place for the second.
        CustVars::ResetForTests();
        acts::ClearTableReplacements();
        // The test stops if the table is not found by name, before any rows are put into it.
        ASSERT_NE(acts::FindTable(l.table), nullptr);
        acts::ReplaceFlagTableRows(l.table, flagged);
        FixtureRows(l.decree, decree);
        // The piece ends inside the link, right before the appendix number, so the same
        // expectation serves both lists.
        const QString tail = QStringLiteral("</b><br>Товар [мясо, ]  попадает в <a href=\"RQ030723.htm#прил");

        // An empty flag (up to 31.10.2024) gives the certification sentence, "***" the declaration.
        EXPECT_TRUE(
            BuildAt(l.builder, "0201100000", "31.10.2024").startsWith(l.opening + certification + tail))
            << l.builder;
        // 17.04.2025 is the last day before the decree, and the row with "***" is in force, so the
        // declaration sentence must appear for the code that had the certification sentence on
        // 31.10.2024.
        EXPECT_TRUE(BuildAt(l.builder, "0201100000", "17.04.2025").startsWith(l.opening + declaration + tail))
            << l.builder;
        QString sc, st, prim, s, e, flag;
        EXPECT_TRUE(l.check(D("17.04.2025"), QStringLiteral("0201100000"), sc, st, prim, s, e, flag));
        // The check hands out the raw flag of the row; turning it into a sentence is left to the
        // builder.
        EXPECT_EQ(flag, QStringLiteral("***"));
        EXPECT_EQ(prim, QStringLiteral("мясо, "));

        // From the decree's day on, its appendix holds the code: no text and no record.
        CalcContext::SetActs({});
        EXPECT_TRUE(BuildAt(l.builder, "0201100000", "18.04.2025").isEmpty()) << l.builder;
        // The list was emptied just before the build, so an empty list proves that this call added
        // nothing.
        EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.empty()) << l.builder;
        // The check must refuse on the same day as the builder, since both are expected to give
        // way to the decree.
        EXPECT_FALSE(l.check(D("18.04.2025"), QStringLiteral("0201100000"), sc, st, prim, s, e, flag));
        // A code that the decree does not list keeps the list's "**" certification.
        EXPECT_TRUE(BuildAt(l.builder, "0202100000", "18.04.2025").startsWith(l.opening + certification))
            << l.builder;
    }
}
