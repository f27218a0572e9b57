// Members of the acts of 2020 to 2022 and the conformity-assessment lists of Cabinet resolution
// 43 of 30.01.2021: lead-ins, closers, records and the members whose rules depart from the
// template. Every table here is a fixture.

#include "ActsTestSupport.h"

#include "acts/Pkm43_30012021.h"

using namespace CustType;

namespace {

QString build(const char* builder, const char* code, const char* date,
              TTypeGoodInfoString form = gisHtmlString) {
    CustVars::DateOfCalc = D(date);
    return acts::CallBuilder(QString::fromLatin1(builder), QString::fromLatin1(code), form);
}

void rows(const char* table, const std::vector<TDDMinMaxKodePrimRec>& r) {
    ASSERT_NE(acts::FindTable(QString::fromLatin1(table)), nullptr) << table;
    acts::ReplaceTableRows(QString::fromLatin1(table), r);
}

} // namespace

TEST_F(ActsTest, LeadInsAndClosersOfTheActsOf2020To2022) {
    static const std::vector<TDDMinMaxKodePrimRec> exp247 = {
        Row("01.05.2020", "31.12.2100", "3005", "3005999999", QStringLiteral("вата")),
    };
    static const std::vector<TDDMinMaxKodePrimRec> pp5262 = {
        Row("20.10.2021", "01.01.2027", "3402", "3402208999 ", QStringLiteral("ПАВ")),
    };
    static const std::vector<TDDMinMaxKodePrimRec> pp73 = {
        Row("01.01.2022", "01.01.2100", "7601", "7601999999"),
    };
    static const std::vector<TDDMinMaxKodePrimRec> pkm43a = {
        Row("01.05.2021", "11.04.2025", "2618", "2618999999", QStringLiteral("шлак")),
    };
    rows("ArrExp.ArrPkm247_23042020_Exp", exp247);
    rows("ArrImp.ArrPP5262_20102021", pp5262);
    rows("ArrImp.ArrPP73_30122021_Pr6", pp73);
    rows("ArrImpEx.ArrPkm43_30012021_A", pkm43a);

    struct Case {
        const char* builder;
        const char* code;
        const char* date;
        QString head; // the text begins with it
    };
    const std::vector<Case> cases = {
        // Rows that run to 2100 hold beyond the dates the text names.
        {"StrForCheckArrPkm247_23042020_Exp", "3005100000", "01.06.2021",
         QStringLiteral("Экспорт товара [вата, ] с 1 мая по 31 декабря 2020 года временно приостановлен")},
        // The closer carries the verb of the sentence.
        {"StrForCheckArrPP5262_20102021", "3402208999", "20.10.2021",
         QStringLiteral("Товар [ПАВ, ] попадает в <a href=\"RQ031632.htm#прил\">Перечень</a> отдельных")},
        // A table without notes never shows brackets.
        {"StrForCheckArrPP73_30122021_Pr6", "7601100000", "01.01.2022",
         QStringLiteral("Для товара  с 01.01.2022 г. применяется нулевая ставка")},
        {"StrForCheckArrPkm43_30012021_A", "2618000000", "11.04.2025",
         QStringLiteral("<b>Требуется экологический сертификат.</b><br>Товар [шлак, ]  попадает в "
                        "<a href=\"RQ030723.htm#прил1а\">Список</a> видов отходов, импорт")},
    };
    for (const Case& c : cases) {
        CustVars::ArrTnvedCodeInfoRec.clear();
        const QString text = build(c.builder, c.code, c.date);
        EXPECT_TRUE(text.startsWith(c.head)) << c.builder << "\n" << text.toStdString();
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u) << c.builder;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].Kod, QString::fromLatin1(c.code)) << c.builder;
    }
    // The bound "3402208999 " with its trailing blank still admits 3402208999 but nothing above.
    EXPECT_TRUE(build("StrForCheckArrPP5262_20102021", "3402209000", "20.10.2021").isEmpty());
    // The lists of appendix 1 end on 11.04.2025.
    EXPECT_TRUE(build("StrForCheckArrPkm43_30012021_A", "2618000000", "12.04.2025").isEmpty());
}

