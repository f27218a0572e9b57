#pragma once
// QTextDocumentLayout lays a long document out from a timer on the window's thread, in steps of a
// number of characters that doubles up to 200,000: a step over many short blocks or tables holds
// the thread for half a second and more. A LayoutPacer takes those steps itself, with the window's
// events between them. The layout stops only at its check points (the first top-level paragraph or
// table some 2,000 pixels below the last): a step goes from one to the next, and on while the next,
// if it costs what the last did, ends within kStepMs (its numbers are in LayoutPrices.h). What one
// stretch may cost is bounded where the document is built (LongTables.h, ViewerDocument.h).

#include "platform/html/LayoutPrices.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QAbstractTextDocumentLayout;
class QTextTable;
class QTimer;

namespace platform::html {

// What drives a paced layout: called after each step, and whenever the layout reports its new size
// (also one laid out elsewhere).
using LayoutSteps = std::function<void()>;

class LayoutPacer : public QObject {
public:
    // Paces the layout of layout (a QTextDocumentLayout) from now on, for as long as it exists, in
    // steps that aim at stepMs (shorter ones take a stretch a step).
    static LayoutPacer* install(QAbstractTextDocumentLayout* layout, int stepMs = kStepMs);
    // The pacer of layout; nullptr without one.
    static LayoutPacer* of(const QAbstractTextDocumentLayout* layout);
    // What drives the steps from now on, while it exists (and the pacer is on its thread).
    void setDriver(std::weak_ptr<LayoutSteps> driver) { driver_ = std::move(driver); }
    // Takes no steps while held (the document is about to be replaced).
    void hold(bool held);
    // How many steps the pacer of layout took so far (0 without one).
    static int stepsTaken(const QAbstractTextDocumentLayout* layout);
    // Whether layout reached the end of its document, and its pacer (if any) folded the room of every
    // cut table it passed (TableRoom.h).
    static bool laidOut(const QAbstractTextDocumentLayout* layout);
    ~LayoutPacer() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    LayoutPacer(QAbstractTextDocumentLayout* layout, int stepMs);
    void step();
    // Whether steps are due: memory is not given back meanwhile (GiveBackTiming.h).
    void setStepping(bool stepping);
    // The first part of a cut table whose room stands though the layout passed it (TableRoom.h).
    QTextTable* roomPassed();
    // Whether the layout reached the end and folded every room it passed.
    bool finished();

    QAbstractTextDocumentLayout* layout_;
    int stepMs_;
    std::weak_ptr<LayoutSteps> driver_;
    QTimer* steps_;     // the next step, once the window's events are handled (started anew after each)
    bool paced_ = true; // false once moved off its thread (a document being freed)
    bool held_ = false;
    bool stepping_ = false;
    int stepsTaken_ = 0;
    bool lastStretchSlow_ = false; // took longer than kStepMs
    int lastStretchChars_ = 0;
    int reachedBefore_ = 0;          // where the last step ended
    std::vector<QTextTable*> rooms_; // the parts of cut tables with room, from the top down
    size_t nextRoom_ = 0;            // the first of them whose room may still stand
    bool stalled_ = false;           // the last stretch got no further
};

} // namespace platform::html
