#include "viewer/ui/ViewerAppearance.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/SettingsValues.h"
#include "platform/html/HtmlViewer.h"

void ApplyViewerAppearance(platform::html::HtmlViewer& viewer) {
    viewer.setFixedFont(QString::fromLatin1(kViewerFixedFontName));
    // The settings name the font and its size; either may be missing from an old settings file.
    // The font is set once: a page shown is laid out anew for each change of it.
    const QString family = UGlVar::dvDocViewFontName.isEmpty() ? QString::fromLatin1(kViewerDefaultFontName)
                                                               : UGlVar::dvDocViewFontName;
    viewer.setDefaultFont(family, UGlVar::dvDocViewFontSize);
    viewer.setBackgroundColor(SettingsValues::ColorFromRgb(UGlVar::dvDocViewBackGround));
}
