#pragma once
// Viewing histories of the viewers. An item is a name alone, or a name, "=" and the viewer's
// vertical position. Items are only appended; the index points at the item shown.

#include "foundation/TStringList.h"

#include <QString>

namespace viewer {

// The text before the first "=", trimmed; the whole item when it has none.
QString GetFileNameFromShowHistoryItems(const QString& item);
// The text after the first "=", trimmed, as a decimal integer; 0 without "=" or a number.
int GetSrcPosFromShowHistoryItems(const QString& item);
// From the first "#" to the end, "#" included; empty when there is none.
QString GetInRefNameFromShowHistoryItems(const QString& href);

// One history list with its index (the main viewer's, or the one the extra windows share).
class ShowHistory {
public:
    ShowHistory(TStringList& items, int& index) : items_(items), index_(index) {}

    const TStringList& items() const { return items_; }
    int index() const { return index_; }
    // Appends an item and makes it the current one.
    void Append(const QString& item);
    // Appends name + "=" + position, unless name is empty.
    void AppendPosition(const QString& name, int position);
    // Gives the item at index the position, when the item still reads `item`; false when the list
    // has changed there since.
    bool SetPosition(int index, const QString& item, int position);
    // Makes the last item the current one (index 0 for an empty list).
    void IndexToLast() { index_ = items_.Count() > 0 ? items_.Count() - 1 : 0; }
    bool CanBack() const { return items_.Count() > 0 && index_ >= 1; }
    bool CanNext() const { return items_.Count() > 0 && index_ < items_.Count() - 1; }
    bool CanClear() const { return items_.Count() > 0; }
    // Moves the index one back or forward and returns the item now current.
    QString Back();
    QString Next();
    // Empties the list; the document shown, when there is one, stays as its only item.
    void Clear(const QString& currShowFile);

private:
    TStringList& items_;
    int& index_;
};

// When name is not empty and differs from storedName, storedName becomes name and
// storedSource the source just loaded.
void ApplyStoredSourceRule(const QString& name, const QString& source, QString& storedName,
                           QString& storedSource);

// Adds a searched text to a search history unless it is there already (letter case ignored).
void AddToTextSearchHistory(TStringList& history, const QString& text);

// "Строкa "text" не найденa!" (the last letters are Latin), the message of a failed search.
QString NotFoundMessage(const QString& text);
inline const QString kNoSearchTextMessage = QStringLiteral("Не задана строка для поиска в тексте документа!");
inline const QString kHistoryLoadError =
    QStringLiteral("Ошибка при загрузке файла из списка истории просмотров пользователя!");

} // namespace viewer
