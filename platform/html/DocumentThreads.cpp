#include "platform/html/DocumentThreads.h"

#include "platform/html/GiveBackTiming.h"
#include "platform/threads/HandOver.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QRunnable>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::html {

namespace {

QThreadPool* buildPool = nullptr;      // one thread, kept for the program's life
QThread* disposalThread = nullptr;     // frees documents one after the other
QObject* disposalContext = nullptr;    // lives on disposalThread
std::atomic_int runningBuilds{0};      // work given to the build thread and not ended
std::atomic_bool ended{false};         // EndDocumentThreads has begun
std::atomic_int timesGivenBack{0};     // see TimesMemoryGivenBack
std::atomic_bool giveBackWaits{false}; // a give-back waits on the disposal thread (GiveBackTiming.h)

// The cancel of the work running on the build thread, if it has one: set when the threads end.
std::mutex runningMutex;
std::shared_ptr<std::atomic_bool> runningCancel;

constexpr int kLongDocumentChars = 16 * 1024;
// Memory is given back only when the heaps hold this much free: giving back walks every heap while
// other allocating threads wait, a quarter of a long page's load time and more.
constexpr size_t kMuchFreeBytes = size_t(32) << 20;

// On the disposal thread, once the window's thread and the build thread have been quiet a while
// (GiveBackTiming.h); a give-back that waits stands for all asked meanwhile, and counts as waiting
// until it is done.
void giveBackWhenQuiet() {
#if defined(__GLIBC__)
    if (mallinfo2().fordblks >= kMuchFreeBytes) {
        if (const std::chrono::milliseconds wait = WaitBeforeGivingBack(); wait.count() > 0) {
            giveBackWaits = true;
            QTimer::singleShot(wait, disposalContext, giveBackWhenQuiet);
            return;
        }
        malloc_trim(0);
        ++timesGivenBack;
    }
#endif
    giveBackWaits = false;
}

void GiveBackFreeMemory() {
    if (!giveBackWaits)
        giveBackWhenQuiet();
}

// Marked handed over once made (the pool's own wrapper is made inside Qt, after any mark our code
// could set). The pool frees it on the build thread once run, or here when dropped unrun; it counts
// as running until the work and all it holds are gone.
class BuildWork : public QRunnable {
public:
    BuildWork(std::function<void()> work, std::shared_ptr<std::atomic_bool> cancel)
        : work_(std::move(work)), cancel_(std::move(cancel)) {
        ++runningBuilds;
        NoteBusy(true);
        MarkHandedOver(this);
    }
    ~BuildWork() override {
        work_ = nullptr;
        NoteBusy(false);
        --runningBuilds;
    }

    void run() override {
        MarkTakenOver(this);
        {
            // Ended before it started: EndDocumentThreads found none running to cancel.
            const std::lock_guard lock(runningMutex);
            runningCancel = cancel_;
            if (ended && cancel_)
                *cancel_ = true;
        }
        work_();
        const std::lock_guard lock(runningMutex);
        runningCancel = nullptr;
    }

private:
    std::function<void()> work_;
    std::shared_ptr<std::atomic_bool> cancel_;
};

// On the window's thread: the build thread finds them started. The threads end before what they
// use goes: with the application destroyed (post routines run before its data goes), or at exit
// (registered after Qt's static data, so it runs before).
void startThreads() {
    if (disposalThread || ended || !QCoreApplication::instance())
        return;
    // What text and document layout set up for the whole program the first time is set up here
    // (a document lays its lines out as any text is), so that at exit it goes after the end of the
    // threads (the build lays text out).
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QTextDocument document;
        document.setHtml(QStringLiteral("<table border=1><tr><td>a<td><b>b</b></table>"
                                        "<p><img src=\"kordo-warm-up\" width=1 height=1> c</p>"));
        document.setPageSize(QSizeF(100, 1000));
        document.documentLayout()->documentSize();
    }
    qAddPostRoutine([] { EndDocumentThreads(); });
    std::atexit([] {
        if (QCoreApplication::instance())
            EndDocumentThreads();
    });
    buildPool = new QThreadPool;
    buildPool->setObjectName(QStringLiteral("kordo-document-build"));
    buildPool->setMaxThreadCount(1);
    buildPool->setExpiryTimeout(-1); // the same thread, and so the same heap, every time
    disposalThread = new QThread;
    disposalThread->setObjectName(QStringLiteral("kordo-document-disposal"));
    disposalContext = new QObject;
    disposalContext->moveToThread(disposalThread);
    disposalThread->start(QThread::LowPriority);
}

} // namespace

