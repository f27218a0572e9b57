#pragma once
// Pages shown one after the other in the layout probe (LayoutProbe.cpp), each within a limit: a
// page whose layout makes no progress, or that ends the probe, is told apart from the others, and
// the pages after it are shown in a new probe. A page over its limit is waited for while the probe
// still works (a slow page on a busy machine), up to the limit in the probe's own processor time.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace KordoTest {

struct ProbedPage {
    enum class Outcome {
        Shown,   // the probe showed the page; late when over the limit
        Stopped, // over the limit, still working when its processor time reached the limit: killed
        Hung,    // over the limit, the probe made no progress for a while (see KeptWorking): killed
        Ended,   // the probe ended while laying it out (a crash, or a load that did not end)
    };
    Outcome outcome = Outcome::Hung;
    bool late = false;  // shown after the limit
    double blockMs = 0; // the longest block of the window's thread while the page loaded
    qint64 wallMs = 0;  // from the page before shown (or the probe set up) to this one, or to its end
    double cpuMs = 0;   // the probe's processor time over the same stretch
    QString text;       // the page's plain text as shown, line breaks as blanks
    QString ending;     // Ended: how the probe ended, and what it wrote to its standard error
    QString printed;    // with --print: the probe's line of print figures for the page
};

// Shows pages in the probe at probePath with --blocks and options, after a first page that sets
// the probe up. A page not shown within pageLimitMs of the one before it is waited for while the
// probe keeps working, each window of a sixth of the limit (half a second to ten seconds), until
// the probe's processor time since the page before reaches pageLimitMs.
std::vector<ProbedPage> ShowInProbe(const QString& probePath, const QStringList& pages,
                                    const QStringList& options, int pageLimitMs);

// firstMs, or the lesser of it and again() when firstMs is over boundMs: a busy machine shares the
// processor's core and caches with the window's thread, which then takes longer for the same work
// once, not twice. again() shows the page once more and gives its block, below 0 when it has none.
double LesserBlockOfTwo(double firstMs, double boundMs, const std::function<double()>& again);

// The name of an outcome: "shown", "slow" (stopped), "hang", "ended".
const char* OutcomeName(ProbedPage::Outcome outcome);

} // namespace KordoTest
