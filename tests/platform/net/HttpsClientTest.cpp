/*
 * Runs HttpsClient against a local TLS server and checks how each kind of answer or failure comes
 * back in HttpResult. The fixture makes one test authority for the whole suite and a new server
 * for each test; answer() turns the requested path into a canned reply, so a test picks a
 * behaviour by its URL. A client accepts that server only once the authority's certificate has
 * been added, which trusting() does. The host name checks make their own certificates and servers,
 * and decodeBody is tested on plain bytes without a connection.
 */
#include "platform/net/HttpsClient.h"
#include "tests/common/TestApp.h"
#include "tests/common/TlsTestServer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSslSocket>

#include <gtest/gtest.h>

using namespace platform::net;

namespace {

// How long a request may wait for an answer where the test is not about the wait: long enough for
// a 64 MiB inflation or a 4 MiB header on a machine busy with other work.
constexpr int kAnswerMs = 120'000;

// 64 MiB of zeros, about 64 KiB sent.
const QByteArray& gzipBomb() {
    // Compressed on first use and then kept, so the 64 MiB buffer is built once however many
    // requests ask for it.
    static const QByteArray bomb = KordoTest::gzipped(QByteArray(64 * 1024 * 1024, '\0'));
    return bomb;
}

// The answers of the test server, one kind per path.
std::optional<KordoTest::HttpReply> answer(const QByteArray& path) {
    // Matched by prefix because a query follows. The query is echoed after the bold word, so the
    // test sees whether it arrived unchanged. D6 E5 ED E0 is "Цена" in windows-1251 and is not
    // valid UTF-8, so ignoring the charset would give another text.
    if (path.startsWith("/iGtdBase/iShowBase.php/GetReestrTC"))
        return KordoTest::HttpReply{"200 OK", "text/html; charset=windows-1251",
                                    "<b>\xD6\xE5\xED\xE0</b> " + path.mid(path.indexOf('?'))};
    // No charset is named, so the client has to read the bytes as UTF-8 of its own accord.
    if (path == "/utf8")
        return KordoTest::HttpReply{"200 OK", "text/html", QString::fromUtf8("Цена 12,50").toUtf8()};
    // The quotes around the charset must not become part of its name. E3 C5 CE C1 is "Цена" in
    // KOI8-R.
    if (path == "/quoted")
        return KordoTest::HttpReply{"200 OK", "text/plain; charset=\"KOI8-R\"", "\xE3\xC5\xCE\xC1"};
    // 5000 bytes, to be asked for with limits of 4999 and 5000.
    if (path == "/big")
        return KordoTest::HttpReply{"200 OK", "text/plain", QByteArray(5000, 'x')};
    if (path == "/gzip")
        return KordoTest::HttpReply{"200 OK", "text/plain; charset=utf-8",
                                    KordoTest::gzipped(QString::fromUtf8("Цена 12,50").toUtf8()),
                                    "Content-Encoding: gzip\r\n"};
    // Small on the wire and 64 MiB once inflated: a 16 MiB limit is exceeded only if the inflated
    // size is what counts.
    if (path == "/gzip-bomb")
        return KordoTest::HttpReply{"200 OK", "text/plain", gzipBomb(), "Content-Encoding: gzip\r\n"};
    // The header promises gzip, but the bytes lack the signature 1F 8B that opens a gzip stream.
    if (path == "/gzip-broken")
        return KordoTest::HttpReply{"200 OK", "text/plain", "not compressed at all",
                                    "Content-Encoding: gzip\r\n"};
    // Status line and body are ordinary here; the single 4 MiB header line is what makes the
    // answer unacceptable.
    if (path == "/long-header")
        return KordoTest::HttpReply{"200 OK", "text/plain", "fine",
                                    "X-Pad: " + QByteArray(4 * 1024 * 1024, 'a') + "\r\n"};
    if (path == "/slow")
        return std::nullopt; // never answers
    if (path == "/error")
        return KordoTest::HttpReply{"500 Internal Server Error", "text/plain", "boom"};
    return KordoTest::HttpReply{"404 Not Found", "text/plain", "no such page"};
}

class HttpsClientTest : public ::testing::Test {
protected:
    // The application object comes first because Qt's networking relies on it. The result of
    // make() is only stored here; SetUp asserts it, so each test fails with the reason from
    // pki->error.
    static void SetUpTestSuite() {
        KordoTest::coreApp();
        pki = new KordoTest::TestPki;
        pkiReady = pki->make();
    }
    // gtest destroys each fixture, and its server with it, before this runs, so no server is left
    // that was built from the deleted certificates.
    static void TearDownTestSuite() {
        delete pki;
        pki = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // the server without checking it.
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "no TLS backend";
        ASSERT_TRUE(pkiReady) << pki->error.toStdString();
        server = std::make_unique<KordoTest::TlsTestServer>(*pki, answer);
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
    }
    // The server gets no fixed port, so its port is read back here. The path is filled in last, so
    // a percent sequence in it cannot be taken for a placeholder.
    QUrl url(const QString& host, const QString& path) const {
        return QUrl(QStringLiteral("https://%1:%2%3").arg(host).arg(server->serverPort()).arg(path));
    }
    HttpsClient trusting() const {
        HttpsClient client;
        client.addCaCertificates(pki->ca);
        return client;
    }

