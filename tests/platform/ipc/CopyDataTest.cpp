/*
 * Exercises message passing between programs over local sockets, where a server listening under a
 * class name stands for a window and its handler's return value is the answer. Each test points
 * the socket folder at a temporary directory, starts a server in its own thread and sends from the
 * test's thread, either through sendCopyData or as raw bytes on a QLocalSocket. The server has to
 * run elsewhere because a sender blocks until it is answered or gives up. Handlers therefore run
 * outside the test's thread, and what they share with it goes through mutexes, semaphores or
 * atomics. The scenarios with nested event loops run in a child process, where use of freed memory
 * shows up as a crash.
 */
#include "platform/ipc/AnsiPayload.h"
#include "platform/ipc/CopyDataClient.h"
#include "platform/ipc/CopyDataEndpoint.h"
#include "platform/ipc/CopyDataFrame.h"
#include "platform/ipc/CopyDataServer.h"
#include "platform/threads/HandOver.h"
#include "tests/common/TestApp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform::ipc;

namespace {

struct Received {
    qint32 dwData;
    QByteArray data;
};

// A window of some class, answering from its own thread as another program would.
class ServerThread : public QThread {
public:
    ServerThread(QString className, CopyDataServer::Handler handler)
        : className_(std::move(className)), handler_(std::move(handler)) {}
    // quit() ends exec() in run(), which destroys the server on that thread's stack. Waiting here
    // keeps the members alive until then, and means that the class is no longer listened for once
    // the object is gone.
    ~ServerThread() override {
        quit();
        wait();
        // The thread's end, which Qt orders unseen by ThreadSanitizer.
        platform::MarkTakenOver(this);
    }
    // Blocks until run() has tried to listen, so listening_ and server_ are set on return. To be
    // called once: run() releases ready_ a single time, and a second call would wait for good.
    bool startListening() {
        start();
        ready_.acquire();
        // The semaphore orders what the thread wrote, unseen by ThreadSanitizer.
        platform::MarkTakenOver(this);
        return listening_;
    }
    int rejected() const { return rejected_.loadRelaxed(); }
    // The server, for handlers (which run in this thread) to reach.
    CopyDataServer* server() const { return server_; }

protected:
    void run() override {
        // Created here and not in the constructor, so that it belongs to this thread and its
        // events are handled by the exec() below.
        CopyDataServer server;
        server_ = &server;
        server.setHandler(handler_);
        server.setReceiveTimeout(2000);
        // Without a context object the lambda runs directly in the emitting thread, while the test
        // reads the count from its own; hence the atomic.
        QObject::connect(&server, &CopyDataServer::messageRejected,
                         [this] { rejected_.fetchAndAddRelaxed(1); });
        listening_ = server.listen(className_);
        // Has to come before the release, after which startListening() may already be reading the
        // members.
        platform::MarkHandedOver(this);
        ready_.release();
        // After a failed listen the thread simply ends; ready_ is released by then, so
        // startListening() returns false and does not hang.
        if (listening_)
            exec();
        platform::MarkHandedOver(this);
    }

private:
    QString className_;
    CopyDataServer::Handler handler_;
    QSemaphore ready_;
    bool listening_ = false;
    CopyDataServer* server_ = nullptr;
    QAtomicInt rejected_;
};

// The folder, the mutex and the record belong to the fixture and so outlive a ServerThread local
// to a test body, whose handler may use them until its thread has ended.
class CopyData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KordoTest::coreApp(); }
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        setSocketFolder(folder_.path());
    }
    void TearDown() override { setSocketFolder(QString()); }

    // A handler that records what it gets and answers 6 for a known code, else 1.
    CopyDataServer::Handler recorder() {
        // Runs in the server's thread, so the record is locked. Spaces around the text are trimmed
        // before comparing, which is why the padded message in the round trip still gets 6.
        return [this](qint32 dwData, const QByteArray& data) {
            QMutexLocker lock(&mutex_);
            received_.push_back({dwData, data});
            return fromAnsiZ(data).trimmed() ==
                           QStringLiteral("0101210000_ReturnPojsneniaFileNameForTnvedKod")
                       ? 6
                       : 1;
        };
    }
    // Returns a copy made under the lock, so callers can go through it while the handler adds
    // more.
    std::vector<Received> received() {
        QMutexLocker lock(&mutex_);
        return received_;
    }

    QTemporaryDir folder_;
    QMutex mutex_;
    std::vector<Received> received_;
};

} // namespace

