/*
 * Builds the payment lines of the goods card: customs fee, VAT, and levies on import and export.
 * Functions return the short text, while the levy functions also leave an edit text and a longer
 * memo text in CustVars. For import, ShowPaySborImportInfo clears the shared results and picks a
 * rule set by date; the older one collects records in ArrSborNaImportRec and turns them into
 * texts. DateOfCalc, ArrTnvedCodeInfoRec and ArrAllSubstCodes are read from CustVars, so they must
 * be current before the calls.
 */
#include "tariff/goodscard/CustFunGoodLines.h"

#include "acts/ActServices.h"
#include "acts/CustFunActs.h"
#include "foundation/CustConst.h"
#include "foundation/CustVars.h"
#include "foundation/ptHtmlFun.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/rates/CalcPayFee.h"
#include "tariff/rates/CustFunAvto.h"
#include "tariff/rates/CustFunCars.h"

using namespace CustType;
using SysUtils::FloatToStr;
using SysUtils::TryStrToDate;

namespace CustFun {

namespace {

const QString NoSbor = QStringLiteral("Без сборов");
const QString SeeButton = QStringLiteral("Смотри информацию по кнопке справа");

TDateTime day(const QString& s) {
    TDateTime d = 0;
    TryStrToDate(s, d);
    return d;
}

// Adds one levy to the shared list; sborImportBefore01082020 later counts these records to decide
// what to show.
void appendSbor(double rate, const QString& editStr, const QString& memoStr) {
    TSborNaImportRec r;
    r.NeedSbor = true;
    r.Rate = rate;
    r.EditStr = editStr;
    r.MemoStr = memoStr;
    CustVars::ArrSborNaImportRec.push_back(r);
}

// The return values of the two checks are ignored: each appends at most one record, and the size
// of the list decides. Without a record only the return value says there is no levy, and the two
// shared strings stay as the caller cleared them.
QString sborImportBefore01082020(const QString& TradeCountryKod, const QString& OrCountryKod,
                                 const QString& GoodKod, TRegimType RegimType, TDateTime CalcDate) {
    GetStr76PayInfo(TradeCountryKod, OrCountryKod, GoodKod, RegimType);
    GetStrUkrainaSborInfo(RegimType, OrCountryKod, GoodKod, CalcDate);
    const auto& list = CustVars::ArrSborNaImportRec;
    if (list.empty())
        return NoSbor;
    if (list.size() == 1) {
        CustVars::SborNaImportStrForEdit = list.front().EditStr;
        CustVars::SborNaImportStrForMemo = list.front().MemoStr;
        return CustVars::SborNaImportStrForEdit;
    }
    // With two levies the edit line has no room for both, so it points to the button and the memo
    // carries both texts.
    CustVars::SborNaImportStrForEdit = SeeButton;
    // Appends to the memo, which relies on ShowPaySborImportInfo having cleared it.
    for (const TSborNaImportRec& r : list)
        CustVars::SborNaImportStrForMemo += r.MemoStr + QStringLiteral("<br><br>");
    return SeeButton;
}

QString sborImportFrom01082020(const QString& GoodKod, TDateTime CalcDate) {
    if (CalcPay::IsAvtoUtilSborKod(GoodKod)) {
        const auto& chain = CustVars::ArrAllSubstCodes;
        // The goods code itself is used when no chain was built or when the first chain entry has
        // no 2017 code.
        const QString subst = chain.empty() ? GoodKod : GetSubstOrCode(chain.front().Cod2017, GoodKod);
        // The selection has to come before the text is made: GetStringForArrAvtoUtilSborItem takes
        // no arguments, so nothing here hands it the match directly.
        SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor(GoodKod, subst, CalcDate, QString(), false, false);
        const QString t = GetStringForArrAvtoUtilSborItem();
        if (!t.isEmpty()) {
            CustVars::SborNaImportStrForEdit = SeeButton;
            CustVars::SborNaImportStrForMemo = t;
            return SeeButton;
        }
    }
    // Reached for codes outside the vehicle levy and also for codes inside it whose text came out
    // empty.
    CustVars::SborNaImportStrForEdit = NoSbor;
    CustVars::SborNaImportStrForMemo = NoSbor;
    return NoSbor;
}

} // namespace

QString GetRate10InfoString(const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                            bool IsUp5707_10042019, bool IsHlopokForExport, bool IsVvozValuta,
                            const QString& GtdDate) {
    // The call leaves its result in CustVars::Rate10Rec, which is read right after it.
    CalcPay::GetRate10_01012000(Regim, GoodKod, IsKomplectDevice, IsUp5707_10042019, IsHlopokForExport,
                                IsVvozValuta, GtdDate);
    const TRate10Rec& r = CustVars::Rate10Rec;
    // Type 1 is a percentage, so a rate of 5 gives "5 %". Type 2 is an amount per unit, built from
    // EkoRate, KindRate and EkoEI. Other types give an empty string.
    if (r.CalcType == 1)
        return FloatToStr(r.Rate) + QStringLiteral(" %");
    if (r.CalcType == 2)
        return FloatToStr(r.EkoRate) + QLatin1Char(' ') + r.KindRate + QStringLiteral(" за ") + r.EkoEI;
    return QString();
}

// Starts with the general rate and adds a line for each dated row that covers GtdDate and fits the
// regime. IsHtml changes only the line separator.
QString GetRate10InfoMemo(const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                          bool IsUp5707_10042019, bool IsHlopokForExport, bool IsVvozValuta,
                          const QString& GtdDate, bool IsHtml) {
    const QString sep = IsHtml ? QStringLiteral("<BR>") : QStringLiteral("\r\n");
    QString s = QStringLiteral("Ставка таможенных сборов ") +
                GetRate10InfoString(Regim, GoodKod, IsKomplectDevice, IsUp5707_10042019, IsHlopokForExport,
                                    IsVvozValuta, GtdDate);
    const auto dateError = [] { platform::ui::showMessage(QStringLiteral("Error in GetRate10InfoMemo !")); };
    TDateTime d = 0;
    if (!TryStrToDate(GtdDate, d)) {
        // Every row would fail on the same date: one message is enough.
        dateError();
        return s;
    }
    for (const TRate10DateRec& r : TariffTables::ArrRate10Date()) {
        TDateTime from = 0;
        TDateTime to = 0;
        if (!TryStrToDate(r.SDate, from) || !TryStrToDate(r.EDate, to)) {
            dateError();
            // A row with an unreadable date is reported and skipped; the remaining rows are still
            // checked.
            continue;
        }
        // Both dates are inclusive. The row's regime only has to occur somewhere within Regim, and
        // the isEmpty test is needed because contains() is true for an empty string, which would
        // make such a row fit every regime.
        if (from <= d && d <= to && !r.Regim.isEmpty() && Regim.contains(r.Regim))
            s += sep + QStringLiteral("Для режима ") + r.Regim + QStringLiteral(" ставка = ") +
                 FloatToStr(r.Rate) + QStringLiteral(" %");
    }
    return s;
}

// Only the declaration type decides; the goods code has no influence.
bool CheckIsNeedNDS(const QString& /*GoodKod*/, const QString& G1Name) {
    return G1Name == QStringLiteral("ИМ");
}

QString ShowPay29Info(const QString& GoodKod, const QString& G1Name) {
    if (!CheckIsNeedNDS(GoodKod, G1Name))
        return QStringLiteral("Без НДС");
    QString s = FloatToStr(GetStavkaNDS(true, CustVars::DateOfCalc, 15)) + QStringLiteral(" %");
    // The privilege mark is added to the rate and does not change the rate shown.
    if (IsLgotaExistsInArrTnvedCodeInfoRec(Pay29))
        s += QStringLiteral("  ") + QStringLiteral(" (есть льготы)");
    return s;
}

QString ShowPaySborFfInfo(const QString& /*GoodKod*/, const QString& /*G1Name*/) {
    return NoSbor;
}

QString ShowPaySborImportInfo(const QString& TradeCountryKod, const QString& OrCountryKod,
                              const QString& GoodKod, TRegimType RegimType, TDateTime CalcDate) {
    // Results of the previous goods item are dropped first, since the helpers append to the list
    // and the memo.
    CustVars::ArrSborNaImportRec.clear();
    CustVars::SborNaImportStrForEdit.clear();
    CustVars::SborNaImportStrForMemo.clear();
    // 31.07.2020 still goes by the older rules, 01.08.2020 by the newer ones.
    if (CalcDate < day(QStringLiteral("01.08.2020")))
        return sborImportBefore01082020(TradeCountryKod, OrCountryKod, GoodKod, RegimType, CalcDate);
    return sborImportFrom01082020(GoodKod, CalcDate);
}

// Applies to import of non-food consumer goods bought through a neighbouring country but
// originating outside such countries. A record is appended only when all conditions hold.
QString GetStr76PayInfo(const QString& TradeCountryKod, const QString& OrCountryKod, const QString& GoodKod,
                        TRegimType RegimType) {
    const TDateTime d = CustVars::DateOfCalc;
    // The start date is inside the period and the end date is outside it. The date compared is
    // CustVars::DateOfCalc, not a parameter, unlike in GetStrUkrainaSborInfo.
    if (!(day(CustConst::StartCalc76Date) <= d && d < day(CustConst::EndCalc76Date)) || RegimType != rgtImp ||
        !CheckIsNearCountry(TradeCountryKod) || CheckIsNearCountry(OrCountryKod))
        return NoSbor;
    QString note;
    bool food = false;
    // The list check also reports whether the goods are food, and food is exempt from this levy.
    if (!SotFun::IsGoodInListPotrebTovarov(d, GoodKod, note, food) || food)
        return NoSbor;
    const QString result = FloatToStr(CustConst::Stavka76) + QStringLiteral(" %");
    appendSbor(
        CustConst::Stavka76, result,
        QStringLiteral("Согласно <a href=\"RQ004260.htm\">ПКМ РУз № 425 от 04.12.2002 г.</a> \"О мерах по "
                       "дальнейшему совершенствованию регулирования импорта потребительских товаров\" с 1 "
                       "января 2003 года уплачивается таможенный сбор в размере 20 процентов на импорт "
                       "непродовольственных потребительских товаров, произведенных в третьих странах и "
                       "реэкспортируемых для коммерческой деятельности юридическими и физическими лицами в "
                       "Республику Узбекистан с территорий сопредельных государств."));
    return result;
}

QString GetStrUkrainaSborInfo(TRegimType RegimType, const QString& G34, const QString& G33,
                              TDateTime CalcDate) {
    // Here both end dates are inside the period, and the country of origin is G34.
    if (RegimType != rgtImp || G34 != QLatin1String("804") || CalcDate < day(CustConst::UkrainaSborDate[0]) ||
        CalcDate > day(CustConst::UkrainaSborDate[1]))
        return NoSbor;
    // Compares the first two digits as text, which agrees with numeric order as both sides have
    // two characters: group 24 gives 10 percent, group 25 gives 5.
    const int rate = G33.left(2) < QLatin1String("25") ? 10 : 5;
    const QString result = QString::number(rate) + QStringLiteral("% от таможенной стомости");
    appendSbor(
        rate, result,
        QStringLiteral("Согласно <a href=\"RQ022665.htm\">ПКМ РУз № 165 от 20.06.2015 г.</a> при импорте "
                       "товаров происходящих из Украины уплачивается дополнительный сбор в размере ") +
            QString::number(rate) + QStringLiteral("% от таможенной стомости товара."));
    return result;
}

QString GetSborExportInfoString(TTypeGoodInfoString Kuda) {
    // Set in advance, so the early return without a levy leaves no texts from an earlier item.
    CustVars::SborNaExportStrForEdit = NoSbor;
    CustVars::SborNaExportStrForMemo = NoSbor;
    QString joined;
    bool found = false;
    for (const TTnvedCodeInfoRec& e : CustVars::ArrTnvedCodeInfoRec) {
        // An entry counts when marked as an export levy, or when marked as a general levy and its
        // regimes include export.
        const bool levy = e.SpecialTypeSet.contains(stSborExp) ||
                          (e.RegimTypeSet.contains(rtExp) && e.SpecialTypeSet.contains(stSbor));
        if (!levy)
            continue;
        // The flag is used instead of testing joined for emptiness, because an entry with an empty
        // InfoStr still counts as found.
        if (found)
            joined += QStringLiteral("<br><br>");
        joined += e.InfoStr;
        found = true;
    }
    if (!found)
        return NoSbor;
    // Both shared texts are set whatever Kuda asks for; Kuda only selects the returned form, and
    // values other than the two tested get the memo without HTML tags.
    CustVars::SborNaExportStrForEdit = SeeButton;
    CustVars::SborNaExportStrForMemo = QStringLiteral("<H3>Информация по сбору на экспорт</H3>") + joined;
    if (Kuda == gisGoodInfoTEdit)
        return CustVars::SborNaExportStrForEdit;
    if (Kuda == gisHtmlString)
        return CustVars::SborNaExportStrForMemo;
    return ptHtmlFun::DeleteHtmlTegsFromString(CustVars::SborNaExportStrForMemo);
}

} // namespace CustFun
