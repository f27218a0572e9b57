#pragma once
// One synchronous HTTPS GET: waits in a local event loop (user input held back) until the whole
// answer is in, the time is up or the answer grows too large. TLS 1.2 or later; the server's
// certificate is verified against the system's trusted authorities and any the caller adds, and
// its subject alternative names, when it has any, must name the host (its common name then counts
// for nothing). Compressed answers are asked for and inflated here within the size limit.
// No proxy is used.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

namespace platform::net {

enum class HttpStatus {
    Ok,
    InvalidUrl,       // not a valid https:// address
    HostNotFound,     // the name did not resolve
    ConnectionFailed, // refused, reset or closed early
    TlsError,         // no secure connection: the server does not speak TLS, or the handshake failed
    CertificateError, // the server's certificate was not trusted
    HttpError,        // the server answered with an error status
    Timeout,          // the whole answer did not arrive in time
    TooLarge,         // the answer is larger than allowed (as sent, or once inflated)
    InvalidAnswer,    // connected, but the answer cannot be read: broken head, body that does not inflate
    Incomplete,       // the answer's head came, then the connection ended before the whole body did
    NetworkError,     // any other failure
};

struct HttpResult {
    HttpStatus status = HttpStatus::NetworkError;
    int httpStatusCode = 0; // when the server answered
    QByteArray bytes;       // the body as received (empty unless Ok)
    QString body;           // the body decoded by the answer's charset, UTF-8 when it names none
    QString message;        // a readable explanation of a failure (English, for logs and tests)
    // CertificateError: what was wrong with the certificate (HostNameMismatch when it names
    // another host).
    QList<QSslError::SslError> certificateProblems;
    bool ok() const { return status == HttpStatus::Ok; }
};

inline constexpr qint64 DefaultMaxBodySize = 16LL * 1024 * 1024;
inline constexpr int DefaultTimeoutMs = 30000;
// The most the header lines of an answer may hold; more makes the answer invalid.
inline constexpr qint64 MaxHeaderBytes = 64 * 1024;

class HttpsClient {
public:
    HttpsClient() = default;

    // Authorities trusted besides the system's (a test's own CA).
    void addCaCertificates(const QList<QSslCertificate>& certificates);
    // The same from a PEM file; false, with the reason in *error, when the file cannot be read
    // or holds no certificate.
    bool addCaCertificatesFromPemFile(const QString& path, QString* error = nullptr);

    HttpResult get(const QUrl& url, int timeoutMs = DefaultTimeoutMs,
                   qint64 maxBodySize = DefaultMaxBodySize) const;

private:
    QList<QSslCertificate> extraCa_;
};

// The text of a body in the charset that a Content-Type value names ("text/html; charset=windows-1251");
// UTF-8 when it names none or one this system does not know.
QString decodeBody(const QByteArray& bytes, const QByteArray& contentType);

} // namespace platform::net
