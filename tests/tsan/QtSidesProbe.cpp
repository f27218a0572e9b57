// Runs one case of what ThreadSanitizer must report, or leave to Qt, where Qt is on a side of a
// race (tests/common/TsanRacesInsideQt.cpp): tsan-qt-sides-probe CASE
//   read-after-qt-freed  our code reads a string's characters after Qt freed them: reported
//   ours-after-qt        Qt makes a string's characters on one thread, our code reads them on
//                        another, ordered by a QSemaphore only (which the sanitizer does not
//                        see): reported, our code being on a side
//   qt-on-both-sides     the same, but Qt frees the characters where our code read them: left
//                        to Qt
//   shared-count         our code lets go of a copy of a string on one thread, Qt frees the
//                        string's characters on another, ordered by Qt's count of the copies
//                        (which the sanitizer does not see where Qt reads it): left to Qt
//   event-from-qt        Qt posts a queued call from another thread, and an event filter of ours
//                        reads the type of Qt's event as Qt delivers it, ordered by Qt's queue:
//                        left to Qt (its QEvent::type, which the suppressions name)
//   event-read-after-qt-freed
//                        our code reads the type of an event after Qt freed it: reported, though
//                        the suppressions name QEvent::type
// Exit code: 0 done, 64 bad usage; the sanitizer's own (66) when it reported something.

#include <QCoreApplication>
#include <QEvent>
#include <QSemaphore>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Grown past its room, the string is moved by Qt (QString::append) and its old characters freed.
void growInQt(QString& text) {
    text.append(QString(4096, QLatin1Char('x')));
}

int readAfterQtFreed() {
    QString text = QString::number(1234567);
    const QChar* characters = text.constData();
    growInQt(text);
    volatile char16_t first = characters[0].unicode();
    return first == u'1' ? 0 : 1;
}

// Qt makes a string's characters on another thread (QString::setNum); a QSemaphore orders them,
// which the sanitizer does not see. ourRead: our code reads the first character, else Qt frees
// the characters.
int afterAHandOver(bool ourRead) {
    QString text;
    QSemaphore made;
    std::thread maker([&] {
        text.setNum(1234567);
        made.release();
    });
    made.acquire();
    bool kept = true;
    if (ourRead)
        kept = text.constData()[0] == u'1';
    else
        growInQt(text);
    maker.join();
    return kept ? 0 : 1;
}

int sharedCount() {
    QString text = QString::number(1234567);
    QString copy = text;
    QSemaphore letGo;
    std::thread other([&letGo, copy = std::move(copy)]() mutable {
        copy = QString();
        letGo.release();
    });
    letGo.acquire();
    // Qt's assignment lets go of the last copy: it frees the characters.
    const QString replacement = QStringLiteral("other");
    text = replacement;
    other.join();
    return text == replacement ? 0 : 1;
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

// Another thread has Qt post a queued call to a timer of this one (Qt makes and frees all of it);
// this thread delivers it without waiting for Qt's wake-up, which the sanitizer would see.
int eventFromQt(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    EventTypeReader reader(QEvent::None);
    app.installEventFilter(&reader);
    QTimer timer;
    // Relaxed: nothing the sanitizer sees orders the call before its delivery.
    std::atomic_bool posted{false};
    std::thread poster([&timer, &posted] {
        QMetaObject::invokeMethod(&timer, "start", Qt::QueuedConnection);
        posted.store(true, std::memory_order_relaxed);
    });
    while (!posted.load(std::memory_order_relaxed))
        std::this_thread::yield();
    QCoreApplication::sendPostedEvents();
    poster.join();
    return timer.isActive() && reader.metaCalls == 1 ? 0 : 1;
}

int eventReadAfterQtFreed(int argc, char** argv) {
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
    if (argc == 2 && std::strcmp(argv[1], "read-after-qt-freed") == 0)
        return readAfterQtFreed();
    if (argc == 2 && std::strcmp(argv[1], "ours-after-qt") == 0)
        return afterAHandOver(true);
    if (argc == 2 && std::strcmp(argv[1], "qt-on-both-sides") == 0)
        return afterAHandOver(false);
    if (argc == 2 && std::strcmp(argv[1], "shared-count") == 0)
        return sharedCount();
    if (argc == 2 && std::strcmp(argv[1], "event-from-qt") == 0)
        return eventFromQt(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "event-read-after-qt-freed") == 0)
        return eventReadAfterQtFreed(argc, argv);
    std::fputs("usage: tsan-qt-sides-probe read-after-qt-freed|ours-after-qt|qt-on-both-sides|shared-count|"
               "event-from-qt|event-read-after-qt-freed\n",
               stderr);
    return 64;
}
