#pragma once
// The sizes of fonts and lines as a document's formats give them, in pixels, read without laying
// anything out: what the height budget (HeightBudget.h), the image sizes (ImageSizes.h) and the
// guard under the layout's wall (LayoutWall.h) measure with.

class QFont;
class QTextBlockFormat;
class QTextCharFormat;

namespace platform::html {

// The pixels of font's size; of the size format gives (ordinaryPx where none), at least leastPx.
double FontPixels(const QFont& font);
double CharPixels(const QTextCharFormat& format, double ordinaryPx, double leastPx);
// A line of a paragraph of format, its line height read as given, of single as its font's own line.
double LineHeight(const QTextBlockFormat& format, double given, double single);

} // namespace platform::html