void RunOnBuildThread(std::function<void()> work) {
    RunOnBuildThread(nullptr, std::move(work));
}

void RunOnBuildThread(std::shared_ptr<std::atomic_bool> cancel, std::function<void()> work) {
    startThreads();
    if (buildPool && !ended)
        buildPool->start(new BuildWork(std::move(work), std::move(cancel)));
}

PicturesByName AskedOnWindowThread(PicturesByName pictures, std::shared_ptr<const std::atomic_bool> cancel) {
    return [pictures = std::move(pictures), cancel = std::move(cancel),
            window = QCoreApplication::instance()](const QString& name) {
        // Held here too, so that a call dropped unrun leaves the answer waited for, never broken.
        auto answer = std::make_shared<std::promise<QByteArray>>();
        std::future<QByteArray> given = answer->get_future();
        QMetaObject::invokeMethod(window, HandedOver([pictures, cancel, name, answer] {
                                      answer->set_value(*cancel ? QByteArray() : pictures(name));
                                  }),
                                  Qt::QueuedConnection);
        while (!*cancel && !DocumentThreadsEnding())
            if (given.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready)
                return given.get();
        return QByteArray();
    };
}

bool DocumentThreadsEnding() {
    return ended;
}

int BuildsRunning() {
    return runningBuilds;
}

void DisposeLater(QTextDocument* document, bool giveBack) {
    if (!document)
        return;
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        startThreads();
    if (!disposalThread) {
        delete document;
        return;
    }
    // Worth it after a long document only, and at once, so that it is back once the document is.
    const bool longOne = giveBack && document->characterCount() > kLongDocumentChars;
    document->moveToThread(disposalThread);
    QMetaObject::invokeMethod(disposalContext, HandedOver([document, longOne] {
                                  delete document;
                                  if (longOne)
                                      GiveBackFreeMemory();
                              }),
                              Qt::QueuedConnection);
}

void FreeLater(std::function<void()> free) {
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        startThreads();
    if (!disposalThread) {
        free();
        return;
    }
    QMetaObject::invokeMethod(disposalContext, HandedOver(std::move(free)), Qt::QueuedConnection);
}

int TimesMemoryGivenBack() {
    return timesGivenBack;
}

void GiveBackFreeMemoryLater() {
    if (disposalThread)
        QMetaObject::invokeMethod(disposalContext, HandedOver(GiveBackFreeMemory), Qt::QueuedConnection);
}

bool WaitForDisposals(int waitMs) {
    if (!disposalThread)
        return true;
    auto freed = std::make_shared<std::atomic_bool>(false);
    QMetaObject::invokeMethod(disposalContext, HandedOver([freed] { *freed = true; }), Qt::QueuedConnection);
    const QDeadlineTimer deadline(waitMs);
    while ((!*freed || giveBackWaits) && !deadline.hasExpired())
        QThread::msleep(1);
    return *freed && !giveBackWaits;
}

bool EndDocumentThreads(int waitMs) {
    if (ended)
        return !buildPool && !disposalThread;
    ended = true;
    const QDeadlineTimer deadline(waitMs); // never expires when waitMs is negative
    if (buildPool) {
        buildPool->clear();
        {
            const std::lock_guard lock(runningMutex);
            if (runningCancel)
                *runningCancel = true;
        }
        if (!buildPool->waitForDone(int(deadline.remainingTime())))
            return false;
        delete std::exchange(buildPool, nullptr);
    }
    if (disposalThread) {
        // After the documents given before it.
        QMetaObject::invokeMethod(disposalContext, HandedOver([] {
                                      delete disposalContext;
                                      // Back to the thread that waits for this one's end.
                                      MarkHandedOver(&disposalContext);
                                      QThread::currentThread()->quit();
                                  }),
                                  Qt::QueuedConnection);
        if (!disposalThread->wait(deadline))
            return false;
        MarkTakenOver(&disposalContext);
        delete std::exchange(disposalThread, nullptr);
        disposalContext = nullptr;
    }
    return true;
}

} // namespace platform::html
