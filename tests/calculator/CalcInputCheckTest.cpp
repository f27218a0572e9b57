#include "calculator/CalcInputCheck.h"
#include "calculator/CalcDateRange.h"
#include "foundation/TfrmDmKordo.h"
#include "foundation/UComVarEnv.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/Rate27.h"
#include "tariff/rates/CustFunCars.h"
#include "tests/calculator/InputByName.h"
#include "tests/common/DemoFolder.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/SqliteFixture.h"

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using CalcInputCheck::CheckValidInputBeforeCalc;
using CalcInputCheck::TCheckServices;

namespace {

const QString E = u"\r\nПроверьте какой десятичный разделитель установлен в вашей операционной системе!"
                  u"\r\nОбычно в качестве разделителя используется запятая!"_s;

// Inputs that pass the check for a code without specific rates.
TCalcInput Valid() {
    TCalcInput in = CalcInput::NewCalcInput();
    in.edG7b = u"15.03.2024"_s;
    in.edG23 = u"12650,5"_s;
    in.edG23Count = u"1"_s;
    in.edG13 = u"12650,5"_s;
    in.edG13Count = u"1"_s;
    in.edEuroRate = u"13700"_s;
    in.edEuroCount = u"1"_s;
    in.edMinZp = u"340000"_s;
    in.edG33 = u"8703231981"_s;
    in.edG45 = u"10000"_s;
    in.edG38 = u"1200"_s;
    return in;
}

struct Services {
    bool needYE20 = false, needYE27 = false, car = false, band = false, inBand = true;
    QString askedCode;
    TDateTime askedDate = 0;
    TCheckServices Make() {
        TCheckServices s;
        s.IsNeedCountYE20 = [this](const QString& c, TDateTime d) {
            askedCode = c;
            askedDate = d;
            return needYE20;
        };
        s.IsNeedCountYE27 = [this](const QString&, TDateTime) { return needYE27; };
        s.IsAutoKode = [this](const QString&) { return car; };
        s.IsMinMaxKub20 = s.IsMinMaxKub27 = [this](const QString&, TDateTime) { return band; };
        s.CheckValidVDvigatela20 = [this](const QString&, double, TDateTime, double& mn, double& mx) {
            mn = 0;
            mx = 1000;
            return inBand;
        };
        s.CheckValidVDvigatela27 = [this](const QString&, double, TDateTime, double& mn, double& mx) {
            mn = 1500.5;
            mx = 3000;
            return inBand;
        };
        return s;
    }
};

// One field of valid inputs set to a value the check must refuse: the check stops with the message
// alone and puts the focus on the named field.
void ExpectRefused(const char16_t* field, const QString& value, const QString& message,
                   const QString& focus) {
    SCOPED_TRACE((QString::fromUtf16(field) + u"="_s + value).toStdString());
    platform::ui::ScriptedUi ui;
    Services svc;
    TCalcInput in = Valid();
    CalcInputByName::SetText(in, field, value);
    const auto r = CheckValidInputBeforeCalc(in, svc.Make());
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Focus, focus);
    EXPECT_EQ(ui.messageTexts(), QStringList{message});
}

// The outcome of a check that read one field: read as read when no message is expected, else
// refused with the message alone and the focus on the field.
void ExpectOutcome(const TCalcInput& in, const CalcInputCheck::TCheckResult& r, platform::ui::ScriptedUi& ui,
                   const char16_t* field, const QString& read, const QString& message) {
    if (message.isEmpty()) {
        EXPECT_TRUE(r.Ok) << ui.messageTexts().join(u" | "_s).toStdString();
        EXPECT_EQ(CalcInputByName::Text(in, field), read);
        return;
    }
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Focus, QString::fromUtf16(field));
    EXPECT_EQ(ui.messageTexts(), QStringList{message});
}

// Valid inputs of a car code (year 2021) with one field set to a value, checked.
std::pair<TCalcInput, CalcInputCheck::TCheckResult> CheckCarInputWith(const char16_t* field,
                                                                      const QString& value) {
    Services svc;
    svc.car = true;
    TCalcInput in = Valid();
    in.edCarYear = u"2021"_s;
    CalcInputByName::SetText(in, field, value);
    const auto r = CheckValidInputBeforeCalc(in, svc.Make());
    return {in, r};
}

} // namespace

TEST(CalcInputCheck, RefusalsShowTheirMessageAndFocus) {
    const struct {
        const char16_t* field;
        QString value;
        QString message;
        QString focus;
    } cases[] = {
        {u"edG7b", u"  "_s, u"Введите дату расчёта!"_s, u"edG7b"_s},
        {u"edG7b", u"31.02.2024"_s, u"Неверно введена дата расчёта!"_s, u"edG7b"_s},
        {u"edG1b", u""_s, u"Введите таможенный режим!"_s, u"edG1a"_s},
        {u"edG23", u""_s, u"Введите курс валюты расчёта!"_s, u"edG23"_s},
        {u"edG23", u"12650.5"_s, u"В курсе валюты контракта указано не число!"_s + E, QString()},
        {u"edG23", u"0,0"_s, u"Указан нулевой курс валюты контракта!"_s, u"edG23"_s},
        {u"edG23Count", u""_s, u"Введите количество валюты контракта!"_s, u"edG23Count"_s},
        {u"edG23Count", u"x"_s, u"В количестве валюты контракта указано не число!"_s + E, QString()},
        {u"edG23Count", u"0"_s, u"Указано нулевое количество валюты расчёта!"_s, u"edG23Count"_s},
        {u"edG23Count", u"1,5"_s, u"Количество валюты контракта должно быть целым числом!"_s,
         u"edG23Count"_s},
        {u"edG13", u""_s, u"Введите курс доллара США!"_s, u"edG13"_s},
        {u"edG13", u"a"_s, u"В курсе доллара указано не число!"_s + E, QString()},
        {u"edG13", u"0"_s, u"Указан нулевой курс доллара США!"_s, u"edG13"_s},
        {u"edG13Count", u"0"_s, u"Введите количество для курса доллара (обычно это единица)!"_s,
         u"edG13Count"_s},
        {u"edG13Count", u"1.0"_s, u"В количестве курса доллара указано не число!"_s + E, QString()},
        {u"edEuroRate", u""_s, u"Введите курс ЕВРО!"_s, u"edEuroRate"_s},
        {u"edEuroRate", u"e"_s, u"В курса Евро указано не число!"_s + E, QString()},
        {u"edEuroRate", u"0"_s, u"Указан нулевой курс ЕВРО!"_s, u"edEuroRate"_s},
        {u"edEuroCount", u""_s, u"Введите количество валюты для курса ЕВРО!"_s, u"edEuroCount"_s},
        {u"edEuroCount", u"e"_s, u"В количество валюты для курса ЕВРО указано не число!"_s + E, QString()},
        {u"edEuroCount", u"0"_s, u"Указан нулевое количество валюты для курса ЕВРО!"_s, u"edEuroCount"_s},
        {u"edMinZp", u"0"_s, u"Укажите базовую расчётную велечину (минимальную зарплату)!"_s, u"edMinZp"_s},
        {u"edMinZp", u"z"_s, u"В базовой расчётной велечине (минимальной зарплате) указано не число!"_s + E,
         u"edMinZp"_s},
        {u"edMinZp", u"0,00"_s,
         u"Указано нулевое количество базовой расчётной велечины (минимальной зарплаты)!"_s, u"edMinZp"_s},
        {u"edG33", u" "_s, u"Введите код товара!"_s, u"edG33"_s},
        {u"edG45", u"0"_s, u"Введите таможенную стоимость!"_s, u"edG45"_s},
        {u"edG45", u"1.5"_s, u"В таможенной стоимости указано не число!"_s + E, u"edG45"_s},
        {u"edG45", u"0,00"_s, u"Указана нулевая таможенная стоимость!"_s, u"edG45"_s},
        {u"edG38", u""_s, u"Укажите вес нетто!"_s, u"edG38"_s},
        {u"edG38", u"q"_s, u"В весе нетто указано не число!"_s + E, u"edG38"_s},
        {u"edG38", u"0,0"_s, u"Указан нулевой вес нетто!"_s, u"edG38"_s},
        {u"edKYE20", u"1.5"_s, u"В количестве условных единиц для рассчёта пошлины указано не число!"_s + E,
         u"edKYE20"_s},
        {u"edKYE27", u"1.5"_s, u"В количестве условных единиц для рассчёта акциза указано не число!"_s + E,
         u"edKYE27"_s},
        {u"edNBAV", u"x"_s,
         u"Норма безакцизного ввоза (только для физических лиц) указана неверно!\r\n"
         u"Укажите норму безакцизного ввоза в узбекских суммах!"_s,
         u"edNBAV"_s},
    };
    for (const auto& c : cases)
        ExpectRefused(c.field, c.value, c.message, c.focus);
}

