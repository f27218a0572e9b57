/*
 * Stands in for the register's web service with a TLS server on the loopback address. start makes
 * the certificates and then listens; each request reaches answer, which records it and picks a
 * reply by the chosen variant. ReestrEnvironment sets the address and CA file in environment
 * variables for its lifetime and puts the old values back.
 */
#include "tests/common/ReestrTestServer.h"

#include <QStringEncoder>
#include <QTcpServer>
#include <QUrl>

namespace KordoTest {

namespace {
const QByteArray RegisterPath = "/iGtdBase/iShowBase.php/GetReestrTC";
const QByteArray MinimumPath = "/iGtdBase/iGetRtcForEdit.php/GetRtcForEdit";

QString escaped(const QString& s) {
    return s.toHtmlEscaped();
}

// qgetenv gives empty bytes both for an unset and for an empty variable, so the flag decides which
// of the two comes back.
void restore(const char* name, bool had, const QByteArray& value) {
    if (had)
        qputenv(name, value);
    else
        qunsetenv(name);
}
} // namespace

ReestrTestServer::ReestrTestServer() = default;
ReestrTestServer::~ReestrTestServer() = default;

bool ReestrTestServer::start(QString* error) {
    if (!pki_.make()) {
        if (error)
            *error = pki_.error;
        return false;
    }
    // The handler keeps a pointer to this object, which must therefore stay at its address while
    // the server can answer.
    server_ =
        std::make_unique<TlsTestServer>(pki_, [this](const QByteArray& target) { return answer(target); });
    // No port is given, so the system picks a free one; baseUrl reports it afterwards.
    if (!server_->listen(QHostAddress::LocalHost)) {
        if (error)
            *error = server_->errorString();
        return false;
    }
    return true;
}

QString ReestrTestServer::baseUrl() const {
    // Before start has made a server, the port in the address is 0.
    return QStringLiteral("https://127.0.0.1:%1").arg(server_ ? server_->serverPort() : 0);
}

QString ReestrTestServer::caFile() const {
    return pki_.dir.filePath(QStringLiteral("ca.crt"));
}

QMap<QString, QString> ReestrTestServer::lastQuery() const {
    if (targets.isEmpty())
        return {};
    const QByteArray& t = targets.last();
    const qsizetype q = t.indexOf('?');
    return q < 0 ? QMap<QString, QString>() : phpDecodeQuery(t.mid(q + 1));
}

// Decodes a query into a map. For a repeated key the last value wins, and a key without "=" gets a
// null string.
QMap<QString, QString> ReestrTestServer::phpDecodeQuery(const QByteArray& query) {
    QMap<QString, QString> out;
    QByteArray q = query.startsWith('?') ? query.mid(1) : query;
    for (const QByteArray& pair : q.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        auto decode = [](QByteArray part) {
            // Plus signs must become spaces before percent decoding, or an encoded plus would be
            // lost: "a%2Bb+c" gives "a+b c".
            part.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
        };
        const QString key = decode(eq < 0 ? pair : pair.left(eq));
        out.insert(key, eq < 0 ? QString() : decode(pair.mid(eq + 1)));
    }
    return out;
}

// Lets the system choose a free port and releases it again, so that a connection to it finds no
// listener. Port 1 is the fallback when listening fails.
quint16 ReestrTestServer::closedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 1;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QString ReestrTestServer::registerPage(const QMap<QString, QString>& query) {
    // The name travels as Base64 of UTF-8 text, unlike the other fields, and is escaped for HTML
    // only after decoding.
    const QString name =
        QString::fromUtf8(QByteArray::fromBase64(query.value(QStringLiteral("G31Name")).toLatin1()));
    QString page = QStringLiteral("<html><body><h3>Реестр таможенной стоимости (тестовый сервер)</h3>"
                                  "<table border=\"1\"><tr><th>Код ТНВЭД</th><th>Описание</th>"
                                  "<th>Отправление</th><th>Происхождение</th><th>Стоимость</th></tr>");
    // All four values go into one arg call, so a "%1" inside a value is not taken for a
    // placeholder.
    page +=
        QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>[812,40] (1 624,80)</td></tr>")
            .arg(escaped(query.value(QStringLiteral("G33"))), escaped(name),
                 escaped(query.value(QStringLiteral("G15a"))), escaped(query.value(QStringLiteral("G34"))));
    page += QStringLiteral("</table></body></html>");
    return page;
}

std::optional<HttpReply> ReestrTestServer::answer(const QByteArray& target) {
    // Recorded before anything else, so slow and failing variants count too, and because
    // registerPage below is fed from lastQuery, which reads this last target.
    targets << target;
    // Runs before the variant is looked at, so the callback can still change the reply to this
    // very request.
    if (onRequest)
        onRequest(target);
    switch (variant) {
    case Variant::Slow:
        return std::nullopt;
    case Variant::Given:
        return given;
    case Variant::Status500:
        return HttpReply{"500 Internal Server Error", "text/html; charset=utf-8",
                         "<p>server error 1234,56</p>"};
    case Variant::Status404:
        return HttpReply{"404 Not Found", "text/html; charset=utf-8", "<p>not found 1234,56</p>"};
    case Variant::Utf8:
    case Variant::Windows1251:
        break;
    }
    const QByteArray path = target.left(target.indexOf('?'));
    QString text;
    if (path == RegisterPath)
        text = registerPage(lastQuery());
    else if (path == MinimumPath)
        text = minimumValue;
    else
        return HttpReply{"404 Not Found", "text/plain", "no such page"};
    // Both encodings carry the same text; only the bytes and the declared charset differ.
    if (variant == Variant::Windows1251) {
        QStringEncoder to1251("windows-1251");
        return HttpReply{"200 OK", "text/html; charset=windows-1251", to1251(text)};
    }
    return HttpReply{"200 OK", "text/html; charset=utf-8", text.toUtf8()};
}

// The old values and their flags are saved in the initialisers, before the body overwrites the
// variables.
ReestrEnvironment::ReestrEnvironment(const QString& baseUrl, const QString& caFile)
    : savedUrl_(qgetenv("KORDO_REESTR_URL")), savedCa_(qgetenv("KORDO_REESTR_CA")),
      hadUrl_(qEnvironmentVariableIsSet("KORDO_REESTR_URL")),
      hadCa_(qEnvironmentVariableIsSet("KORDO_REESTR_CA")) {
    qputenv("KORDO_REESTR_URL", baseUrl.toUtf8());
    // An empty path removes the variable instead of setting it empty, so a value from outside does
    // not leak into the test.
    if (caFile.isEmpty())
        qunsetenv("KORDO_REESTR_CA");
    else
        qputenv("KORDO_REESTR_CA", caFile.toLocal8Bit());
}

ReestrEnvironment::~ReestrEnvironment() {
    restore("KORDO_REESTR_URL", hadUrl_, savedUrl_);
    restore("KORDO_REESTR_CA", hadCa_, savedCa_);
}

} // namespace KordoTest
