// The rate getters of the calculators and the goods card: import duty with its choice kinds, the
// fixed rate, the used-car rule and the multiplier; export duty; excise before and from 2021; the
// decree rates; the country predicates; the texts of one match.

#include "acts/ActData.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunCars.h"
#include "tariff/rates/CustFunRates.h"

#include <gtest/gtest.h>

using namespace CustType;
using SysUtils::EncodeDate;
using TariffDialogs::RateChoiceAnswer;

namespace {

// These tests drive the duty and excise getters from a table to a result. A scoped table replaces
// the built-in rows, a getter collects the matching rows in a CustVars list, picks one by the
// choice kind or by a scripted dialog answer, and copies it to GoodRec and, for duties, to the
// output arguments as well. The multiplier and the match texts then work on what the getter left
// behind, so a getter has to run, or the list has to be filled, before them. A rate the user fixed
// for a code is taken before the table on later calls.
TRate20Rec duty(const char* min, const char* max, double proc, int kind = 0, double lrate = 0, double eko = 0,
                const char* unit = "", const char* note = "") {
    TRate20Rec r;
    r.MinKod = QString::fromUtf8(min);
    r.MaxKod = QString::fromUtf8(max);
    // Only a start is given, and the import getter still takes such rows in 2020; the export
    // getter is stricter and refuses a row without an end.
    r.SDate = QStringLiteral("01.01.2010");
    r.ProcRate = proc;
    r.KindRate = kind;
    r.LRate = lrate;
    r.EkoRate = eko;
    r.EkoEdIzm = QString::fromUtf8(unit);
    r.RateNote = QString::fromUtf8(note);
    return r;
}

// Builds an excise row from 2015 on, in currency 840 unless told otherwise. Engine volume limits
// and the car mark are not set here, so a row matches any volume until a test adds them.
Rate27::TRate2727Rec excise(const char* min, const char* max, double proc, int kind = 0, double eko = 0,
                            const char* unit = "", const char* val = "840") {
    Rate27::TRate2727Rec r;
    r.MinKod = QString::fromUtf8(min);
    r.MaxKod = QString::fromUtf8(max);
    r.SDate = QStringLiteral("01.01.2015");
    r.ProcRate = proc;
    r.KindRate = kind;
    r.EkoRate = eko;
    r.EkoEdIzm = QString::fromUtf8(unit);
    r.EkoVal = QString::fromUtf8(val);
    return r;
}

// Receives the outputs of GetRate20. The start values are ones a getter would not leave by
// clearing (-1, true, "x"), so a test can tell an output that was cleared from one that was not
// touched.
struct Out20 {
    double Rate20 = -1, LRate20 = -1, EKORate20 = -1;
    bool Ztl20 = true, IsZeroRate20 = true;
    QString EKOEdIzm = QStringLiteral("x");
    int KindRate20 = -1;
};

// Shortens the long call. The empty default year keeps the used-car rule out, and the fixed "1" is
// the value that the dialog request later shows as G32.
bool rate20(const char* code, const char* date, Out20& o, TRateKindSelect k = rksDefault, int no = 0,
            const char* year = "") {
    return CalcPay::GetRate20(QString::fromUtf8(code), QString::fromUtf8(date), QString::fromUtf8(year), k,
                              no, false, QStringLiteral("1"), o.Rate20, o.LRate20, o.Ztl20, o.EKORate20,
                              o.EKOEdIzm, o.KindRate20, o.IsZeroRate20);
}

// The getters leave their results in CustVars, so the globals are reset on both sides of each
// test. Replaced tables are dropped afterwards too, or a later test would read them. The scripted
// UI and dialogs are new for each test, so answers and recorded requests do not carry over.
class RateGetters : public ::testing::Test {
protected:
    void SetUp() override { CustVars::ResetForTests(); }
    void TearDown() override {
        acts::ClearTableReplacements();
        CustVars::ResetForTests();
    }
    platform::ui::ScriptedUi ui;
    TariffDialogs::ScriptedTariffDialogs dialogs;
};

} // namespace

