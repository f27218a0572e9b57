// The goods card's export duty line against what the calculator charges on the same day, on the
// built-in rate table: the raw hides steps and cotton yarn.

#include "EngineFixture.h"

#include "calculator/CalcPay46.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/goodscard/GoodInfoCard.h"
#include "tests/common/QStringPrinter.h"

using namespace Qt::StringLiterals;
using SysUtils::StrToDate;

namespace {

QString exportDutyOnTheCard(const QString& code, const QString& date) {
    TariffDialogs::ScriptedTariffDialogs dialogs;
    GoodInfo::TGoodInfoQuery q;
    q.Code = code;
    q.Date = StrToDate(date);
    q.Export = true;
    GoodInfo::TGoodInfoLines lines;
    EXPECT_TRUE(GoodInfo::FillGoodInfo(q, lines));
    return lines.edPay20Info;
}

} // namespace

using ExportDutyCard = EngineTest;

// Each step of the raw hides duty ends the day before the next begins: the card names the step the
// calculator charges (the greater of the per cent and the dollars a tonne).
TEST_F(ExportDutyCard, RawHidesStepsAgreeWithTheCalculator) {
    const struct {
        const char16_t* date;
        const char16_t* card;
        double proc, perTonne;
    } cases[] = {
        {u"15.08.2025", u"10 %, но не менее 300 $ за тн", 10, 300},
        {u"31.12.2025", u"10 %, но не менее 300 $ за тн", 10, 300},
        {u"01.01.2026", u"20 %, но не менее 600 $ за тн", 20, 600},
        {u"15.08.2026", u"20 %, но не менее 600 $ за тн", 20, 600},
        {u"31.12.2027", u"20 %, но не менее 600 $ за тн", 20, 600},
        {u"15.08.2028", u"30 %, но не менее 900 $ за тн", 30, 900},
    };
    for (const auto& c : cases) {
        const QString date = QString::fromUtf16(c.date);
        SCOPED_TRACE(date.toStdString());
        EXPECT_EQ(exportDutyOnTheCard(u"4104110000"_s, date), QString::fromUtf16(c.card));
        // 100 000 000 sum for 1 000 kg at 12 000 sum per dollar: the per cent is the greater.
        const double g45 = 100000000, g13 = 12000;
        EXPECT_DOUBLE_EQ(
            CalcPay::Account_Pp4453_16092019("ЭК", "10", StrToDate(date), g13, 1, 1, 1000, g45, "4104110000"),
            g45 * c.proc / 100);
        // 20 000 kg: the dollars a tonne are the greater.
        EXPECT_DOUBLE_EQ(CalcPay::Account_Pp4453_16092019("ЭК", "10", StrToDate(date), g13, 1, 1, 20000, g45,
                                                          "4104110000"),
                         20 * c.perTonne * g13);
    }
}

// Cotton yarn from 01.07.2025: 2 %, not less than 50 dollars a tonne, the first of its two rows.
TEST_F(ExportDutyCard, CottonYarnHasItsDuty) {
    EXPECT_EQ(exportDutyOnTheCard(u"5205110000"_s, u"15.07.2025"_s), u"2 %, но не менее 50 $ за тн");
    EXPECT_EQ(exportDutyOnTheCard(u"5205110000"_s, u"30.06.2025"_s), u"Без пошлины");
}
