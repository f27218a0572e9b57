// The drivers over the program's engine with fixture rate and correspondence tables: which dialogs
// are asked and how often, the code the duty is rated by, the early ends and the preference
// letters written back.

#include "calculator/CalcDriver.h"
#include "calculator/CalcCP.h"
#include "calculator/CalcGrid.h"
#include "calculator/CalcInputCheck.h"
#include "calculator/CalcPrint.h"
#include "calculator/PaySlots.h"
#include "calculator/ScriptedCalculatorDialogs.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/TariffTables.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/rates/CustFunCars.h"
#include "tests/common/QStringPrinter.h"

#include <QRegularExpression>

#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;

namespace {

class CalcDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustVars::ResetForTests();
        UGlVar::ResetForTests();
        CalcCP::ResetForTests();
        ui.setToday(QDate(2025, 7, 4));
    }
    void TearDown() override {
        CustVars::ResetForTests();
        UGlVar::ResetForTests();
    }

    static TCalcInput Inputs(const QString& date, const QString& code) {
        TCalcInput in = CalcInput::NewCalcInput();
        const std::pair<CalcInput::TTextField, QString> values[] = {
            {&TCalcInput::edG7b, date},         {&TCalcInput::edG33, code},
            {&TCalcInput::edG11Kod, u"156"_s},  {&TCalcInput::edG34Kod, u"156"_s},
            {&TCalcInput::edG15Kod, u"156"_s},  {&TCalcInput::edG23, u"12650,5"_s},
            {&TCalcInput::edG23Count, u"1"_s},  {&TCalcInput::edG13, u"12650,5"_s},
            {&TCalcInput::edG13Count, u"1"_s},  {&TCalcInput::edEuroRate, u"13700"_s},
            {&TCalcInput::edEuroCount, u"1"_s}, {&TCalcInput::edMinZp, u"375000"_s},
            {&TCalcInput::edG45, u"10000"_s},   {&TCalcInput::edG38, u"1200"_s},
            {&TCalcInput::edKYE20, u"0"_s},     {&TCalcInput::edKYE27, u"0"_s},
            {&TCalcInput::edNBPV, u"0"_s},      {&TCalcInput::edNBAV, u"0"_s}};
        for (const auto& [field, value] : values)
            in.*field = value;
        return in;
    }
    // An electric car of 2024, which pays the recycling fee.
    static TCalcInput ElectricCar() {
        TCalcInput in = Inputs(u"01.05.2025"_s, u"8703800000"_s);
        in.edCarYear = u"2024"_s;
        return in;
    }
    // Lamps from Korea of 5 000 dollars, 300 kg and 4 000 pieces: the greater of 10 % and 0,5
    // dollars a piece.
    static TCalcInput Lamps() {
        TCalcInput in = Inputs(u"10.09.2026"_s, u"8539514099"_s);
        in.edG11Kod = in.edG34Kod = in.edG15Kod = u"410"_s;
        in.edG23 = in.edG13 = u"12900"_s;
        in.edMinZp = u"412000"_s;
        in.edG45 = u"5000"_s;
        in.edG38 = u"300"_s;
        in.edKYE20 = u"4000"_s;
        return in;
    }
    // Raw hides for export, which pay the decree fees.
    static TCalcInput RawHidesForExport() {
        TCalcInput in = Inputs(u"15.08.2026"_s, u"4104110000"_s);
        in.edG1a = u"ЭК"_s;
        in.edG1b = u"10"_s;
        return in;
    }
    static CustType::TRate20Rec Duty(const QString& code, double rate) {
        CustType::TRate20Rec r;
        r.MinKod = r.MaxKod = code;
        r.SDate = u"01.01.2020"_s;
        r.ProcRate = rate;
        return r;
    }

    platform::ui::ScriptedUi ui;
    TariffDialogs::ScriptedTariffDialogs tariffDialogs;
    CalculatorDialogs::ScriptedCalculatorDialogs calculatorDialogs;
};

} // namespace

TEST_F(CalcDriverTest, TheEarlierDriverRatesTheDutyByTheChosenCodeOfTheEarlierEdition) {
    const QString code = u"8549110000"_s;
    TariffTables::ScopedRate20 duty({Duty(code, 5), Duty(u"8549100001"_s, 7), Duty(u"8549100002"_s, 10)});
    TariffTables::ScopedSubst subst({}, {{code, u"8549100001"_s}, {code, u"8549100002"_s}}, {});

    // 31.05.2025: the earlier driver asks which code of 2017 stands for the code.
    tariffDialogs.answerSubstCode(TariffDialogs::SubstCodeAnswer{1});
    TCalcInput in = Inputs(u"31.05.2025"_s, code);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    ASSERT_EQ(tariffDialogs.substRequests.size(), 1u);
    EXPECT_EQ(tariffDialogs.substRequests[0].Candidates.size(), 2u);
    EXPECT_EQ(CustVars::GoodPay[PaySlots::ImportDuty].ProcRate, 10);
    EXPECT_EQ(CustVars::GoodPay[PaySlots::ValueAddedTax].PayNo, u"29");
    EXPECT_GT(CalcCP::Itogo, 0);
    EXPECT_EQ(CalcCP::Itogo, CalcGrid::TotalOf(CustVars::GoodPay));

    // 01.06.2025: the later driver never asks and rates the duty by the code as entered.
    in = Inputs(u"01.06.2025"_s, code);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_EQ(tariffDialogs.substRequests.size(), 1u);
    EXPECT_EQ(CustVars::GoodPay[PaySlots::ImportDuty].ProcRate, 5);
    EXPECT_TRUE(tariffDialogs.rateRequests.empty());
    EXPECT_TRUE(tariffDialogs.lgotaRequests.empty());
}

