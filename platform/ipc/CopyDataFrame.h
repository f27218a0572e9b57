#pragma once
// The bytes that travel over the local socket in place of a WM_COPYDATA message.
// Request: "KCD1", dwData (int32), cbData (uint32), then cbData bytes. Reply: "KCR1", result (int32).
// Integers are little-endian. One request and one reply per connection.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace platform::ipc {

// Largest cbData a server accepts and a sender sends.
inline constexpr qint64 MaxCopyDataSize = 1024 * 1024;

inline constexpr qint64 RequestHeaderSize = 12;
inline constexpr qint64 ReplySize = 8;

struct RequestHeader {
    qint32 dwData = 0;
    quint32 cbData = 0;
};

QByteArray encodeRequest(qint32 dwData, const QByteArray& data);
// The header at the start of bytes (at least RequestHeaderSize of them); nothing when the magic is wrong.
std::optional<RequestHeader> decodeRequestHeader(const QByteArray& bytes);

QByteArray encodeReply(qint32 result);
// The result carried by a reply of exactly ReplySize bytes; nothing when it is malformed.
std::optional<qint32> decodeReply(const QByteArray& bytes);

} // namespace platform::ipc
