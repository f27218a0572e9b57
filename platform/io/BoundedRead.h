#pragma once
// Reading a whole file that may be larger than the program is willing to hold.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace platform::io {

enum class ReadOutcome {
    Read,     // the whole content is in `out`
    TooLarge, // the file holds more than the limit; `out` is empty
    Failed,   // a read error; `out` is empty
};

// Reads everything that remains in the open device, never more than `limit` bytes. A device of
// known size is read in one piece of that size and one byte more, which shows its end; a device
// without one (or a file that grew while it was read) in chunks, the buffer growing with what
// the device really holds. So a small file costs a small buffer whatever the limit. Inline, so
// that the other platform layers use it without linking this one.
inline ReadOutcome ReadAtMost(QIODevice& device, qint64 limit, QByteArray& out) {
    constexpr qint64 Chunk = 256 * 1024;
    out.clear();
    // One byte past the limit tells a file of exactly `limit` bytes from a larger one.
    const qint64 cap = limit + 1;
    qint64 got = 0;
    const auto readInto = [&](qint64 want) {
        const qint64 n = device.read(out.data() + got, want);
        if (n > 0)
            got += n;
        return n;
    };
    if (!device.isSequential()) {
        const qint64 remaining = device.size() - device.pos();
        if (remaining > limit)
            return ReadOutcome::TooLarge;
        const qint64 whole = std::max<qint64>(remaining, 0) + 1;
        out.reserve(whole);
        out.resize(whole);
        for (qint64 n = 1; got < whole && n > 0;)
            if ((n = readInto(whole - got)) < 0) {
                out.clear();
                return ReadOutcome::Failed;
            }
        if (got < whole) {
            out.resize(got);
            return ReadOutcome::Read;
        }
        // The file grew while it was read: the rest as from a device without a size.
    }
    for (;;) {
        const qint64 want = std::min(Chunk, cap - got);
        if (out.capacity() < got + want)
            out.reserve(std::min(std::max<qint64>(2 * out.capacity(), got + want), cap));
        out.resize(got + want);
        const qint64 n = readInto(want);
        if (n < 0) {
            out.clear();
            return ReadOutcome::Failed;
        }
        if (got > limit) {
            out.clear();
            return ReadOutcome::TooLarge;
        }
        if (n == 0)
            break;
    }
    out.resize(got);
    return ReadOutcome::Read;
}

} // namespace platform::io
