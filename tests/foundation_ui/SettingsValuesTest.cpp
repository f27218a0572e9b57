/*
 * Checks the conversions from stored settings to Qt types: colours both ways between a number and
 * QColor, and a font record to QFont.
 */
#include "foundation/ui/SettingsValues.h"

#include <gtest/gtest.h>

using namespace SettingsValues;

TEST(SettingsValues, ColoursKeepRedInTheLowByte) {
    struct Case {
        int rgb;
        QColor color;
    };
    // The number is blue, green, red from the high byte down: 13234643 is 0xC9F1D3, so red is 0xD3
    // = 211, green 0xF1 = 241 and blue 0xC9 = 201.
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},     {0x00FF00, QColor(0, 255, 0)},
        {0xFF0000, QColor(0, 0, 255)},     {13234643, QColor(211, 241, 201)}, // the tree's default background
        {16777215, QColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromRgb(c.rgb), c.color) << c.rgb;
        EXPECT_EQ(RgbFromColor(c.color), c.rgb) << c.rgb;
    }
}

TEST(SettingsValues, FontRecordGivesFamilySizeAndStyle) {
    // The three flags are bold, italic and underline in that order; italic alone is off, so a swap
    // with a neighbour would show.
    const QFont f =
        FontFromRef(UGlVar::TFontRef{QStringLiteral("Times New Roman"), 12, true, false, true, 0});
    EXPECT_EQ(f.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(f.pointSize(), 12);
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
    EXPECT_TRUE(f.underline());
    // No name and no size: Qt's defaults stay.
    const QFont d = FontFromRef(UGlVar::TFontRef{});
    EXPECT_EQ(d.pointSize(), QFont().pointSize());
    EXPECT_FALSE(d.bold());
}
