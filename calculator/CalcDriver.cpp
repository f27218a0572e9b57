#include "calculator/CalcDriver.h"

#include "acts/ActAggregator.h"
#include "calculator/CalcCP.h"
#include "calculator/CalcFigures.h"
#include "calculator/CalcPay.h"
#include "calculator/CalcPay10.h"
#include "calculator/CalcPay11.h"
#include "calculator/CalcPay20.h"
#include "calculator/CalcPay27.h"
#include "calculator/CalcPay29.h"
#include "calculator/CalcPay46.h"
#include "calculator/CalcPay79.h"
#include "calculator/CalculatorDialogs.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "foundation/ptDateFun.h"
#include "foundation/ptNumbFun.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunCars.h"
#include "tariff/rates/CustFunLgota.h"
#include "tariff/rates/CustFunRates.h"
#include "tariff/rates/SelLgota.h"

#include <optional>

namespace CalcDriver {

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using UGlVar::AppRec;

namespace {

// The inputs of one run, read once from the record the check has passed: the date parsed once and
// its text made once from it, the numbers and the vehicle count read once.
struct TRun {
    explicit TRun(const TCalcInput& in)
        : Date(ptDateFun::StrToDateOrNow(in.edG7b)), DateText(SysUtils::DateToStr(Date)), G1a(in.edG1a),
          G1b(in.edG1b), G1(G1a + G1b), G33(in.edG33), G11Kod(in.edG11Kod), G15Kod(in.edG15Kod),
          G34Kod(in.edG34Kod), G17Kod(in.edG17Kod), G37b(in.edG37b), G37c(in.edG37c), G36a(in.edG36a),
          CarYear(in.edCarYear), MinZp(Number(in.edMinZp)), G45(Number(in.edG45)), G23(Number(in.edG23)),
          G13(PerUnit(in.edG13, in.edG13Count)), Euro(PerUnit(in.edEuroRate, in.edEuroCount)),
          G38(Number(in.edG38)), CurrCount(Number(in.edG23Count)),
          WholeCount(SysUtils::StrToIntDef(in.edG23Count, 0)), NBPV(Number(in.edNBPV)),
          KYE20(Number(in.edKYE20)), KYE27(Number(in.edKYE27)), KolAvto(CalcDriver::KolAvto(in)),
          NBPVItem(in.rgNBPV), FizFace(in.cbxFizFace), Komercial(in.cbxIzKomercial),
          CompleteDevice(in.cbxIsCompleteDevice), Lekarstva(in.cbxIsLekarstva12) {}

    // A field that the input check has read as a number.
    static double Number(const QString& text) { return SysUtils::StrToFloatDef(text, 0); }
    // A rate for one unit of its currency: the rate divided by the number of units it is quoted
    // for, as for the contract currency; a count of 0 or less, which the check refuses, counts as 1.
    static double PerUnit(const QString& rate, const QString& count) {
        const double n = Number(count);
        return Number(rate) / (n > 0 ? n : 1);
    }

