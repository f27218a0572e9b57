/*
 * Builds the GET queries to the customs-value register, sends them and turns failures into
 * messages for the user. SelectDataFromReestrTC and ShowMinCenaFromReestrTCInEdit each make a
 * query from eight inputs and hand it to request, which finds the base address, loads extra
 * certificates if asked to and performs one GET. A failure is shown where it is found and reaches
 * the caller as an empty optional, so the caller needs no message of its own. Neither function
 * calls CheckZaprosParams; a caller that wants its inputs checked does that first.
 */
#include "tariff/register/ptSiteFun.h"

#include "foundation/BuildInfo.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "platform/net/HttpsClient.h"
#include "platform/ui/Ui.h"

#include <QByteArray>

namespace ptSiteFun {

// Read for each GET and again when the timeout message is worded, so a new value takes effect from
// the next request.
int RequestTimeoutMs = platform::net::DefaultTimeoutMs;

namespace {

// The MIME limit for a Base64 line. As 76 is divisible by 4, a cut never splits a four-character
// Base64 group.
constexpr int Base64LineLength = 76;

const QString FailedText = QStringLiteral("Не удалось получить данные из реестра таможенной стоимости: ");
// Shared by the transport status and the table check, so both kinds of cut answer read the same to
// the user.
const QString IncompleteAnswerReason = QStringLiteral("ответ сервера получен не полностью");

void fail(const QString& text) {
    platform::ui::messages().show(text, platform::ui::MsgType::Error);
}

QString reasonOf(const platform::net::HttpResult& r) {
    using platform::net::HttpStatus;
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // out a new status without a text. The return after the switch serves values outside the enum.
    switch (r.status) {
    case HttpStatus::Ok:
        return {};
    case HttpStatus::InvalidUrl:
        return QStringLiteral("неверный адрес сервиса");
    case HttpStatus::HostNotFound:
        return QStringLiteral("сервер не найден");
    case HttpStatus::ConnectionFailed:
        return QStringLiteral("не удалось соединиться с сервером");
    case HttpStatus::TlsError:
        return QStringLiteral("защищённое соединение с сервером установить не удалось");
    case HttpStatus::CertificateError:
        return QStringLiteral("защищённое соединение не установлено (сертификат сервера не подтверждён)");
    case HttpStatus::HttpError:
        return QStringLiteral("сервер ответил ошибкой %1").arg(r.httpStatusCode);
    case HttpStatus::Timeout:
        // Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2, and 1 ms gives 1 instead of
        // 0.
        return QStringLiteral("сервер не ответил за %1 с").arg((RequestTimeoutMs + 999) / 1000);
    case HttpStatus::TooLarge:
        return QStringLiteral("ответ сервера слишком велик");
    case HttpStatus::InvalidAnswer:
        return QStringLiteral("ответ сервера неверен");
    case HttpStatus::Incomplete:
        return IncompleteAnswerReason;
    case HttpStatus::NetworkError:
        return QStringLiteral("ошибка сети");
    }
    return {};
}

// What was wrong with the server's certificate, in Russian, each problem once.
QString certificateProblemsOf(const platform::net::HttpResult& r) {
    QStringList said;
    for (const QSslError::SslError e : r.certificateProblems) {
        QString text;
        switch (e) {
        case QSslError::HostNameMismatch:
            text = QStringLiteral("Сертификат выдан для другого адреса сервера.");
            break;
        case QSslError::CertificateExpired:
            text = QStringLiteral("Срок действия сертификата истёк.");
            break;
        case QSslError::CertificateNotYetValid:
            text = QStringLiteral("Срок действия сертификата ещё не начался.");
            break;
        case QSslError::CertificateRevoked:
            text = QStringLiteral("Сертификат отозван.");
            break;
        // These codes all mean that no known issuer vouches for the certificate, so they share one
        // sentence.
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            text = QStringLiteral("Сертификат выдан неизвестным удостоверяющим центром.");
            break;
        default:
            text = QStringLiteral("Сертификат не прошёл проверку.");
            break;
        }
        // Compares the finished sentence, not the code, because different codes can give the same
        // text.
        if (!said.contains(text))
            said << text;
    }
    return said.join(QStringLiteral("\r\n"));
}

// The Russian sentence, then the certificate's problems on lines of their own.
QString failureText(const QString& sentence, const platform::net::HttpResult& r) {
    const QString problems = certificateProblemsOf(r);
    const QString s = sentence + QLatin1Char('.');
    return problems.isEmpty() ? s : s + QStringLiteral("\r\n") + problems;
}

// One GET of path + query on the service; the answer text, or nothing after one message.
std::optional<QString> request(const QString& path, const QString& query) {
    QString why;
    const QString base = ReestrServiceBase(&why);
    // A bad address ends the request before any client is created; why then holds the reason.
    if (base.isEmpty()) {
        fail(FailedText + why);
        return std::nullopt;
    }
    platform::net::HttpsClient client;
    // The extra certificate file is optional. Once it is named, failing to read it stops the
    // request instead of going on without it.
    const QString caFile = qEnvironmentVariable("KORDO_REESTR_CA");
    if (!caFile.isEmpty() && !client.addCaCertificatesFromPemFile(caFile, &why)) {
        fail(FailedText + QStringLiteral("не прочитан файл сертификатов KORDO_REESTR_CA."));
        return std::nullopt;
    }
    // The values are percent-encoded already, so the joined text is parsed as encoded: a %2B stays
    // %2B and is not escaped a second time.
    const QUrl url = QUrl::fromEncoded((base + path + query).toLatin1(), QUrl::StrictMode);
    const platform::net::HttpResult r = client.get(url, RequestTimeoutMs, MaxAnswerBytes);
    if (!r.ok()) {
        fail(failureText(FailedText + reasonOf(r), r));
        return std::nullopt;
    }
    return r.body;
}

// Each pair brings its own leading ampersand, so pairs can be joined in any number and the first
// simply follows the question mark. Only the value is escaped; the key must need no escaping.
QString pair(const char* key, const QString& value) {
    return QLatin1Char('&') + QLatin1String(key) + QLatin1Char('=') + QueryValue(value);
}

} // namespace

// Encodes the UTF-8 bytes and puts CR LF between lines, not after the last: 100 encoded characters
// become lines of 76 and 24. Empty text gives an empty result.
QString ptEncode64(const QString& s) {
    const QByteArray encoded = s.toUtf8().toBase64();
    QString out;
    // Room for one two-character break per full line, which is enough in every case; an exact
    // multiple of 76 needs one break fewer.
    out.reserve(encoded.size() + encoded.size() / Base64LineLength * 2);
    for (qsizetype i = 0; i < encoded.size(); i += Base64LineLength) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        out += QString::fromLatin1(encoded.mid(i, Base64LineLength));
    }
    return out;
}

