#pragma once
// Whether a server's certificate names the host that was asked for. A certificate that carries
// subject alternative names is checked against them alone, never against its common name
// (RFC 6125); one without them is left to the TLS layer's own check.

#include <QSslCertificate>
#include <QString>

namespace platform::net {

// False when the certificate has subject alternative names (DNS or IP address) and none of them
// names host; true otherwise. A DNS name matches without regard to letter case, and a "*" may
// stand for the whole left-most label of a name of three labels or more; an IP address host is
// matched by IP address entries only.
bool alternativeNamesAllow(const QSslCertificate& certificate, const QString& host);

} // namespace platform::net
