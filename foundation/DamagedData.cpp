/*
 * Builds the user-visible Russian texts about a data archive that cannot be used. The fault
 * functions return sentence fragments without a final full stop; the caller collects them in a
 * list, and DamagedDataMessage joins them into one message. The oversized-entry text is a complete
 * message and does not go through that list.
 */
#include "foundation/DamagedData.h"

#include "foundation/UGlVar.h"

#include <QFileInfo>

namespace DamagedData {

QString DataArchiveName() {
    // Only the last path component is kept, so the message never shows the folder. An unset path
    // gives an empty name and therefore the fallback.
    const QString name = QFileInfo(UGlVar::RqDataFile).fileName();
    return name.isEmpty() ? QStringLiteral("Data.001") : name;
}

QString DamagedDataMessage(const QString& archiveName, const QStringList& faults) {
    return QStringLiteral("Архив данных ") + archiveName + QStringLiteral(" повреждён: ") +
           faults.join(QStringLiteral("; ")) + QStringLiteral(".\r\nПереустановите набор данных программы.");
}

QString DamagedDataMessage(const QStringList& faults) {
    return DamagedDataMessage(DataArchiveName(), faults);
}

QString DamagedEntryFault(const QString& entry) {
    return QStringLiteral("не читается ") + entry;
}

QString MissingEntryFault(const QString& entry, const QString& unsafe) {
    return QStringLiteral("нет ") + entry + QStringLiteral(", зато есть элемент с недопустимым именем ") +
           unsafe;
}

QString DirectoryFault() {
    return QStringLiteral("не читается его оглавление");
}

QString DuplicateEntryFault(const QString& entry) {
    return QStringLiteral("имя ") + entry + QStringLiteral(" встречается в нём дважды");
}

QString TooLargeEntryMessage(const QString& entry, qint64 size, qint64 limit) {
    constexpr qint64 mb = 1024 * 1024;
    // Integer division drops the remainder, so any remainder adds one: 1048576 bytes give 1,
    // 1048577 give 2. With a limit of whole megabytes, an entry one byte over it is thus shown as
    // larger than the limit.
    const auto megabytes = [](qint64 bytes) { return QString::number(bytes / mb + (bytes % mb ? 1 : 0)); };
    return QStringLiteral("Файл ") + entry + QStringLiteral(" в архиве данных ") + DataArchiveName() +
           QStringLiteral(" слишком велик (") + megabytes(size) +
           QStringLiteral(" МБ): программа читает файлы не больше ") + megabytes(limit) +
           QStringLiteral(" МБ.");
}

} // namespace DamagedData
