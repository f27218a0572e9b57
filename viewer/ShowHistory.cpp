/*
 * Keeps the viewing history as "name=position" strings with a current index. The free functions
 * take such an item apart, and the class builds it with the same "=". Append, Back, Next and Clear
 * move the index, while SetPosition rewrites an item in place.
 */
#include "viewer/ShowHistory.h"

#include "foundation/SysUtils.h"

namespace viewer {

// The first "=" splits: "a.htm=120" gives "a.htm". An item without one comes back whole and
// untrimmed.
QString GetFileNameFromShowHistoryItems(const QString& item) {
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    return eq < 0 ? item : SysUtils::Trim(item.left(eq));
}

int GetSrcPosFromShowHistoryItems(const QString& item) {
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    if (eq < 0)
        return 0;
    bool ok = false;
    const int v = SysUtils::Trim(item.mid(eq + 1)).toInt(&ok, 10);
    return ok ? v : 0;
}

QString GetInRefNameFromShowHistoryItems(const QString& href) {
    const qsizetype h = href.indexOf(QLatin1Char('#'));
    // The "#" stays in the result: "a.htm#p2" gives "#p2".
    return h < 0 ? QString() : href.mid(h);
}

void ShowHistory::Append(const QString& item) {
    // Entries after the current one are kept; the new item becomes current, wherever the index
    // stood.
    items_.Add(item);
    index_ = items_.Count() - 1;
}

void ShowHistory::AppendPosition(const QString& name, int position) {
    if (!name.isEmpty())
        Append(name + QLatin1Char('=') + QString::number(position));
}

bool ShowHistory::SetPosition(int index, const QString& item, int position) {
    // The text is compared too, because the index may by now hold another entry, for instance
    // after Clear.
    if (index < 0 || index >= items_.Count() || items_[index] != item)
        return false;
    items_.SetStrings(index,
                      GetFileNameFromShowHistoryItems(item) + QLatin1Char('=') + QString::number(position));
    return true;
}

QString ShowHistory::Back() {
    if (!CanBack())
        return {};
    --index_;
    return items_[index_];
}

QString ShowHistory::Next() {
    if (!CanNext())
        return {};
    ++index_;
    return items_[index_];
}

void ShowHistory::Clear(const QString& currShowFile) {
    items_.Clear();
    index_ = 0;
    if (!currShowFile.isEmpty())
        items_.Add(currShowFile);
}

void ApplyStoredSourceRule(const QString& name, const QString& source, QString& storedName,
                           QString& storedSource) {
    // While the name is unchanged the stored source stays, even if source differs.
    if (!name.isEmpty() && name != storedName) {
        storedName = name;
        storedSource = source;
    }
}

void AddToTextSearchHistory(TStringList& history, const QString& text) {
    // The spelling stored first wins: "Abc" keeps a later "abc" out.
    for (int i = 0; i < history.Count(); ++i)
        if (history[i].compare(text, Qt::CaseInsensitive) == 0)
            return;
    history.Add(text);
}

QString NotFoundMessage(const QString& text) {
    return QStringLiteral("Строкa") + QLatin1Char(' ') + QLatin1Char('"') + text + QLatin1Char('"') +
           QLatin1Char(' ') + QStringLiteral("не найденa!");
}

} // namespace viewer
