/*
 * Builds the HTML explanations shown behind the payment lines of a good: fee, duties, excise, VAT,
 * the individuals' levy and the import and export levies, plus the sections of the whole goods
 * report. Text gathers in one shared list, CustVars::SlLawInfo, and the Fill routines append a
 * rate, the references in force on the date and, for import duty, excise and VAT, the exemption
 * documents. The GoodInfoDoc routines clear that list, put in a heading and mostly let a Fill
 * routine continue below it. The calculation date, the current good's data and the import levy
 * memo are read from shared state, so they must be set for the same good beforehand.
 */
#include "tariff/goodscard/CustFunLawInfo.h"

#include "acts/ActAggregator.h"
#include "acts/Acts1995_2014.h"
#include "foundation/CustVars.h"
#include "tables/Tables.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/DatedRows.h"
#include "tariff/goodscard/CustFunGoodLines.h"
#include "tariff/goodscard/CustFunLicense.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunRates.h"

#include <initializer_list>

using namespace CustType;
using SysUtils::EncodeDate;
using SysUtils::FloatToStr;

namespace CustFun {

namespace {

// Hands out the shared list itself, not a copy. Clearing is optional because a report section
// first writes its heading here and then calls a page routine with ClearSl false, which would
// otherwise wipe that heading.
TStringList& startList(bool ClearSl) {
    if (ClearSl)
        CustVars::SlLawInfo.Clear();
    return CustVars::SlLawInfo;
}

// Appends to the same shared list that callers hold as sl, so add and sl.Add can be mixed freely
// and the entries stay in call order. Each literal becomes its own entry, so a sentence split over
// several literals gets a line break in the source that HTML renders as a space.
void add(std::initializer_list<const char16_t*> lines) {
    for (const char16_t* l : lines)
        CustVars::SlLawInfo.Add(QString::fromUtf16(l));
}

// Read afresh on each call, so a page follows whatever date is set when it is built.
TDateTime calcDate() {
    return CustVars::DateOfCalc;
}

// Strictly earlier than midnight of the given day. On 01.05.2025, before(2025, 5, 1) is false and
// from(2025, 5, 1) is true, so a pair of from and before gives a period that includes its first
// day and excludes its last bound.
bool before(int y, int m, int d) {
    return calcDate() < EncodeDate(y, m, d);
}

bool from(int y, int m, int d) {
    return !before(y, m, d);
}

// Shared closing remark of the duty, excise and VAT pages, added there only when an exemption was
// found for the payment.
const char16_t* const DecisionNote = u"Решение о применение льгот, а следовательно и о применении нулевой "
                                     u"ставки принимается на основании анализа "
                                     u"завозимой номенклатуры товара, товаросопроводительной документации и "
                                     u"других имеющихся в текущей ситуации "
                                     u"обстоятельств и условий.";

// The fee page cites this act from 01.05.2025 and the one below from 2021 to the end of 2025, so
// both appear in the months where the periods overlap.
const char16_t* const L55 = u"Смотри <A HRef=RQ036047.htm>ПКМ РУз № 55 от 31.01.2025 г.</A> \"Об утверждении "
                            u"ставок таможенных сборов\"";
const char16_t* const L700 = u"Смотри <A HRef=RQ030431.htm>ПКМ РУз № 700 от 09.11.2020 г. \"Об утверждении "
                             u"ставок таможенных сборов\"</A>";

// The medicines lines of the fee page.
void addMedicinesLines() {
    // Has no date test of its own: FillPay10LawInfo2 calls it when its flag is set, and only in
    // the branches before 01.05.2025.
    add({u"<BR><BR>",
         u"С 1 июля 2019 года при таможенном оформлении импортных лекарственных средств (за исключением "
         u"лекарственных субстанций) и изделий медицинского назначения в таможенный режим \"выпуск для "
         u"свободного "
         u"обращения (импорт)\" сбор за таможенное оформление взимается в размере 1,2 % от таможенной "
         u"стоимости.",
         u"<BR>",
         u"Смотри <A HRef=RQ027718.htm>Пункт 3 Указа Президента РУз № УП-5707 от 10.04.2019 г.</A> \"О "
         u"дальнейших "
         u"мерах по ускоренному развитию фармацевтической отрасли Республики в 2019-2021 годах\""});
}

// The reduced duty of the decree of 12.10.2022 for goods of international brands; without a row
// of the code on the date both rates count as 0.
QString pp393Line() {
    // The lookup takes the code from CustVars::CurrGoodKodTNVED, not from a parameter of the page,
    // so that variable must already name the good being explained.
    double p = 0;
    double e = 0;
    QString u;
    int kind = 0;
    CalcPay::GetRate20_Pp393_12102022(CustVars::CurrGoodKodTNVED, calcDate(), p, e, u, kind);
    QString s;
    // The rate parts are optional and the brand sentence is not. With p = 10 and e = 2 the line
    // reads "10 % но не менее 2 за", then the short unit name, then the brand text; with both at 0
    // only the brand text is left.
    if (p > 0)
        s = QStringLiteral("<BR>") + FloatToStr(p) + QStringLiteral(" %");
    if (e > 0)
        s += QStringLiteral(" но не менее ") + FloatToStr(e) + QStringLiteral(" за ") +
             GetSmallNameEdIzmFromArrEdIzm(u);
    return s +
           QStringLiteral(" Международный бренд на основе прямого договора с владельцами брендов или их "
                          "уполномоченными") +
           QStringLiteral(" поставщиками (<A HRef=RQ034130.htm>ПП-393 от 12.10.2022 г.</A>)");
}

// Chooses the acts behind the import duty rate by the calculation date. The three periods exclude
// each other, and within the first one the list grows as further acts join it.
void addDutyReferences() {
    if (before(2017, 10, 1)) {
        add({u"Смотри <A HRef=RQ006777.htm#прил1>Приложение № 1</A> к Постановлению Президента РУз <A "
             u"HRef=RQ006777.htm> № ПП-1169 от 05.08.2009 г.</A>",
             u"<BR>Смотри <A HRef=RQ009024.htm#прил>Приложение</A> к Постановлению Президента РУз <A "
             u"HRef=RQ009024.htm>№ ПП-1560 от 28.06.2011 г.</A>",
             u"<BR>Смотри <A HRef=RQ010037.htm#прил>Приложение</A> к Постановлению Президента РУз <A "
             u"HRef=RQ010037.htm>№ ПП-1816 от 10.09.2012 г.</A>",
             u"<BR>Смотри <A HRef=RQ012040.htm#прил5>Приложение № 5</A> к Постановлению Президента РУз <A "
             u"HRef=RQ012040.htm>№ ПП-1961 от 30.04.2013 г.</A>",
             u"<BR>Смотри <A HRef=RQ012267.htm#прил>Приложение</A> к Постановлению Президента РУз <A "
             u"HRef=RQ012267.htm>№ ПП-2008 от 22.07.2013 г.</A>",
             u"<BR>Смотри <A HRef=RQ017006.htm#п11прил36>пункт 11</A> Постановления Президента РУз <A "
             u"HRef=RQ017006.htm>№ ПП-2099 от 25.12.2013 г.</A>",
             u"<BR>Смотри <A HRef=RQ019631.htm#п1прил>пункт 1 Приложения</A> к Постановлению Президента РУз "
             u"<A "
             u"HRef=RQ019631.htm>№ ПП-2188 от 10.06.2014 г.</A>",
             u"<BR>Смотри <A HRef=RQ020041.htm#прил>Приложение</A> к Постановлению Президента РУз <A "
             u"HRef=RQ020041.htm>№ ПП-2203 от 04.07.2014 г.</A><BR>",
             u"<BR>Смотри <A HRef=RQ022844.htm#прил1>Приложение № 1</A> к Постановлению Президента РУз <A "
             u"HRef=RQ022844.htm>№ ПП-2388 от 13.08.2015 г.</A>"});
        // These tests are independent, not an else chain, because a later act is listed beside the
        // earlier ones. On 05.09.2017 the first two hold and the third does not, so the page shows
        // the base list plus ПП-2699 and ПП-3213.
        if (from(2017, 1, 1))
            add({u"<BR>Смотри <A HRef=RQ023799.htm#прил37>Приложение № 37</A> к Постановлению Президента РУз "
                 u"<A "
                 u"HRef=RQ023799.htm>№ ПП-2699 от 27.12.2016 г.</A>"});
        if (from(2017, 8, 31))
            add({u"<BR>Смотри <A HRef=RQ024709.htm#прил1>Приложение № 1</A> к Постановлению Президента РУз "
                 u"<A "
                 u"HRef=RQ024709.htm>№ ПП-3213 от 15.08.2017 г.</A>"});
        if (from(2017, 9, 9))
            add({u"<BR>Смотри <A HRef=RQ024791.htm#прил1>Приложение № 1</A> и <A "
                 u"HRef=RQ024791.htm#прил3>Приложение "
                 u"№ 3</A> к Постановлению Президента РУз <A HRef=RQ024791.htm>№ ПП-3254 от 04.09.2017 "
                 u"г.</A>"});
    } else if (before(2019, 1, 1)) {
        // From 01.10.2017 a single annex takes the place of the whole accumulated list.
        add({u"Смотри <A HRef=RQ024869.htm#прил1>Приложение № 1</A> к Постановлению Президента РУз <A "
             u"HRef=RQ024869.htm> № ПП-3303 от 29.09.2017 г.</A>"});
    } else {
        add({u"Смотри <A HRef=RQ010308.htm#прил1>Приложение № 1</A> к Постановлению Президента РУз <A "
             u"HRef=RQ026320.htm> № ПП-3818 от 29.06.2018 г.</A>"});
    }
}

// The cancellation notices of the levy on goods of individuals.
void addSborFfCancelled() {
    // Not tied to a date: these notices open the individuals' levy page whatever the calculation
    // date is.
    add({u"<B>Для коммерческих целей: Отменён.</B>", u"<BR>", u"Смотри <A HRef=RQ006168.htm#п9>пункт 9</A>",
         u" Постановления Президента", u" Республики Узбекистан",
         u" <A HRef=RQ006168.htm>№ ПП-744 от 12.12.2007 "
         u"г.</A>",
         u"<BR>", u"<BR><BR>", u"<B>Для собственных нужд: Отменён.</B><BR>",
         u"Смотри <A HRef=RQ006447.htm#п5пр1>пункт 5 Приложения № 1</A>",
         u" к Постановлению ГТК Республики Узбекистан",
         u" <A HRef=RQ006447.htm>№ 01-02/15-11 от 29.01.2008 г.</A>",
         u" (зарегистрировано МЮ № 834-16 от 19.02.2008 г.)"});
}

// Shared by the two middle periods of addSborFfNorms; the earliest and the latest period carry
// their own references.
void addSborFfNormsReferences() {
    add({u"<BR>Смотри <A HRef=rq025644.htm>Постановление Президента РУз № ПП-3512 от 06.02.2018 г.</A> \"О "
         u"мерах "
         u"по дальнейшему упорядочению перемещения товаров физическими лицами через таможенную границу\"",
         u"<BR><A HRef=RQ025644.htm#прил1>НОРМЫ ВВОЗА</A>",
         u"<BR><A HRef=RQ025644.htm#прил1>НОРМЫ ВЫВОЗА</A>"});
}

// Adds exactly one of four texts, since each earlier period returns when done. The order of the
// tests matters: each one relies on the previous having excluded the older dates.
void addSborFfNorms() {
    if (before(2015, 4, 17)) {
        add({u"<BR><BR>", u"<b>Норма беспошлинного ввоза товаров физическими лицами составляет:</b><br>",
             u"- 10 долларов США для потребительских товаров, ввозимых из сопредельных государств "
             u"(Казахстан, "
             u"Кыргызстан, Таджикистан, Афганистан, Туркменистан);<br>",
             u"- 1000 долларов США для товаров, ввозимых из других государств или пересылаемых международной "
             u"почтой.<br>",
             u"Норма не распространяется на товары, пересылаемые физическим лицам из-за рубежа.<br>",
             u"Смотри <A HRef=rq003598.htm>МЮ № 279 от 10.09.1996 года.</A><BR>",
             u"Смотри <A HRef=rq007320.htm>Постановление Президента РУз № ПП-1118 от 01.06.2009 г.</A><BR>"});
        return;
    }
    // The heading and the three border-crossing limits are the same in both middle periods, which
    // differ only in the limits for post and courier.
    const char16_t* const heading =
        u"<b>Предельные нормы ввоза в РУз физическими лицами товаров, не подлежащих "
        u"обложению таможенными платежами:</b>";
    const char16_t* const firstThree[] = {
        u"<BR>через международные аэропорты - 2 000 долларов США;",
        u"<BR>через железнодорожные и речные пункты пропуска - 1 000 долларов США;",
        u"<BR>через автомобильные (пешеходные) пункты пропуска - 300 долларов США;"};
    // Adds the common part, after which the caller appends its own post and courier lines. It
    // captures the local texts by reference, so it must not outlive this function.
    const auto addHeadingAndFirstThree = [&] {
        add({u"<BR><BR>", heading});
        for (const char16_t* l : firstThree)
            add({l});
    };
    // Unlike the other bounds, this one keeps its day in the older period: a calculation date of
    // exactly 19.07.2018 still gets the single limit of 1000 dollars for post and courier, and
    // 20.07.2018 gets the split limits.
    if (!(calcDate() > EncodeDate(2018, 7, 19))) {
        addHeadingAndFirstThree();
        add({u"<BR>для товаров в международных почтовых и курьерских отправлениях - 1000 долларов США в "
             u"календарный месяц."});
        addSborFfNormsReferences();
        return;
    }
    // Reached only for dates after 19.07.2018; here courier goods have a quarterly limit of 1000
    // dollars and postal goods a separate one of 100 dollars.
    if (before(2025, 5, 1)) {
        addHeadingAndFirstThree();
        add({u"<BR>для товаров в международных курьерских отправлениях - 1000 долларов США в календарный "
             u"квартал;",
             u"<BR>для товаров в международных почтовых отправлениях - 100 долларов США."});
        addSborFfNormsReferences();
        return;
    }
    // All that remains is 01.05.2025 and later, so no test is needed.
    add({u"<BR><BR>",
         u"<b>С 1 мая 2025 года установлены нормы беспошлинного ввоза товаров, ввозимых в республику "
         u"физическими "
         u"лицами в личных некоммерческих целях, в следующих размерах:</b>",
         u"<BR>на воздушном транспорте - 1000 долларов США;",
         u"<BR>на железнодорожном и речном транспорте - 500 долларов США;",
         u"<BR>через автомобильные (пешеходные) пункты пропуска — 300 долларов США;",
         u"<BR>международной курьерской службой - 200 долларов США;",
         u"<BR>по международной почте - 100 долларов США.",
         u"<BR>Смотри <A HRef=RQ036137.htm#прил4>Приложение № 4</A> к ПКМ РУз № 244 от 19.04.2025 г. - "
         u"Перечень "
         u"товаров, таможенная стоимость и количество которых контролируются отдельно",
         u"<BR>Смотри <A HRef=RQ036137.htm#прил1>Приложение № 1</A> к ПКМ РУз № 244 от 19.04.2025 г. - "
         u"Количественные нормы беспошлинного ввоза товаров",
         u"<BR>Смотри <A HRef=RQ036137.htm#прил2>Приложение № 2</A> к ПКМ РУз № 244 от 19.04.2025 г. - "
         u"Количественные нормы беспошлинного вывоза товаров",
         u"<BR>Смотри <A HRef=RQ036137.htm#прил3>Приложение № 3</A> к ПКМ РУз № 244 от 19.04.2025 г. - "
         u"Положение об "
         u"определении назначения товаров, перемещаемых физическими лицами",
         u"<BR><BR><b>Следует обратить внимание на</b> <A HRef=RQ036137.htm>Пункт 3 ПКМ РУз № 244 от "
         u"19.04.2025 "
         u"г.</A>:",
         u"<BR>а) нормы беспошлинного ввоза уменьшаются для лиц, находившихся за пределами республики менее "
         u"двух или "
         u"трёх календарных дней, в порядке, установленном пунктом 3;",
         u"<BR>б) нормы для товаров в международных курьерских отправлениях применяются в расчёте на "
         u"календарный "
         u"месяц;",
         u"<BR>в) физические лица вправе вывозить товары без письменного декларирования, если их стоимость "
         u"не "
         u"превышает 5000 долларов США;",
         u"<BR>г) положения пункта 3 не распространяются на драгоценные металлы Центрального банка "
         u"Республики "
         u"Узбекистан."});
}

// FillSborFfLawInfo adds this after the norms, for dates from 01.01.2020.
void addSingleCustomsPayment() {
    add({u"<BR><BR>",
         u"С 1 января 2020 года физические лица вместо таможенной пошлины, налога на добавленную стоимость и "
         u"акцизного "
         u"налога уплачивают единый таможенный платёж за товары, ввозимые в ручной клади, сопровождаемом "
         u"багаже, "
         u"международных почтовых и курьерских отправлениях для некоммерческих целей. Перечень товаров, не "
         u"относящихся к товарам для собственных нужд, определён <A HRef=RQ028804.htm#прил>приложением</A> к "
         u"Постановлению Президента РУз <A HRef=RQ028804.htm>№ ПП-4508 от 07.11.2019 г.</A>"});
}

// Import is the fallback: any text other than the two tested, an empty one included, gives rgtImp.
TRegimType regimeTypeOf(const QString& G1Name) {
    if (G1Name == QStringLiteral("ЭК"))
        return rgtExp;
    if (G1Name == QStringLiteral("ТР"))
        return rgtTr;
    return rgtImp;
}

} // namespace

// The branch follows CustVars::DateOfCalc, while GtdDate is only handed on to the fee memo.
// GoodInfoDocPay10 passes the calculation date as GtdDate, so the two agree there.
QString GetStringPay10LawInfo2(const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                               bool IsUp5707_10042019, bool IsHlopokForExport, bool IsVvozValuta,
                               const QString& GtdDate) {
    // From 2021 the act's link is the whole answer: no rates are looked up and the arguments have
    // no effect.
    if (from(2021, 1, 1))
        return QStringLiteral(
            "Смотри <A HRef=\"RQ030431.htm\">ПКМ № 700 от 09.11.2020 г.</A> \"Об утверждении "
            "ставок таможенных сборов\"");
    return GetRate10InfoMemo(Regim, GoodKod, IsKomplectDevice, IsUp5707_10042019, IsHlopokForExport,
                             IsVvozValuta, GtdDate, true) +
           QStringLiteral("<BR>") + QStringLiteral("Смотри <A HRef=rq004991.htm>") +
           QStringLiteral("ПКМ РУз № 204 от 30.04.1999г.") + QStringLiteral("</A>") + QStringLiteral("<BR>") +
           QStringLiteral("Смотри <A HRef=RQ009121.htm#прил2>") +
           QStringLiteral("Приложение № 2 к ПП-1604 от 25.08.2011 г.") + QStringLiteral("</A>");
}

// Sorts the date into four periods, tested from the oldest up. For 15.06.2025 the first two tests
// fail and the third holds, so the page cites both fee acts with the transition notice; for
// 01.01.2026 only the newer act remains.
QString FillPay10LawInfo2(bool ClearSl, const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                          bool IsUp5707_10042019, bool IsHlopokForExport, bool IsVvozValuta,
                          const QString& GtdDate, bool IsHtml) {
    TStringList& sl = startList(ClearSl);
    TDateTime d = 0;
    // The list is returned as it stands, so text kept with ClearSl false survives. Without this
    // exit a d still at 0 would count as a date before 2021 and bring up the oldest rates.
    if (!SysUtils::TryStrToDate(GtdDate, d))
        return sl.Text();
    // The only period whose page prints the rates themselves; the later ones refer to the acts.
    if (d < EncodeDate(2021, 1, 1)) {
        sl.Add(GetRate10InfoMemo(Regim, GoodKod, IsKomplectDevice, IsUp5707_10042019, IsHlopokForExport,
                                 IsVvozValuta, GtdDate, IsHtml));
        add({u"<BR>", u"Смотри <A HRef=RQ004991.htm>ПКМ РУз № 204 от 30.04.1999г.</A>", u"<BR>",
             u"Смотри <A HRef=RQ009121.htm#прил2>Приложение № 2 к ПП-1604 от 25.08.2011 г.</A>"});
        if (IsUp5707_10042019)
            addMedicinesLines();
    } else if (d < EncodeDate(2025, 5, 1)) {
        add({L700, u"<BR>"});
        if (IsUp5707_10042019)
            addMedicinesLines();
    } else if (d < EncodeDate(2026, 1, 1)) {
        // Both acts are cited because, as the notice says, some items of the older one stay in
        // force until 01.01.2026. The medicines flag is not consulted from this period on.
        add({L700, u"<BR>", u"<BR>", u"<B>Внимание!</B>", u"<BR>",
             u"Подпункты «а» и «б» пункта 1 и пункта 3 Ставок таможенных пошлин , утвержденных "
             u"постановлением ",
             u"Кабинета Министров от 9 ноября 2020 года № 700, действуют до 1 января 2026 года.", u"<BR>",
             u"<BR>", L55, u"<BR>"});
    } else {
        add({L55, u"<BR>"});
    }
    return sl.Text();
}

// Puts the page together in a fixed order: the rate as passed in, the brand rate, the references,
// the notice on the undoubled rate and the exemptions. The brand and exemption checks receive no
// code, so they depend on the data of the current good having been loaded first.
QString FillPay20LawInfo(const QString& G34, const QString& Stavka20, bool ClearSl) {
    TStringList& sl = startList(ClearSl);
    sl.Add(QStringLiteral("Ставка импортной таможенной пошлины:<BR>") + Stavka20);
    if (IsPp393_12102022InTnvedCodeInfoRec())
        sl.Add(pp393Line());
    // Opens the paragraph that is closed after the protocol link, so the references added between
    // must stay between these two lines.
    add({u"<p>"});
    addDutyReferences();
    // Shown from 01.04.2025 to 31.12.2025 inclusive.
    if (from(2025, 4, 1) && before(2026, 1, 1))
        add({u"<br><br>Смотри <A HRef=RQ036018.htm#>Протокол</A> Межведомственной Комиссии по работе со "
             u"Всемирной "
             u"Торговой Организацией от 03.01.2025 г."});
    add({u"</p>"});
    // Tells the reader that the rate shown is the single one. Both checks must hold for the origin
    // country on the calculation date, and code "000" is left out even if they do.
    if (IsKMul_1_ByUp145_31052022(calcDate(), G34) && IsCountryNotInRNBZSTByArr(G34, calcDate()) &&
        G34 != QLatin1String("000"))
        add({u"<p><B>Обратите внимание</B>, что в соответствии с <A HRef=RQ032428.htm>пунктом 1 УП-145 от "
             u"31.05.2022 г.</A> с 1 мая 2022 года до 1 января 2026 года к товарам, происходящим из стран, "
             u"которым не "
             u"предоставлен режим наибольшего благоприятствования, двойная ставка таможенной пошлины не "
             u"применяется: "
             u"пошлина исчисляется по ставкам, установленным для стран с режимом наибольшего "
             u"благоприятствования "
             u"<B>(мы показываем не двойную, а одинарную ставку таможенной пошлины).</B></p>"});
    // An exemption does not alter the rate printed at the top; it adds the documents, a line with
    // the 0% rate and the remark that the decision depends on the actual goods and papers.
    if (IsLgotaExistsInArrTnvedCodeInfoRec(Pay20)) {
        add({u"<p><B>Следующие документы предоставляют для данного товара льготу по уплате "
             u"пошлины:</B></p>"});
        sl.Add(GetListOfPayLgotaDoc(Pay20));
        add({u"<p>Ставка импортной таможенной пошлины с учётом льгот - 0%</p>"});
        sl.Add(QStringLiteral("<p>") + QString::fromUtf16(DecisionNote) + QStringLiteral("</p>"));
    }
    return sl.Text();
}

// The date tests are separate, so references can add up. On 01.05.2025 the page shows the 2021 law
// and decree № 67; on 01.07.2025 it shows the law and decree № 47, since the window of № 67 ends
// on the day № 47 begins.
QString FillPay25LawInfo(const QString& Stavka25, bool ClearSl) {
    TStringList& sl = startList(ClearSl);
    sl.Add(QStringLiteral("Ставка экспортной таможенной пошлины - ") + Stavka25 + QStringLiteral("<BR><BR>"));
    if (from(2021, 5, 1))
        add({u"Смотри <A HRef=RQ031047.htm>Статью 2 Закона РУз № ЗРУ-689 от 29.04.2021 г.</A>",
             u"\"О мерах по обеспечению населения отдельными видами продовольственных товаров\" <BR>"});
    if (from(2025, 4, 20) && before(2025, 7, 1))
        add({u"<BR>Смотри <A HRef=RQ036136.htm>Пункт 17 Указа Президента РУз № 67 от 18.04.2025 г.</A>",
             u"\"О мерах по стимулированию производственной, экспортной и предпринимательской деятельности, "
             u"повышению эффективности торгово-промышленной политики\" <BR>"});
    if (from(2025, 7, 1))
        add({u"<BR>Смотри <A HRef=RQ036027.htm#прил1>Приложение № 1</A> к Указу Президента РУз № 47 от "
             u"14.03.2025 г.",
             u"\"О мерах по совершенствованию процедур экспортра продукции и стимулирования производства "
             u"готовой "
             u"продукции с добавленной стоимостью\" <BR>"});
    return sl.Text();
}

// Order of the page: rate, zero rate if exempt, the act reference for the date, the norms for
// individuals, and last the exemption documents.
QString FillPay27LawInfo(const QString& Stavka27, const QString& /*GoodKod*/, bool ClearSl) {
    TStringList& sl = startList(ClearSl);
    sl.Add(QStringLiteral("Ставка акциза на импорт - ") + Stavka27 + QStringLiteral("<BR>"));
    // Looked up once and used twice, so the zero-rate line near the top and the document list at
    // the end appear together or not at all.
    const bool lgota = IsLgotaExistsInArrTnvedCodeInfoRec(Pay27);
    if (lgota)
        add({u"Ставка таможенного акциза с учётом льгот - 0%<BR>"});
    // For a date outside the table's periods this adds an empty entry, which leaves just a line
    // break in the HTML source.
    sl.Add(GetRefStringForGoodInfo27(calcDate()));
    // Start of the sentence shared by the two later periods; each completes it with its own act,
    // so the pieces must be added directly before that link.
    const char16_t* const normsOpening[] = {
        u"Предельные нормы ввоза в республику физическим лицом товаров, не подлежащих обложению",
        u" таможенными платежами определены"};
    // Three periods, with changes on 06.02.2018 and 01.05.2025; the first day of each belongs to
    // the newer text.
    if (before(2018, 2, 6)) {
        add({u"<BR>", u"Норма безакцизного ввоза товара физическими лицами, для собственных нужд - .<BR>",
             u"Смотри <A HRef=RQ004543.htm#прил> Приложение </A> к предельным",
             u" нормам ввоза товаров физическими лицами на территорию",
             u" Республики Узбекистан, не подлежащих обложению акцизным налогом.<BR>",
             u"Зарегистрировано <A HRef=RQ004543.htm> МЮ № 412 от 13.03.1998г. </A><BR>"});
    } else if (before(2025, 5, 1)) {
        add({u"<BR>", normsOpening[0], normsOpening[1],
             u" <A HRef=RQ0256443.htm>Постановлением Президента РУз № ПП-3512 от 06.02.2018 г.</A>",
             u" \"О мерах по дальнейшему упорядочению перемещения товаров физическими лицами через "
             u"таможенную "
             u"границу\""});
    } else {
        add({u"<BR>", normsOpening[0], normsOpening[1],
             u" <A HRef=RQ036137.htm> ПКМ РУз № 244 от 19.04.2025</A> \"О мерах по дальнейшему "
             u"совершенствованию",
             u" порядка перемещения отдельных видов товаров через таможенную границу\"", u"<BR>"});
    }
    if (lgota) {
        add({u"<BR><B>Следующие документы предоставляют для данного товара льготу по уплате "
             u"акциза:</B><BR>"});
        sl.Add(GetListOfPayLgotaDoc(Pay27));
        add({u"<BR><BR>", DecisionNote});
    }
    return sl.Text();
}

// The row lookup can yield null, which becomes an empty string here so that FillPay27LawInfo can
// add the result without a check.
QString GetRefStringForGoodInfo27(TDateTime aDate) {
    const tables::TDDMinMaxKodePrimRec* r = DatedRowOn(tables::CustFun::ArrRefGoodInfo27.builtIn(), aDate);
    return r ? r->Prim.toString() : QString();
}

// Has no date branches: the page depends on the rate text passed in and on whether an exemption is
// recorded for VAT.
QString FillPay29LawInfo(const QString& Stavka29, bool ClearSl, const QString& /*GoodKod*/) {
    TStringList& sl = startList(ClearSl);
    sl.Add(QStringLiteral("Ставка НДС - ") + Stavka29 + QStringLiteral("<BR>"));
    if (IsLgotaExistsInArrTnvedCodeInfoRec(Pay29)) {
        add({u"Ставка НДС с учётом льгот - 0%<BR>",
             u"<BR><B>Следующие документы предоставляют для данного товара льготу по уплате НДС:</B><BR>"});
        sl.Add(GetListOfPayLgotaDoc(Pay29));
        add({u"<BR><BR>", DecisionNote});
    }
    return sl.Text();
}

// The cancellation notices come first, then the norms for the date, then the single payment. For
// 10.06.2019 that means the notices and the norms of the third period; from 01.01.2020 the single
// payment paragraph follows as well.
QString FillSborFfLawInfo(const QString& /*GoodCode*/, const QString& /*Stavka30*/, bool ClearSl) {
    TStringList& sl = startList(ClearSl);
    addSborFfCancelled();
    addSborFfNorms();
    if (from(2020, 1, 1))
        addSingleCustomsPayment();
    return sl.Text();
}

// Computes nothing: it shows the memo that ShowPaySborImportInfo leaves behind, so that routine
// must have run for the same good first. The list is replaced in every case, as there is no
// ClearSl choice here.
QString FillSborImportLawInfo(const QString& /*SborImport76*/) {
    TStringList& sl = CustVars::SlLawInfo;
    sl.Clear();
    sl.SetText(CustVars::SborNaImportStrForMemo);
    return sl.Text();
}

// Like the other report sections it starts by clearing the shared list, so the caller has to keep
// each returned text; after the next call the list no longer holds it.
QString GoodInfoDocHead(const QString& aKodTNVED, const QString& G1FullName, const QString& aTradeCountry,
                        const QString& aOrCountry) {
    TStringList& sl = startList(true);
    sl.Add(QStringLiteral("<p><b> Товарная позиция: <font color=\"#0000FF\">") + aKodTNVED +
           QStringLiteral("</b></font></p>"));
    sl.Add(QStringLiteral("<p><b>Режим: </b>") + G1FullName + QStringLiteral("</p>"));
    sl.Add(QStringLiteral("<b>Торгующая страна: </b>") + aTradeCountry + QStringLiteral("<BR>"));
    sl.Add(QStringLiteral("<b>Страна происхождения: </b>") + aOrCountry + QStringLiteral("<BR>"));
    add({u"<BR>", u"<b>Платежи: </b><BR><BR>"});
    return sl.Text();
}

// The whole report passes false for the first three flags and works out only the currency one, so
// the fee text here can differ from a fee page opened with those flags set.
QString GoodInfoDocPay10(const QString& G1Name, const QString& aKodTNVED) {
    TStringList& sl = startList(true);
    add({u"<b>Таможенные сборы: </b><BR>"});
    // GetStringPay10LawInfo2 returns its text without writing to the list, so it has to be added
    // here, unlike in the sections whose page routine appends by itself.
    sl.Add(GetStringPay10LawInfo2(G1Name, aKodTNVED, false, false, false,
                                  SotFun::CheckIsVvozValuta(aKodTNVED, G1Name),
                                  SysUtils::DateToStr(calcDate())));
    return sl.Text();
}

// The report knows the origin by its short name, while the duty page compares numeric codes, hence
// the conversion. ClearSl is false so that the heading stays, and the returned text already
// includes it.
QString GoodInfoDocPay20(const QString& aOrCountry, const QString& Stavka20) {
    startList(true);
    add({u"<BR><BR>", u"<b>Пошлина: </b><BR>"});
    return FillPay20LawInfo(GetCountryKodFromNameFromArrCountry(aOrCountry), Stavka20, false);
}

// The excise page returns the whole list, so the heading written here is part of the result.
QString GoodInfoDocPay27(const QString& Stavka27, const QString& aKodTNVED) {
    startList(true);
    add({u"<b>Акциз: </b><BR>"});
    return FillPay27LawInfo(Stavka27, aKodTNVED, false);
}

QString GoodInfoDocPay29(const QString& Stavka29, const QString& aKodTNVED) {
    startList(true);
    add({u"<BR>", u"<b>НДС: </b><BR>"});
    return FillPay29LawInfo(Stavka29, false, aKodTNVED);
}

// The text returned by the page routine is ignored because a closing break is still to be added;
// the list is read after that.
QString GoodInfoDocSborFf(const QString& aKodTNVED, const QString& Stavka30) {
    TStringList& sl = startList(true);
    add({u"<BR>", u"<b>Сбор с физических лиц: </b><BR>"});
    FillSborFfLawInfo(aKodTNVED, Stavka30, false);
    add({u"<BR><BR>"});
    return sl.Text();
}

// Gives an empty text for regimes other than import and export, since nothing is added after the
// clearing.
QString GoodInfoDocSbor(const QString& G1Name) {
    TStringList& sl = startList(true);
    if (G1Name == QStringLiteral("ИМ")) {
        add({u"<b>Сбор на импорт: </b><BR>"});
        // The import memo is taken as it was left by the earlier import levy calculation; it is
        // not recalculated here, in contrast to the export branch.
        sl.Add(CustVars::SborNaImportStrForMemo);
    } else if (G1Name == QStringLiteral("ЭК")) {
        add({u"<b>Сбор на экспорт: </b><BR>"});
        // Called for its side effect: it sets SborNaExportStrForMemo, so it must come before the
        // next line, or the report would show the text of an earlier call.
        GetSborExportInfoString(gisHtmlString);
        sl.Add(CustVars::SborNaExportStrForMemo);
    }
    return sl.Text();
}

// Also writes the common heading of the special conditions, so this section belongs before the
// certificate and the other features.
QString GoodInfoDocLicense(const QString& LicenseInfo, const QString& aKodTNVED) {
    startList(true);
    add({u"<p><b>Особые условия: </b></p>", u"<b>Лицензия: </b><BR>"});
    return FillLicenseLawInfo(LicenseInfo, aKodTNVED, false);
}

// Continues under the special conditions heading that GoodInfoDocLicense writes, so it adds only
// its own.
QString GoodInfoDocSertificat(const QString& SertificatInfo, const QString& aKodTNVED) {
    startList(true);
    add({u"<BR>", u"<b>Сертификат: </b><BR>"});
    return FillSertificatLawInfo(SertificatInfo, aKodTNVED, false);
}

// Converts the regime text to its enum value and the three country names to codes, then adds the
// text that the aggregator returns.
QString GoodInfoDocOther(const QString& G1Name, const QString& aKodTNVED, const QString& aTradeCountry,
                         const QString& aOrCountry, const QString& aSendCountry) {
    TStringList& sl = startList(true);
    add({u"<BR><BR>", u"<b>Другие особенности: </b><BR><BR>"});
    // The countries go in as trading, origin and sending. All three are plain strings, so a
    // swapped pair would compile and silently select other acts.
    sl.Add(SotFun::GetStringOtherLawInfo(regimeTypeOf(G1Name), aKodTNVED, G1Name,
                                         GetCountryKodFromNameFromArrCountry(aTradeCountry),
                                         GetCountryKodFromNameFromArrCountry(aOrCountry),
                                         GetCountryKodFromNameFromArrCountry(aSendCountry), gisHtmlString));
    return sl.Text();
}

} // namespace CustFun
