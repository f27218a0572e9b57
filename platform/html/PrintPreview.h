#pragma once
// The print preview as it opens: its toolbar ends with the print button, which a dialog narrower
// than the toolbar hides behind the toolbar's extension button ("»").

class QPrintPreviewDialog;

namespace platform::html {

// Makes the preview, when it is shown, as wide as its whole toolbar, as far as a screen of
// availableWidth pixels allows (a window frame taken off); when even that is too narrow, the print
// button goes first in the toolbar, where it always shows. The height stays the one the preview
// opens at on its own.
void FitPrintPreview(QPrintPreviewDialog& preview, int availableWidth);
// The same on the screen the preview opens on.
void FitPrintPreview(QPrintPreviewDialog& preview);

} // namespace platform::html