    TDateTime Date;
    QString DateText;
    QString G1a, G1b, G1;
    QString G33, G11Kod, G15Kod, G34Kod, G17Kod, G37b, G37c, G36a, CarYear;
    double MinZp, G45, G23;
    double G13, Euro; // the dollar's and the euro's rate for one unit
    double G38, CurrCount;
    int WholeCount; // the currency count as the calculators from 2021 take it
    double NBPV, KYE20, KYE27;
    int KolAvto;
    int NBPVItem;
    bool FizFace, Komercial, CompleteDevice, Lekarstva;
};

// The preference letter the payment keeps after its privilege step.
QString SelectedPref(const QString& current) {
    return CustFun::SelectPref(current, AppRec.LgotaPrefByDocType, AppRec.IsNeedLgotaAccept,
                               AppRec.WasShowWindowForThisPay, AppRec.SetPrefByLgotaDoc);
}

// The year of manufacture of a car, or of a vehicle a recycling fee row can apply to, when it reads
// as a year later than the calculation date's: such a vehicle would be of negative age, which no
// duty, excise or recycling fee row fits. Of other vehicles the year is not read.
std::optional<int> CarYearAfterDate(const QString& code, const QString& carYear, TDateTime date,
                                    bool feeCanApply) {
    if (!CustFun::IsAutoKode(code) && !feeCanApply)
        return std::nullopt;
    const std::optional<int> year = CustFun::ReadCarYear(carYear);
    if (!year || *year <= ptDateFun::GetYear(date))
        return std::nullopt;
    return year;
}

// Why the excise just calculated cannot be charged, or empty: its specific rate is in a currency
// the currency table lacks, which the calculator cannot convert to sums. The rate is named as the
// goods card names it.
QString UnknownExciseCurrency(const QString& code, const QString& dateText) {
    const CustType::TPay& excise = CustVars::GoodPay[PaySlots::ImportExcise];
    if (!(excise.EkoRate > 0) || !CustFun::IsUnknownCurrency(CustVars::GoodRec.EkoVal))
        return {};
    return u"Расчёт не может быть выполнен!\r\nСтавка акциза для кода "_s + code + u" на дату "_s + dateText +
           u": "_s + CustFun::GetStringFromArrCalcRate27Item(0) +
           u".\r\nАкциз по ставке в неизвестной валюте программа посчитать в сумах не может."_s;
}

bool Run(TCalcInput& input, const TRun& r, bool mapTo2017) {
    const TDateTime date = r.Date;
    const QString& dateText = r.DateText;

    UGlVar::TnvedKodNew.clear();
    UGlVar::TnvedKodOld.clear();
    AppRec.IsNeedLgotaAccept = false;
    CalcContext::SetDate(date);
    ClearResults();

    CustType::TCalcPayRec& rec = CustVars::CalcPayRec;
    rec.G1a = r.G1a;
    rec.G1b = r.G1b;
    rec.G1 = r.G1;
    rec.MinZp = r.MinZp;
    rec.G12Base = r.G45;
    const double nbpv = CustFun::GetNBPVVForDate(date, r.NBPVItem);

    const QString& g33 = r.G33;
    QString substCode = g33;
    const QString& carYear = r.CarYear;
    // The fee table rates a vehicle by its age: a year it cannot rate is refused first, when the
    // table decides rather than the number of base amounts the user types, and only where a fee row
    // can apply to the code, the regime, the power and the date.
    const auto feeCanApply = [&](const QString& code) {
        return CalcPay::AvtoUtilSborCanApply(rec.G1, date, code, r.KYE27);
    };
    const auto carYearRefused = [&](const QString& code) {
        if (AppRec.CalcAvtoUtilSbor || !feeCanApply(code))
            return false;
        const QString why = CalcPay::CarYearRefusalForAvtoUtilSbor(date, code, carYear);
        if (why.isEmpty())
            return false;
        platform::ui::showMessage(why);
        return true;
    };
    if (carYearRefused(g33))
        return false;
    if (!CustFun::Check_G31c(g33, carYear)) {
        platform::ui::showMessage(u"Неверно задана дата выпуска автомобиля!\rДата выпуска автомобиля должна "
                                  u"задаваться в формате \"гггг\"\rРасчёт не может быть выполнен!"_s);
        return false;
    }
    if (const std::optional<int> year = CarYearAfterDate(g33, carYear, date, feeCanApply(g33))) {
        platform::ui::showMessage(u"Неверно задана дата выпуска автомобиля!\r\"Год выпуска\" "_s +
                                  QString::number(*year) + u" позже даты расчёта "_s + dateText +
                                  u".\rРасчёт не может быть выполнен!"_s);
        return false;
    }

    // The earlier driver rates the duty and the recycling fee of a 2022 code by its 2017 code.
    bool substituted = false;
    if (mapTo2017 && CustFun::CheckSubstTnvedCode_2017_2022(date, g33)) {
        substituted = true;
        if (CustVars::ArrPodstanovkaKodaRec.size() > 1) {
            CustFun::SelectSubstCode();
            if (!UGlVar::TnvedKodOld.isEmpty())
                substCode = UGlVar::TnvedKodOld;
        } else {
            substCode =
                CustFun::GetNewOrSubstCodeTnved(g33, CustFun::GetFirstSubstTnvedCode_2017_2022(date, g33));
        }
    }

    if (substCode != g33 && carYearRefused(substCode))
        return false;

    // The calculation reads the act list only (its privileges, and the text an older act keeps in
    // its record in the plain form): the findings' texts are not made.
    CalcContext::SetActs(SotFun::CollectActList(CustType::rgtImp, substituted ? substCode : g33, rec.G1a,
                                                r.G11Kod, r.G34Kod, r.G15Kod, CustType::gisTextString));

    const double g45 = r.G45;
    const double g23 = r.G23;
    const double g13 = r.G13;
    const double euro = r.Euro;
    const double g38 = r.G38;
    const double currCount = r.CurrCount;
    const int wholeCount = r.WholeCount;
    const bool fizFace = r.FizFace;
    const bool komercial = r.Komercial;
    const bool completeDevice = r.CompleteDevice;
    const bool lekarstva = r.Lekarstva;
    const QString& g37b = r.G37b;
    const QString& g37c = r.G37c;
    const QString& g36a = r.G36a;
    const QString& g11Kod = r.G11Kod;
    const double g12usa = CustFun::ValutaToDollar(g45, g23, currCount, g13);

    // Customs fee, payment 10: a later calculator that writes the line replaces an earlier one.
    CalcPay::Account10(rec.G1, g33, fizFace, komercial, completeDevice, lekarstva, rec.MinZp, nbpv, g37b,
                       g37c, g36a, g45, g45, g12usa, g23, currCount, g13, euro, g38, true, false, dateText,
                       date, 1);
    CalcPay::Account10_01012021(rec.G1, g33, fizFace, komercial, completeDevice, lekarstva, rec.MinZp, nbpv,
                                g37b, g37c, g36a, g45, g45, g12usa, g23, wholeCount, g13, euro, g38, true,
                                false, dateText, date, 1, true);
    if (rec.G1 == u"ИМ51" || rec.G1 == u"ИМ61" || rec.G1 == u"ЭК51" || rec.G1 == u"ЭК61")
        CalcPay::Account10_IM51EX51IM61EX61_01012021(g45, g45, g23, wholeCount, date, rec.G1, g36a, 1,
                                                     rec.MinZp);
    int calcType10 = 0;
    CustType::TPay& fee = CustVars::GoodPay[PaySlots::CustomsFee];
    const double sumPay10 = CalcPay::SetPay10ByPkm204MinMax(g13, rec.MinZp, fee.Summa, rec.G1, date,
                                                            completeDevice, lekarstva, calcType10);
    fee.Summa = ptNumbFun::RoundTo2_(sumPay10);
    if (calcType10 == 1 || calcType10 == 2) {
        fee.Rate = 0;
        fee.ProcRate = 0;
        fee.EkoRate = calcType10 == 1 ? 25 : 3000;
        fee.EkoBase = 1;
        fee.EkoEI.clear();
        fee.EkoVal = u"840"_s;
        fee.KindRate = u"$"_s;
    }

    // Import duty, payment 20. Both privilege switches start from False, as for the excise, so
    // that a letter typed by the user stays when no dialog is shown.
    AppRec.IsNeedLgotaAccept = false;
    AppRec.WasShowWindowForThisPay = false;
    {
        CustType::TGoodRec& g = CustVars::GoodRec;
        CalcPay::GetRate20(substCode, dateText, SysUtils::Trim(carYear), CustType::rksAsking, 0, false,
                           u"1"_s, g.Rate20, g.LRate20, g.Ztl20, g.EKORate20, g.EKOEdIzm20, g.KindRate20,
                           g.IsZeroRate20);
    }
    if (!CustFun::IsZeroRate20ForGoodKod(substCode, dateText, CustVars::Rate20ByDocRec))
        ShowSelLgotaWindows(true, CustType::Pay20);
    QString pref = SelectedPref(input.edG36b);
    input.edG36b = pref;
    CalcPay::Account20(date, g45, g23, currCount, g13, r.NBPV, rec.G1, g11Kod, r.G34Kod, r.G15Kod, substCode,
                       g37c, fizFace, komercial, r.KYE20, r.KolAvto, pref);

    // Excise, payments 27 and 28.
    AppRec.IsNeedLgotaAccept = false;
    AppRec.WasShowWindowForThisPay = false;
    if (CalcPay::IsNeedAkciz27(g33, u"1"_s, r.KYE27, dateText, carYear, CustType::rksDefault, 1) &&
        !CustFun::IsZeroRate27ForGoodKod(g33, dateText, CustVars::Rate27ByDocRec))
        ShowSelLgotaWindows(true, CustType::Pay27);
    pref = SelectedPref(input.edG36c);
    input.edG36c = pref;
    if (date < SysUtils::EncodeDate(2021, 1, 1))
        CalcPay::Account27(date, rec.G1, g37c, g33, g11Kod, r.G34Kod, pref, fizFace, komercial, 1, r.KYE27,
                           r.KolAvto, g45, g23, currCount, g13, carYear, dateText);
    else
        CalcPay::Account27_01012021(date, rec.G1, rec.G1a, rec.G1b, g37c, pref, fizFace, komercial, r.KYE27,
                                    g23, wholeCount, g45);
    // From 2021 the specific rate is charged in sums as it stands: one in a currency the program
    // does not know is refused rather than charged so.
    if (date >= SysUtils::EncodeDate(2021, 1, 1))
        if (const QString why = UnknownExciseCurrency(g33, dateText); !why.isEmpty()) {
            platform::ui::showMessage(why);
            return false;
        }
    CalcPay::Account28();

    // Value added tax, payment 29.
    AppRec.IsNeedLgotaAccept = false;
    ShowSelLgotaWindows(true, CustType::Pay29);
    pref = SelectedPref(input.edG36d);
    input.edG36d = pref;
    CalcPay::Account29(date, rec.G1, g37c, pref, g45, g23, g13, currCount, fizFace, komercial, r.NBPV);

    // Vehicle recycling fee, payment 79.
    std::optional<double> typedKolBRV; // the number of base amounts the user typed
    if (CalcPay::IsAvtoUtilSborKod(substCode)) {
        if (AppRec.CalcAvtoUtilSbor) {
            UGlVar::KolBRV = CalculatorDialogs::dialogs()
                                 .AskAvtoUtilSbor(CalculatorDialogs::AvtoUtilSborRequest{rec.MinZp, g33})
                                 .value_or(0);
            typedKolBRV = UGlVar::KolBRV;
        } else {
            UGlVar::KolBRV = CalcPay::GetKolBRVForAvtoUtilSbor(date, substCode, r.KYE27, carYear);
        }
    } else {
        UGlVar::KolBRV = 0;
    }
    CalcPay::Account79AvtoUtilSbor(rec.G1, date, substCode, rec.MinZp, UGlVar::KolBRV, r.KolAvto, g38);

    // Decree fees "46".
    const QString& g1a = r.G1a;
    const QString& g1b = r.G1b;
    CalcPay::Account_Pp4453_16092019(g1a, g1b, date, g13, g23, currCount, g38, g45, g33);
    CalcPay::Account_UP5989_05052020(g1a, g1b, date, g13, currCount, g23, g45, g38, g33);
    CalcPay::Account_UP6059_02092020(g1a, g1b, date, g13, currCount, g38, g33);
    if (CalcPay::CheckNeed_Account_PP3693_03052018(g1a, g1b, date, g33) &&
        platform::ui::messages().askYesNo(
            u"Считать 5% сбор на экспорт кожевенного сырья\n(коды ТН ВЭД 4104, 4105, "
            u"4106 21 000 0),\nсогласно ПП РУз № ПП-3693 от 03.05.2018 г."_s,
            u"ВЕЛТОРИН"_s)) {
        CalcPay::Account_PP3693_03052018(g1a, g1b, date, g23, currCount, g45, g33);
        CustVars::AllPay[PaySlots::FeePP3693].PayBase += CustVars::GoodPay[PaySlots::FeePP3693].PayBase;
        CustVars::AllPay[PaySlots::FeePP3693].Summa += CustVars::GoodPay[PaySlots::FeePP3693].Summa;
    }

    // Declaration fee, payment 11.
    CalcPay::Account11(euro, rec.G1a, 0, g11Kod, r.G17Kod, rec.MinZp, date);

    CalcCP::GetItogo();
    // Nothing is shown of a calculation whose figures cannot be written exactly.
    const QString tooLarge =
        CalcFigures::OutOfRangeMessage(CustVars::GoodPay, CalcCP::Itogo, input, typedKolBRV);
    if (!tooLarge.isEmpty()) {
        platform::ui::showMessage(tooLarge);
        return false;
    }
    return true;
}

// Runs a driver over a run record; an early end or an error leaves no result.
bool RunDriver(TCalcInput& input, const TRun& run, bool mapTo2017) {
    bool completed = false;
    try {
        completed = Run(input, run, mapTo2017);
    } catch (const std::exception& e) {
        platform::ui::showMessage(u"Расчёт не может быть выполнен!\r\n"_s + QString::fromUtf8(e.what()));
    }
    if (!completed)
        ClearResults();
    return completed;
}

} // namespace

bool RunDriver(TCalcInput& input, bool mapTo2017) {
    return RunDriver(input, TRun(input), mapTo2017);
}

bool CalcCustomsPay(TCalcInput& input) {
    // The record is read once; the date chooses the driver.
    const TRun run(input);
    return RunDriver(input, run, run.Date < SysUtils::EncodeDate(2025, 6, 1));
}

bool CalcCustomsPay_After_01062025(TCalcInput& input) {
    return RunDriver(input, false);
}

void ShowSelLgotaWindows(bool aNeedShow, CustType::PayNoList aPayNo) {
    AppRec.IsNeedLgotaAccept = false;
    AppRec.WasShowWindowForThisPay = false;
    if (!aNeedShow || CustVars::CalcPayRec.G1 != u"ИМ40" ||
        !CustFun::IsLgotaExistsInArrTnvedCodeInfoRec(aPayNo))
        return;
    AppRec.WasShowWindowForThisPay = true;
    AppRec.IsNeedLgotaAccept = SelLgota::SelectLgota(aPayNo) == 1;
}

void ClearResults() {
    CalcPay::ClearAllPay();
    CalcPay::ClearGoodPay();
    CalcCP::Itogo = 0;
}

int KolAvto(const TCalcInput& input) {
    const int n = SysUtils::StrToIntDef(input.edKolAvto, 0);
    return n > 0 ? n : 1;
}

} // namespace CalcDriver

namespace PrevCalcUnit {

bool CalcCustomsPay_Before_01062025(CalcInput::TCalcInput& input) {
    return CalcDriver::RunDriver(input, true);
}

} // namespace PrevCalcUnit
