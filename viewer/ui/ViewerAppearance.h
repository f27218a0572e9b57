#pragma once
// The look every document viewer of the program starts with: Times New Roman for text,
// Courier New for preformatted text, then the user's viewer font and background settings.
// Text without a declared encoding is read as Windows-1251 by the viewer control itself.

namespace platform::html {
class HtmlViewer;
}

inline constexpr const char* kViewerDefaultFontName = "Times New Roman";
inline constexpr const char* kViewerFixedFontName = "Courier New";

void ApplyViewerAppearance(platform::html::HtmlViewer& viewer);
