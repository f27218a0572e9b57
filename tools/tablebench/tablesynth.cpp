// Writes a synthetic dated table for the compile-time benchmark: tablesynth <rows> <out.json>.
// The rows are made up and never enter data/.

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

// Builds the whole table in memory as JSON and writes it in one go. Each field is computed from
// the row index alone, so the same row count gives the same rows on every run. The arguments are
// checked first, then the rows are made, wrapped in an object with the table's name and kind, and
// saved; bad usage returns 2 and a failed write 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int count = args.size() == 3 ? args[1].toInt(&ok) : 0;
    // With a wrong argument count ok stays false and args[1] is never read.
    if (!ok || count <= 0) {
        std::fprintf(stderr, "usage: tablesynth <rows> <out.json>\n");
        return 2;
    }
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        // Row 1 gives 100000 + 7919 = 107919, so its range runs from 107919 to 1079199999.
        const QString min = QStringLiteral("%1").arg(100000 + (i * 7919) % 899999, 6, 10, QLatin1Char('0'));
        rows.append(QJsonArray{
            QStringLiteral("%1.%2.20%3")
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                .arg(10 + i % 15),
            i % 3 == 0 ? QStringLiteral("01.01.2100") : QStringLiteral("31.12.2026"), min,
            min + QStringLiteral("9999"),
            i % 4 == 0 ? QString()
                       : QStringLiteral("Синтетическая строка № %1 для замера времени сборки").arg(i)});
    }
    const QJsonObject table{{QStringLiteral("table"), QStringLiteral("Bench.ArrSynthetic")},
                            {QStringLiteral("kind"), QStringLiteral("dated")},
                            {QStringLiteral("named_rows"), count},
                            {QStringLiteral("rows"), rows}};
    QFile f(args[2]);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(table).toJson()) < 0) {
        std::fprintf(stderr, "tablesynth: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
