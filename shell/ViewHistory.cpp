/*
 * Builds and takes apart history entries and steps through the history list. HistPrev and HistNext
 * leave the move to MoveToEntry, which reads the identifier and calls the caller's moveTo; the
 * position changes only after that call succeeds. Index 0 is the newest entry, so a smaller index
 * means a newer node.
 */
#include "shell/ViewHistory.h"

#include "foundation/KordoConst.h"
#include "foundation/KordoType.h"
#include "platform/ui/Ui.h"

namespace ViewHistory {

QString MakeEntry(const QString& nodeText, int nodeID) {
    return nodeText + QLatin1Char('=') + QString::number(nodeID);
}

QString EntryText(const QString& entry) {
    // MakeEntry turns "a=b" and 5 into "a=b=5"; cutting at the last sign gives "a=b" back. An
    // entry without the sign is all text.
    const qsizetype p = entry.lastIndexOf(QLatin1Char('='));
    return p < 0 ? entry : entry.left(p);
}

bool EntryNodeID(const QString& entry, int& nodeID) {
    const qsizetype p = entry.lastIndexOf(QLatin1Char('='));
    if (p < 0)
        return false;
    bool ok = false;
    const int id = entry.mid(p + 1).trimmed().toInt(&ok);
    // On failure nodeID keeps the caller's value.
    if (ok)
        nodeID = id;
    return ok;
}

QString UnreadableEntryMessage(const QString& entry) {
    return QStringLiteral("Ошибка! Не удалось прочитать идентификатор узла в элементе списка истории:\r\n") +
           entry + QStringLiteral("\r\nОперация перехода к элементу списка истории не может быть выполнена!");
}

bool MoveToEntry(const TStringList& history, int index, const MoveTo& moveTo) {
    if (index < 0 || index >= history.Count() || !moveTo)
        return false;
    int id = 0;
    if (!EntryNodeID(history[index], id)) {
        platform::ui::showMessage(UnreadableEntryMessage(history[index]));
        return false;
    }
    return moveTo(id);
}

void HistPrev(const TStringList& history, int& currItemNo, const MoveTo& moveTo) {
    if (currItemNo == -1)
        currItemNo = 0;
    // At position 0 there is nothing newer, so nothing is visited.
    if (currItemNo > 0 && currItemNo < history.Count() && MoveToEntry(history, currItemNo - 1, moveTo))
        --currItemNo;
}

void HistNext(const TStringList& history, int& currItemNo, const MoveTo& moveTo) {
    if (currItemNo < history.Count() - 1 && MoveToEntry(history, currItemNo + 1, moveTo))
        ++currItemNo;
}

QString MyFolderLine(const QString& fileName, const QString& kodTnved, const QString& kodDei, int nodeID,
                     const QString& text) {
    const QString& r = KordoConst::Razdelitel;
    return QStringLiteral("2") + r + QString::number(KordoType::nkMyDoc) + r + fileName + r + kodTnved + r +
           kodDei + r + QString::number(nodeID) + r + text;
}

} // namespace ViewHistory
