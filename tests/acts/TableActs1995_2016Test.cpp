// Members of the table acts of 1995 to 2017 and of the acts of 2014 to 2016: texts replaced on a
// day, check windows, inline prefixes and codes, the exclusion before a table, the liquorice-root
// notice with its two acts, fixed texts, and the entry points of the certificate side.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

#include "acts/ActAggregator.h"
#include "acts/Acts2023.h"
#include "acts/TableActs1995_2016.h"
#include "foundation/ptHtmlFun.h"

using namespace CustType;

namespace {

// Runs a member's builder by name on a given day. CallBuilder has no date parameter, so the day
// goes through DateOfCalc, which stays set for later calls. A builder that finds the code also
// appends a record, which is why tests can read lastRecord after this call.
QString build(acts::BuilderName builder, const char* code, const char* date,
              TTypeGoodInfoString form = gisHtmlString) {
    CustVars::DateOfCalc = D(date);
    return acts::CallBuilder(QString(builder), QString::fromLatin1(code), form);
}

// Asks a member's check alone: the day is passed as an argument and DateOfCalc is left as it was.
// The values go into a fresh CheckOut and are copied out whatever the answer.
bool check(acts::CheckName name, const char* code, const char* date, acts::CheckOut* out = nullptr) {
    acts::CheckOut o;
    const bool r = acts::CallCheck(name, D(date), QString::fromLatin1(code), o);
    if (out)
        *out = o;
    return r;
}

// Puts fixture rows in place of a table until the test ends.
void replace(const acts::DatedTableName& table, const std::vector<TDDMinMaxKodePrimRec>& rows) {
    acts::ReplaceTableRows(table, rows);
}

// A check's expected answer for a code on a day.
struct CodeOnDate {
    const char* code;
    const char* date;
    bool result;
};

// At least one record must exist, because back() on an empty list is undefined. The next builder
// that matches adds a record behind this one, so the reference should be read before another
// builder runs.
const TTnvedCodeInfoRec& lastRecord() {
    return CustVars::ArrTnvedCodeInfoRec.back();
}

// Stands before kDroneRows because globals of one source file are initialised in order and the
// rows take its text.
const QString kDrone = QStringLiteral("беспилотные летательные аппараты");

// The drone list: one code up to 14.08.2018, three other codes from 15.08.2018.
const std::vector<TDDMinMaxKodePrimRec> kDroneRows = {
    Row("26.11.2014", "14.08.2018", "8802200000", "8802200000", kDrone),
    Row("15.08.2018", "01.01.2100", "8802200001", "8802200001", kDrone),
    Row("15.08.2018", "01.01.2100", "8802200002", "8802200002", kDrone),
    Row("15.08.2018", "01.01.2100", "8802200008", "8802200008", kDrone),
};

// Three rows of one heading each, with the same note and start day. The excluded code 8447900001
// lies inside the last of them, so a refusal of it cannot come from the rows.
const std::vector<TDDMinMaxKodePrimRec> kTextileRows = {
    Row("15.03.2016", "01.01.2100", "8445", "8445999999",
        QStringLiteral("Ввозимое текстильное оборудование")),
    Row("15.03.2016", "01.01.2100", "8446", "8446999999",
        QStringLiteral("Ввозимое текстильное оборудование")),
    Row("15.03.2016", "01.01.2100", "8447", "8447999999",
        QStringLiteral("Ввозимое текстильное оборудование")),
};

} // namespace

