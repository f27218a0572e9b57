/*
 * Keeps one static store with a writer and a few flags for each user file, and sends every write
 * through writeFile. Open registers the run's writers, Changed writes at once, Settling marks the
 * file and restarts a shared timer, and Close writes what the run holds before endRun drops it.
 * Failures are gathered in a list and shown from the message loop, or returned by Close. Writers,
 * readers and message boxes may call back into the store, so state is detached or updated before
 * they are called. There is no locking, so calls must not overlap across threads.
 */
#include "foundation/UserFileStore.h"

#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "foundation/ptAppFun.h"
#include "platform/io/FileErrors.h"
#include "platform/ui/Ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace UserFileStore {

namespace {

// With neither a writer nor unread set, the file takes no part in the run. The unread flag wins
// over a writer: Changed and Settling then refuse the file.
struct TFileState {
    TWriter write;
    bool unread = false;
    bool unreadSaid = false;
    bool settling = false; // waits for its change to settle
    bool failing = false;  // its last write failed, and the user was told (or is about to be)
};

// Pending reads are keyed by file and caller, so two windows can wait on the same file without
// replacing each other; the caller's pointer is only compared. The timer belongs to the
// application object, and QPointer turns null when that is destroyed.
struct TStore {
    bool open = false;
    std::map<TUserFile, TFileState> files;
    std::map<std::pair<TUserFile, const void*>, std::function<void()>> readNow;
    QPointer<QTimer> settleTimer;
    QList<TNotSavedFile> toSay;
    bool sayQueued = false;
};

// The window places are written by the store itself, in and out of a run.
TFileState formPlaces() {
    TFileState s;
    s.write = &ptAppFun::WriteKeptFormsIniValues;
    return s;
}

TStore& store() {
    // Built on first use, with the window places already registered, so their writes work before
    // any Open.
    static TStore s = [] {
        TStore made;
        made.files[TUserFile::FormPlaces] = formPlaces();
        return made;
    }();
    return s;
}

TFileState& stateOf(TUserFile file) {
    // Creates an empty state for a file not yet known; without a writer it is refused later.
    // References into the map stay valid when other files are added.
    return store().files[file];
}

// Written in the run: it has a writer, or it is named at the close as unread.
bool inRun(const TFileState& s) {
    return s.write || s.unread;
}

QString filesMessage(const QString& heading, const QList<TNotSavedFile>& files,
                     const QString& programFolder) {
    const QString nl = QStringLiteral("\r\n");
    QStringList lines;
    bool rights = false;
    for (const TNotSavedFile& f : files) {
        lines << NotSavedFileNote(f);
        // One such cause is enough to ask for a check of the rights: a full disk alone (ENOSPC)
        // gives the plain folder line, a full disk and an EACCES together give the request.
        rights =
            rights || f.unread || f.errorNumber == EACCES || f.errorNumber == EPERM || f.errorNumber == 0;
    }
    const QString tail =
        rights ? QStringLiteral("Проверьте, есть ли права на чтение и запись файлов в каталоге программы ")
               : QStringLiteral("Каталог программы: ");
    return heading + nl + lines.join(nl) + nl + tail + programFolder;
}

void sayNow() {
    TStore& st = store();
    // The flag is cleared and the list taken before the box opens, because its loop may bring new
    // failures, which must queue a message of their own.
    st.sayQueued = false;
    const QList<TNotSavedFile> files = std::exchange(st.toSay, {});
    if (files.isEmpty() || !st.open || UGlVar::HowCloseMainForm == UGlVar::tpcWithOutMessage)
        return;
    platform::ui::messages().show(ChangesNotSavedMessage(files, UComVar::MyExePath),
                                  platform::ui::MsgType::Warning);
}

// Said once control is back in the message loop: the change may come from inside a command of
// another program, whose answer must not wait for the box.
void sayLater(const TNotSavedFile& file) {
    TStore& st = store();
    if (!st.open)
        return;
    st.toSay << file;
    // The first failure schedules the message and later ones only join the list, so three failures
    // before the loop runs give one box.
    if (std::exchange(st.sayQueued, true))
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, &sayNow);
    else
        sayNow();
}