    static KordoTest::TestPki* pki;
    static bool pkiReady;
    std::unique_ptr<KordoTest::TlsTestServer> server;
};
KordoTest::TestPki* HttpsClientTest::pki = nullptr;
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
    // One client makes all three requests, so using it again after an answer is covered too.
    const HttpsClient client = trusting();
    for (const Case& c : cases) {
        const HttpResult r = client.get(url(c.host, c.path), kAnswerMs);
        ASSERT_TRUE(r.ok()) << c.path.toStdString() << ": " << r.message.toStdString();
        EXPECT_EQ(r.httpStatusCode, 200);
        EXPECT_EQ(r.body, c.body) << c.path.toStdString();
    }
}

TEST_F(HttpsClientTest, UntrustedCertificateIsRefused) {
    // A fresh client without the test authority. The path would answer 200 with text, so an empty
    // body shows that nothing came through the refused connection.
    const HttpResult r =
        HttpsClient().get(url(QStringLiteral("127.0.0.1"), QStringLiteral("/utf8")), kAnswerMs);
    EXPECT_EQ(r.status, HttpStatus::CertificateError) << r.message.toStdString();
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_FALSE(r.message.isEmpty());
    // Each reason once.
    for (const QString& part :
         r.message.split(QRegularExpression(QStringLiteral("[;:()]")), Qt::SkipEmptyParts)) {
        // Each piece is counted in the whole message. Pieces of three characters or fewer are
        // skipped, as they could also turn up inside other words.
        if (part.trimmed().size() > 3) {
            EXPECT_EQ(r.message.count(part.trimmed()), 1) << r.message.toStdString();
        }
    }
}

TEST_F(HttpsClientTest, FailuresAreReportedNotReturnedAsText) {
    struct Case {
        QUrl url;
        qint64 maxBody;
        HttpStatus status;
        // Zero means that the code is not compared, for failures that come without an HTTP answer.
        // A body over the limit still has its 200, since the status line arrives before the body.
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
        const HttpResult r = client.get(c.url, kAnswerMs, c.maxBody);
        EXPECT_EQ(r.status, c.status) << c.url.toString().toStdString() << ": " << r.message.toStdString();
        if (c.code) {
            EXPECT_EQ(r.httpStatusCode, c.code) << c.url.toString().toStdString();
        }
        // The 404 and 500 replies do carry text, yet it must not be handed out as a body.
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_FALSE(r.message.isEmpty());
    }
    // Exactly at the limit is still fine.
    EXPECT_TRUE(client.get(url(QStringLiteral("127.0.0.1"), QStringLiteral("/big")), kAnswerMs, 5000).ok());
}

