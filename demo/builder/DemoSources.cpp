/*
 * Reads small text sources strictly: the whole file is loaded, decoded and split into lines, and a
 * table's lines are split again at tabs. readTable builds on readLines, so tables share its
 * decoding and comment handling. Failures leave through fail as std::runtime_error.
 */
#include "demo/builder/DemoSources.h"

#include <QFile>
#include <QStringDecoder>
#include <stdexcept>

namespace DemoSources {

namespace {
[[noreturn]] void fail(const QString& msg) {
    throw std::runtime_error(msg.toStdString());
}
} // namespace

QStringList readLines(const QString& path, bool skipComments) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    // A stateful decoder is used because it remembers malformed bytes; QString::fromUtf8 would
    // quietly put replacement characters in their place.
    QStringDecoder dec(QStringDecoder::Utf8);
    const QString text = dec(f.readAll());
    if (dec.hasError())
        fail(QStringLiteral("%1 is not valid UTF-8").arg(path));
    QStringList lines =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    // A final newline makes split yield an empty last piece: "a\nb\n" becomes "a", "b", "".
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (skipComments)
        lines.removeIf([](const QString& l) { return l.startsWith(QLatin1Char('#')); });
    return lines;
}

// The match is exact and case-sensitive; with repeated names the first column wins.
int Table::column(const QString& name) const {
    const int i = static_cast<int>(columns.indexOf(name));
    if (i < 0)
        fail(QStringLiteral("table has no column %1").arg(name));
    return i;
}

Table readTable(const QString& path) {
    const QStringList lines = readLines(path, true);
    if (lines.isEmpty())
        fail(QStringLiteral("%1 has no header row").arg(path));
    Table t;
    t.columns = lines.first().split(QLatin1Char('\t'));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        if (cells.size() != t.columns.size())
            fail(QStringLiteral("%1, row %2: %3 cells, %4 expected")
                     .arg(path)
                     .arg(i + 1)
                     .arg(cells.size())
                     .arg(t.columns.size()));
        t.rows << cells;
    }
    return t;
}

} // namespace DemoSources
