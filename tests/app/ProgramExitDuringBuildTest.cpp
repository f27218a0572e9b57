// The built program ends cleanly however it is closed while its viewer still builds a long page
// on its document threads: exit code 0, no word of the C library's heap checks or of an abort,
// the user files written, and an end within a bound.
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

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
// Between two commands of one way of closing.
constexpr int CommandPauseMs = 300;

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

// A way of closing the program: the sibling program's commands, sent one after the other.
struct Closing {
    const char* name;
    std::vector<const char*> commands;
};

// What one run of the program came to.
struct Outcome {
    QString failure; // empty when the run got as far as its end
    bool buildingAtClose = false;
    bool ended = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString errors;
    qint64 closeToEndMs = -1;
    QStringList userFiles; // written at exit
};

// Starts the program on a copy of the folder, closes it delayMs after its window first answers,
// and waits for its end.
Outcome runAndClose(const QString& folder, const Closing& closing, int delayMs) {
    Outcome out;
    QTemporaryDir home;
    QTemporaryDir sockets;
    if (!home.isValid() || !sockets.isValid())
        return {QStringLiteral("no temporary folder")};
    for (const QString& name : {QStringLiteral("Data.001"), QStringLiteral("Setup.ini")})
        if (!QFile::copy(QDir(folder).filePath(name), home.filePath(name)))
            return {QStringLiteral("cannot copy ") + name};
    if (!QDir(home.path()).mkpath(QStringLiteral("NsiGtk")) ||
        !QFile::copy(QDir(folder).filePath(QStringLiteral("NsiGtk/NsiGtk.sqlite")),
                     home.filePath(QStringLiteral("NsiGtk/NsiGtk.sqlite"))))
        return {QStringLiteral("cannot copy the NsiGtk database")};

    QProcess program;
    program.setProcessEnvironment(KordoTest::programEnvironment(
        home.path(), sockets.path(), home.filePath(QStringLiteral("main.png")), LongEntry));
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(KORDO_PROGRAM), {});
    if (!program.waitForStarted())
        return {QStringLiteral("the program did not start")};

    const auto send = [&](const char* command, int timeoutMs) {
        QProcess sender;
        sender.start(QStringLiteral(KORDO_SEND_PROGRAM),
                     {QStringLiteral("--socket-folder"), sockets.path(), QStringLiteral("--timeout"),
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
        pause(100);
    }
    pause(delayMs);
    for (size_t i = 0; i < closing.commands.size(); ++i) {
        if (i > 0)
            pause(CommandPauseMs);
        if (i + 1 == closing.commands.size()) {
            // The last command goes once the document threads are seen at work: between the
            // first part's build and the whole's, the window's thread shows the first part.
            QElapsedTimer waited;
            waited.start();
            do
                out.buildingAtClose = documentThreadsAtWork();
            while (!out.buildingAtClose && waited.elapsed() < 10000);
        }
        if (!send(closing.commands[i], 10000))
            out.failure = QStringLiteral("no answer to ") + QString::fromLatin1(closing.commands[i]);
    }
    const qint64 closedAt = clock.elapsed();
    out.ended = program.waitForFinished(int(std::max<qint64>(1000, EndBoundMs - clock.elapsed())));
    if (!out.ended) {
        program.kill();
        program.waitForFinished();
        return out;
    }
    out.closeToEndMs = clock.elapsed() - closedAt;
    out.status = program.exitStatus();
    out.code = program.exitCode();
    out.errors = QString::fromLocal8Bit(program.readAllStandardError());
    for (const QString& name : {QStringLiteral("BookMark.bkm"), QStringLiteral("History.hst")})
        if (QFileInfo::exists(home.filePath(name)))
            out.userFiles << name;
    return out;
}

// What the C library and the runtime say when the heap is found damaged or the program aborts.
const char* const FaultWords[] = {
    "malloc", "free()", "corrupt", "abort", "Segmentation", "terminate", "QThread: Destroyed", "ASSERT"};

const Closing Closings[] = {
    {"ImmediatelyClose", {"ImmediatelyClose"}},
    // As the menu's exit, the toolbar's and the window's own close do: the exit question opens, and
    // the close without it comes while the question is open.
    {"TerminateKordoThenImmediatelyClose", {"TerminateKordo", "ImmediatelyClose"}},
};

// After the window first answers: at once, during the first second, later.
const int DelaysMs[] = {0, 400, 1500};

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
    for (const int delayMs : DelaysMs) {
        const Outcome o = runAndClose(folder.path(), GetParam(), delayMs);
        SCOPED_TRACE(std::string(GetParam().name) + " " + std::to_string(delayMs) +
                     " ms after the window answered");
        ASSERT_TRUE(o.failure.isEmpty()) << o.failure.toStdString();
        EXPECT_TRUE(o.buildingAtClose)
            << "the page's build had ended before the close: the test shows nothing";
        ASSERT_TRUE(o.ended) << "still running " << EndBoundMs << " ms after its start";
        EXPECT_EQ(o.status, QProcess::NormalExit) << o.errors.toStdString();
        EXPECT_EQ(o.code, 0) << o.errors.toStdString();
        for (const char* word : FaultWords)
            EXPECT_FALSE(o.errors.contains(QLatin1StringView(word), Qt::CaseInsensitive))
                << o.errors.toStdString();
        EXPECT_EQ(o.userFiles, QStringList({QStringLiteral("BookMark.bkm"), QStringLiteral("History.hst")}));
        std::printf("%s after %d ms: ended %lld ms after the close\n", GetParam().name, delayMs,
                    o.closeToEndMs);
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, ProgramExitDuringBuild, ::testing::ValuesIn(Closings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
