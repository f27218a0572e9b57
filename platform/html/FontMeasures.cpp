/*
 * Turns the font sizes and line heights held in Qt's formats into pixels by plain arithmetic, with
 * 72 points to 96 pixels.
 */
#include "platform/html/FontMeasures.h"

#include <QFont>
#include <QTextFormat>

#include <algorithm>

namespace platform::html {

double FontPixels(const QFont& font) {
    // QFont gives -1 as the pixel size of a font set in points; 12 points come to 12 * 96 / 72 =
    // 16 pixels.
    return font.pixelSize() > 0 ? font.pixelSize() : std::max(1.0, font.pointSizeF()) * 96 / 72;
}

double CharPixels(const QTextCharFormat& format, double ordinaryPx, double leastPx) {
    double px = ordinaryPx;
    if (format.hasProperty(QTextFormat::FontPixelSize))
        px = format.intProperty(QTextFormat::FontPixelSize);
    else if (format.hasProperty(QTextFormat::FontPointSize))
        px = format.doubleProperty(QTextFormat::FontPointSize) * 96 / 72;
    // An adjustment that is missing reads as 0 and leaves the size alone; 2 doubles it, after
    // leastPx has been applied.
    const int adjustment = format.intProperty(QTextFormat::FontSizeAdjustment);
    return std::max(leastPx, px) * (adjustment > 0 ? 1 + 0.5 * adjustment : 1);
}

double LineHeight(const QTextBlockFormat& format, double given, double single) {
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return single * given / 100;
    case QTextBlockFormat::FixedHeight:
        return given;
    case QTextBlockFormat::MinimumHeight:
        return std::max(single, given);
    case QTextBlockFormat::LineDistanceHeight:
        return single + given;
    default:
        return single;
    }
}

} // namespace platform::html
