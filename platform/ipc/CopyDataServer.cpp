#include "platform/ipc/CopyDataServer.h"

#include "platform/ipc/CopyDataEndpoint.h"
#include "platform/ipc/CopyDataFrame.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtDebug>

namespace platform::ipc {

namespace {
constexpr int MaxOpenConnections = 32;
constexpr const char* HandledProperty = "kordoCopyDataHandled";
constexpr const char* TimerProperty = "kordoCopyDataTimer";
constexpr const char* IdleTimerProperty = "kordoCopyDataIdleTimer";

QTimer* timerOf(QLocalSocket* socket, const char* property) {
    return qobject_cast<QTimer*>(socket->property(property).value<QObject*>());
}
} // namespace

CopyDataServer::CopyDataServer(QObject* parent) : QObject(parent) {}

CopyDataServer::~CopyDataServer() {
    close();
}

void CopyDataServer::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

bool CopyDataServer::listen(const QString& className) {
    close();
    error_.clear();
    const QString path = endpointPath(className, &error_);
    if (path.isEmpty())
        return false;

    {
        // Someone answers there: a live window of this class. Nobody: a stale socket file.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            probe.disconnectFromServer();
            error_ = QStringLiteral("a window of class %1 is already listening at %2").arg(className, path);
            return false;
        }
        QLocalServer::removeServer(path);
    }

    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        error_ = QStringLiteral("cannot listen at %1: %2").arg(path, server_->errorString());
        delete server_;
        server_ = nullptr;
        return false;
    }
    path_ = path;
    connect(server_, &QLocalServer::newConnection, this, &CopyDataServer::acceptConnections);
    return true;
}

void CopyDataServer::close() {
    if (!server_)
        return;
    server_->close(); // also removes the socket file
    delete server_;   // and the connections it owns
    server_ = nullptr;
    openConnections_ = 0;
    waiting_.clear();
    path_.clear();
}

bool CopyDataServer::isListening() const {
    return server_ && server_->isListening();
}

void CopyDataServer::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (openConnections_ >= MaxOpenConnections) {
            // Silent senders never keep a new one out: the quietest makes room.
            if (QLocalSocket* quiet = quietestWaiting()) {
                reject(quiet, QStringLiteral("a sender stayed silent while another one came"));
            } else {
                socket->abort();
                socket->deleteLater();
                emit messageRejected(QStringLiteral("too many senders at once"));
                continue;
            }
        }
        ++openConnections_;
        waiting_.append(socket);
        // The read buffer never holds more than one whole message and a byte that proves excess.
        socket->setReadBufferSize(RequestHeaderSize + MaxCopyDataSize + 1);

        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        socket->setProperty(TimerProperty, QVariant::fromValue<QObject*>(timer));
        connect(timer, &QTimer::timeout, this,
                [this, socket] { reject(socket, QStringLiteral("the message did not arrive in time")); });
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        socket->setProperty(IdleTimerProperty, QVariant::fromValue<QObject*>(idle));
        connect(idle, &QTimer::timeout, this,
                [this, socket] { reject(socket, QStringLiteral("the sender stayed silent")); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (waiting_.removeOne(socket)) { // heard from: now the most recent
                waiting_.append(socket);
                timerOf(socket, IdleTimerProperty)->start(IdleTimeoutMs);
            }
            readFrom(socket);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] {
            waiting_.removeOne(socket);
            --openConnections_;
        });
        timer->start(receiveTimeoutMs_);
        idle->start(IdleTimeoutMs);
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

QLocalSocket* CopyDataServer::quietestWaiting() const {
    return waiting_.isEmpty() ? nullptr : waiting_.first();
}

void CopyDataServer::reject(QLocalSocket* socket, const QString& reason) {
    socket->setProperty(HandledProperty, true);
    waiting_.removeOne(socket);
    qWarning().noquote() << "copy-data message refused:" << reason;
    emit messageRejected(reason);
    socket->abort();
    socket->deleteLater();
}

void CopyDataServer::readFrom(QLocalSocket* socket) {
    if (socket->property(HandledProperty).toBool())
        return;
    if (socket->bytesAvailable() < RequestHeaderSize)
        return;

    const auto header = decodeRequestHeader(socket->peek(RequestHeaderSize));
    if (!header)
        return reject(socket, QStringLiteral("not a copy-data message"));
    if (header->cbData > MaxCopyDataSize)
        return reject(socket, QStringLiteral("the message holds %1 bytes, more than %2")
                                  .arg(header->cbData)
                                  .arg(MaxCopyDataSize));

    const qint64 total = RequestHeaderSize + header->cbData;
    if (socket->bytesAvailable() < total)
        return;
    if (socket->bytesAvailable() > total)
        return reject(socket, QStringLiteral("bytes follow the message"));

    socket->read(RequestHeaderSize);
    const QByteArray data = socket->read(header->cbData);
    socket->setProperty(HandledProperty, true);
    waiting_.removeOne(socket);
    // The handler may take its time (a question to the user).
    timerOf(socket, TimerProperty)->stop();
    timerOf(socket, IdleTimerProperty)->stop();

    // The handler runs after the socket's signal has returned: it may run an event loop of its own
    // (a question to the user), during which the sender may leave and its socket be deleted, or the
    // server be closed; nothing of the socket's may be on the stack then.
    QMetaObject::invokeMethod(
        this,
        [this, guard = QPointer<QLocalSocket>(socket), dwData = header->dwData, data] {
            handle(guard, dwData, data);
        },
        Qt::QueuedConnection);
}

void CopyDataServer::handle(QPointer<QLocalSocket> socket, qint32 dwData, QByteArray data) {
    const QString left = QStringLiteral("the sender left before the answer");
    // Closed, or left, before the message's turn came: nobody waits for what it would do.
    if (!server_ || !socket) {
        if (server_)
            emit messageRejected(left);
        return;
    }
    // The server itself, and its handler with it, may be gone once the handler returns.
    const QPointer<CopyDataServer> self(this);
    const Handler handler = handler_;
    int result = 0;
    bool failed = false;
    if (!handler) {
        failed = true;
    } else {
        try {
            result = handler(dwData, data);
        } catch (const std::exception& e) {
            qWarning().noquote() << "copy-data handler failed:" << e.what();
            failed = true;
        } catch (...) {
            qWarning().noquote() << "copy-data handler failed";
            failed = true;
        }
    }
    if (!self || !server_) // closed meanwhile: its connections went with it
        return;
    if (!socket)
        return emit messageRejected(left);
    if (failed)
        return reject(socket, QStringLiteral("the message could not be handled"));
    if (socket->state() != QLocalSocket::ConnectedState)
        return emit messageRejected(left);
    socket->write(encodeReply(result));
    socket->disconnectFromServer(); // sends the reply first
}

} // namespace platform::ipc
