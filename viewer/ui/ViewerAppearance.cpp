#include "viewer/ui/ViewerAppearance.h"

#include "foundation/UGlVar.h"
#include "platform/html/HtmlViewer.h"

#include <QColor>

void ApplyViewerAppearance(platform::html::HtmlViewer& viewer) {
    viewer.setDefaultFont(QString::fromLatin1(kViewerDefaultFontName), 0);
    viewer.setFixedFont(QString::fromLatin1(kViewerFixedFontName));
    // The settings name the font and its size; either may be missing from an old settings file.
    viewer.setDefaultFont(UGlVar::dvDocViewFontName, UGlVar::dvDocViewFontSize);
    // The setting is a Windows colour value: red in the low byte.
    const int c = UGlVar::dvDocViewBackGround;
    viewer.setBackgroundColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}