TEST_F(ActsTest, LicensingAndExportListsOf1997SwitchTheirTextsOn25May2017) {
    // The two periods meet without a gap and have the same codes and note, so a difference in the
    // built texts comes from the member and not from the rows. Both appendices get the same rows.
    const std::vector<TDDMinMaxKodePrimRec> rows = {
        Row("10.10.1997", "24.05.2017", "9301", "9301999999", QStringLiteral("(только военного назначения)")),
        Row("25.05.2017", "15.12.2017", "9301", "9301999999", QStringLiteral("(только военного назначения)")),
    };
    acts::ReplaceTableRows(tables::ArrExp::ArrUP1871_10101997_Pr1, rows);
    acts::ReplaceTableRows(tables::ArrExp::ArrUP1871_10101997_Pr4, rows);
    // This tail follows the text in both periods; the sentence before it is what changes with the
    // day.
    const QString see =
        QStringLiteral("<BR>Смотри <A HRef=RQ004101.htm>Приложение №1</A> к <A HRef=RQ004100.htm>"
                       " Указу Президента РУз. № 1871 от 10.10.1997 года.</A>");
    // The comma and blank before the closing bracket belong to the result: a note is followed by
    // them even when it is the only one.
    const QString notes = QStringLiteral("Товар [(только военного назначения), ]");
    EXPECT_EQ(build(acts::builders::StrForCheckUP1871_10101997_Pr1, "9301100000", "24.05.2017"),
              notes +
                  QStringLiteral(" попадает в \"<A HRef=RQ004101.htm>ПЕРЕЧЕНЬ</A> специфических товаров, "
                                 "экспорт-импорт которых, осуществляется по лицензии, выдаваемым Агентством "
                                 "по ВЭС РУз.\"") +
                  see);
    EXPECT_EQ(
        build(acts::builders::StrForCheckUP1871_10101997_Pr1, "9301100000", "25.05.2017"),
        notes +
            QStringLiteral(" попадает в \"<A HRef=RQ004101.htm>ПЕРЕЧЕНЬ</A> специфических товаров, "
                           "экспорт-импорт которых осуществляется по лицензиям, выдаваемым на основании "
                           "решений Кабинета Министров Республики Узбекистан.\"") +
            see);
    EXPECT_EQ(lastRecord().DocNo, QStringLiteral("УП-1871"));

    // Until 24.05.2017 the goods of this appendix are banned from export outright; a day later the
    // text speaks of export on the President's decisions.
    EXPECT_EQ(build(acts::builders::StrForUP1871_10101997_Pr4, "9301100000", "24.05.2017"),
              notes +
                  QStringLiteral(" запрещён к экспорту.<BR>Смотри <A HRef=rq004104.htm>Приложение № 4</A> к "
                                 "<A HRef=RQ004100.htm>УП № 1871 от 10.10.1997 г.</A>"));
    const QString later = build(acts::builders::StrForUP1871_10101997_Pr4, "9301100000", "25.05.2017");
    EXPECT_TRUE(
        later.startsWith(notes + QStringLiteral(" попадает в <A HRef=rq004104.htm>ПЕРЕЧЕНЬ</A> "
                                                "предметов и продукции, экспорт которых осуществляется "
                                                "на основании решений Президента")))
        << later.toStdString();
    EXPECT_TRUE(lastRecord().SpecialTypeSet == (TSpecialTypeSet{stZapret, stSpecial}));

    // Through an earlier-edition code the prefix stands once, before the notes, in both periods.
    CustVars::ArrAllSubstCodes = {Chain("9401990000", "9301100000")};
    // 9401990000 is in no row and matches through 9301100000, the code shown in the prefix.
    for (const char* date : {"24.05.2017", "25.05.2017"})
        EXPECT_TRUE(build(acts::builders::StrForCheckUP1871_10101997_Pr1, "9401990000", date)
                        .startsWith(QStringLiteral("Товар (через код соответствия <b>9301 10 000 0</b> "
                                                   "ТНВЭД-2022) [(только")))
            << date;
}

TEST_F(ActsTest, DroneBanSwitchesItsTextAndCodesOn15August2018) {
    // The codes come from these rows and the wording from the member, so both have to turn on the
    // same day. If one of them moved alone, 8802200001 would on some days appear with the old text
    // or 8802200000 with the new one.
    acts::ReplaceTableRows(tables::ArrImp::ArrPkm322_26112014, kDroneRows);
    const QString see =
        QStringLiteral("Смотри <a href=\"RQ020466.htm\">ПКМ РУз № 322 от 26.11.2014 года</a> \"О "
                       "мерах по предупреждению несанкционированного использования беспилотных "
                       "летательных аппаратов в воздушном пространстве РУз\".");
    EXPECT_EQ(build(acts::builders::StrForCheckArrPkm322_26112014, "8802200000", "14.08.2018"),
              QStringLiteral("Товар [беспилотные летательные аппараты, ] запрещен к ввозу, реализации и "
                             "использованию в воздушном пространстве РУз.<br>") +
                  see);
    // The row of 8802200000 ended the day before and none of the later rows holds it, so the
    // builder returns nothing although the ban goes on for other codes.
    EXPECT_EQ(build(acts::builders::StrForCheckArrPkm322_26112014, "8802200000", "15.08.2018"), QString());
    const QString after = build(acts::builders::StrForCheckArrPkm322_26112014, "8802200001", "15.08.2018");
    EXPECT_TRUE(after.startsWith(QStringLiteral(
        "Товар [беспилотные летательные аппараты, ] попадает под запрет ввоза, реализации и использования "
        "беспилотных летательных аппаратов (коды ТН ВЭД 8802 20 000 1, 8802 20 000 2 и 8802 20 000 8),")))
        << after.toStdString();
    EXPECT_TRUE(after.endsWith(QStringLiteral("Кабинета Министров Республики Узбекистан.<br>") + see));
    EXPECT_TRUE(lastRecord().SpecialTypeSet == (TSpecialTypeSet{stZapret}));
    EXPECT_EQ(lastRecord().DocRef, QStringLiteral("RQ020466.htm"));
    // The other side of the switch: the new code is still unknown on the last day of the old
    // period.
    EXPECT_EQ(build(acts::builders::StrForCheckArrPkm322_26112014, "8802200001", "14.08.2018"), QString());
}

