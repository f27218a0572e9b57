/*
 * Fetches one https address while the caller waits: get starts the request on a network manager of
 * its own and runs a local event loop until the reply finishes or is aborted. Meanwhile the
 * connected slots gather the body and note timeouts, oversized answers and certificate problems in
 * get's local variables. Once the loop has ended, these notes, the status code and the reply's
 * error are weighed in a fixed order; a body that passes is inflated by decodeContent and turned
 * into text by decodeBody. Added CA certificates count for the calls to get that come after.
 */
#include "platform/net/HttpsClient.h"

#include "platform/net/ContentDecoding.h"
#include "platform/net/HostNames.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringDecoder>
#include <QTimer>

namespace platform::net {

namespace {
HttpResult failure(HttpStatus status, const QString& message, int code = 0) {
    HttpResult r;
    r.status = status;
    r.message = message;
    r.httpStatusCode = code;
    return r;
}

// The lower-case copy serves the comparison only, so the value keeps its letter case: text/html;
// Charset="UTF-8" gives UTF-8. Empty when no charset is named.
QByteArray charsetOf(const QByteArray& contentType) {
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.toLower().startsWith("charset=")) {
            QByteArray value = item.mid(8).trimmed();
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// Sees only errors for which no certificate problem was noted, so TlsError stands for a handshake
// that failed in another way.
HttpStatus statusOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return HttpStatus::HostNotFound;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return HttpStatus::ConnectionFailed;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpStatus::TlsError;
    case QNetworkReply::TimeoutError:
        return HttpStatus::Timeout;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::UnknownContentError:
        return HttpStatus::InvalidAnswer;
    default:
        return HttpStatus::NetworkError;
    }
}
} // namespace

void HttpsClient::addCaCertificates(const QList<QSslCertificate>& certificates) {
    extraCa_ += certificates;
}

// Adds all the certificates found or, on failure, none; error may be null. The size is tested
// before readAll so that a huge file is not loaded into memory.
bool HttpsClient::addCaCertificatesFromPemFile(const QString& path, QString* error) {
    QFile file(path);
    constexpr qint64 maxPemSize = 4 * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > maxPemSize) {
        if (error)
            *error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxPemSize);
        return false;
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 holds no PEM certificate").arg(path);
        return false;
    }
    addCaCertificates(certificates);
    return true;
}

// A charset that is missing or unknown to the decoder falls back to UTF-8, so text comes back in
// either case.
QString decodeBody(const QByteArray& bytes, const QByteArray& contentType) {
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder(bytes);
    }
    return QString::fromUtf8(bytes);
}

