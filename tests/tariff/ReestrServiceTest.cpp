// The register client against a local HTTPS server: what the service receives, each kind of
// answer, and every failure reported once without an answer.

#include "platform/ui/ScriptedUi.h"
#include "tariff/register/ptSiteFun.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/ReestrTestServer.h"
#include "tests/common/TestApp.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <QRegularExpression>
#include <gtest/gtest.h>

using KordoTest::ReestrEnvironment;
using KordoTest::ReestrTestServer;

namespace {

// Runs a local HTTPS server for each test and points the register client at it. Members are
// destroyed in reverse order, so env goes before the server whose address and certificate file it
// was given.
class ReestrService : public ::testing::Test {
protected:
    // The application exists before the server's certificates are made.
    static void SetUpTestSuite() { KordoTest::coreApp(); }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without TLS
        // gives this one reason and no string of failed requests.
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "no TLS backend";
        QString error;
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        // Created only after the start, because the address and the authority file are those of
        // the running server.
        env = std::make_unique<ReestrEnvironment>(server.baseUrl(), server.caFile());
    }
    // The limit is shared by the whole process and one test lowers it to 400 ms; the tests after
    // it must get the usual 30 seconds back, even if that one fails early.
    void TearDown() override { ptSiteFun::RequestTimeoutMs = 30000; }

    // Keeps the four installation values fixed so that tests vary only the goods and the
    // countries. An empty result means that no answer was obtained, and the reason is then in ui.
    static std::optional<QString> ask(const QString& G33, const QString& G31Name = {},
                                      const QString& G15a = {}, const QString& G34 = {}) {
        return ptSiteFun::SelectDataFromReestrTC(QStringLiteral("Kordo"), QStringLiteral("1.0"),
                                                 QStringLiteral("0/01.01.2026"), QStringLiteral("Linux"), G33,
                                                 G31Name, G15a, G34);
    }

    ReestrTestServer server;
    std::unique_ptr<ReestrEnvironment> env;
    platform::ui::ScriptedUi ui;
};

} // namespace

TEST_F(ReestrService, TheServiceReadsEveryValueAsSent) {
    // Base64 of this description holds "+" and "/", and it is long enough to be broken into lines.
    const QString name =
        QStringLiteral("Шины пневматические резиновые новые ~ для легковых автомобилей (R15)>?");
    // Checks the sample itself: if its Base64 text had no "+", the test would not notice a sign
    // that reaches the service as a blank.
    ASSERT_TRUE(ptSiteFun::ptEncode64(name).contains(u'+'));
    const std::optional<QString> page =
        ask(QStringLiteral("4011100000"), name, QStringLiteral("860"), QStringLiteral("156"));
    ASSERT_TRUE(page) << ui.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(ui.shown.empty());

    ASSERT_EQ(server.targets.size(), 1);
    const QByteArray target = server.targets.first();
    // Compares the raw request line before any decoding, where the slash of the third value must
    // still be %2F.
    EXPECT_TRUE(target.startsWith("/iGtdBase/iShowBase.php/GetReestrTC?&In1=Kordo&In2=1.0&In3=0%2F01.01.2026"
                                  "&In4=Linux&G33=4011100000&G31Name="))
        << target.toStdString();
    EXPECT_TRUE(target.contains("%0D%0A"));
    // A blank or line break would end the address within the request line, so each byte must lie
    // above the blank in the character table.
    for (const char c : target)
        EXPECT_GT(c, ' ') << "a raw blank or line break in the request line";

    const QMap<QString, QString> got = server.lastQuery();
    // The map sorts its keys, so this checks which keys arrived and not the order in which they
    // were sent. The raw comparison above covers the order.
    EXPECT_EQ(got.keys(), (QStringList{"G15a", "G31Name", "G33", "G34", "In1", "In2", "In3", "In4"}));
    EXPECT_EQ(got.value(QStringLiteral("G31Name")), ptSiteFun::ptEncode64(name));
    // The full way back: the query is decoded as PHP does it, then the Base64 text, whose line
    // breaks fromBase64 skips, and the UTF-8 bytes give the description again.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(got.value(QStringLiteral("G31Name")).toLatin1())),
              name);
    EXPECT_EQ(got.value(QStringLiteral("In3")), QStringLiteral("0/01.01.2026"));
    // The expected page is built from the values that the server decoded, so the answer must have
    // come through unchanged.
    EXPECT_EQ(*page, ReestrTestServer::registerPage(got));
}

