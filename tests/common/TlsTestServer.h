#pragma once
// A local HTTPS server for tests: a test authority made with openssl signs a certificate for
// localhost and 127.0.0.1, and a small server on 127.0.0.1 answers each request through a handler.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include <functional>
#include <optional>

class QSslSocket;

namespace KordoTest {

// A test certificate authority and a server certificate it signs.
struct TestPki {
    QTemporaryDir dir;
    QList<QSslCertificate> ca;
    QSslCertificate serverCert;
    QSslKey serverKey;
    QString error; // why make() failed
    // The server certificate's subject and alternative names; set before make().
    QString serverCommonName = QStringLiteral("localhost");
    QString serverAltNames = QStringLiteral("DNS:localhost,IP:127.0.0.1");

    // Runs openssl in the temporary folder; false with error set when anything fails.
    bool make();

private:
    bool run(const QStringList& args);
};

// data as a gzip stream (Content-Encoding: gzip).
QByteArray gzipped(const QByteArray& data);

// One HTTP answer; the server closes the connection after it.
struct HttpReply {
    QByteArray status = "200 OK";
    QByteArray contentType;
    QByteArray body;
    QByteArray extraHeaders; // header lines, each ending in CR LF
    // The Content-Length the head declares: the body's own size, none (the answer then ends where
    // the connection does), or a given one (more than the body: the answer is broken off).
    static constexpr qint64 BodyLength = -1;
    static constexpr qint64 NoLength = -2;
    qint64 contentLength = BodyLength;
};

// Listens on 127.0.0.1 (an ephemeral port, see serverPort()). The handler gets the request path
// with its query and gives the answer; no answer leaves the client waiting.
class TlsTestServer : public QTcpServer {
public:
    using Handler = std::function<std::optional<HttpReply>(const QByteArray& path)>;

    TlsTestServer(const TestPki& pki, Handler handler);

    // TLS handshakes that failed or that the client broke off.
    int handshakeFailures = 0;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void answer(QSslSocket* socket, const QByteArray& path);

    QSslCertificate cert_;
    QSslKey key_;
    Handler handler_;
    QHash<QSslSocket*, QByteArray> requests_;
};

} // namespace KordoTest
