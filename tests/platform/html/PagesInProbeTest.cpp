// Pages shown in a stand-in of the layout probe (ProbeStandIn.cpp) that is slow, never ends a page
// while working, or makes no progress: each told by what the probe did, not by the wall clock.

#include "tests/platform/html/PagesInProbe.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

using namespace KordoTest;

namespace {

constexpr int kLimitMs = 1000;

TEST(PagesInProbe, TellsSlowPagesFromHungOnes) {
    const struct {
        const char* page;
        ProbedPage::Outcome outcome;
        bool late;
    } cases[] = {
        {"a", ProbedPage::Outcome::Shown, false},
        // Over the limit, working or waiting for the processor all the while: shown, late.
        {"crowded 700", ProbedPage::Outcome::Shown, true},
        {"b", ProbedPage::Outcome::Shown, false},
        // Working without end: stopped once its processor time reaches the limit.
        {"spin", ProbedPage::Outcome::Stopped, true},
        {"c", ProbedPage::Outcome::Shown, false},
        // No progress: asleep, or woken only by a timer's ticks.
        {"sleep", ProbedPage::Outcome::Hung, true},
        {"tick", ProbedPage::Outcome::Hung, true},
        {"end", ProbedPage::Outcome::Ended, false},
        {"d", ProbedPage::Outcome::Shown, false},
    };
    QStringList pages;
    for (const auto& c : cases)
        pages << QString::fromLatin1(c.page);
    const std::vector<ProbedPage> shown =
        ShowInProbe(QStringLiteral(KORDO_HTML_PROBE_STAND_IN), pages, {}, kLimitMs);
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) {
        const ProbedPage& page = shown[i];
        SCOPED_TRACE(cases[i].page);
        EXPECT_EQ(page.outcome, cases[i].outcome) << OutcomeName(page.outcome) << " after " << page.wallMs
                                                  << " ms, " << page.cpuMs << " ms of processor time";
        // "a" and the pages after the hung ones may be late on a busy machine; the others not early.
        if (cases[i].late) {
            EXPECT_TRUE(page.late);
        }
        if (page.outcome == ProbedPage::Outcome::Shown) {
            EXPECT_EQ(page.text, pages[qsizetype(i)]);
        }
    }
    // The figures: the processor time each took.
    EXPECT_GE(shown[1].cpuMs, 700 - 20);
    EXPECT_LT(shown[1].cpuMs, kLimitMs);
    EXPECT_GE(shown[3].cpuMs, kLimitMs - 20);
    EXPECT_LT(shown[5].cpuMs, kLimitMs / 2);
    EXPECT_TRUE(shown[7].ending.contains(QStringLiteral("the load did not end")))
        << shown[7].ending.toStdString();
}

} // namespace
