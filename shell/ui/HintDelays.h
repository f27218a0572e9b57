#pragma once
// The program's hint timing: a hint appears 250 ms after the mouse comes to rest over a control
// and stays up to 100000 ms.

class QApplication;

namespace HintDelays {

inline constexpr int HintPause = 250;        // ms before a hint shows
inline constexpr int HintHidePause = 100000; // ms a hint stays

// Sets both delays for every window of the application. Call once, after the application
// object exists and before windows are made.
void Install(QApplication& app);

} // namespace HintDelays
