#include "platform/net/HttpsClient.h"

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

QByteArray charsetOf(const QByteArray& contentType) {
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.toLower().startsWith("charset=")) {
            QByteArray value = item.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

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
    default:
        return HttpStatus::NetworkError;
    }
}
} // namespace

void HttpsClient::addCaCertificates(const QList<QSslCertificate>& certificates) {
    extraCa_ += certificates;
}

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
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + extraCa_);

    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager.get(request);

    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    QStringList tlsProblems;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);

    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            tlsProblems << e.errorString();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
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

    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray contentType = reply->rawHeader("Content-Type");
    if (!tooLarge && !timedOut)
        body += reply->readAll();
    delete reply;

    if (tooLarge)
        return failure(HttpStatus::TooLarge,
                       QStringLiteral("the answer is larger than %1 bytes").arg(maxBodySize), code);
    if (timedOut)
        return failure(HttpStatus::Timeout, QStringLiteral("no complete answer within %1 ms").arg(timeoutMs),
                       code);
    if (code >= 400)
        return failure(HttpStatus::HttpError, QStringLiteral("the server answered with status %1").arg(code),
                       code);
    if (error != QNetworkReply::NoError) {
        if (tlsProblems.isEmpty())
            return failure(statusOf(error), errorText, code);
        // The reply's own text repeats the certificate problems; each is said once.
        tlsProblems.removeDuplicates();
        return failure(HttpStatus::CertificateError, tlsProblems.join(QStringLiteral("; ")), code);
    }
    if (code < 200 || code >= 300)
        return failure(HttpStatus::HttpError, QStringLiteral("the server answered with status %1").arg(code),
                       code);

    HttpResult r;
    r.status = HttpStatus::Ok;
    r.httpStatusCode = code;
    r.body = decodeBody(body, contentType);
    r.bytes = std::move(body);
    return r;
}

} // namespace platform::net
