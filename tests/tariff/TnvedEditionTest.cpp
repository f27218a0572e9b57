// The nomenclature dictionary's edition date and search statements.

#include "foundation/SysUtils.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/CustFun.h"
#include "tariff/codes/TNVED.h"

#include <gtest/gtest.h>

// The dates sit on both sides of an edition's first day. That day already belongs to the new
// edition, and the day before it to the previous one: 01.06.2025 gives itself, 31.05.2025 still
// gives 01.01.2023.
TEST(TnvedEdition, EditionInForceOnADate) {
    struct Case {
        QDate date;
        QDate edition;
        const char* text;
    };
    const Case cases[] = {
        {QDate(2025, 6, 1), QDate(2025, 6, 1), "01.06.2025"},
        {QDate(2025, 5, 31), QDate(2023, 1, 1), "01.01.2023"},
        {QDate(2023, 1, 1), QDate(2023, 1, 1), "01.01.2023"},
        {QDate(2022, 12, 31), QDate(2018, 1, 1), "01.01.2018"},
        {QDate(2017, 12, 31), QDate(2012, 10, 1), "01.10.2012"},
        {QDate(2012, 10, 1), QDate(2012, 10, 1), "01.10.2012"},
        // Before the oldest edition: the text has always named 01.01.2023, and the date names
        // the same edition.
        {QDate(2012, 9, 30), QDate(2023, 1, 1), "01.01.2023"},
        {QDate(2001, 1, 1), QDate(2023, 1, 1), "01.01.2023"},
    };
    for (const Case& c : cases) {
        const TDateTime d = SysUtils::FromQDate(c.date);
        // The date and its text come from two separate calls, so both are held to the same
        // edition.
        EXPECT_EQ(SysUtils::ToQDate(CustFun::GetTNVEDLocateDate(d)), c.edition)
            << c.date.toString().toStdString();
        EXPECT_EQ(CustFun::GetTNVEDLocateDateStr(d), QLatin1String(c.text))
            << c.date.toString().toStdString();
    }
}

TEST(TnvedEdition, BaseDateComesFromTheCalculatorsFieldElseToday) {
    platform::ui::ScriptedUi ui;
    // A fixed today makes the fallback predictable: 17.01.2026 falls in the edition of 01.06.2025.
    ui.setToday(QDate(2026, 1, 17));
    // The search date and the base-date provider are shared by the whole process, so a value left
    // by another test must go before the case without a calculator.
    TNVED::ResetForTests();
    TNVED::SetSearchDateFromBaseDate(); // no calculator: today
    EXPECT_EQ(TNVED::SearchDateStr, QStringLiteral("01.06.2025"));

    struct Case {
        std::optional<QString> field;
        const char* edition;
    };
    const Case cases[] = {
        {QStringLiteral("15.03.2024"), "01.01.2023"},
        {QStringLiteral("  15.03.2024 "), "01.01.2023"},
        {QString(), "01.06.2025"},                    // empty field: today
        {QStringLiteral("31.02.2024"), "01.06.2025"}, // no date: today
        {std::nullopt, "01.06.2025"},                 // no calculator window
    };
    for (const Case& c : cases) {
        // The lambda refers to an element of cases, so the provider must be replaced or reset
        // before that array goes out of scope.
        TNVED::SetBaseDateProvider([&c] { return c.field; });
        TNVED::SetSearchDateFromBaseDate();
        EXPECT_EQ(TNVED::SearchDateStr, QLatin1String(c.edition)) << c.field.value_or("-").toStdString();
        EXPECT_EQ(SysUtils::DateToStr(TNVED::SearchDate), QLatin1String(c.edition));
    }
    TNVED::SetBaseDateProvider([] { return std::optional<QString>(QStringLiteral("15.03.2024")); });
    TNVED::SetSearchDateFromBaseDate();
    EXPECT_EQ(TNVED::EditionLabel(),
              QStringLiteral("В соответствии с указанной датой расчета выбран ТНВЭД от 01.01.2023 г."));
    TNVED::ResetForTests();
}

TEST(TnvedEdition, SearchStatements) {
    // A blank text adds no Like condition, but the edition condition stays, so the search never
    // mixes editions.
    EXPECT_EQ(TNVED::SearchSql(QStringLiteral("  "), TNVED::sbKod),
              QStringLiteral("Select * From Tnved Where SDate=:SDate"));
    EXPECT_EQ(TNVED::SearchSql(QStringLiteral("8703"), TNVED::sbKod),
              QStringLiteral("Select * From Tnved Where SDate=:SDate and\r\nKod Like :LikeValue"));
    EXPECT_EQ(TNVED::SearchSql(QStringLiteral("шины"), TNVED::sbName),
              QStringLiteral("Select * From Tnved Where SDate=:SDate and SmallName Like :LikeValue"));
    // The text is trimmed and gets a trailing percent sign, which makes it a search by the
    // beginning: " 8703 " finds 8703231100.
    EXPECT_EQ(TNVED::SearchPattern(QStringLiteral(" 8703 ")), QStringLiteral("8703%"));
}