TEST_F(CopyData, RoundTripCarriesDataAndResult) {
    ServerThread server(QStringLiteral("TfrmKordo"), recorder());
    ASSERT_TRUE(server.startListening());

    struct Case {
        qint32 dwData;
        QByteArray data;
        int result;
    };
    // The codes include a negative one and the largest qint32, to show that sign and width survive
    // the trip.
    const Case cases[] = {
        {0, toAnsiZ(QStringLiteral("TerminateKordo")), 1},
        {-120, toAnsiZ(QStringLiteral(" 0101210000_ReturnPojsneniaFileNameForTnvedKod ")), 6},
        {2147483647, toAnsiZ(QString::fromUtf8("Пояснения к группе 01")), 1},
        {7, QByteArray(), 1},                     // cbData 0
        {1, QByteArray(MaxCopyDataSize, 'x'), 1}, // the largest message allowed
    };
    for (const Case& c : cases) {
        const SendResult r = sendCopyData(QStringLiteral("TfrmKordo"), c.dwData, c.data, 5000);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_EQ(r.result, c.result);
    }
    const auto got = received();
    ASSERT_EQ(got.size(), std::size(cases));
    // The order is certain because each send waits for its answer before the next one starts.
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].dwData, cases[i].dwData);
        EXPECT_EQ(got[i].data, cases[i].data);
    }
    EXPECT_EQ(fromAnsiZ(got[2].data), QString::fromUtf8("Пояснения к группе 01"));
    EXPECT_EQ(server.rejected(), 0);
}

// Runs an event loop of its own, as a handler showing a message box does, until done() says so.
void waitInOwnLoop(const std::function<bool()>& done) {
    // Events of the calling thread go on being handled meanwhile, so a server there can accept,
    // read and drop connections while its handler has not returned. done() is asked every 10 ms,
    // in this same thread.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    loop.exec();
}

