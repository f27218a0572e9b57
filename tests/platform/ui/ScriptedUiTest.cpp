#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(ScriptedUi, RecordsMessagesAndAnswersFromScript) {
    {
        // Construction alone installs the object and its fixed date. The enclosing block ends its
        // life before the last check.
        ScriptedUi ui(QDateTime(QDate(2025, 6, 1), QTime(9, 30)));
        EXPECT_EQ(&messages(), &ui);
        showMessage("first");
        messages().show("second", MsgType::Error, "caption");
        // One queued answer serves one question, so the next one falls back to No.
        ui.answerNext(true);
        EXPECT_TRUE(messages().askYesNo("close?"));
        EXPECT_FALSE(messages().askYesNo("again?")); // unscripted: No
        EXPECT_EQ(ui.unansweredQuestions, 1);
        YesNoOptions careful;
        careful.defaultButton = YesNoOptions::Answer::No;
        careful.icon = YesNoOptions::Icon::Warning;
        messages().askYesNo("clear?", "caption", careful);
        ASSERT_EQ(ui.asked.size(), 3u);
        EXPECT_EQ(ui.questions, QStringList({"close?", "again?", "clear?"}));
        EXPECT_EQ(ui.asked[0].options.defaultButton, YesNoOptions::Answer::Yes);
        EXPECT_EQ(ui.asked[0].options.icon, YesNoOptions::Icon::Question);
        EXPECT_EQ(ui.asked[2].caption, "caption");
        EXPECT_EQ(ui.asked[2].options.defaultButton, YesNoOptions::Answer::No);
        EXPECT_EQ(ui.asked[2].options.icon, YesNoOptions::Icon::Warning);
        EXPECT_EQ(ui.messageTexts(), QStringList({"first", "second"}));
        EXPECT_EQ(ui.shown[1].type, MsgType::Error);
        EXPECT_EQ(today(), QDate(2025, 6, 1));
        {
            WaitCursorScope wait;
            EXPECT_EQ(ui.waitDepth, 1);
        }
        EXPECT_EQ(ui.waitDepth, 0);

        // Unscripted questions may get Yes instead; a script still comes first.
        ui.setUnscriptedAnswer(true);
        EXPECT_TRUE(messages().askYesNo("and again?"));
        ui.answerNext(false);
        EXPECT_FALSE(messages().askYesNo("once more?"));
        // The questions counted are again?, clear? and and again?; the two answered from the
        // script are not.
        EXPECT_EQ(ui.unansweredQuestions, 3);
    }
    // Uninstalled on destruction: the system clock is back.
    EXPECT_EQ(today(), QDate::currentDate());
}
