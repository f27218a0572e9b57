#pragma once
// A lock on a file that one process holds while it runs. The kernel lets go of it when the
// process ends, however it ends, so a lock left behind by a crash never blocks the next run.
// Programs started from the holder do not inherit it.
//
// The file also keeps a short note for the next holder in room reserved when the lock is taken,
// so that the note can still be written when the disk has filled up since.
//
// Where the file cannot be opened as a regular file (a folder that takes no new files, a
// directory, a link or a pipe in its place), the lock is taken on a fallback instead (the folder
// that names the file, say), so that two processes still exclude each other; it keeps no note.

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

    explicit FileLock(QString path, QString fallbackPath = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting. Taken again while held: Taken.
    State tryLock();
    bool isLocked() const { return fd_ >= 0; }
    void unlock();
    QString path() const { return path_; }
    QString errorString() const { return error_; }

    // Whether the lock is held on the fallback: no note can be kept then.
    bool onFallback() const { return fd_ >= 0 && onFallback_; }
    // Whether the room for the note was there when the lock was taken.
    bool roomReserved() const { return fd_ >= 0 && roomReserved_; }

    // The note the previous holder left; empty when none. Only while held.
    QByteArray readNote() const;
    // Replaces the note (at most NoteRoom bytes; an empty note clears it). False, with
    // errorString set, when it could not be written or the lock is not held.
    bool writeNote(const QByteArray& note);
    // Makes the file anew while held: NoteRoom zero bytes, in the room kept for the note.
    bool renew();
    // The size of the file while held; -1 when not held, on the fallback, or unknown.
    qint64 fileSize() const;

private:
    State lockFallback(const QString& why);

    QString path_;
    QString fallbackPath_;
    QString error_;
    int fd_ = -1;
    bool onFallback_ = false;
    bool roomReserved_ = false;
};

} // namespace platform::ipc