TEST_F(ReestrService, OnlyACodeSendsTheOtherKeysEmpty) {
    ASSERT_TRUE(ask(QStringLiteral("8703231981")));
    // Empty keys still travel with the register request, unlike the minimum value request, which
    // drops them.
    EXPECT_TRUE(server.targets.first().endsWith("&G33=8703231981&G31Name=&G15a=&G34="));
}

TEST_F(ReestrService, AnswersInUtf8AndInWindows1251ReadAlike) {
    const std::optional<QString> utf8 = ask(QStringLiteral("8703231981"), {}, QStringLiteral("276"));
    // The same request is sent twice and only the encoding of the answer changes between the
    // calls.
    server.variant = ReestrTestServer::Variant::Windows1251;
    const std::optional<QString> cp1251 = ask(QStringLiteral("8703231981"), {}, QStringLiteral("276"));
    ASSERT_TRUE(utf8 && cp1251);
    // Equality alone would also hold if both answers were garbled in the same way, so a known
    // heading is looked for first.
    EXPECT_TRUE(utf8->contains(QStringLiteral("Реестр таможенной стоимости")));
    EXPECT_EQ(*utf8, *cp1251);
}

TEST_F(ReestrService, MinimumValueRequestSendsOnlyFilledKeys) {
    // The price request goes to another path than the register page, and its answer is the bare
    // value with a decimal comma. Description and country of departure are empty and so do not
    // appear in the address.
    const std::optional<QString> value = ptSiteFun::ShowMinCenaFromReestrTCInEdit(
        QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
        QStringLiteral("8703231981"), {}, {}, QStringLiteral("276"));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, QStringLiteral("1234,56"));
    EXPECT_EQ(
        server.targets.first(),
        QByteArray(
            "/iGtdBase/iGetRtcForEdit.php/GetRtcForEdit?&In1=a&In2=b&In3=c&In4=d&G33=8703231981&G34=276"));
}

TEST_F(ReestrService, EveryFailureShowsOneMessageWithItsReasonAndGivesNoAnswer) {
    struct Case {
        const char* what;
        ReestrTestServer::Variant variant;
        // A function and not a ready object, because an environment must come into being only when
        // its own case runs; building them all in the table would leave just one of them in
        // effect.
        std::function<std::unique_ptr<ReestrEnvironment>()> environment; // null: the server's
        QString reason;
    };
    const QString base = server.baseUrl();
    const Case cases[] = {
        {"status 500", ReestrTestServer::Variant::Status500, nullptr, QStringLiteral("ошибкой 500")},
        {"status 404", ReestrTestServer::Variant::Status404, nullptr, QStringLiteral("ошибкой 404")},
        {"untrusted certificate", ReestrTestServer::Variant::Utf8,
         [&] { return std::make_unique<ReestrEnvironment>(base, QString()); },
         QStringLiteral("сертификат сервера не подтверждён")},
        {"closed port", ReestrTestServer::Variant::Utf8,
         [] {
             // Nothing listens on this port, so the connection fails before any certificate is
             // looked at.
             return std::make_unique<ReestrEnvironment>(
                 QStringLiteral("https://127.0.0.1:%1").arg(ReestrTestServer::closedPort()), QString());
         },
         QStringLiteral("не удалось соединиться")},
        {"unreadable authority file", ReestrTestServer::Variant::Utf8,
         [&] { return std::make_unique<ReestrEnvironment>(base, QStringLiteral("/nonexistent/ca.pem")); },
         QStringLiteral("KORDO_REESTR_CA")},
        {"plain http", ReestrTestServer::Variant::Utf8,
         [&] {
             return std::make_unique<ReestrEnvironment>(QString(base).replace("https", "http"), QString());
         },
         QStringLiteral("KORDO_REESTR_URL")},
    };
    for (const Case& c : cases) {
        // The messages of the case before must go first, since the count and the first entry are
        // checked below.
        ui.clear();
        server.variant = c.variant;
        // The environment of the case lies over the fixture's own until the end of this pass;
        // cases without one go on using the server's address and authority.
        std::unique_ptr<ReestrEnvironment> local = c.environment ? c.environment() : nullptr;
        EXPECT_FALSE(ask(QStringLiteral("8703231981"))) << c.what;
        // Both entry points are tried with each failure, because they share the reasons but turn
        // the answer into different results.
        EXPECT_FALSE(ptSiteFun::ShowMinCenaFromReestrTCInEdit({}, {}, {}, {}, QStringLiteral("8703231981"),
                                                              {}, {}, {}))
            << c.what; // an error page never becomes a price
        // One message from each of the two calls. A failure reported twice, or not at all, would
        // change the count.
        ASSERT_EQ(ui.shown.size(), 2u) << c.what;
        EXPECT_TRUE(ui.shown[0].text.contains(c.reason)) << c.what << ": " << ui.shown[0].text.toStdString();
        EXPECT_EQ(ui.shown[0].type, platform::ui::MsgType::Error);
        // The Russian sentence ends before the system's own text, which is often English: that
        // text follows on a line of its own, never in brackets inside the sentence.
        static const QRegularExpression latinInBrackets(QStringLiteral("\\([^)]*[A-Za-z][^)]*\\)"));
        // Takes the part before the first line break, or the whole message if there is none.
        const QString sentence = ui.shown[0].text.section(QStringLiteral("\r\n"), 0, 0);
        // The message about plain HTTP is left out of both style checks, as it names the variable
        // and the address in Latin letters.
        if (QLatin1String(c.what) != QLatin1String("plain http")) { // that one names the address
            EXPECT_TRUE(sentence.endsWith('.')) << c.what << ": " << sentence.toStdString();
            EXPECT_FALSE(sentence.contains(latinInBrackets)) << c.what << ": " << sentence.toStdString();
        }
    }
}