// No amount, rate, count, weight or norm may be negative: each is refused at its own field, blanks
// inside the number or not, car fields included.
TEST(CalcInputCheck, NegativeNumbersAreRefusedAtTheirField) {
    const struct {
        const char16_t* field;
        QString value;
        QString message;
    } cases[] = {
        {u"edG23", u"-12650,5"_s, u"Указан отрицательный курс валюты контракта!"_s},
        {u"edG23Count", u"-1"_s, u"Указано отрицательное количество валюты контракта!"_s},
        {u"edG13", u"-12800"_s, u"Указан отрицательный курс доллара США!"_s},
        {u"edG13Count", u"-1"_s, u"Указано отрицательное количество для курса доллара!"_s},
        {u"edEuroRate", u"-13700"_s, u"Указан отрицательный курс ЕВРО!"_s},
        {u"edEuroCount", u"-1"_s, u"Указано отрицательное количество валюты для курса ЕВРО!"_s},
        {u"edMinZp", u"-340000"_s,
         u"Указана отрицательная базовая расчётная величина (минимальная зарплата)!"_s},
        {u"edG45", u"-5000"_s, u"Указана отрицательная таможенная стоимость!"_s},
        {u"edG45", u" - 15 000 "_s, u"Указана отрицательная таможенная стоимость!"_s},
        {u"edG38", u"-0,5"_s, u"Указан отрицательный вес нетто!"_s},
        {u"edKYE20", u"-1"_s, u"Указано отрицательное количество условных единиц для расчёта пошлины!"_s},
        {u"edKYE27", u"-2,5"_s, u"Указано отрицательное количество условных единиц для расчёта акциза!"_s},
        {u"edNBAV", u"-1"_s,
         u"Норма безакцизного ввоза (только для физических лиц) указана неверно!\r\n"
         u"Укажите норму безакцизного ввоза в узбекских суммах!"_s},
    };
    for (const auto& c : cases)
        ExpectRefused(c.field, c.value, c.message, QString::fromUtf16(c.field));

    // A private person's duty-free norm and the number of cars of a car code.
    for (const auto& [field, car] : {std::pair{u"edNBPV", false}, std::pair{u"edKolAvto", true}}) {
        SCOPED_TRACE(QString::fromUtf16(field).toStdString());
        platform::ui::ScriptedUi ui;
        Services svc;
        svc.car = car;
        TCalcInput in = Valid();
        in.cbxFizFace = true;
        in.edCarYear = u"2021"_s;
        CalcInputByName::SetText(in, field, u"-2"_s);
        const auto r = CheckValidInputBeforeCalc(in, svc.Make());
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Focus, QString::fromUtf16(field));
        EXPECT_EQ(ui.shown.size(), 1u);
    }
}

