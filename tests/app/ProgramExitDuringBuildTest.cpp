// The built program ends cleanly however it is closed while its viewer still builds a long page
// on its document threads: exit code 0, no word of the C library's heap checks or of an abort,
// the user files written, and an end within a bound. Closed by the commands of the sibling
// program, or by the signals a desktop's log-out (SIGTERM), a closed terminal (SIGHUP) and
// Ctrl+C (SIGINT) send, also while a modal box is open and when the program is idle.
//
// Once the program has let go of its folder (its windows are gone, its files written), its
// process ends within a second of its processor time however long the page's build still takes,
// nothing of it takes commands any more, and a start of the same folder made at that moment answers
// about as soon as a start on a free folder does.
//
// Each run has a program folder of its own whose document RQ000101.htm is a table of many rows.
// The program's picture mode (KORDO_SCREENSHOT), its one way to open a document without a user's
// click, opens that document in the viewer at start; the whole page's build then takes seconds.
// The closes come from outside, as the sibling program sends them. That the page was still being
// built when the close came is read from the program's threads in /proc: the viewer's document
// threads (named "kordo-document-…") used processor time in the 50 ms before it.

#include "ProgramWindows.h"

#include "tests/common/DemoArchive.h"
#include "tests/common/DemoFolder.h"
#include "tests/common/TestFiles.h"

#include "platform/ipc/FileLock.h"
#include "platform/threads/SanitizerSlowdown.h"
#include "tests/platform/html/ProcessorUse.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const QString LongEntry = QStringLiteral("RQ000101.htm");
// The page's whole build takes some three seconds on an idle machine, and longer on a busy one:
// well past the latest close.
constexpr int LongTableRows = 80000;
// A hang guard, not a timing target: a run ends well within it on any machine.
constexpr int EndBoundMs = 90000;
// How long a question to a start that listens waits for its answer.
constexpr int AnswerWaitMs = 20000;
// Between two commands of one way of closing.
constexpr int CommandPauseMs = 300;
// ThreadSanitizer (KORDO_TSAN) slows the program's end and start: the two bounds below catch a
// process that outlives its windows and a start that waits for the end, not speed.
constexpr int SanitizerSlowdown = int(platform::kSanitizerSlowdown);
// How long a command of a way of closing waits for its answer (the window may be in a layout step
// of the build, or still starting).
constexpr int CommandAnswerMs = 10000 * SanitizerSlowdown;
// From the moment the program lets go of its folder to its process's end, of its processor time.
constexpr int LetGoToEndMs = 1000 * SanitizerSlowdown;
// How much longer a start made as the first one ends may take to answer than the slower of two
// starts that waited for nothing: the first one's own start (on the same folder and page) and a
// start on a free folder made at the same moment. A time of its own, and a share of theirs. Starts
// differ by their share of a busy machine: at load 40 to 50, with the eight ways of closing run at
// once, a start took from 0.2 to 2.8 s to reach its window; beside two full runs of the suite (load
// 30 to 40), two starts made at the same moment took 3.1 and 11.5 s, when the first one's own had
// taken 8.5 s. The bound catches a start that waits for the first one's build; what a start could
// wait for at once, the folder's lock and the first one's command servers, is checked free at the
// let-go.
constexpr int SecondStartSlackMs = 4000 * SanitizerSlowdown;
constexpr double SecondStartShare = 1.0;

QByteArray longTablePage() {
    QByteArray page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                      "<title>Длинная таблица</title></head><body><table border=1>";
    for (int i = 0; i < LongTableRows; ++i)
        page +=
            QStringLiteral("<tr><td>%1<td>8703231981<td>Автомобиль легковой, модель %1</tr>").arg(i).toUtf8();
    page += "</table></body></html>";
    return page;
}

