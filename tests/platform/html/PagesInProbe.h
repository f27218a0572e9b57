#pragma once
// Pages shown one after the other in the layout probe (LayoutProbe.cpp), each within a time limit:
// a page whose layout never ends, or that ends the probe, is told apart from the others, and the
// pages after it are shown in a new probe.

#include <QString>
#include <QStringList>

#include <vector>

namespace KordoTest {

struct ProbedPage {
    enum class Outcome {
        Shown, // the probe showed the page
        Hung,  // not shown within the limit: the probe was killed
        Ended, // the probe ended while laying it out (a crash, or a load that did not end)
    };
    Outcome outcome = Outcome::Hung;
    double blockMs = 0; // the longest block of the window's thread while the page loaded
    qint64 wallMs = 0;  // from the page before shown (or the probe set up) to this one, or to its end
    QString text;       // the page's plain text as shown, line breaks as blanks
    QString ending;     // Ended: how the probe ended, and what it wrote to its standard error
    QString printed;    // with --print: the probe's line of print figures for the page
};

// Shows pages in the probe at probePath with --blocks and options, after a first page that sets
// the probe up. A page not shown within pageLimitMs of the one before it counts as hung.
std::vector<ProbedPage> ShowInProbe(const QString& probePath, const QStringList& pages,
                                    const QStringList& options, int pageLimitMs);

// The name of an outcome: "shown", "hang", "ended".
const char* OutcomeName(ProbedPage::Outcome outcome);

} // namespace KordoTest
