#pragma once
// The text carried by a copy-data message: 8-bit Windows-1251 bytes ending in a zero byte.

#include <QByteArray>
#include <QString>

namespace platform::ipc {

// The text in Windows-1251 followed by one zero byte. Characters without a Windows-1251 form
// become "?". An embedded U+0000 ends the text for the receiver, as it would on the wire.
QByteArray toAnsiZ(const QString& text);

// The bytes up to the first zero byte (all of them when there is none), read as Windows-1251.
QString fromAnsiZ(const QByteArray& bytes);

} // namespace platform::ipc