// The processor time, in clock ticks, used so far by the process's threads whose name begins so;
// nothing when the process is gone or has no such thread.
std::optional<long long> threadTicks(qint64 pid, const QByteArray& namePrefix) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    std::optional<long long> ticks;
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!KordoTest::readFile(tasks.filePath(tid + QStringLiteral("/comm"))).startsWith(namePrefix))
            continue;
        // After the name in parentheses: state, then ten fields, then utime and stime.
        const QByteArray stat = KordoTest::readFile(tasks.filePath(tid + QStringLiteral("/stat")));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        ticks = ticks.value_or(0) + fields.at(11).toLongLong() + fields.at(12).toLongLong();
    }
    return ticks;
}

// One step of closing: a command of the sibling program, or a signal sent to the process.
struct Step {
    const char* command = nullptr;
    int signal = 0;
};

// A way of closing the program: its steps, one after the other, with the delays after the
// window first answers at which it is tried.
struct Closing {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> delaysMs;
    int ignoredAtStart = 0; // a signal the program is started with ignored, as under nohup
};

// What one run of the program came to.
// The files every close writes, whatever asked for it.
const QStringList WrittenAtExit = {QStringLiteral("BookMark.bkm"), QStringLiteral("History.hst"),
                                   QStringLiteral("SearchKod.txt")};

struct Outcome {
    QString failure; // empty when the run got as far as its end
    bool buildingAtClose = false;
    bool ended = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString errors;
    qint64 closeToEndMs = -1;
    qint64 letGoToEndMs = -1;      // from the folder's lock let go to the process's end
    qint64 writtenToEndMs = -1;    // from the close's files all written to the process's end
    double letGoToEndCpuMs = -1;   // the processor time the process took over letGoToEndMs
    double writtenToEndCpuMs = -1; // and over writtenToEndMs
    qint64 firstAnswerMs = -1;     // from the start to the window's first answer
    qint64 secondAnswerMs = -1;    // the same for a start made when the folder was let go
    qint64 freeAnswerMs = -1;      // and for a start on a free folder made at the same moment
    QStringList listeningAtLetGo;  // the program's command servers that still took a connection then
    QStringList userFiles;         // written at exit
    QByteArray settings;           // Setup.ini after the end
};

// Whether the program folder's lock is free: the program of the folder let go of it.
bool folderFree(const QString& folder) {
    platform::ipc::FileLock lock(QDir(folder).filePath(QStringLiteral("Kordo.lock")));
    return lock.tryLock() == platform::ipc::FileLock::State::Taken;
}

// The sockets of the socket folder that still take a connection: a server that listens there.
QStringList listening(const QString& socketFolder) {
    QStringList names;
    const QDir dir(socketFolder);
    for (const QString& name : dir.entryList(QDir::System | QDir::Files | QDir::Hidden)) {
        QLocalSocket socket;
        socket.connectToServer(dir.filePath(name));
        if (socket.waitForConnected(1000))
            names << name;
    }
    return names;
}