TEST_F(ActsTest, ChecksRefuseDatesOutsideTheirLimits) {
    // This row covers heading 02 from 1990 to 2100, so a refusal on the tested days can come only
    // from the limits of the check itself.
    const std::vector<TDDMinMaxKodePrimRec> always = {Row("01.01.1990", "01.01.2100", "02", "0299999999")};
    struct Case {
        acts::DatedTableName table;
        acts::CheckName check;
        const char* lastIn;   // last day the check may hold, or empty
        const char* firstOut; // first day it refuses
        bool refusedBefore;   // the window opens (else it closes) between the two days
    };
    // For the first three the window closes: 04.03.2021 passes and 05.03.2021 does not. For the
    // last it opens, so the refused day 30.06.2013 comes before the accepted 01.07.2013 despite
    // the field names.
    const std::vector<Case> cases = {
        {tables::ArrImp::ArrMU526_09111998, acts::checks::CheckMU526_09111998, "04.03.2021", "05.03.2021",
         false},
        {tables::ArrImpEx::ArrMU1764_31122008_Pr1, acts::checks::CheckArrMU1764_31122008_Pr1, "28.01.2018",
         "29.01.2018", false},
        {tables::ArrImpEx::ArrPKM379_30122012, acts::checks::CheckIsPKM379_30122012, "30.04.2021",
         "01.05.2021", false},
        {tables::ArrImp::ArrPKM127_13052013, acts::checks::CheckIsPKM127_13052013, "01.07.2013", "30.06.2013",
         true},
    };
    for (const Case& c : cases) {
        acts::ReplaceTableRows(c.table, always);
        EXPECT_TRUE(check(c.check, "0201100000", c.lastIn)) << c.check;
        EXPECT_FALSE(check(c.check, "0201100000", c.firstOut)) << c.check;
        // Outside the window the chain is not walked either.
        CustVars::ArrAllSubstCodes = {Chain("0301100000", "0201100000")};
        // 0301100000 is outside heading 02, so a true answer proves that the chain to 0201100000
        // was followed; on the refused day the same question gives false.
        EXPECT_TRUE(check(c.check, "0301100000", c.lastIn)) << c.check;
        EXPECT_FALSE(check(c.check, "0301100000", c.firstOut)) << c.check;
        CustVars::ArrAllSubstCodes.clear();
    }
}

