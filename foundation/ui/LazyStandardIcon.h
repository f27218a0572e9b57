#pragma once
// A style's standard picture for a button or a menu item, made when it is first shown. The style
// makes a standard icon by decoding every size of its picture, so a window that asked for all of
// its buttons' icons as it was built would decode them before its first paint, the icons of
// hidden panels and windows too. A lazy icon asks the style when it is first drawn or measured,
// once per picture and style for the whole program: windows that show the same picture share it.

#include <QIcon>
#include <QStyle>

// The icon of `which` in `style` (a widget's style()); drawn as the style's own icon is.
QIcon LazyStandardIcon(QStyle* style, QStyle::StandardPixmap which);
