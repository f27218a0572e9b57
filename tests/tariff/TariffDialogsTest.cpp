/*
 * Checks that dialogs() answers every kind of request with no value by default, and that a
 * ScriptedTariffDialogs takes its place while it is in scope, giving queued answers in order and
 * recording each request.
 */
#include "tariff/dialogs/ScriptedTariffDialogs.h"

#include <gtest/gtest.h>

using namespace TariffDialogs;

TEST(TariffDialogs, WithoutFormsEveryRequestClosesWithoutChoice) {
    EXPECT_FALSE(dialogs().SelectRate({"20", "8703231100", "1", {"10 %"}}).has_value());
    EXPECT_FALSE(dialogs().SelectSubstCode({}).has_value());
    EXPECT_FALSE(dialogs().SelectLgota({}).has_value());
}

TEST(TariffDialogs, ScriptedDialogsRecordRequestsAndAnswerInOrder) {
    {
        ScriptedTariffDialogs scripted;
        scripted.answerRate(RateChoiceAnswer{1, true, false});
        scripted.answerRate(std::nullopt);
        const auto first = dialogs().SelectRate({"27", "2203000100", "2", {"a", "b"}});
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->NoElem, 1);
        EXPECT_TRUE(first->UseThisRate);
        EXPECT_FALSE(dialogs().SelectRate({"27", "2203000100", "3", {"a", "b"}}).has_value());
        EXPECT_FALSE(dialogs().SelectLgota({}).has_value()); // nothing scripted
        ASSERT_EQ(scripted.rateRequests.size(), 2u);
        EXPECT_EQ(scripted.rateRequests[1].G32, "3");
        EXPECT_EQ(scripted.rateRequests[0].Lines, QStringList({"a", "b"}));
        EXPECT_EQ(scripted.lgotaRequests.size(), 1u);
        // The second rate request does not count as unanswered: it consumed the queued nullopt.
        // The privilege request had nothing queued, so it alone makes the count 1.
        EXPECT_EQ(scripted.unanswered, 1);
    }
    // Destroying the script puts the default back.
    EXPECT_FALSE(dialogs().SelectSubstCode({}).has_value());
}
