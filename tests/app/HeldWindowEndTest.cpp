// A program whose window thread is held (here in its viewer, as by a layout that never ends) still
// ends on the signals of a log-out (SIGTERM) and of a closed terminal (SIGHUP), within a bound, and
// what the user did in that session is in the files at the next start: the viewing history's
// line, the searched code and the confirmed setting, each written when it changed.

#include "foundation/UGlVar.h"
#include "tests/app/ProgramWindows.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

const QString Code = QStringLiteral("8703231981");
const QString Document = QStringLiteral("RQ000105.htm");
// From the signal to the process's end: the guard waits three seconds for the window thread.
constexpr int EndBoundMs = 5000;
// Hang guards, not timing targets.
constexpr int HeldWithinMs = 60000;
constexpr int KilledAfterMs = 20000;

struct Ending {
    const char* name;
    int signal;
};

// Cases show by name in test listings, not as bytes.
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class HeldWindowEnd : public KordoTest::DemoHomeTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(HeldWindowEnd, EndsWithinTheBoundAndTheSessionIsInItsFiles) {
    // Updates only when asked: the demonstration data have no updater.
    ASSERT_TRUE(KordoTest::writeFile(file("Setup.ini"), "[Application]\r\nAutoUpdateType=1\r\n"));
    QTemporaryDir sockets;
    ASSERT_TRUE(sockets.isValid());
    QProcess program;
    program.setProcessEnvironment(KordoTest::programEnvironment(home.path(), sockets.path()));
    program.start(QStringLiteral(KORDO_HELD_PROBE), {Code, Document});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains("held") && program.state() == QProcess::Running && clock.elapsed() < HeldWithinMs)
        if (program.waitForReadyRead(1000))
            out += program.readAllStandardOutput();
    ASSERT_TRUE(out.contains("held")) << program.readAllStandardError().toStdString();

    // Twice, as a desktop may send it.
    clock.restart();
    ::kill(pid_t(program.processId()), GetParam().signal);
    ::kill(pid_t(program.processId()), GetParam().signal);
    const bool ended = program.waitForFinished(KilledAfterMs);
    const qint64 endedMs = clock.elapsed();
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "still running " << KilledAfterMs << " ms after the signal";
    EXPECT_LE(endedMs, EndBoundMs);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 128 + GetParam().signal);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("was not taken up"))) << errors.toStdString();

    // The next start.
    start();
    EXPECT_EQ(frm->Tree.slSearchKod.ToQStringList(), QStringList{Code});
    EXPECT_EQ(UGlVar::TreeRec.MouseWheelStep, 7);
    ASSERT_EQ(frm->SlHistory.Count(), 1);
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(Code, false));
    EXPECT_EQ(frm->SlHistory[0], UGlVar::TreeRec.SelNodeText + QLatin1Char('=') +
                                     QString::number(UGlVar::TreeRec.SelNodeNodeID));
}

INSTANTIATE_TEST_SUITE_P(EachSignal, HeldWindowEnd,
                         ::testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
