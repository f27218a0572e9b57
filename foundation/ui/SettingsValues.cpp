/*
 * Unpacks and packs colour integers by byte shifts, and builds fonts from settings records.
 */
#include "foundation/ui/SettingsValues.h"

namespace SettingsValues {

QColor ColorFromRgb(int rgb) {
    // For example, 33023 is 0x0080FF: red 255, green 128, blue 0.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int RgbFromColor(const QColor& c) {
    // The alpha is dropped.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QFont FontFromRef(const UGlVar::TFontRef& f) {
    QFont font;
    if (!f.Name.isEmpty())
        font.setFamily(f.Name);
    if (f.Size > 0)
        font.setPointSize(f.Size);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    return font;
}

} // namespace SettingsValues