TEST_F(RateGetters, ImportDutyPicksByKindAndKeepsEveryMatch) {
    TariffTables::ScopedRate20 table({duty("0101", "0101999999", 5),
                                      duty("0101210000", "0101210000", 0, 4, 10),
                                      duty("0201", "0201999999", 0, 1, 0, 2.5, " ")});
    Out20 o;
    // Two rows, default: the first in table order; both in the match list with their copies.
    EXPECT_TRUE(rate20("0101210000", "15.06.2020", o));
    EXPECT_EQ(o.Rate20, 5);
    ASSERT_EQ(CustVars::ArrCalcRate20.size(), 2u);
    EXPECT_EQ(CustVars::ArrCalcRate20[1].DocLRate, 10);
    // The table row does not set this mark; the getter works it out from a percentage of 0 beside
    // an LRate of 10.
    EXPECT_TRUE(CustVars::ArrCalcRate20[1].IsZeroRate);
    // A match carries the rates but not the start date of its row.
    EXPECT_TRUE(CustVars::ArrCalcRate20[1].SDate.isEmpty());
    // By number, a number past the end and a negative number stay inside the list.
    for (int no : {1, 7}) {
        EXPECT_TRUE(rate20("0101210000", "15.06.2020", o, rksByNo, no));
        EXPECT_EQ(o.Rate20, 0);
        EXPECT_EQ(o.LRate20, 10);
        EXPECT_TRUE(o.IsZeroRate20);
        EXPECT_TRUE(CustVars::GoodRec.IsZeroRate20);
    }
    EXPECT_TRUE(rate20("0101210000", "15.06.2020", o, rksByNo, -3));
    EXPECT_EQ(o.Rate20, 5);
    EXPECT_EQ(CustVars::SelRateRec.Kod, QString()); // no dialog without rksAsking
    // A specific rate with a blank unit is the kilogram.
    EXPECT_TRUE(rate20("0201100000", "15.06.2020", o));
    EXPECT_EQ(o.EKOEdIzm, "166");
    EXPECT_EQ(CustVars::GoodRec.EKORate20, 2.5);
    // Nothing matches: False, the outputs as they were, the fields cleared.
    Out20 untouched;
    // A fresh set of outputs is needed, because o still holds the values of the calls before.
    EXPECT_FALSE(rate20("0301100000", "15.06.2020", untouched));
    EXPECT_EQ(untouched.Rate20, -1);
    EXPECT_EQ(CustVars::GoodRec.EKORate20, 0);
    EXPECT_TRUE(CustVars::ArrCalcRate20.empty());
}

