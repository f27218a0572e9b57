#include "platform/html/DocumentLoad.h"

#include "platform/html/LayoutPacer.h"
#include "platform/html/MarkupGuard.h"
#include "platform/threads/HandOver.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QThread>

namespace platform::html {

// What the load does after each step of its document's layout: tells the viewer.
class DocumentLoad::Driver : public LayoutSteps {
public:
    explicit Driver(std::function<void()> stepped) : stepped_(std::move(stepped)) {}

    void afterLayoutStep() override {
        if (stepped_)
            stepped_();
    }

private:
    std::function<void()> stepped_;
};

namespace {

// A built document on its way to the window's thread: freed off that thread when nobody takes it.
struct Delivery {
    std::unique_ptr<ViewerDocument> document;
    ~Delivery() {
        if (document)
            DisposeLater(document.release());
    }
};

} // namespace

DocumentLoad::DocumentLoad(const QString& html, qsizetype firstPartChars, const QFont& font,
                           const QString& styleSheet, const PageLayout& page, HandOver handOver)
    : handOver_(std::make_shared<HandOver>(std::move(handOver))) {
    QThread* const windowThread = QThread::currentThread();
    const std::weak_ptr<HandOver> receiver = handOver_;
    const std::shared_ptr<std::atomic_bool> cancel = cancel_;
    // Hands a built document to the window's thread, to the load while it is in progress.
    auto deliver = [receiver, windowThread, cancel](std::unique_ptr<ViewerDocument> built, bool whole) {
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
        // goes on the window's thread, never on this one.
        auto delivery = std::make_shared<Delivery>();
        delivery->document = std::move(built);
        QMetaObject::invokeMethod(qApp, HandedOver([receiver, delivery = std::move(delivery), whole] {
                                      if (const std::shared_ptr<HandOver> handOver = receiver.lock())
                                          (*handOver)(delivery->document.release(), whole);
                                  }),
                                  Qt::QueuedConnection);
    };
    RunOnBuildThread([html, firstPartChars, font, styleSheet, page, cancel, deliver] {
        const auto build = [&](DocumentRequest request, bool whole) {
            request.defaultFont = font;
            request.defaultStyleSheet = styleSheet;
            request.page = page;
            std::unique_ptr<ViewerDocument> built = BuildDocument(request, *cancel);
            // What building took is given back once the load has ended (see HtmlViewer).
            request = {};
            deliver(std::move(built), whole);
        };
        if (*cancel)
            return;
        const MarkupLimit limit = ExceededMarkupLimit(html);
        if (*cancel)
            return;
        // A refused page's first part is the text of its first part: the start of its text.
        build(PrepareRequest(QStringView(html).left(HeadEnd(html, firstPartChars)), limit), false);
        if (!*cancel)
            build(PrepareRequest(html, limit), true);
    });
}

void DocumentLoad::layOut(ViewerDocument& document, std::function<void()> stepped) {
    driver_ = std::make_shared<Driver>(std::move(stepped));
    LayoutPacer* pacer = LayoutPacer::of(document.documentLayout());
    if (!pacer)
        pacer = LayoutPacer::install(document.documentLayout());
    pacer->setDriver(driver_);
}

void DocumentLoad::end() {
    *cancel_ = true;
    handOver_.reset();
    if (inProgress())
        state_ = State::Ended;
}

} // namespace platform::html