// A figure the payments cannot carry as a finite sum in digits is refused at its field, the
// customs value by its worth in sums.
TEST(CalcInputCheck, FiguresBeyondWhatThePaymentsCarryAreRefused) {
    const QString rateLarge = u"!\r\nКурс не может быть больше 10 000 000."_s;
    const QString rateSmall = u"!\r\nКурс не может быть меньше 0,0001."_s;
    const QString countLarge = u"!\r\nКоличество не может быть больше 1 000 000."_s;
    const QString g45 = u"Указана слишком большая таможенная стоимость!\r\n"
                        u"Она не может быть больше 9 999 999 999 999,99."_s;
    const QString g45InSums =
        u"Указана слишком большая таможенная стоимость!\r\n"
        u"В сумах по курсу валюты контракта она не может быть больше 9 999 999 999 999,99."_s;
    // 10^308, 10^26 and 10^-300, 10^-10 in digits: an exponent is refused as a way of writing.
    const QString e308 = u"1"_s + QString(308, u'0'), e26 = u"1"_s + QString(26, u'0');
    const QString e300 = u"0,"_s + QString(299, u'0') + u'1', e10 = u"0,"_s + QString(9, u'0') + u'1';
    const struct {
        const char16_t* field;
        QString value;
        QString message;
    } cases[] = {
        {u"edG23", e308, u"Указан слишком большой курс валюты контракта"_s + rateLarge},
        {u"edG23", u"10000000,01"_s, u"Указан слишком большой курс валюты контракта"_s + rateLarge},
        {u"edG23", e300, u"Указан слишком маленький курс валюты контракта"_s + rateSmall},
        {u"edG23Count", u"1000001"_s, u"Указано слишком большое количество валюты контракта"_s + countLarge},
        {u"edG13", e308, u"Указан слишком большой курс доллара США"_s + rateLarge},
        {u"edG13", u"0,00009"_s, u"Указан слишком маленький курс доллара США"_s + rateSmall},
        {u"edG13Count", e308, u"Указано слишком большое количество для курса доллара"_s + countLarge},
        {u"edEuroRate", e308, u"Указан слишком большой курс ЕВРО"_s + rateLarge},
        {u"edEuroRate", e10, u"Указан слишком маленький курс ЕВРО"_s + rateSmall},
        {u"edEuroCount", e308, u"Указано слишком большое количество валюты для курса ЕВРО"_s + countLarge},
        {u"edMinZp", e308,
         u"Указана слишком большая базовая расчётная величина (минимальная зарплата)!\r\n"
         u"Она не может быть больше 1 000 000 000."_s},
        {u"edG45", e308, g45},
        {u"edG45", e26, g45},
        {u"edG45", u"10000000000000"_s, g45},
        {u"edG45", u"790484171"_s, g45InSums}, // times 12650,5 just above the bound
        {u"edG38", e308,
         u"Указан слишком большой вес нетто!\r\nВес нетто не может быть больше 10 000 000 000 кг."_s},
        {u"edKYE20", e308,
         u"Указано слишком большое количество условных единиц для расчёта пошлины!\r\n"
         u"Количество не может быть больше 10 000 000 000."_s},
        {u"edKYE27", u"10000000000,5"_s,
         u"Указано слишком большое количество условных единиц для расчёта акциза!\r\n"
         u"Количество не может быть больше 10 000 000 000."_s},
    };
    for (const auto& c : cases)
        ExpectRefused(c.field, c.value, c.message, QString::fromUtf16(c.field));

    // The bounds themselves pass.
    platform::ui::ScriptedUi ui;
    Services svc;
    TCalcInput in = Valid();
    in.edG23 = in.edG13 = in.edEuroRate = u"10000000"_s;
    in.edG23Count = u"1000"_s;
    in.edG13Count = in.edEuroCount = u"1000000"_s;
    in.edMinZp = u"1000000000"_s;
    in.edG45 = u"999999999"_s; // 9 999 999 990 000 sums at 10^7 for 1000
    in.edG38 = in.edKYE20 = in.edKYE27 = u"10000000000"_s;
    EXPECT_TRUE(CheckValidInputBeforeCalc(in, svc.Make()).Ok)
        << ui.messageTexts().join(u" | "_s).toStdString();
    in.edG23 = u"0,0001"_s;
    in.edG23Count = u"1"_s;
    EXPECT_TRUE(CheckValidInputBeforeCalc(in, svc.Make()).Ok)
        << ui.messageTexts().join(u" | "_s).toStdString();
}

// A goods code is ten digits: anything else would find no rate row and leave the duty out.
TEST(CalcInputCheck, GoodsCodesOfOtherThanTenDigitsAreRefused) {
    const QString tail = u" указан неверно!\r\nКод ТН ВЭД состоит из 10 цифр."_s;
    const struct {
        QString value, shown;
    } cases[] = {
        {u"853951409"_s, u"\"853951409\""_s},
        {u"8539 5140 9"_s, u"\"853951409\""_s}, // named as tidied
        {u"85395140AB"_s, u"\"85395140AB\""_s},
        {u"85395140901"_s, u"\"85395140901\""_s},
        {u"８５３９５１４０９０"_s, u"\"８５３９５１４０９０\""_s}, // full-width digits
        {QString(60, u'7'), u'"' + QString(40, u'7') + QChar(0x2026) + u'"'},
    };
    for (const auto& c : cases)
        ExpectRefused(u"edG33", c.value, u"Код товара "_s + c.shown + tail, u"edG33"_s);
}

// The calculation date lies between the first date the tables hold rates for and 31.12.2099.
TEST(CalcInputCheck, DatesOutsideTheTablesAreRefused) {
    const QString refused = u" вне сроков, для которых в программе есть ставки!\r\n"
                            u"Расчёт возможен на даты с 01.01.2000 по 31.12.2099."_s;
    const struct {
        QString value;
        bool ok;
    } cases[] = {
        {u"15.05.1899"_s, false}, {u"31.12.1999"_s, false}, {u"01.01.2000"_s, true},
        {u"31.12.2099"_s, true},  {u"01.01.2100"_s, false}, {u"02.01.2101"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        platform::ui::ScriptedUi ui;
        Services svc;
        TCheckServices services = svc.Make();
        services.FirstCalcDate = [] { return SysUtils::EncodeDate(2000, 1, 1); };
        TCalcInput in = Valid();
        in.edG7b = c.value;
        const auto r = CheckValidInputBeforeCalc(in, services);
        EXPECT_EQ(r.Ok, c.ok);
        EXPECT_EQ(r.Focus, c.ok ? QString() : u"edG7b"_s);
        EXPECT_EQ(ui.messageTexts(),
                  c.ok ? QStringList() : QStringList{u"Дата расчёта "_s + c.value + refused});
    }
}

// The first date is the latest of the first start dates of the fee dates, the duty-free norms and
// the countries; a row without a readable start date does not count.
TEST(CalcInputCheck, TheFirstCalculationDateComesFromTheTables) {
    CustType::TRate10DateRec fee1, fee2;
    fee1.SDate = u"01.10.2011"_s;
    fee2.SDate = u"01.01.2001"_s;
    CustType::TNBPVRec norm1, norm2;
    norm1.SDate = u""_s;
    norm2.SDate = u"05.02.2001"_s;
    CustType::TCountryRec country;
    country.SDate = u"01.01.2000"_s;
    const CustType::TRate10DateRec fees[] = {fee1, fee2};
    const CustType::TNBPVRec norms[] = {norm1, norm2};
    const CustType::TCountryRec countries[] = {country};
    EXPECT_EQ(CalcDateRange::FirstDate(fees, norms, countries), SysUtils::EncodeDate(2001, 2, 5));
    EXPECT_EQ(CalcDateRange::FirstDate(fees, {}, countries), 0);
    // The program's tables.
    EXPECT_EQ(CalcDateRange::FirstDate(), SysUtils::EncodeDate(2000, 1, 1));
    EXPECT_EQ(CalcDateRange::LastDate(), SysUtils::EncodeDate(2099, 12, 31));
}

TEST(CalcInputCheck, TidiesFieldsAndFillsDefaults) {
    platform::ui::ScriptedUi ui;
    Services svc;
    TCalcInput in = Valid();
    in.edG23 = u" 12 650,5 "_s;
    in.edG33 = u"8703 23 198 1"_s;
    in.edNBPV = u"2000"_s;    // not a private person: no norm
    in.edCarYear = u"20a1"_s; // looked at only for car codes
    const auto r = CheckValidInputBeforeCalc(in, svc.Make());
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(in.edG23, u"12650,5");
    EXPECT_EQ(in.edG33, u"8703231981");
    EXPECT_EQ(in.edNBPV, u"0");
    EXPECT_EQ(in.edNBAV, u"0");
    EXPECT_EQ(in.edKYE20, u"0");
    EXPECT_EQ(in.edKYE27, u"0");
    EXPECT_EQ(in.edKolAvto, u"");
    EXPECT_EQ(svc.askedCode, u"8703231981");
    EXPECT_EQ(svc.askedDate, SysUtils::EncodeDate(2024, 3, 15));

    // A private person keeps the norm; an empty one becomes 0, a fraction is refused.
    in.cbxFizFace = true;
    in.edNBPV = u"2000"_s;
    EXPECT_TRUE(CheckValidInputBeforeCalc(in, svc.Make()).Ok);
    EXPECT_EQ(in.edNBPV, u"2000");
    in.edNBPV = u"1,5"_s;
    const auto refused = CheckValidInputBeforeCalc(in, svc.Make());
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Focus, u"edNBPV");
}

