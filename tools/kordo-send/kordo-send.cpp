// kordo-send: plays the sibling declaration program towards the running program.
//
//   kordo-send [options] TEXT     sends TEXT to the window class (default "TfrmKordo") and
//                                 prints "result <n>"
//   kordo-send [options] --listen-only
//                                 only listens as the sibling and prints what it receives
// Options:
//   --class NAME          the window class to send to (default TfrmKordo)
//   --listen-as NAME      while sending, listen as NAME (e.g. TfrmVelt) and print each message
//                         received as "received dwData=<n> cbData=<n> text=<text>"
//   --seconds N           how long --listen-only listens (default 60)
//   --dwdata N            dwData of the message sent (default 0)
//   --timeout MS          how long to wait for the result (default 10000)
//   --socket-folder DIR   the folder of the window sockets (default: the user's runtime folder)
// Exit code: 0 sent (or listened), 2 no such window, 3 other failure, 64 bad usage.

#include "platform/ipc/AnsiPayload.h"
#include "platform/ipc/CopyDataClient.h"
#include "platform/ipc/CopyDataEndpoint.h"
#include "platform/ipc/CopyDataServer.h"
#include "platform/threads/HandOver.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

QMutex outputLock;

void printLine(const QString& line) {
    QMutexLocker lock(&outputLock);
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int usage() {
    std::fputs("usage: kordo-send [--class NAME] [--listen-as NAME] [--dwdata N] [--timeout MS] "
               "[--socket-folder DIR] TEXT\n"
               "       kordo-send [--listen-as NAME] [--seconds N] [--socket-folder DIR] --listen-only\n",
               stderr);
    return 64;
}

// A server for the sibling's window class, in its own thread so that it answers while the main
// thread waits for the result of its own message.
class Listener : public QThread {
public:
    explicit Listener(QString className) : className_(std::move(className)) {}
    ~Listener() override {
        quit();
        wait();
        // The thread's end, which Qt orders unseen by ThreadSanitizer.
        platform::MarkTakenOver(this);
    }
    bool startListening() {
        start();
        ready_.acquire();
        // The semaphore orders what the thread wrote, unseen by ThreadSanitizer.
        platform::MarkTakenOver(this);
        return ok_;
    }
    QString error() const { return error_; }

protected:
    void run() override {
        platform::ipc::CopyDataServer server;
        server.setHandler([](qint32 dwData, const QByteArray& data) {
            printLine(QStringLiteral("received dwData=%1 cbData=%2 text=%3")
                          .arg(dwData)
                          .arg(data.size())
                          .arg(platform::ipc::fromAnsiZ(data)));
            return 1;
        });
        ok_ = server.listen(className_);
        error_ = server.errorString();
        platform::MarkHandedOver(this);
        ready_.release();
        if (ok_)
            exec();
        platform::MarkHandedOver(this);
    }

private:
    QString className_;
    QSemaphore ready_;
    bool ok_ = false;
    QString error_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString target = QStringLiteral("TfrmKordo");
    QString listenAs;
    QString text;
    bool haveText = false;
    bool listenOnly = false;
    int seconds = 60;
    int timeoutMs = 10000;
    qint32 dwData = 0;
    auto number = [&](int& out) {
        if (args.isEmpty())
            return false;
        bool ok = false;
        out = args.takeFirst().toInt(&ok);
        return ok;
    };
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--class") && !args.isEmpty()) {
            target = args.takeFirst();
        } else if (a == QLatin1String("--listen-as") && !args.isEmpty()) {
            listenAs = args.takeFirst();
        } else if (a == QLatin1String("--socket-folder") && !args.isEmpty()) {
            platform::ipc::setSocketFolder(args.takeFirst());
        } else if (a == QLatin1String("--seconds")) {
            if (!number(seconds))
                return usage();
        } else if (a == QLatin1String("--timeout")) {
            if (!number(timeoutMs))
                return usage();
        } else if (a == QLatin1String("--dwdata")) {
            int v = 0;
            if (!number(v))
                return usage();
            dwData = v;
        } else if (a == QLatin1String("--listen-only")) {
            listenOnly = true;
        } else if (a == QLatin1String("--")) {
            if (args.size() != 1 || haveText)
                return usage();
            text = args.takeFirst();
            haveText = true;
        } else if (!a.startsWith(QLatin1String("--")) && !haveText) {
            text = a;
            haveText = true;
        } else {
            return usage();
        }
    }
    if (listenOnly == haveText)
        return usage();
    if (listenOnly && listenAs.isEmpty())
        listenAs = QStringLiteral("TfrmVelt");

    std::unique_ptr<Listener> listener;
    if (!listenAs.isEmpty()) {
        listener = std::make_unique<Listener>(listenAs);
        if (!listener->startListening()) {
            std::fprintf(stderr, "kordo-send: cannot listen as %s: %s\n", qPrintable(listenAs),
                         qPrintable(listener->error()));
            listener->wait();
            return 3;
        }
    }
    auto stopListener = [&] {
        if (listener) {
            listener->quit();
            listener->wait();
        }
    };

    if (listenOnly) {
        printLine(QStringLiteral("listening as ") + listenAs);
        QThread::sleep(static_cast<unsigned long>(qMax(0, seconds)));
        stopListener();
        return 0;
    }

    const platform::ipc::SendResult r =
        platform::ipc::sendCopyData(target, dwData, platform::ipc::toAnsiZ(text), timeoutMs);
    stopListener();
    if (!r.ok()) {
        std::fprintf(stderr, "kordo-send: %s\n", qPrintable(r.message));
        return r.status == platform::ipc::SendStatus::NoWindow ? 2 : 3;
    }
    printLine(QStringLiteral("result ") + QString::number(r.result));
    return 0;
}
