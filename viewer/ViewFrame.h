#pragma once
// State that every extra viewer window shares: one history, one search, one stored source
// for earlier editions.

#include "foundation/TStringList.h"

#include <QString>

namespace ViewFrame {

extern TStringList FrameSlShowHistory;
extern int FrameSlShowHistoryIndex;
extern QString FrameCurrShowFile;  // the name last loaded by any extra window
extern QString FrameCurrShowInRef; // the anchor last jumped to, with its "#"
extern QString FrameSearchString;
extern TStringList FrameSlTextSearch; // texts searched since start-up
extern QString FrameStoredSrcFileName;
extern QString FrameStoredDocumentSource;
extern QString FrameRqDataFile;

void ResetForTests();

} // namespace ViewFrame

namespace KORDO {
// The most extra viewer windows open at once.
inline constexpr int MaxOpenFrameView = 30;
} // namespace KORDO
