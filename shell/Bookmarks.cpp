/*
 * Keeps bookmarks as plain text lines in a list the caller passes in; AddBookMark writes the line
 * format that BookMarkNodeID reads back.
 */
#include "shell/Bookmarks.h"

#include "foundation/SysUtils.h"
#include "foundation/ptStrFun.h"

namespace Bookmarks {

AddResult AddBookMark(TStringList& list, const QString& name, const QString& nodeText, int nodeID) {
    const QString n = SysUtils::Trim(name);
    if (n.isEmpty())
        return AddResult::EmptyName;
    if (ptStrFun::FindNameInStringList(list, n))
        return AddResult::Duplicate;
    // Name Root, text A|B and identifier 7 give Root=A|B|7; the identifier goes last so that
    // BookMarkNodeID can cut at the last separator.
    list.Add(n + QLatin1Char('=') + nodeText + QLatin1Char('|') + QString::number(nodeID));
    return AddResult::Added;
}

QStringList BookMarkNames(const TStringList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Names(i);
    return out;
}

bool BookMarkNodeID(const QString& line, int& nodeID) {
    const qsizetype p = line.lastIndexOf(QLatin1Char('|'));
    if (p < 0)
        return false;
    bool ok = false;
    const int id = SysUtils::Trim(line.mid(p + 1)).toInt(&ok);
    // On failure nodeID keeps the caller's value.
    if (ok)
        nodeID = id;
    return ok;
}

bool DeleteBookMark(TStringList& list, const QString& name) {
    const int i = list.IndexOfName(name);
    if (i < 0)
        return false;
    list.Delete(i);
    return true;
}

} // namespace Bookmarks
