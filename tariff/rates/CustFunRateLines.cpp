/*
 * Words the duty and excise of a goods code for the goods card. The import and excise lines check
 * the direction, run a getter or a car rule that leaves its matches in CustVars::ArrCalcRate20 or
 * ArrCalcRate27, and then have listText word that list, so the text has to be asked for before
 * another getter refills it. Export duty uses no list: GetRate25InfoString words the values
 * GetRate25 returns. The rates are looked up for CustVars::DateOfCalc, even where a function also
 * receives a date.
 */
#include "tariff/rates/CustFunRateLines.h"

#include "acts/Acts1995_2014.h"
#include "foundation/CustVars.h"
#include "foundation/ptHtmlFun.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunCars.h"
#include "tariff/rates/CustFunRates.h"

#include <functional>

using namespace CustType;
using SysUtils::FloatToStr;

namespace CustFun {

namespace {

QString calcDateText() {
    return SysUtils::DateToStr(CustVars::DateOfCalc);
}

QString calcYearText() {
    return QString::number(SysUtils::ToQDate(CustVars::DateOfCalc).year());
}

// The text of a match list: none, one or several items.
QString listText(int count, const std::function<QString(int)>& item, TTypeGoodInfoString kind,
                 const QString& none, const QString& privilegeNote, bool noteInEveryForm) {
    // Tested before the count, so that gisNone gives an empty text even when nothing was found.
    if (kind == gisNone)
        return QString();
    if (count == 0)
        return none;
    // Only a single match carries the privilege note: for duty just in the one-line form, for
    // excise in every form, as noteInEveryForm asks.
    if (count == 1)
        return kind == gisGoodInfoTEdit || noteInEveryForm ? item(0) + QLatin1Char(' ') + privilegeNote
                                                           : item(0);
    // A one-line field has no room for several rates, so the text sends the user to the button
    // beside it.
    if (kind == gisGoodInfoTEdit)
        return QStringLiteral("см. информацию по кнопке справа");
    const QString sep = kind == gisHtmlString ? QStringLiteral("<BR>") : QStringLiteral("\r\n");
    QString s;
    // The separator stands before each item, the first included: two items a and b give
    // "<BR>a<BR>b" in the HTML form.
    for (int i = 0; i < count; ++i)
        s += sep + item(i);
    return s;
}

QString privilegeNote(PayNoList pay) {
    return IsLgotaExistsInArrTnvedCodeInfoRec(pay) ? QStringLiteral(" (есть льготы)") : QString();
}

} // namespace

QString GetRate20InfoString(TTypeGoodInfoString KindReturnString) {
    return listText(int(CustVars::ArrCalcRate20.size()), GetStringFromArrCalcRate20Item, KindReturnString,
                    QStringLiteral("ставка пошлины для данного кода не найдена"), privilegeNote(Pay20),
                    false);
}

QString GetRate27InfoString(TTypeGoodInfoString KindReturnString) {
    return listText(int(CustVars::ArrCalcRate27.size()), GetStringFromArrCalcRate27Item, KindReturnString,
                    QStringLiteral("без акциза"), privilegeNote(Pay27), true);
}

QString ShowPay20Info(const QString& G1Name, const QString& TradeCountryKod, const QString& OrCountryKod,
                      const QString& SendCountryKod, const QString& GoodKod, TDateTime CDate,
                      TTypeGoodInfoString KindReturnString, bool /*NeedShowAllertPkm342Window*/) {
    // The export line returns before any import getter runs, so it leaves ArrCalcRate20 as it was.
    if (G1Name == QStringLiteral("ЭК"))
        return GetRate25InfoString(CDate, GoodKod, KindReturnString);
    if (G1Name != QStringLiteral("ИМ"))
        return QString();
    double rate = 0;
    double lrate = 0;
    bool ztl = false;
    double eko = 0;
    QString unit;
    int kind = 0;
    bool zero = false;
    // Run for its success flag and for the match list it leaves; the values returned through the
    // arguments are not used here. It comes before the free-trade test, so a code without a rate
    // is reported as such even for a partner country.
    if (!CalcPay::GetRate20(GoodKod, calcDateText(), calcYearText(), rksByNo, 0, false, QStringLiteral("1"),
                            rate, lrate, ztl, eko, unit, kind, zero))
        return QStringLiteral("0% (ставка пошлины для данного кода не определена в существующих нормативных "
                              "документах)");
    // Both conditions are needed: goods that CheckGoodsCutFromFreeZona names are excluded from the
    // exemption and go on to the multiplier below like any others.
    if (CalcPay::ChecFreeZonaGoods(TradeCountryKod, OrCountryKod, SendCountryKod, CustVars::DateOfCalc) &&
        !SotFun::CheckGoodsCutFromFreeZona(CustVars::DateOfCalc, GoodKod, TradeCountryKod))
        return QStringLiteral("Беспошлинно (Зона свободной торговли). ");
    const int k = CalcPay::GetKMul20(OrCountryKod, TradeCountryKod, SendCountryKod, GoodKod, CDate, false);
    // GetRate20InfoString takes no multiplier and words only the list, so this call has to stand
    // before it.
    CalcPay::GetRate20xKMul_ForKordoTEdit(k, OrCountryKod);
    return GetRate20InfoString(KindReturnString);
}

QString ShowPay25Info(const QString& G1Name, const QString& /*TradeCountryKod*/,
                      const QString& /*OrCountryKod*/, const QString& /*SendCountryKod*/,
                      const QString& GoodKod, TDateTime /*CDate*/, TTypeGoodInfoString KindReturnString,
                      bool /*NeedShowAllertPkm342Window*/) {
    if (G1Name != QStringLiteral("ЭК"))
        return QString();
    return GetRate25InfoString(CustVars::DateOfCalc, GoodKod, KindReturnString);
}

QString GetRate25InfoString(TDateTime /*aDate*/, const QString& GoodCode,
                            TTypeGoodInfoString KindReturnString) {
    double p = 0;
    double e = 0;
    QString unit;
    int kind = 0;
    // The form asked for is looked at only once a rate was found; this answer is the same for
    // every form.
    if (!CalcPay::GetRate25(CustVars::DateOfCalc, QStringLiteral("1"), GoodCode, rksDefault, p, e, unit,
                            kind))
        return QStringLiteral("Без пошлины");
    const QString s = GetSmallNameEdIzmFromKodUseArrEdIzm(unit);
    QString text;
    // The kind decides how the percentage p and the amount e combine. With p 10 and e 5, kind 2
    // gives "10 %, но не менее 5 $ за" and the unit, kind 3 gives "10 % + 5 $ за" and the unit,
    // and kind 0 gives "10 %" whatever e is. Any other kind leaves the text empty.
    switch (kind) {
    case 0:
        text = FloatToStr(p) + QStringLiteral(" %");
        break;
    case 1:
        text = FloatToStr(e) + QStringLiteral(" $ за ") + s;
        break;
    case 2:
        text =
            FloatToStr(p) + QStringLiteral(" %, но не менее ") + FloatToStr(e) + QStringLiteral(" $ за ") + s;
        break;
    case 3:
        text = FloatToStr(p) + QStringLiteral(" % + ") + FloatToStr(e) + QStringLiteral(" $ за ") + s;
        break;
    default:
        break;
    }
    switch (KindReturnString) {
    case gisNone:
        return QString();
    case gisTextString:
        return ptHtmlFun::DeleteHtmlFromString(text);
    default:
        return text;
    }
}

QString ShowPay27Info(const QString& G1Name, const QString& TradeCountryKod, const QString& OrCountryKod,
                      const QString& GoodKod, TTypeGoodInfoString KindReturnString) {
    // Before 2021 the form asked for is not passed on, as the older rules have only the one-line
    // form.
    if (CustVars::DateOfCalc < SysUtils::EncodeDate(2021, 1, 1))
        return ShowPay27Info_01012000(G1Name, TradeCountryKod, OrCountryKod, GoodKod);
    return ShowPay27Info_01012021(G1Name, TradeCountryKod, OrCountryKod, GoodKod, KindReturnString);
}

QString ShowPay27Info_01012000(const QString& G1Name, const QString& TradeCountryKod,
                               const QString& OrCountryKod, const QString& GoodKod) {
    if (G1Name == QStringLiteral("ЭК"))
        return QStringLiteral("Без акциза");
    if (G1Name != QStringLiteral("ИМ"))
        return QString();
    const TDateTime date = CustVars::DateOfCalc;
    // The order matters: a refusal by Locate27RusCar has already cleared the excise fields of
    // GoodRec, so the branches below start from empty ones. The exemption after it gets the fixed
    // year "2018", which plays a part only for code 8704239109 on dates after 31.12.2018.
    if (Locate27RusCar(GoodKod, TradeCountryKod, OrCountryKod, date)) {
        TRate27Rec r;
        r.ProcRate = CustVars::GoodRec.Rate27;
        r.IsAuto = true;
        r.RateNote = GetStringForLocate27RusCar(GoodKod, OrCountryKod, date);
        // The list is replaced by one row built from GoodRec, so that GetRate27InfoString can word
        // the reduced rate like a row of the table.
        CustVars::ArrCalcRate27 = {r};
    } else if (LocateNoPay27CarForCountry(GoodKod, TradeCountryKod, OrCountryKod, QStringLiteral("2018"),
                                          date)) {
        CustVars::GoodRec.Rate27 = 0;
        // An empty list is what makes GetRate27InfoString answer "без акциза"; without the
        // clearing it would word the rows of an earlier lookup.
        CustVars::ArrCalcRate27.clear();
    } else {
        CalcPay::GetRate27(GoodKod, QStringLiteral("1"), 1, calcDateText(), calcYearText(), rksByCode, 0);
    }
    return GetRate27InfoString(gisGoodInfoTEdit);
}

QString ShowPay27Info_01012021(const QString& G1Name, const QString& /*TradeCountryKod*/,
                               const QString& /*OrCountryKod*/, const QString& GoodKod,
                               TTypeGoodInfoString KindReturnString) {
    if (G1Name == QStringLiteral("ЭК"))
        return QStringLiteral("Без акциза");
    if (G1Name != QStringLiteral("ИМ"))
        return QString();
    // G1Name can only be "ИМ" here, so the regime passed is "ИМ40". The countries are not
    // consulted: both partner rules for cars end on 01.08.2020, before this function's period.
    CalcPay::GetRate27_01012021(G1Name + QStringLiteral("40"), GoodKod, QStringLiteral("1"), 1,
                                calcDateText(), calcYearText(), rksByCode, 0);
    return GetRate27InfoString(KindReturnString);
}

} // namespace CustFun
