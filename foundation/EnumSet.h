#pragma once
// A small value set over the ordinals 0..N-1 of an enumeration (or of an integer type), with the
// operations the program uses on its sets: include, exclude, membership, union, difference,
// intersection and equality. An ordinal outside 0..N-1 is never a member; including one is a
// programming error (asserted) and leaves the set unchanged.

#include <array>
#include <cassert>
#include <cstdint>
#include <initializer_list>

template <class E, int N> class EnumSet {
    static_assert(N > 0, "a set needs at least one possible member");

public:
    using value_type = E;
    static constexpr int Capacity = N;

    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> items) {
        for (E e : items)
            include(e);
    }

    // Every ordinal from first to last, both included ({91 .. 99}).
    static constexpr EnumSet Range(E first, E last) {
        EnumSet s;
        for (int i = ordinal(first); i <= ordinal(last); ++i)
            s.include(static_cast<E>(i));
        return s;
    }

    constexpr void include(E e) {
        const int i = ordinal(e);
        assert(inRange(i));
        if (inRange(i))
            words[word(i)] |= bit(i);
    }
    constexpr void exclude(E e) {
        const int i = ordinal(e);
        if (inRange(i))
            words[word(i)] &= ~bit(i);
    }
    constexpr bool contains(E e) const {
        const int i = ordinal(e);
        return inRange(i) && (words[word(i)] & bit(i)) != 0;
    }
    constexpr bool empty() const {
        for (auto w : words)
            if (w != 0)
                return false;
        return true;
    }
    constexpr void clear() { words = {}; }

    friend constexpr EnumSet operator+(EnumSet a, const EnumSet& b) {
        for (int k = 0; k < Words; ++k)
            a.words[k] |= b.words[k];
        return a;
    }
    friend constexpr EnumSet operator-(EnumSet a, const EnumSet& b) {
        for (int k = 0; k < Words; ++k)
            a.words[k] &= ~b.words[k];
        return a;
    }
    friend constexpr EnumSet operator*(EnumSet a, const EnumSet& b) {
        for (int k = 0; k < Words; ++k)
            a.words[k] &= b.words[k];
        return a;
    }
    constexpr EnumSet& operator+=(const EnumSet& b) { return *this = *this + b; }
    constexpr EnumSet& operator-=(const EnumSet& b) { return *this = *this - b; }
    constexpr EnumSet& operator*=(const EnumSet& b) { return *this = *this * b; }
    friend constexpr bool operator==(const EnumSet& a, const EnumSet& b) = default;

private:
    static constexpr int Words = (N + 63) / 64;
    std::array<std::uint64_t, Words> words{};

    static constexpr int ordinal(E e) { return static_cast<int>(e); }
    static constexpr bool inRange(int i) { return i >= 0 && i < N; }
    static constexpr int word(int i) { return i / 64; }
    static constexpr std::uint64_t bit(int i) { return std::uint64_t{1} << (i % 64); }
};
