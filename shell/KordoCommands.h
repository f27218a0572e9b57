#pragma once
// The commands that the sibling declaration program sends to the main window as copy-data
// messages, and the reply that carries a document name back to it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace KordoCommands {

// The window classes of this program and of the sibling program.
inline const QString MainWindowClass = QStringLiteral("TfrmKordo");
inline const QString VeltWindowClass = QStringLiteral("TfrmVelt");
inline const QString FileNameRequestSuffix = QStringLiteral("_ReturnPojsneniaFileNameForTnvedKod");
inline const QString FileNameReplyPrefix = QStringLiteral("TnvedNoteFileName=");

enum class TCommandKind {
    TerminateKordo,   // close, asking the exit question
    ImmediatelyClose, // close without the question
    GetGoodInfo,      // accepted, no effect
    ReturnFileName,   // reply with the document name of a goods code
    FindKod,          // go to a goods code in the tree
};

struct TCommand {
    TCommandKind Kind = TCommandKind::FindKod;
    QString Kod; // ReturnFileName: the text before the suffix; FindKod: the whole trimmed text
};

// Reads a command from its text: trimmed, then compared in exact letter case; the first
// matching rule decides (the two close words, "GetGoodInfo" anywhere, the file-name suffix
// anywhere, else a goods code).
TCommand ParseCommand(const QString& text);

// What a command acts on.
struct TCommandTarget {
    std::function<void(bool withQuestion)> Close;
    std::function<bool(const QString& kod)> FindKod;           // messages off
    std::function<QString(const QString& kod)> FileNameForKod; // empty when none
    std::function<void(const QString& text)> SendToVelt;       // synchronous reply
};

// Carries out a command; the result is 1, or 6 when a document name was found and sent.
int PerformCopyDataCommand(const QString& text, const TCommandTarget& target);

// Sends text to the sibling's window as a copy-data message with dwData = top, waiting for it
// to be handled. No sibling window: nothing is sent and the answer is true. False when the
// sibling did not take the message (the reason goes to the log).
bool SendMessageToVeltPlus(const QString& text, int top, int timeoutMs = 5000);

// ---- A second start of the program
// A second start of the program hands its command line to the program that runs already, over
// the same window class: a message with dwData SecondStartTag whose data hold the program folder
// and the arguments (the program's name first), each in UTF-8 and ended by a zero byte, and last
// the start's stamp: StartStampMark, the start's id, a blank and the message's deadline. The
// running program answers SecondStartTaken when it runs from the same folder and took the
// command line, else SecondStartNotTaken. A message without a stamp (an older program) is read
// as before.
inline constexpr qint32 SecondStartTag = 0x4B4F5244; // "KORD"; no window's top is that far down
inline constexpr int SecondStartTaken = 1;
inline constexpr int SecondStartNotTaken = 0;
inline const QByteArray StartStampMark = QByteArrayLiteral("\x01KordoStart ");
// How long a second start waits for the running program's answer before it starts on its own.
inline constexpr int SecondStartTimeoutMs = 3000;
// A start whose folder is held hands its command line over in attempts of at most this long, so
// that what it shows meanwhile stays true and a program that does not read is tried again.
inline constexpr int HandOverAttemptMs = 1000;

struct TSecondStart {
    QString ProgramFolder;
    QStringList Args;
    // The same in every message of one start; empty in a message without a stamp.
    QByteArray StartId;
    // The time on SteadyClockMs after which the start no longer waits for this message's answer:
    // a message read later is stale and not acted on. 0 without a stamp.
    qint64 DeadlineMs = 0;
};

QByteArray EncodeSecondStart(const TSecondStart& start);
// Empty when the data are not a second start's message.
std::optional<TSecondStart> DecodeSecondStart(const QByteArray& data);
// The system's steady clock in milliseconds, the same for every program of the machine.
qint64 SteadyClockMs();
// A new id for a start, unlike any other start's.
QByteArray NewStartId();

// The running program's side: the answer to a second start's message. take is called (and acts
// on the arguments) at most once per start id and never for a stale message: a message of an id
// already taken is answered SecondStartTaken without calling take again, a stale one
// SecondStartNotTaken. Messages without a stamp are handed to take as they come.
int AnswerSecondStart(const QByteArray& data, const QString& programFolder,
                      const std::function<bool(const QStringList& args)>& take,
                      qint64 nowMs = SteadyClockMs());
