#pragma once
// A rectangle in pixels, as the tree's painting records it.

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};
