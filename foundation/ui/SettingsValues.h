#pragma once
// Conversions between the values kept in the settings (colours as RGB integers with red in the
// low byte, fonts as plain font records) and Qt's colour and font objects.

#include "foundation/UGlVar.h"

#include <QColor>
#include <QFont>

namespace SettingsValues {

QColor ColorFromRgb(int rgb);
int RgbFromColor(const QColor& c);
// Family, size and style of the record; an empty name or a size of 0 keeps Qt's default.
QFont FontFromRef(const UGlVar::TFontRef& f);

} // namespace SettingsValues
