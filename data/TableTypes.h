#pragma once
// The building blocks of the generated tables: a date kept as written and as the day it names,
// the counts each table reports, and a store that keeps the texts of rows built at run time
// (fixture tables of tests, synthetic tables of benchmarks).

#include <QString>
#include <QStringView>

#include <climits>
#include <deque>
#include <span>

namespace tables {

// Day marks of a date that names no day.
inline constexpr int kDateEmpty = INT_MIN;   // nothing but blanks
inline constexpr int kDateBad = INT_MIN + 1; // not a readable "dd.mm.yyyy"

struct Date {
    QStringView Text; // as written in the table
    int Day;          // days since 30.12.1899, or kDateEmpty / kDateBad
    constexpr bool named() const { return Day != kDateEmpty && Day != kDateBad; }
};

// The day a date text names, read the way the program reads dates (blanks trimmed first), or a mark.
int ReadDay(QStringView text);

// A date of an act table as the act matchers read it: a date that names no day counts as today.
double ActDay(const Date& d);

// Rows of a table that are known in part and stay out: which rows, the field that is missing, how many.
struct LeftOutRows {
    QStringView Rows;
    QStringView Missing;
    int Count;
};

// Rows held, rows held whose note the data do not give, and the rows known in part that stay out.
struct TableStats {
    int Held;
    int NoteUnknown;
    std::span<const LeftOutRows> LeftOut{};
    constexpr int leftOutRows() const {
        int n = 0;
        for (const LeftOutRows& l : LeftOut)
            n += l.Count;
        return n;
    }
};

// Keeps texts alive for rows made at run time; views into it stay valid for its lifetime.
class TextStore {
public:
    QStringView add(const QString& s) {
        texts_.push_back(s);
        return texts_.back();
    }
    Date date(const QString& s) {
        const QStringView v = add(s);
        return Date{v, ReadDay(v)};
    }

private:
    std::deque<QString> texts_;
};

} // namespace tables
