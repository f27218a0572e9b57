#include "demo/lib/TreeIndexWriter.h"

#include "foundation/KordoFunHolder.h"

#include <QSet>

namespace TreeIndexWriter {

namespace {

bool field(const QString& line, int no, QString& out) {
    const QStringList parts = line.split(QLatin1Char('|'));
    if (parts.size() < 7 || no < 0 || no > 6)
        return false;
    out = no == 6 ? parts.mid(6).join(QLatin1Char('|')) : parts.at(no);
    return true;
}

int intField(const QString& line, int no) {
    QString s;
    if (!field(line, no, s))
        return -1;
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : -1;
}

TStringList toList(const QStringList& lines) {
    TStringList out;
    for (const QString& line : lines)
        out.Add(line);
    return out;
}

} // namespace

int lineLevel(const QString& line) {
    bool ok = false;
    const int v = line.section(QLatin1Char('|'), 0, 0).toInt(&ok);
    return ok && line.contains(QLatin1Char('|')) ? v : -1;
}

int lineNodeId(const QString& line) {
    return intField(line, 5);
}

QString validateHolder(const QStringList& holder) {
    QSet<int> ids;
    int prevLevel = 0;
    for (int i = 0; i < holder.size(); ++i) {
        const QString& line = holder.at(i);
        const QString where = QStringLiteral("line %1 \"%2\": ").arg(i + 1).arg(line);
        if (line.count(QLatin1Char('|')) < 6)
            return where + QStringLiteral("fewer than six separators");
        const int level = intField(line, 0);
        if (level < 1 || level > prevLevel + 1)
            return where + QStringLiteral("level must be 1 to %1").arg(prevLevel + 1);
        if (intField(line, 1) < 0)
            return where + QStringLiteral("kind is not a whole number");
        const int id = intField(line, 5);
        if (id < 0)
            return where + QStringLiteral("node identifier is not a whole number");
        if (ids.contains(id))
            return where + QStringLiteral("node identifier %1 is used twice").arg(id);
        ids.insert(id);
        prevLevel = level;
    }
    return {};
}

QStringList level1(const QStringList& holder) {
    return KordoFun::BuildLevel1(toList(holder)).ToQStringList();
}

QStringList idx1(const QStringList& holder) {
    return KordoFun::BuildIdx1(toList(holder)).ToQStringList();
}

int subtreeEnd(const QStringList& holder, int first) {
    const int level = lineLevel(holder.at(first));
    int last = first;
    for (int j = first + 1; j < holder.size() && lineLevel(holder.at(j)) > level; ++j)
        last = j;
    return last;
}

bool stv(const QStringList& holder, const QList<Section>& sections, QStringList& out, QString& error) {
    out.clear();
    for (const Section& s : sections) {
        int first = -1;
        for (int i = 0; i < holder.size() && first < 0; ++i)
            if (lineNodeId(holder.at(i)) == s.nodeId)
                first = i;
        if (first < 0) {
            error = QStringLiteral("no holder line has the node identifier %1").arg(s.nodeId);
            return false;
        }
        out << s.startName + QLatin1Char('=') + QString::number(first);
        if (!s.endName.isEmpty())
            out << s.endName + QLatin1Char('=') + QString::number(subtreeEnd(holder, first));
    }
    return true;
}

} // namespace TreeIndexWriter