TEST_F(RateGetters, ImportDutyAsksTheUserAndRecordsTheAnswer) {
    TariffTables::ScopedRate20 table(
        {duty("0101", "0101999999", 5, 0, 0, 0, "", "(прочие)"), duty("0101210000", "0101210000", 0, 4, 10)});
    Out20 o;
    // Unanswered: as a dialog closed without a choice, the first match.
    EXPECT_TRUE(rate20("0101210000", "15.06.2020", o, rksAsking));
    EXPECT_EQ(o.Rate20, 5);
    ASSERT_EQ(dialogs.rateRequests.size(), 1u);
    const auto& req = dialogs.rateRequests[0];
    EXPECT_EQ(req.WhatRate, "20");
    EXPECT_EQ(req.Kod, "0101210000");
    EXPECT_EQ(req.G32, "1");
    EXPECT_EQ(req.Lines,
              QStringList({QStringLiteral("5 % (прочие)"),
                           QStringLiteral("10 %  (применяется нулевая ставка таможенной пошлины)")}));
    EXPECT_EQ(CustVars::SelRateRec.WhatRate, "20");

    // A choice outside the list is kept inside it.
    dialogs.answerRate(RateChoiceAnswer{9, false, false});
    EXPECT_TRUE(rate20("0101210000", "15.06.2020", o, rksAsking));
    EXPECT_EQ(o.LRate20, 10);
    EXPECT_EQ(CustVars::SelRateRec.NoElem, 1);
    EXPECT_TRUE(CustVars::ArrUserSelRateRec.empty());

    // Not charged: every output cleared, result True.
    CustVars::GoodRec.IsAuto = true;
    // Asks to fix and to refuse at once; the refusal wins, so nothing is fixed.
    dialogs.answerRate(RateChoiceAnswer{1, true, true});
    EXPECT_TRUE(rate20("0101210000", "15.06.2020", o, rksAsking));
    EXPECT_EQ(o.Rate20, 0);
    EXPECT_EQ(o.LRate20, 0);
    EXPECT_FALSE(o.IsZeroRate20);
    EXPECT_FALSE(CustVars::GoodRec.IsAuto);
    EXPECT_TRUE(CustVars::ArrUserSelRateRec.empty()); // the refusal alone is recorded

    // Fixed for the code: later calls take it without the table or the dialog.
    dialogs.answerRate(RateChoiceAnswer{1, true, false});
    EXPECT_TRUE(rate20("0101210000", "15.06.2020", o, rksAsking));
    ASSERT_EQ(CustVars::ArrUserSelRateRec.size(), 1u);
    EXPECT_TRUE(CustVars::ArrUserSelRateRec[0].IsZeroRate);
    EXPECT_EQ(CustVars::ArrUserSelRateRec[0].PayNo, "20");
    const std::size_t asked = dialogs.rateRequests.size();
    // A marker value that no row holds, to show whether the call writes this output.
    o.LRate20 = 77;
    // The rows begin in 2010, so in 1990 the table has nothing to offer and only the fixed rate
    // can answer.
    EXPECT_TRUE(rate20("0101210000", "01.01.1990", o, rksAsking, 0, "1990"));
    EXPECT_EQ(dialogs.rateRequests.size(), asked);
    EXPECT_EQ(o.Rate20, 0);
    EXPECT_TRUE(o.IsZeroRate20);
    EXPECT_EQ(o.LRate20, 77); // the output LRate20 is left alone on this path
    EXPECT_EQ(CustVars::GoodRec.LRate20, 10);
    // The fixed rate is also the one match, so the card and the multiplier see it.
    ASSERT_EQ(CustVars::ArrCalcRate20.size(), 1u);
    EXPECT_EQ(CustVars::ArrCalcRate20[0].LRate, 10);
    EXPECT_EQ(CustFun::GetStringFromArrCalcRate20Item(0),
              QStringLiteral("10 %  (применяется нулевая ставка таможенной пошлины)"));
    // Works on the single match the fixed rate left: LRate goes from 10 to 20 while the document
    // copy stays at 10. Without that match the call would report an empty list.
    EXPECT_TRUE(CalcPay::GetRate20xKMul_ForKordoTEdit(2, QString()));
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    EXPECT_EQ(CustVars::ArrCalcRate20[0].LRate, 20);
    EXPECT_EQ(CustVars::ArrCalcRate20[0].DocLRate, 10);
}