// Each failure is said in Russian alone: the certificate's problems too, and an answer that
// is too large once inflated or cannot be read is not blamed on the network or the connection.
TEST_F(ReestrService, FailuresOfTheAnswerAndTheCertificateAreSaidInRussianAlone) {
    ReestrTestServer otherHost; // its certificate's alternative names leave 127.0.0.1 out
    // The certificate's common name matches the address, but its alternative names do not. Where
    // alternative names are present they decide, so the client must refuse the connection. The
    // names are set before start().
    otherHost.setCertificateNames(QStringLiteral("127.0.0.1"), QStringLiteral("DNS:other.example"));
    QString error;
    ASSERT_TRUE(otherHost.start(&error)) << error.toStdString();
    // The opening words are shared by the expected messages below; only the reason after the colon
    // differs.
    const QString failed = QStringLiteral("Не удалось получить данные из реестра таможенной стоимости: ");
    const QString unverified =
        failed +
        QStringLiteral("защищённое соединение не установлено (сертификат сервера не подтверждён).\r\n");
    const struct {
        const char* what;
        KordoTest::HttpReply given; // empty status: the server's usual answer
        std::function<std::unique_ptr<ReestrEnvironment>()> environment;
        QString message;
    } cases[] = {
        {"a gzip answer inflating past the limit",
         {"200 OK", "text/html", KordoTest::gzipped(QByteArray(ptSiteFun::MaxAnswerBytes * 4, ' ')),
          "Content-Encoding: gzip\r\n"},
         nullptr,
         failed + QStringLiteral("ответ сервера слишком велик.")},
        {"a header line of 4 MiB",
         {"200 OK", "text/html", "<p>1234,56</p>", "X-Pad: " + QByteArray(4 * 1024 * 1024, 'a') + "\r\n"},
         nullptr,
         failed + QStringLiteral("ответ сервера неверен.")},
        {"a certificate for another host",
         {"", {}, {}, {}},
         [&] { return std::make_unique<ReestrEnvironment>(otherHost.baseUrl(), otherHost.caFile()); },
         unverified + QStringLiteral("Сертификат выдан для другого адреса сервера.")},
        {"an untrusted certificate",
         {"", {}, {}, {}},
         [&] { return std::make_unique<ReestrEnvironment>(server.baseUrl(), QString()); },
         unverified + QStringLiteral("Сертификат выдан неизвестным удостоверяющим центром.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.clear();
        // A case with an empty status is about the connection, so the server is put back to its
        // usual answer; otherwise it would still be set to the prepared reply of the case before.
        server.variant =
            c.given.status.isEmpty() ? ReestrTestServer::Variant::Utf8 : ReestrTestServer::Variant::Given;
        server.given = c.given;
        std::unique_ptr<ReestrEnvironment> local = c.environment ? c.environment() : nullptr;
        EXPECT_FALSE(ask(QStringLiteral("8703231981")));
        // The whole list is compared, so this demands a single message and its exact wording, with
        // no system text added.
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
    }
    EXPECT_TRUE(otherHost.targets.isEmpty()); // nothing was asked of the wrong host
}

// An answer cut in the middle of a row is said to have come in part, whether the connection broke
// off before the length its head told or ended where no length was told; the viewer and the
// histories keep what they had. The whole answer without a told length is read as usual.
TEST_F(ReestrService, AnAnswerCutInTheMiddleOfARowIsSaidToBeIncomplete) {
    const QByteArray page =
        ReestrTestServer::registerPage({{QStringLiteral("G33"), QStringLiteral("8703231981")}}).toUtf8();
    // Ends right after the ten digits of the first code on the page, so its table is still open.
    const QByteArray cut = page.left(page.indexOf("8703231981") + 10);
    using Reply = KordoTest::HttpReply;
    // The length told in the head is kept apart from the body, so that a case can promise the size
    // of the whole page and send only the cut part.
    const struct {
        const char* what;
        QByteArray body;
        qint64 contentLength;
        bool answered;
    } cases[] = {
        {"broken off before its told length", cut, page.size(), false},
        {"no length told, cut in a row", cut, Reply::NoLength, false},
        {"no length told, cut between rows", page.left(page.indexOf("</table>")), Reply::NoLength, false},
        {"no length told, whole", page, Reply::NoLength, true},
        {"no length told, cut after the table", page.left(page.indexOf("</body>")), Reply::NoLength, true},
    };
    // The same sentence is expected whether the missing part is noticed by the length or by the
    // open table.
    const QString incomplete =
        QStringLiteral("Не удалось получить данные из реестра таможенной стоимости: ответ сервера получен не "
                       "полностью.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.clear();
        server.variant = ReestrTestServer::Variant::Given;
        // The character set is given in the head, so a cut page can be read even if it lost such a
        // statement of its own.
        server.given = Reply{"200 OK", "text/html; charset=utf-8", c.body, {}, c.contentLength};
        const std::optional<QString> answer = ask(QStringLiteral("8703231981"));
        EXPECT_EQ(answer.has_value(), c.answered);
        EXPECT_EQ(ui.messageTexts(), c.answered ? QStringList() : QStringList{incomplete});
        // An accepted answer is passed on as it came. This includes the page without its closing
        // body tag: only an open table counts as cut.
        if (answer) {
            EXPECT_EQ(*answer, QString::fromUtf8(c.body));
        }
    }
}

// The check looks at tables alone. Text without a table passes, capitals and attributes make no
// difference, a closed first table does not make up for an open second one, and the half tag
// "</tab" does not close anything.
TEST(ReestrAnswer, EndsInsideTableWhenATableOpenedIsNotClosed) {
    const struct {
        const char* answer;
        bool cut;
    } cases[] = {
        {"<table><tr><td>1</td></tr></table>", false},
        {"<TABLE border=1><TR><TD>1</TD></TR></TABLE></body>", false},
        {"<p>Нет данных</p>", false},
        {"", false},
        {"<table><tr><td>1</td></tr><tr><td>2", true},
        {"<table><tr><td>1</td></tr>", true},
        {"<table><tr><td>1</td></tr></table><table><tr><td>2</td>", true},
        {"<table><tr><td>1</td></tr></tab", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ptSiteFun::EndsInsideTable(QString::fromUtf8(c.answer)), c.cut) << c.answer;
}

TEST_F(ReestrService, SlowAnswerEndsAtTheTimeLimit) {
    server.variant = ReestrTestServer::Variant::Slow;
    // Far below the usual limit, so the test ends quickly; TearDown restores the usual value.
    ptSiteFun::RequestTimeoutMs = 400;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ask(QStringLiteral("8703231981")));
    // The lower bound shows that the client did wait and did not fail at once. It is 50 ms below
    // the limit to allow for the coarseness of timers.
    EXPECT_GE(clock.elapsed(), 350);
    // The upper bound is far below the usual 30 seconds, so passing it means that the lowered
    // limit was in effect.
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("не ответил"))) << ui.shown[0].text.toStdString();
}

