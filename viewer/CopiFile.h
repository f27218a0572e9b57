#pragma once
// The archive extraction tool's work: copying entries of the data archive into a folder, one
// by name or a list of names from the clipboard. Names come from the user or the clipboard, so
// none may lead outside the target folder, and nothing already on disk is overwritten.

#include "platform/zip/ZipArchive.h"

#include <QString>
#include <QStringList>

namespace CopiFile {

inline const QString kNoFileName = QStringLiteral("Не указан файл для копирования!");
inline const QString kAlreadyThere = QStringLiteral("В каталоге назначения уже есть такой файл!");
inline const QString kNotInArchive = QStringLiteral("Не удалось найти указанный файл в архиве!");
inline const QString kDone = QStringLiteral("Готово!");
inline const QString kFailed = QStringLiteral("При распаковке и копировании файла произошла ошибка!");
inline const QString kClipboardEmpty = QStringLiteral("В буфере обмена ничего нет!");

// The file that name becomes inside dirTo ("\\" read as "/"); empty when dirTo is empty or not
// an existing folder, or when name is empty, absolute or holds "..".
QString TargetPath(const QString& dirTo, const QString& name);

// Copies the entry named by the trimmed name into dirTo, extracted with the archive's password
// and checked. Returns the message for the user: one of the texts above.
QString CopyEntry(const platform::zip::ZipReader& reader, const QString& fileFrom, const QString& dirTo);

// The names of a clipboard list: trimmed lines, empty ones skipped, ".htm" appended to a name
// that does not contain it.
QStringList ClipboardNames(const QString& clipboardText);

// Extracts every name of the clipboard list into dirTo; one log line per name: the name when
// it was written, or the name and the reason it was not.
QStringList ExtractClipboardList(const platform::zip::ZipReader& reader, const QString& clipboardText,
                                 const QString& dirTo);

} // namespace CopiFile