// Runs scenario in a child of this test program whose allocator keeps no per-thread cache of freed
// blocks and fills each block it frees, so that a use of a deleted object crashes every time
// instead of by chance. A failure in the child ends it with status 1.
void inScrubbingChild(const std::function<void()>& scenario) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts afresh, with the environment below
    // A variable that was not set comes back as a null array, which restore() below tells apart
    // from one set to an empty value.
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    const QByteArray perturb = qgetenv("MALLOC_PERTURB_");
    // glibc reads both settings when a program starts, so they must be in place before the child
    // is launched; setting them inside the scenario would come too late.
    qputenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0");
    qputenv("MALLOC_PERTURB_", "165");
    // The child runs the test anew up to this point, SetUp included, and so has a socket folder of
    // its own. Failed expectations there are not counted here, which is why they are turned into
    // the exit status.
    EXPECT_EXIT(
        {
            scenario();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("GLIBC_TUNABLES", tunables);
    restore("MALLOC_PERTURB_", perturb);
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(CopyData, HandlerWithItsOwnEventLoopOutlivesItsSenderAndTheServerGoesOn) {
    inScrubbingChild([] {
        // While the handler's loop runs, the sender leaves, or the program lets go of its window
        // (an end signal closes the box and the server), or both.
        enum class During { SenderLeaves, ServerCloses, Both };
        for (const During during : {During::SenderLeaves, During::ServerCloses, During::Both}) {
            SCOPED_TRACE(static_cast<int>(during));
            const bool leaves = during != During::ServerCloses;
            const bool closes = during != During::SenderLeaves;
            // The steps are kept in order by three signals: inHandler says the handler is running,
            // goOn lets its loop end, handled says it is about to return.
            QSemaphore inHandler;
            QSemaphore goOn;
            QSemaphore handled;
            // The handler needs the thread object, which does not exist yet when the lambda is
            // built. The pointer is filled in before the thread starts, so the handler finds it
            // set.
            ServerThread* thread = nullptr;
            ServerThread server(QStringLiteral("TfrmKordo"), [&](qint32 dwData, const QByteArray&) {
                // Any other code is answered at once; the check at the end sends 3 and expects 2.
                if (dwData != 1)
                    return 2;
                inHandler.release();
                waitInOwnLoop([&] { return goOn.tryAcquire(); });
                // Time for the server's thread to see the sender gone and its socket deleted.
                QElapsedTimer settle;
                settle.start();
                waitInOwnLoop([&] { return settle.elapsed() >= 300; });
                if (closes) {
                    // The server is closed while its own call of this handler is still on the
                    // stack. Listening again is queued, so it happens only after control is back
                    // in an event loop of the server's thread.
                    CopyDataServer* s = thread->server();
                    s->close();
                    QMetaObject::invokeMethod(
                        s, [s] { s->listen(QStringLiteral("TfrmKordo")); }, Qt::QueuedConnection);
                }
                handled.release();
                return 1;
            });
            thread = &server;
            ASSERT_TRUE(server.startListening());

            QLocalSocket sender;
            sender.connectToServer(endpointPath(QStringLiteral("TfrmKordo")));
            ASSERT_TRUE(sender.waitForConnected(2000));
            sender.write(encodeRequest(1, toAnsiZ(QStringLiteral("box"))));
            ASSERT_TRUE(sender.waitForBytesWritten(2000));
            // Leaving or closing any earlier would not happen during the handler's loop, and the
            // test would pass without testing anything.
            ASSERT_TRUE(inHandler.tryAcquire(1, 5000));
            if (leaves)
                sender.abort();
            goOn.release();
            if (!leaves) {
                // The window let go without an answer.
                QByteArray answer;
                // The wait returns false once the server has closed the connection, which ends the
                // loop; the read after it picks up what may have come with the close.
                while (sender.waitForReadyRead(5000))
                    answer += sender.readAll();
                answer += sender.readAll();
                EXPECT_TRUE(answer.isEmpty());
                EXPECT_EQ(sender.state(), QLocalSocket::UnconnectedState);
            }

            ASSERT_TRUE(handled.tryAcquire(1, 5000));

            // The next sender is answered (by the server listening again after a close).
            SendResult next;
            QElapsedTimer clock;
            clock.start();
            // Between the close and the queued listen nobody holds the name, so NoWindow is
            // expected for a while and tried again for up to 5 seconds. Any other status ends the
            // loop and is judged below.
            do
                next = sendCopyData(QStringLiteral("TfrmKordo"), 3, toAnsiZ(QStringLiteral("GetGoodInfo")),
                                    2000);
            while (next.status == SendStatus::NoWindow && clock.elapsed() < 5000);
            ASSERT_TRUE(next.ok()) << next.message.toStdString();
            EXPECT_EQ(next.result, 2);
            // With Both the count stays 0, as with ServerCloses: the server had let go of the
            // connection itself.
            EXPECT_EQ(server.rejected(), during == During::SenderLeaves ? 1 : 0); // "left before the answer"
        }
    });
}

TEST_F(CopyData, AMessageArrivingWhileAHandlerWaitsGetsItsOwnAnswer) {
    inScrubbingChild([] {
        QSemaphore firstWaits;
        QAtomicInt secondAnswered;
        QMutex orderMutex;
        QStringList order;
        auto note = [&](const QString& what) {
            QMutexLocker lock(&orderMutex);
            order << what;
        };
        ServerThread server(QStringLiteral("TfrmKordo"), [&](qint32 dwData, const QByteArray& data) {
            const QString text = fromAnsiZ(data);
            note(text + " in");
            if (text == QStringLiteral("first")) {
                firstWaits.release();
                QElapsedTimer clock;
                clock.start();
                // The limit of 10 seconds lets the handler return even if the second answer never
                // comes. It is below the first sender's 15 seconds and the 20 seconds waited for
                // its thread, so such a run ends in failed checks and not in a hang.
                waitInOwnLoop([&] { return secondAnswered.loadAcquire() || clock.elapsed() > 10000; });
            }
            note(text + " out");
            // The answer depends on the code, so a swapped answer shows: 1 must give 10 and 2 must
            // give 20.
            return dwData * 10;
        });
        ASSERT_TRUE(server.startListening());

        SendResult first;
        // The first send blocks until its handler returns, which needs the second one answered, so
        // it has a thread of its own.
        std::unique_ptr<QThread> firstSender(QThread::create([&first] {
            first = sendCopyData(QStringLiteral("TfrmKordo"), 1, toAnsiZ(QStringLiteral("first")), 15000);
        }));
        firstSender->start();
        ASSERT_TRUE(firstWaits.tryAcquire(1, 5000));
        const SendResult second =
            sendCopyData(QStringLiteral("TfrmKordo"), 2, toAnsiZ(QStringLiteral("second")), 5000);
        secondAnswered.storeRelease(1);
        // The thread must have ended before first is read, since it writes to it.
        ASSERT_TRUE(firstSender->wait(20000));

        ASSERT_TRUE(second.ok()) << second.message.toStdString();
        EXPECT_EQ(second.result, 20);
        ASSERT_TRUE(first.ok()) << first.message.toStdString();
        EXPECT_EQ(first.result, 10);
        // The second message is handled entirely inside the first one's waiting loop, so the calls
        // nest: the later one finishes first.
        EXPECT_EQ(order, (QStringList{"first in", "second in", "second out", "first out"}));

        const SendResult third =
            sendCopyData(QStringLiteral("TfrmKordo"), 3, toAnsiZ(QStringLiteral("third")), 5000);
        ASSERT_TRUE(third.ok()) << third.message.toStdString();
        EXPECT_EQ(third.result, 30);
        EXPECT_EQ(server.rejected(), 0);
    });
}

TEST_F(CopyData, AbsentWindowIsReportedAndFoundOnceItListens) {
    EXPECT_FALSE(windowExists(QStringLiteral("TfrmVelt")));
    EXPECT_EQ(sendCopyData(QStringLiteral("TfrmVelt"), 0, toAnsiZ(QStringLiteral("x"))).status,
              SendStatus::NoWindow);
    // An empty class name counts as an absent window, not as a separate error.
    EXPECT_EQ(sendCopyData(QString(), 0, QByteArray()).status, SendStatus::NoWindow);
    {
        ServerThread server(QStringLiteral("TfrmVelt"), recorder());
        ASSERT_TRUE(server.startListening());
        EXPECT_TRUE(windowExists(QStringLiteral("TfrmVelt")));
        EXPECT_FALSE(windowExists(QStringLiteral("TfrmVelt2")));
        EXPECT_TRUE(received().empty()); // a probe is no message
        EXPECT_EQ(server.rejected(), 0);
    }
    EXPECT_FALSE(windowExists(QStringLiteral("TfrmVelt")));
    EXPECT_EQ(sendCopyData(QStringLiteral("TfrmVelt"), 0, QByteArray()).status, SendStatus::NoWindow);
}

TEST_F(CopyData, SenderGivesUpWhenNoAnswerComes) {
    QSemaphore release;
    ServerThread server(QStringLiteral("TfrmSlow"), [&release](qint32, const QByteArray&) {
        // Blocks the server's whole thread, with no event loop running, so no answer can leave
        // until the test lets go.
        release.acquire();
        return 1;
    });
    ASSERT_TRUE(server.startListening());
    QElapsedTimer clock;
    clock.start();
    const SendResult r = sendCopyData(QStringLiteral("TfrmSlow"), 0, toAnsiZ(QStringLiteral("x")), 300);
    EXPECT_EQ(r.status, SendStatus::Timeout) << r.message.toStdString();
    // A little under the 300 ms asked for, to leave room for timer rounding.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 3000);
    // Needed before the test ends: the server's destructor waits for its thread, which would
    // otherwise stay in the handler.
    release.release();

    // A server in the sender's own thread cannot answer while the sender waits: a timeout, not a hang.
    CopyDataServer sameThread;
    sameThread.setHandler([](qint32, const QByteArray&) { return 1; });
    ASSERT_TRUE(sameThread.listen(QStringLiteral("TfrmKordo"))) << sameThread.errorString().toStdString();
    EXPECT_EQ(sendCopyData(QStringLiteral("TfrmKordo"), 0, QByteArray("a", 1), 200).status,
              SendStatus::Timeout);
}

TEST_F(CopyData, MalformedOrOversizeMessagesAreRefusedAndTheServerGoesOn) {
    // No server listens yet, and still the status is TooLarge and not NoWindow: the size is
    // checked first.
    EXPECT_EQ(sendCopyData(QStringLiteral("TfrmKordo"), 0, QByteArray(MaxCopyDataSize + 1, 'x')).status,
              SendStatus::TooLarge);

    ServerThread server(QStringLiteral("TfrmKordo"), recorder());
    ASSERT_TRUE(server.startListening());
    const QString path = endpointPath(QStringLiteral("TfrmKordo"));

    // The length field is the four bytes from offset 8. Overwriting it in a valid empty request
    // gives headers that announce 2 MiB and 0xFFFFFFFF bytes, while 4096 bytes follow the one and
    // none the other.
    auto oversizeHeader = encodeRequest(5, QByteArray());
    const quint32 huge = 2u * 1024 * 1024;
    memcpy(oversizeHeader.data() + 8, &huge, 4);
    auto lyingHeader = encodeRequest(5, QByteArray());
    const quint32 all = 0xFFFFFFFFu;
    memcpy(lyingHeader.data() + 8, &all, 4);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool expectRejection; // a sender that simply leaves is no fault of the server's to report
    };
    const Case cases[] = {
        {"wrong magic", QByteArray("XXXX\0\0\0\0\0\0\0\0", 12), true},
        {"cbData over the limit", oversizeHeader + QByteArray(4096, 'y'), true},
        {"cbData 4 GiB", lyingHeader, true},
        {"bytes after the message", encodeRequest(1, "ab") + "junk", true},
        {"truncated, then gone", encodeRequest(1, "abcdef").left(15), false},
    };
    int expectedRejections = 0;
    for (const Case& c : cases) {
        QLocalSocket raw;
        raw.connectToServer(path);
        ASSERT_TRUE(raw.waitForConnected(2000)) << c.name;
        raw.write(c.bytes);
        ASSERT_TRUE(raw.waitForBytesWritten(2000)) << c.name;
        // A refused sender has to see the connection closed. The truncated one is not waited for,
        // as the server may rightly expect the rest; it just leaves.
        if (c.expectRejection) {
            ++expectedRejections;
            // The server closes without an answer.
            QByteArray answer;
            while (raw.waitForReadyRead(3000))
                answer += raw.readAll();
            answer += raw.readAll();
            EXPECT_TRUE(answer.isEmpty()) << c.name;
            EXPECT_EQ(raw.state(), QLocalSocket::UnconnectedState) << c.name;
        }
        raw.abort();
    }
    const SendResult r =
        sendCopyData(QStringLiteral("TfrmKordo"), 3, toAnsiZ(QStringLiteral("GetGoodInfo")), 5000);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.result, 1);
    // Only the valid message reached the handler; none of the malformed ones was passed on, not
    // even in part.
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].data, toAnsiZ(QStringLiteral("GetGoodInfo")));
    EXPECT_EQ(server.rejected(), expectedRejections);
}

