/*
 * Carries out text commands from a sibling program, and uses a folder lock to keep a program
 * folder to one running program. A start tries to lock the folder; if another program holds it,
 * the command line goes to the holder as an encoded message, which AnswerSecondStart decodes and
 * judges on the holder's side. The lock, the held folder and the last run's note are state shared
 * across the file: TakeProgramFolder sets them and ReleaseProgramFolder clears them. Notes for the
 * next run can be left only while the lock is held.
 */
#include "shell/KordoCommands.h"

#include "foundation/SysUtils.h"
#include "platform/ipc/AnsiPayload.h"
#include "platform/ipc/CopyDataClient.h"
#include "platform/ipc/FileLock.h"
#include "platform/threads/HandOver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <time.h>

namespace KordoCommands {

// The order of the tests matters: a text holding both GetGoodInfo and the file-name suffix counts
// as GetGoodInfo. Text 0101 followed by the suffix gives ReturnFileName with Kod 0101, and
// anything after the suffix is dropped. Empty text ends up as FindKod with an empty Kod.
TCommand ParseCommand(const QString& text) {
    const QString s = SysUtils::Trim(text);
    TCommand c;
    if (s == QStringLiteral("TerminateKordo"))
        c.Kind = TCommandKind::TerminateKordo;
    else if (s == QStringLiteral("ImmediatelyClose"))
        c.Kind = TCommandKind::ImmediatelyClose;
    else if (s.contains(QStringLiteral("GetGoodInfo")))
        c.Kind = TCommandKind::GetGoodInfo;
    else if (const qsizetype p = s.indexOf(FileNameRequestSuffix); p >= 0) {
        c.Kind = TCommandKind::ReturnFileName;
        c.Kod = s.left(p);
    } else {
        c.Kind = TCommandKind::FindKod;
        c.Kod = s;
    }
    return c;
}

// Any callback may be unset: its step is skipped, and a missing FileNameForKod counts as no name
// found, with result 1.
int PerformCopyDataCommand(const QString& text, const TCommandTarget& target) {
    const TCommand c = ParseCommand(text);
    switch (c.Kind) {
    case TCommandKind::TerminateKordo:
    case TCommandKind::ImmediatelyClose:
        if (target.Close)
            target.Close(c.Kind == TCommandKind::TerminateKordo);
        return 1;
    case TCommandKind::GetGoodInfo:
        return 1;
    case TCommandKind::ReturnFileName: {
        const QString fileName = target.FileNameForKod ? target.FileNameForKod(c.Kod) : QString();
        if (fileName.isEmpty())
            return 1;
        if (target.SendToVelt)
            target.SendToVelt(FileNameReplyPrefix + fileName);
        return 6;
    }
    case TCommandKind::FindKod:
        if (target.FindKod)
            target.FindKod(c.Kod);
        return 1;
    }
    return 1;
}

bool SendMessageToVeltPlus(const QString& text, int top, int timeoutMs) {
    const platform::ipc::SendResult r =
        platform::ipc::sendCopyData(VeltWindowClass, top, platform::ipc::toAnsiZ(text), timeoutMs);
    if (r.ok() || r.status == platform::ipc::SendStatus::NoWindow)
        return true;
    qWarning("The reply to %s was not delivered: %s", qPrintable(VeltWindowClass), qPrintable(r.message));
    return false;
}

QByteArray EncodeSecondStart(const TSecondStart& start) {
    QByteArray data;
    // Folder /k, argument kordo, id 7-ab and deadline 5000 give three fields: /k, kordo, and the
    // stamp mark followed by 7-ab 5000. The closing zero byte of the last field is what
    // DecodeSecondStart checks first.
    for (const QString& field : QStringList{start.ProgramFolder} + start.Args) {
        data += field.toUtf8();
        data += '\0';
    }
    if (!start.StartId.isEmpty())
        data += StartStampMark + start.StartId + ' ' + QByteArray::number(start.DeadlineMs) + '\0';
    return data;
}

std::optional<TSecondStart> DecodeSecondStart(const QByteArray& data) {
    if (data.isEmpty() || !data.endsWith('\0'))
        return std::nullopt;
    // The last zero byte comes off before splitting, else split would add an empty field at the
    // end that hides the stamp. Empty arguments in between survive. Even a lone zero byte yields
    // one empty field, so takeFirst has something to take.
    QList<QByteArray> fields = data.chopped(1).split('\0');
    TSecondStart start;
    start.ProgramFolder = QString::fromUtf8(fields.takeFirst());
    if (start.ProgramFolder.isEmpty())
        return std::nullopt;
    // The stamp is looked for in the last field alone. Once that field starts with the mark it has
    // to be an id, one blank and a deadline above 0, as in 7-ab 5000; otherwise the whole message
    // is rejected, not read as one without a stamp.
    if (!fields.isEmpty() && fields.last().startsWith(StartStampMark)) {
        const QList<QByteArray> stamp = fields.takeLast().mid(StartStampMark.size()).split(' ');
        bool ok = false;
        if (stamp.size() == 2 && !stamp[0].isEmpty())
            start.DeadlineMs = stamp[1].toLongLong(&ok);
        if (!ok || start.DeadlineMs <= 0)
            return std::nullopt;
        start.StartId = stamp[0];
    }
    for (const QByteArray& field : fields)
        start.Args << QString::fromUtf8(field);
    return start;
}

// Deadlines made by one process are compared in another, so the clock must not follow changes of
// the wall time. 12 s and 345678901 ns give 12345.
qint64 SteadyClockMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The process id, a hyphen and 32 hex digits from 16 random bytes. The id must hold no blank,
// because DecodeSecondStart splits the stamp at blanks and expects exactly two parts.
QByteArray NewStartId() {
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    return QByteArray::number(QCoreApplication::applicationPid()) + '-' +
           QByteArray(reinterpret_cast<const char*>(bits), sizeof bits).toHex();
}

namespace {
// canonicalFilePath is empty for a path that does not exist; the cleaned absolute path then stands
// in, with links left unresolved.
QString resolvedFolder(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

std::unique_ptr<platform::ipc::FileLock> folderLock; // held for the whole run
QString heldFolder;                                  // the program folder folderLock holds
QString lastRunNote;
QString folderNotLocked; // why no lock is held on the folder
} // namespace

std::optional<QString> DecodeNote(const QByteArray& stored) {
    if (!stored.startsWith(NoteMark))
        return std::nullopt;
    const QByteArray body = stored.mid(NoteMark.size());
    // Stateless makes a character cut off at the end an error instead of waiting for more bytes,
    // so a text broken inside a character is refused.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return std::nullopt;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\r') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\t'))
            return std::nullopt;
    return text;
}

QByteArray EncodeNote(const QString& text) {
    QByteArray bytes = NoteMark + text.toUtf8();
    // What the lock file has room for, in whole characters.
    constexpr qsizetype room = platform::ipc::FileLock::NoteRoom - 1;
    if (bytes.size() > room) {
        // bytes[end] is the first byte to drop. While it continues a character, end steps back to
        // that character's first byte, so a two-byte letter lying across the limit goes out whole.
        // Without this DecodeNote would reject the entire note.
        qsizetype end = room;
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    return bytes;
}

namespace {

// A line cut to the width of a shown line, saying so with an ellipsis.
QString lineAsShown(const QString& line) {
    return line.size() > NoteShownLineChars ? line.left(NoteShownLineChars - 1) + QChar(0x2026) : line;
}

// The first piece of a word too long for a line: a folder breaks after its last "/" within the
// line when that leaves at least two thirds of the line filled, else at the line's width. So the
// longest program folder takes no more than 12 lines.
qsizetype pieceOf(const QString& word) {
    if (word.size() <= NoteShownLineChars)
        return word.size();
    // With a width of 60, a slash at index 40 gives a piece of 41 characters. One at index 39
    // would give 40, which is not above 60 * 2 / 3, so the full 60 are taken, as they are when
    // there is no slash and the index is -1.
    const qsizetype slash = word.lastIndexOf(QLatin1Char('/'), NoteShownLineChars - 1);
    return slash + 1 > NoteShownLineChars * 2 / 3 ? slash + 1 : NoteShownLineChars;
}

// The line that holds keepWhole (at `at`) broken into lines of at most NoteShownLineChars
// characters: its other words at blanks, keepWhole as one word; a word longer than a line is
// broken into pieces. Nothing is left out.
QStringList wrapped(const QString& line, qsizetype at, const QString& keepWhole) {
    QStringList words = line.left(at).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // keepWhole goes in as one word even when it holds blanks, so it is broken by pieceOf alone,
    // and only when it is longer than a line.
    words << keepWhole;
    words << line.mid(at + keepWhole.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    QString current;
    for (QString word : words) {
        const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (joined.size() <= NoteShownLineChars) {
            current = joined;
            continue;
        }
        if (!current.isEmpty())
            lines << current;
        // Each piece is shorter than the word, so a remainder is left; it becomes current, and the
        // next words may join it on the same line.
        while (word.size() > NoteShownLineChars) {
            const qsizetype piece = pieceOf(word);
            lines << word.left(piece);
            word = word.mid(piece);
        }
        current = word;
    }
    lines << current;
    return lines;
}

} // namespace

QString NoteAsShown(const QString& text, const QString& keepWhole) {
    // Lines end as anywhere in the program: CR LF, CR or LF.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    qsizetype kept = -1; // the line that names keepWhole
    if (!keepWhole.isEmpty())
        for (qsizetype i = lines.size() - 1; i >= 0 && kept < 0; --i)
            if (lines[i].contains(keepWhole))
                kept = i;
    // That line wrapped whole; the others, in order, in the lines left (the first one always).
    const QStringList keptLines =
        kept >= 0 ? wrapped(lines[kept], lines[kept].lastIndexOf(keepWhole), keepWhole) : QStringList();
    // A kept line wrapped into 4 leaves 12 lines for the others. If it takes 16 or more, one is
    // still granted so that the first line stays, unless the kept line is itself the first.
    const qsizetype room = std::max<qsizetype>(NoteShownLines - keptLines.size(), kept > 0 ? 1 : 0);
    QStringList before, after;
    // Two things bring the remark: other lines beyond room, counted here, and shown lines longer
    // than the width, found in the loop. The kept line does not count, since it is wrapped without
    // loss.
    bool cut = lines.size() - (kept >= 0 ? 1 : 0) > room;
    for (qsizetype i = 0; i < lines.size() && before.size() + after.size() < room; ++i) {
        if (i == kept)
            continue;
        cut = cut || lines[i].size() > NoteShownLineChars;
        (kept >= 0 && i > kept ? after : before) << lineAsShown(lines[i]);
    }
    QStringList shown = before + keptLines + after;
    if (cut)
        shown << NoteCutRemark;
    return shown.join(QStringLiteral("\r\n"));
}

QString FolderNotLockedMessage() {
    if (folderNotLocked.isEmpty())
        return {};
    return QStringLiteral("Каталог программы не удалось занять для этого сеанса работы:\r\n") +
           folderNotLocked +
           QStringLiteral("\r\nЕсли запустить программу из этого каталога ещё раз, обе копии будут работать "
                          "одновременно, и при завершении работы одна может затереть файлы, сохранённые "
                          "другой (настройки, закладки, историю).");
}

bool SameProgramFolder(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && resolvedFolder(a) == resolvedFolder(b);
}

QString SecondStartClass(const QString& programFolder) {
    // The name must come out equal in the starting and the running program, so it is built from
    // the resolved folder: a link to a folder gives the name of the folder itself. Of the hash's
    // 40 hex digits the first 16 are used.
    const QByteArray hash =
        QCryptographicHash::hash(resolvedFolder(programFolder).toUtf8(), QCryptographicHash::Sha1);
    return MainWindowClass + QLatin1Char('-') + QString::fromLatin1(hash.toHex().left(16));
}

QString NoteOutsideTheFolderPath(const QString& programFolder) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kordo/notes/") + SecondStartClass(programFolder) + QStringLiteral(".note");
}

bool LeaveNoteOutsideTheFolder(const QString& text, QString* whyNot) {
    if (!folderLock) {
        if (whyNot)
            *whyNot = QStringLiteral("this run does not hold the program folder");
        return false;
    }
    const QString path = NoteOutsideTheFolderPath(heldFolder);
    QSaveFile file(path);
    // The directory has to exist before the open, as QSaveFile writes a temporary file beside the
    // target. commit puts it in place, so a failed write leaves an earlier note untouched.
    const bool written = QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
                         file.write(EncodeNote(text)) >= 0 && file.commit();
    if (written)
        return true;
    const QString why = path + QStringLiteral(": ") + file.errorString();
    if (whyNot)
        *whyNot = why;
    else
        qWarning("The note for the next start was not left in %s", qPrintable(why));
    return false;
}

namespace {
// The note left outside the folder for its next start, as it is shown, once; empty when none.
QString takeNoteOutsideTheFolder(const QString& programFolder) {
    QFile file(NoteOutsideTheFolderPath(programFolder));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QString> note = DecodeNote(file.read(platform::ipc::FileLock::NoteRoom));
    file.close();
    // The file goes whether or not it held a valid note. If removal fails, a valid note is shown
    // again at the next start.
    if (!file.remove())
        qWarning("The note of the last run stays in %s: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
    return note ? NoteAsShown(*note, programFolder) : QString();
}

// The starts taken, newest last; an id answered once is answered again without acting.
QList<QByteArray> takenStarts;
constexpr qsizetype TakenStartsKept = 256;
// How long past its message's deadline a start still waits for an answer under way.
constexpr int AnswerGraceMs = 250;

// One attempt to hand the command line over: the message is stale after attemptMs.
platform::ipc::SendResult handOver(const QString& programFolder, const QStringList& args,
                                   const QByteArray& startId, int attemptMs) {
    // AnswerSecondStart acts only before the deadline, while the sender listens a little longer:
    // with 1000 ms, an answer begun at 990 ms can still arrive until 1250 ms. Without the margin a
    // start could miss that its command line was just taken.
    const QByteArray data = EncodeSecondStart({programFolder, args, startId, SteadyClockMs() + attemptMs});
    return platform::ipc::sendCopyData(SecondStartClass(programFolder), SecondStartTag, data,
                                       attemptMs + AnswerGraceMs);
}

bool handOverToRunningProgram(const QString& programFolder, const QStringList& args,
                              const QByteArray& startId, int timeoutMs) {
    const platform::ipc::SendResult r = handOver(programFolder, args, startId, timeoutMs);
    if (r.ok())
        return r.result == SecondStartTaken;
    // A missing window is the normal case when no other program runs, so it is not logged.
    if (r.status != platform::ipc::SendStatus::NoWindow)
        qWarning("The running program did not take the command line: %s", qPrintable(r.message));
    return false;
}

TStartDecision takeProgramFolder(const QString& programFolder, const QStringList& args, int waitMs,
                                 const std::function<void(qint64 waitedMs)>& waiting) {
    using platform::ipc::FileLock;
    using platform::ipc::SendStatus;
    auto lock = std::make_unique<FileLock>(QDir(programFolder).filePath(ProgramLockFileName), programFolder);
    folderNotLocked.clear();
    // One id serves all attempts. If the holder took the command line but its answer came too
    // late, the next attempt is answered as taken and the arguments are not acted on twice.
    const QByteArray startId = NewStartId();
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        switch (lock->tryLock()) {
        case FileLock::State::Taken: {
            const QByteArray stored = lock->readNote();
            const std::optional<QString> note = DecodeNote(stored);
            lastRunNote = note ? NoteAsShown(*note, programFolder) : QString();
            // Once read, the note goes, and with it whatever else the file held: the file is made
            // anew at the room kept for the note.
            if ((!stored.isEmpty() || lock->fileSize() > FileLock::NoteRoom) && !lock->renew())
                qWarning("The note of the last run stays: %s", qPrintable(lock->errorString()));
            // A note that the folder could not keep.
            if (const QString outside = takeNoteOutsideTheFolder(programFolder); !outside.isEmpty())
                lastRunNote =
                    lastRunNote.isEmpty() ? outside : lastRunNote + QStringLiteral("\r\n") + outside;
            // The lock moves to file scope before the hand-over and stays held whatever that
            // returns, until ReleaseProgramFolder or the end of the process.
            folderLock = std::move(lock);
            heldFolder = programFolder;
            return handOverToRunningProgram(programFolder, args, startId, SecondStartTimeoutMs)
                       ? TStartDecision::HandedOver
                       : TStartDecision::RunHere;
        }
        case FileLock::State::Failed:
            qWarning("Two programs may run on this folder at once: %s", qPrintable(lock->errorString()));
            folderNotLocked = lock->errorString();
            return handOverToRunningProgram(programFolder, args, startId, SecondStartTimeoutMs)
                       ? TStartDecision::HandedOver
                       : TStartDecision::RunHere;
        case FileLock::State::Busy:
            break;
        }
        // The holder takes the command line as soon as its window listens; while it ends, it
        // refuses, and the folder is free a moment later. Each attempt is short: a holder that
        // does not read (stopped, busy) is tried again, and the messages it finds later are stale.
        const int left = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
        const platform::ipc::SendResult r =
            handOver(programFolder, args, startId, std::clamp(left, 1, HandOverAttemptMs));
        if (r.ok() && r.result == SecondStartTaken)
            return TStartDecision::HandedOver;
        if (deadline.hasExpired()) {
            qWarning("The program of this folder runs and did not take the command line: %s",
                     r.ok() ? "it refused" : qPrintable(r.message));
            return TStartDecision::GiveUp;
        }
        // A timeout has already used up the attempt's time; a refusal or a missing window can come
        // back at once, and without the pause the loop would spin.
        if (r.status != SendStatus::Timeout)
            QThread::msleep(50);
        if (waiting)
            waiting(waitMs - std::max<qint64>(deadline.remainingTime(), 0));
    }
}
} // namespace

TStartDecision TakeProgramFolder(const QString& programFolder, const QStringList& args, int waitMs,
                                 const std::function<void(qint64 waitedMs)>& waiting) {
    if (!waiting || !QCoreApplication::instance())
        return takeProgramFolder(programFolder, args, waitMs, waiting);
    // The attempts block on their sockets; the caller's windows go on meanwhile.
    QEventLoop loop;
    std::atomic<bool> done = false;
    TStartDecision decision = TStartDecision::RunHere;
    // The worker gets no callback, so waiting runs on the calling thread alone. The worker writes
    // decision and the file's shared state, therefore code run from the event loop must not call
    // LastRunNote or the functions that leave notes before the join.
    std::thread attempts([&] {
        decision = takeProgramFolder(programFolder, args, waitMs, {});
        done = true;
        // Queued through Qt, which the sanitizer does not see order the call.
        QMetaObject::invokeMethod(&loop, platform::HandedOver([&loop] { loop.quit(); }),
                                  Qt::QueuedConnection);
    });
    QElapsedTimer waited;
    waited.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (!done)
            waiting(waited.elapsed());
    });
    tick.start(WaitingTickMs);
    // If the worker ends between this test and exec, its queued quit is delivered once the loop
    // runs, so exec still returns.
    if (!done)
        loop.exec();
    // The join comes before decision is read and before loop goes out of scope, which the worker
    // still uses for its quit.
    attempts.join();
    return decision;
}

// Afterwards notes are refused and LastRunNote is empty; takenStarts stays as it is.
void ReleaseProgramFolder() {
    folderLock.reset();
    heldFolder.clear();
    lastRunNote.clear();
    folderNotLocked.clear();
}

QString LastRunNote() {
    return folderLock ? lastRunNote : QString();
}

bool LeaveNoteForNextRun(const QString& text, QString* whyNot) {
    if (!folderLock) {
        if (whyNot)
            *whyNot = QStringLiteral("this run does not hold the program folder");
        return false;
    }
    if (folderLock->writeNote(EncodeNote(text)))
        return true;
    const QString why = folderLock->errorString() +
                        (folderLock->roomReserved() || folderLock->onFallback()
                             ? QString()
                             : QStringLiteral(" (the disk had no room for it when the program started)"));
    // A caller that passes whyNot gets the reason and nothing is logged here; LeaveNote relies on
    // this to log both reasons in one message.
    if (whyNot)
        *whyNot = why;
    else
        qWarning("The note for the next start was not left: %s", qPrintable(why));
    return false;
}

bool LeaveNote(const QString& text) {
    QString inTheLock;
    if (LeaveNoteForNextRun(text, &inTheLock))
        return true;
    QString outside;
    if (LeaveNoteOutsideTheFolder(text, &outside)) {
        qWarning("The note for the next start was left in %s: the lock file took none (%s)",
                 qPrintable(NoteOutsideTheFolderPath(heldFolder)), qPrintable(inTheLock));
        return true;
    }
    qWarning("The note for the next start was not left: %s; nor in %s", qPrintable(inTheLock),
             qPrintable(outside));
    return false;
}

int AnswerSecondStart(const QByteArray& data, const QString& programFolder,
                      const std::function<bool(const QStringList& args)>& take, qint64 nowMs) {
    const std::optional<TSecondStart> start = DecodeSecondStart(data);
    if (!start || !SameProgramFolder(start->ProgramFolder, programFolder))
        return SecondStartNotTaken;
    if (!start->StartId.isEmpty()) {
        // Asked before the deadline test: a repeated message of a start already taken is answered
        // as taken even when it is stale, so its sender does not mistake it for a refusal.
        if (takenStarts.contains(start->StartId))
            return SecondStartTaken;
        if (nowMs >= start->DeadlineMs) {
            qInfo("A second start's message came after its start stopped waiting for it: not acted on");
            return SecondStartNotTaken;
        }
    }
    if (!take(start->Args))
        return SecondStartNotTaken;
    // The id is recorded after take has agreed, so a start that was refused may try again with the
    // same id.
    if (!start->StartId.isEmpty()) {
        takenStarts << start->StartId;
        if (takenStarts.size() > TakenStartsKept)
            takenStarts.removeFirst();
    }
    return SecondStartTaken;
}

} // namespace KordoCommands
