#pragma once
// The sending side of copy-data messages: finds the window of a class and sends it a message,
// waiting for its int result like a synchronous window message.
//
// The sender blocks the calling thread on its socket. The receiving server must therefore run
// in another thread or another process: a server in the caller's own thread cannot answer while
// its thread waits here, and the send ends with Timeout.

#include <QByteArray>
#include <QString>

namespace platform::ipc {

enum class SendStatus {
    Ok,
    NoWindow,      // no window of that class listens
    Timeout,       // no answer in the time given
    ProtocolError, // the answer was malformed, or the receiver closed without one
    TooLarge,      // the data is larger than MaxCopyDataSize
};

struct SendResult {
    SendStatus status = SendStatus::NoWindow;
    int result = 0;  // the receiver's answer when status is Ok
    QString message; // a readable explanation of a failure
    bool ok() const { return status == SendStatus::Ok; }
};

// True when a window of that class listens (it accepts a connection within timeoutMs).
bool windowExists(const QString& className, int timeoutMs = 1000);

// Sends dwData and data to the window of that class and returns its result.
SendResult sendCopyData(const QString& className, qint32 dwData, const QByteArray& data,
                        int timeoutMs = 10000);

} // namespace platform::ipc
