// The dated rules kept as tables under data/tariff/tables: the VAT rate (CustFun.ArrStavkaNDS) and
// the excise page's reference (CustFun.ArrRefGoodInfo27), on each day a period begins or ends, and
// the reader of such tables (first row that holds, both ends included, an empty end open).

#include "foundation/SysUtils.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/DatedRows.h"
#include "tariff/goodscard/CustFunLawInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TDateTime day(const char* text) {
    TDateTime d = 0;
    EXPECT_TRUE(SysUtils::TryStrToDate(QString::fromLatin1(text), d)) << text;
    return d;
}

struct Boundary {
    const char* Date;
    double Vat;            // the VAT rate of the day
    const char* ExciseRef; // a piece of the excise reference of the day; empty: none
};

} // namespace

TEST(DatedRules, VatRateAndExciseReferenceOnEveryBoundary) {
    const Boundary days[] = {
        {"01.01.2000", 20, ""},
        {"31.12.2012", 20, ""},
        {"01.01.2013", 20, "ПП-1887 от 25.12.2012"},
        {"31.12.2013", 20, "ПП-1961 от 30.04.2013"},
        {"01.01.2014", 20, "ПП-2099 от 25.12.2013"},
        {"31.12.2014", 20, "ПП-2188 от 10.06.2014"},
        {"01.01.2015", 20, "ПП-2270 от 04.12.2014"},
        {"31.12.2015", 20, "ПП-2270 от 04.12.2014"},
        {"01.01.2016", 20, "ПП-2455 от 22.12.2015"},
        {"31.12.2016", 20, "ПП-2455 от 22.12.2015"},
        {"01.01.2017", 20, "ПП-2699 от 27.12.2016"},
        {"30.09.2017", 20, "ПП-2699 от 27.12.2016"},
        {"01.10.2017", 20, "ПП-3303 от 29.09.2017"},
        {"31.12.2017", 20, "ПП-3303 от 29.09.2017"},
        {"01.01.2018", 20, "ПП-3454 от 29.12.2017"},
        {"31.12.2018", 20, "ПП-3454 от 29.12.2017"},
        {"01.01.2019", 20, "ПП-3818 от 29.06.2018"},
        {"30.09.2019", 20, "ПП-3818 от 29.06.2018"},
        {"01.10.2019", 15, "ПП-3818 от 29.06.2018"},
        {"31.12.2020", 15, "ПП-3818 от 29.06.2018"},
        {"01.01.2021", 15, "статью 289 Налогового кодекса"},
        {"31.12.2022", 15, "статью 289 Налогового кодекса"},
        {"01.01.2023", 12, "статью 289 Налогового кодекса"},
        {"31.12.2099", 12, "статью 289 Налогового кодекса"},
    };
    for (const Boundary& b : days) {
        SCOPED_TRACE(b.Date);
        EXPECT_EQ(CustFun::GetStavkaNDS(true, day(b.Date), 15), b.Vat);
        // The time of day does not move a day into the next period.
        EXPECT_EQ(CustFun::GetStavkaNDS(true, day(b.Date) + 0.75, 15), b.Vat);
        // A rate the user gives stands on every day.
        EXPECT_EQ(CustFun::GetStavkaNDS(false, day(b.Date), 17.5), 17.5);
        const QString ref = CustFun::GetRefStringForGoodInfo27(day(b.Date));
        if (*b.ExciseRef == 0) {
            EXPECT_EQ(ref, QString());
        } else {
            EXPECT_TRUE(ref.contains(QString::fromUtf8(b.ExciseRef))) << qPrintable(ref);
            EXPECT_TRUE(ref.startsWith(QStringLiteral("Смотри <A HRef=RQ"))) << qPrintable(ref);
            EXPECT_TRUE(ref.endsWith(QStringLiteral("</A><BR>"))) << qPrintable(ref);
        }
    }
}

TEST(DatedRules, TheFirstRowThatHoldsDecidesAndAnUnreadableRowHoldsOnNoDay) {
    using Row = tables::TDDMinMaxKodeRateRec;
    const auto date = [](const char16_t* text) {
        return tables::Date{QStringView(text), tables::ReadDay(QStringView(text))};
    };
    const auto row = [&](const char16_t* from, const char16_t* to, double rate) {
        return Row{date(from), date(to), u"0000000000", u"9999999999", rate};
    };
    const std::vector<Row> rows = {
        row(u"01.02.2020", u"bad", 1),        row(u"", u"31.01.2020", 2),
        row(u"bad", u"31.01.2020", 3),        row(u"01.01.1990", u"31.01.2020", 4),
        row(u"01.02.2020", u"29.02.2020", 5), row(u"15.02.2020", u"", 6),
        row(u"01.01.2020", u"", 7),
    };
    const struct {
        const char* Date;
        double Rate; // 0: no row holds
    } cases[] = {{"31.12.1989", 0}, {"01.01.1990", 4}, {"31.01.2020", 4},
                 {"01.02.2020", 5}, {"29.02.2020", 5}, {"01.03.2020", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Date);
        const Row* r = CustFun::DatedRowOn(std::span<const Row>(rows), day(c.Date));
        if (c.Rate == 0) {
            EXPECT_EQ(r, nullptr);
        } else {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Rate, c.Rate);
        }
    }
}