TEST_F(ActsTest, CertificateSideCallsTheHygienicListThroughItsEntryPoints) {
    replace(tables::ArrImpEx::ArrPKM379_30122012,
            {Row("30.12.2012", "30.04.2021", "0201", "0208999999",
                 QStringLiteral("Мясо и пищевые мясные субпродукты, в том числе фасованные"))});
    QString subst, tnved, prim, sd, ed;
    // 0210990000 lies above the row's upper bound 0208999999, so the match goes through
    // 0201300000. The out-values then name that code and its edition, and the note gets a trailing
    // comma and blank.
    CustVars::ArrAllSubstCodes = {Chain("0210990000", "0201300000")};
    EXPECT_TRUE(SotFun::CheckIsPKM379_30122012(D("01.02.2020"), QStringLiteral("0210990000"), subst, tnved,
                                               prim, sd, ed));
    EXPECT_EQ(subst, QStringLiteral("0201300000"));
    EXPECT_EQ(tnved, QStringLiteral("ТНВЭД-2022"));
    EXPECT_EQ(prim, QStringLiteral("Мясо и пищевые мясные субпродукты, в том числе фасованные, "));
    EXPECT_EQ(ed, QStringLiteral("30.04.2021"));
    // 30.04.2021 is the last day both of the row and of the check, so the next day is refused even
    // for a code that the row holds directly.
    EXPECT_FALSE(SotFun::CheckIsPKM379_30122012(D("01.05.2021"), QStringLiteral("0201300000"), subst, tnved,
                                                prim, sd, ed));

    // The report's call appends to the list an earlier run left.
    CustVars::ArrAllSubstCodes.clear();
    CustVars::DateOfCalc = D("01.02.2020");
    // This first run leaves a list of its own behind. Its length is not fixed here; it is read
    // into before, and the later counts are relative to it.
    SotFun::GetStringOtherLawInfo(rgtImp, QStringLiteral("0101210000"), QStringLiteral("ИМ"), {}, {}, {},
                                  gisNone);
    const std::size_t before = CustVars::ArrTnvedCodeInfoRec.size();
    const QString html = SotFun::StrForCheckIsPKM379_30122012(QStringLiteral("0201300000"), gisHtmlString);
    // ASSERT stops the test here if nothing was added, because the lines below read the last
    // record as the one just built.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), before + 1);
    EXPECT_EQ(html,
              QStringLiteral("Товар [Мясо и пищевые мясные субпродукты, в том числе фасованные, ] "
                             "попадает в <a href=\"RQ011659.htm#прил1\">Перечень</a> товаров попадающих "
                             "под гигиеническую сертификацию (Санитарно-эпидемеологическое заключение)"
                             "<br>Смотри <a href=\"RQ011659.htm#прил1\">приложение № 1</a> к <a "
                             "href=\"RQ011659.htm\">ПКМ РУз № 379 от 30.12.2012 года</a>"));
    EXPECT_EQ(lastRecord().G44DocName, QStringLiteral("СЭЗ"));
    EXPECT_EQ(lastRecord().Kod, QStringLiteral("0201300000"));
    EXPECT_EQ(lastRecord().InfoStr, html);
    EXPECT_EQ(SotFun::StrForCheckIsPKM379_30122012(QStringLiteral("0301100000"), gisHtmlString), QString());
    // A builder that does not find the code returns an empty text and adds no record.
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), before + 1);
}

TEST_F(ActsTest, BiologicalResourcesPermitReadsTwoAndFourCharacterPrefixes) {
    // Heading 03 is split by four characters: 0306 passes while 0302 and 0309 do not. The permit
    // starts a day after the act's own date, with 20.10.2014 refused and 21.10.2014 accepted, and
    // is still open in 2030.
    const std::vector<CodeOnDate> cases = {
        {"0601100000", "20.10.2014", false}, {"0601100000", "21.10.2014", true},
        {"0601100000", "01.01.2030", true},  {"0101210000", "01.06.2020", true},
        {"0306110000", "01.06.2020", true},  {"1401100000", "01.06.2020", true},
        {"1101000000", "01.06.2020", false}, {"0302110000", "01.06.2020", false},
        {"0309100000", "01.06.2020", false}, {"1106100000", "01.06.2020", false},
    };
    for (const CodeOnDate& c : cases)
        EXPECT_EQ(check(acts::checks::CheckArrPkm290_20102014, c.code, c.date), c.result)
            << c.code << " " << c.date;

    // The whole text is fixed: no lead-in, no prefix even when a chain exists.
    CustVars::ArrAllSubstCodes = {Chain("0601100000", "0602100000")};
    const QString text = build(acts::builders::StrForCheckArrPkm290_20102014, "0601100000", "01.06.2020");
    EXPECT_EQ(text,
              QStringLiteral("Возможно потребуется прохождение разрешительных процедур и получение "
                             "разрешительных документов.<br> Уточните по <a href=\"RQ020428.htm\"> ПКМ 290 "
                             "от 20.10.2014 г. </a> \"Об урегулировании использования биологических "
                             "ресурсов и порядке прохождения разрешительных процедур в сфере "
                             "природопользования\"."));
    EXPECT_EQ(lastRecord().G44DocName, QStringLiteral("ГКП_РСТ,ГКП_ЖВТ,CITES"));
    // The title says "и о порядке" where the text says "и порядке". They are separate strings, so
    // neither can be used to build the other.
    EXPECT_EQ(lastRecord().DocTitle,
              QStringLiteral("ПКМ РУз № 290 от 20.10.2014 г. \"Об урегулировании использования биологических "
                             "ресурсов и о порядке прохождения разрешительных процедур в сфере "
                             "природопользования\""));

    // A run of both blocks records the permit twice.
    CustVars::ArrAllSubstCodes.clear();
    CustVars::DateOfCalc = D("01.06.2020");
    SotFun::GetStringOtherLawInfo(rgtAll, QStringLiteral("0601100000"), {}, {}, {}, {}, gisNone);
    // A run over rgtAll may bring in records of other members too, so the permits are counted by
    // their document name and not by the list's length.
    int permits = 0;
    for (const TTnvedCodeInfoRec& r : CustVars::ArrTnvedCodeInfoRec)
        permits += r.G44DocName == QStringLiteral("ГКП_РСТ,ГКП_ЖВТ,CITES");
    EXPECT_EQ(permits, 2);
}

