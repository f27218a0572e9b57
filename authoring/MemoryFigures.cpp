/*
 * Collects raw byte counts in ReadSources, turns them into table rows in Figures and formats a
 * count in FormatKiB. Figures works on its argument alone, without asking the system. The process
 * status and the allocator are read one after the other, not as one snapshot, so their counts need
 * not agree exactly.
 */
#include "authoring/MemoryFigures.h"

#include "foundation/SysUtils.h"

#include <QFile>

#include <malloc.h>
#include <sys/resource.h>

namespace MemoryFigures {

namespace {

// Stops at 0, because an unsigned difference below zero would wrap round to a huge number.
std::uint64_t minus(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}

// The user address space of a 64-bit Linux process (47 bits), or 3 GiB on a 32-bit one.
constexpr std::uint64_t UserAddressSpace = sizeof(void*) == 8 ? (std::uint64_t{1} << 47) : 0xC0000000ULL;

} // namespace

// The order must match the array that Figures returns, since a label and its value share only
// their index.
const QStringList& RowLabels() {
    static const QStringList labels{
        QStringLiteral("Доступное адресное пространство"),
        QStringLiteral("Незарезервированное адресное пространство"),
        QStringLiteral("Зарезервированное адресное пространство"),
        QStringLiteral("Распределённое адресное пространство"),
        QStringLiteral("Свободное адресное пространство"),
        QStringLiteral("Свободных байтов в малых блоках памяти"),
        QStringLiteral("Свободных байтов в больших блоках памяти"),
        QStringLiteral("Нераспределённое адресное пространство"),
        QStringLiteral("Используется менеджером"),
    };
    return labels;
}

std::uint64_t StatusValue(const QString& statusText, const QString& name) {
    // The colon makes the whole name count: "VmS" does not match a "VmSize:" line.
    const QString prefix = name + QLatin1Char(':');
    for (const QString& line : statusText.split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        // simplified() turns the tabs and runs of blanks into single blanks, so part 0 is the
        // number and part 1 the unit. "VmSize:   1234 kB" gives 1234 * 1024 = 1263616; without a
        // unit the number is returned as it is.
        const QStringList parts = line.mid(prefix.size()).simplified().split(QLatin1Char(' '));
        bool ok = false;
        const std::uint64_t v = parts.value(0).toULongLong(&ok);
        if (!ok)
            return 0;
        return parts.value(1).compare(QLatin1String("kB"), Qt::CaseInsensitive) == 0 ? v * 1024 : v;
    }
    return 0;
}

Sources ReadSources() {
    Sources s;
    rlimit lim{};
    s.AddressLimit =
        getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY ? lim.rlim_cur : UserAddressSpace;
    QFile status(QStringLiteral("/proc/self/status"));
    // If the status cannot be opened, VmSize and VmData stay 0, and row 1 then shows the whole
    // address limit.
    if (status.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(status.read(64 * 1024));
        s.VmSize = StatusValue(text, QStringLiteral("VmSize"));
        s.VmData = StatusValue(text, QStringLiteral("VmData"));
    }
    const struct mallinfo2 mi = mallinfo2();
    s.Arena = mi.arena;
    s.Mapped = mi.hblkhd;
    s.InUse = mi.uordblks;
    s.Free = mi.fordblks;
    s.FreeFast = mi.fsmblks;
    s.TopReleasable = mi.keepcost;
    return s;
}

std::array<std::uint64_t, RowCount> Figures(const Sources& s) {
    return {
        s.AddressLimit,
        minus(s.AddressLimit, s.VmSize),
        s.VmSize,
        s.InUse + s.Mapped,
        s.Free,
        s.FreeFast,
        minus(s.Free, s.FreeFast),
        s.TopReleasable,
        minus(s.VmData, s.Arena + s.Mapped),
    };
}

QString FormatKiB(std::uint64_t bytes) {
    const QString digits = QString::number(bytes / 1024);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: "1234567" gets a separator before i = 1 and i = 4, with
        // 6 and 3 digits left. The test i > 0 keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += SysUtils::ThousandSeparator;
        out += digits.at(i);
    }
    return out;
}

} // namespace MemoryFigures
