#include "platform/html/DocumentLoad.h"

#include "platform/html/LayoutPacer.h"
#include "platform/threads/HandOver.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <future>
#include <utility>

namespace platform::html {

DocumentLoad::DocumentLoad(DocumentRequest request, qsizetype firstPartChars, HandOver handOver) {
    // The build thread asks for a picture on the window's thread and waits for the answer; none
    // once the load ended or the program ends (the window's thread may answer no more).
    request.pictures = [pictures = std::move(request.pictures), cancel = cancel_](const QString& name) {
        // Held here too, so that a call dropped unrun leaves the answer waited for, never broken.
        auto answer = std::make_shared<std::promise<QByteArray>>();
        std::future<QByteArray> given = answer->get_future();
        QMetaObject::invokeMethod(qApp, HandedOver([pictures, cancel, name, answer] {
                                      answer->set_value(*cancel ? QByteArray() : pictures(name));
                                  }),
                                  Qt::QueuedConnection);
        while (!*cancel && !DocumentThreadsEnding())
            if (given.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready)
                return given.get();
        return QByteArray();
    };
    RunOnBuildThread([whole = std::move(request), firstPartChars, cancel = cancel_,
                      handOver = std::move(handOver), shown = std::weak_ptr(shownPacer_),
                      windowThread = QThread::currentThread()] {
        // The first part is built alone, its markup checked alone, so that the first screen never
        // waits for a check of the whole page. The check reads from the start, so a first part past
        // a limit is a page past it: its first part is the start of its text. A page past a limit
        // only further on shows its first part as it is, then its text.
        for (const bool isWhole : {false, true}) {
            DocumentRequest request = whole;
            if (!isWhole)
                request.text = whole.text.left(HeadEnd(whole.text, firstPartChars));
            std::unique_ptr<ViewerDocument> built = BuildDocument(request, *cancel);
            // What building took is given back once the load has ended (see HtmlViewer).
            request = {};
            if (!built)
                continue; // cancelled
            // A document no load waits for goes to the disposal thread from here; so does every
            // document while the program ends, when the window's thread handles no more events.
            if (*cancel || DocumentThreadsEnding()) {
                DisposeLater(built.release(), false);
                continue;
            }
            built->moveToThread(windowThread);
            // The call queued holds the only reference: whether it runs or is dropped, the delivery
            // goes on the window's thread, never on this one, and the document if nobody takes it to
            // the disposal thread.
            auto delivery = std::make_shared<std::unique_ptr<ViewerDocument, void (*)(ViewerDocument*)>>(
                built.release(), [](ViewerDocument* document) { DisposeLater(document); });
            QMetaObject::invokeMethod(
                qApp, HandedOver([handOver, cancel, delivery = std::move(delivery), isWhole, shown] {
                    if (*cancel)
                        return;
                    const auto deliver = [handOver, cancel, delivery, isWhole] {
                        if (!*cancel)
                            handOver(delivery->release(), isWhole);
                    };
                    const std::shared_ptr<QPointer<LayoutPacer>> part = isWhole ? shown.lock() : nullptr;
                    if (!part || !*part) {
                        deliver();
                        return;
                    }
                    // The whole arrives right after a step of its first part's layout, as often as
                    // not: the part is laid out no further, and the whole shown from a timer of its
                    // own (one of no interval would be queued as this call was), after the window's
                    // events and other timers due. The part goes with the hand-over, or goes on
                    // when the load ends first (end()).
                    (*part)->hold(true);
                    QTimer::singleShot(1, qApp, deliver);
                }),
                Qt::QueuedConnection);
        }
    });
}

void DocumentLoad::end() {
    *cancel_ = true;
    // Let go here, on the window's thread, while the document shown is still its own: a part held
    // for a whole that will not come goes on.
    if (const QPointer<LayoutPacer> shown = std::exchange(*shownPacer_, nullptr))
        shown->hold(false);
    if (inProgress())
        state_ = State::Ended;
}

void DocumentLoad::layOut(ViewerDocument& document, std::function<void()> stepped) {
    driver_ = std::make_shared<LayoutSteps>(std::move(stepped));
    // The viewer installed the pacer as it took the document.
    *shownPacer_ = LayoutPacer::of(document.documentLayout());
    (*shownPacer_)->setDriver(driver_);
}

} // namespace platform::html