TEST_F(ActsTest, FruitExportAndBrownCoalTestTheirCodesInsideTheirWindows) {
    struct Case {
        acts::CheckName check;
        const char* code;
        const char* date;
        bool result;
    };
    // 0709 and 0810 pass from 01.09.2015 and are still open in 2030, while 0910 fails. Brown coal
    // passes from 16.10.2015 to 01.02.2016, both days included, and for two exact codes:
    // 2702100001 differs from 2702100000 in its last digit and fails.
    const std::vector<Case> cases = {
        {acts::checks::CheckPkm249_28082015, "0709100000", "31.08.2015", false},
        {acts::checks::CheckPkm249_28082015, "0709100000", "01.09.2015", true},
        {acts::checks::CheckPkm249_28082015, "0810100000", "01.01.2030", true},
        {acts::checks::CheckPkm249_28082015, "0910110000", "01.01.2020", false},
        {acts::checks::CheckPkm296_16102015, "2702100000", "15.10.2015", false},
        {acts::checks::CheckPkm296_16102015, "2702100000", "16.10.2015", true},
        {acts::checks::CheckPkm296_16102015, "2702200000", "01.02.2016", true},
        {acts::checks::CheckPkm296_16102015, "2702100000", "02.02.2016", false},
        {acts::checks::CheckPkm296_16102015, "2702900000", "01.12.2015", false},
        {acts::checks::CheckPkm296_16102015, "2702100001", "01.12.2015", false},
    };
    for (const Case& c : cases) {
        acts::CheckOut out;
        EXPECT_EQ(check(c.check, c.code, c.date, &out), c.result)
            << c.check << " " << c.code << " " << c.date;
        // Matching against inline codes yields no note and no substitute code, hit or miss.
        EXPECT_TRUE(out.Prim.isEmpty() && out.SubstCode.isEmpty());
    }
    // The two blanks after "Товар" are what is left around the empty place of the notes.
    EXPECT_TRUE(
        build(acts::builders::StrForPkm249_28082015, "0709100000", "01.09.2015")
            .startsWith(QStringLiteral("Товар  попадает под <a href=\"RQ022861.htm\">ПКМ РУз № 249")));
    EXPECT_EQ(lastRecord().DocNo, QStringLiteral("\">249"));

    const QString coal = build(acts::builders::StrForPkm296_16102015, "2702200000", "16.10.2015");
    EXPECT_TRUE(
        coal.startsWith(QStringLiteral("Освободить, в порядке исключения, АО \"Узбекистан темир йуллари\"")))
        << coal.toStdString();
    EXPECT_TRUE(coal.endsWith(
        QStringLiteral("<a href=\"RQ022966.htm#п4\">пункт 4 ПКМ РУз № 296 от 16.10.2015 г.</a>")));
    EXPECT_TRUE(lastRecord().PayNoSet == (TPayNoSet{Pay20, Pay27, Pay29}));
}

