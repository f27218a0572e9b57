// The regimes that export goods under another form of declaration ("ВД10", "НД10", "ПД10") pay what
// "ЭК10" pays: the customs fee on the export scale and no import duty, excise or value added tax.
// The goods card, which shows them as export, says the same.

#include "calculator/CalcCP.h"
#include "calculator/CalcDriver.h"
#include "calculator/CalcGrid.h"
#include "calculator/PaySlots.h"
#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/TariffTables.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/goodscard/GoodInfoCard.h"
#include "tests/common/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;

namespace {

class ExportFormRegimes : public ::testing::Test {
protected:
    void SetUp() override {
        CustVars::ResetForTests();
        UGlVar::ResetForTests();
        CalcCP::ResetForTests();
    }
    void TearDown() override {
        CustVars::ResetForTests();
        UGlVar::ResetForTests();
    }

    // 250 000 dollars of goods of 1 000 kg on 20.02.2026, at 12 210,8 sum a dollar and a base
    // amount of 412 000 sum.
    static TCalcInput Declaration(const QString& regime, const QString& code, const QString& date) {
        TCalcInput in = CalcInput::NewCalcInput();
        const std::pair<CalcInput::TTextField, QString> values[] = {
            {&TCalcInput::edG1a, regime.left(2)}, {&TCalcInput::edG1b, regime.mid(2)},
            {&TCalcInput::edG7b, date},           {&TCalcInput::edG33, code},
            {&TCalcInput::edG11Kod, u"156"_s},    {&TCalcInput::edG34Kod, u"156"_s},
            {&TCalcInput::edG15Kod, u"156"_s},    {&TCalcInput::edG23, u"12210,8"_s},
            {&TCalcInput::edG23Count, u"1"_s},    {&TCalcInput::edG13, u"12210,8"_s},
            {&TCalcInput::edG13Count, u"1"_s},    {&TCalcInput::edEuroRate, u"14300"_s},
            {&TCalcInput::edEuroCount, u"1"_s},   {&TCalcInput::edMinZp, u"412000"_s},
            {&TCalcInput::edG45, u"250000"_s},    {&TCalcInput::edG38, u"1000"_s},
            {&TCalcInput::edKYE20, u"0"_s},       {&TCalcInput::edKYE27, u"100"_s},
            {&TCalcInput::edNBPV, u"0"_s},        {&TCalcInput::edNBAV, u"0"_s}};
        for (const auto& [field, value] : values)
            in.*field = value;
        return in;
    }

    struct Paid {
        double fee = 0, duty = 0, excise = 0, vat = 0, total = 0;
    };
    Paid Calculate(const QString& regime, const QString& code, const QString& date) {
        TCalcInput in = Declaration(regime, code, date);
        ui.clear();
        EXPECT_TRUE(CalcDriver::CalcCustomsPay(in)) << ui.messageTexts().join(u" | "_s).toStdString();
        const auto summa = [](int slot) { return CustVars::GoodPay[std::size_t(slot)].Summa; };
        return {summa(PaySlots::CustomsFee), summa(PaySlots::ImportDuty), summa(PaySlots::ImportExcise),
                summa(PaySlots::ValueAddedTax), CalcCP::Itogo};
    }

    platform::ui::ScriptedUi ui;
    TariffDialogs::ScriptedTariffDialogs tariffDialogs;
};

// The card's duty, excise and tax lines for export on the date.
GoodInfo::TGoodInfoLines CardForExport(const QString& code, const QString& date) {
    GoodInfo::TGoodInfoQuery q;
    q.Code = code;
    q.Date = SysUtils::StrToDate(date);
    q.Export = true;
    GoodInfo::TGoodInfoLines lines;
    EXPECT_TRUE(GoodInfo::FillGoodInfo(q, lines));
    return lines;
}

} // namespace

// Goods with an import duty (8549120000: 5 %), with a duty and an excise (tomato paste with a duty
// row of this test) and cotton yarn, which pays the value added tax on import: under each of the
// four regimes only the customs fee of the export scale, as the card says.
TEST_F(ExportFormRegimes, PayWhatEk10PaysAndTheCardAgrees) {
    CustType::TRate20Rec pasteDuty;
    pasteDuty.MinKod = pasteDuty.MaxKod = u"2004109100"_s;
    pasteDuty.SDate = u"01.01.2026"_s;
    pasteDuty.ProcRate = 10;
    std::vector<CustType::TRate20Rec> duty(TariffTables::ArrRate20().begin(),
                                           TariffTables::ArrRate20().end());
    duty.push_back(pasteDuty);
    TariffTables::ScopedRate20 scopedDuty(duty);

    const struct {
        const char* code;
        const char* date;
        bool duty, excise; // what the same goods pay on import under "ИМ40"
    } goods[] = {
        {"8549120000", "20.02.2026", true, false},
        {"2004109100", "10.05.2026", true, true},
        {"5205110000", "20.02.2026", false, false},
    };
    for (const auto& g : goods) {
        const QString code = QString::fromLatin1(g.code);
        const QString date = QString::fromLatin1(g.date);
        SCOPED_TRACE(code.toStdString());
        const Paid imported = Calculate(u"ИМ40"_s, code, date);
        EXPECT_EQ(imported.duty > 0, g.duty);
        EXPECT_EQ(imported.excise > 0, g.excise);
        EXPECT_GT(imported.vat, 0);

        const Paid exported = Calculate(u"ЭК10"_s, code, date);
        EXPECT_GT(exported.fee, 0);
        EXPECT_EQ(exported.duty, 0);
        EXPECT_EQ(exported.excise, 0);
        EXPECT_EQ(exported.vat, 0);
        for (const QString& regime : {u"ВД10"_s, u"НД10"_s, u"ПД10"_s}) {
            SCOPED_TRACE(regime.toStdString());
            const Paid p = Calculate(regime, code, date);
            EXPECT_EQ(p.fee, exported.fee);
            EXPECT_EQ(p.duty, 0);
            EXPECT_EQ(p.excise, 0);
            EXPECT_EQ(p.vat, 0);
            EXPECT_EQ(p.total, exported.total);
        }

        const GoodInfo::TGoodInfoLines card = CardForExport(code, date);
        EXPECT_EQ(card.edPay27Info, u"Без акциза");
        EXPECT_EQ(card.edPay29Info, u"Без НДС");
    }
}

// The figures by hand: 250 000 dollars at 12 210,8 are 3 052 700 000 sum; the fee of the export
// scale is 15 base amounts of 412 000. On import the duty of 5 % and the tax of 12 % on the value
// with the duty come to it.
TEST_F(ExportFormRegimes, TheHandCalculatedTotals) {
    for (const QString& regime : {u"ЭК10"_s, u"ВД10"_s, u"НД10"_s, u"ПД10"_s}) {
        SCOPED_TRACE(regime.toStdString());
        const Paid p = Calculate(regime, u"8549120000"_s, u"20.02.2026"_s);
        EXPECT_EQ(CalcGrid::FormatSum(p.total), u"6 180 000,00");
        EXPECT_EQ(CalcGrid::FormatSum(p.fee), u"6 180 000,00");
    }
    const Paid imported = Calculate(u"ИМ40"_s, u"8549120000"_s, u"20.02.2026"_s);
    EXPECT_EQ(CalcGrid::FormatSum(imported.duty), u"152 635 000,00");
    EXPECT_EQ(CalcGrid::FormatSum(imported.vat), u"384 640 200,00");
}
