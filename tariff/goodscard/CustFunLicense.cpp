/*
 * Decides whether a goods code needs a licence or a certificate on the date held in
 * CustVars::DateOfCalc, and writes the HTML that explains the answer. One table pairs each
 * certificate check with the builder of its text. The yes/no answer, the certificate section and
 * the report of absent names all walk that table, so a new row reaches all three. No function
 * takes a date, so DateOfCalc must be set before any of them is called. The two sections share the
 * list CustVars::SlLawInfo and return its whole text, which lets a caller join them by passing
 * ClearSl as false for the second.
 */
#include "tariff/goodscard/CustFunLicense.h"
#include "acts/ActMemberNames.h"

#include "acts/ActCheckCall.h"
#include "acts/ActRegistry.h"
#include "acts/Acts2025B.h"
#include "foundation/CustVars.h"
#include "foundation/KordoConst.h"
#include "foundation/ptStrFun.h"

#include <array>
#include <cstdint>
#include <iterator>

using SysUtils::EncodeDate;

namespace CustFun {

namespace {

// The two names are looked up separately, so either may be absent from the registry while the
// other is there.
struct TRequirementMember {
    acts::CheckName Check;
    acts::BuilderName Builder;
};

// The certificate lists, in the order they are asked and their texts are shown.
constexpr TRequirementMember SertificatMembers[] = {
    {acts::checks::CheckArrPkm122_28042011, acts::builders::StrForCheckArrPkm122_28042011},
    {acts::checks::CheckIsPKM379_30122012, acts::builders::StrForCheckIsPKM379_30122012},
    {acts::checks::CheckArrPkm43_30012021_A, acts::builders::StrForCheckArrPkm43_30012021_A},
    {acts::checks::CheckArrPkm43_30012021_B, acts::builders::StrForCheckArrPkm43_30012021_B},
    {acts::checks::CheckArrPkm43_30012021_V, acts::builders::StrForCheckArrPkm43_30012021_V},
    {acts::checks::CheckArrPkm43_30012021_G, acts::builders::StrForCheckArrPkm43_30012021_G},
    {acts::checks::CheckArrPkm43_30012021_Pr2, acts::builders::StrForCheckArrPkm43_30012021_Pr2},
    {acts::checks::CheckArrPkm43_30012021_Pr3, acts::builders::StrForCheckArrPkm43_30012021_Pr3},
    {acts::checks::CheckArrPkm43_30012021_Pr4, acts::builders::StrForCheckArrPkm43_30012021_Pr4},
    {acts::checks::CheckArrPkm65_29012018, acts::builders::StrForCheckArrPkm65_29012018},
    {acts::checks::CheckArrPkm502_14082024_Pr1P, acts::builders::StrForChecArrPkm502_14082024_Pr1P},
    {acts::checks::CheckArrPkm2_06012025Prl, acts::builders::StrForCheckArrPkm2_06012025Prl},
    {acts::checks::CheckArrPkm887_261224Prl, acts::builders::StrForCheckArrPkm887_261224Prl},
    {acts::checks::CheckArrPkm886_26122024Prl, acts::builders::StrForCheckArrPkm886_26122024Prl},
    {acts::checks::CheckArrPkm10_11012025Prl, acts::builders::StrForCheckArrPkm10_11012025Prl},
    {acts::checks::CheckArrPKM109_24022025, acts::builders::StrForCheckArrPKM109_24022025},
    {acts::checks::CheckArrPKM916_31122024_Pril3_1, acts::builders::StrForCheckArrPKM916_31122024_Pril3_1},
    {acts::checks::CheckArrPKM916_31122024_Pril3_2, acts::builders::StrForCheckArrPKM916_31122024_Pril3_2},
    {acts::checks::CheckArrPKM916_31122024_Pril3_3, acts::builders::StrForCheckArrPKM916_31122024_Pril3_3},
    {acts::checks::CheckArrPKM493_04082025_Pril2, acts::builders::StrForCheckArrPKM493_04082025_Pril2},
    {acts::checks::CheckArrPKM480_31072025_Pril1, acts::builders::StrForCheckArrPKM480_31072025_Pril1},
    {acts::checks::CheckArrPKM480_31072025_Pril3, acts::builders::StrForCheckArrPKM480_31072025_Pril3},
    {acts::checks::CheckArrPKM480_31072025_Pril4, acts::builders::StrForCheckArrPKM480_31072025_Pril4},
    {acts::checks::CheckArrPkm517_15082025_Pril1, acts::builders::StrForCheckArrPkm517_15082025_Pril1},
};

// Used by the licence decision, the licence section and the absence report, so all three ask for
// the same list under the same name.
const QString Pkm80Check = acts::checks::CheckArrPkm80_21022022_Pril30;

// Makes an owned string from a view, because the table keeps constant names while the lookups
// below are handed a QString.
QString s(QStringView t) {
    return t.toString();
}

// The checks of the certificate lists and the licence list, looked up by name again only after the
// registry changed: the card asks all of them on every refill. An absent check answers False.
struct TResolvedChecks {
    // Starts at the largest 64-bit value so that the first call sees a difference from the
    // registry's revision and fills the array.
    std::uint64_t Revision = ~std::uint64_t(0);
    // Runs parallel to SertificatMembers: index i here is row i there. The size is taken from the
    // table, so a new row needs no change here. An entry is null when the registry gave no check
    // for the name.
    std::array<const acts::CheckFn*, std::size(SertificatMembers)> Sertificat{};
};

// One static record serves every call and is refreshed in place. The pointers are borrowed from
// the registry, so go through this function each time instead of keeping a pointer across a
// registry change.
const TResolvedChecks& resolvedChecks() {
    static TResolvedChecks r;
    const acts::Registry& reg = acts::Registry::instance();
    // Tests for a difference, not for a larger number. If the record holds 5 and the registry says
    // 5, the pointers are reused; if it says 6, every name is looked up again.
    if (r.Revision != reg.revision()) {
        for (std::size_t i = 0; i < r.Sertificat.size(); ++i)
            r.Sertificat[i] = reg.check(s(SertificatMembers[i].Check.Name));
        // Stored after the loop: if a lookup throws, the old number stays and the next call
        // repeats the whole refresh.
        r.Revision = reg.revision();
    }
    return r;
}

// A null pointer ends the expression before the call. What the check writes to out is dropped,
// since only yes or no counts here.
bool holds(const acts::CheckFn* check, const QString& GoodKod) {
    acts::CheckOut out;
    return check && (*check)(CustVars::DateOfCalc, GoodKod, out);
}

// Asks a check by name on each call and hands the caller the substitute code, its text and the
// note. The start and end dates that the engine also returns are not passed on.
bool checkMember(const QString& name, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                 QString& Prim) {
    QString StartDate;
    QString EndDate;
    return acts::CheckByName(name, CustVars::DateOfCalc, GoodKod, SubstCode, SubstTnved, Prim, StartDate,
                             EndDate);
}

// The date bound is exclusive: 14.12.2017 still asks the list, while 15.12.2017 gives false
// without asking it.
bool licensedByUp1871(const QString& GoodKod) {
    return CustVars::DateOfCalc < EncodeDate(2017, 12, 15) && SotFun::CheckArrUP1871_10101997_Pr1(GoodKod);
}

// The text is the same for every goods code, so it is built once and handed out by reference.
const QString& sertificatClosingPassage() {
    static const QString text = QStringLiteral(
        "<b>Следующие документы либо вносили изменения в ПКМ № 43 от 30.01.2021 г. либо изменяли требования "
        "по "
        "сертификации для отдельных кодов товаров. Рекомендуется ознакомиться с ними для уточнения "
        "необходимости "
        "прохождения сертификации на данный товар:</b> <BR>"
        "Постановление Президента РУз <a href=\"RQ031464.htm\">№ ПП-5225 от 19.08.2021 г.</a> \"О "
        "дополнительных "
        "мерах по поддержке перевозчиков грузов автомобильным транспортом\"<BR>"
        "Постановление Кабинета Министров РУз <a href=\"RQ035523.htm\">№ 502 от 14.08.2024 г.</a> \"Об "
        "утверждении "
        "положения о государственной регистрации продукции и процедурах подтверждения соответствия\"<BR>"
        "Постановление Кабинета Министров РУз <a href=\"RQ035737.htm\">№ 727 от 01.11.2024 г.</a><BR>"
        "Постановление Кабинета Министров РУз <a href=\"RQ035822.htm\">№ 2 от 06.01.2025 г.</a> \"Об "
        "утверждении "
        "технического регламента о безопасности оборудования, используемого во взрывоопасных средах\"<BR>"
        "Постановление Кабинета Министров РУз <a href=\"RQ035823.htm\">№ 887 от 26.12.2024 г.</a> \"Об "
        "утверждении "
        "Технического регламента о безопасности аппаратов, работающих на газообразном топливе\"<BR>"
        "Постановление Кабинета Министров РУз <a href=\"RQ035826.htm\">№ 886 от 26.12.2024 г.</a> \"Об "
        "утверждении "
        "Технического регламента о безопасности аттракционов и Положения о порядке учета и ведения "
        "государственного реестра аттракционов\"<BR>"
        "Постановление Кабинета Министров РУз <a href=\"RQ035845.htm\">№ 10 от 11.01.2025 г.</a> \"Об "
        "утверждении "
        "Технического регламента о безопасности сельскохозяйственных и лесохозяйственных транспортных "
        "средств и "
        "машин, выпускаемых в обращение\"<BR>"
        "Постановление Кабинета Министров РУз <a href=\"RQ035989.htm\">№ 109 от 24.02.2025 г.</a> \"Об "
        "утверждении "
        "Технического регламента о безопасности упаковки и упаковочных средств\"");
    return text;
}

// Starts with a space and a verb because it finishes a sentence: FillLicenseLawInfo puts "Товар "
// and any code or note in front of it.
const QString& dangerousChemicalsPassage() {
    static const QString text = QStringLiteral(
        " является опасным химическим веществом, способным образовывать взрывоопасную смесь, и подпадает под "
        "действие Приложения № 30 <a href=\"RQ032092.htm#прил30\">к ПКМ РУз № 80 от 21.02.2022 г.</a>.<br> "
        "Экспорт, импорт, транзит, транспортировка, хранение и переработка таких веществ требуют прохождения "
        "разрешительных процедур и получения разрешений МЧС, МВД, ГТК, Комитета промышленной безопасности и "
        "других уполномоченных ведомств."
        " <b>Потребуется получение лицензии.</b><br>"
        "С 1 августа 2025 года лицензии на деятельность, связанную с взрывчатыми и ядовитыми веществами, "
        "выдаются по согласованию с Министерством по чрезвычайным ситуациям.");
    return text;
}

} // namespace

// Either list is enough. When the first one applies, the second is not asked.
bool CheckIsNeedLicense(const QString& GoodKod, const QString& /*G1Name*/) {
    if (licensedByUp1871(GoodKod))
        return true;
    // Needed only to satisfy checkMember. FillLicenseLawInfo asks the same check again when it
    // wants these texts.
    QString SubstCode;
    QString SubstTnved;
    QString Prim;
    return checkMember(Pkm80Check, GoodKod, SubstCode, SubstTnved, Prim);
}

QString ShowLicenseInfo(const QString& GoodKod, const QString& G1Name) {
    return CheckIsNeedLicense(GoodKod, G1Name) ? QStringLiteral("Требуется лицензия")
                                               : QStringLiteral("Лицензия не требуется");
}

bool CheckIsNeedSertificats(const QString& GoodKod, const QString& /*G1Name*/) {
    // Every list is asked, also after one has answered.
    bool need = false;
    // The call stands to the left of || so that it runs even when need is already true. With the
    // operands swapped, the loop would stop asking after the first hit. An earlier true survives
    // later false answers: true, false, false ends as true.
    for (const acts::CheckFn* check : resolvedChecks().Sertificat)
        need = holds(check, GoodKod) || need;
    return need;
}

QString ShowSertificatInfo(const QString& GoodKod, const QString& G1Name) {
    return CheckIsNeedSertificats(GoodKod, G1Name) ? QStringLiteral("Требуется сертификат")
                                                   : QStringLiteral("Сертификат не требуется");
}

QString ShowOtherInfo(const QString& /*GoodKod*/) {
    return QStringLiteral("Информация по кнопке справа");
}

// SertificatInfo is used as given and the decision is not made again, so it should come from the
// same code and date as this call. Every builder is called whatever its check would say; a
// requirement shows up here through the text its builder returns.
QString FillSertificatLawInfo(const QString& SertificatInfo, const QString& GoodKod, bool ClearSl) {
    TStringList& sl = CustVars::SlLawInfo;
    if (ClearSl)
        sl.Clear();
    // An exact comparison, letter case included. On this phrase the heading names the formatted
    // goods code; any other text becomes the heading itself.
    if (SertificatInfo == QStringLiteral("Смотри информацию по кнопке справа"))
        sl.Add(QStringLiteral("<b>Информация по сертификации товара ") + ptStrFun::FormatTNVEDKod(GoodKod) +
               QStringLiteral("</b><BR><BR>"));
    else
        sl.Add(QStringLiteral("<b>") + SertificatInfo + QStringLiteral("</b><BR><BR>"));
    QString t;
    for (const TRequirementMember& m : SertificatMembers) {
        const QString x = acts::CallBuilder(s(m.Builder.Name), GoodKod, CustType::gisHtmlString);
        ptStrFun::AppendS1RazdS2(t, KordoConst::Razdelitel, x);
        // The gap follows only a builder that returned text. If three builders give A, nothing and
        // B, two gaps are written, not three.
        if (!x.isEmpty())
            t += QStringLiteral("<BR><BR>");
    }
    // All the builders' texts go in as one entry, which is added even when it is empty.
    sl.Add(t);
    // The bound is inclusive: 01.05.2021 gets the passage and 30.04.2021 does not. It depends on
    // the date alone, so it also appears when no builder returned text.
    if (CustVars::DateOfCalc >= EncodeDate(2021, 5, 1))
        sl.Add(sertificatClosingPassage());
    return sl.Text();
}

// Repeats the two tests of CheckIsNeedLicense but asks both, so a code that is on both lists gets
// both explanations. LicenseInfo is only the heading; it must belong to the same code and date, or
// the heading and the reasons below it can disagree.
QString FillLicenseLawInfo(const QString& LicenseInfo, const QString& GoodKod, bool ClearSl) {
    TStringList& sl = CustVars::SlLawInfo;
    if (ClearSl)
        sl.Clear();
    sl.Add(QStringLiteral("<b>") + LicenseInfo + QStringLiteral("</b>"));
    sl.Add(QStringLiteral("<br><br>"));
    sl.Add(QStringLiteral(
        "Виды деятельности, подлежащие лицензированию определены <a href=\"RQ031329.htm\">Законом "
        "РУз № ЗРУ-701 от 14.07.2021 г.</A> \"О лицензировании, разрешительных и "
        "уведомительных процедурах\""));
    // The same predicate as in the decision, so the cut-off date for this paragraph cannot drift
    // from the one that decides the answer.
    if (licensedByUp1871(GoodKod)) {
        sl.Add(QStringLiteral("<BR><BR>"));
        sl.Add(QStringLiteral("Смотри <A HRef=rq004101.htm>Приложение № 1 к Указу Президента № 1871 от "
                              "10.10.1997г.</A>"));
    }
    QString SubstCode;
    QString SubstTnved;
    QString Prim;
    if (checkMember(Pkm80Check, GoodKod, SubstCode, SubstTnved, Prim)) {
        // When the check gave no substitute code, n is empty and the sentence has no bracket.
        // Otherwise it reads "Товар (через код соответствия ...) " followed by the note in square
        // brackets, if there is one, and the passage.
        const QString n = SubstCode.isEmpty()
                              ? QString()
                              : QStringLiteral("(через код соответствия <b>") +
                                    ptStrFun::FormatTNVEDKod(SubstCode) + QStringLiteral("</b> ") +
                                    SubstTnved + QStringLiteral(") ");
        sl.Add(QStringLiteral("<BR><BR>"));
        sl.Add(QStringLiteral("Товар ") + n +
               ptStrFun::AddedBrasketsIfStringNotEmpty(Prim, QStringLiteral("["), QStringLiteral("]")) +
               dangerousChemicalsPassage());
    }
    return sl.Text();
}

// Asks the registry directly instead of using the cached pointers, since the cache holds no
// builders. Names come out in table order, a row's check before its builder, and the licence check
// last. An empty result means that all of them were found.
QStringList AbsentRequirementMembers() {
    const acts::Registry& reg = acts::Registry::instance();
    QStringList absent;
    for (const TRequirementMember& m : SertificatMembers) {
        if (!reg.check(s(m.Check.Name)))
            absent << s(m.Check.Name);
        if (!reg.builder(s(m.Builder.Name)))
            absent << s(m.Builder.Name);
    }
    // Only a check is looked for here, because the text for this list is written in
    // FillLicenseLawInfo and has no builder. The older licence list is called as a plain function,
    // so it has no name to look up.
    if (!reg.check(Pkm80Check))
        absent << Pkm80Check;
    return absent;
}

} // namespace CustFun