TEST_F(ActsTest, TextileEquipmentRefusesItsExcludedCodeBeforeTheTable) {
    acts::ReplaceTableRows(tables::ArrImp::ArrPkm77_15032016, kTextileRows);
    // The first two codes lie in the same row, 8447 to 8447999999, and on the same day; the
    // answers differ because 8447900001 is refused ahead of the lookup. 8448110000 lies just above
    // the rows, and 14.03.2016 is a day before they start.
    const std::vector<CodeOnDate> cases = {
        {"8447900001", "15.03.2016", false}, {"8447900009", "15.03.2016", true},
        {"8445110000", "01.01.2020", true},  {"8448110000", "01.01.2020", false},
        {"8445110000", "14.03.2016", false},
    };
    for (const CodeOnDate& c : cases)
        EXPECT_EQ(check(acts::checks::CheckPkm77_15032016, c.code, c.date), c.result)
            << c.code << " " << c.date;
    // The excluded code is not looked up through its earlier editions either.
    CustVars::ArrAllSubstCodes = {Chain("8447900001", "8445110000")};
    // 8445110000 is in the rows and would match on this day, so the false answer shows that the
    // refusal also ends the walk along the chain.
    EXPECT_FALSE(check(acts::checks::CheckPkm77_15032016, "8447900001", "01.01.2020"));
    CustVars::ArrAllSubstCodes.clear();

    const QString text = build(acts::builders::StrForPkm77_15032016, "8447900009", "01.01.2020");
    EXPECT_TRUE(text.startsWith(QStringLiteral("Для товара [Ввозимое текстильное оборудование, ] требуется "
                                               "проведение экспертизы")))
        << text.toStdString();
    EXPECT_EQ(lastRecord().G44DocName, QStringLiteral("ЗК_ТКСТ"));
}

TEST_F(ActsTest, LiquoriceNoticeRecordsOneOfItsTwoActs) {
    const QString raw = QStringLiteral("1211908500");
    const QString extract = QStringLiteral("1302120000");
    struct Case {
        const QString* code;
        const char* date;
        const char* docNo; // empty: nothing recorded
    };
    // Act 61 covers both codes from 01.03.2013 to 20.10.2014. Act 278 covers the raw root alone,
    // from 30.09.2015 to 31.12.2016. Between the two periods and outside them nothing is returned,
    // so the builder has at most one act to report for a day.
    const std::vector<Case> cases = {
        {&extract, "28.02.2013", ""},  {&extract, "01.03.2013", "\">61"}, {&extract, "20.10.2014", "\">61"},
        {&extract, "21.10.2014", ""},  {&extract, "30.09.2015", ""},      {&extract, "01.06.2016", ""},
        {&raw, "01.03.2013", "\">61"}, {&raw, "20.10.2014", "\">61"},     {&raw, "21.10.2014", ""},
        {&raw, "29.09.2015", ""},      {&raw, "30.09.2015", "\">278"},    {&raw, "31.12.2016", "\">278"},
        {&raw, "01.01.2017", ""},
    };
    for (const Case& c : cases) {
        // The list must be empty before each case, since the checks below expect no record at all
        // or exactly one.
        CalcContext::SetActs({});
        CustVars::DateOfCalc = D(c.date);
        const QString html =
            acts::CallBuilder(acts::builders::StrForCheckSolodkaGolajVVideSirij, *c.code, gisHtmlString);
        const QString docNo = QString::fromUtf8(c.docNo);
        if (docNo.isEmpty()) {
            EXPECT_TRUE(html.isEmpty()) << c.date;
            EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.empty()) << c.date;
            // On a miss there is no record to look at, and lastRecord must not be called on an
            // empty list.
            continue;
        }
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u) << c.date;
        const TTnvedCodeInfoRec& rec = lastRecord();
        EXPECT_EQ(rec.DocNo, docNo) << c.date;
        EXPECT_EQ(rec.Kod, *c.code);
        EXPECT_EQ(rec.InfoStr, html);
        if (docNo == QLatin1String("\">61")) {
            EXPECT_TRUE(
                html.startsWith(QStringLiteral("Товар попадает под <a href=\"RQ011851.htm\">ПКМ РУз № 61")));
            // The act also decides the regimes: 61 counts for import and export, 278 for export
            // alone.
            EXPECT_TRUE(rec.RegimTypeSet == (TRegimTypeSet{rtImp, rtExp}));
            EXPECT_EQ(rec.DocRef, QStringLiteral("RQ011851.htm"));
            EXPECT_EQ(rec.DocDate, QStringLiteral("01.03.2013"));
        } else {
            EXPECT_TRUE(html.startsWith(QStringLiteral("Освободить юридических и физических лиц")));
            EXPECT_TRUE(rec.RegimTypeSet == (TRegimTypeSet{rtExp}));
            EXPECT_EQ(rec.DocRef, QStringLiteral("RQ022942.htm"));
            EXPECT_EQ(rec.DocTitle, QStringLiteral("ПКМ РУз № 278 от 30.09.2015 г. \"О мерах по дальнейшему "
                                                   "совершенствованию использования объектов растительного "
                                                   "мира\""));
        }
    }
    // No earlier-edition fallback.
    CustVars::ArrAllSubstCodes = {Chain("1211908900", "1211908500")};
    // 1211908500 is inside act 278 on 01.06.2016, so the chain would give a text if it were
    // followed.
    EXPECT_EQ(build(acts::builders::StrForCheckSolodkaGolajVVideSirij, "1211908900", "01.06.2016"),
              QString());
}

