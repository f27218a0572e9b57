// A second start of the program: the built program started while the main window of this test
// runs hands its command line over the copy-data channel when both run from the same program
// folder, and ends without touching a file; otherwise it starts on its own as before.

#include "ProgramWindows.h"

#include "foundation/UGlVar.h"
#include "foundation/UserFileStore.h"
#include "platform/ipc/CopyDataClient.h"
#include "platform/ipc/CopyDataEndpoint.h"
#include "platform/ipc/FileLock.h"
#include "shell/KordoCommands.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

// Every file under the folder with its size, time of change and contents; the lock file that a
// start takes first is no user file.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == QDir(folder).filePath(KordoCommands::ProgramLockFileName))
            continue;
        const QFileInfo info(path);
        files.insert(
            path, QByteArray::number(info.size()) + ' ' +
                      QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
                      QCryptographicHash::hash(KordoTest::readFile(path), QCryptographicHash::Sha1).toHex());
    }
    return files;
}

class SecondStart : public KordoTest::ProgramWindowsTest {
protected:
    void TearDown() override {
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished();
        }
        if (frm) {
            UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
            frm->close();
        }
        ProgramWindowsTest::TearDown();
    }

    // Starts the built program on the program folder, with the socket folder of this test.
    void startSecond(const QString& programFolder, const QStringList& args) {
        second.setProcessEnvironment(KordoTest::programEnvironment(programFolder, sockets.path()));
        second.setProgram(QStringLiteral(KORDO_PROGRAM));
        second.setArguments(args);
        second.start();
        ASSERT_TRUE(second.waitForStarted());
    }
    // Lets this window answer until the second start ends; false when it runs on after ms.
    bool secondEnds(int ms) {
        return QTest::qWaitFor([this] { return second.state() == QProcess::NotRunning; }, ms);
    }
    // Lets this window answer until the second start's error output holds the text.
    bool secondSays(const QByteArray& text, int ms) {
        return QTest::qWaitFor(
            [&] {
                errors += second.readAllStandardError();
                return errors.contains(text);
            },
            ms);
    }

    QProcess second;
    QByteArray errors;
};

// The line of a program that started on its own while this window holds the window class.
const QByteArray StartedOnItsOwn = "The main window does not take commands";

TEST_F(SecondStart, HandsTheCodeToTheRunningProgramAndTouchesNoFile) {
    startProgram();
    frm->showMinimized();
    // The window's place goes to the settings a moment after the window last moved: written now,
    // so that what the second start does is all that can change the files however long it takes.
    QCoreApplication::processEvents();
    UserFileStore::WriteSettling();
    const auto before = snapshot(home.path());

    startSecond(home.path(), {QStringLiteral("  8703231981 ")});
    ASSERT_TRUE(secondEnds(20000)) << "the second start runs on: "
                                   << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardError().contains(StartedOnItsOwn));

    // The code went to the tree as at start-up, and the window came to the front.
    EXPECT_TRUE(QTest::qWaitFor([] { return UGlVar::TreeRec.SelNodeKodTNVED == "8703231981"; }, 5000));
    EXPECT_TRUE(UGlVar::TreeRec.Selected);
    EXPECT_FALSE(frm->isMinimized());
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get(), 5000));
    // The running program wrote the code to its searched codes, as it writes every change of them;
    // nothing else changed.
    auto after = snapshot(home.path());
    EXPECT_EQ(KordoTest::readFile(file("SearchKod.txt")), "8703231981\r\n");
    after.remove(file("SearchKod.txt"));
    EXPECT_EQ(after, before);
}

TEST_F(SecondStart, WithoutArgumentsOnlyBringsTheWindowToTheFront) {
    startProgram();
    frm->showMinimized();
    const int selected = UGlVar::TreeRec.SelNodeNodeID;
    startSecond(home.path(), {});
    ASSERT_TRUE(secondEnds(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !frm->isMinimized(); }, 5000));
    EXPECT_EQ(UGlVar::TreeRec.SelNodeNodeID, selected);
}

TEST_F(SecondStart, FromAnotherProgramFolderStartsOnItsOwn) {
    startProgram();
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(QFile::copy(file("Data.001"), other.filePath("Data.001")));
    ASSERT_TRUE(QDir(other.path()).mkpath("NsiGtk"));
    ASSERT_TRUE(QFile::copy(file("NsiGtk/NsiGtk.sqlite"), other.filePath("NsiGtk/NsiGtk.sqlite")));

    startSecond(other.path(), {QStringLiteral("8703231981")});
    EXPECT_TRUE(secondSays(StartedOnItsOwn, 20000)) << errors.toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_NE(UGlVar::TreeRec.SelNodeKodTNVED, "8703231981");
}