// Starts the program on a copy of the folder (opening the long page when duringBuild), closes it
// delayMs after its window first answers, and waits for its end. When duringBuild, a second start
// of the folder is made as soon as the first lets go of it, and beside it a start on a copy of the
// folder that no program holds; both are closed once they answer.
Outcome runAndClose(const QString& folder, const Closing& closing, int delayMs, bool duringBuild) {
    Outcome out;
    QTemporaryDir home;
    QTemporaryDir sockets;
    QTemporaryDir freeHome;
    QTemporaryDir freeSockets;
    if (!home.isValid() || !sockets.isValid() || !freeHome.isValid() || !freeSockets.isValid())
        return {QStringLiteral("no temporary folder")};
    for (const QTemporaryDir* to : {&home, &freeHome}) {
        for (const QString& name : {QStringLiteral("Data.001"), QStringLiteral("Setup.ini")})
            if (!QFile::copy(QDir(folder).filePath(name), to->filePath(name)))
                return {QStringLiteral("cannot copy ") + name};
        if (!QDir(to->path()).mkpath(QStringLiteral("NsiGtk")) ||
            !QFile::copy(QDir(folder).filePath(QStringLiteral("NsiGtk/NsiGtk.sqlite")),
                         to->filePath(QStringLiteral("NsiGtk/NsiGtk.sqlite"))))
            return {QStringLiteral("cannot copy the NsiGtk database")};
    }

    QProcess program;
    const QProcessEnvironment environment =
        duringBuild ? KordoTest::programEnvironment(home.path(), sockets.path(),
                                                    home.filePath(QStringLiteral("main.png")), LongEntry)
                    : KordoTest::programEnvironment(home.path(), sockets.path());
    program.setProcessEnvironment(environment);
    if (const int ignored = closing.ignoredAtStart)
        program.setChildProcessModifier([ignored] { ::signal(ignored, SIG_IGN); });
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(KORDO_PROGRAM), {});
    if (!program.waitForStarted())
        return {QStringLiteral("the program did not start")};

    const auto send = [&](const char* command, int timeoutMs, const QString& socketFolder = QString()) {
        QProcess sender;
        sender.start(QStringLiteral(KORDO_SEND_PROGRAM),
                     {QStringLiteral("--socket-folder"),
                      socketFolder.isEmpty() ? sockets.path() : socketFolder, QStringLiteral("--timeout"),
                      QString::number(timeoutMs), QString::fromLatin1(command)});
        return sender.waitForFinished(timeoutMs + 5000) && sender.exitStatus() == QProcess::NormalExit &&
               sender.exitCode() == 0 && sender.readAllStandardOutput().trimmed() == "result 1";
    };
    const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    // Whether the viewer's document threads use processor time in the next 50 ms.
    const auto documentThreadsAtWork = [&] {
        const std::optional<long long> before = threadTicks(program.processId(), "kordo-document-");
        pause(50);
        const std::optional<long long> after = threadTicks(program.processId(), "kordo-document-");
        return before && after && *after > *before;
    };

    // The window answers once the program has started and the page's build has begun.
    while (!send("GetGoodInfo", 500)) {
        if (program.state() == QProcess::NotRunning || clock.elapsed() > EndBoundMs)
            return {QStringLiteral("the program never answered: ") +
                    QString::fromLocal8Bit(program.readAllStandardError())};
        pause(10);
    }
    out.firstAnswerMs = clock.elapsed();
    pause(delayMs);
    for (size_t i = 0; i < closing.steps.size(); ++i) {
        const Step& step = closing.steps[i];
        if (i > 0)
            pause(CommandPauseMs);
        if (duringBuild && i + 1 == closing.steps.size()) {
            // The last step comes once the document threads are seen at work: between the
            // first part's build and the whole's, the window's thread shows the first part.
            QElapsedTimer waited;
            waited.start();
            do
                out.buildingAtClose = documentThreadsAtWork();
            while (!out.buildingAtClose && waited.elapsed() < 10000);
        }
        if (step.signal != 0) {
            // Twice: the second comes while the first one's close writes the files.
            ::kill(pid_t(program.processId()), step.signal);
            pause(1);
            ::kill(pid_t(program.processId()), step.signal);
        } else if (!send(step.command, CommandAnswerMs))
            out.failure = QStringLiteral("no answer to ") + QString::fromLatin1(step.command);
    }
    const qint64 closedAt = clock.elapsed();
    // The moment the folder is let go of: the windows are gone and the files written.
    qint64 letGoAt = -1;
    // The moment the close's files are all there: the windows go right after them.
    qint64 writtenAt = -1;
    // The process's processor time at those moments, and the last seen before its end.
    const qint64 pid = program.processId();
    double letGoCpu = -1, writtenCpu = -1, lastCpu = -1;
    const auto allWritten = [&] {
        return std::all_of(WrittenAtExit.begin(), WrittenAtExit.end(),
                           [&](const QString& name) { return QFileInfo::exists(home.filePath(name)); });
    };
    while (program.state() != QProcess::NotRunning && clock.elapsed() < EndBoundMs) {
        // The lock is read before the files: the files of a folder seen free are all there however
        // long this thread stood between the two looks, since the close writes them before it lets go.
        const bool letGo = folderFree(home.path());
        if (writtenAt < 0 && allWritten()) {
            writtenAt = clock.elapsed();
            writtenCpu = KordoTest::ProcessorMs(pid);
        }
        if (letGo) {
            letGoAt = clock.elapsed();
            letGoCpu = KordoTest::ProcessorMs(pid);
            out.listeningAtLetGo = listening(sockets.path());
            break;
        }
        pause(2);
    }
    QProcess second;
    QProcess free; // on a free folder: how soon a start answers on the machine as busy as it is now
    QElapsedTimer secondClock;
    if (duringBuild && letGoAt >= 0) {
        second.setProcessEnvironment(environment);
        free.setProcessEnvironment(KordoTest::programEnvironment(
            freeHome.path(), freeSockets.path(), freeHome.filePath(QStringLiteral("main.png")), LongEntry));
        secondClock.start();
        second.start(QStringLiteral(KORDO_PROGRAM), {});
        free.start(QStringLiteral(KORDO_PROGRAM), {});
    }
    const qint64 waitUntil = std::max<qint64>(clock.elapsed() + 1000, EndBoundMs);
    while (!(out.ended = program.waitForFinished(5)) && clock.elapsed() < waitUntil)
        if (const double cpu = KordoTest::ProcessorMs(pid); cpu >= 0)
            lastCpu = cpu;
    const qint64 endedAt = clock.elapsed();
    if (second.state() != QProcess::NotRunning) {
        // Both starts are asked at once, each by a sender of its own, and each question waits as
        // long as the program takes to answer once it listens: an answer then tells when the start
        // got as far as its window, not whether it answered within a short wait on a busy machine,
        // nor how long the question to the other one took. The senders run side by side from this
        // one thread.
        struct Asked {
            QString socketFolder;
            qint64* answerMs;
            std::unique_ptr<QProcess> sender;
        };
        Asked asked[] = {{sockets.path(), &out.secondAnswerMs, {}},
                         {freeSockets.path(), &out.freeAnswerMs, {}}};
        while (second.state() != QProcess::NotRunning && (out.secondAnswerMs < 0 || out.freeAnswerMs < 0) &&
               secondClock.elapsed() < EndBoundMs) {
            for (Asked& a : asked) {
                if (*a.answerMs >= 0)
                    continue;
                if (!a.sender) {
                    a.sender = std::make_unique<QProcess>();
                    a.sender->start(QStringLiteral(KORDO_SEND_PROGRAM),
                                    {QStringLiteral("--socket-folder"), a.socketFolder,
                                     QStringLiteral("--timeout"), QString::number(AnswerWaitMs),
                                     QStringLiteral("GetGoodInfo")});
                } else if (a.sender->waitForFinished(5) || a.sender->state() == QProcess::NotRunning) {
                    if (a.sender->exitStatus() == QProcess::NormalExit && a.sender->exitCode() == 0 &&
                        a.sender->readAllStandardOutput().trimmed() == "result 1")
                        *a.answerMs = secondClock.elapsed();
                    a.sender.reset();
                }
            }
            pause(10);
        }
        for (Asked& a : asked)
            if (a.sender) {
                a.sender->kill();
                a.sender->waitForFinished();
            }
        send("ImmediatelyClose", 10000);
        send("ImmediatelyClose", 10000, freeSockets.path());
        for (QProcess* start : {&second, &free})
            if (!start->waitForFinished(EndBoundMs)) {
                start->kill();
                start->waitForFinished();
            }
    }
    if (!out.ended) {
        program.kill();
        program.waitForFinished();
        return out;
    }
    out.closeToEndMs = endedAt - closedAt;
    if (letGoAt >= 0)
        out.letGoToEndMs = endedAt - letGoAt;
    if (writtenAt >= 0)
        out.writtenToEndMs = endedAt - writtenAt;
    if (letGoCpu >= 0)
        out.letGoToEndCpuMs = std::max(lastCpu, letGoCpu) - letGoCpu;
    if (writtenCpu >= 0)
        out.writtenToEndCpuMs = std::max(lastCpu, writtenCpu) - writtenCpu;
    out.status = program.exitStatus();
    out.code = program.exitCode();
    out.errors = QString::fromLocal8Bit(program.readAllStandardError());
    for (const QString& name :
         {QStringLiteral("BookMark.bkm"), QStringLiteral("History.hst"), QStringLiteral("SearchKod.txt")})
        if (QFileInfo::exists(home.filePath(name)))
            out.userFiles << name;
    out.settings = KordoTest::readFile(home.filePath(QStringLiteral("Setup.ini")));
    return out;
}