TEST_F(CalcDriverTest, OneCandidateIsTakenWithoutADialog) {
    const QString code = u"8549110000"_s;
    TariffTables::ScopedRate20 duty({Duty(code, 5), Duty(u"8549100001"_s, 7)});
    TariffTables::ScopedSubst subst({}, {{code, u"8549100001"_s}}, {});
    TCalcInput in = Inputs(u"15.03.2024"_s, code);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_TRUE(tariffDialogs.substRequests.empty());
    EXPECT_EQ(CustVars::GoodPay[PaySlots::ImportDuty].ProcRate, 7);
}

TEST_F(CalcDriverTest, AnEarlyEndLeavesNoTotalAndAnEmptyTable) {
    TCalcInput in = Inputs(u"04.07.2025"_s, u"0101210000"_s);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    ASSERT_GT(CalcCP::Itogo, 0);

    in = Inputs(u"04.07.2025"_s, u"8703231981"_s);
    in.edCarYear = u"18"_s;
    EXPECT_FALSE(CalcDriver::CalcCustomsPay(in));
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList{u"Неверно задана дата выпуска автомобиля!\rДата выпуска автомобиля должна задаваться в "
                    u"формате \"гггг\"\rРасчёт не может быть выполнен!"_s});
    EXPECT_EQ(CalcCP::Itogo, 0);
    for (const CustType::TPay& p : CustVars::GoodPay)
        EXPECT_EQ(p.Summa, 0);
    EXPECT_EQ(CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo).size(), 1u);
}

TEST_F(CalcDriverTest, APreferenceTypedByTheUserStaysWhenNoPrivilegeDialogIsShown) {
    // What the value added tax step of an earlier calculation left: its dialog shown and declined.
    UGlVar::AppRec.WasShowWindowForThisPay = true;
    UGlVar::AppRec.IsNeedLgotaAccept = false;
    TCalcInput in = Inputs(u"04.07.2025"_s, u"0101210000"_s); // no duty row: the duty's step is skipped
    for (CalcInput::TTextField g36 : {&TCalcInput::edG36b, &TCalcInput::edG36c, &TCalcInput::edG36d})
        in.*g36 = u"Б"_s;
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_TRUE(tariffDialogs.lgotaRequests.empty());
    EXPECT_EQ(in.edG36b, u"Б");
    EXPECT_EQ(in.edG36c, u"Б");
    EXPECT_EQ(in.edG36d, u"Б");
}

TEST_F(CalcDriverTest, PrivilegeStepAsksOnlyForImport40WithAPrivilege) {
    CustType::TTnvedCodeInfoRec act;
    act.SpecialTypeSet.include(CustType::stLgota);
    act.PayNoSet.include(CustType::Pay29);
    act.DocType = u"ПП"_s;
    act.DocNo = u"ПП-1"_s;
    act.DocDate = u"01.01.2024"_s;
    for (const auto& [regime, asked] : {std::pair{u"ИМ41"_s, false}, std::pair{u"ИМ40"_s, true}}) {
        CalcContext::SetActs({act});
        CustVars::CalcPayRec.G1 = regime;
        tariffDialogs.lgotaRequests.clear();
        tariffDialogs.answerLgota(TariffDialogs::LgotaAnswer{true, 0, false});
        CalcDriver::ShowSelLgotaWindows(true, CustType::Pay29);
        EXPECT_EQ(tariffDialogs.lgotaRequests.size(), asked ? 1u : 0u) << regime.toStdString();
        EXPECT_EQ(UGlVar::AppRec.WasShowWindowForThisPay, asked);
        EXPECT_EQ(UGlVar::AppRec.IsNeedLgotaAccept, asked);
        // Nothing asked for a payment the act does not touch.
        tariffDialogs.lgotaRequests.clear();
        CalcDriver::ShowSelLgotaWindows(true, CustType::Pay20);
        EXPECT_TRUE(tariffDialogs.lgotaRequests.empty());
        EXPECT_FALSE(UGlVar::AppRec.WasShowWindowForThisPay);
    }
}

TEST_F(CalcDriverTest, TheVehicleCountDialogOnlyForRecyclingFeeCodes) {
    UGlVar::AppRec.CalcAvtoUtilSbor = true;
    calculatorDialogs.answerAvtoUtilSbor(2);
    TCalcInput in = Inputs(u"04.07.2025"_s, u"8701100000"_s);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_EQ(calculatorDialogs.avtoUtilSborRequests.size(), 1u);
    EXPECT_EQ(UGlVar::KolBRV, 2);
    EXPECT_GT(CustVars::GoodPay[PaySlots::RecyclingFee].Summa, 0);

    in = Inputs(u"04.07.2025"_s, u"0101210000"_s);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_EQ(calculatorDialogs.avtoUtilSborRequests.size(), 1u);
    EXPECT_EQ(UGlVar::KolBRV, 0);

    // Cancelled: no base amounts, no fee.
    in = Inputs(u"04.07.2025"_s, u"8701100000"_s);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_EQ(calculatorDialogs.avtoUtilSborRequests.size(), 2u);
    EXPECT_EQ(CustVars::GoodPay[PaySlots::RecyclingFee].Summa, 0);
}