TEST_F(CopyData, SilentSendersNeverKeepACommandOut) {
    ServerThread server(QStringLiteral("TfrmKordo"), recorder());
    ASSERT_TRUE(server.startListening());
    const QString path = endpointPath(QStringLiteral("TfrmKordo"));
    // More connections than the server keeps, each silent or stuck halfway through its header.
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    // Even numbers send nothing, odd ones send 6 bytes, too few to reach the length field at
    // offset 8.
    for (int i = 0; i < 40; ++i) {
        auto s = std::make_unique<QLocalSocket>();
        s->connectToServer(path);
        ASSERT_TRUE(s->waitForConnected(2000)) << i;
        if (i % 2) {
            s->write(encodeRequest(1, "abc").left(6));
            s->waitForBytesWritten(2000);
        }
        silent.push_back(std::move(s));
    }
    const SendResult r =
        sendCopyData(QStringLiteral("TfrmKordo"), 3, toAnsiZ(QStringLiteral("GetGoodInfo")), 5000);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.result, 1);
    // The silent ones are all dropped in the end, without an answer.
    for (auto& s : silent) {
        // Some may have been dropped already to make room, and waiting on an unconnected socket
        // reports failure. For the others the 2 second receive timeout set in ServerThread fits
        // well within the 5 seconds.
        if (s->state() != QLocalSocket::UnconnectedState)
            s->waitForDisconnected(5000);
        EXPECT_EQ(s->state(), QLocalSocket::UnconnectedState);
        EXPECT_TRUE(s->readAll().isEmpty());
    }
    ASSERT_EQ(received().size(), 1u);
}