// What the C library and the runtime say when the heap is found damaged or the program aborts.
const char* const FaultWords[] = {
    "malloc", "free()", "corrupt", "abort", "Segmentation", "terminate", "QThread: Destroyed", "ASSERT"};

// After the window first answers: at once, during the first second, later.
const std::vector<int> DelaysMs = {0, 400, 1500};

const Closing Closings[] = {
    {"ImmediatelyClose", {{"ImmediatelyClose"}}, DelaysMs},
    // As the menu's exit, the toolbar's and the window's own close do: the exit question opens, and
    // the close without it comes while the question is open.
    {"TerminateKordoThenImmediatelyClose", {{"TerminateKordo"}, {"ImmediatelyClose"}}, DelaysMs},
    {"SIGTERM", {{nullptr, SIGTERM}}, {400}},
    {"SIGHUP", {{nullptr, SIGHUP}}, {400}},
    {"SIGINT", {{nullptr, SIGINT}}, {400}},
    {"TerminateKordoThenSIGTERM", {{"TerminateKordo"}, {nullptr, SIGTERM}}, {400}},
    {"TerminateKordoThenSIGHUP", {{"TerminateKordo"}, {nullptr, SIGHUP}}, {400}},
    {"TerminateKordoThenSIGINT", {{"TerminateKordo"}, {nullptr, SIGINT}}, {400}},
};