TEST_F(SecondStart, WhenTheRunningProgramDoesNotAnswerStartsOnItsOwnAfterAWhile) {
    // Something holds the folder's name for second starts and accepts, but never answers.
    const QString path = platform::ipc::endpointPath(KordoCommands::SecondStartClass(home.path()));
    ASSERT_FALSE(path.isEmpty());
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(path)) << silent.errorString().toStdString();
    QList<QLocalSocket*> held;
    QObject::connect(&silent, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = silent.nextPendingConnection())
            held << s;
    });

    QElapsedTimer clock;
    clock.start();
    startSecond(home.path(), {QStringLiteral("8703231981")});
    EXPECT_TRUE(secondSays("The main window does not take second starts", 30000)) << errors.toStdString();
    EXPECT_GE(clock.elapsed(), KordoCommands::SecondStartTimeoutMs - 100);
    EXPECT_EQ(second.state(), QProcess::Running);
}

// Starts in the same instant on one folder, as by a double click twice on the icon: one program
// runs, every other start hands its command line to it and ends, and the user's files keep
// every line they had.
class SimultaneousStarts : public KordoTest::ProgramWindowsTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        for (auto& p : programs)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        ProgramWindowsTest::TearDown();
    }
    std::vector<std::unique_ptr<QProcess>> programs;
};

TEST_P(SimultaneousStarts, OneProgramStaysAndTakesTheOthersCommandLines) {
    const int count = GetParam();
    const QByteArray bookmarks = "Кодекс=Демонстрационный таможенный кодекс|1001\r\n";
    const QByteArray history = "Раздел I. Общие положения (демонстрация)=1002\r\nМой документ=1003\r\n";
    const QByteArray bom = "\xEF\xBB\xBF"; // the files as the program writes them
    ASSERT_TRUE(KordoTest::writeFile(file("BookMark.bkm"), bom + bookmarks));
    ASSERT_TRUE(KordoTest::writeFile(file("History.hst"), bom + history));

    const QProcessEnvironment env = KordoTest::programEnvironment(home.path(), sockets.path());
    QStringList codes;
    for (int i = 0; i < count; ++i) {
        codes << QStringLiteral("870323%1").arg(1900 + i);
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(KORDO_PROGRAM));
        p->setArguments({codes.last()});
        programs.push_back(std::move(p));
    }
    for (auto& p : programs)
        p->start();
    for (auto& p : programs)
        ASSERT_TRUE(p->waitForStarted());

    auto running = [this] {
        return std::count_if(programs.begin(), programs.end(),
                             [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return running() <= 1; }, 60000)) << running() << " still run";
    QTest::qWait(500); // none of the ended ones comes back, none of the rest ends late
    ASSERT_EQ(running(), 1);
    QProcess* stays = nullptr;
    QStringList handedOver;
    for (int i = 0; i < count; ++i) {
        QProcess& p = *programs[i];
        if (p.state() != QProcess::NotRunning) {
            stays = &p;
            continue;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        handedOver << codes[i];
    }
    ASSERT_TRUE(stays);

    // Closed by the sibling's command once its start-up is over (before, commands are ignored).
    QByteArray errors;
    const bool ended = QTest::qWaitFor(
        [&] {
            platform::ipc::sendCopyData(KordoCommands::MainWindowClass, 0, "ImmediatelyClose", 1000);
            return stays->waitForFinished(200);
        },
        30000);
    errors = stays->readAllStandardError();
    ASSERT_TRUE(ended) << errors.toStdString();
    EXPECT_EQ(stays->exitCode(), 0) << errors.toStdString();
    for (const QString& code : handedOver)
        EXPECT_TRUE(errors.contains(" handed over its command line: " + QFile::encodeName(KORDO_PROGRAM) +
                                    ' ' + code.toUtf8()))
            << code.toStdString() << "\n"
            << errors.toStdString();

    const QByteArray bookmarksAfter = KordoTest::readFile(file("BookMark.bkm"));
    const QByteArray historyAfter = KordoTest::readFile(file("History.hst"));
    EXPECT_TRUE(bookmarksAfter.contains(bookmarks)) << bookmarksAfter.toStdString();
    EXPECT_TRUE(historyAfter.contains(history)) << historyAfter.toStdString();
}

INSTANTIATE_TEST_SUITE_P(TwoAndTen, SimultaneousStarts, testing::Values(2, 10));

// A start whose folder is held by a program that does not read its messages: the start shows
// at once how long it has waited, and what it sent is never acted on once it stopped waiting; a
// program that answers late takes the start's command line once.
class UnansweredStart : public KordoTest::ProgramWindowsTest {
protected:
    void TearDown() override {
        if (holder.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(holder.processId()), SIGCONT);
            holder.kill();
            holder.waitForFinished();
        }
        ProgramWindowsTest::TearDown();
    }
    // The built program holding the folder, once it takes second starts.
    void startHolder() {
        holder.setProcessEnvironment(KordoTest::programEnvironment(home.path(), sockets.path()));
        holder.setProgram(QStringLiteral(KORDO_PROGRAM));
        holder.start();
        ASSERT_TRUE(holder.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return platform::ipc::windowExists(KordoCommands::SecondStartClass(home.path()), 200); },
            60000));
    }
    void signalHolder(int signal) { ASSERT_EQ(::kill(static_cast<pid_t>(holder.processId()), signal), 0); }
    // The command lines the holder took, as its error output names them.
    int taken(const QByteArray& code) {
        errors += holder.readAllStandardError();
        return static_cast<int>(errors.count(" handed over its command line: kordo " + code));
    }

    QProcess holder;
    QByteArray errors;
};