TEST_F(ActsTest, RecordsOfTheActsOf2020To2022) {
    static const std::vector<TDDMinMaxKodePrimRec> any = {
        Row("01.01.2000", "01.01.2100", "0101", "9999999999", QStringLiteral("n")),
    };
    struct Case {
        const char* builder;
        const char* table;
        TSpecialTypeSet effects;
        TPayNoSet payments;
        const char* docRef;
        const char* g44;
    };
    const std::vector<Case> cases = {
        // List Г carries no certificate effects.
        {"StrForCheckArrPkm43_30012021_G",
         "ArrImpEx.ArrPkm43_30012021_G",
         {stRazr, stRazrExp, stRazrImp},
         {},
         "RQ030723.htm",
         "ЭКО"},
        // "As row 12 except the payments".
        {"StrForCheckArrUP33_09122021_Pr4",
         "ArrImp.ArrUP33_09122021_Pr4",
         {stLgota, stLgotaImp, stZero20, stZero20Imp},
         {Pay20, Pay79},
         "RQ031812.htm",
         ""},
        // The records name the entries that their links name.
        {"StrForCheckArrPP5005_24022021",
         "ArrImp.ArrPP5005_24022021",
         {stLgota, stLgotaImp},
         {Pay20},
         "RQ030737.htm",
         ""},
        {"StrForCheckArrPP5017_03032021_Pr1",
         "ArrOtsrImp.ArrPP5017_03032021_Pr1",
         {stOtsrochka, stOtsrochkaImp},
         {},
         "RQ030826.htm",
         ""},
        {"StrForCheckArrUP6306_07092021",
         "ArrExp.ArrUP6306_07092021",
         {stRazr, stRazrExp},
         {},
         "RQ031510.htm",
         "???"},
        // "Document as row 7": the import list of the resolution of 23.04.2020.
        {"StrForCheckArrPkm247_23042020_Imp",
         "ArrImp.ArrPkm247_23042020_Imp",
         {stZapret, stZapretImp},
         {},
         "RQ029614.htm",
         ""},
    };
    for (const Case& c : cases) {
        rows(c.table, any);
        CustVars::ArrTnvedCodeInfoRec.clear();
        EXPECT_TRUE(build(c.builder, "0101210000", "01.06.2021", gisNone).isEmpty()) << c.builder;
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u) << c.builder;
        const TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
        EXPECT_TRUE(r.SpecialTypeSet == c.effects) << c.builder;
        EXPECT_TRUE(r.PayNoSet == c.payments) << c.builder;
        EXPECT_EQ(r.DocRef, QString::fromLatin1(c.docRef)) << c.builder;
        EXPECT_EQ(r.G44DocName, QString::fromUtf8(c.g44)) << c.builder;
        EXPECT_FALSE(r.InfoStr.isEmpty()) << c.builder;
    }
    const TTnvedCodeInfoRec& imp247 = CustVars::ArrTnvedCodeInfoRec[0];
    EXPECT_EQ(imp247.DocNo, QStringLiteral("247"));
    EXPECT_TRUE(imp247.DocTitle.startsWith(QStringLiteral("ПКМ РУз № 247 от 23.04.2020 г. \"О временном")));
}

TEST_F(ActsTest, RuralHousingListEndsAfterTheFirstOfJanuary2020) {
    static const std::vector<TDDMinMaxKodePrimRec> pp2639 = {
        Row("21.10.2016", "01.01.2020", "4407", "4407999999", QStringLiteral("пиломатериалы")),
        Row("21.10.2016", "05.01.2020", "7210", "7210999999", QStringLiteral("листы")),
    };
    rows("ArrImp.ArrPP2639_21102016_Pr7", pp2639);
    acts::CheckOut out;
    EXPECT_TRUE(acts::CallCheck(QStringLiteral("CheckArrPP2639_21102016_Pr7"), D("01.01.2020"),
                                QStringLiteral("4407100000"), out));
    EXPECT_EQ(out.Prim, QStringLiteral("пиломатериалы, "));
    // From 02.01.2020 the check answers False, even for a row that runs longer.
    EXPECT_FALSE(acts::CallCheck(QStringLiteral("CheckArrPP2639_21102016_Pr7"), D("02.01.2020"),
                                 QStringLiteral("7210100000"), out));
    EXPECT_TRUE(build("StrForCheckArrPP2639_21102016_Pr7", "7210100000", "02.01.2020").isEmpty());
}

TEST_F(ActsTest, DecreeOf18April2025SupersedesTheSanitaryList) {
    static const std::vector<TDDMinMaxKodePrimRec> pr3 = {
        Row("16.11.2021", "01.01.2100", "2106", "2106999999", QStringLiteral("пищевые продукты")),
        Row("16.11.2021", "01.01.2100", "3304", "3304999999", QStringLiteral("косметика")),
    };
    static const std::vector<TDDMinMaxKodePrimRec> decree = {
        Row("18.04.2025", "01.01.2100", "2106", "2106909800", QStringLiteral("декрет")),
    };
    rows("ArrImpEx.ArrPkm43_30012021_Pr3", pr3);
    rows("ArrTehReg.ArrUP67_18042025_Pril3", decree);
    const QString code = QStringLiteral("2106909800");
    QString sc, st, prim, s, e;

    // The day before the decree the list holds the code, with its own notes and dates.
    EXPECT_TRUE(SotFun::CheckArrPkm43_30012021_Pr3(D("17.04.2025"), code, sc, st, prim, s, e));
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
    CustVars::ArrTnvedCodeInfoRec.clear();
    const QString first = build("StrForCheckArrPkm43_30012021_Pr3", "2106909800", "17.04.2025");
    const QString again = SotFun::StrForCheckArrPkm43_30012021_Pr3(code, gisHtmlString);
    EXPECT_TRUE(first.startsWith(QStringLiteral(
        "<b>Требуется гигиенический сертификат (санитарно-эпидемиологическое заключение).</b><br>"
        "Товар [пищевые продукты, ]  попадает в <a href=\"RQ030723.htm#прил3\">Перечень</a> продукции,")))
        << first.toStdString();
    EXPECT_EQ(again, first);
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].G44DocName, QStringLiteral("СЭЗ"));
    EXPECT_TRUE(build("StrForCheckArrPkm43_30012021_Pr3", "2106909800", "18.04.2025").isEmpty());
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 2u);
}
