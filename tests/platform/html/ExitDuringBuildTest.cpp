// The program ends cleanly however it ends while a long page is being built: the builds are
// waited for before the application's fonts and the application go. The built program's own test
// (tests/app/ProgramExitDuringBuildTest.cpp) closes it by its commands; this probe, made as its
// main() is, adds the ends that cannot be brought about from outside (the message loop ended with
// the window open, exit() from inside the loop) and sees directly whether a build still ran as the
// application went.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ExitDuringBuild, EndsWithExitCodeZeroWithinTheBound) {
    // Several delays per way: the build of the page takes seconds, so each ends the program at
    // another step of it (the first part, the whole page's text, its reading). The runs of one
    // way go side by side.
    const char* const ways[] = {"close", "quit", "exit"};
    const int delaysMs[] = {0, 400, 1200};
    for (const char* way : ways) {
        std::vector<std::unique_ptr<QProcess>> probes;
        QElapsedTimer clock;
        clock.start();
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
            // The bound: the build running at the exit finishes the step it is in; nothing more.
            const bool ended = probe.waitForFinished(int(std::max<qint64>(1, 90000 - clock.elapsed())));
            if (!ended)
                probe.kill();
            ASSERT_TRUE(ended) << "still running after " << clock.elapsed() << " ms";
            const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
            EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << errors.toStdString();
            EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
            EXPECT_EQ(QString::fromLocal8Bit(probe.readAllStandardOutput()), QStringLiteral("building\n"));
        }
    }
}

} // namespace