TEST_F(CopyData, SocketIsPrivateAndAStaleOneIsReplaced) {
    const QString path = endpointPath(QStringLiteral("TfrmKordo"));
    ASSERT_FALSE(path.isEmpty());

    // A socket file left by a program that died: bound, never listened on, closed.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        memcpy(addr.sun_path, native.constData(), native.size());
        // bind() creates the file, and closing the descriptor does not remove it. That leaves a
        // path nobody answers on, which the next listen has to tell from a live server.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        ASSERT_TRUE(QFile::exists(path));
    }

    ServerThread first(QStringLiteral("TfrmKordo"), recorder());
    ASSERT_TRUE(first.startListening());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // 077 covers the rights of group and others, so only the owner may connect.
    EXPECT_EQ(st.st_mode & 077, 0u);

    // A live window of the class keeps its place.
    CopyDataServer second;
    // Unlike the stale file above, this one is answered by a live server, so it must not be
    // replaced.
    EXPECT_FALSE(second.listen(QStringLiteral("TfrmKordo")));
    EXPECT_FALSE(second.errorString().isEmpty());
    // The failed attempt must not have removed the first server's socket on its way out.
    EXPECT_EQ(sendCopyData(QStringLiteral("TfrmKordo"), 0, QByteArray()).status, SendStatus::Ok);
}

TEST_F(CopyData, FolderOpenToOthersIsRefused) {
    QTemporaryDir open;
    ASSERT_TRUE(open.isValid());
    // Anyone may write here, so another user could put a socket of their own under the name.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    setSocketFolder(open.path());
    QString error;
    EXPECT_TRUE(endpointPath(QStringLiteral("TfrmKordo"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    CopyDataServer server;
    EXPECT_FALSE(server.listen(QStringLiteral("TfrmKordo")));

    // Class names cannot climb out of the folder.
    setSocketFolder(folder_.path());
    // Holds slashes, dots and letters outside ASCII. The result must be a single name directly in
    // the folder, so after the folder and its slash no other slash may follow.
    const QString odd = endpointPath(QStringLiteral("../x/Класс"));
    ASSERT_TRUE(odd.startsWith(folder_.path() + '/'));
    EXPECT_FALSE(odd.mid(folder_.path().size() + 1).contains('/')) << odd.toStdString();
}