// A server on the register's port that answers in plain HTTP: no secure connection, and no word
// of a certificate, which was never seen.
TEST_F(ReestrService, AServerWithoutTlsIsSaidToGiveNoSecureConnection) {
    QTcpServer plain;
    // No port is given, so the system picks a free one, which is asked for below.
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        // One signal may stand for several waiting connections; the loop takes them until none is
        // left.
        while (QTcpSocket* socket = plain.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // What arrives is the client's TLS greeting. It is thrown away and answered with
                // plain text, which the client cannot take as a handshake.
                socket->readAll();
                socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        }
    });
    // Replaces the fixture's address for the rest of the test. The authority file is left empty,
    // as no certificate is ever offered.
    const ReestrEnvironment environment(QStringLiteral("https://127.0.0.1:%1").arg(plain.serverPort()),
                                        QString());
    ui.clear();
    EXPECT_FALSE(ask(QStringLiteral("8703231981")));
    ASSERT_EQ(ui.shown.size(), 1u);
    const QString text = ui.shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Не удалось получить данные из реестра таможенной стоимости: "
                                               "защищённое соединение с сервером установить не удалось.")))
        << text.toStdString();
    // The connection failed before a certificate could be sent, so blaming one would mislead the
    // user.
    EXPECT_FALSE(text.contains(QStringLiteral("сертификат"))) << text.toStdString();
}