TEST_F(CalcDriverTest, TheBuiltInRecyclingFeeOfElectricCarsChangesOn01052025) {
    // The base amount of the inputs is 375 000 sum; one vehicle.
    struct Case {
        const char* date;
        const char* year;
        double baseAmounts;
    };
    const Case cases[] = {{"30.04.2025", "2024", 30},
                          {"30.04.2025", "2016", 90},
                          {"01.05.2025", "2024", 120},
                          {"04.07.2025", "2016", 210}};
    for (const Case& c : cases) {
        TCalcInput in = Inputs(QString::fromLatin1(c.date), u"8703800000"_s);
        in.edCarYear = QString::fromLatin1(c.year);
        ASSERT_TRUE(CalcDriver::CalcCustomsPay(in)) << c.date << " " << c.year;
        EXPECT_EQ(UGlVar::KolBRV, c.baseAmounts) << c.date << " " << c.year;
        EXPECT_TRUE(CustVars::GoodPay[PaySlots::RecyclingFee].IsPay);
        EXPECT_DOUBLE_EQ(CustVars::GoodPay[PaySlots::RecyclingFee].Summa, 375000 * c.baseAmounts)
            << c.date << " " << c.year;
    }

    // Euro-5 lorries of code 8701201090 of at most four years: a fee of no base amounts in 2021.
    TCalcInput in = Inputs(u"01.06.2021"_s, u"8701201090"_s);
    in.edCarYear = u"2019"_s;
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_EQ(UGlVar::KolBRV, 0);
    EXPECT_FALSE(CustVars::GoodPay[PaySlots::RecyclingFee].IsPay);
    EXPECT_EQ(CustVars::GoodPay[PaySlots::RecyclingFee].Summa, 0);
}

// A vehicle made in a year after the calculation date's is refused before anything is calculated:
// its age would be negative and its recycling fee silently left out. The year of the date itself
// counts as new; a year typed for goods that are no vehicle is not read.
TEST_F(CalcDriverTest, AVehicleMadeAfterTheCalculationYearIsRefused) {
    const struct {
        const char* code;
        const char* date;
        const char* year;
        double baseAmounts; // -1: refused
    } cases[] = {
        {"8703800001", "01.05.2025", "2023", 120}, {"8703800001", "01.05.2025", "2024", 120},
        {"8703800001", "01.05.2025", "2025", 120}, {"8703800001", "01.05.2025", "2026", -1},
        {"8703800001", "01.05.2025", "2030", -1},  {"8703800001", "31.12.2025", "2026", -1},
        {"8703800001", "01.01.2026", "2026", 120}, {"8701100000", "01.05.2025", "2026", -1},
        {"0101210000", "01.05.2025", "2030", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.date + " " + c.year);
        TCalcInput in = Inputs(QString::fromLatin1(c.date), QString::fromLatin1(c.code));
        in.edG45 = u"26500"_s;
        in.edCarYear = QString::fromLatin1(c.year);
        ui.clear();
        const bool calculated = CalcDriver::CalcCustomsPay(in);
        if (c.baseAmounts < 0) {
            EXPECT_FALSE(calculated);
            EXPECT_EQ(ui.messageTexts(),
                      QStringList{u"Неверно задана дата выпуска автомобиля!\r\"Год выпуска\" "_s +
                                  QString::fromLatin1(c.year) + u" позже даты расчёта "_s +
                                  QString::fromLatin1(c.date) + u".\rРасчёт не может быть выполнен!"_s});
            EXPECT_EQ(CalcCP::Itogo, 0);
            EXPECT_EQ(CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo).size(), 1u);
            continue;
        }
        ASSERT_TRUE(calculated) << ui.messageTexts().join(u" | "_s).toStdString();
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(u" | "_s).toStdString();
        EXPECT_EQ(UGlVar::KolBRV, c.baseAmounts);
        EXPECT_DOUBLE_EQ(CustVars::GoodPay[PaySlots::RecyclingFee].Summa, 375000 * c.baseAmounts);
        EXPECT_GT(CalcCP::Itogo, 0);
    }
}

