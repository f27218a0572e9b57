/*
 * Undoes an HTTP body's content encoding under a size bound: decodeContent picks the zlib format
 * from the encoding's name, and inflateWith feeds the whole body through one stream, chunk by
 * chunk. The output is set only when the result is Ok, so a caller has to look at the returned
 * value first.
 */
#include "platform/net/ContentDecoding.h"

#include <zlib.h>

namespace platform::net {

namespace {

// windowBits: 15 + 32 reads a zlib or gzip header, -15 raw deflate.
Inflated inflateWith(const QByteArray& body, int windowBits, qint64 maxSize, QByteArray* out) {
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        return Inflated::Invalid;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    z.avail_in = uInt(body.size());
    QByteArray result;
    constexpr qint64 Chunk = 64 * 1024;
    Inflated outcome = Inflated::Invalid;
    for (;;) {
        // With maxSize 100000 the first round offers 65536 bytes and the second 34465, so a longer
        // stream stops at 100001. The loop goes on only with maxSize bytes or fewer held, which
        // keeps room at 1 or more.
        const qint64 room = maxSize + 1 - result.size(); // one byte more tells "too large"
        const qint64 step = qMin(Chunk, room);
        const qsizetype at = result.size();
        result.resize(at + step);
        z.next_out = reinterpret_cast<Bytef*>(result.data() + at);
        z.avail_out = uInt(step);
        const int rc = inflate(&z, Z_NO_FLUSH);
        result.resize(at + (step - qint64(z.avail_out)));
        if (result.size() > maxSize) {
            outcome = Inflated::TooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            outcome = z.avail_in == 0 ? Inflated::Ok : Inflated::Invalid;
            break;
        }
        // Input used up with output space to spare means the stream lacks its end; with the output
        // full, inflate may still have bytes for the next round.
        if (rc != Z_OK || (z.avail_in == 0 && z.avail_out != 0)) {
            outcome = Inflated::Invalid; // damaged, or cut short
            break;
        }
    }
    inflateEnd(&z);
    if (outcome == Inflated::Ok)
        *out = std::move(result);
    return outcome;
}

} // namespace

Inflated decodeContent(const QByteArray& body, const QByteArray& contentEncoding, qint64 maxSize,
                       QByteArray* out) {
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity") {
        if (body.size() > maxSize)
            return Inflated::TooLarge;
        *out = body;
        return Inflated::Ok;
    }
    if (encoding == "gzip" || encoding == "x-gzip")
        return inflateWith(body, 15 + 32, maxSize, out);
    if (encoding == "deflate") {
        // Servers send zlib-wrapped data under this name, a few send raw deflate.
        const Inflated wrapped = inflateWith(body, 15 + 32, maxSize, out);
        // Only Invalid leads to the raw attempt; TooLarge is final.
        return wrapped == Inflated::Invalid ? inflateWith(body, -15, maxSize, out) : wrapped;
    }
    return Inflated::Invalid;
}

} // namespace platform::net