// Stops at the first problem, so the user sees one message at a time. A name of 3 or more
// characters makes the goods code optional, but a code given with it must still have length 10;
// without a name the code is required.
bool CheckZaprosParams(const QString& G33, const QString& G31Name, const QString& G15a, const QString& G34) {
    QString message;
    if (!G31Name.isEmpty()) {
        if (G31Name.size() < 3)
            message = QStringLiteral("Если в запросе указано наименование товара то оно должно содержать не "
                                     "менее 3 символов!");
        else if (!G33.isEmpty() && G33.size() != 10)
            message = QStringLiteral("Если вы указываете код товара вместе с именем товара, то код товара "
                                     "обязательно должен содержать 10 цифровых символов!");
    } else if (G33.isEmpty()) {
        message = QStringLiteral("Код товара должен быть обязательно указан!");
    } else if (G33.size() != 10) {
        message = QStringLiteral("Код товара должен содержать 10 цифровых символов!");
    }
    // The country codes are optional, and they are looked at only when nothing was wrong before.
    if (message.isEmpty() && !G15a.isEmpty() && G15a.size() != 3)
        message =
            QStringLiteral("Если вы указываете код страны отправления, то он должен содержать 3 цифровых "
                           "символа!");
    if (message.isEmpty() && !G34.isEmpty() && G34.size() != 3)
        message = QStringLiteral("Если вы указываете код страны происхождения, то он должен содержать 3 "
                                 "цифровых символа!");
    if (message.isEmpty())
        return true;
    platform::ui::showMessage(message);
    return false;
}

TInstallation InstallationValues() {
    // The values are filled in by position, so their order matters.
    return {QStringLiteral("Kordo"), QString::fromLatin1(BuildInfo::ProgramVersion),
            UGlVar::AddVersionNo + QLatin1Char('/') + UGlVar::VersDate, QStringLiteral("Linux")};
}