// What every run must come to, whatever asked for the close.
void expectCleanEnd(const Outcome& o) {
    ASSERT_TRUE(o.failure.isEmpty()) << o.failure.toStdString();
    ASSERT_TRUE(o.ended) << "still running " << EndBoundMs << " ms after its start";
    EXPECT_EQ(o.status, QProcess::NormalExit) << o.errors.toStdString();
    EXPECT_EQ(o.code, 0) << o.errors.toStdString();
    for (const char* word : FaultWords)
        EXPECT_FALSE(o.errors.contains(QLatin1StringView(word), Qt::CaseInsensitive))
            << o.errors.toStdString();
    EXPECT_EQ(o.userFiles, WrittenAtExit);
    // The settings are written at exit: the main window's place among them.
    EXPECT_TRUE(o.settings.contains("KordoWidth=")) << o.settings.toStdString();
    EXPECT_TRUE(o.settings.contains("AutoUpdateType=1")) << o.settings.toStdString();
}

class ProgramExitDuringBuild : public ::testing::TestWithParam<Closing> {};

void PrintTo(const Closing& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(ProgramExitDuringBuild, EndsWithExitCodeZeroWithinTheBound) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(KordoTest::writeDemoArchive(folder.filePath("Data.001"), {{LongEntry, longTablePage()}}));
    ASSERT_TRUE(QDir(folder.path()).mkpath("NsiGtk"));
    ASSERT_TRUE(QFile::copy(QDir(KordoTest::demoProgramDir()).filePath("NsiGtk/NsiGtk.sqlite"),
                            folder.filePath("NsiGtk/NsiGtk.sqlite")));
    // Updates only when asked: the demonstration data have no updater.
    ASSERT_TRUE(KordoTest::writeFile(folder.filePath("Setup.ini"), "[Application]\r\nAutoUpdateType=1\r\n"));

    // One run after the other: each keeps two processors busy for seconds, and the tests beside
    // this one measure steps of their own.
    for (const int delayMs : GetParam().delaysMs) {
        const Outcome o = runAndClose(folder.path(), GetParam(), delayMs, true);
        SCOPED_TRACE(std::string(GetParam().name) + " " + std::to_string(delayMs) +
                     " ms after the window answered");
        expectCleanEnd(o);
        EXPECT_TRUE(o.buildingAtClose)
            << "the page's build had ended before the close: the test shows nothing";
        ASSERT_GE(o.letGoToEndCpuMs, 0) << "the folder was never let go of";
        EXPECT_LE(o.letGoToEndCpuMs, LetGoToEndMs) << "the process worked on after its windows went";
        // The files are written before the folder is let go of, so this also fails a program that
        // holds its folder (and so its lock) until a build it cannot stop has ended.
        ASSERT_GE(o.writtenToEndCpuMs, 0) << "the close's files were never seen written before the end";
        EXPECT_LE(o.writtenToEndCpuMs, LetGoToEndMs)
            << "the process worked on after its close wrote its files";
        EXPECT_TRUE(o.listeningAtLetGo.isEmpty())
            << "the program still took commands when it let go of its folder: "
            << o.listeningAtLetGo.join(QStringLiteral(", ")).toStdString();
        EXPECT_GE(o.secondAnswerMs, 0);
        EXPECT_GE(o.freeAnswerMs, 0) << "a start on a free folder never answered";
        EXPECT_LE(o.secondAnswerMs,
                  std::max(o.freeAnswerMs, o.firstAnswerMs) * (1 + SecondStartShare) + SecondStartSlackMs)
            << "a start made as the program ended waited for it (a start on a free folder made at the same "
               "moment answered in "
            << o.freeAnswerMs << " ms, the first one's own start in " << o.firstAnswerMs << " ms)";
        std::printf(
            "%s after %d ms: ended %lld ms after the close, %lld ms (%.0f ms of processor time) "
            "after its files were written, %lld ms (%.0f ms) after letting go of the folder; the next "
            "start answered in %lld ms (one on a free folder in %lld ms, the first in %lld ms)\n",
            GetParam().name, delayMs, o.closeToEndMs, o.writtenToEndMs, o.writtenToEndCpuMs, o.letGoToEndMs,
            o.letGoToEndCpuMs, o.secondAnswerMs, o.freeAnswerMs, o.firstAnswerMs);
    }
}

