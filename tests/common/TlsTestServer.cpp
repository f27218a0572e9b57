/*
 * Builds throwaway certificates with the openssl program and serves HTTPS answers with them.
 * TestPki::make must succeed before a TlsTestServer is constructed, because the constructor copies
 * the certificate and key. Each connection then gets its own socket, whose bytes are gathered
 * until the request head is complete; the handler's reply is written back and the connection
 * closed.
 */
#include "tests/common/TlsTestServer.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>

#include <zlib.h>

namespace KordoTest {

QByteArray gzipped(const QByteArray& data) {
    z_stream z{};
    // Adding 16 to the window bits, 15, makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can reach, so the single deflate call with
    // Z_FINISH below has room to complete; the array is cut to the real length afterwards.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Waits at most 30 seconds. Relative file names in args resolve in the temporary folder, and on
// failure error holds the arguments and what openssl wrote to its error output.
bool TestPki::run(const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        error = QStringLiteral("openssl %1: %2")
                    .arg(args.join(' '), QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

// Works in steps that each need the files of the one before: the extension file, the self-signed
// authority, the server's key and request, the signed certificate, then loading the results. The
// first failure ends it.
bool TestPki::make() {
    if (!dir.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    // Shared by both key-making calls; -nodes leaves the keys unencrypted, so they load without a
    // passphrase.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile ext(dir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly)) {
        error = ext.errorString();
        return false;
    }
    ext.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n");
    if (!serverAltNames.isEmpty())
        ext.write("subjectAltName=" + serverAltNames.toLatin1() + "\n");
    // Closing flushes the buffered text, which openssl reads from disk when it signs the request.
    ext.close();
    if (!run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
             QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                         QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                         QStringLiteral("-subj"), QStringLiteral("/CN=Kordo Test CA"),
                         QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                         QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}))
        return false;
    if (!run(QStringList{QStringLiteral("req")} + ec +
             QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                         QStringLiteral("server.csr"), QStringLiteral("-subj"),
                         QStringLiteral("/CN=") + serverCommonName}))
        return false;
    if (!run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
              QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
              QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
              QStringLiteral("-out"), QStringLiteral("server.crt"), QStringLiteral("-days"),
              QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")}))
        return false;
    ca = QSslCertificate::fromPath(dir.filePath(QStringLiteral("ca.crt")));
    const auto certs = QSslCertificate::fromPath(dir.filePath(QStringLiteral("server.crt")));
    QFile key(dir.filePath(QStringLiteral("server.key")));
    // fromPath gives an empty list for a file it cannot read, so the counts catch that as well.
    if (ca.size() != 1 || certs.size() != 1 || !key.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the certificates made by openssl cannot be read");
        return false;
    }
    serverCert = certs.first();
    serverKey = QSslKey(key.readAll(), QSsl::Ec);
    if (serverKey.isNull())
        error = QStringLiteral("the server key made by openssl cannot be read");
    return !serverKey.isNull();
}

TlsTestServer::TlsTestServer(const TestPki& pki, Handler handler)
    : cert_(pki.serverCert), key_(pki.serverKey), handler_(std::move(handler)) {}

// Overrides QTcpServer's hook to make a TLS socket instead of a plain one. The server is its
// parent, so sockets still open are deleted with the server.
void TlsTestServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(cert_);
    socket->setPrivateKey(key_);
    socket->setProtocol(QSsl::TlsV1_2OrLater);
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Drops a half-received request when its connection goes away; the pointer serves only as a
    // key here.
    connect(socket, &QObject::destroyed, this, [this, socket] { requests_.remove(socket); });
    connect(socket, &QSslSocket::sslErrors, socket, [this] { ++handshakeFailures; });
    // A client that rejects the certificate may simply close the connection, so a remote close
    // before encryption counts as a failed handshake too. After encryption it is an ordinary end.
    connect(socket, &QSslSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::SslHandshakeFailedError ||
            (!socket->isEncrypted() && e == QAbstractSocket::RemoteHostClosedError))
            ++handshakeFailures;
    });
    // A request may arrive in several pieces, so they are collected per socket until the blank
    // line that ends the head.
    connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
        QByteArray& request = requests_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The second word of the request line: "GET /a?b=1 HTTP/1.1" gives "/a?b=1". It is taken
        // before the removal below, which invalidates the reference request.
        const QByteArray path = request.split(' ').value(1);
        requests_.remove(socket);
        answer(socket, path);
    });
    socket->startServerEncryption();
}

void TlsTestServer::answer(QSslSocket* socket, const QByteArray& path) {
    const std::optional<HttpReply> reply = handler_(path);
    // The socket stays open with nothing written, so the client waits until it gives up.
    if (!reply)
        return;
    QByteArray head = "HTTP/1.1 " + reply->status + "\r\nConnection: close\r\n";
    // With a 10-byte body, BodyLength declares 10, NoLength leaves the header out, and a
    // contentLength of 100 declares 100, so the client sees the answer end 90 bytes early.
    if (reply->contentLength != HttpReply::NoLength)
        head += "Content-Length: " +
                QByteArray::number(reply->contentLength == HttpReply::BodyLength ? reply->body.size()
                                                                                 : reply->contentLength) +
                "\r\n";
    if (!reply->contentType.isEmpty())
        head += "Content-Type: " + reply->contentType + "\r\n";
    head += reply->extraHeaders;
    socket->write(head + "\r\n" + reply->body);
    // Qt sends the pending bytes before it closes, so the reply is not cut short.
    socket->disconnectFromHost();
}

} // namespace KordoTest