// Takes the file's callbacks out of the map before calling them. A callback may register a new one
// through Settling, which would disturb the loop over the map; this way it is kept for the next
// write.
void runReadNow(TUserFile file) {
    TStore& st = store();
    std::vector<std::function<void()>> reads;
    for (auto it = st.readNow.begin(); it != st.readNow.end();) {
        if (it->first.first == file) {
            reads.push_back(std::move(it->second));
            it = st.readNow.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& read : reads)
        read();
}

// Writes a file of the run; failure receives what failed.
bool writeFile(TUserFile file, TNotSavedFile* failure = nullptr) {
    runReadNow(file);
    // Cleared after the reads and before the write: a change that arrives while the writer runs
    // sets it again and gets its own write.
    stateOf(file).settling = false;
    // A copy: a writer may open a box, whose loop may come back here.
    const TWriter write = stateOf(file).write;
    if (!write)
        return false;
    int error = 0;
    if (write(UComVar::ProgramFile(FileName(file)), &error)) {
        stateOf(file).failing = false;
        return true;
    }
    // A writer that gives no number is reported as EIO, so the failure still has a cause to name.
    const TNotSavedFile failed{FileName(file), error != 0 ? error : EIO, false};
    if (failure)
        *failure = failed;
    qWarning("%s", qPrintable(NotSavedFileNote(failed)));
    // Only the step from working to failing is told: for fail, fail, success, fail the user hears
    // of the first and the last.
    if (!std::exchange(stateOf(file).failing, true))
        sayLater(failed);
    return false;
}

// Needs an application object, which Settling checks first.
QTimer* settleTimer() {
    TStore& st = store();
    if (!st.settleTimer) {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(SettleMs);
        QObject::connect(timer, &QTimer::timeout, timer, &WriteSettling);
        st.settleTimer = timer;
    }
    return st.settleTimer;
}

// The run's files go; the window places stay, with what they keep.
void endRun() {
    TStore& st = store();
    st.open = false;
    for (TUserFile file : AllFiles) {
        if (file == TUserFile::FormPlaces)
            continue;
        // Dropping the state also releases whatever the writer captured, so nothing of the ended
        // run is called later.
        st.files[file] = {};
        std::erase_if(st.readNow, [file](const auto& entry) { return entry.first.first == file; });
    }
    // sayQueued stays as it is: a call already scheduled still comes, finds the list empty or
    // holding a new run's failures, and resets the flag itself.
    st.toSay.clear();
}

} // namespace

QString FileName(TUserFile file) {
    switch (file) {
    case TUserFile::Settings:
        return QStringLiteral("Setup.ini");
    case TUserFile::FormPlaces:
        return QStringLiteral("Forms.ini");
    case TUserFile::Bookmarks:
        return QStringLiteral("BookMark.bkm");
    case TUserFile::MyFolder:
        return UGlVar::MyFolderFileName;
    case TUserFile::History:
        return QStringLiteral("History.hst");
    case TUserFile::SearchKod:
        return QStringLiteral("SearchKod.txt");
    }
    return {};
}

void Open(const std::vector<TRunFile>& files) {
    TStore& st = store();
    endRun();
    // The state of the window places outlives a run, so an earlier failure would otherwise silence
    // the first one of this run.
    stateOf(TUserFile::FormPlaces).failing = false;
    for (const TRunFile& f : files) {
        if (f.file == TUserFile::FormPlaces)
            continue;
        TFileState& s = stateOf(f.file);
        s.write = f.write;
        s.unread = f.unread;
        s.unreadSaid = f.unreadSaid;
    }
    // Set before the message below, so that failures during its box are reported too.
    st.open = true;

    // The user learns now, not at the close, that the work of this run will not be kept.
    const int folderError = FolderSaveError(UComVar::MyExePath);
    QList<TNotSavedFile> notSaved;
    for (TUserFile file : AllFiles) {
        TFileState& s = stateOf(file);
        if (!inRun(s))
            continue;
        if (s.unread) {
            if (!s.unreadSaid)
                notSaved << TNotSavedFile{FileName(file), 0, true};
        } else if (folderError != 0) {
            notSaved << TNotSavedFile{FileName(file), folderError, false};
            // Counts as told: the failure is not announced again until a write has succeeded.
            s.failing = true;
        }
    }
    if (!notSaved.isEmpty())
        platform::ui::messages().show(WillNotBeSavedMessage(notSaved, UComVar::MyExePath),
                                      platform::ui::MsgType::Warning);
}

