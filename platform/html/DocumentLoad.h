#pragma once
// One load of a text into the viewer: where it stands, the work of building its documents off the
// window's thread, its one cancel, and the layout of the document it shows. The viewer holds the
// load in progress and shows what it hands over; whatever ends the load (a new load, clearing,
// stopping, the window hidden, the viewer destroyed) ends this object, after which nothing of it
// arrives and its thread drops what it builds after the step it is in.
//
// The load drives the layout of each document the viewer shows for it (layOut): the document's
// pacer (see LayoutPacer.h) takes its steps for the load, which after each tells the viewer,
// which follows the layout down (the place asked for, the end of the load). The load keeps
// driving the layout of its last document after it ended or was done (a relayout after a change
// of font, say), until the next load.
//
// Threads: the load is made, used and destroyed on the window's thread; only its build runs on
// the build thread (see DocumentThreads.h), and it shares nothing with the load but the text and
// the viewer's settings (copies), the cancel flag and the hand-over, which is queued to the
// window's thread.

#include "platform/html/ViewerDocument.h"

#include <atomic>
#include <functional>
#include <memory>

namespace platform::html {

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

    // A load whose whole document is built on the window's thread by the viewer (a short text).
    DocumentLoad() = default;
    // Builds the request off the window's thread: a document of its text's first firstPartChars
    // characters is built and handed over, then the whole. A page refused for its markup (see
    // MarkupGuard.h) is its text from the first part that shows why on: the first part is checked
    // alone, the whole after it is shown. The request's pictures are asked for on the window's thread.
    DocumentLoad(DocumentRequest request, qsizetype firstPartChars, HandOver handOver);
    DocumentLoad(const DocumentLoad&) = delete;
    DocumentLoad& operator=(const DocumentLoad&) = delete;
    ~DocumentLoad() { end(); }

    State state() const { return state_; }
    // Building, FirstPartShown or LayingOut.
    bool inProgress() const { return state_ < State::Done; }
    // Building or FirstPartShown: the whole document is not shown yet.
    bool building() const { return state_ < State::LayingOut; }

    // A document of the load is shown: its first part, or the whole.
    void shown(bool whole) { state_ = whole ? State::LayingOut : State::FirstPartShown; }
    // The layout of the whole reached its end.
    void laidOut() { state_ = State::Done; }
    // Ends the load when in progress: its thread work is cancelled, and nothing of it arrives.
    void end();

    // Drives the layout of document, now shown by the viewer, from now on (in place of the
    // document before): calls stepped after each step of its layout.
    void layOut(ViewerDocument& document, std::function<void()> stepped);

private:
    class Driver;

    State state_ = State::Building;
    std::shared_ptr<Driver> driver_; // of the document shown last
    std::shared_ptr<std::atomic_bool> cancel_ = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<HandOver> handOver_;      // cleared when the load ends
    std::shared_ptr<PictureSource> pictures_; // cleared when the load ends
};

} // namespace platform::html