// The program at rest, on the demonstration data, ended by each signal: its files written and
// exit status 0, as with the command.
TEST(ProgramEndSignal, EndsTheIdleProgramAsTheCommandDoes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(KordoTest::writeDemoArchive(folder.filePath("Data.001")));
    ASSERT_TRUE(QDir(folder.path()).mkpath("NsiGtk"));
    ASSERT_TRUE(QFile::copy(QDir(KordoTest::demoProgramDir()).filePath("NsiGtk/NsiGtk.sqlite"),
                            folder.filePath("NsiGtk/NsiGtk.sqlite")));
    ASSERT_TRUE(KordoTest::writeFile(folder.filePath("Setup.ini"), "[Application]\r\nAutoUpdateType=1\r\n"));
    const Closing closings[] = {
        {"SIGTERM", {{nullptr, SIGTERM}}, {}},
        {"SIGHUP", {{nullptr, SIGHUP}}, {}},
        {"SIGINT", {{nullptr, SIGINT}}, {}},
        {"ImmediatelyClose", {{"ImmediatelyClose"}}, {}},
        // Still there to answer the command after the signal.
        {"SIGHUP ignored at start", {{nullptr, SIGHUP}, {"ImmediatelyClose"}}, {}, SIGHUP}};
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        const Outcome o = runAndClose(folder.path(), closing, 200, false);
        expectCleanEnd(o);
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, ProgramExitDuringBuild, ::testing::ValuesIn(Closings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