TEST(CalcInputCheck, ThreeDigitCountsWarnAndGoOn) {
    platform::ui::ScriptedUi ui;
    Services svc;
    TCalcInput in = Valid();
    in.edG23Count = u"100"_s;
    in.edG13Count = u"840"_s;
    in.edEuroCount = u"978"_s;
    in.edG13 = u""_s; // the check stops at the dollar rate after the first warning
    EXPECT_FALSE(CheckValidInputBeforeCalc(in, svc.Make()).Ok);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(
        ui.shown[0].text,
        u"В поле количество валюты контракта указано трёхзначное значение!\r\nОбратите на это внимание!\r\n"
        u"Распространённой ошибкой ошибкой является, когда в это поле вместо\r\nколичества валюты контракта "
        u"вводят числовой код валюты\r\nРасчет будет произведён для указанного вами 100 количества валюты!"_s);
    EXPECT_EQ(ui.shown[1].text, u"Введите курс доллара США!");

    ui.clear();
    in.edG13 = u"12650"_s;
    EXPECT_TRUE(CheckValidInputBeforeCalc(in, svc.Make()).Ok);
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_EQ(
        ui.shown[1].text,
        u"В поле количество долларов указано трёхзначное значение!\r\nОбратите на это внимание (обычно "
        u"указывается единица)!\r\nРаспространённой ошибкой ошибкой является, когда в это поле вместо\r\n"
        u"единицы вводят числовой код доллара\r\nРасчет будет произведён для указанного вами 840 количества "
        u"долларов!"_s);
    EXPECT_TRUE(ui.shown[2].text.startsWith(u"В поле количество валюты для курса евро указано трёхзначное"));
    EXPECT_TRUE(ui.shown[2].text.endsWith(u"единицы вводят числовой код евро\r\nРасчет будет произведён для "
                                          u"указанного вами 978 количества евро!"));
}

// The calculation divides each rate by its count: a count is a whole number of units from 1 to
// 1 000 000, and a whole number beyond that is said to be too large, not to be no whole number.
TEST(CalcInputCheck, CountsAreWholeNumbersUpToTheirBound) {
    const QString tooLarge = u"!\r\nКоличество не может быть больше 1 000 000."_s;
    const QString contract = u"Указано слишком большое количество валюты контракта"_s + tooLarge;
    const QString dollar = u"Указано слишком большое количество для курса доллара"_s + tooLarge;
    const QString euro = u"Указано слишком большое количество валюты для курса ЕВРО"_s + tooLarge;
    const QString digits26 = u"100000000000000000000000000"_s;
    const struct {
        const char16_t* field;
        QString value;
        QString message;
    } cases[] = {
        {u"edG23Count", u"3000000000"_s, contract},
        {u"edG23Count", digits26, contract},
        {u"edG23Count", u"1000001"_s, contract},
        {u"edG13Count", u"3000000000"_s, dollar},
        {u"edG13Count", digits26, dollar},
        {u"edG13Count", u"0,0"_s, u"Введите количество для курса доллара (обычно это единица)!"_s},
        {u"edG13Count", u"0,5"_s, u"Количество для курса доллара должно быть целым числом!"_s},
        {u"edG13Count", u"1,5"_s, u"Количество для курса доллара должно быть целым числом!"_s},
        {u"edEuroCount", u"3000000000"_s, euro},
        {u"edEuroCount", digits26, euro},
        {u"edEuroCount", u"2,5"_s, u"Количество валюты для курса ЕВРО должно быть целым числом!"_s},
    };
    for (const auto& c : cases)
        ExpectRefused(c.field, c.value, c.message, QString::fromUtf16(c.field));

    // The number of vehicles of a car code likewise.
    platform::ui::ScriptedUi ui;
    Services svc;
    svc.car = true;
    for (const QString& value : {u"3000000000"_s, digits26}) {
        ui.clear();
        TCalcInput in = Valid();
        in.edCarYear = u"2021"_s;
        in.edKolAvto = value;
        const auto r = CheckValidInputBeforeCalc(in, svc.Make());
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Focus, u"edKolAvto");
        EXPECT_EQ(ui.messageTexts(), QStringList{u"Указано слишком большое количество автомобилей!\r\n"
                                                 u"Количество не может быть больше 1 000 000."_s});
    }

    // The bounds themselves pass.
    ui.clear();
    svc.car = false;
    TCalcInput in = Valid();
    in.edG23Count = in.edG13Count = in.edEuroCount = u"1000000"_s;
    EXPECT_TRUE(CheckValidInputBeforeCalc(in, svc.Make()).Ok)
        << ui.messageTexts().join(u" | "_s).toStdString();
}