TEST(ReestrServiceDefault, TheBuiltInHostIsReservedAndNeverResolves) {
    // This test has no fixture, so it has to create the application itself before it uses the
    // network.
    KordoTest::coreApp();
    ReestrEnvironment env{QString(), QString()};
    // Comes after the environment object, which deals with the same variable, so that the client
    // finds it absent and falls back to the built-in host.
    qunsetenv("KORDO_REESTR_URL");
    platform::ui::ScriptedUi ui;
    EXPECT_EQ(ptSiteFun::ReestrServiceBase(), QStringLiteral("https://reestr.kordo.invalid"));
    // The top-level domain "invalid" is reserved and has no hosts, so the request ends at the name
    // lookup, with a message of its own kind.
    EXPECT_FALSE(ptSiteFun::SelectDataFromReestrTC({}, {}, {}, {}, QStringLiteral("8703231981"), {}, {}, {}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("сервер не найден")))
        << ui.shown[0].text.toStdString();
}

TEST(PhpQueryDecoding, AsAPhpServerFillsItsGetArray) {
    // The sample puts several rules into one query: the empty part before the first "&" is
    // harmless, %2B stays a plus sign, keys are decoded like values, and for a repeated key the
    // later value wins, so the first "a" is lost.
    const QMap<QString, QString> q =
        ReestrTestServer::phpDecodeQuery("?&a=1+2&b=%2B%2F%0D%0A&c=&d&%D1%84=%D0%96&a=last");
    EXPECT_EQ(q.value(QStringLiteral("a")), QStringLiteral("last"));
    EXPECT_EQ(q.value(QStringLiteral("b")), QStringLiteral("+/\r\n"));
    // A key with an empty value and a key without "=" must both be present; value() could not tell
    // them from missing ones.
    EXPECT_TRUE(q.contains(QStringLiteral("c")) && q.contains(QStringLiteral("d")));
    EXPECT_EQ(q.value(QStringLiteral("ф")), QStringLiteral("Ж"));
    // The raw Base64 "+" of an unencoded request would reach the service as a blank.
    EXPECT_EQ(ReestrTestServer::phpDecodeQuery("x=ab+c").value(QStringLiteral("x")), QStringLiteral("ab c"));
}
