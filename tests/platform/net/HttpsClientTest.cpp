#include "platform/net/HttpsClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::net;

namespace {

// A test authority and a certificate it signs for localhost and 127.0.0.1, made with openssl.
struct TestPki {
    QTemporaryDir dir;
    QList<QSslCertificate> ca;
    QSslCertificate serverCert;
    QSslKey serverKey;
    QString error;

    bool run(const QStringList& args) {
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

    bool make() {
        const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        QFile ext(dir.filePath(QStringLiteral("server.ext")));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        ext.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n");
        ext.close();
        if (!run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                 QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                             QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=Kordo Test CA"),
                             QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                             QStringLiteral("-addext"),
                             QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}))
            return false;
        if (!run(QStringList{QStringLiteral("req")} + ec +
                 QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                             QStringLiteral("server.csr"), QStringLiteral("-subj"),
                             QStringLiteral("/CN=localhost")}))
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
        if (ca.size() != 1 || certs.size() != 1 || !key.open(QIODevice::ReadOnly))
            return false;
        serverCert = certs.first();
        serverKey = QSslKey(key.readAll(), QSsl::Ec);
        return !serverKey.isNull();
    }
};

// A small HTTPS server on 127.0.0.1; each path gives one kind of answer.
class TlsServer : public QTcpServer {
public:
    TlsServer(const QSslCertificate& cert, const QSslKey& key) : cert_(cert), key_(key) {}
    int handshakeFailures = 0;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(cert_);
        socket->setPrivateKey(key_);
        socket->setProtocol(QSsl::TlsV1_2OrLater);
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QSslSocket::sslErrors, socket, [this] { ++handshakeFailures; });
        connect(socket, &QSslSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::SslHandshakeFailedError ||
                (!socket->isEncrypted() && e == QAbstractSocket::RemoteHostClosedError))
                ++handshakeFailures;
        });
        connect(socket, &QSslSocket::readyRead, socket, [socket] {
            QByteArray& request = requests()[socket];
            request += socket->readAll();
            if (!request.contains("\r\n\r\n"))
                return;
            const QByteArray path = request.split(' ').value(1);
            requests().remove(socket);
            answer(socket, path);
        });
        socket->startServerEncryption();
    }

private:
    static QHash<QSslSocket*, QByteArray>& requests() {
        static QHash<QSslSocket*, QByteArray> r;
        return r;
    }
    static void reply(QSslSocket* socket, const QByteArray& status, const QByteArray& contentType,
                      const QByteArray& body) {
        QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n";
        if (!contentType.isEmpty())
            head += "Content-Type: " + contentType + "\r\n";
        socket->write(head + "\r\n" + body);
        socket->disconnectFromHost();
    }
    static void answer(QSslSocket* socket, const QByteArray& path) {
        if (path.startsWith("/iGtdBase/iShowBase.php/GetReestrTC"))
            reply(socket, "200 OK", "text/html; charset=windows-1251",
                  "<b>\xD6\xE5\xED\xE0</b> " + path.mid(path.indexOf('?')));
        else if (path == "/utf8")
            reply(socket, "200 OK", "text/html", QString::fromUtf8("Цена 12,50").toUtf8());
        else if (path == "/quoted")
            reply(socket, "200 OK", "text/plain; charset=\"KOI8-R\"", "\xE3\xC5\xCE\xC1");
        else if (path == "/big")
            reply(socket, "200 OK", "text/plain", QByteArray(5000, 'x'));
        else if (path == "/slow")
            return; // never answers
        else if (path == "/error")
            reply(socket, "500 Internal Server Error", "text/plain", "boom");
        else
            reply(socket, "404 Not Found", "text/plain", "no such page");
    }

    QSslCertificate cert_;
    QSslKey key_;
};

class HttpsClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char arg0[] = "platform_net_tests";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        pki = new TestPki;
        pkiReady = pki->dir.isValid() && pki->make();
    }
    static void TearDownTestSuite() {
        delete pki;
        pki = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "no TLS backend";
        ASSERT_TRUE(pkiReady) << pki->error.toStdString();
        server = std::make_unique<TlsServer>(pki->serverCert, pki->serverKey);
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
    }
    QUrl url(const QString& host, const QString& path) const {
        return QUrl(QStringLiteral("https://%1:%2%3").arg(host).arg(server->serverPort()).arg(path));
    }
    HttpsClient trusting() const {
        HttpsClient client;
        client.addCaCertificates(pki->ca);
        return client;
    }

    static TestPki* pki;
    static bool pkiReady;
    std::unique_ptr<TlsServer> server;
};
TestPki* HttpsClientTest::pki = nullptr;
bool HttpsClientTest::pkiReady = false;

} // namespace