// A number is read as written or refused naming its field: blanks may separate groups of three
// digits (in every number field alike, the year excepted), any other blank inside a number and an
// exponent are refused rather than read as another number. A car count with a point gets the
// decimal-separator message the other counts give.
TEST(CalcInputCheck, BlanksInsideANumberAndExponentsAreRefusedNamingTheField) {
    const QString blank = u" указано с пробелом внутри!\r\nПробелом можно отделять только группы из трёх "
                          u"цифр, например, 12 650,5. Исправьте число."_s;
    const struct {
        const char16_t* field;
        QString value;
        QString read;    // the text the calculation reads; empty: refused
        QString message; // of a refusal
    } cases[] = {
        {u"edG23", u"12 650,5"_s, u"12650,5"_s, {}},
        {u"edG45", u"1 234 567,89"_s, u"1234567,89"_s, {}},
        {u"edG38", u"- 15"_s, {}, u"Указан отрицательный вес нетто!"_s},
        {u"edKYE20", u"4 000"_s, u"4000"_s, {}},
        {u"edKolAvto", u"1 000"_s, u"1000"_s, {}},
        {u"edG23Count",
         u"1 0"_s,
         {},
         u"В поле \"Курс валюты контракта\" (количество валюты) число \"1 0\""_s + blank},
        {u"edG13", u"12 65 0"_s, {}, u"В поле \"Курс доллара\" число \"12 65 0\""_s + blank},
        {u"edMinZp", u"340 00"_s, {}, u"В поле \"Мин з/п\" число \"340 00\""_s + blank},
        {u"edKYE27", u"1 0"_s, {}, u"В поле \"КУЕ акциз\" число \"1 0\""_s + blank},
        {u"edKolAvto", u"1 0"_s, {}, u"В поле \"Количество\" число \"1 0\""_s + blank},
        {u"edCarYear",
         u"2 023"_s,
         {},
         u"В поле \"Год выпуска\" число \"2 023\" указано с пробелом внутри!\r\nУкажите число без пробелов."_s},
        {u"edG45",
         u"1e1"_s,
         {},
         u"В поле \"Там. стоимость\" число \"1e1\" указано с показателем степени!\r\n"
         u"Укажите число цифрами: 10."_s},
        {u"edG13Count",
         u"1E0"_s,
         {},
         u"В поле \"Курс доллара\" (количество долларов) число \"1E0\" указано с показателем степени!\r\n"
         u"Укажите число цифрами: 1."_s},
        {u"edKolAvto", u"10.0"_s, {}, u"В количестве автомобилей указано не число!"_s + E},
        {u"edKolAvto",
         u"1,5"_s,
         {},
         u"Количество автомобилей указано неверно (требуется только для расчёта авто)!\r\n"
         u"Количество автомобилей должно быть указано в виде целого числа!\r\nНапример, 3!"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.field) + u'=' + c.value).toStdString());
        platform::ui::ScriptedUi ui;
        auto [in, r] = CheckCarInputWith(c.field, c.value);
        if (!c.read.isEmpty()) {
            EXPECT_TRUE(r.Ok) << ui.messageTexts().join(u" | "_s).toStdString();
            EXPECT_EQ(CalcInputByName::Text(in, c.field), c.read);
            continue;
        }
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Focus, QString::fromUtf16(c.field));
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
    }
}

// A count written with a zero fraction is the whole number it writes, and goes on to the calculation
// as that number; a real fraction is refused.
TEST(CalcInputCheck, ACountWithAZeroFractionIsThatWholeNumber) {
    const struct {
        const char16_t* field;
        QString value, read; // read empty: refused
    } cases[] = {
        {u"edG23Count", u"10,0"_s, u"10"_s},
        {u"edG23Count", u"10,00"_s, u"10"_s},
        {u"edG13Count", u"1,0"_s, u"1"_s},
        {u"edEuroCount", u"100,00"_s, u"100"_s},
        {u"edG23Count", u"1000000,0"_s, u"1000000"_s},
        {u"edKolAvto", u"3,0"_s, u"3"_s},
        {u"edKolAvto", u"0,0"_s, u"1"_s},
        {u"edG23Count", u"10,5"_s, {}},
        {u"edKolAvto", u"10,5"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.field) + u'=' + c.value).toStdString());
        platform::ui::ScriptedUi ui;
        auto [in, r] = CheckCarInputWith(c.field, c.value);
        EXPECT_EQ(r.Ok, !c.read.isEmpty()) << ui.messageTexts().join(u" | "_s).toStdString();
        if (c.read.isEmpty()) {
            EXPECT_EQ(r.Focus, QString::fromUtf16(c.field));
            EXPECT_TRUE(ui.messageTexts().value(0).contains(u"цел"_s))
                << ui.messageTexts().value(0).toStdString();
            continue;
        }
        EXPECT_EQ(CalcInputByName::Text(in, c.field), c.read);
    }
}

TEST(CalcInputCheck, QuantitiesNeededBySpecificRates) {
    const struct {
        bool ye20, ye27;
        QString field, message;
    } cases[] = {
        {true, false, u"edKYE20"_s,
         u"Введите количество товара в условных единицах измерения для расчета пошлины!"_s},
        {false, true, u"edKYE27"_s,
         u"Введите количество товара в условных единицах измерения для расчета акциза!"_s},
    };
    for (const auto& c : cases) {
        platform::ui::ScriptedUi ui;
        Services svc;
        svc.needYE20 = c.ye20;
        svc.needYE27 = c.ye27;
        TCalcInput in = Valid();
        const auto r = CheckValidInputBeforeCalc(in, svc.Make());
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Focus, c.field);
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        // Any number above zero passes.
        ui.clear();
        CalcInputByName::SetText(in, c.field, u"0,5"_s);
        EXPECT_TRUE(CheckValidInputBeforeCalc(in, svc.Make()).Ok);
    }
}

// A quantity or a count is read once as a number and tested once for zero: every spelling of zero
// ("0,00" is what a copied spreadsheet cell gives) is refused as the text "0" is, at its field
// with its message, where the text "0" is refused. An empty or zero number of vehicles is one
// vehicle; a quantity no specific rate needs may be zero.
TEST(CalcInputCheck, AZeroQuantityOrCountIsZeroHoweverWritten) {
    const struct {
        const char16_t* field;
        QString message; // empty: the zero passes, as the text "read"
        QString read = {};
    } fields[] = {
        {u"edG23Count", u"Указано нулевое количество валюты расчёта!"_s},
        {u"edG13Count", u"Введите количество для курса доллара (обычно это единица)!"_s},
        {u"edEuroCount", u"Указан нулевое количество валюты для курса ЕВРО!"_s},
        {u"edKYE20", u"Введите количество товара в условных единицах измерения для расчета пошлины!"_s},
        {u"edKYE27", u"Введите количество товара в условных единицах измерения для расчета акциза!"_s},
        {u"edKolAvto", {}, u"1"_s},
    };
    for (const QString& zero : {u"0"_s, u"0,0"_s, u"00"_s, u"+0"_s, u"-0"_s, u"0,00"_s, u" 0 "_s}) {
        for (const auto& f : fields) {
            SCOPED_TRACE((QString::fromUtf16(f.field) + u"=\""_s + zero + u'"').toStdString());
            platform::ui::ScriptedUi ui;
            Services svc;
            svc.car = true;
            svc.needYE20 = svc.needYE27 = true;
            TCalcInput in = Valid();
            in.edCarYear = u"2021"_s;
            in.edKYE20 = in.edKYE27 = u"100"_s;
            CalcInputByName::SetText(in, f.field, zero);
            const auto r = CheckValidInputBeforeCalc(in, svc.Make());
            ExpectOutcome(in, r, ui, f.field, f.read, f.message);
        }
        // A quantity that no specific rate needs may be zero, however written.
        SCOPED_TRACE((u"not needed \""_s + zero + u'"').toStdString());
        platform::ui::ScriptedUi ui;
        Services svc;
        TCalcInput in = Valid();
        in.edKYE20 = in.edKYE27 = zero;
        EXPECT_TRUE(CheckValidInputBeforeCalc(in, svc.Make()).Ok)
            << ui.messageTexts().join(u" | "_s).toStdString();
    }
}