// The fee table rates a vehicle by its age, so a year it cannot rate is refused before anything is
// calculated, naming "Год выпуска", for cars and tractors alike: no year, no four digits, a year
// after the date's and one older than the oldest the table's rows of the code hold on the date.
// Every year the table covers is rated as before. The electric car and the first tractor have rows
// of ages 0 to 99 on 10.05.2025, the Euro-5 lorry of 8701201090 of ages 0 to 4 (no base amounts)
// on 01.06.2022. The check runs first, as the calculate button runs it.
TEST_F(CalcDriverTest, AYearTheFeeTableCannotRateIsRefusedNamingTheYear) {
    const struct {
        const char* code;
        const char* date;
        const char* power; // the excise quantity: the parameter the fee rows are chosen by
        int oldest;        // the oldest year the table covers on the date
        double covered;    // the base amounts of a year from `oldest` to three years before the date
        double young;      // and of the date's year
    } vehicles[] = {
        {"8703800001", "10.05.2025", "0", 1926, 210, 120},
        {"8701100000", "10.05.2025", "20", 1926, 120, 0},
        {"8701201090", "01.06.2022", "0", 2018, 0, 0},
    };
    CalcInputCheck::TCheckServices services;
    services.IsAutoKode = &CustFun::IsAutoKode;
    for (const auto& v : vehicles) {
        const int year = QString::fromLatin1(v.date).right(4).toInt();
        const struct {
            QString carYear;
            double baseAmounts; // -1: refused
        } years[] = {
            {u""_s, -1},
            {u"abc"_s, -1},
            {u"-2023"_s, -1},
            {u"0000"_s, -1},
            {u"1899"_s, -1},
            {QString::number(v.oldest), v.covered},
            {QString::number(v.oldest - 1), -1},
            {u"2020"_s, v.covered},
            {QString::number(year), v.young},
            {QString::number(year + 1), -1},
        };
        for (const auto& y : years) {
            SCOPED_TRACE(std::string(v.code) + " " + v.date + " year \"" + y.carYear.toStdString() + "\"");
            TCalcInput in = Inputs(QString::fromLatin1(v.date), QString::fromLatin1(v.code));
            in.edG45 = u"26500"_s;
            in.edKYE27 = QString::fromLatin1(v.power);
            in.edCarYear = y.carYear;
            ui.clear();
            UGlVar::KolBRV = -1;
            const bool checked = CalcInputCheck::CheckValidInputBeforeCalc(in, services).Ok;
            const bool calculated = checked && CalcDriver::CalcCustomsPay(in);
            if (y.baseAmounts < 0) {
                EXPECT_FALSE(calculated);
                ASSERT_EQ(ui.messageTexts().size(), 1) << ui.messageTexts().join(u" | "_s).toStdString();
                EXPECT_TRUE(ui.messageTexts()[0].contains(u"Год выпуска"_s))
                    << ui.messageTexts()[0].toStdString();
                EXPECT_EQ(CalcCP::Itogo, 0);
                continue;
            }
            ASSERT_TRUE(calculated) << ui.messageTexts().join(u" | "_s).toStdString();
            EXPECT_EQ(UGlVar::KolBRV, y.baseAmounts);
            EXPECT_DOUBLE_EQ(CustVars::GoodPay[PaySlots::RecyclingFee].Summa, 375000 * y.baseAmounts);
        }
    }
    // The reasons, for a tractor.
    const auto refusal = [this](const QString& carYear) {
        TCalcInput in = Inputs(u"10.05.2025"_s, u"8701100000"_s);
        in.edKYE27 = u"20"_s;
        in.edCarYear = carYear;
        ui.clear();
        EXPECT_FALSE(CalcDriver::CalcCustomsPay(in));
        return ui.messageTexts().value(0);
    };
    EXPECT_EQ(refusal(u" "_s), u"Не указан \"Год выпуска\" транспортного средства!\r"
                               u"Утилизационный сбор зависит от возраста транспортного средства.\r"
                               u"Расчёт не может быть выполнен!"_s);
    EXPECT_EQ(refusal(u"2 023"_s), u"Неверно задан \"Год выпуска\" транспортного средства: \"2 023\".\r"
                                   u"Год выпуска указывается четырьмя цифрами, например, 2021.\r"
                                   u"Расчёт не может быть выполнен!"_s);
    EXPECT_EQ(refusal(u"1925"_s),
              u"\"Год выпуска\" 1925 старше, чем предусматривает таблица утилизационного сбора: на дату "
              u"расчёта 10.05.2025 в ней есть ставки для кода 8701100000 только для годов выпуска с 1926 по "
              u"2025.\rРасчёт не может быть выполнен!"_s);
}

// The year of manufacture counts only where a recycling-fee row can apply to the code, the regime,
// the power and the date: elsewhere a vehicle calculates without a year, and a year typed is not
// read, not even one after the date's. The first tractor's rows hold powers up to 25 from
// 01.08.2020 in the import regimes; the Euro-5 lorry's rows end on 31.12.2022. A car's year is the
// car rules' and stays checked: one after the date is refused exported as well.
TEST_F(CalcDriverTest, TheYearCountsOnlyWhereAFeeRowCanApply) {
    const struct {
        const char* code;
        QString regime;
        const char* power;
        const char* date;
        bool feeCanApply;
    } cases[] = {
        {"8701100000", u"ЭК10"_s, "20", "10.09.2026", false},  // exported
        {"8701100000", u"ИМ40"_s, "100", "10.09.2026", false}, // a power no row holds
        {"8701100000", u"ИМ40"_s, "25,5", "10.09.2026", false},
        {"8701100000", u"ИМ40"_s, "20", "15.07.2020", false}, // before the fee
        {"8701201090", u"ИМ40"_s, "0", "10.09.2026", false},  // after the code's rows
        {"8701100000", u"ИМ40"_s, "20", "10.09.2026", true},
        {"8701100000", u"ИМ40"_s, "25", "10.09.2026", true},
        {"8701100000", u"ИМ42"_s, "0", "01.08.2020", true},
        {"8701201090", u"ИМ40"_s, "0", "01.06.2022", true},
    };
    for (const auto& c : cases) {
        for (const QString& year : {u""_s, u"abc"_s, u"2030"_s}) {
            SCOPED_TRACE(std::string(c.code) + " " + c.regime.toStdString() + " power " + c.power + " " +
                         c.date + " year \"" + year.toStdString() + "\"");
            TCalcInput in = Inputs(QString::fromLatin1(c.date), QString::fromLatin1(c.code));
            in.edG1a = c.regime.left(2);
            in.edG1b = c.regime.mid(2);
            in.edKYE27 = QString::fromLatin1(c.power);
            in.edCarYear = year;
            ui.clear();
            const bool calculated = CalcDriver::CalcCustomsPay(in);
            if (c.feeCanApply) {
                EXPECT_FALSE(calculated);
                ASSERT_EQ(ui.messageTexts().size(), 1);
                EXPECT_TRUE(ui.messageTexts()[0].contains(u"\"Год выпуска\""_s))
                    << ui.messageTexts()[0].toStdString();
                continue;
            }
            EXPECT_TRUE(calculated);
            EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(u" | "_s).toStdString();
            EXPECT_EQ(CustVars::GoodPay[PaySlots::RecyclingFee].Summa, 0);
            EXPECT_GT(CalcCP::Itogo, 0);
        }
    }
    TCalcInput car = Inputs(u"10.09.2026"_s, u"8703800001"_s);
    car.edG1a = u"ЭК"_s;
    car.edG1b = u"10"_s;
    car.edCarYear = u"2030"_s;
    ui.clear();
    EXPECT_FALSE(CalcDriver::CalcCustomsPay(car));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{u"Неверно задана дата выпуска автомобиля!\r\"Год выпуска\" 2030 позже "
                          u"даты расчёта 10.09.2026.\rРасчёт не может быть выполнен!"_s});
}

