/*
 * Packs and unpacks the request and reply frames: a four-byte tag, then 32-bit fields at fixed
 * offsets that encoder and decoder must agree on. Decoding a request stops at its header and does
 * not judge cbData, so the limit on it is the caller's to apply.
 */
#include "platform/ipc/CopyDataFrame.h"

#include <QtEndian>

namespace platform::ipc {

namespace {
constexpr char RequestMagic[4] = {'K', 'C', 'D', '1'};
constexpr char ReplyMagic[4] = {'K', 'C', 'R', '1'};

void appendLe32(QByteArray& out, quint32 value) {
    char buf[4];
    qToLittleEndian<quint32>(value, buf);
    out.append(buf, 4);
}

// Does not check bounds, so both decoders test the length before calling it.
quint32 readLe32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
} // namespace

QByteArray encodeRequest(qint32 dwData, const QByteArray& data) {
    QByteArray out;
    out.reserve(RequestHeaderSize + data.size());
    out.append(RequestMagic, 4);
    // The cast keeps the bits: -1 travels as FF FF FF FF and is -1 again after decoding.
    appendLe32(out, static_cast<quint32>(dwData));
    appendLe32(out, static_cast<quint32>(data.size()));
    out.append(data);
    return out;
}

std::optional<RequestHeader> decodeRequestHeader(const QByteArray& bytes) {
    if (bytes.size() < RequestHeaderSize || !bytes.startsWith(QByteArray::fromRawData(RequestMagic, 4)))
        return std::nullopt;
    RequestHeader header;
    header.dwData = static_cast<qint32>(readLe32(bytes, 4));
    header.cbData = readLe32(bytes, 8);
    return header;
}

QByteArray encodeReply(qint32 result) {
    QByteArray out(ReplyMagic, 4);
    appendLe32(out, static_cast<quint32>(result));
    return out;
}

std::optional<qint32> decodeReply(const QByteArray& bytes) {
    if (bytes.size() != ReplySize || !bytes.startsWith(QByteArray::fromRawData(ReplyMagic, 4)))
        return std::nullopt;
    return static_cast<qint32>(readLe32(bytes, 4));
}

} // namespace platform::ipc
