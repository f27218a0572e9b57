// The register stand-in as a program, for runs of the whole program against it: prints
// "URL=<base address>" and "CA=<authority PEM file>", then one "REQUEST <target>" line per request,
// and serves until it is ended.
//   reestr-test-server [utf8|cp1251|500|404|slow]
//   reestr-test-server file PATH     answers every request with the bytes of PATH, as UTF-8 HTML

#include "tests/common/ReestrTestServer.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    KordoTest::ReestrTestServer server;
    const QString variant = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("utf8");
    using V = KordoTest::ReestrTestServer::Variant;
    const QList<std::pair<QString, V>> variants = {{QStringLiteral("utf8"), V::Utf8},
                                                   {QStringLiteral("cp1251"), V::Windows1251},
                                                   {QStringLiteral("500"), V::Status500},
                                                   {QStringLiteral("404"), V::Status404},
                                                   {QStringLiteral("slow"), V::Slow}};
    bool known = false;
    if (variant == QStringLiteral("file") && argc > 2) {
        QFile answer(QString::fromLocal8Bit(argv[2]));
        if (!answer.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        server.variant = V::Given;
        server.given = KordoTest::HttpReply{"200 OK", "text/html; charset=utf-8", answer.readAll(), {}};
        known = true;
    }
    for (const auto& [name, v] : variants) {
        if (name == variant) {
            server.variant = v;
            known = true;
        }
    }
    if (!known) {
        std::fprintf(stderr, "usage: reestr-test-server [utf8|cp1251|500|404|slow] | file PATH\n");
        return 2;
    }
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "cannot start: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("URL=%s\nCA=%s\n", qPrintable(server.baseUrl()), qPrintable(server.caFile()));
    std::fflush(stdout);
    server.onRequest = [](const QByteArray& target) {
        std::printf("REQUEST %s\n", target.constData());
        std::fflush(stdout);
    };
    return QCoreApplication::exec();
}
