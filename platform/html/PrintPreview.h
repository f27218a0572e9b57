#pragma once
// The preview's toolbar ends with the print button, which a narrow dialog hides behind "»".

class QPrintPreviewDialog;

namespace platform::html {

// Makes the preview, once shown, as wide as its toolbar as far as availableWidth pixels (0: its
// screen's) allow; when too narrow even so, the print button goes first in the toolbar.
void FitPrintPreview(QPrintPreviewDialog& preview, int availableWidth = 0);

} // namespace platform::html