TEST_F(ActsTest, FixedTextsLeadInsAndClosingsOfTheCatalogue) {
    // The marking notice of 2014 shows its whole text alone, even through a substitute with a note.
    replace(tables::ArrImp::ArrPKM22_05022014,
            {Row("05.02.2014", "01.01.2100", "3004", "3004999999",
                 QStringLiteral("Лекарственные средства, имеющие потребительскую упаковку"))});
    // 3005990000 is outside heading 3004 and matches through 3004900000. The text nevertheless
    // starts with its own first words, without prefix or note, and the record keeps the asked code
    // and not the substitute.
    CustVars::ArrAllSubstCodes = {Chain("3005990000", "3004900000")};
    const QString marking = build(acts::builders::StrForCheckIsArrPKM22_05022014, "3005990000", "01.06.2016");
    EXPECT_TRUE(
        marking.startsWith(QStringLiteral("Импорт лекарственных средств (код по ТН ВЭД 3004), имеющих "
                                          "потребительскую упаковку (тару), осуществляется")));
    EXPECT_TRUE(
        marking.endsWith(QStringLiteral("требуется обязательная маркировка товаров на государственном "
                                        "языке")));
    EXPECT_EQ(lastRecord().Kod, QStringLiteral("3005990000"));
    CustVars::ArrAllSubstCodes.clear();

    const std::vector<TDDMinMaxKodePrimRec> leather = {Row("31.12.2014", "01.01.2100", "4104", "4107999999")};
    acts::ReplaceTableRows(tables::ArrExp::ArrPkm376_31122014, leather);
    // The row has no note, so the sentence keeps two blanks where the notes would stand.
    EXPECT_TRUE(
        build(acts::builders::StrForCheckArrPkm376_31122014, "4104110000", "01.06.2016")
            .startsWith(QStringLiteral("Для экспорта товара  требуется получить разрешение на вывоз кожи")));

    const std::vector<TDDMinMaxKodePrimRec> narcotics = {
        Row("12.11.2015", "26.10.2018", "2939", "2939999999", QStringLiteral("Героин"))};
    acts::ReplaceTableRows(tables::ArrOther::ArrPkm330_12112015_Pr4, narcotics);
    EXPECT_TRUE(
        build(acts::builders::StrForPkm330_12112015_Pr4, "2939110000", "01.06.2016")
            .startsWith(QStringLiteral("Товар [Героин, ] попадает в Список наркотических средств, оборот "
                                       "которых в РУз запрещен (Список I).")));
    EXPECT_EQ(lastRecord().G44DocName, QStringLiteral("ПСР"));

    // Three members of 2014 leave the record's code empty.
    const std::vector<TDDMinMaxKodePrimRec> any = {Row("01.01.2014", "01.01.2100", "01", "9999999999")};
    for (const acts::DatedTableName& table :
         {tables::ArrImp::ArrMU2603_24072014, tables::ArrImp::ArrPkm201_22072014,
          tables::ArrOrgImp::ArrPkm238_20082014_Pr1, tables::ArrOrgImp::ArrPkm238_20082014_Pr2})
        acts::ReplaceTableRows(table, any);
    for (acts::BuilderName builder :
         {acts::builders::StrForCheckArrMU2603_240720143, acts::builders::StrForCheckArrPkm201_22072014,
          acts::builders::StrForCheckArrPkm238_20082014_Pr1}) {
        EXPECT_FALSE(build(builder, "0101210000", "01.06.2016").isEmpty()) << builder;
        EXPECT_TRUE(lastRecord().Kod.isEmpty()) << builder;
    }
    // The second appendix of the same act does fill the code, which makes it the counterpart to
    // the three above. The text is not needed here, just the record that the call leaves.
    build(acts::builders::StrForCheckArrPkm238_20082014_Pr2, "0101210000", "01.06.2016");
    EXPECT_EQ(lastRecord().Kod, QStringLiteral("0101210000"));
}