HttpResult HttpsClient::get(const QUrl& url, int timeoutMs, qint64 maxBodySize) const {
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty())
        return failure(HttpStatus::InvalidUrl,
                       QStringLiteral("not an https address: %1").arg(url.toDisplayString()));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // setCaCertificates replaces the whole list, so the system's certificates have to be joined
    // with the added ones or public servers would fail verification.
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + extraCa_);

    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    // Starting from https, this policy follows redirects to https only, so a server cannot move
    // the request to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // Asked for by name, compressed answers come as sent: decodeContent inflates them within the limit.
    request.setRawHeader("Accept-Encoding", AcceptedEncodings);

    // A manager for each call: no cookies or open connections pass from one get to the next.
    // NoProxy also sets aside a proxy configured for the application.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager.get(request);

    // The slots below hold references to these locals. That works because they run inside this
    // call and the reply is deleted before it returns.
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    bool connected = false;      // the secure connection was made
    bool headed = false;         // the answer's head came
    bool headerTooLarge = false; // the answer's head is larger than any server sends
    QStringList tlsProblems;
    QList<QSslError::SslError> problemKinds;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);

    // abort makes the reply emit finished, which quits the loop; the flag set before it tells this
    // end from a real network error.
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // The problems are only recorded. As ignoreSslErrors is not called, the handshake then fails
    // and the reply finishes with an error.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError>& errors) {
        for (const QSslError& e : errors) {
            tlsProblems << e.errorString();
            problemKinds << e.error();
        }
    });
    // Emitted before anything is sent on the connection: a certificate whose alternative names
    // leave this host out is refused here, even when its common name is the host.
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [&] {
        // The reply's url is used, not the one asked for, because a redirect may have led to
        // another host.
        if (!alternativeNamesAllow(reply->sslConfiguration().peerCertificate(), reply->url().host())) {
            tlsProblems << QStringLiteral("the certificate's alternative names do not name %1")
                               .arg(reply->url().host());
            problemKinds << QSslError::HostNameMismatch;
            reply->abort();
            return;
        }
        connected = true;
    });
    const auto headerOverLimit = [reply] {
        qint64 headerBytes = 0;
        for (const auto& [name, value] : reply->rawHeaderPairs())
            headerBytes += name.size() + value.size() + 4;
        return headerBytes > MaxHeaderBytes;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        headed = true;
        if (headerOverLimit()) {
            headerTooLarge = true;
            reply->abort();
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // An announced length over the limit ends the transfer before the body is loaded. Without
        // a length, the count in readyRead sets the bound.
        if (length.isValid() && length.toLongLong() > maxBodySize) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->readAll();
        if (body.size() > maxBodySize) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // One bound for the whole exchange, redirects included; arriving data does not start it again.
    timer.start(timeoutMs);
    // A reply that is finished already has sent its signal, and a loop entered now would wait for
    // a quit that never comes. User input is held back so that the waiting caller is not entered
    // again by a click or key.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // A head that cannot be parsed (a header line longer than the network layer takes) leaves no
    // header line at all: no server answers so.
    const bool headless = reply->error() == QNetworkReply::NoError && reply->rawHeaderPairs().isEmpty();
    // Counted once more on the final header lines, so that the verdict does not hang on
    // metaDataChanged alone.
    if (!headerTooLarge && headerOverLimit())
        headerTooLarge = true;

    // Without a status line the attribute is missing and the code becomes 0.
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray contentType = reply->rawHeader("Content-Type");
    const QByteArray contentEncoding = reply->rawHeader("Content-Encoding");
    // Takes what came after the last readyRead; an aborted reply is closed and skipped.
    // decodeContent applies the limit to these bytes too. All that is needed from the reply must
    // be copied before the delete below.
    if (!tooLarge && !timedOut && reply->isOpen())
        body += reply->readAll();
    delete reply;

    if (headless)
        return failure(HttpStatus::InvalidAnswer, QStringLiteral("the answer's header lines cannot be read"),
                       code);
    if (headerTooLarge)
        return failure(
            HttpStatus::InvalidAnswer,
            QStringLiteral("the answer's header lines hold more than %1 bytes").arg(MaxHeaderBytes), code);
    // The flags come before the reply's error because abort leaves only a general "canceled"
    // error, which would read as NetworkError.
    if (tooLarge)
        return failure(HttpStatus::TooLarge,
                       QStringLiteral("the answer is larger than %1 bytes").arg(maxBodySize), code);
    if (timedOut)
        return failure(HttpStatus::Timeout, QStringLiteral("no complete answer within %1 ms").arg(timeoutMs),
                       code);
    // Tested before the error: the network layer reports a 404 as an error too, and statusOf would
    // turn it into NetworkError.
    if (code >= 400)
        return failure(HttpStatus::HttpError, QStringLiteral("the server answered with status %1").arg(code),
                       code);
    if (error != QNetworkReply::NoError) {
        if (tlsProblems.isEmpty()) {
            HttpStatus status = statusOf(error);
            // Closed or broken off once the secure connection stood: the server's answer is at
            // fault, and after its head it came only in part.
            if (connected && (status == HttpStatus::ConnectionFailed || status == HttpStatus::NetworkError))
                status = headed ? HttpStatus::Incomplete : HttpStatus::InvalidAnswer;
            return failure(status, errorText, code);
        }
        // The reply's own text repeats the certificate problems; each is said once.
        tlsProblems.removeDuplicates();
        // Repeated texts are dropped from the message, while certificateProblems keeps each
        // recorded kind, repeats included.
        HttpResult r = failure(HttpStatus::CertificateError, tlsProblems.join(QStringLiteral("; ")), code);
        r.certificateProblems = problemKinds;
        return r;
    }
    // A status such as 304 can arrive without a network error, yet it brings no content to return.
    if (code < 200 || code >= 300)
        return failure(HttpStatus::HttpError, QStringLiteral("the server answered with status %1").arg(code),
                       code);

    QByteArray content;
    switch (decodeContent(body, contentEncoding, maxBodySize, &content)) {
    case Inflated::Ok:
        break;
    case Inflated::TooLarge:
        return failure(HttpStatus::TooLarge,
                       QStringLiteral("the answer inflates to more than %1 bytes").arg(maxBodySize), code);
    case Inflated::Invalid:
        return failure(HttpStatus::InvalidAnswer,
                       QStringLiteral("the answer's %1 body cannot be inflated")
                           .arg(QString::fromLatin1(contentEncoding)),
                       code);
    }

    HttpResult r;
    r.status = HttpStatus::Ok;
    r.httpStatusCode = code;
    // The text has to be decoded before the next line moves content away.
    r.body = decodeBody(content, contentType);
    r.bytes = std::move(content);
    return r;
}

} // namespace platform::net
