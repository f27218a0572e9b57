/*
 * Delivers one message over a local socket and blocks until the answer is in or the time is up.
 * Each send opens its own connection, writes the framed request, collects a reply of fixed size
 * and decodes it. One deadline covers all of these steps, and a failure at any of them comes back
 * as a status with a readable text.
 */
#include "platform/ipc/CopyDataClient.h"

#include "platform/ipc/CopyDataEndpoint.h"
#include "platform/ipc/CopyDataFrame.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace platform::ipc {

namespace {
SendResult failure(SendStatus status, const QString& message) {
    SendResult r;
    r.status = status;
    r.message = message;
    return r;
}

// Qt's waits take a negative time as no limit, so the floor of 0 keeps each of them bounded; once
// the deadline has passed they only look and return.
int remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}
} // namespace

// Only connects and sends no request, so the handler of the listening side does not run. An
// unusable path also gives false.
bool windowExists(const QString& className, int timeoutMs) {
    const QString path = endpointPath(className);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

SendResult sendCopyData(const QString& className, qint32 dwData, const QByteArray& data, int timeoutMs) {
    // Checked before connecting, so an oversized message costs the receiver nothing: 1048576 bytes
    // pass, 1048577 do not.
    if (data.size() > MaxCopyDataSize)
        return failure(SendStatus::TooLarge, QStringLiteral("%1 bytes are more than a message may carry (%2)")
                                                 .arg(data.size())
                                                 .arg(MaxCopyDataSize));

    QString error;
    const QString path = endpointPath(className, &error);
    if (path.isEmpty())
        return failure(SendStatus::NoWindow, error);

    // Started once and shared by the steps below: if connecting takes 3000 of 10000 ms, writing
    // and reading have 7000 left together.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(remaining(deadline))) {
        const auto err = socket.error();
        // Either no socket exists at the path, or one is there and nobody listens on it.
        if (err == QLocalSocket::ServerNotFoundError || err == QLocalSocket::ConnectionRefusedError)
            return failure(SendStatus::NoWindow, QStringLiteral("no window of class %1").arg(className));
        if (err == QLocalSocket::SocketTimeoutError || deadline.hasExpired())
            return failure(SendStatus::Timeout,
                           QStringLiteral("the window of class %1 did not accept in time").arg(className));
        return failure(
            SendStatus::NoWindow,
            QStringLiteral("cannot reach the window of class %1: %2").arg(className, socket.errorString()));
    }

    socket.write(encodeRequest(dwData, data));
    // write() may only queue the bytes, and one wait may send just a part of them, hence the loop
    // until the queue is empty.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(deadline))) {
            if (deadline.hasExpired())
                return failure(
                    SendStatus::Timeout,
                    QStringLiteral("the window of class %1 did not take the message in time").arg(className));
            return failure(SendStatus::ProtocolError,
                           QStringLiteral("the message could not be sent: %1").arg(socket.errorString()));
        }
    }

    QByteArray reply;
    while (reply.size() < ReplySize) {
        // Bytes already buffered are taken first, because waitForReadyRead() waits for new ones
        // and could time out beside a complete reply.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remaining(deadline))) {
            if (socket.bytesAvailable() > 0)
                continue;
            if (deadline.hasExpired())
                return failure(
                    SendStatus::Timeout,
                    QStringLiteral("the window of class %1 did not answer in time").arg(className));
            return failure(SendStatus::ProtocolError,
                           QStringLiteral("the window of class %1 closed without an answer").arg(className));
        }
        // Asks only for what is missing, 5 bytes after 3 of 8, so any surplus stays in the socket
        // for the check after the loop.
        reply += socket.read(ReplySize - reply.size());
    }
    // Nothing may follow the answer.
    if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(0))
        return failure(SendStatus::ProtocolError,
                       QStringLiteral("the answer of the window of class %1 is malformed").arg(className));
    socket.disconnectFromServer();

    // The length is already right here, so only a wrong tag can make this fail.
    const auto result = decodeReply(reply);
    if (!result)
        return failure(SendStatus::ProtocolError,
                       QStringLiteral("the answer of the window of class %1 is malformed").arg(className));
    SendResult r;
    r.status = SendStatus::Ok;
    r.result = *result;
    return r;
}

} // namespace platform::ipc