// The environment variable, when not blank, replaces the default host. An address that is refused
// gives an empty result, which request treats as failure; the default address is returned without
// these checks.
QString ReestrServiceBase(QString* error) {
    QString base = qEnvironmentVariable("KORDO_REESTR_URL").trimmed();
    if (base.isEmpty())
        return QStringLiteral("https://") + UComVar::RQ_ReestrHost;
    // The path is appended by plain joining, so all trailing slashes go first.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base, QUrl::StrictMode);
    // A query or fragment in the base would swallow the path appended later, so such an address is
    // refused, as is one with a user name or password.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty()) {
        // The reason is optional for the caller; a null pointer just drops it.
        if (error)
            *error = QStringLiteral("KORDO_REESTR_URL не является адресом https:// (%1)").arg(base);
        return {};
    }
    return QString::fromLatin1(url.toEncoded());
}

// Escapes everything but letters, digits and - . _ ~, so Base64 text survives the query: + becomes
// %2B, / becomes %2F, = becomes %3D and a line break %0D%0A.
QString QueryValue(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString ReestrTCQuery(const QString& In1, const QString& In2, const QString& In3, const QString& In4,
                      const QString& G33, const QString& G31Name, const QString& G15a, const QString& G34) {
    // All eight keys are sent every time, an empty input as a key with nothing after the equals
    // sign.
    return QLatin1Char('?') + pair("In1", In1) + pair("In2", In2) + pair("In3", In3) + pair("In4", In4) +
           pair("G33", G33) + pair("G31Name", G31Name.isEmpty() ? QString() : ptEncode64(G31Name)) +
           pair("G15a", G15a) + pair("G34", G34);
}

QString MinCenaQuery(const QString& CompCode1, const QString& CompCode2, const QString& CompCode3,
                     const QString& CompCode4, const QString& G33, const QString& G31Name,
                     const QString& G15a, const QString& G34) {
    // The four codes are always sent, even when empty, while each goods field below is left out
    // when empty, unlike in ReestrTCQuery.
    QString query = QLatin1Char('?') + pair("In1", CompCode1) + pair("In2", CompCode2) +
                    pair("In3", CompCode3) + pair("In4", CompCode4);
    if (!G33.isEmpty())
        query += pair("G33", G33);
    if (!G31Name.isEmpty())
        query += pair("G31Name", ptEncode64(G31Name));
    if (!G15a.isEmpty())
        query += pair("G15a", G15a);
    if (!G34.isEmpty())
        query += pair("G34", G34);
    return query;
}

// Finds the last opening table tag and reports true when no closing tag follows it. A closed table
// followed by a second one that breaks off gives true; text without a table gives false. The tags
// are matched without their final bracket, so attributes do not matter, and in either letter case.
bool EndsInsideTable(const QString& answer) {
    const qsizetype opened = answer.lastIndexOf(QLatin1String("<table"), -1, Qt::CaseInsensitive);
    return opened >= 0 && answer.indexOf(QLatin1String("</table"), opened, Qt::CaseInsensitive) < 0;
}

std::optional<QString> SelectDataFromReestrTC(const QString& In1, const QString& In2, const QString& In3,
                                              const QString& In4, const QString& G33, const QString& G31Name,
                                              const QString& G15a, const QString& G34) {
    // An empty optional means request has already shown its message, so the table check is skipped
    // and no second one appears.
    std::optional<QString> answer =
        request(ReestrTCPath, ReestrTCQuery(In1, In2, In3, In4, G33, G31Name, G15a, G34));
    // An answer whose connection closed where its length was not told ends where it was cut.
    if (answer && EndsInsideTable(*answer)) {
        fail(FailedText + IncompleteAnswerReason + QLatin1Char('.'));
        return std::nullopt;
    }
    return answer;
}

std::optional<QString> ShowMinCenaFromReestrTCInEdit(const QString& CompCode1, const QString& CompCode2,
                                                     const QString& CompCode3, const QString& CompCode4,
                                                     const QString& G33, const QString& G31Name,
                                                     const QString& G15a, const QString& G34) {
    // On failure both the message and the empty result come from request.
    return request(MinCenaPath,
                   MinCenaQuery(CompCode1, CompCode2, CompCode3, CompCode4, G33, G31Name, G15a, G34));
}

} // namespace ptSiteFun