TEST_F(ActsTest, BreedingStockLosesItsVatPrivilegeOn1October2020) {
    // The row's last day, 01.01.2021, lies after the change of 01.10.2020, so the privilege lost
    // on that day is a matter of the member's text and payments. The final check on 02.01.2021
    // then finds no row.
    replace(tables::ArrImp::ArrPKM110_12042016_Pr1,
            {Row("29.12.2015", "01.01.2021", "0102", "0102999999", QStringLiteral("Скот"))});
    const QString addition =
        QStringLiteral("<br>Указ Президента РУз <a href=\"RQ029905.htm\">№ УП-6011 от 19.06.2020 г.</a> \"Об "
                       "отмене отдельных "
                       "налоговых и таможенных льгот\" отменил с 01.10.2020 г. льготу по НДС");
    const QString before = build(acts::builders::StrForCheckPKM110_12042016_Pr1, "0102100000", "30.09.2020");
    EXPECT_TRUE(before.endsWith(QStringLiteral("(кроме сборов за таможенное оформление).")));
    EXPECT_TRUE(lastRecord().PayNoSet == (TPayNoSet{Pay20, Pay27, Pay29}));
    const QString after = build(acts::builders::StrForCheckPKM110_12042016_Pr1, "0102100000", "01.10.2020");
    // The new text is the old one with the addition at its end, so a change of wording in the base
    // text has to show up on both days.
    EXPECT_EQ(after, before + addition);
    // Pay29 leaves the set on the same day that the addition appears; text and payments have to be
    // kept in step.
    EXPECT_TRUE(lastRecord().PayNoSet == (TPayNoSet{Pay20, Pay27}));
    EXPECT_EQ(lastRecord().InfoStr, after);
    // The plain-text form is expected to be the converted HTML text, addition included, and not a
    // wording of its own.
    EXPECT_EQ(
        build(acts::builders::StrForCheckPKM110_12042016_Pr1, "0102100000", "01.10.2020", gisTextString),
        ptHtmlFun::KordoHtmlToText(after));
    EXPECT_EQ(build(acts::builders::StrForCheckPKM110_12042016_Pr1, "0102100000", "02.01.2021"), QString());
}

TEST_F(ActsTest, BuildersRunAroundTheLaterListsHaveEntryPoints) {
    using Entry = QString (*)(const QString&, TTypeGoodInfoString);
    struct Case {
        acts::DatedTableName table;
        Entry builder;
        const char* docRef;
    };
    const std::vector<Case> cases = {
        {tables::ArrImp::ArrPkm349_18122014_Pr2, SotFun::StrForCheckArrPkm349_18122014_Pr2, "RQ020686.htm"},
        {tables::ArrImp::ArrUp217_28122023, SotFun::StrForChecArrUp217_28122023, nullptr},
        {tables::ArrProtIzjtii::ArrProtUzbTadj_09032018_Pr1, SotFun::StrForChecArrProtUzbTadj_09032018_Pr1,
         nullptr},
        {tables::ArrOther::ArrPkm818_27092019_Pr1, SotFun::StrForCheckArrPkm818_27092019_Pr1, nullptr},
    };
    // The entry points take a code and a form but no date, so the day is set once for all cases.
    CustVars::DateOfCalc = D("01.06.2024");
    for (const Case& c : cases) {
        // Replacing the rows makes the outcome independent of each table's real contents:
        // 2814100000 matches, 2815100000 does not.
        replace(c.table, {Row("01.01.2000", "01.01.2100", "2814", "2814999999")});
        // Taken before the miss, so the count of before + 1 also proves that the miss added
        // nothing.
        const std::size_t before = CustVars::ArrTnvedCodeInfoRec.size();
        EXPECT_EQ(c.builder(QStringLiteral("2815100000"), gisHtmlString), QString()) << c.table;
        const QString html = c.builder(QStringLiteral("2814100000"), gisHtmlString);
        EXPECT_FALSE(html.isEmpty()) << c.table;
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), before + 1) << c.table;
        EXPECT_EQ(lastRecord().InfoStr, html) << c.table;
        if (c.docRef) {
            EXPECT_EQ(lastRecord().DocRef, QString::fromLatin1(c.docRef));
        }
        // With gisNone the text is empty, as for a miss, but the record is still added; the count
        // is what tells the two apart.
        EXPECT_EQ(c.builder(QStringLiteral("2814100000"), gisNone), QString()) << c.table;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), before + 2) << c.table;
    }
}