// The duty-free and excise-free norms are read as the other amounts are: a hexadecimal or "$" text,
// which a whole-number reading would take for 16, is no number and is refused rather than read as 0
// later; a fraction, a zero one too, is refused saying that the fraction is the fault.
TEST(CalcInputCheck, TheNormsAreReadAsTheOtherAmounts) {
    const QString nbpv = u"Норма беспошлинного ввоза (только для физических лиц) указана неверно!\r\n"_s;
    const QString nbav = u"Норма безакцизного ввоза (только для физических лиц) указана неверно!\r\n"_s;
    const QString dollars = nbpv + u"Укажите норму беспошлинного ввоза в долларах США!"_s;
    const QString sums = nbav + u"Укажите норму безакцизного ввоза в узбекских суммах!"_s;
    const auto fraction = [](const QString& head, const QString& text) {
        return head + u"В норме \""_s + text +
               u"\" указана дробная часть, а норма указывается целым числом."_s;
    };
    const struct {
        const char16_t* field;
        QString value;
        QString message; // empty: passes as the text "read"
        QString read = {};
    } cases[] = {
        {u"edNBPV", u"0x10"_s, dollars},
        {u"edNBPV", u"0X1A"_s, dollars},
        {u"edNBPV", u"$10"_s, dollars},
        {u"edNBPV", u"-$10"_s, dollars},
        {u"edNBPV", u"-5"_s, dollars},
        {u"edNBPV", u"3000000000"_s, dollars},
        {u"edNBPV", u"10,0"_s, fraction(nbpv, u"10,0"_s)},
        {u"edNBPV", u"10,5"_s, fraction(nbpv, u"10,5"_s)},
        {u"edNBPV", u"1 000,50"_s, fraction(nbpv, u"1000,50"_s)},
        {u"edNBAV", u"0x10"_s, sums},
        {u"edNBAV", u"$10"_s, sums},
        {u"edNBAV", u"1,5"_s, fraction(nbav, u"1,5"_s)},
        {u"edNBAV", u"10,0"_s, fraction(nbav, u"10,0"_s)},
        // The field is named in both its quotes, the note in brackets inside them.
        {u"edNBPV", u"1e1"_s,
         u"В поле \"Норма безпошлинного ввоза ($ США)\" число \"1e1\" указано с показателем степени!\r\n"
         u"Укажите число цифрами: 10."_s},
        {u"edNBAV", u"1e1"_s,
         u"В поле \"Норма безакцизного ввоза (узб.сум)\" число \"1e1\" указано с показателем степени!\r\n"
         u"Укажите число цифрами: 10."_s},
        {u"edNBAV", u"1 0"_s,
         u"В поле \"Норма безакцизного ввоза (узб.сум)\" число \"1 0\" указано с пробелом внутри!\r\n"
         u"Пробелом можно отделять только группы из трёх цифр, например, 12 650,5. Исправьте число."_s},
        {u"edNBPV", u"2000"_s, {}, u"2000"_s},
        {u"edNBPV", u"1 000"_s, {}, u"1000"_s},
        {u"edNBPV", u"+10"_s, {}, u"+10"_s},
        {u"edNBPV", u""_s, {}, u"0"_s},
        {u"edNBAV", u"0"_s, {}, u"0"_s},
        {u"edNBAV", u"2147483647"_s, {}, u"2147483647"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.field) + u"=\""_s + c.value + u'"').toStdString());
        platform::ui::ScriptedUi ui;
        Services svc;
        TCalcInput in = Valid();
        in.cbxFizFace = true; // the duty-free norm counts for private persons only
        CalcInputByName::SetText(in, c.field, c.value);
        const auto r = CheckValidInputBeforeCalc(in, svc.Make());
        ExpectOutcome(in, r, ui, c.field, c.read, c.message);
    }
}

// The year of a car is read as decimal digits only: a hexadecimal text of a paste or a saved file
// ("$7EB" reads as 2027 elsewhere) is refused naming the field and what was typed.
TEST(CalcInputCheck, TheCarYearIsDecimalDigitsOnly) {
    const QString head = u"Год выпуска автомобиля указан неверно (требуется только для расчёта авто)!\r\n"_s;
    const QString tail = u"\r\nГод выпуска должен быть указан в виде четырёх цифр!\r\nНапример, 2021!"_s;
    const struct {
        QString typed;
        QString message; // empty: passes
    } cases[] = {
        {u"2021"_s, {}},
        {u" 2021 "_s, {}},
        {u"$7EB"_s, head + u"В поле \"Год выпуска\" указано \"$7EB\"."_s + tail},
        {u"$7E4"_s, head + u"В поле \"Год выпуска\" указано \"$7E4\"."_s + tail},
        {u"0x7E"_s, head + u"В поле \"Год выпуска\" указано \"0x7E\"."_s + tail},
        {u"+202"_s, head + u"В поле \"Год выпуска\" указано \"+202\"."_s + tail},
        {u"-202"_s, head + u"В поле \"Год выпуска\" указано \"-202\"."_s + tail},
        {u"20a1"_s, head + u"В поле \"Год выпуска\" указано \"20a1\"."_s + tail},
        {u"２０２１"_s, head + u"В поле \"Год выпуска\" указано \"２０２１\"."_s + tail},
        {u""_s, head + u"Поле \"Год выпуска\" не заполнено."_s + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        platform::ui::ScriptedUi ui;
        auto [in, r] = CheckCarInputWith(u"edCarYear", c.typed);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(r.Ok) << ui.messageTexts().join(u" | "_s).toStdString();
            EXPECT_EQ(CustFun::ReadCarYear(in.edCarYear), 2021);
            continue;
        }
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Focus, u"edCarYear");
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        EXPECT_FALSE(CustFun::ReadCarYear(c.typed));
    }
}

