#pragma once
// The longest time the window's thread spends on its own processor at a stretch: between two ticks
// of a timer that ticks every millisecond whenever the thread handles its events. The time its
// virtual processor stood still is left out (ProcessorStalls.h).

#include <QTimer>

namespace KordoTest {

class BlockWatch {
public:
    BlockWatch();
    // Starts watching, on the thread whose blocks are measured.
    void start();
    // Stops, and returns the longest stretch since start() in ms.
    double stop();
    // The time left out of the stretches between start() and stop(), in ms.
    double stalledMs() const { return stalledMs_; }
    // Ends a stretch where the caller stands in for the event loop: what it does next on the thread
    // (a paint, a resize) is a stretch of its own, as when the loop hands it an event of its own.
    void backInTheLoop() { tick(); }

private:
    void tick();

    QTimer timer_;
    double last_ = 0, longest_ = 0;
    double stalledBefore_ = 0, stalledMs_ = 0;
};

} // namespace KordoTest
