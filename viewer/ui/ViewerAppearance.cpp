#include "viewer/ui/ViewerAppearance.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/SettingsValues.h"
#include "platform/html/HtmlViewer.h"

void ApplyViewerAppearance(platform::html::HtmlViewer& viewer) {
    viewer.setDefaultFont(QString::fromLatin1(kViewerDefaultFontName), 0);
    viewer.setFixedFont(QString::fromLatin1(kViewerFixedFontName));
    // The settings name the font and its size; either may be missing from an old settings file.
    viewer.setDefaultFont(UGlVar::dvDocViewFontName, UGlVar::dvDocViewFontSize);
    viewer.setBackgroundColor(SettingsValues::ColorFromRgb(UGlVar::dvDocViewBackGround));
}