// Spirits of the built-in excise rows are rated 15 000 a litre in currency "890", which the currency
// table lacks. The calculation is refused, naming the code and the rate as the goods card writes
// it, rather than charging 15 000 sums a litre; nothing is shown. Exported, they bear no excise and
// calculate.
TEST_F(CalcDriverTest, AnExciseRateInAnUnknownCurrencyIsRefusedNamingTheCodeAndTheCurrency) {
    TCalcInput in = Inputs(u"10.09.2026"_s, u"2208907809"_s);
    in.edKYE27 = u"100"_s;
    EXPECT_FALSE(CalcDriver::CalcCustomsPay(in));
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList{u"Расчёт не может быть выполнен!\r\nСтавка акциза для кода 2208907809 на дату "
                    u"10.09.2026: 15000 (валюта с кодом 890 неизвестна) за Литр Спиртные напитки прочие.\r\n"
                    u"Акциз по ставке в неизвестной валюте программа посчитать в сумах не может."_s});
    EXPECT_EQ(CalcCP::Itogo, 0);
    EXPECT_EQ(CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo).size(), 1u);

    in.edG1a = u"ЭК"_s;
    in.edG1b = u"10"_s;
    ui.clear();
    EXPECT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(u" | "_s).toStdString();
    EXPECT_EQ(CustVars::GoodPay[PaySlots::ImportExcise].Summa, 0);
}

// The printout's payment lines add up to the printed total, the recycling
// and decree fees included: an electric car and raw hides for export.
TEST_F(CalcDriverTest, ThePrintedPaymentLinesAddUpToThePrintedTotal) {
    TCalcInput car = ElectricCar();
    TCalcInput hides = RawHidesForExport();
    for (TCalcInput* input : {&car, &hides}) {
        TCalcInput& in = *input;
        SCOPED_TRACE(in.edG33.toStdString());
        ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
        const QStringList lines =
            CalcPrint::PaymentList(CustVars::GoodPay).split(u"\r\n"_s, Qt::SkipEmptyParts);
        double sum = 0;
        QStringList labels;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m =
                QRegularExpression(u"^(.*?) *([0-9][0-9 \u00a0]*,[0-9]{2})$"_s).match(line);
            ASSERT_TRUE(m.hasMatch()) << line.toStdString();
            labels << m.captured(1).trimmed();
            sum += m.captured(2).remove(u' ').remove(QChar(0xa0)).replace(u',', u'.').toDouble();
        }
        EXPECT_GT(CalcCP::Itogo, 0);
        EXPECT_NEAR(sum, CalcCP::Itogo, 0.005) << lines.join(u" | "_s).toStdString();
        const QString fee = input == &car ? u"Сбор за Авто (79)"_s : u"СБОР (ПП-4453)"_s;
        EXPECT_EQ(labels.count(fee), 1) << labels.join(u" | "_s).toStdString();
    }
}

TEST_F(CalcDriverTest, TheNumberOfVehiclesReadsAsOneUnlessAWholeNumberAboveZero) {
    TCalcInput in = CalcInput::NewCalcInput();
    for (const auto& [text, count] : {std::pair{u""_s, 1}, std::pair{u"0"_s, 1}, std::pair{u"abc"_s, 1},
                                      std::pair{u"-2"_s, 1}, std::pair{u"1,5"_s, 1}, std::pair{u"3"_s, 3}}) {
        in.edKolAvto = text;
        EXPECT_EQ(CalcDriver::KolAvto(in), count) << text.toStdString();
    }
}

TEST_F(CalcDriverTest, TheRawHidesFeeOnlyWhenTheUserSaysYes) {
    for (const bool yes : {true, false}) {
        ui.clear();
        ui.answerNext(yes);
        TCalcInput in = Inputs(u"01.03.2024"_s, u"4104110000"_s);
        in.edG1a = u"ЭК"_s;
        in.edG1b = u"10"_s;
        ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
        ASSERT_EQ(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].caption, u"ВЕЛТОРИН");
        EXPECT_TRUE(ui.asked[0].text.startsWith(u"Считать 5% сбор на экспорт кожевенного сырья\n"));
        EXPECT_EQ(CustVars::GoodPay[PaySlots::FeePP3693].Summa > 0, yes);
        EXPECT_EQ(CustVars::AllPay[PaySlots::FeePP3693].Summa, CustVars::GoodPay[PaySlots::FeePP3693].Summa);
        // Shown in the grid, never part of the total.
        EXPECT_EQ(CalcCP::Itogo, CalcGrid::TotalOf(CustVars::GoodPay));
    }
    // Another regime is not asked.
    ui.clear();
    TCalcInput in = Inputs(u"01.03.2024"_s, u"4104110000"_s);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(CalcDriverTest, ADateTypedWithoutLeadingZerosCalculatesAsTheFullDate) {
    // The run reads the date once and gives every payment the date's own text.
    const QString code = u"8549110000"_s;
    TariffTables::ScopedRate20 duty({Duty(code, 5)});
    TCalcInput in = Inputs(u"04.07.2025"_s, code);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    const std::vector<QStringList> full = CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo);
    const double total = CalcCP::Itogo;
    ASSERT_GT(total, 0);
    EXPECT_EQ(CustVars::DateOfCalc, SysUtils::EncodeDate(2025, 7, 4));

    in = Inputs(u"4.7.2025"_s, code);
    ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    EXPECT_EQ(CalcCP::Itogo, total);
    EXPECT_EQ(CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo), full);
    EXPECT_EQ(CustVars::DateOfCalc, SysUtils::EncodeDate(2025, 7, 4));
    EXPECT_EQ(CustVars::GoodPay[PaySlots::ImportDuty].ProcRate, 5);
}