// Compressed answers are inflated within the limit; what cannot be read once connected is the
// answer's fault, not the connection's.
TEST_F(HttpsClientTest, CompressedAndMalformedAnswersAreToldApart) {
    const struct {
        const char* path;
        HttpStatus status;
    } cases[] = {
        {"/gzip", HttpStatus::Ok},
        {"/gzip-bomb", HttpStatus::TooLarge},
        {"/gzip-broken", HttpStatus::InvalidAnswer},
        {"/long-header", HttpStatus::InvalidAnswer},
    };
    // The 16 MiB limit lies below the inflated bomb but above the 4 MiB header, so /long-header
    // cannot fail for the size of its body.
    const HttpsClient client = trusting();
    for (const auto& c : cases) {
        const HttpResult r = client.get(url(QStringLiteral("127.0.0.1"), QString::fromLatin1(c.path)),
                                        kAnswerMs, 16 * 1024 * 1024);
        EXPECT_EQ(r.status, c.status) << c.path << ": " << r.message.toStdString();
        if (c.status == HttpStatus::Ok) {
            EXPECT_EQ(r.body, QString::fromUtf8("Цена 12,50"));
        }
    }
}

// A certificate with alternative names is checked against them alone: its common name counts
// for nothing then. Without them, the common name is what names the host.
TEST(HttpsClientHostCheck, AlternativeNamesAloneNameTheHostWhenThereAreAny) {
    KordoTest::coreApp();
    ASSERT_TRUE(QSslSocket::supportsSsl()) << "no TLS backend";
    // In the third row the wildcard covers names below localhost, not localhost itself. In the
    // fourth and fifth the common name is wrong but an alternative name fits.
    const struct {
        const char* commonName;
        const char* altNames;
        const char* host;
        bool accepted;
    } cases[] = {
        {"127.0.0.1", "DNS:other.example", "127.0.0.1", false},
        {"localhost", "DNS:other.example,IP:10.1.2.3", "localhost", false},
        {"localhost", "DNS:*.localhost", "localhost", false},
        {"other.example", "DNS:localhost", "localhost", true},
        {"other.example", "IP:127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "", "127.0.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.commonName) + " / " + c.altNames + " / " + c.host);
        KordoTest::TestPki pki;
        // Both names must be set before make(), which puts them into the certificate.
        pki.serverCommonName = QString::fromLatin1(c.commonName);
        pki.serverAltNames = QString::fromLatin1(c.altNames);
        ASSERT_TRUE(pki.make()) << pki.error.toStdString();
        // Declared before the server, whose callback refers to it, so the counter outlives the
        // callback.
        int requests = 0;
        KordoTest::TlsTestServer server(pki, [&requests](const QByteArray&) {
            ++requests;
            return std::optional<KordoTest::HttpReply>(KordoTest::HttpReply{"200 OK", "text/plain", "ok"});
        });
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        HttpsClient client;
        client.addCaCertificates(pki.ca);
        const HttpResult r = client.get(
            QUrl(QStringLiteral("https://%1:%2/x").arg(QLatin1String(c.host)).arg(server.serverPort())),
            kAnswerMs);
        if (c.accepted) {
            EXPECT_TRUE(r.ok()) << r.message.toStdString();
            EXPECT_EQ(requests, 1);
        } else {
            EXPECT_EQ(r.status, HttpStatus::CertificateError) << r.message.toStdString();
            EXPECT_TRUE(r.certificateProblems.contains(QSslError::HostNameMismatch))
                << r.message.toStdString();
            EXPECT_EQ(requests, 0); // nothing of the request reached the server
        }
    }
}

TEST_F(HttpsClientTest, ServerThatNeverAnswersTimesOut) {
    QElapsedTimer clock;
    clock.start();
    const HttpResult r = trusting().get(url(QStringLiteral("127.0.0.1"), QStringLiteral("/slow")), 500);
    EXPECT_EQ(r.status, HttpStatus::Timeout) << r.message.toStdString();
    // The lower bound shows that the client did wait; 450 instead of 500 leaves room for a timer
    // that fires slightly early.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(DecodeBody, CharsetOfTheContentType) {
    struct Case {
        QByteArray contentType;
        QByteArray bytes;
        QString text;
    };
    // C4 E0 is "Да" in windows-1251, and D0 94 D0 B0 is the same word in UTF-8. The second row has
    // another spelling of parameter and charset and no space; the last three fall back to UTF-8
    // for a charset that is absent or unknown.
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
