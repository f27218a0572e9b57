// Runs one case of what ThreadSanitizer must report, or must not, where two threads of ours use Qt
// on one value, for the build of scripts/tsan-tests (Qt built with the sanitizer, scripts/tsan-qt):
// tsan-qt-order-probe CASE
//   unordered            one thread replaces characters of a string (QString::replace) while
//                        another copies part of it (QString::mid), nothing between them: a race
//                        with Qt's code on both sides, reported
//   unordered-ours       the same, our code writing the characters itself: reported
//   mutex                the same two, each under a QMutex: not reported
//   semaphore            the one thread changes the string, then releases a QSemaphore the other
//                        acquires before it copies: not reported
//   queued-call          the one thread changes the string, then has Qt call the other (the
//                        application's) through its event queue, which copies it: not reported
//   thread-wait          a QThread changes the string; the thread that started it copies it after
//                        QThread::wait: not reported
//   shared-count         two threads let go of copies of one shared string, the last one frees it
//                        (Qt's count of the copies orders them): not reported
//   event-filter         an event filter of ours reads each event Qt delivers, among them a queued
//                        call Qt made on another thread: not reported
//   read-after-free      our code reads a string's characters after Qt freed them: reported
//   event-read-after-free
//                        our code reads an event after Qt delivered and freed it: reported
// Exit code: 0 done, 1 a wrong result, 64 bad usage; the sanitizer's own (66) when it reported
// something.

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

QString sample() {
    return QStringLiteral("abracadabra, abracadabra");
}

// Qt writes characters of the string in place (one owner, the same length: nothing is moved).
void changeInQt(QString& text) {
    text.replace(QLatin1Char('a'), QLatin1Char('o'));
}

// Qt reads the characters: a copy of a part.
QString partInQt(const QString& text) {
    return text.mid(2, 12);
}

bool changed(const QString& part) {
    return !part.contains(QLatin1Char('a'));
}

// Two threads of ours, started one after the other; around is what each does around its use.
int twoThreads(const std::function<void(QString&)>& change,
               const std::function<void(const std::function<void()>&)>& around) {
    QString text = sample();
    text.detach();
    QString part;
    std::thread changer([&] { around([&] { change(text); }); });
    std::thread reader([&] { around([&] { part = partInQt(text); }); });
    changer.join();
    reader.join();
    return part.size() == 12 ? 0 : 1;
}

void unordered(const std::function<void()>& work) {
    work();
}

int unorderedOurs() {
    return twoThreads(
        [](QString& text) {
            QChar* characters = text.data();
            for (qsizetype i = 0; i < text.size(); ++i)
                if (characters[i] == QLatin1Char('a'))
                    characters[i] = QLatin1Char('o');
        },
        unordered);
}

int underAMutex() {
    QMutex mutex;
    return twoThreads(changeInQt, [&mutex](const std::function<void()>& work) {
        QMutexLocker lock(&mutex);
        work();
    });
}

int afterASemaphore() {
    QString text = sample();
    text.detach();
    QSemaphore changedOnce;
    std::thread changer([&] {
        changeInQt(text);
        changedOnce.release();
    });
    changedOnce.acquire();
    const QString part = partInQt(text);
    changer.join();
    return changed(part) ? 0 : 1;
}

int throughAQueuedCall(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString text = sample();
    text.detach();
    QString part;
    std::thread changer([&] {
        changeInQt(text);
        QMetaObject::invokeMethod(
            &app,
            [&] {
                part = partInQt(text);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    });
    const int code = QCoreApplication::exec();
    changer.join();
    return code == 0 && changed(part) ? 0 : 1;
}

int afterThreadWait() {
    QString text = sample();
    text.detach();
    QThread* changer = QThread::create([&] { changeInQt(text); });
    changer->start();
    changer->wait();
    const QString part = partInQt(text);
    delete changer;
    return changed(part) ? 0 : 1;
}

int sharedCount() {
    QString text = sample();
    text.detach();
    QString copy = text;
    std::thread other([copy = std::move(copy)]() mutable { copy = QString(); });
    text = QStringLiteral("other");
    other.join();
    return text == QStringLiteral("other") ? 0 : 1;
}

// Reads the type of every event the application delivers; keeps the last one of the type kept.
class EventTypeReader : public QObject {
public:
    explicit EventTypeReader(QEvent::Type kept) : kept_(kept) {}
    int metaCalls = 0;
    const QEvent* kept = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall)
            ++metaCalls;
        if (event->type() == kept_)
            kept = event;
        return false;
    }

private:
    QEvent::Type kept_;
};

// Another thread has Qt post a queued call to a timer of this one; this thread delivers it.
int eventFilter(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    EventTypeReader reader(QEvent::None);
    app.installEventFilter(&reader);
    QTimer timer;
    std::thread poster([&timer] { QMetaObject::invokeMethod(&timer, "start", Qt::QueuedConnection); });
    poster.join();
    QCoreApplication::sendPostedEvents();
    return timer.isActive() && reader.metaCalls == 1 ? 0 : 1;
}

int readAfterFree() {
    QString text = sample();
    text.detach();
    const QChar* characters = text.constData();
    // Grown past its room, the string is moved by Qt and its old characters freed.
    text.append(QString(4096, QLatin1Char('x')));
    volatile char16_t first = characters[0].unicode();
    return first == u'a' ? 0 : 1;
}

int eventReadAfterFree(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    EventTypeReader reader(QEvent::User);
    app.installEventFilter(&reader);
    QObject target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    // Qt frees a posted event once delivered.
    QCoreApplication::sendPostedEvents();
    volatile bool user = reader.kept && reader.kept->type() == QEvent::User;
    return user ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::map<std::string, std::function<int()>> cases = {
        {"unordered", [] { return twoThreads(changeInQt, unordered); }},
        {"unordered-ours", unorderedOurs},
        {"mutex", underAMutex},
        {"semaphore", afterASemaphore},
        {"queued-call", [&] { return throughAQueuedCall(argc, argv); }},
        {"thread-wait", afterThreadWait},
        {"shared-count", sharedCount},
        {"event-filter", [&] { return eventFilter(argc, argv); }},
        {"read-after-free", readAfterFree},
        {"event-read-after-free", [&] { return eventReadAfterFree(argc, argv); }},
    };
    const auto found = argc == 2 ? cases.find(argv[1]) : cases.end();
    if (found == cases.end()) {
        std::fputs("usage: tsan-qt-order-probe CASE, one of:", stderr);
        for (const auto& [name, run] : cases)
            std::fprintf(stderr, " %s", name.c_str());
        std::fputs("\n", stderr);
        return 64;
    }
    return found->second();
}