// What the input check lets through is calculated as finite sums written in digits, in the grid,
// the total and the printout, or refused by the calculation with nothing shown; what would
// overflow is refused before the calculation.
TEST_F(CalcDriverTest, WhatTheCheckLetsThroughGivesFiniteSumsInDigits) {
    TCalcInput car = ElectricCar();
    TCalcInput excise = Inputs(u"10.05.2026"_s, u"2004109100"_s);
    excise.edKYE27 = u"100"_s;
    TCalcInput hides = RawHidesForExport();
    const struct {
        CalcInput::TTextField field;
        QString value;
    } figures[] = {
        {&TCalcInput::edG45, u"1e308"_s},        {&TCalcInput::edG45, u"1e26"_s},
        {&TCalcInput::edG45, u"790000000"_s},    {&TCalcInput::edG23, u"1e308"_s},
        {&TCalcInput::edG23, u"10000000"_s},     {&TCalcInput::edG23, u"0,0001"_s},
        {&TCalcInput::edG13, u"1e308"_s},        {&TCalcInput::edG13, u"10000000"_s},
        {&TCalcInput::edG13, u"1e-300"_s},       {&TCalcInput::edG13, u"0,0001"_s},
        {&TCalcInput::edEuroRate, u"1e308"_s},   {&TCalcInput::edEuroRate, u"10000000"_s},
        {&TCalcInput::edMinZp, u"1e308"_s},      {&TCalcInput::edMinZp, u"1000000000"_s},
        {&TCalcInput::edG38, u"1e308"_s},        {&TCalcInput::edG38, u"10000000000"_s},
        {&TCalcInput::edKYE20, u"1e308"_s},      {&TCalcInput::edKYE20, u"10000000000"_s},
        {&TCalcInput::edKYE27, u"1e308"_s},      {&TCalcInput::edKYE27, u"10000000000"_s},
        {&TCalcInput::edG23Count, u"1000000"_s},
    };
    // Every figure the calculation shows: grid cells, the total, the printout's values.
    const auto shown = [](const TCalcInput& in) {
        QStringList texts;
        for (const QStringList& row : CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo))
            texts << row;
        QString error;
        const auto placeholders = CalcPrint::Placeholders(in, CustVars::GoodPay, CalcCP::Itogo, &error);
        EXPECT_TRUE(placeholders) << error.toStdString();
        for (const platform::office::Placeholder& p :
             placeholders.value_or(QList<platform::office::Placeholder>{}))
            texts << p.value;
        return texts.join(u" | "_s);
    };
    const QRegularExpression notDigits(u"nan|inf|[0-9]e[+-]?[0-9]"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    int calculated = 0;
    int refused = 0;
    for (const TCalcInput* base : {&car, &excise, &hides}) {
        for (const auto& f : figures) {
            TCalcInput in = *base;
            in.*f.field = f.value;
            SCOPED_TRACE((in.edG33 + u' ' + CalcInput::NameOf(f.field) + u'=' + f.value).toStdString());
            ui.clear();
            CalcCP::ResetForTests();
            if (!CalcInputCheck::CheckValidInputBeforeCalc(in, {}).Ok)
                continue;
            if (!CalcDriver::CalcCustomsPay(in)) {
                // Beyond the largest sum the calculator writes: refused, nothing shown.
                ASSERT_EQ(ui.messageTexts().size(), 1);
                EXPECT_TRUE(ui.messageTexts()[0].startsWith(u"Расчёт не может быть выполнен!"));
                EXPECT_EQ(CalcCP::Itogo, 0);
                ++refused;
                continue;
            }
            ++calculated;
            EXPECT_TRUE(std::isfinite(CalcCP::Itogo));
            EXPECT_GE(CalcCP::Itogo, 0);
            const QString texts = shown(in);
            EXPECT_FALSE(notDigits.match(texts).hasMatch()) << texts.toStdString();
        }
    }
    EXPECT_EQ(calculated + refused, 3 * 11); // every figure at its bound
    EXPECT_EQ(refused, 2); // products beyond the largest sum, the excise of 10^10 litres among them

    // Every figure at its bound at once: refused, nothing shown.
    TCalcInput all = excise;
    all.edG23 = all.edG13 = all.edEuroRate = u"10000000"_s;
    all.edMinZp = u"1000000000"_s;
    all.edG45 = u"999999"_s;
    all.edG38 = all.edKYE20 = all.edKYE27 = u"10000000000"_s;
    ASSERT_TRUE(CalcInputCheck::CheckValidInputBeforeCalc(all, {}).Ok);
    ui.clear();
    EXPECT_FALSE(CalcDriver::CalcCustomsPay(all));
    EXPECT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(CalcCP::Itogo, 0);
    EXPECT_FALSE(notDigits.match(shown(all)).hasMatch()) << shown(all).toStdString();
}

