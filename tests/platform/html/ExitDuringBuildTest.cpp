// The program ends cleanly however it ends while a long page is being built: the builds are
// waited for before the application's fonts and the application go. The built program's own test
// (tests/app/ProgramExitDuringBuildTest.cpp) closes it by its commands; this probe, made as its
// main() is, adds the ends that cannot be brought about from outside (the message loop ended with
// the window open, exit() from inside the loop) and sees directly whether a build still ran as the
// application went. The ends are bounded by the probes' own processor time, so that a busy machine
// does not fail them: the build stops at the end, it does not run on to its end.

#include "tests/platform/html/ProcessorUse.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Of each probe: making the page, its first part's build and some of the whole's, and the end (4 s
// at most on a quiet machine). A build that ran on to its end at the exit takes 10 s and more.
constexpr double kMostProcessorMs = 8'000;

TEST(ExitDuringBuild, EndsWithExitCodeZeroWithinTheBound) {
    // Several delays per way: the build of the page takes seconds, so each ends the program at
    // another step of it (the first part, the whole page's text, its reading). The runs of one
    // way go side by side.
    const char* const ways[] = {"close", "quit", "exit"};
    const int delaysMs[] = {0, 400, 1200};
    for (const char* way : ways) {
        std::vector<std::unique_ptr<QProcess>> probes;
        for (int delay : delaysMs) {
            auto probe = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            probe->setProcessEnvironment(environment);
            probe->start(QStringLiteral(KORDO_HTML_EXIT_PROBE),
                         {QString::fromLatin1(way), QString::number(delay)});
            probes.push_back(std::move(probe));
        }
        for (size_t i = 0; i < probes.size(); ++i) {
            QProcess& probe = *probes[i];
            SCOPED_TRACE(std::string(way) + " after " + std::to_string(delaysMs[i]) + " ms");
            // The bound: the build running at the exit stops at its next look at its cancel.
            ASSERT_EQ(KordoTest::WaitWhileItWorks(probe, kMostProcessorMs), "");
            const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
            EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << errors.toStdString();
            EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
            EXPECT_EQ(QString::fromLocal8Bit(probe.readAllStandardOutput()), QStringLiteral("building\n"));
        }
    }
}

} // namespace
