#pragma once
// A stand-in for the publisher's register of customs values: an HTTPS server on 127.0.0.1 with
// its own test authority, answering the register and minimum-value requests the way the real
// service is expected to. It records each raw request target and decodes its query as a PHP
// server does, so that tests see what the service would read.

#include "tests/common/TlsTestServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

namespace KordoTest {

class ReestrTestServer {
public:
    // How the server answers.
    enum class Variant {
        Utf8,        // an HTML table in UTF-8
        Windows1251, // the same table in Windows-1251, named in the Content-Type
        Status500,   // an error page with status 500
        Status404,   // an error page with status 404
        Slow,        // never answers
        Given,       // the answer `given`
    };

    ReestrTestServer();
    ~ReestrTestServer();

    // Makes the authority and listens on an ephemeral port; false, with *error, on failure.
    bool start(QString* error = nullptr);

    Variant variant = Variant::Utf8;
    HttpReply given;
    // The names of the server's certificate; set before start().
    void setCertificateNames(const QString& commonName, const QString& altNames) {
        pki_.serverCommonName = commonName;
        pki_.serverAltNames = altNames;
    }
    // The minimum value the minimum-value request answers.
    QString minimumValue = QStringLiteral("1234,56");

    // "https://127.0.0.1:<port>".
    QString baseUrl() const;
    // The PEM file of the test authority.
    QString caFile() const;

    // Every request target as received ("/iGtdBase/...?&In1=..."), oldest first.
    QList<QByteArray> targets;
    // Called with each request target as it arrives.
    std::function<void(const QByteArray& target)> onRequest;
    // The query of the last request, decoded as PHP decodes it into $_GET.
    QMap<QString, QString> lastQuery() const;

    // A query string decoded as PHP does: pairs split on "&", "+" read as a blank, %XX decoded,
    // values taken as UTF-8; a later key replaces an earlier one; a leading "?" is skipped.
    static QMap<QString, QString> phpDecodeQuery(const QByteArray& query);
    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

    // The page the register request answers for a decoded query (also used by tests to know
    // what to expect).
    static QString registerPage(const QMap<QString, QString>& query);

private:
    std::optional<HttpReply> answer(const QByteArray& target);

    TestPki pki_;
    std::unique_ptr<TlsTestServer> server_;
};

// Points the program's register client at a server (KORDO_REESTR_URL, KORDO_REESTR_CA) for its
// lifetime; an empty caFile leaves the test authority untrusted.
class ReestrEnvironment {
public:
    ReestrEnvironment(const QString& baseUrl, const QString& caFile);
    ~ReestrEnvironment();
    ReestrEnvironment(const ReestrEnvironment&) = delete;
    ReestrEnvironment& operator=(const ReestrEnvironment&) = delete;

private:
    QByteArray savedUrl_, savedCa_;
    bool hadUrl_, hadCa_;
};

} // namespace KordoTest
