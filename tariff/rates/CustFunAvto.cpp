/*
 * Selects the rows of the vehicle recycling-fee table that fit a goods code, a calculation date
 * and a year of manufacture, and turns them into Russian text and an HTML table. The selection is
 * kept in CustVars::ArrAvtoUtilSbor, which a new selection replaces; the text functions work on
 * that list, so a selection has to run before them. The tyre code test at the end uses none of
 * this state.
 */
#include "tariff/rates/CustFunAvto.h"

#include "foundation/CustVars.h"
#include "tariff/TariffTables.h"

#include <set>

using namespace CustType;

namespace CustFun {

namespace {

// ItemNo here is a position in the selected list, not the field of the same name, which holds the
// row's place in the source table. The pointer must not be kept across a new selection, which
// refills the list.
const TAvtoUtilSborRec* selected(int ItemNo) {
    const auto& list = CustVars::ArrAvtoUtilSbor;
    // The page passes only indexes of existing rows; any other index has no row and no text.
    if (ItemNo < 0 || ItemNo >= int(list.size()))
        return nullptr;
    return &list[std::size_t(ItemNo)];
}

} // namespace

// Narrows the table by code, then by date, then by age. The result falls back to the last step
// that kept a row, so a positive count proves only a match by code; 0 means that no row holds
// either code.
int SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor(const QString& Kod, const QString& SubstKod,
                                                       TDateTime DateOfCalc, const QString& GodVipuska,
                                                       bool NeedDateOfCalc, bool NeedGodVipuska,
                                                       std::span<const TAvtoUtilSborRec> table) {
    CustVars::ArrAvtoUtilSbor.clear();
    std::vector<TAvtoUtilSborRec> byCode;
    std::vector<TAvtoUtilSborRec> byDate;
    std::vector<TAvtoUtilSborRec> byAge;

    int year = 0;
    // Age is the difference of calendar years: a 2021 car calculated in 2024 is 3. An unreadable
    // year, the same year or a later one gives 0.
    int age = SysUtils::TryStrToInt(GodVipuska, year) ? SysUtils::ToQDate(DateOfCalc).year() - year : 0;
    if (age < 1)
        age = 0;

    std::set<int> taken;
    auto scan = [&](const QString& code) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const TAvtoUtilSborRec& r = table[i];
            // The insert is tested last, so only rows that hold the code are marked, and a row
            // whose range holds both codes is taken once. Codes compare as text, which agrees with
            // number order when they have the same length.
            if (r.MinKod <= code && code <= r.MaxKod && taken.insert(int(i)).second) {
                byCode.push_back(r);
                byCode.back().ItemNo = int(i);
            }
        }
    };
    scan(Kod);
    if (!SubstKod.isEmpty() && SubstKod != Kod)
        scan(SubstKod);

    if (NeedDateOfCalc) {
        const TDateTime day = SysUtils::DateOf(DateOfCalc);
        for (const TAvtoUtilSborRec& r : byCode) {
            TDateTime s = 0;
            TDateTime e = 0;
            // A start that cannot be read counts as 01.01.2000 and an end as today, so a row
            // without a readable end does not hold for a later calculation date. Both bounds are
            // inclusive.
            if (!SysUtils::TryStrToDate(r.SDate, s))
                s = SysUtils::EncodeDate(2000, 1, 1);
            if (!SysUtils::TryStrToDate(r.EDate, e))
                e = SysUtils::Date();
            if (s <= day && day <= e)
                byDate.push_back(r);
        }
    }
    if (NeedGodVipuska) {
        for (const TAvtoUtilSborRec& r : NeedDateOfCalc ? byDate : byCode)
            if (r.MinYear <= age && age <= r.MaxYear)
                byAge.push_back(r);
    }
    CustVars::ArrAvtoUtilSbor = !byAge.empty() ? byAge : !byDate.empty() ? byDate : byCode;
    return int(CustVars::ArrAvtoUtilSbor.size());
}

int SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor(const QString& Kod, const QString& SubstKod,
                                                       TDateTime DateOfCalc, const QString& GodVipuska,
                                                       bool NeedDateOfCalc, bool NeedGodVipuska) {
    return SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor(
        Kod, SubstKod, DateOfCalc, GodVipuska, NeedDateOfCalc, NeedGodVipuska,
        TariffTables::ArrPkm347_02062020_AvtoUtilSbor());
}

// The lower bound is worded through the year before it: MinYear 4 reads as more than 3 years, and
// MaxYear is then not mentioned. With MinYear 0 and MaxYear 3 the text says no more than 3 years.
QString GetYearStringForArrAvtoUtilSborItem(int ItemNo) {
    const TAvtoUtilSborRec* r = selected(ItemNo);
    if (!r)
        return QString();
    if (r->MinYear != 0)
        return QStringLiteral(" с годом выпуска более ") + QString::number(r->MinYear - 1) +
               QStringLiteral(" лет");
    return QStringLiteral(" с годом выпуска не более ") + QString::number(r->MaxYear) +
           QStringLiteral(" лет");
}

