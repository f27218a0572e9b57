#pragma once
// Entry names of ZIP archives: how stored names are decoded, how they are compared, and which
// names may be turned into a file path below a target folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::zip {

// Decodes a stored entry name: UTF-8 when the bytes are valid UTF-8 (flagged or not), otherwise
// the DOS Cyrillic code page (866) that Windows archivers use for names without the UTF-8 flag.
QString decodeEntryName(const QByteArray& raw);

// The key under which names are compared: "\\" taken as "/", letter case folded.
QString entryLookupKey(const QString& name);

// Splits an entry name into path components when it is safe to create below a folder: not
// empty, not absolute, no drive letter or other ":", no "." or ".." component, no empty
// component (so no trailing separator), no control character. "/" and "\\" both separate.
// std::nullopt for an unsafe name.
std::optional<QStringList> safeRelativeComponents(const QString& name);

} // namespace platform::zip
