/*
 * Checks that dialogs() gives no answer by default, and that while a ScriptedCalculatorDialogs
 * object is in scope its queued answers come back in order.
 */
#include "calculator/ScriptedCalculatorDialogs.h"

#include <gtest/gtest.h>

using namespace CalculatorDialogs;

TEST(CalculatorDialogs, ScriptedAnswersInOrderAndDefaultClosesWithoutAnswer) {
    EXPECT_FALSE(dialogs().AskAvtoUtilSbor({340000, "8703231981"}).has_value());
    {
        ScriptedCalculatorDialogs scripted;
        scripted.answerAvtoUtilSbor(12.0);
        // A queued nullopt counts as an answer, so three requests leave unanswered at 1, not 2.
        scripted.answerAvtoUtilSbor(std::nullopt);
        EXPECT_EQ(dialogs().AskAvtoUtilSbor({340000, "8703231981"}), std::optional<double>(12.0));
        EXPECT_FALSE(dialogs().AskAvtoUtilSbor({340000, "8703231981"}).has_value());
        EXPECT_FALSE(dialogs().AskAvtoUtilSbor({1, "4011"}).has_value()); // nothing scripted
        ASSERT_EQ(scripted.avtoUtilSborRequests.size(), 3u);
        EXPECT_EQ(scripted.avtoUtilSborRequests[2].G33, "4011");
        EXPECT_EQ(scripted.unanswered, 1);
    }
    EXPECT_FALSE(dialogs().AskAvtoUtilSbor({1, "4011"}).has_value());
}