bool IsOpen() {
    return store().open;
}

bool Changed(TUserFile file) {
    const TFileState& s = stateOf(file);
    if (!s.write || s.unread)
        return false;
    return writeFile(file);
}

void Settling(TUserFile file, const void* who, std::function<void()> readNow) {
    const TFileState& s = stateOf(file);
    if (!s.write || s.unread)
        return;
    // The value is read before the write here as well, only without the wait.
    if (!QCoreApplication::instance()) { // no message loop to wait in
        if (readNow)
            readNow();
        Changed(file);
        return;
    }
    // A call without a callback leaves an earlier one of the same caller in place.
    if (readNow)
        store().readNow[{file, who}] = std::move(readNow);
    stateOf(file).settling = true;
    // Starting a running timer begins the interval anew: changes at 0 and 200 ms are written at
    // about 500 ms. The timer is shared, so a change of one file also delays the others that wait.
    settleTimer()->start();
}

// Runs on the timer and can be called directly. A file whose write fails is no longer marked, so
// the timer does not retry it.
void WriteSettling() {
    if (QTimer* timer = store().settleTimer)
        timer->stop();
    for (TUserFile file : AllFiles)
        if (stateOf(file).settling)
            writeFile(file);
}

QList<TNotSavedFile> Close() {
    TStore& st = store();
    if (!st.open)
        return {};
    // From now on the failures are the close's to name.
    st.open = false;
    if (st.settleTimer)
        st.settleTimer->stop();
    QList<TNotSavedFile> notSaved;
    for (TUserFile file : AllFiles) {
        const TFileState& s = stateOf(file);
        if (!inRun(s))
            continue;
        TNotSavedFile failure;
        if (s.unread)
            notSaved << TNotSavedFile{FileName(file), 0, true};
        else if (!writeFile(file, &failure))
            notSaved << failure;
    }
    // Comes after the loop, which still needs the writers.
    endRun();
    return notSaved;
}

// The timer keeps running, so window places that were settling are still written when it fires.
void Abandon() {
    if (store().open)
        endRun();
}

QString NotSavedMessage(const QList<TNotSavedFile>& files, const QString& programFolder) {
    return filesMessage(QStringLiteral("При завершении работы не удалось сохранить файлы:"), files,
                        programFolder);
}

QString ChangesNotSavedMessage(const QList<TNotSavedFile>& files, const QString& programFolder) {
    return filesMessage(QStringLiteral("Не удалось сохранить изменения в файлах:"), files, programFolder);
}

QString WillNotBeSavedMessage(const QList<TNotSavedFile>& files, const QString& programFolder) {
    return filesMessage(QStringLiteral("При завершении работы не удастся сохранить файлы:"), files,
                        programFolder);
}

QString NotSavedFileNote(const TNotSavedFile& file) {
    if (file.unread)
        return UnreadFileNote(file.fileName);
    return file.fileName + QStringLiteral(" - ") + platform::io::ReasonInRussian(file.errorNumber);
}

QString UnreadFileNote(const QString& fileName) {
    return fileName + QStringLiteral(" - его не удалось прочитать при запуске, он оставлен без изменений");
}

int FolderWriteError(const QString& folder) {
    // Creating and renaming entries needs both write and search permission on the folder.
    // AT_EACCESS tests the effective user, as opening a file does; the default would test the real
    // one.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return 0;
    return errno != 0 ? errno : EACCES;
}

int FolderSaveError(const QString& folder) {
    if (const int error = FolderWriteError(folder))
        return error;
    struct statvfs disk {};
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The cast keeps the
    // product from overflowing a narrower type. With 4096-byte units, 63 free blocks (258048
    // bytes) give ENOSPC and 64 (262144) pass. If statvfs itself fails, the space is not held
    // against the folder.
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kMinFreeBytes)
        return ENOSPC;
    return 0;
}

} // namespace UserFileStore
