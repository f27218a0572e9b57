#pragma once
// The reason of a failed file operation for a message in Russian. The message itself names the
// file; the reason follows it, and the system's own text, when there is one, comes last.

#include <QString>

namespace platform::io {

// The reason in Russian for the error number (errno) of the failed call: "нет прав доступа",
// "на диске нет места", ...; "причина неизвестна" for 0.
QString ReasonInRussian(int errorNumber);

// "Причина: <reason>." and, on the next line, "Сообщение системы: <systemText>" when the system
// gave a text.
QString FailureReason(int errorNumber, const QString& systemText = {});

// A message for a file that could not be used: `lead` (which names the file), then the reason
// and the system's text on their own lines.
QString FileFailureMessage(const QString& lead, int errorNumber, const QString& systemText = {});

} // namespace platform::io