// A rate written for 10 or 100 units is the rate of one unit times 10 or 100: every payment the
// dollar's or the euro's rate enters comes out the same, line for line. The transit fee of 2020 is
// 10 euros.
TEST_F(CalcDriverTest, TheDollarAndTheEuroRateCountForTheNumberOfUnitsTheyAreFor) {
    const TCalcInput lamps = Lamps();
    TCalcInput transit = Inputs(u"15.10.2020"_s, u"8549110000"_s);
    transit.edG1a = u"ТР"_s;
    transit.edG1b = u"80"_s;
    transit.edEuroRate = u"14000"_s;
    const struct {
        const char* what;
        const TCalcInput* base;
        CalcInput::TTextField rate, count;
        QString rateText, countText;
    } cases[] = {
        {"dollar", &lamps, &TCalcInput::edG13, &TCalcInput::edG13Count, u"129000"_s, u"10"_s},
        {"dollar", &lamps, &TCalcInput::edG13, &TCalcInput::edG13Count, u"1290000"_s, u"100"_s},
        {"dollar", &lamps, &TCalcInput::edG13, &TCalcInput::edG13Count, u"129000000"_s, u"10000"_s},
        {"euro", &transit, &TCalcInput::edEuroRate, &TCalcInput::edEuroCount, u"140000"_s, u"10"_s},
        {"euro", &transit, &TCalcInput::edEuroRate, &TCalcInput::edEuroCount, u"1400000"_s, u"100"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.rateText.toStdString() + " for " +
                     c.countText.toStdString());
        TCalcInput one = *c.base;
        ASSERT_TRUE(CalcDriver::CalcCustomsPay(one));
        const std::vector<QStringList> expected = CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo);
        ASSERT_GT(CalcCP::Itogo, 0);
        TCalcInput many = *c.base;
        many.*c.rate = c.rateText;
        many.*c.count = c.countText;
        ASSERT_TRUE(CalcDriver::CalcCustomsPay(many));
        EXPECT_EQ(CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo), expected);
    }
}

