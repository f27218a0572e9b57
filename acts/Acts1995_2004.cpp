// Members of the acts of 1995 to 2004 whose rules the template cannot say: the three lists of
// technological equipment, the ecological list A without a check of its own, and the aluminium
// powders whose codes precede the substitution prefix.

#include "acts/ActMemberNames.h"
#include "acts/Acts1995_2014.h"

#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/ActTemplate.h"
#include "acts/SotFunMatchers.h"
#include "foundation/ptStrFun.h"

namespace acts {

namespace {

// Key of the equipment member. tehnOborud looks its descriptor up under this name, and
// RegisterActs1995_2004 registers the builder under the same one.
const QString kTehnOborud = acts::builders::StrForCheckIsTehnOborud;

// Period 1 (before 20.03.2013): whole texts by the form asked for.
const QString kTehn2008Html = QStringLiteral(
    "Товар попадает в <A HRef=RQ006669.htm#переч>Перечень</A> технологического оборудования, комплектующих "
    "изделий и запасных частей, освобождаемых при ввозе на территорию РУз от уплаты импортной таможенной "
    "пошлины и налога на добавленную стоимость, утверждённый Постановлением  <A HRef=RQ006669.htm>МЭ № 52, "
    "МФ № 46, МВЭСИТ № ЭГ-01/19-2784, ГТК РУз № 01-02/8-38 от 02.05.2008 г.,</A>  и зарегистрированный МЮ № "
    "1802 от 03.05.2008 г.<BR>Льготы по уплате таможенных платежей распространяются на комплектующие изделия "
    "и запасные части при условии, что они поставляются в комплекте к технологическому оборудованию в "
    "соответствии с контрактом (договором)<BR>Внимание!!! <BR>Данный Перечень сам по себе не предоставляет "
    "никаких льгот по таможенным платежам, а лишь конкретизирует номенклатуру технологического оборудования "
    "на которую распространяются льготы, ныне действующего законодательства РУз");
// Same wording as the HTML form, with CR LF where that has BR tags. Both are complete sentences
// with no place for notes, which fits the period: its check matches an undated list and leaves the
// notes empty.
const QString kTehn2008Text = QStringLiteral(
    "Товар попадает в Перечень технологического оборудования, комплектующих изделий и запасных частей, "
    "освобождаемых при ввозе на территорию РУз от уплаты импортной таможенной пошлины и налога на "
    "добавленную стоимость, утверждённый Постановлением МЭ № 52, МФ № 46, МВЭСИТ № ЭГ-01/19-2784, ГТК РУз № "
    "01-02/8-38 от 02.05.2008 г., и зарегистрированный МЮ № 1802 от 03.05.2008 г.\r\nЛьготы по уплате "
    "таможенных платежей распространяются на комплектующие изделия и запасные части при условии, что они "
    "поставляются в комплекте к технологическому оборудованию в соответствии с контрактом "
    "(договором)\r\nВнимание!!!\r\nДанный Перечень сам по себе не предоставляет никаких льгот по таможенным "
    "платежам, а лишь конкретизирует номенклатуру технологического оборудования на которую распространяются "
    "льготы, ныне действующего законодательства РУз");

// Period 2 (20.03.2013 to 03.06.2021): the pieces after the notes, by form.
const QString kTehn2013Html =
    QStringLiteral(" попадает в <A HRef=RQ011896.htm#прил>Перечень</A>") +
    QStringLiteral(" технологического оборудования,") +
    QStringLiteral(" комплектующих изделий и запасных частей, освобождаемых") +
    QStringLiteral(" при ввозе на территорию РУз от уплаты импортной таможенной") +
    QStringLiteral(" пошлины и налога на добавленную стоимость,") +
    QStringLiteral(" утверждённый Постановлением  <A HRef=RQ011896.htm>МЭ № 21, МФ № 16,") +
    QStringLiteral(" МВЭСИТ № 3-02, ГТК РУз № 01-02/8-44 от 02.05.2008 г.,</A> ") +
    QStringLiteral(" и зарегистрированный МЮ № 2436 от 20.03.2013 г.<BR>") +
    QStringLiteral("Льготы по уплате таможенных платежей распространяются на") +
    QStringLiteral(" комплектующие изделия и запасные части при условии, что они") +
    QStringLiteral(" поставляются в комплекте к технологическому оборудованию в") +
    QStringLiteral(" соответствии с контрактом (договором)<BR>") + QStringLiteral("Внимание!!! <BR>") +
    QStringLiteral("Данный Перечень сам по себе не предоставляет никаких") +
    QStringLiteral(" льгот по таможенным платежам, а лишь конкретизирует номенклатуру") +
    QStringLiteral(" технологического оборудования на которую распространяются") +
    QStringLiteral(" льготы, ныне действующего законодательства РУз");
// Continues a sentence: tehnOborud puts "Товар " and the bracketed notes in front, hence the
// leading blank and the lower-case start.
const QString kTehn2013Text =
    QStringLiteral(" попадает в Перечень технологического оборудования,") +
    QStringLiteral(" комплектующих изделий и запасных частей, освобождаемых") +
    QStringLiteral(" при ввозе на территорию РУз от уплаты импортной таможенной") +
    QStringLiteral(" пошлины и налога на добавленную стоимость,") +
    QStringLiteral(" утверждённый Постановлением  <A HRef=RQ011896.htm>МЭ № 21, МФ № 16,") +
    QStringLiteral(" МВЭСИТ № 3-02, ГТК РУз № 01-02/8-44 от 02.05.2008 г.,</A> ") +
    QStringLiteral(" и зарегистрированный МЮ № 2436 от 20.03.2013 г.") + QStringLiteral("\r\n") +
    QStringLiteral("Льготы по уплате таможенных платежей распространяются на") +
    QStringLiteral(" комплектующие изделия и запасные части при условии, что они") +
    QStringLiteral(" поставляются в комплекте к технологическому оборудованию в") +
    QStringLiteral(" соответствии с контрактом (договором)") + QStringLiteral("\r\n") +
    QStringLiteral("Внимание!!! ") + QStringLiteral("\r\n") +
    QStringLiteral("Данный Перечень сам по себе не предоставляет никаких") +
    QStringLiteral(" льгот по таможенным платежам, а лишь конкретизирует номенклатуру") +
    QStringLiteral(" технологического оборудования на которую распространяются") +
    QStringLiteral(" льготы, ныне действующего законодательства РУз");

// An unknown name yields a shared empty descriptor, so callers can bind a reference without
// testing for null. It is static because the reference outlives the call. Its windows have no
// bounds and its check name and record are empty.
const MemberDescriptor& member(const QString& builder) {
    static const MemberDescriptor none;
    const MemberDescriptor* d = Registry::instance().member(builder);
    return d ? *d : none;
}

// The record of the list in force: the descriptor's record with its dated variants applied.
CustType::TTnvedCodeInfoRec recordOn(const MemberDescriptor& d, TDateTime date, const QString& GoodKod) {
    CustType::TTnvedCodeInfoRec rec = MakeRecord(d.Record, GoodKod);
    // Later variants win: each hit rebuilds the whole record, so if two windows hold the date, the
    // second one's constants remain. Variants that replace only payments, text or layout change
    // nothing here.
    for (const RecordVariant& v : d.Variants)
        if (InWindow(v.Window, date) && v.ReplacesRecord)
            rec = MakeRecord(v.Record, GoodKod);
    return rec;
}

// Aluminium powders: the codes of the period, the substitution prefix, then the permit rule.
struct AluminiumText {
    // The first day is inclusive. No last day is stored: a period ends where the entry listed
    // before it begins.
    int fromYear, fromMonth, fromDay; // first day of the period
    QString Head;
    QString Tail;
};

// Walks the template's steps by hand, because here the list of codes stands before the
// substitution prefix, while the template opens with its lead-in. An empty result means that no
// record was appended, or that the asked form returns no text.
QString aluminium(const BuildContext& ctx) {
    // Newest period first, since the search takes the first entry whose first day has been
    // reached. 01.01.2006 fails 07.05.2008 and takes the 2004 entry with nine-digit codes;
    // 01.01.2009 takes the ten-digit one at once. In ascending order the 2004 entry would catch
    // both dates.
    static const AluminiumText texts[] = {
        {2008, 5, 7,
         QStringLiteral("Ввоз на территорию Республики Узбекистан порошков и чешуек алюминиевых (коды ТН ВЭД "
                        "7603 10 000 0, 7603 20 000 0) "),
         QStringLiteral(" осуществляется только по разрешениям выдаваемым") +
             QStringLiteral(" Министерством внутренних дел РУз  на основании") +
             QStringLiteral(" обоснованных заявок предприятий-потребителей.<BR>") +
             QStringLiteral("Смотри <A HRef=RQ002446.htm> пункт 2 ПКМ № 213 от 06.05.2004 г.</A>")},
        {2004, 5, 6,
         QStringLiteral("Ввоз на территорию Республики Узбекистан порошков и чешуек алюминиевых (коды ТНВЭД "
                        "7603 10 000, 7603 20 000) "),
         QStringLiteral(" осуществляется только по разрешениям выдаваемым") +
             QStringLiteral(" Министерством внутренних дел РУз  на основании") +
             QStringLiteral(" обоснованных заявок предприятий-потребителей.<BR>") +
             QStringLiteral("Смотри <A HRef=RQ002446.htm> пункт 2 ПКМ № 213 от 06.05.2004 г.</A>")},
    };
    const MemberDescriptor& d = member(acts::builders::StrForCheckPkm213_06052004);
    const TDateTime date = ctx.Date;
    // Outside the builder's window nothing is matched and nothing is appended.
    if (!InWindow(d.BuilderWindow, date))
        return {};
    const AluminiumText* text = nullptr;
    // The test of text keeps the first hit; without it the older entry would overwrite the newer
    // one on later dates.
    for (const AluminiumText& t : texts)
        if (!text && date >= SysUtils::EncodeDate(t.fromYear, t.fromMonth, t.fromDay))
            text = &t;
    CheckOut out;
    // The order matters: a date before 06.05.2004 has no text, so the check is not run, and past
    // this point text can be dereferenced.
    if (!text || !CallCheck(d.Check, date, ctx.GoodKod, out))
        return {};
    CustType::TTnvedCodeInfoRec rec = MakeRecord(d.Record, ctx.GoodKod);
    // The record gets the HTML whatever form was asked for; only the returned string is converted.
    // The notes in out.Prim do not enter this text.
    rec.InfoStr = text->Head + SubstPrefix(out) + text->Tail;
    // Must come before AddAct, which takes over the record and its InfoStr.
    const QString result = TextByForm(rec.InfoStr, ctx);
    ctx.AddAct(std::move(rec));
    return result;
}

// Ecological list A has no check routine: its builder matches the table itself.
QString ecologicalListA(const BuildContext& ctx) {
    const MemberDescriptor& d = member(acts::builders::StrForCheckPKM151_19042000_A);
    // Stands in for the registered check that RunTemplate would otherwise be given. It takes the
    // table name from the descriptor and leaves the match's values in out, from which the template
    // builds the prefix and notes. Capturing d by reference is enough, as the lambda is used
    // during this call.
    return RunTemplate(d, ctx, [&d](TDateTime date, const QString& code, CheckOut& out) {
        return SotFun::MatchFallback(DescribedTableRows<tables::TDDMinMaxKodePrimRec>(d.Table), code, date,
                                     out);
    });
}

// Three periods, split at 20.03.2013 and 04.06.2021. The last goes through the template; the
// earlier two choose a ready text by form and append the record themselves.
QString tehnOborud(const BuildContext& ctx) {
    const TDateTime date = ctx.Date;
    const auto check = [](TDateTime d, const QString& code, CheckOut& out) {
        return SotFun::CheckIsTehnOborud(d, code, out.SubstCode, out.SubstTnved, out.Prim, out.StartDate,
                                         out.EndDate);
    };
    const MemberDescriptor& d = member(kTehnOborud);
    // This date and 20.03.2013 below must agree with those in CheckIsTehnOborud. If one side moves
    // alone, the text names a different list from the one the code was matched in.
    if (date >= SysUtils::EncodeDate(2021, 6, 4))
        return RunTemplate(d, ctx, check);
    CheckOut out;
    if (!check(date, ctx.GoodKod, out))
        return {};
    // Before 04.06.2021 the text is written for each form; the record keeps the text returned.
    QString result;
    if (date < SysUtils::EncodeDate(2013, 3, 20)) {
        // Any other form gives an empty string, yet the finding is still appended, with an empty
        // InfoStr.
        result = ctx.TypeRetInfo == CustType::gisHtmlString   ? kTehn2008Html
                 : ctx.TypeRetInfo == CustType::gisTextString ? kTehn2008Text
                                                              : QString();
    } else if (ctx.TypeRetInfo == CustType::gisHtmlString || ctx.TypeRetInfo == CustType::gisTextString) {
        // Only the notes are taken from the match; the earlier-edition code and its name are not
        // shown in this period's text.
        result = QStringLiteral("Товар ") +
                 ptStrFun::AddedBrasketsIfStringNotEmpty(out.Prim, QStringLiteral("["), QStringLiteral("]")) +
                 (ctx.TypeRetInfo == CustType::gisHtmlString ? kTehn2013Html : kTehn2013Text);
    }
    // Uses the dated variants, not just the base record, because the act cited depends on the
    // date.
    CustType::TTnvedCodeInfoRec rec = recordOn(d, date, ctx.GoodKod);
    // Unlike the aluminium record, this one depends on TypeRetInfo: a plain-text request stores
    // plain text. ListOnly is not consulted, as the record needs the text anyway.
    rec.InfoStr = result;
    ctx.AddAct(std::move(rec));
    return result;
}

} // namespace

// Ties names to the routines above. Only the equipment check is registered here: the aluminium
// builder calls its check by the descriptor's name, and list A matches inline.
void RegisterActs1995_2004(Registry& r) {
    r.addCheck(acts::checks::CheckIsTehnOborud, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckIsTehnOborud(d, code, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate, o.EndDate);
    });
    r.addBuilder(acts::builders::StrForCheckIsTehnOborud, tehnOborud);
    r.addBuilder(acts::builders::StrForCheckPkm213_06052004, aluminium);
    r.addBuilder(acts::builders::StrForCheckPKM151_19042000_A, ecologicalListA);
}

} // namespace acts

