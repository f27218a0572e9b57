/*
 * Holds the one copy of the state shared by the extra viewer windows and can set it back to its
 * start-up values.
 */
#include "viewer/ViewFrame.h"

namespace ViewFrame {

TStringList FrameSlShowHistory;
// Also 0 for an empty list, so the index alone does not tell whether an item exists.
int FrameSlShowHistoryIndex = 0;
QString FrameCurrShowFile;
QString FrameCurrShowInRef;
QString FrameSearchString;
TStringList FrameSlTextSearch;
QString FrameStoredSrcFileName;
QString FrameStoredDocumentSource;
QString FrameRqDataFile;

void ResetForTests() {
    FrameSlShowHistory.Clear();
    FrameSlShowHistoryIndex = 0;
    FrameCurrShowFile.clear();
    FrameCurrShowInRef.clear();
    FrameSearchString.clear();
    FrameSlTextSearch.Clear();
    FrameStoredSrcFileName.clear();
    FrameStoredDocumentSource.clear();
    FrameRqDataFile.clear();
}

} // namespace ViewFrame