// Whether two names name the same program folder (links and "." or ".." resolved).
bool SameProgramFolder(const QString& a, const QString& b);

// ---- One program per program folder
// The program of a folder holds a lock on this file of the folder from its first moment to its
// end, and takes second starts under a name of its folder (SecondStartClass) as soon as its main
// window exists.
inline const QString ProgramLockFileName = QStringLiteral("Kordo.lock");
// How long a start whose folder is held waits for the holder to take its command line.
inline constexpr int TakeFolderWaitMs = 60000;
// How often, while it waits, the start tells how long it has waited.
inline constexpr int WaitingTickMs = 100;

// The window class under which the program of that folder takes second starts.
QString SecondStartClass(const QString& programFolder);

enum class TStartDecision {
    RunHere,    // this start holds the folder (or no lock can be had there): it runs
    HandedOver, // the program of the folder took the command line: this start ends
    GiveUp,     // the folder is held, but its program did not take the command line in waitMs
};

// Takes the program folder for this run before anything else is done, or hands the command
// line to the program that holds it, waiting while that program is still starting (or while it
// ends, to take the folder after it). Holding the folder, a start still hands its command line
// to a program of the folder that runs without the lock. Where the lock file cannot be opened
// (a read-only folder without it, a directory, link or pipe in its place), the lock is taken on
// the folder itself, without a note. A folder where no lock can be had at all runs, and
// FolderNotLockedMessage says so.
// While it waits, the attempts run on a thread of their own and waiting is called on the calling
// thread, from an event loop, several times a second with the time waited so far (without an
// application object, between the attempts).
TStartDecision TakeProgramFolder(const QString& programFolder, const QStringList& args,
                                 int waitMs = TakeFolderWaitMs,
                                 const std::function<void(qint64 waitedMs)>& waiting = {});
// What this run tells the user at start when it holds no lock on its folder; empty otherwise.
QString FolderNotLockedMessage();
// Lets go of the folder (tests; the end of the process does it otherwise).
void ReleaseProgramFolder();
// The note the previous run left for this one, read when the folder was taken, as it is shown
// (see NoteAsShown); empty when none, when this run does not hold the folder, or when the lock
// file held anything but a note of the program's own (which is then emptied).
QString LastRunNote();
// Leaves a note for the next run of the folder in the room kept in the lock file, so that it is
// written also when the disk has no room left. False when it could not be written or this run
// does not hold the folder; why (and whether the disk had no room for it when the folder was
// taken) goes to whyNot, or to the error output when whyNot is none.
bool LeaveNoteForNextRun(const QString& text, QString* whyNot = nullptr);

// Where the lock file cannot keep the note (a read-only folder, a lock file without write
// permission), the run that holds the folder leaves it in the user's data folder instead, under a
// name of the program folder; the next start of the folder shows it as the lock file's note, and
// removes it. False when it could not be written there either; why goes to whyNot, or to the error
// output when whyNot is none.
bool LeaveNoteOutsideTheFolder(const QString& text, QString* whyNot = nullptr);
// The note left in the lock file, else outside the folder; the error output says where it went when
// the lock file took none, and why neither took it. False when neither did.
bool LeaveNote(const QString& text);
// That file for a program folder.
QString NoteOutsideTheFolderPath(const QString& programFolder);

// A note in the lock file begins with this line; it is followed by the text in UTF-8.
inline const QByteArray NoteMark = QByteArrayLiteral("Kordo note 1\n");
// The text of a note of the program's own, or nothing for anything else: another mark, bytes
// that are not UTF-8, control characters other than line ends and tabs.
std::optional<QString> DecodeNote(const QByteArray& stored);
QByteArray EncodeNote(const QString& text);
// A note as a box shows it: at most NoteShownLines lines of at most NoteShownLineChars
// characters, so that the box fits a screen of 768 pixels and a line without blanks (which a
// message box wraps past its own height) fits its width; what is cut says so at its end.
// keepWhole (the program folder, which the exit's note names) is never cut: the last line that
// holds it is broken at blanks, and the folder after a "/", into as many lines as it takes, and
// the other lines give way (the first one stays), so that the lines of the note are no more than
// NoteShownLines unless that line alone takes more.
inline constexpr int NoteShownLines = 16;
inline constexpr int NoteShownLineChars = 60;
QString NoteAsShown(const QString& text, const QString& keepWhole = {});
inline const QString NoteCutRemark = QStringLiteral("(Сообщение сокращено.)");

} // namespace KordoCommands
