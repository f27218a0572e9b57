#pragma once
// The receiving side of copy-data messages: listens for the window class it is given and hands
// each message (dwData and the data bytes) to a handler, whose int result goes back to the sender.
// The handler runs in the thread that owns the server, from its event loop, never inside a socket's
// signal; it may run an event loop of its own.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace platform::ipc {

class CopyDataServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<int(qint32 dwData, const QByteArray& data)>;

    explicit CopyDataServer(QObject* parent = nullptr);
    ~CopyDataServer() override;

    void setHandler(Handler handler);

    // Starts listening for className. A socket left behind by a program that ended is removed;
    // a live one means another window of the class answers already, and listen fails.
    bool listen(const QString& className);
    void close();
    bool isListening() const;
    QString path() const { return path_; }
    QString errorString() const { return error_; }

    // The time a sender has to deliver its whole message once connected. The largest cbData
    // accepted is MaxCopyDataSize.
    void setReceiveTimeout(int ms) { receiveTimeoutMs_ = ms; }

signals:
    // A message was refused or could not be answered; reason says why.
    void messageRejected(const QString& reason);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    void reject(QLocalSocket* socket, const QString& reason);
    // Runs the handler for a message taken off socket and answers while the sender still listens.
    void handle(QPointer<QLocalSocket> socket, qint32 dwData, QByteArray data);
    // The connection still waiting for its message that was heard from last; null when none waits.
    QLocalSocket* quietestWaiting() const;

    QLocalServer* server_ = nullptr;
    Handler handler_;
    QString path_;
    QString error_;
    int receiveTimeoutMs_ = 10000;
    // A sender that stays silent this long before its message is complete is dropped. When every
    // place is taken, the one silent longest makes room for a new sender at once.
    static constexpr int IdleTimeoutMs = 1000;
    int openConnections_ = 0;
    QList<QLocalSocket*> waiting_; // connected, message not yet complete, oldest activity first
};

} // namespace platform::ipc
