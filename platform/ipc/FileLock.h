#pragma once
// A lock on a file that one process holds while it runs. The kernel lets go of it when the
// process ends, however it ends, so a lock left behind by a crash never blocks the next run.
// Programs started from the holder do not inherit it.
//
// The file also keeps a short note for the next holder in room reserved when the lock is taken,
// so that the note can still be written when the disk has filled up since.

#include <QByteArray>
#include <QString>

namespace platform::ipc {

class FileLock {
public:
    enum class State {
        Taken,  // this process holds the lock now
        Busy,   // another process holds it
        Failed, // the file could not be opened or locked (errorString says why)
    };
    // The room kept for the note.
    static constexpr int NoteRoom = 4096;

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting. Taken again while held: Taken.
    State tryLock();
    bool isLocked() const { return fd_ >= 0; }
    void unlock();
    QString path() const { return path_; }
    QString errorString() const { return error_; }

    // The note the previous holder left; empty when none. Only while held.
    QByteArray readNote() const;
    // Replaces the note (at most NoteRoom bytes; an empty note clears it). False, with
    // errorString set, when it could not be written or the lock is not held.
    bool writeNote(const QByteArray& note);

private:
    QString path_;
    QString error_;
    int fd_ = -1;
};

} // namespace platform::ipc