namespace SotFun {

// Picks the list in force on CDate and looks the code up in it. The out-parameters are passed on
// to the matcher for the two dated tables; before 20.03.2013 they stay as the caller handed them,
// so pass empty strings.
bool CheckIsTehnOborud(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                       QString& Prim, QString& StartDate, QString& EndDate) {
    if (CDate < SysUtils::EncodeDate(2013, 3, 20)) {
        // Both ends of a range are inclusive and compared as text, which follows numeric order
        // only for codes of equal length. For example, "8401" sorts before "8401100000" and so
        // falls outside a range starting there.
        for (const tables::TMinMaxKodeRec& r : acts::UndatedList(tables::ArrImp::ArrMU1802_03052008))
            if (r.MinKod <= GoodKod && GoodKod <= r.MaxKod)
                return true;
        return false;
    }
    if (CDate <= SysUtils::EncodeDate(2021, 6, 3))
        return CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(tables::ArrImp::ArrMU2436_20032013), GoodKod,
                                              CDate, SubstCode, SubstTnved, Prim, StartDate, EndDate);
    // Reached only by a value with a time of day on 03.06.2021: noon that day is past the bound
    // above but before 04.06.2021, and gives no match. Whole dates go to one of the two tables.
    if (CDate < SysUtils::EncodeDate(2021, 6, 4))
        return false;
    return CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(tables::ArrImp::ArrPkm352_04062021), GoodKod,
                                          CDate, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

} // namespace SotFun
