#pragma once
// The one message of a damaged data archive: the archive's file name, what is damaged in it, and
// that the data set must be installed again. The start-up and the viewers say it alike. An entry
// refused for its size is no damage: it has a message of its own.

#include <QString>
#include <QStringList>

namespace DamagedData {

// The file name of the data archive (UGlVar::RqDataFile), "Data.001" before it is set.
QString DataArchiveName();

// "Архив данных <archive> повреждён: <faults joined by "; ">.\r\nПереустановите набор данных программы."
QString DamagedDataMessage(const QString& archiveName, const QStringList& faults);
// The same for the data archive of this run.
QString DamagedDataMessage(const QStringList& faults);

// Lines of that message.
// An entry that is there but cannot be read whole (bytes, size or password do not check).
QString DamagedEntryFault(const QString& entry);
// An entry that is not there while the archive holds names no data set has (unsafe is one of them).
QString MissingEntryFault(const QString& entry, const QString& unsafe);
// The archive's table of contents cannot be read, or it names an entry more than once.
QString DirectoryFault();
QString DuplicateEntryFault(const QString& entry);

// "Файл <entry> в архиве данных <archive> слишком велик (<size> МБ): программа читает файлы не
// больше <limit> МБ." Sizes in bytes, said in whole megabytes rounded up.
QString TooLargeEntryMessage(const QString& entry, qint64 size, qint64 limit);

} // namespace DamagedData
