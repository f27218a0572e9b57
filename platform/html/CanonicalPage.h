#pragma once
// The page written anew from our own reading, keeping only the tags, attributes and style
// declarations (kKeptStyleProperties, GeometryBounds.h) the viewer shows, in one plain form: where
// readers of HTML and CSS could differ (escapes, case, comments, references, stray quotes, "<!--"
// in a style), the layout sees only what this reading found. Names in lower case, values in double
// quotes, declarations as "name: value"; unknown tags and attributes, comments, scripts, at-rules
// and malformed declarations left out, the text kept. Every later stage reads this text.

#include <QString>
#include <QStringView>

namespace platform::html {

// The most style elements a page keeps; one that repeats the style element before it is not kept.
inline constexpr int kMaxStyleSheets = 256;

QString CanonicalPage(QStringView html);

} // namespace platform::html
