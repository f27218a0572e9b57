#pragma once
// The signals that ask a program to end (SIGTERM from a desktop's log-out or shut-down, SIGHUP
// from a closed terminal, SIGINT from Ctrl+C), turned into a Qt signal on the thread that made
// the watcher, so that the program ends its own way: its files written, its exit status 0.
//
// The handler only writes the signal's number to a socket pair; the event loop reads it there.
// A signal the process ignored when the watcher was made (a program started under nohup) stays
// ignored. Once the watcher is made, a signal that comes again while the program ends is read
// and dropped: it neither ends the process in the middle of a file's write nor starts a second
// end. One watcher per process.
//
// A thread of the watcher's own stands guard: when the thread that made the watcher has not taken
// a signal up (takeUp) within TakeUpBoundMs, as when that thread is held in work that never ends,
// the guard ends the process at once with exit status 128 + the signal's number. It writes no
// file itself: a program whose files are each written through a temporary file and a rename
// keeps every file as last written, and whole.

#include <QObject>

class QSocketNotifier;

namespace platform::ipc {

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The signals watched: those not ignored at the watcher's making.
    QList<int> watched() const { return watched_; }

    // How long the guard waits, after a signal, for the end to be taken up.
    static constexpr int TakeUpBoundMs = 3000;
    // Called on the thread that made the watcher once it carries the end out: the guard stands
    // down for good, and the end takes the time it needs.
    void takeUp();

signals:
    // Once for each signal received, in order.
    void received(int signalNumber);

private:
    void readSignals();

    QSocketNotifier* notifier_ = nullptr;
    QList<int> watched_;
};

} // namespace platform::ipc
