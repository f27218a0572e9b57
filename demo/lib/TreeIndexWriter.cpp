/*
 * Checks a list of tree lines and derives index lists from it. The tree is implied by order and
 * level alone: a line's descendants are the deeper lines that directly follow it. Fields are
 * parsed by KordoFun, and level1 and idx1 only convert the list types around its builders. The
 * functions do not call validateHolder themselves.
 */
#include "demo/lib/TreeIndexWriter.h"

#include "foundation/KordoConst.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/SysUtils.h"

#include <QSet>

namespace TreeIndexWriter {

namespace {

// A field of a holder line as a whole number, read as the program reads it; -1 when it is none.
int wholeNumber(const QString& field) {
    // Negative numbers come back unchanged, so callers test for less than zero and not just for
    // -1.
    int v = 0;
    return SysUtils::TryStrToInt(field, v) ? v : -1;
}

TStringList toList(const QStringList& lines) {
    TStringList out;
    for (const QString& line : lines)
        out.Add(line);
    return out;
}

} // namespace

int lineLevel(const QString& line) {
    return KordoFun::GetNodeLevel(line);
}

int lineNodeId(const QString& line) {
    // The call needs these output arguments; only its return value is used here.
    int pos5 = 0;
    int pos6 = 0;
    QString text;
    return wholeNumber(KordoFun::GetNodeID(line, pos5, text, pos6));
}

QString validateHolder(const QStringList& holder) {
    QSet<int> ids;
    // Starting at 0 forces the first line to level 1. After level 2 the next line may be 1, 2 or
    // 3, but not 4.
    int prevLevel = 0;
    for (int i = 0; i < holder.size(); ++i) {
        const QString& line = holder.at(i);
        const QString where = QStringLiteral("line %1 \"%2\": ").arg(i + 1).arg(line);
        if (line.count(QLatin1Char('|')) < 6)
            return where + QStringLiteral("fewer than six separators");
        const int level = lineLevel(line);
        if (level < 1 || level > prevLevel + 1)
            return where + QStringLiteral("level must be 1 to %1").arg(prevLevel + 1);
        if (wholeNumber(KordoFun::HolderField(line, KordoConst::KindRazdNo)) < 0)
            return where + QStringLiteral("kind is not a whole number");
        const int id = lineNodeId(line);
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

// first must be a valid index. For levels 1, 2, 3, 2, 1 and first 0 the result is 3; a line
// without children gives first itself.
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
        // The scan stops at the first match, and the index written is zero-based.
        for (int i = 0; i < holder.size() && first < 0; ++i)
            if (lineNodeId(holder.at(i)) == s.nodeId)
                first = i;
        if (first < 0) {
            error = QStringLiteral("no holder line has the node identifier %1").arg(s.nodeId);
            return false;
        }
        out << s.startName + QLatin1Char('=') + QString::number(first);
        // With startName "5" and endName "6", a folder at index 0 whose subtree ends at 3 gives
        // "5=0" and "6=3".
        if (!s.endName.isEmpty())
            out << s.endName + QLatin1Char('=') + QString::number(subtreeEnd(holder, first));
    }
    return true;
}

} // namespace TreeIndexWriter
