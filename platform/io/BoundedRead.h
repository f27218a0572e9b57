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

// Reads everything that remains in the open device, never more than `limit` bytes. The buffer
// grows with what the device really holds (its size when it has one, then in chunks), so a small
// file costs a small buffer whatever the limit. Inline, so that the other platform layers use it
// without linking this one.
inline ReadOutcome ReadAtMost(QIODevice& device, qint64 limit, QByteArray& out) {
    constexpr qint64 Chunk = 256 * 1024;
    out.clear();
    // One byte past the limit tells a file of exactly `limit` bytes from a larger one.
    const qint64 cap = limit + 1;
    if (!device.isSequential()) {
        const qint64 remaining = device.size() - device.pos();
        if (remaining > limit)
            return ReadOutcome::TooLarge;
        if (remaining > 0)
            out.reserve(std::min(remaining + 1, cap));
    }
    qint64 got = 0;
    for (;;) {
        const qint64 want = std::min(Chunk, cap - got);
        if (out.capacity() < got + want)
            out.reserve(std::min(std::max<qint64>(2 * out.capacity(), got + want), cap));
        out.resize(got + want);
        const qint64 n = device.read(out.data() + got, want);
        if (n < 0) {
            out.clear();
            return ReadOutcome::Failed;
        }
        got += n;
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