TEST(CalcInputCheck, CarFieldsOnlyForCarCodes) {
    platform::ui::ScriptedUi ui;
    Services svc;
    svc.car = true;
    TCalcInput in = Valid();
    in.edCarYear = u"20a1"_s;
    auto r = CheckValidInputBeforeCalc(in, svc.Make());
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Focus, u"edCarYear");
    EXPECT_TRUE(ui.messageTexts().value(0).startsWith(u"Год выпуска автомобиля указан неверно"));

    ui.clear();
    in.edCarYear = u"2021"_s;
    in.edKolAvto = u"2,5"_s;
    r = CheckValidInputBeforeCalc(in, svc.Make());
    EXPECT_EQ(r.Focus, u"edKolAvto");

    ui.clear();
    in.edKolAvto = u" 0 "_s;
    svc.band = true;
    svc.inBand = false;
    EXPECT_TRUE(CheckValidInputBeforeCalc(in, svc.Make()).Ok);
    EXPECT_EQ(in.edKolAvto, u"1");
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{u"Объём двигателя (для расчёта пошлины) должен быть в пределах 1 - 1000\n\r"
                           u"Расчёт будет продолжен для введённых данных!"_s,
                           u"Объём двигателя (для расчёта акциза) должен быть в пределах 1500,5 - 3000\n\r"
                           u"Расчёт будет продолжен для введённых данных!"_s}));
}

TEST(CalcInputCheck, ExciseQuantityPredicateReadsSpecificRows) {
    platform::ui::ScriptedUi ui;
    ui.setToday(QDate(2024, 6, 1));
    Rate27::TRate2727Rec adValorem;
    adValorem.MinKod = u"2203000000"_s;
    adValorem.MaxKod = u"2203999999"_s;
    adValorem.SDate = u"01.01.2020"_s;
    adValorem.ProcRate = 20;
    Rate27::TRate2727Rec specific = adValorem;
    specific.MinKod = specific.MaxKod = u"2204100000"_s;
    specific.EkoRate = 1.5;
    specific.EDate = u"31.12.2023"_s;
    const Rate27::TRate2727Rec rows[] = {adValorem, specific};
    using CalcInputCheck::CheckIsNeedCountYE27;
    EXPECT_FALSE(CheckIsNeedCountYE27(u"2203100000"_s, SysUtils::EncodeDate(2023, 5, 1), rows));
    EXPECT_TRUE(CheckIsNeedCountYE27(u"2204100000"_s, SysUtils::EncodeDate(2023, 12, 31), rows));
    EXPECT_FALSE(CheckIsNeedCountYE27(u"2204100000"_s, SysUtils::EncodeDate(2024, 1, 1), rows));
    EXPECT_FALSE(CheckIsNeedCountYE27(u"2204100000"_s, SysUtils::EncodeDate(2019, 12, 31), rows));
}

namespace {

// The check with the program's own services over the demonstration dictionary database.
class CalcInputCheckOnDemoData : public KordoTest::DemoFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoFolderTest::SetUp());
        UComVar::SetComVar();
        dm = std::make_unique<TfrmDmKordo>();
        frmDmKordo = dm.get();
        ASSERT_TRUE(dm->OpenNsiGtk(file(u"NsiGtk"_s)));
    }
    void TearDown() override {
        frmDmKordo = nullptr;
        dm.reset();
        DemoFolderTest::TearDown();
    }
    std::unique_ptr<TfrmDmKordo> dm;
};

} // namespace

TEST_F(CalcInputCheckOnDemoData, TheProgramsVehicleRulesDecideWhichCodesNeedTheCarFields) {
    for (const auto& [code, refused] :
         {std::pair{u"8703231981"_s, true}, std::pair{u"0101210000"_s, false}}) {
        platform::ui::ScriptedUi ui;
        TCalcInput in = Valid();
        in.edG33 = code;
        in.edCarYear = u"20a1"_s;
        const auto r = CheckValidInputBeforeCalc(in);
        EXPECT_EQ(r.Ok, !refused) << code.toStdString();
        EXPECT_EQ(r.Focus, refused ? u"edCarYear"_s : QString());
    }
}

