#pragma once
// One load of a text into the viewer: its state, the build of its documents off the window's
// thread, its one cancel, and the paced layout of the document it shows, driven until the next load
// (a relayout after a change of font, say). Once it ends, nothing of it arrives: the build shares
// with it only copies of the request, the cancel flag and the hand-over, queued to the window.

#include "platform/html/ViewerDocument.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

namespace platform::html {

class LayoutPacer;

class DocumentLoad {
public:
    enum class State {
        Building,       // nothing of the text shown yet
        FirstPartShown, // the document of its first part is shown; the whole is being built
        LayingOut,      // the whole document is shown, and laid out in steps
        Done,           // laid out to its end
        Ended,          // ended before it was done
    };

    // Receives a built document (the first part, or the whole) on the window's thread, and owns it.
    using HandOver = std::function<void(ViewerDocument* document, bool whole)>;

    // A load whose whole document the viewer builds on the window's thread (a short text).
    DocumentLoad() = default;
    // Builds off the window's thread a document of the text's first firstPartChars characters,
    // hands it over, then the whole (each checked alone, see MarkupGuard.h). Pictures are asked
    // for on the window's thread.
    DocumentLoad(DocumentRequest request, qsizetype firstPartChars, HandOver handOver);
    DocumentLoad(const DocumentLoad&) = delete;
    DocumentLoad& operator=(const DocumentLoad&) = delete;
    ~DocumentLoad() { end(); }

    State state() const { return state_; }
    bool inProgress() const { return state_ < State::Done; }
    // Building or FirstPartShown: the whole document is not shown yet.
    bool building() const { return state_ < State::LayingOut; }

    // A document of the load is shown: its first part, or the whole.
    void shown(bool whole) { state_ = whole ? State::LayingOut : State::FirstPartShown; }
    // The layout of the whole reached its end.
    void laidOut() { state_ = State::Done; }
    // Ends the load when in progress: its thread work is cancelled, and nothing of it arrives.
    void end();

    // Drives the layout of document, now shown, in place of the one before: stepped after each step.
    void layOut(ViewerDocument& document, std::function<void()> stepped);

private:
    State state_ = State::Building;
    std::shared_ptr<std::function<void()>> driver_; // of the document shown last
    std::shared_ptr<QPointer<LayoutPacer>> shownPacer_ = std::make_shared<QPointer<LayoutPacer>>();
    std::shared_ptr<std::atomic_bool> cancel_ = std::make_shared<std::atomic_bool>(false);
};

} // namespace platform::html