TEST_F(UnansweredStart, ShowsItsWaitAtOnceAndWhatItSentIsNeverActedOnLate) {
    enum class Holder { Stopped, AcceptsNeverReads, BusyThenAnswers };
    const struct {
        const char* what;
        Holder holder;
        int waitMs;
        KordoCommands::TStartDecision decision;
        int taken; // times the holder acted on the start's command line
    } cases[] = {
        {"a stopped program", Holder::Stopped, 3000, KordoCommands::TStartDecision::GiveUp, 0},
        {"a listener that accepts and never reads", Holder::AcceptsNeverReads, 3000,
         KordoCommands::TStartDecision::GiveUp, 0},
        {"a program busy for 5 s, then answering", Holder::BusyThenAnswers, 20000,
         KordoCommands::TStartDecision::HandedOver, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray code = "87032319" + QByteArray::number(10 + n++);
        std::unique_ptr<platform::ipc::FileLock> lock;
        QLocalServer listener;
        QList<QLocalSocket*> accepted;
        if (c.holder == Holder::AcceptsNeverReads) {
            lock = std::make_unique<platform::ipc::FileLock>(
                QDir(home.path()).filePath(KordoCommands::ProgramLockFileName));
            ASSERT_EQ(lock->tryLock(), platform::ipc::FileLock::State::Taken);
            const QString path = platform::ipc::endpointPath(KordoCommands::SecondStartClass(home.path()));
            QLocalServer::removeServer(path); // left by the program killed before
            ASSERT_TRUE(listener.listen(path));
            QObject::connect(&listener, &QLocalServer::newConnection, [&] {
                while (QLocalSocket* s = listener.nextPendingConnection())
                    accepted << s;
            });
        } else {
            ASSERT_NO_FATAL_FAILURE(startHolder());
            signalHolder(SIGSTOP);
        }

        QElapsedTimer clock;
        clock.start();
        QList<qint64> ticks; // when the start told how long it had waited
        bool continued = false;
        const auto decision = KordoCommands::TakeProgramFolder(
            home.path(), {QStringLiteral("kordo"), QString::fromLatin1(code)}, c.waitMs,
            [&](qint64 waitedMs) {
                ticks << clock.elapsed();
                EXPECT_LE(std::abs(waitedMs - ticks.last()), 200);
                if (c.holder == Holder::BusyThenAnswers && !continued && waitedMs >= 5000) {
                    continued = true;
                    signalHolder(SIGCONT);
                }
            });
        EXPECT_EQ(decision, c.decision);
        // Told from the start, several times a second, to the end.
        ASSERT_FALSE(ticks.isEmpty());
        EXPECT_LE(ticks.first(), 500);
        qint64 gap = 0;
        for (qsizetype i = 1; i < ticks.size(); ++i)
            gap = std::max(gap, ticks[i] - ticks[i - 1]);
        EXPECT_LE(gap, 700) << "the longest time the start said nothing";
        if (c.decision == KordoCommands::TStartDecision::GiveUp) {
            EXPECT_GE(ticks.last(), c.waitMs - 700);
        }

        if (c.holder == Holder::AcceptsNeverReads) {
            // What it was sent, read now, is stale: the program of the folder would not act on it.
            EXPECT_FALSE(accepted.isEmpty());
            for (QLocalSocket* s : accepted) {
                const QByteArray frame = s->readAll();
                ASSERT_GT(frame.size(), 12);
                EXPECT_EQ(KordoCommands::AnswerSecondStart(frame.mid(12), home.path(),
                                                           [](const QStringList&) {
                                                               ADD_FAILURE() << "acted on a stale message";
                                                               return true;
                                                           }),
                          KordoCommands::SecondStartNotTaken);
            }
            qDeleteAll(accepted);
            continue;
        }
        if (!continued)
            signalHolder(SIGCONT);
        // Once it runs again, the holder reads every message that waited for it.
        QTest::qWait(3000);
        EXPECT_EQ(taken(code), c.taken) << errors.toStdString();
        KordoCommands::ReleaseProgramFolder();
        holder.kill();
        holder.waitForFinished();
        errors.clear();
    }
}

TEST(SecondStartMessage, CarriesTheFolderAndEveryArgument) {
    const KordoCommands::TSecondStart start{QStringLiteral("/opt/Кордо"),
                                            {QStringLiteral("kordo"), QString(), QStringLiteral(" 8703 ")}};
    const auto back = KordoCommands::DecodeSecondStart(KordoCommands::EncodeSecondStart(start));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ProgramFolder, start.ProgramFolder);
    EXPECT_EQ(back->Args, start.Args);

    for (const QByteArray& bad : {QByteArray(), QByteArray("no terminator"), QByteArray("\0kordo\0", 7)})
        EXPECT_FALSE(KordoCommands::DecodeSecondStart(bad)) << bad.toStdString();
}

} // namespace
