#include "foundation/DamagedData.h"

#include "foundation/UGlVar.h"

#include <QFileInfo>

namespace DamagedData {

QString DataArchiveName() {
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

} // namespace DamagedData
