/*
 * Registers four builders whose rules need more than a goods code and a date, and offers their
 * checks and texts as plain functions too. Two of them, for consumer goods and for the free-trade
 * exceptions, compose the HTML and the record themselves and end in appendFinding, which adds the
 * record to the context's list and returns the text in the asked form. The other two hand a check
 * that also reads the context's G1Name or countries to RunTemplate. Descriptors are looked up when
 * a builder runs, not when it is registered.
 */
#include "acts/ActMemberNames.h"
#include "acts/Acts1995_2014.h"

#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/ActServices.h"
#include "acts/ActTemplate.h"
#include "acts/CodeInRange.h"
#include "platform/ui/Ui.h"

namespace acts {

namespace {

constexpr const auto& kCutFreeZone = tables::ArrProtIzjtii::ArrGoodsCutFromFreeZona;

// A bound of a free-trade row: its date, or 01.01.2000 after telling the user that it names no day.
TDateTime freeZoneBound(const tables::Date& date, const QString& message) {
    if (date.named())
        return date.Day;
    platform::ui::showMessage(message);
    return SysUtils::EncodeDate(2000, 1, 1);
}

// The protocol of one neighbouring state: its text and the fields of its record.
struct FreeZoneProtocol {
    const char* Country;
    QString Html;
    QString DocNo;
    QString DocDate;
    QString DocTitle;
    QString DocRef;
};

// The country is compared as text with the codes below, so it must be spelled exactly, as in
// "643". The result points into a static array and stays valid; null means that the country has no
// protocol here, which freeZoneFinding allows for.
const FreeZoneProtocol* freeZoneProtocol(const QString& country) {
    static const FreeZoneProtocol protocols[] = {
        {"643",
         QStringLiteral(
             "Товар попадает под протокол об изъятии из режима свободной торговли между Республикой "
             "Узбекистан и Российской Федерацией.<BR> Смотри <A HRef=rq000835.htm>Приложение №1</A> "
             "к <A HRef=rq000834.htm>Протоколу об изъятии из режима свободной торговли от "
             "13.01.1993г.</A>"),
         QStringLiteral("Приложение № 1 к Протоколу"), QStringLiteral("13.01.1993"),
         QStringLiteral(
             "Приложение № 1 к Протоколу об изъятии из режима свободной торговли от 13.01.1993 г."),
         QStringLiteral("RQ000835.htm")},
        {"804",
         QStringLiteral(
             "Товар попадает под изъятие из режима свободной торговли между Украиной и Республикой "
             "Узбекистан.<BR>Смотри <A HRef=RQ004041.htm>Протокол</A> об изъятиях из режима "
             "свободной торговли от 18.04.1997 года к <A HRef=RQ003040.htm>Соглашению</A> между "
             "Правительством РУз и Правительством Украины о свободной торговле от 22.12.1994 года и "
             "<A HRef=RQ004041.htm#прил1>Приложения № 1</A> и <A HRef=RQ004041.htm#прил2>№ 2</A> к "
             "нему"),
         QStringLiteral("Приложения № 1 и № 2 к Протоколу"), QStringLiteral("18.04.1997"),
         QStringLiteral(
             "Протокол об изъятиях из режима свободной торговли от 18.04.1997 года к Соглашению между "
             "Правительством РУз и Правительством Украины о свободной торговле от 22.12.1994 года и "
             "Приложения № 1 и № 2 к нему"),
         QStringLiteral("RQ004041.htm")},
        {"795",
         QStringLiteral(
             "Товар попадает под изъятие из режима свободной торговли между Туркменистаном и "
             "Республикой Узбекистан.<BR>Смотри <A HRef=RQ036017.htm>Протокол</A> об изъятиях из "
             "режима свободной торговли к <A HRef=RQ003629.htm>Соглашению</A> между Правительством "
             "РУз и Правительством Туркменистана об основных направлениях долгосрочного "
             "эторгово-экономического сотрудничества от 16 января 1996 года"),
         QStringLiteral("Приложения к Протоколу"), QStringLiteral("16.01.1996"),
         QStringLiteral("Протокол об изъятиях из режима свободной торговли к Соглашению между Правительством "
                        "Республики Узбекистан и Правительством Туркменистана об основных направлениях "
                        "долгосрочного торгово-экономического сотрудничества от 16 января 1996 года"),
         QStringLiteral("RQ036017.htm")},
        {"762",
         QStringLiteral(
             "Товар попадает в <a href=\"RQ034754.htm#прил2\">ПЕРЕЧЕНЬ</a> товаров, которые "
             "исключаются из режима свободной торговли и облагаются узбекской стороной импортными "
             "пошлинами при их поставке с таможенной территории Республики Таджикистан на "
             "таможенную территорию Республики Узбекистан.<br> Смотри <a "
             "href=\"RQ034754.htm\">ПРОТОКОЛ МЕЖДУ ПРАВИТЕЛЬСТВОМ РЕСПУБЛИКИ УЗБЕКИСТАН И "
             "ПРАВИТЕЛЬСТВОМ РЕСПУБЛИКИ ТАДЖИКИСТАН</a> ОБ ИЗЪЯТИЯХ ИЗ РЕЖИМА СВОБОДНОЙ ТОРГОВЛИ К "
             "СОГЛАШЕНИЮ МЕЖДУ ПРАВИТЕЛЬСТВОМ РЕСПУБЛИКИ УЗБЕКИСТАН И ПРАВИТЕЛЬСТВОМ РЕСПУБЛИКИ "
             "ТАДЖИКИСТАН О СВОБОДНОЙ ТОРГОВЛЕ ОТ 10 ЯНВАРЯ 1996 ГОДА.<br> Душанбе, 9 марта 2018 "
             "года"),
         QStringLiteral("Приложения к Протоколу № 2"), QStringLiteral("10.01.1996"),
         QStringLiteral("ПРОТОКОЛ МЕЖДУ ПРАВИТЕЛЬСТВОМ РЕСПУБЛИКИ УЗБЕКИСТАН И ПРАВИТЕЛЬСТВОМ РЕСПУБЛИКИ "
                        "ТАДЖИКИСТАН</a> ОБ ИЗЪЯТИЯХ ИЗ РЕЖИМА СВОБОДНОЙ ТОРГОВЛИ К СОГЛАШЕНИЮ МЕЖДУ "
                        "ПРАВИТЕЛЬСТВОМ РЕСПУБЛИКИ УЗБЕКИСТАН И ПРАВИТЕЛЬСТВОМ РЕСПУБЛИКИ ТАДЖИКИСТАН О "
                        "СВОБОДНОЙ ТОРГОВЛЕ ОТ 10 ЯНВАРЯ 1996 ГОДА."),
         QStringLiteral("RQ034754.htm")},
    };
    for (const FreeZoneProtocol& p : protocols)
        if (country == QLatin1String(p.Country))
            return &p;
    return nullptr;
}

} // namespace

std::span<const tables::TCutFreeZRec> CutFreeZoneTable() {
    return TableRows(kCutFreeZone);
}

// The rows are copied, so the caller's span may go away afterwards. They stand in for the table
// until replaced again or until ClearTableReplacements.
void ReplaceCutFreeZoneRows(std::span<const CustType::TCutFreeZRec> rows) {
    ReplaceRecords(kCutFreeZone, rows);
}

namespace {

// The finding of a member whose text and record its own code chose: appended to the context's
// list with the HTML text, returned in the asked form.
QString appendFinding(CustType::TTnvedCodeInfoRec rec, const QString& html, const BuildContext& ctx) {
    // The record keeps the HTML whatever form the context asks for; TextByForm shapes just the
    // returned text. InfoStr has to be set before rec is moved into the list.
    rec.InfoStr = html;
    ctx.AddAct(std::move(rec));
    return TextByForm(html, ctx);
}

// Gives a default descriptor for a builder that has none, so callers can read its fields without a
// null test. Both results are references to objects that outlive the call.
const MemberDescriptor& member(const QString& builder) {
    static const MemberDescriptor none;
    const MemberDescriptor* d = Registry::instance().member(builder);
    return d ? *d : none;
}

// The template of a member whose check needs more than the code and the date.
QString runWithCheck(const QString& builder, const BuildContext& ctx,
                     const std::function<bool(TDateTime, const QString&)>& check) {
    // The check's CheckOut is left untouched, so these members give the template no substitute
    // code, note or dates from their check.
    return RunTemplate(member(builder), ctx,
                       [&](TDateTime d, const QString& code, CheckOut&) { return check(d, code); });
}

// The consumer-goods finding of the context's code on CDate.
QString consumerGoodsFinding(const BuildContext& ctx, TDateTime CDate, QString& Prim, bool& pg) {
    // The list check and the edition windows go by CDate, which the caller may choose apart from
    // ctx.Date. For a code outside the list the result is empty and no record is added.
    if (!SotFun::IsGoodInListPotrebTovarov(CDate, ctx.GoodKod, Prim, pg))
        return {};
    // Prim is the caller's variable, so the caller gets it back with the brackets. Trim serves the
    // test alone: "x " becomes "(x )", and a Prim of blanks goes into the text as it is.
    if (!SysUtils::Trim(Prim).isEmpty())
        Prim = QStringLiteral("(") + Prim + QStringLiteral(")");
    // The edition in force on CDate gives the closing text and, from 12.08.2013, the record.
    const MemberDescriptor& d = member(acts::builders::StrForIsGoodInListPotrebTovarov);
    QString html = d.LeadIn + Prim + d.Text;
    CustType::TTnvedCodeInfoRec rec = MakeRecord(d.Record, ctx.GoodKod);
    // Each variant whose window holds CDate adds its closing text, in the descriptor's order.
    // Should several of them replace the record, the last one wins.
    for (const RecordVariant& v : d.Variants) {
        if (!InWindow(v.Window, CDate))
            continue;
        // The new record is made from the variant alone, so nothing of the earlier one is carried
        // over. InfoStr is not lost by this, as appendFinding fills it at the end.
        if (v.ReplacesRecord)
            rec = MakeRecord(v.Record, ctx.GoodKod);
        html += v.TextAfter;
    }
    return appendFinding(std::move(rec), html, ctx);
}

// The free-zone finding of the context's code for the country on CDate.
QString freeZoneFinding(const BuildContext& ctx, TDateTime CDate, const QString& CountryKod) {
    if (!SotFun::CheckGoodsCutFromFreeZona(CDate, ctx.GoodKod, CountryKod))
        return {};
    const FreeZoneProtocol* p = freeZoneProtocol(CountryKod);
    // The descriptor's record is the base; a protocol overwrites its four document fields and
    // leaves the rest.
    CustType::TTnvedCodeInfoRec rec =
        MakeRecord(member(acts::builders::StrForCheckGoodsCutFromFreeZona).Record, ctx.GoodKod);
    QString html;
    // A country that the table holds but the protocols do not still gets a record, with the
    // descriptor's document fields and an empty InfoStr.
    if (p) {
        html = p->Html;
        rec.DocNo = p->DocNo;
        rec.DocDate = p->DocDate;
        rec.DocTitle = p->DocTitle;
        rec.DocRef = p->DocRef;
    }
    return appendFinding(std::move(rec), html, ctx);
}

} // namespace

void RegisterActPredicatesOwnRules(Registry& r) {
    r.addBuilder(acts::builders::StrForIsGoodInListPotrebTovarov, [](const BuildContext& ctx) {
        // The note and the flag are out-values for callers of the SotFun function; the aggregator
        // needs just the text and the record, so they are dropped here.
        QString prim;
        bool pg = false;
        return consumerGoodsFinding(ctx, ctx.Date, prim, pg);
    });
    r.addBuilder(acts::builders::StrForCheckPay76Kordo, [](const BuildContext& ctx) {
        // The inner lambda holds ctx by reference, so it must not be kept beyond this call. It
        // takes the date and the code from the template and the rest from the context.
        return runWithCheck(acts::builders::StrForCheckPay76Kordo, ctx,
                            [&](TDateTime d, const QString& code) {
                                return SotFun::CheckIsNeedKordoPay76(d, code, ctx.G1Name, ctx.TradeCountryKod,
                                                                     ctx.OrCountryKod);
                            });
    });
    r.addBuilder(acts::builders::StrForCheckZapretOborudovania84_89ForExport, [](const BuildContext& ctx) {
        return runWithCheck(acts::builders::StrForCheckZapretOborudovania84_89ForExport, ctx,
                            [&](TDateTime d, const QString& code) {
                                // This check takes the date last and G1Name first, unlike the
                                // others here.
                                return SotFun::CheckZapretOborudovania84_89ForExport(ctx.G1Name, code, d);
                            });
    });
    // The country that decides is the trading one; the countries of origin and of dispatch play no
    // part.
    r.addBuilder(acts::builders::StrForCheckGoodsCutFromFreeZona,
                 [](const BuildContext& ctx) { return freeZoneFinding(ctx, ctx.Date, ctx.TradeCountryKod); });
}

} // namespace acts