QString GetValidDateStringForArrAvtoUtilSborItem(int ItemNo) {
    const TAvtoUtilSborRec* r = selected(ItemNo);
    if (!r)
        return QString();
    QString s = QStringLiteral("с ") + r->SDate + QStringLiteral(" г.");
    // 01.01.2100 stands for a row without an end, so only the start is shown. The comparison is on
    // the text, so the table must write the date in exactly this form.
    if (r->EDate != QLatin1String("01.01.2100"))
        s += QStringLiteral(" по ") + r->EDate + QStringLiteral(" г.");
    return s;
}

QString GetStringForArrAvtoUtilSborItem() {
    QString s = QStringLiteral(
        "Согласно <a href=\"RQ029846.htm\">ПКМ РУз № 347 от 02.06.2020 г.</a> \"О введении утилизационного "
        "сбора "
        "для колесных транспортных средств, самоходных машин и прицепов к ним\", с 1 августа 2020 г. "
        "вводится "
        "утилизационный сбор на импортируемые автотранспортные средства.<br>Примечание: Утилизационный сбор "
        "взимается в количестве БРВ (БРВ - базовая расчётная величина, установленная на день оплаты "
        "сбора).<br><br><table cellspacing=0 cellpadding=5 "
        "border=1><tr><td><b><center>Описание</center></b></td>"
        "<td><b><center>Период<br>действия</center></b></td><td><b><center>Ставка<br>(БРВ)</center></b></td>"
        "<td><b><center>Документ</center></b></td></tr>");
    const auto& list = CustVars::ArrAvtoUtilSbor;
    for (int i = 0; i < int(list.size()); ++i) {
        const TAvtoUtilSborRec& r = list[std::size_t(i)];
        s += QStringLiteral("<tr>") + QStringLiteral("<td>") + r.Prim + QStringLiteral("<br>") +
             GetYearStringForArrAvtoUtilSborItem(i) + QStringLiteral("</td>") +
             QStringLiteral("<td align=center>") + GetValidDateStringForArrAvtoUtilSborItem(i) +
             QStringLiteral("</td>") + QStringLiteral("<td align=center>") + SysUtils::FloatToStr(r.Rate) +
             QStringLiteral("</td>") + QStringLiteral("<td align=center>") + r.Doc + QStringLiteral("</td>") +
             QStringLiteral("</tr>");
    }
    s += QStringLiteral("</table>");
    s += QStringLiteral(
        "<br>Следующие документы либо вносили изменения в ПКМ РУз № 347 от 02.06.2020 г..либо меняли ставку "
        "утилизационного сбора для отдельных категорий автотранспортных средств:<br><a "
        "href=\"RQ030377.htm\">ПКМ "
        "РУз № 665 от 29.10.2020 г.</a> \"Коронавирус пандемияси даврида ташки иктисодий фаолият, туризм ва "
        "курилиш сохаларини куллаб-кувватлашга доир кушимча чора-тадбирлар тугрисида\".<br>Постановление "
        "Президента РУз <a href=\"RQ031464.htm\">№ ПП-5225 от 19.08.2021 г.</a> \"О дополнительных мерах по "
        "поддержке перевозчиков грузов автомобильным транспортом\".<br>Постановление Президента РУз <a "
        "href=\"RQ032023.htm\">№ ПП-111 от 02.02.2022 г.</a> \"О дополнительных мерах по дальнейшему "
        "развитию "
        "системы общественного транспорта города Ташкента.\"<br>Постановление Президента РУз <a "
        "href=\"RQ032029.htm\">№ ПП-121 от 08.02.2022 г.</a> \"О мерах по дальнейшему развитию "
        "животноводства и "
        "укреплению кормовой базы\".<br>Постановление Президента РУз <a href=\"RQ034815.htm\">№ ПП-422 от "
        "29.12.2023 г.</a> \"О мерах по обеспечению исполнения Закона РУз \"О Государственном бюджете РУз на "
        "2024 год\". <a href=\"RQ034815.htm#п33гприл8\">(пункт 33г приложения № 8)</a><br>");
    s += QStringLiteral("<br>");
    return s;
}

// Matches the listed codes as a whole, and otherwise by the leading nine digits 401110000 or the
// leading six 401120. So 4011100003 and 4011201000 both pass.
bool IsShinaPkm347_02062020_AvtoUtlSbor(const QString& G33) {
    static const QStringList codes = {QStringLiteral("4012110000"), QStringLiteral("4012120000"),
                                      QStringLiteral("4012200009"), QStringLiteral("4012902000"),
                                      QStringLiteral("4011900000")};
    return codes.contains(G33) || G33.left(9) == QLatin1String("401110000") ||
           G33.left(6) == QLatin1String("401120");
}

} // namespace CustFun
