/*
 * Checks a host against a certificate's alternative names: an IP address is compared with the
 * address entries, any other host, in its lower-case ASCII form, with the DNS entries.
 */
#include "platform/net/HostNames.h"

#include <QHostAddress>
#include <QUrl>

namespace platform::net {

namespace {

bool dnsNameMatches(const QString& pattern, const QString& host) {
    const QString p = pattern.toLower();
    if (!p.startsWith(QLatin1String("*.")))
        return p == host;
    if (p.count(QLatin1Char('.')) < 2) // "*.com": too wide
        return false;
    const qsizetype dot = host.indexOf(QLatin1Char('.'));
    // For "*.example.org", the host "a.example.org" leaves ".example.org" and matches, while
    // "a.b.example.org" leaves ".b.example.org" and does not: the star covers one label.
    return dot > 0 && host.mid(dot) == p.mid(1);
}

} // namespace

bool alternativeNamesAllow(const QSslCertificate& certificate, const QString& host) {
    const auto names = certificate.subjectAlternativeNames();
    const QList<QString> dns = names.values(QSsl::DnsEntry);
    const QList<QString> ips = names.values(QSsl::IpAddressEntry);
    if (dns.isEmpty() && ips.isEmpty())
        return true;
    const QHostAddress address(host);
    if (!address.isNull()) {
        for (const QString& ip : ips)
            if (QHostAddress(ip).isEqual(address))
                return true;
        return false;
    }
    // Certificates carry international names in their "xn--" form, so the host is brought to it
    // too.
    const QString ace = QString::fromLatin1(QUrl::toAce(host)).toLower();
    for (const QString& name : dns)
        if (dnsNameMatches(name, ace))
            return true;
    return false;
}

} // namespace platform::net
