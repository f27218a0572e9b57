#pragma once
// Where a line may break and a word ends: the one rule of every stage that reads words (the breaks
// in long runs, the layout's cost, the cuts of tables and the guard under the layout's wall).

#include <QChar>

namespace platform::html {

// The longest run without a place to break the line that the viewer lays out as it is.
inline constexpr qsizetype kMaxWordLength = 1000;

// A zero-width space: where the viewer put a break into a longer run, the built document holds one
// (LongWords.h).
inline constexpr char16_t kShownWordBreak = u'\u200B';

// Whether a line may break at c (a blank but a no-break one, or a zero-width space).
bool BreaksLine(QChar c);

} // namespace platform::html
