#include "platform/html/DocumentLoad.h"

#include "platform/html/LayoutPacer.h"
#include "platform/threads/HandOver.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform::html {

namespace {

// Asks source for a picture on the window's thread, from the build thread, and waits for the
// answer; none once the load ended or the program ends (the window's thread may answer no more).
PictureSource askedOnWindowThread(std::weak_ptr<PictureSource> source,
                                  std::shared_ptr<std::atomic_bool> cancel) {
    return [source = std::move(source), cancel = std::move(cancel)](const QString& name) -> QByteArray {
        struct Answer {
            std::mutex mutex;
            std::condition_variable given;
            bool done = false;
            QByteArray bytes;
        };
        auto answer = std::make_shared<Answer>();
        QMetaObject::invokeMethod(qApp, HandedOver([source, name, answer] {
                                      QByteArray bytes;
                                      if (const std::shared_ptr<PictureSource> pictures = source.lock())
                                          bytes = (*pictures)(name);
                                      const std::lock_guard lock(answer->mutex);
                                      answer->bytes = std::move(bytes);
                                      answer->done = true;
                                      answer->given.notify_all();
                                  }),
                                  Qt::QueuedConnection);
        std::unique_lock lock(answer->mutex);
        while (!answer->done) {
            if (*cancel || DocumentThreadsEnding())
                return {};
            answer->given.wait_for(lock, std::chrono::milliseconds(20));
        }
        return std::move(answer->bytes);
    };
}

} // namespace

DocumentLoad::DocumentLoad(DocumentRequest request, qsizetype firstPartChars, HandOver handOver)
    : handOver_(std::make_shared<HandOver>(std::move(handOver))),
      pictures_(std::make_shared<PictureSource>(std::move(request.pictures))) {
    request.pictures = askedOnWindowThread(pictures_, cancel_);
    RunOnBuildThread([whole = std::move(request), firstPartChars, cancel = cancel_,
                      receiver = std::weak_ptr<HandOver>(handOver_),
                      windowThread = QThread::currentThread()] {
        // Builds a document of text and hands it to the window's thread, to the load while it is in
        // progress.
        const auto build = [&](QString text, bool isWhole) {
            DocumentRequest request = whole;
            request.text = std::move(text);
            std::unique_ptr<ViewerDocument> built = BuildDocument(request, *cancel);
            // What building took is given back once the load has ended (see HtmlViewer).
            request = {};
            if (!built)
                return;
            // A document no load waits for goes to the disposal thread from here; so does every
            // document while the program ends, when the window's thread handles no more events.
            if (*cancel || DocumentThreadsEnding()) {
                DisposeLater(built.release(), false);
                return;
            }
            built->moveToThread(windowThread);
            // The call queued holds the only reference: whether it runs or is dropped, the delivery
            // goes on the window's thread, never on this one, and the document if nobody takes it to
            // the disposal thread.
            auto delivery = std::make_shared<std::unique_ptr<ViewerDocument, void (*)(ViewerDocument*)>>(
                built.release(), [](ViewerDocument* document) { DisposeLater(document); });
            QMetaObject::invokeMethod(qApp, HandedOver([receiver, delivery = std::move(delivery), isWhole] {
                                          if (const std::shared_ptr<HandOver> handOver = receiver.lock())
                                              (*handOver)(delivery->release(), isWhole);
                                      }),
                                      Qt::QueuedConnection);
        };
        // The first part is built alone, its markup checked alone, so that the first screen never
        // waits for a check of the whole page. The check reads from the start, so a first part past
        // a limit is a page past it: its first part is the start of its text. A page past a limit
        // only further on shows its first part as it is, then its text.
        const QString& html = whole.text;
        if (!*cancel)
            build(html.left(HeadEnd(html, firstPartChars)), false);
        if (!*cancel)
            build(html, true);
    });
}

void DocumentLoad::layOut(ViewerDocument& document, std::function<void()> stepped) {
    driver_ = std::make_shared<LayoutSteps>(std::move(stepped));
    // The viewer installed the pacer as it took the document.
    LayoutPacer::of(document.documentLayout())->setDriver(driver_);
}

void DocumentLoad::end() {
    *cancel_ = true;
    handOver_.reset();
    pictures_.reset();
    if (inProgress())
        state_ = State::Ended;
}

} // namespace platform::html