// Each field within its bound, their products can go beyond the largest sum the calculator writes
// exactly. Such a calculation shows nothing and says which fields make it so large; every other
// shows plain digits with tiyins in the grid, the total and the printout.
TEST_F(CalcDriverTest, TheLargestAllowedFiguresGiveDigitsOrARefusalNamingTheFields) {
    const TCalcInput lamps = Lamps();
    TCalcInput excise = Inputs(u"10.05.2026"_s, u"2004109100"_s);
    excise.edKYE27 = u"100"_s;
    TCalcInput car = ElectricCar();
    TCalcInput hides = RawHidesForExport();
    const QString duty = u"В платеже \"Пошлина (20)\" получается сумма больше 9 999 999 999 999,99 сум"_s;
    const struct {
        const TCalcInput* base;
        std::vector<std::pair<CalcInput::TTextField, QString>> values;
        QString refusal;                               // empty: calculated
        QString fields;                                // the fields the refusal names, all of them
        std::optional<double> typedBRV = std::nullopt; // the number of base amounts typed for the fee
    } cases[] = {
        // The lamps of 180 000 000 pieces at a dollar of 10 000 000 sums: a duty of 9·10^14.
        {&lamps,
         {{&TCalcInput::edKYE20, u"180000000"_s}, {&TCalcInput::edG13, u"10000000"_s}},
         duty,
         u"Такую сумму дают значения полей \"КУЕ пошлина\" (180000000) и \"Курс доллара\" (10000000 за 1)"_s},
        // The same dollar written for 1000: 10 000 sums a dollar, a duty of 9·10^11.
        {&lamps,
         {{&TCalcInput::edKYE20, u"180000000"_s},
          {&TCalcInput::edG13, u"10000000"_s},
          {&TCalcInput::edG13Count, u"1000"_s}},
         {},
         {}},
        // Every quantity and rate at its bound at once.
        {&lamps,
         {{&TCalcInput::edKYE20, u"10000000000"_s},
          {&TCalcInput::edKYE27, u"10000000000"_s},
          {&TCalcInput::edG38, u"10000000000"_s},
          {&TCalcInput::edG13, u"10000000"_s},
          {&TCalcInput::edEuroRate, u"10000000"_s},
          {&TCalcInput::edMinZp, u"1000000000"_s}},
         duty,
         u"дают значения полей \"КУЕ пошлина\" (10000000000) и \"Курс доллара\" (10000000 за 1)"_s},
        // The customs value just within the largest sum: with its duty the tax's base goes beyond it,
        // the tax itself (12 %) stays within it.
        {&lamps,
         {{&TCalcInput::edG45, u"775193798"_s}, {&TCalcInput::edG23, u"12900"_s}},
         u"В платеже \"НДС (29)\" получается основа начисления больше 9 999 999 999 999,99 сум"_s,
         u"Такую основу начисления дают значения полей \"Там. стоимость\" (775193798) и "
         u"\"Курс валюты контракта\" (12900 за 1)"_s},
        {&lamps, {{&TCalcInput::edG45, u"100000000"_s}}, {}, {}},
        // The excise of 2026 is charged in sum a unit: the dollar's rate does not enter it.
        {&excise,
         {{&TCalcInput::edKYE27, u"10000000000"_s}, {&TCalcInput::edG13, u"10000000"_s}},
         u"В платеже \"Акциз (27)\" получается сумма больше 9 999 999 999 999,99 сум"_s,
         u"даёт значение поля \"КУЕ акциз\" (10000000000)"_s},
        {&excise,
         {{&TCalcInput::edKYE27, u"10000000000"_s}, {&TCalcInput::edG13, u"1"_s}},
         u"В платеже \"Акциз (27)\" получается сумма больше 9 999 999 999 999,99 сум"_s,
         u"даёт значение поля \"КУЕ акциз\" (10000000000)"_s},
        // The recycling fee: the base amount times the fee table's 120 base amounts and the vehicles.
        {&car,
         {{&TCalcInput::edMinZp, u"1000000000"_s}, {&TCalcInput::edKolAvto, u"1000000"_s}},
         u"В платеже \"Сбор за Авто (79)\" получается сумма больше 9 999 999 999 999,99 сум"_s,
         u"дают значения полей \"Мин з/п\" (1000000000) и \"Количество\" (1000000)"_s},
        // The number of base amounts typed in the fee's window enters it too, and is called so.
        {&car,
         {},
         u"В платеже \"Сбор за Авто (79)\" получается сумма больше 9 999 999 999 999,99 сум"_s,
         u"дают значение поля \"Мин з/п\" (375000) и количество базовых расчётных величин, указанное в "
         u"окне \"Утилизационный сбор за авто\" (1000000000000)"_s,
         1e12},
        {&car,
         {{&TCalcInput::edMinZp, u"0,01"_s}},
         u"В платеже \"Сбор за Авто (79)\" получается количество базовых расчётных величин больше "
         u"9 999 999 999 999,99, а такие числа программа не может посчитать точно."_s,
         u"дают значение поля \"Мин з/п\" (0,01) и количество базовых расчётных величин, указанное в окне "
         u"\"Утилизационный сбор за авто\" (100000000000000)"_s,
         1e14},
        {&excise, {{&TCalcInput::edKYE27, u"10000000"_s}, {&TCalcInput::edG13, u"10000"_s}}, {}, {}},
        {&car,
         {{&TCalcInput::edMinZp, u"1000000000"_s},
          {&TCalcInput::edG45, u"100000000"_s},
          {&TCalcInput::edG23, u"10000"_s}},
         {},
         {}},
        {&hides,
         {{&TCalcInput::edG38, u"10000000000"_s}, {&TCalcInput::edG13, u"10000000"_s}},
         u"В платеже \"СБОР (ПП-4453)\" получается сумма больше 9 999 999 999 999,99 сум"_s,
         u"дают значения полей \"Нетто\" (10000000000) и \"Курс доллара\" (10000000 за 1)"_s},
        // The tax's base of a value of 2·10^12 sums and an excise of 9·10^12 sums: the fields are
        // compared by what each adds to it, the excise's quantity first, and both are named, since
        // neither goes beyond the largest sum alone.
        {&excise,
         {{&TCalcInput::edG45, u"2000000000000"_s},
          {&TCalcInput::edG23, u"1"_s},
          {&TCalcInput::edKYE27, u"600000000"_s}},
         u"В платеже \"НДС (29)\" получается основа начисления больше 9 999 999 999 999,99 сум"_s,
         u"Такую основу начисления дают значения полей \"КУЕ акциз\" (600000000), \"Там. стоимость\" "
         u"(2000000000000) и \"Курс валюты контракта\" (1 за 1)"_s},
        // An excise of 1,5·10^14 sums: the value beside it is not named.
        {&excise,
         {{&TCalcInput::edG45, u"2000000000000"_s},
          {&TCalcInput::edG23, u"1"_s},
          {&TCalcInput::edKYE27, u"10000000000"_s}},
         u"В платеже \"Акциз (27)\" получается сумма больше 9 999 999 999 999,99 сум"_s,
         u"даёт значение поля \"КУЕ акциз\" (10000000000)"_s},
        // A number of base amounts typed beyond 15 digits is written in digits too.
        {&car,
         {},
         u"В платеже \"Сбор за Авто (79)\" получается сумма больше 9 999 999 999 999,99 сум"_s,
         u"дают значение поля \"Мин з/п\" (375000) и количество базовых расчётных величин, указанное в "
         u"окне \"Утилизационный сбор за авто\" (100000000000000000)"_s,
         1e17},
    };
    const QRegularExpression notDigits(u"nan|inf|[0-9]e[+-]?[0-9]"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    for (const auto& c : cases) {
        TCalcInput in = *c.base;
        QStringList trace{in.edG33};
        for (const auto& [field, value] : c.values) {
            in.*field = value;
            trace << CalcInput::NameOf(field) + u'=' + value;
        }
        SCOPED_TRACE(trace.join(u' ').toStdString());
        ui.clear();
        ASSERT_TRUE(CalcInputCheck::CheckValidInputBeforeCalc(in, {}).Ok)
            << ui.messageTexts().join(u" | "_s).toStdString();
        UGlVar::AppRec.CalcAvtoUtilSbor = c.typedBRV.has_value();
        if (c.typedBRV)
            calculatorDialogs.answerAvtoUtilSbor(*c.typedBRV);
        const bool calculated = CalcDriver::CalcCustomsPay(in);
        UGlVar::AppRec.CalcAvtoUtilSbor = false;
        EXPECT_EQ(calculated, c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            ASSERT_EQ(ui.messageTexts().size(), 1);
            const QString message = ui.messageTexts()[0];
            EXPECT_TRUE(message.startsWith(u"Расчёт не может быть выполнен!\r\n"_s + c.refusal))
                << message.toStdString();
            EXPECT_TRUE(message.endsWith(c.fields + u".\r\nПроверьте эти поля."_s)) << message.toStdString();
            EXPECT_FALSE(notDigits.match(message).hasMatch()) << message.toStdString();
            // Nothing is shown: no payment, no total.
            EXPECT_EQ(CalcCP::Itogo, 0);
            EXPECT_EQ(CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo).size(), 1u);
            continue;
        }
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(u" | "_s).toStdString();
        EXPECT_GT(CalcCP::Itogo, 0);
        QStringList texts;
        for (const QStringList& row : CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo))
            texts << row;
        QString error;
        const auto placeholders = CalcPrint::Placeholders(in, CustVars::GoodPay, CalcCP::Itogo, &error);
        ASSERT_TRUE(placeholders) << error.toStdString();
        for (const platform::office::Placeholder& p : *placeholders)
            texts << p.value;
        const QString shown = texts.join(u" | "_s);
        EXPECT_FALSE(notDigits.match(shown).hasMatch()) << shown.toStdString();
        // The total's digits end in tiyins.
        EXPECT_TRUE(
            QRegularExpression(u"^[0-9 ]+,[0-9]{2}$"_s).match(CalcGrid::FormatSum(CalcCP::Itogo)).hasMatch());
    }
}
