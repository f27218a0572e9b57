/*
 * Runs the test command against a scripted user interface and compares the messages shown with the
 * returned result, and that result with the same check asked directly. The list of substitute
 * codes is global, so it is emptied before and after.
 */
#include "authoring/TestCommand.h"
#include "acts/Pkm43_30012021.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/common/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(TestCommand, ShowsTheChainThenTheCheckOnTodaysDate) {
    platform::ui::ScriptedUi ui(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    CustVars::ArrAllSubstCodes.clear();
    const bool result = TestCommand::Run();

    // The card's chain now belongs to the test code.
    ASSERT_FALSE(CustVars::ArrAllSubstCodes.empty());
    EXPECT_EQ(CustVars::ArrAllSubstCodes.front().Cod2025, TestCommand::TestKod);
    const QStringList shown = ui.messageTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.at(0).contains("1515907009")) << shown.at(0).toStdString();
    EXPECT_EQ(shown.at(1), result ? "TEST Result:= true" : "TEST Result:= false");

    // The same check asked directly on the scripted today.
    QString a, b, c, d, e;
    // The scripted clock stands at 1 March 2024, so both checks use the same day whenever the test
    // runs.
    EXPECT_EQ(result,
              SotFun::CheckArrPkm43_30012021_Pr3(SysUtils::Date(), TestCommand::TestKod, a, b, c, d, e));
    CustVars::ArrAllSubstCodes.clear();
}