TEST_F(HttpsClientTest, GetReturnsTheBodyDecodedByItsCharset) {
    struct Case {
        QString host;
        QString path;
        QString body;
    };
    const Case cases[] = {
        {QStringLiteral("127.0.0.1"), QStringLiteral("/iGtdBase/iShowBase.php/GetReestrTC?&In1=1&G33=0101"),
         QString::fromUtf8("<b>Цена</b> ?&In1=1&G33=0101")},
        {QStringLiteral("localhost"), QStringLiteral("/utf8"), QString::fromUtf8("Цена 12,50")},
        {QStringLiteral("localhost"), QStringLiteral("/quoted"), QString::fromUtf8("Цена")},
    };
    const HttpsClient client = trusting();
    for (const Case& c : cases) {
        const HttpResult r = client.get(url(c.host, c.path), 10000);
        ASSERT_TRUE(r.ok()) << c.path.toStdString() << ": " << r.message.toStdString();
        EXPECT_EQ(r.httpStatusCode, 200);
        EXPECT_EQ(r.body, c.body) << c.path.toStdString();
    }
}

TEST_F(HttpsClientTest, UntrustedCertificateIsRefused) {
    const HttpResult r = HttpsClient().get(url(QStringLiteral("127.0.0.1"), QStringLiteral("/utf8")), 10000);
    EXPECT_EQ(r.status, HttpStatus::TlsError) << r.message.toStdString();
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_FALSE(r.message.isEmpty());
}

TEST_F(HttpsClientTest, FailuresAreReportedNotReturnedAsText) {
    struct Case {
        QUrl url;
        qint64 maxBody;
        HttpStatus status;
        int code;
    };
    const Case cases[] = {
        {url(QStringLiteral("127.0.0.1"), QStringLiteral("/nothing")), DefaultMaxBodySize,
         HttpStatus::HttpError, 404},
        {url(QStringLiteral("127.0.0.1"), QStringLiteral("/error")), DefaultMaxBodySize,
         HttpStatus::HttpError, 500},
        {url(QStringLiteral("127.0.0.1"), QStringLiteral("/big")), 4999, HttpStatus::TooLarge, 200},
        {QUrl(QStringLiteral("http://127.0.0.1/plain")), DefaultMaxBodySize, HttpStatus::InvalidUrl, 0},
        {QUrl(QStringLiteral("https:///nohost")), DefaultMaxBodySize, HttpStatus::InvalidUrl, 0},
        {QUrl(QStringLiteral("https://kordo-test.invalid/x")), DefaultMaxBodySize, HttpStatus::HostNotFound,
         0},
    };
    const HttpsClient client = trusting();
    for (const Case& c : cases) {
        const HttpResult r = client.get(c.url, 10000, c.maxBody);
        EXPECT_EQ(r.status, c.status) << c.url.toString().toStdString() << ": " << r.message.toStdString();
        if (c.code) {
            EXPECT_EQ(r.httpStatusCode, c.code) << c.url.toString().toStdString();
        }
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_FALSE(r.message.isEmpty());
    }
    // Exactly at the limit is still fine.
    EXPECT_TRUE(client.get(url(QStringLiteral("127.0.0.1"), QStringLiteral("/big")), 10000, 5000).ok());
}

TEST_F(HttpsClientTest, ServerThatNeverAnswersTimesOut) {
    QElapsedTimer clock;
    clock.start();
    const HttpResult r = trusting().get(url(QStringLiteral("127.0.0.1"), QStringLiteral("/slow")), 500);
    EXPECT_EQ(r.status, HttpStatus::Timeout) << r.message.toStdString();
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(DecodeBody, CharsetOfTheContentType) {
    struct Case {
        QByteArray contentType;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"text/html; charset=windows-1251", "\xC4\xE0", QString::fromUtf8("Да")},
        {"text/html;Charset=CP1251", "\xC4\xE0", QString::fromUtf8("Да")},
        {"text/html", "\xD0\x94\xD0\xB0", QString::fromUtf8("Да")},
        {"", "\xD0\x94\xD0\xB0", QString::fromUtf8("Да")},
        {"text/html; charset=no-such-charset", "\xD0\x94\xD0\xB0", QString::fromUtf8("Да")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeBody(c.bytes, c.contentType), c.text) << c.contentType.toStdString();
}