// A regime or preference letter that its dictionary does not hold (a garbled text, a Latin letter
// for a Cyrillic one) is refused at its field and never calculated; so is any code while the dictionaries
// cannot be read. An empty letter is no preference.
TEST_F(CalcInputCheckOnDemoData, RegimesAndPreferencesComeFromTheirDictionaries) {
    const QString garbled = QString::fromLatin1(QByteArray("\xD0\x98\xD0\x9C")); // "ИМ" read as Latin-1
    const struct {
        const char16_t* field;
        QString value;
        QString message; // empty: passes
    } cases[] = {
        {u"edG1b", u"51"_s, {}},
        {u"edG1b", u"10"_s, {}}, // with "ЭК": an export
        {u"edG36b", u""_s, {}},
        {u"edG36b", u"Е"_s, {}},
        {u"edG1a", garbled,
         u"Таможенного режима \""_s + garbled +
             u"40\" нет в справочнике таможенных режимов!\r\nВыберите режим из справочника (клавиша \"F2\")."_s},
        {u"edG1b", u"99"_s,
         u"Таможенного режима \"ИМ99\" нет в справочнике таможенных режимов!\r\n"
         u"Выберите режим из справочника (клавиша \"F2\")."_s},
        {u"edG36a", u"0"_s, {}}, // the digit of older files, read as the letter "О"
        {u"edG36d", u"Е"_s,
         u"Преференции \"Е\" нет в справочнике таможенных преференций (графа 36, часть 4)!\r\n"
         u"Выберите преференцию из справочника (клавиша \"F2\")."_s},
        {u"edG36c", u"O"_s, {}}, // the Latin look-alikes of "О" are read as it
        {u"edG36c", u"o"_s, {}},
        {u"edG36b", u"о"_s, {}},
        {u"edG36c", u"B"_s, // another Latin letter is said to be Latin
         u"Преференции \"B\" нет в справочнике таможенных преференций (графа 36, часть 3)!\r\n"
         u"\"B\" набрано латинскими буквами, а в справочнике буквы русские.\r\n"
         u"Выберите преференцию из справочника (клавиша \"F2\")."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.field) + u"="_s + c.value).toStdString());
        ui.clear();
        TCalcInput in = Valid();
        in.edG33 = u"0101210000"_s;
        if (QString::fromUtf16(c.field) == u"edG1b" && c.value == u"10")
            in.edG1a = u"ЭК"_s;
        CalcInputByName::SetText(in, c.field, c.value);
        const auto r = CheckValidInputBeforeCalc(in);
        EXPECT_EQ(r.Ok, c.message.isEmpty());
        EXPECT_EQ(ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.Focus, QString::fromUtf16(c.field).startsWith(u"edG1") ? u"edG1a"_s
                                                                               : QString::fromUtf16(c.field));
        }
    }

    // Every refused part in one message, the first of them focused; the digit "0" of older files
    // and the Latin "O" and "o" in any part are the letter "О", written back into its field.
    struct PreferenceCase {
        const char16_t *a, *b, *c, *d;
        QString message;
        const char16_t* focus;
    } parts[] = {
        {u"0", u"0", u"0", u"0", {}, u""},
        {u"0", u"Ж", u"O", u"0",
         u"Преференции \"Ж\" нет в справочнике таможенных преференций (графа 36, часть 2)!\r\n"
         u"Выберите преференцию из справочника (клавиша \"F2\")."_s,
         u"edG36b"},
        {u"o", u"A", u"Ж", u"E",
         u"Преференций \"A\", \"Ж\", \"E\" нет в справочнике таможенных преференций (графа 36, части 2, "
         u"3, 4 соответственно)!\r\n\"A\", \"E\" набраны латинскими буквами, а в справочнике буквы "
         u"русские.\r\nВыберите преференции из справочника (клавиша \"F2\")."_s,
         u"edG36b"},
        {u"1", u"", u"", u"Е",
         u"Преференций \"1\", \"Е\" нет в справочнике таможенных преференций (графа 36, части 1, 4 "
         u"соответственно)!\r\nВыберите преференции из справочника (клавиша \"F2\")."_s,
         u"edG36a"},
    };
    for (const PreferenceCase& p : parts) {
        SCOPED_TRACE((QString::fromUtf16(p.a) + u'/' + QString::fromUtf16(p.b) + u'/' +
                      QString::fromUtf16(p.c) + u'/' + QString::fromUtf16(p.d))
                         .toStdString());
        ui.clear();
        TCalcInput in = Valid();
        in.edG33 = u"0101210000"_s;
        in.edG36a = QString::fromUtf16(p.a);
        in.edG36b = QString::fromUtf16(p.b);
        in.edG36c = QString::fromUtf16(p.c);
        in.edG36d = QString::fromUtf16(p.d);
        const auto r = CheckValidInputBeforeCalc(in);
        EXPECT_EQ(r.Ok, p.message.isEmpty());
        EXPECT_EQ(r.Focus, QString::fromUtf16(p.focus));
        EXPECT_EQ(ui.messageTexts(), p.message.isEmpty() ? QStringList() : QStringList{p.message});
        for (const QString* field : {&in.edG36a, &in.edG36b, &in.edG36c, &in.edG36d}) {
            EXPECT_NE(*field, u"0"_s);
            EXPECT_NE(*field, u"o"_s);
            EXPECT_NE(*field, u"O"_s);
        }
    }

    // Without the database nothing is calculated, and the message says why.
    dm->CloseNsiGtk();
    ui.clear();
    TCalcInput in = Valid();
    const auto r = CheckValidInputBeforeCalc(in);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Focus, u"edG1a");
    EXPECT_EQ(ui.messageTexts(), QStringList{u"Не удалось прочитать справочник таможенных режимов!\r\n"
                                             u"База справочников NsiGtk не подключена."_s});
}

// The dictionaries are read once for each opening of the database: another database opened in its
// place answers at once, and a regime or preference the dictionary holds as other text (another
// letter case, a trailing blank) is not the one asked for.
TEST_F(CalcInputCheckOnDemoData, AnotherDictionaryDatabaseAnswersOnceOpened) {
    const auto check = [&](const QString& g1b, const QString& g36b) {
        ui.clear();
        TCalcInput in = Valid();
        in.edG33 = u"0101210000"_s;
        in.edG1b = g1b;
        in.edG36a = in.edG36c = in.edG36d = QString();
        in.edG36b = g36b;
        const auto r = CheckValidInputBeforeCalc(in);
        return r.Ok ? QString() : ui.messageTexts().join(u'|');
    };
    const QString unknown40 = u"Таможенного режима \"ИМ40\" нет в справочнике таможенных режимов!\r\n"
                              u"Выберите режим из справочника (клавиша \"F2\")."_s;
    EXPECT_EQ(check(u"40"_s, u"Е"_s), QString());
    EXPECT_EQ(check(u"40"_s, u"Е"_s), QString()); // answered again from what was read

    QTemporaryDir other;
    ASSERT_EQ(KordoTest::writeSqliteDatabase(
                  other.filePath(u"NsiGtk.sqlite"_s),
                  {u"CREATE TABLE G1 (G1 TEXT, G1a TEXT, G1b TEXT, Note TEXT)"_s,
                   u"INSERT INTO G1 VALUES ('ИМ41', 'ИМ', '41', ''), ('ИМ40', 'им', '40', ''), "
                   u"('ИМ40', 'ИМ', '40 ', ''), (NULL, NULL, '40', '')"_s,
                   u"CREATE TABLE G36 (Kod TEXT, G36No TEXT, Name TEXT)"_s,
                   u"INSERT INTO G36 VALUES ('Ж', '2', ''), ('Е', '1', '')"_s}),
              QString());
    ASSERT_TRUE(dm->OpenNsiGtk(other.path()));
    EXPECT_EQ(check(u"40"_s, QString()), unknown40);
    EXPECT_EQ(check(u"41"_s, u"Ж"_s), QString());
    EXPECT_EQ(check(u"41"_s, u"Е"_s),
              u"Преференции \"Е\" нет в справочнике таможенных преференций (графа 36, часть 2)!\r\n"
              u"Выберите преференцию из справочника (клавиша \"F2\")."_s);

    // A database without the preferences' table: the check says why it cannot go on.
    QTemporaryDir noPreferences;
    ASSERT_EQ(KordoTest::writeSqliteDatabase(noPreferences.filePath(u"NsiGtk.sqlite"_s),
                                             {u"CREATE TABLE G1 (G1 TEXT, G1a TEXT, G1b TEXT, Note TEXT)"_s,
                                              u"INSERT INTO G1 VALUES ('ИМ40', 'ИМ', '40', '')"_s}),
              QString());
    ASSERT_TRUE(dm->OpenNsiGtk(noPreferences.path()));
    EXPECT_EQ(check(u"40"_s, QString()), QString());
    EXPECT_TRUE(check(u"40"_s, u"Е"_s)
                    .startsWith(u"Не удалось прочитать справочник таможенных преференций!\r\n"
                                u"Ошибка чтения базы справочников NsiGtk.\r\n"_s));

    ASSERT_TRUE(dm->OpenNsiGtk(file(u"NsiGtk"_s)));
    EXPECT_EQ(check(u"40"_s, u"Е"_s), QString());
}
