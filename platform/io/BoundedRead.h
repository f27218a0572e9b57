#pragma once
// Reading a whole file that may be larger than the program is willing to hold.

#include <QByteArray>
#include <QIODevice>

namespace platform::io {

enum class ReadOutcome {
    Read,     // the whole content is in `out`
    TooLarge, // the file holds more than the limit; `out` is empty
    Failed,   // a read error; `out` is empty
};

// Reads everything that remains in the open device, never more than `limit` bytes. The buffer
// grows with what the device really holds (its size when it has one, then in chunks), so a small
// file costs a small buffer whatever the limit.
ReadOutcome ReadAtMost(QIODevice& device, qint64 limit, QByteArray& out);

} // namespace platform::io