namespace SotFun {

// Runs the builder's own finding for a code outside an aggregator run: the context is made from
// the code and the text form, and the date is passed beside it. Prim and pg are handed back to the
// caller.
QString StrForIsGoodInListPotrebTovarov(TDateTime CDate, const QString& GoodCode, QString& Prim, bool& pg,
                                        CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::consumerGoodsFinding(acts::SessionContext(GoodCode, TypeRetInfo), CDate, Prim, pg);
}

bool CheckZapretOborudovania84_89ForExport(const QString& G1Name, const QString& GoodKod, TDateTime CDate) {
    // The day 20.06.2018 is itself outside the rule. With G1Name "ЭК", a code starting with 8471
    // gives true on 19.06.2018 and false a day later.
    if (G1Name != QStringLiteral("ЭК") || CDate >= SysUtils::EncodeDate(2018, 6, 20))
        return false;
    static const QStringList chapters = {QStringLiteral("84"), QStringLiteral("85"), QStringLiteral("86"),
                                         QStringLiteral("87"), QStringLiteral("88"), QStringLiteral("89")};
    // The first two characters decide: "8471" gives "84" and is found, "9001" gives "90" and is
    // not. An empty or one-character code matches no chapter.
    return chapters.contains(GoodKod.left(2));
}

bool CheckGoodsCutFromFreeZona(TDateTime CDate, const QString& GoodKod, const QString& CountryKod) {
    // The first row that holds the day, the code and the country settles the answer. Both bounds
    // are worked out before the code and country are compared, so a row for another country can
    // also bring up the message about a missing day.
    for (const tables::TCutFreeZRec& row : acts::CutFreeZoneTable()) {
        const TDateTime s = acts::freeZoneBound(
            row.SDate, QStringLiteral("Error in Check SDate in CheckGoodsCutFromFreeZona!"));
        const TDateTime e = acts::freeZoneBound(
            row.EDate, QStringLiteral("Error in Check ESDate in CheckGoodsCutFromFreeZona!"));
        // Both end days belong to the period: a row from 01.01.2018 to 31.12.2018 holds on either
        // of them.
        if (s <= CDate && CDate <= e && CodeInRange(GoodKod, row.MinKod, row.MaxKod) &&
            row.CountryKod == CountryKod)
            return true;
    }
    return false;
}

// An empty result without a record means that no row matched. The country is given by the caller
// here, whereas the registered builder takes it from its context.
QString StrForCheckGoodsCutFromFreeZona(TDateTime CDate, const QString& GoodKod, const QString& CountryKod,
                                        CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::freeZoneFinding(acts::SessionContext(GoodKod, TypeRetInfo), CDate, CountryKod);
}

} // namespace SotFun
