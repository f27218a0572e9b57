#pragma once
// A benchmark's work timed against the floor of that work, both in the same run. The machine's
// load moves absolute times by several times; the ratio of the work to its floor moves far less.
// Rounds alternate the work and the floor so that a change of load falls on both, and the best
// round of each counts.

#include <QElapsedTimer>
#include <QStringView>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace bench {

struct Figures {
    double Work = 0;  // ms per run, best round
    double Floor = 0; // ms per run, best round
    double ratio() const { return Floor > 0 ? Work / Floor : 0; }
};

// Runs `runs` times the work and then `runs` times the floor, `rounds` times over.
template <class Work, class Floor> Figures Compare(int rounds, int runs, Work&& work, Floor&& floor) {
    Figures f{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    const auto best = [runs](double& into, auto& fn) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i)
            fn(i);
        into = std::min(into, double(t.nsecsElapsed()) / 1e6 / runs);
    };
    for (int r = 0; r < rounds; ++r) {
        best(f.Work, work);
        best(f.Floor, floor);
    }
    return f;
}

// Results of floors go here, so that the compiler keeps the work that made them.
inline volatile long long Sink = 0;

// One plain pass over rows with code bounds: the number of rows whose MinKod..MaxKod holds code.
template <class Rows> long long ScanRanges(const Rows& rows, QStringView code) {
    long long n = 0;
    for (const auto& r : rows)
        n += !(code < r.MinKod) && !(code > r.MaxKod);
    return n;
}

// One plain pass over code correspondences: the number of rows whose later code is code.
template <class Rows> long long ScanNewCodes(const Rows& rows, QStringView code) {
    long long n = 0;
    for (const auto& r : rows)
        n += code == r.NewCode;
    return n;
}

// The closing line every benchmark prints: "ratio 2.1×".
inline void PrintRatio(double ratio) {
    std::printf("ratio %.1f\u00d7\n", ratio);
}

} // namespace bench