TEST_F(RateGetters, UsedCarRuleBounds) {
    // The rule replaces both parts of this row, 30 % and 1.5, by 40 % and 3. The row starts on
    // 01.01.2010, so it still matches in the case dated before the rule begins.
    TariffTables::ScopedRate20 table({duty("8703231100", "8703231100", 30, 2, 0, 1.5, "796")});
    struct Case {
        const char* date;
        const char* year;
        double rate;
        double eko;
    } cases[] = {
        {"15.06.2015", "2010", 40, 3},   // more than 730 days old
        {"15.06.2015", "2014", 30, 1.5}, // not yet
        {"01.10.2017", "2010", 30, 1.5}, // the rule has ended
        {"02.04.2010", "2000", 30, 1.5}, // not yet begun
        {"15.06.2015", "0000", 30, 1.5}, // a year that forms no date: the row stands
        {"15.06.2015", "", 30, 1.5},
    };
    for (const Case& c : cases) {
        Out20 o;
        EXPECT_TRUE(rate20("8703231100", c.date, o, rksDefault, 0, c.year)) << c.date << " " << c.year;
        EXPECT_EQ(o.Rate20, c.rate) << c.date << " " << c.year;
        EXPECT_EQ(o.EKORate20, c.eko) << c.date << " " << c.year;
        EXPECT_EQ(CustVars::GoodRec.Rate20, c.rate);
        // The rule changes the amounts but not the kind of rate.
        EXPECT_EQ(o.KindRate20, 2);
    }
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(RateGetters, MultiplierScalesGoodRecAndMatchesButNotTheDocCopies) {
    TariffTables::ScopedRate20 table({duty("0101", "0101999999", 5, 2, 3, 1)});
    Out20 o;
    // Fills GoodRec and the match list, both of which the multiplier changes in place.
    rate20("0101210000", "15.06.2020", o);
    EXPECT_TRUE(CalcPay::GetRate20xKMul_ForKordoTEdit(2, QStringLiteral("643")));
    EXPECT_EQ(CustVars::GoodRec.Rate20, 10);
    EXPECT_EQ(CustVars::GoodRec.LRate20, 6);
    EXPECT_EQ(CustVars::GoodRec.EKORate20, 2);
    EXPECT_EQ(CustVars::ArrCalcRate20[0].ProcRate, 10);
    EXPECT_EQ(CustVars::ArrCalcRate20[0].DocProcRate, 5);
    EXPECT_EQ(CustVars::ArrCalcRate20[0].DocEkoRate, 1);
    // An empty list is reported, and only GoodRec is scaled.
    CustVars::ArrCalcRate20.clear();
    // False does not mean that nothing happened: GoodRec.Rate20 was 10 and is now 0, because
    // GoodRec is scaled even when there is no match.
    EXPECT_FALSE(CalcPay::GetRate20xKMul_ForKordoTEdit(0, QString()));
    EXPECT_EQ(CustVars::GoodRec.Rate20, 0);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Error GetRate20xKMul -> length(ArrCalcRate20) = 0"});
}

TEST_F(RateGetters, MultiplierByCountries) {
    // The decree window runs from 01.05.2022 to 31.12.2026, so this date lies before it and the
    // next one inside.
    const TDateTime before = EncodeDate(2021, 6, 1);
    const TDateTime inWindow = EncodeDate(2023, 3, 1);
    const QString car = QStringLiteral("8703231100");
    // A free-trade partner on every side: no duty, unless the goods are cut from free trade with it.
    EXPECT_EQ(CalcPay::GetKMul20("643", "643", "643", car, before, false), 0);
    const TCutFreeZRec cut{"01.01.2000", "01.01.2100", "643", "8703", "8703999999", ""};
    // Stays in force until TearDown, so every later call in this test sees 8703 goods from 643 as
    // cut from free trade.
    acts::ReplaceRecords<TCutFreeZRec>(tables::ArrProtIzjtii::ArrGoodsCutFromFreeZona,
                                       std::span<const TCutFreeZRec>(&cut, 1));
    EXPECT_EQ(CalcPay::GetKMul20("643", "643", "643", car, before, false), 1);
    // The withdrawal is tested on the date given, not on the calculation date.
    CustVars::DateOfCalc = EncodeDate(1990, 1, 1);
    EXPECT_EQ(CalcPay::GetKMul20("643", "643", "643", car, before, false), 1);
    // Preference of the origin, trade outside the zone: 1; unknown origin "000": 2.
    EXPECT_EQ(CalcPay::GetKMul20("840", "276", "276", car, before, false), 1);
    EXPECT_EQ(CalcPay::GetKMul20("000", "276", "276", car, inWindow, true), 2);
    EXPECT_TRUE(ui.questions.isEmpty());
    // Inside the decree window, an origin with neither mark: 1 without asking, Yes 1, No 2.
    EXPECT_EQ(CalcPay::GetKMul20("008", "008", "008", car, inWindow, false), 1);
    ui.answerNext(true);
    EXPECT_EQ(CalcPay::GetKMul20("008", "008", "008", car, inWindow, true), 1);
    ui.answerNext(false);
    EXPECT_EQ(CalcPay::GetKMul20("008", "008", "008", car, inWindow, true), 2);
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Велторин"));
    EXPECT_TRUE(ui.questions[0].startsWith(QStringLiteral("Применить однократную ставку")));
    // The window ends before 01.01.2027.
    EXPECT_EQ(CalcPay::GetKMul20("008", "008", "008", car, EncodeDate(2027, 1, 1), true), 2);
    EXPECT_EQ(CalcPay::GetKMul20("008", "008", "008", car, EncodeDate(2022, 4, 30), true), 2);
    EXPECT_EQ(ui.asked.size(), 2u);
    // A "No" is overridden by the goods lists of Iran and Singapore.
    const TDDMinMaxKodePrimRec iran{"01.01.2000", "01.01.2100", "8703", "8703999999", ""};
    acts::ReplaceTableRows(tables::ArrImp::ArrIranRNBGoods, std::span(&iran, 1));
    ui.answerNext(false);
    // The user says "No", which gave 2 for country 008, but the code lies in the replaced list for
    // Iran, so the result is 1.
    EXPECT_EQ(CalcPay::GetKMul20("364", "276", "276", car, inWindow, true), 1);
}

TEST_F(RateGetters, FreeTradeOfACountryByDate) {
    EXPECT_FALSE(CalcPay::IsFreeTrade("795", EncodeDate(2024, 7, 16)));
    EXPECT_TRUE(CalcPay::IsFreeTrade("795", EncodeDate(2024, 7, 17)));
    EXPECT_FALSE(CalcPay::IsFreeTrade("", EncodeDate(2024, 7, 17)));
    // All three countries must have free trade on the date. The day before, 795 lacks it, and in
    // the last case 276 does, so both give False.
    EXPECT_TRUE(CalcPay::ChecFreeZonaGoods("643", "795", "398", EncodeDate(2024, 7, 17)));
    EXPECT_FALSE(CalcPay::ChecFreeZonaGoods("643", "795", "398", EncodeDate(2024, 7, 16)));
    EXPECT_FALSE(CalcPay::ChecFreeZonaGoods("643", "643", "276", EncodeDate(2024, 7, 17)));
}

TEST_F(RateGetters, ExportDutyReadsItsOwnDateStrictly) {
    TRate25Rec a;
    a.MinKod = "4104";
    a.MaxKod = "4104999999";
    a.SDate = "01.01.2026";
    a.EDate = "31.12.2026";
    a.ProcRate = 10;
    a.EkoRate = 300;
    a.EkoEdIzm = "168";
    a.KindRate = 2;
    TRate25Rec b = a;
    b.ProcRate = 20;
    // Placed first in the table with a rate of 99. If a row without an end were accepted, it would
    // be the default choice and the list would hold three matches instead of two.
    TRate25Rec openEnded = a;
    openEnded.EDate.clear();
    openEnded.ProcRate = 99;
    TariffTables::ScopedRate25 table({openEnded, a, b});
    CustVars::DateOfCalc = EncodeDate(2020, 1, 1); // not read
    double proc = -1, eko = -1;
    QString unit = "x";
    int kind = -1;
    EXPECT_TRUE(
        CalcPay::GetRate25(EncodeDate(2026, 8, 15), "1", "4104110000", rksDefault, proc, eko, unit, kind));
    EXPECT_EQ(proc, 10);
    EXPECT_EQ(eko, 300);
    EXPECT_EQ(unit, "168");
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(CustVars::ArrCalcRate25.size(), 2u);
    EXPECT_EQ(CustVars::GoodRec.Rate25, 10);
    EXPECT_FALSE(
        CalcPay::GetRate25(EncodeDate(2027, 1, 1), "1", "4104110000", rksDefault, proc, eko, unit, kind));
    // Here a failed search clears the outputs, unlike the import getter, which leaves them as they
    // were. A caller cannot treat the two alike.
    EXPECT_EQ(proc, 0);
    EXPECT_TRUE(unit.isEmpty());
    EXPECT_EQ(CustVars::GoodRec.Rate25, 0);
}

// Inside one calculation's scope the excise rows of a code are found once for the table in use; the
// getters give what they give without the scope, and a table replaced inside the scope is read anew.
TEST_F(RateGetters, ExciseGettersInsideACalculationsScopeReadTheTableInUse) {
    Rate27::TRate2727Rec car = excise("8703", "8703999999", 0, 1, 1.5, "");
    car.IsAuto = true;
    car.MinKub = 1001;
    car.MaxKub = 1500;
    const QString code = QStringLiteral("8703231100");
    const TDateTime day = EncodeDate(2019, 6, 15);
    // Stays open across both tables below, so rows kept for this code must not outlive the table
    // they came from.
    const CalcContext::TSession scope; // one calculation
    {
        TariffTables::ScopedRate27 table({car, excise("8703", "8703999999", 15, 0)});
        // 1600 is above the car row's limit of 1500, so the row without volume limits gives 15.
        EXPECT_TRUE(CalcPay::GetRate27(code, "1", 1600, "15.06.2019", "", rksDefault, 0));
        EXPECT_EQ(CustVars::GoodRec.Rate27, 15);
        TRate27ByDocRec rec;
        ASSERT_TRUE(CustFun::GetRate27ByDoc(code, "15.06.2019", rec));
        // This getter takes no engine volume, so both rows of the code are found.
        EXPECT_EQ(rec.IsRateExists, 2);
        EXPECT_TRUE(CustFun::IsMinMaxKub27(code, day));
        double minKub = 0, maxKub = 0;
        // The limits are filled in even when the volume is refused, so the caller can still read
        // the allowed range.
        EXPECT_FALSE(CustFun::CheckValidVDvigatela27(code, 1600, day, minKub, maxKub));
        EXPECT_EQ(maxKub, 1500);
        EXPECT_TRUE(CustFun::CheckValidVDvigatela27(code, 1200, day, minKub, maxKub));
    }
    Rate27::TRate2727Rec larger = excise("8703", "8703999999", 20, 0);
    larger.IsAuto = true;
    larger.MinKub = 1501;
    larger.MaxKub = 2000;
    TariffTables::ScopedRate27 replaced({larger});
    // The first table refused 1600 for its car row; the new one allows 1501 to 2000. A result of
    // 15 here would mean that rows of the old table were still in use.
    EXPECT_TRUE(CalcPay::GetRate27(code, "1", 1600, "15.06.2019", "", rksDefault, 0));
    EXPECT_EQ(CustVars::GoodRec.Rate27, 20);
    double minKub = 0, maxKub = 0;
    EXPECT_TRUE(CustFun::CheckValidVDvigatela27(code, 1600, day, minKub, maxKub));
    EXPECT_EQ(maxKub, 2000);
    TRate27ByDocRec rec;
    ASSERT_TRUE(CustFun::GetRate27ByDoc(code, "15.06.2019", rec));
    EXPECT_EQ(rec.IsRateExists, 1);
    EXPECT_EQ(rec.ProcRate1, 20);
}

TEST_F(RateGetters, ExciseMatchesVolumeFixedRatesAndTheWindowFrom2021) {
    Rate27::TRate2727Rec car = excise("8703", "8703999999", 0, 1, 1.5, "");
    car.IsAuto = true;
    car.MinKub = 1001;
    car.MaxKub = 1500;
    TariffTables::ScopedRate27 table(
        {car, excise("8703", "8703999999", 15, 0), excise("2203", "2203999999", 0, 1, 3, "112", "978")});
    const QString code = QStringLiteral("8703231100");
    // 1600 cm3 leaves the car row out unless the choice is by code.
    EXPECT_TRUE(CalcPay::GetRate27(code, "1", 1600, "15.06.2019", "", rksDefault, 0));
    EXPECT_EQ(CustVars::ArrCalcRate27.size(), 1u);
    EXPECT_EQ(CustVars::GoodRec.Rate27, 15);
    EXPECT_TRUE(CalcPay::GetRate27(code, "1", 1600, "15.06.2019", "", rksByCode, 0));
    // Choosing by code ignores the volume, so the car row is back and, being first in the table,
    // fills GoodRec. Its blank unit has become 166 in the match and in GoodRec alike.
    ASSERT_EQ(CustVars::ArrCalcRate27.size(), 2u);
    EXPECT_EQ(CustVars::ArrCalcRate27[0].EkoEdIzm, "166");
    EXPECT_EQ(CustVars::GoodRec.EKOEdIzm27, "166");
    EXPECT_TRUE(CustVars::GoodRec.IsAuto);
    EXPECT_EQ(CustVars::GoodRec.EkoVal, "840");

    // Asked and refused: the excise fields stay cleared, True.
    dialogs.answerRate(RateChoiceAnswer{0, false, true});
    // A volume of 1200 fits the car row, so both rows are offered before the refusal clears the
    // fields.
    EXPECT_TRUE(CalcPay::GetRate27(code, "1", 1200, "15.06.2019", "", rksAsking, 0));
    EXPECT_EQ(CustVars::GoodRec.EKORate27, 0);
    EXPECT_FALSE(CustVars::GoodRec.IsAuto);
    ASSERT_EQ(dialogs.rateRequests.size(), 1u);
    EXPECT_EQ(dialogs.rateRequests[0].WhatRate, "27");

    // From 2021: only for the import regimes, on the date given.
    CustVars::DateOfCalc = EncodeDate(2020, 6, 1);
    EXPECT_TRUE(CalcPay::GetRate27_01012021("ИМ40", "2203000100", "1", 0, "15.01.2021", "", rksDefault, 0));
    EXPECT_EQ(CustVars::GoodRec.EKORate27, 3);
    EXPECT_EQ(CustVars::GoodRec.EkoVal, "978");
    // Regime 70 is refused although it begins with the same letters as 40, so the letters alone
    // are not enough. A refusal also empties what the call before had left in GoodRec and the
    // list.
    for (const char* regim : {"ИМ70", "ЭК10"}) {
        EXPECT_FALSE(CalcPay::GetRate27_01012021(QString::fromUtf8(regim), "2203000100", "1", 0, "15.01.2021",
                                                 "", rksDefault, 0));
        EXPECT_EQ(CustVars::GoodRec.EKORate27, 0);
        EXPECT_TRUE(CustVars::ArrCalcRate27.empty());
    }
    CustVars::DateOfCalc = EncodeDate(2022, 6, 1);
    EXPECT_FALSE(CalcPay::GetRate27_01012021("ИМ40", "2203000100", "1", 0, "31.12.2020", "", rksDefault, 0));

    // A fixed excise rate, with its currency from 2021, also stands as the one match.
    dialogs.answerRate(RateChoiceAnswer{0, true, false});
    // Fixes the first match, the car row with 1.5 per unit, together with the unit 166 filled in
    // for its blank.
    EXPECT_TRUE(CalcPay::GetRate27(code, "2", 1200, "15.06.2019", "", rksAsking, 0));
    ASSERT_EQ(CustVars::ArrUserSelRateRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrUserSelRateRec[0].EkoEI, "166");
    // Differs from the table's 840, so the currency seen next can only come from the fixed record.
    CustVars::ArrUserSelRateRec[0].EkoVal = "978";
    // A volume of 1600 would leave the car row out of a table search, yet 1.5 is returned: the
    // fixed rate is not tested against the volume again.
    EXPECT_TRUE(CalcPay::GetRate27_01012021("ИМ40", code, "3", 1600, "15.06.2021", "", rksAsking, 0));
    EXPECT_EQ(CustVars::GoodRec.EKORate27, 1.5);
    EXPECT_EQ(CustVars::GoodRec.EkoVal, "978");
    ASSERT_EQ(CustVars::ArrCalcRate27.size(), 1u);
    EXPECT_FALSE(CustFun::GetStringFromArrCalcRate27Item(0).isEmpty());
    EXPECT_TRUE(CalcPay::GetRate27(code, "3", 1600, "15.06.2019", "", rksAsking, 0));
    EXPECT_TRUE(CustVars::GoodRec.EkoVal.isEmpty()); // before 2021 the fixed rate has no currency
}

TEST_F(RateGetters, DecreeRatesTakeTheFirstRowOnTheDate) {
    // Uses the built-in table and takes the expected values from its first row, so the test
    // follows when the rates in the table change.
    const auto table = TariffTables::ArrPp393_12102022();
    ASSERT_FALSE(table.empty());
    const TRatePp393_12102022Rec& row = table.front();
    TDateTime day = 0;
    ASSERT_TRUE(SysUtils::TryStrToDate(row.SDate, day));
    double proc = -1, eko = -1;
    QString unit = "x";
    int kind = -1;
    EXPECT_TRUE(CalcPay::GetRate20_Pp393_12102022(row.MinKod, day, proc, eko, unit, kind));
    EXPECT_EQ(proc, row.ProcRate);
    EXPECT_EQ(kind, row.KindRate);
    proc = -1;
    // One day before the row starts nothing is found, and the output keeps the -1 set just above.
    EXPECT_FALSE(CalcPay::GetRate20_Pp393_12102022(row.MinKod, day - 1, proc, eko, unit, kind));
    EXPECT_EQ(proc, -1);
    EXPECT_FALSE(CalcPay::GetRate20_ProtokolMKRVTO_03012025("0000000000", day, proc, eko, unit, kind));
}

// The kind selects which amounts enter the text: 0 the percentage, 1 the amount per unit, 2 the
// percentage with that amount as a minimum, 3 a sum of both, 4 LRate alone. An unknown kind gives
// an empty text. The fixture is not used here, so the test resets CustVars itself at both ends.
TEST(MatchTexts, OneLinePerKind) {
    CustVars::ResetForTests();
    struct Case {
        int kind;
        double p, l, e;
        const char* unit;
        bool zero;
        const char* text;
    } cases20[] = {
        {0, 5, 0, 0, "", false, "5 % (прочие)"},
        {1, 0, 0, 2.5, "", false, "2,5 Долл. США за Килограмм (прочие)"},
        {2, 10, 0, 1, "796", false, "10 %, но не менее 1 Долл. США за Количество штук (прочие)"},
        {3, 5, 7, 1, "", false, "7 % + 1 Долл. США за Килограмм (прочие)"},
        {4, 0, 10, 0, "", true, "10 % (прочие) (применяется нулевая ставка таможенной пошлины)"},
        {9, 5, 0, 0, "", false, ""},
    };
    for (const Case& c : cases20) {
        TRate20Rec r;
        r.KindRate = c.kind;
        r.ProcRate = c.p;
        r.LRate = c.l;
        r.EkoRate = c.e;
        r.EkoEdIzm = QString::fromUtf8(c.unit);
        r.IsZeroRate = c.zero;
        r.RateNote = QStringLiteral("(прочие)");
        // The text function takes only a number and reads this global list, so each case replaces
        // the list with its one row. Numbers 1 and -1 are then outside it and give an empty text.
        CustVars::ArrCalcRate20 = {r};
        EXPECT_EQ(CustFun::GetStringFromArrCalcRate20Item(0), QString::fromUtf8(c.text)) << c.kind;
    }
    EXPECT_EQ(CustFun::GetStringFromArrCalcRate20Item(1), QString());
    EXPECT_EQ(CustFun::GetStringFromArrCalcRate20Item(-1), QString());

    TRate27Rec r;
    r.KindRate = 3;
    r.ProcRate = 20;
    r.EKORate = 0.5;
    r.EkoVal = "978";
    r.EkoEdIzm = "166";
    CustVars::ArrCalcRate27 = {r};
    EXPECT_EQ(CustFun::GetStringFromArrCalcRate27Item(0), QStringLiteral("20 % + 0,5 ") +
                                                              CustFun::GetValNameByValKod("978") +
                                                              QStringLiteral(" за Килограмм"));
    r.KindRate = 0;
    // The list holds a copy of the record, so the changed kind must be assigned again to take
    // effect. With kind 0 the amount per unit, still 0.5, drops out of the text.
    CustVars::ArrCalcRate27 = {r};
    EXPECT_EQ(CustFun::GetStringFromArrCalcRate27Item(0), "20 %");
    CustVars::ResetForTests();
}
