#pragma once
// A benchmark's work timed against the floor of that work, both in the same run. The machine's
// load moves absolute times by several times; the ratio of the work to its floor moves far less.
// Rounds alternate the work and the floor so that a change of load falls on both, and the median
// round of each counts: one slow or lucky round moves neither side. Rounds are timed in processor
// time, so that the time the process waits for a processor on a loaded machine counts on neither.
//
// A floor is the least the work must do, done the way the program does it: rows are tested with
// the engine's own inline row test, tables are resolved before the clock starts, only the tables
// the work reads are visited, a code the program answers from a hash is looked up in a hash, and
// what the work hands back (a text, a list of records) is written once, copied from a result made
// before the clock.
// A floor that does more than the work hides a regression behind a ratio below 1.

#include "acts/SotFunMatchers.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

struct Figures {
    double Work = 0;  // processor ms per run, median round
    double Floor = 0; // processor ms per run, median round
    double ratio() const { return Floor > 0 ? Work / Floor : 0; }
};

// The processor time the process has spent since the clock was made, in ms: the work's own time.
// On a loaded machine the wall clock also counts the time the process waits for a processor, which
// falls on some rounds and not on others.
class CpuClock {
public:
    CpuClock() : start_(now()) {}
    double ms() const { return now() - start_; }

private:
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    double start_;
};

// The middle of the times of a side's rounds; the mean of the two middle ones for an even count.
inline double Median(std::vector<double> times) {
    if (times.empty())
        return 0;
    const auto mid = times.begin() + std::ptrdiff_t(times.size() / 2);
    std::nth_element(times.begin(), mid, times.end());
    if (times.size() % 2)
        return *mid;
    return (*mid + *std::max_element(times.begin(), mid)) / 2;
}

// The times of the alternating rounds of a work and its floor, each side's median counting. For a
// benchmark that times its rounds itself; Compare below times them for the others.
class Rounds {
public:
    void Work(double ms) { work_.push_back(ms); }
    void Floor(double ms) { floor_.push_back(ms); }
    Figures Medians() const { return {Median(work_), Median(floor_)}; }

private:
    std::vector<double> work_, floor_;
};

// Runs the work and the floor once each before the clock (what either builds on first use is
// built outside the rounds), then `runs` times the work and `runs` times the floor, `rounds` times
// over.
template <class Work, class Floor> Figures Compare(int rounds, int runs, Work&& work, Floor&& floor) {
    Rounds times;
    const auto time = [runs](auto& fn) {
        const CpuClock t;
        for (int i = 0; i < runs; ++i)
            fn(i);
        return t.ms() / runs;
    };
    work(0);
    floor(0);
    for (int r = 0; r < rounds; ++r) {
        times.Work(time(work));
        times.Floor(time(floor));
    }
    return times.Medians();
}

// Results of floors go here, so that the compiler keeps the work that made them.
inline volatile long long Sink = 0;

// The engine's row test: MinKod <= code <= MaxKod in plain UTF-16 order, inline.
template <class Row> bool Holds(const Row& r, QStringView code) {
    return SotFun::CodeInRange(code, r.MinKod, r.MaxKod);
}

// One pass over rows with code bounds: the number of rows whose MinKod..MaxKod holds code.
template <class Rows> long long ScanRanges(const Rows& rows, QStringView code) {
    long long n = 0;
    for (const auto& r : rows)
        n += Holds(r, code);
    return n;
}

// One pass over rows of an act table as the act matchers make it: the code range first, then the
// days read when the table was built (dayOf gives a row date's day, a date naming none as today).
template <class Rows, class DayOf>
long long ScanDated(const Rows& rows, QStringView code, double day, DayOf dayOf) {
    long long n = 0;
    for (const auto& r : rows)
        n += Holds(r, code) && dayOf(r.SDate) <= day && dayOf(r.EDate) >= day;
    return n;
}

// The code correspondences of one table by their later code, as the program indexes them.
using CodeIndex = QHash<QString, QStringList>;
template <class Rows> CodeIndex IndexNewCodes(const Rows& rows) {
    CodeIndex index;
    index.reserve(qsizetype(rows.size()));
    for (const auto& r : rows)
        index[r.NewCode].append(r.PrevCode);
    return index;
}

// The hash lookups the program makes for the substitution chain of a code: its 2022 codes, the
// 2017 codes of each, the 2012 codes of the first 2017 code of each.
inline long long ChainLookups(const CodeIndex& i2025, const CodeIndex& i2022, const CodeIndex& i2017,
                              const QString& code) {
    long long n = 0;
    QStringList c2022 = i2025.value(code);
    if (c2022.isEmpty())
        c2022 << code;
    for (const QString& c : c2022) {
        const QStringList c2017 = i2022.value(c);
        n += c2017.size();
        if (!c2017.isEmpty())
            n += i2017.value(c2017.first()).size();
    }
    return n;
}

// The floor of reading lines from a text: one pass over the line ends.
inline long long LineEnds(QStringView text) {
    return text.count(u'\n');
}

// The floor of a set difference without regard to case: every line folded once, a set of each
// side, and every line of each side probed in the other's set. The lines found on one side only.
template <class Lines> long long FoldedSetDifference(const Lines& a, const Lines& b) {
    const auto fold = [](const Lines& lines) {
        QStringList folded;
        folded.reserve(lines.Count());
        for (int i = 0; i < lines.Count(); ++i)
            folded << lines[i].toCaseFolded();
        return folded;
    };
    const QStringList fa = fold(a);
    const QStringList fb = fold(b);
    const QSet<QString> sa(fa.begin(), fa.end());
    const QSet<QString> sb(fb.begin(), fb.end());
    long long n = 0;
    for (const QString& s : fa)
        n += !sb.contains(s);
    for (const QString& s : fb)
        n += !sa.contains(s);
    return n;
}

// The closing line every benchmark prints: "ratio 2.1×".
inline void PrintRatio(double ratio) {
    std::printf("ratio %.1f\u00d7\n", ratio);
}

} // namespace bench
