#pragma once
// The memory window's nine figures, taken on Linux from the C library's allocator statistics,
// the process's status and its address-space limit.
//
// Rows, with what stands for each:
//   0 total address space          - the address-space limit (RLIMIT_AS), or the whole user
//                                    address space of the machine when there is none
//   1 uncommitted address space    - row 0 less the process's virtual size (VmSize)
//   2 committed address space      - the process's virtual size (VmSize)
//   3 allocated bytes              - bytes in use: allocator arenas and mapped blocks
//   4 free bytes                   - free bytes inside the allocator's arenas
//   5 free bytes in small blocks   - of these, the bytes in the fast bins
//   6 free bytes in big blocks     - the rest of row 4
//   7 not handed out yet           - the top of the heap, never handed out since its last trim
//   8 used by the manager itself   - the data space (VmData) beyond the allocator's arenas and
//                                    mapped blocks: its reserved arenas and bookkeeping

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace MemoryFigures {

inline constexpr int RowCount = 9;

// The labels of the nine rows.
const QStringList& RowLabels();

// What the figures are made from, in bytes.
struct Sources {
    std::uint64_t AddressLimit = 0; // row 0
    std::uint64_t VmSize = 0;
    std::uint64_t VmData = 0;
    std::uint64_t Arena = 0;         // bytes the allocator took from the system for its arenas
    std::uint64_t Mapped = 0;        // bytes of blocks mapped one by one
    std::uint64_t InUse = 0;         // bytes in use inside the arenas
    std::uint64_t Free = 0;          // free bytes inside the arenas
    std::uint64_t FreeFast = 0;      // of these, in fast bins
    std::uint64_t TopReleasable = 0; // the releasable top of the heap
};

// The figures of the running process.
Sources ReadSources();

// The nine figures in bytes, rows in the order above; no figure is below 0.
std::array<std::uint64_t, RowCount> Figures(const Sources& s);

// A byte count as the window shows it: in KiB rounded down, with a blank between thousands
// ("1 023" for 1048575 bytes).
QString FormatKiB(std::uint64_t bytes);

// The value of a "Name:   1234 kB" line of /proc/<pid>/status in bytes; 0 when absent.
std::uint64_t StatusValue(const QString& statusText, const QString& name);

} // namespace MemoryFigures
