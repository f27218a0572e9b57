#pragma once
// The page written anew from our own reading, with only the tags, attributes and style declarations
// (kKeptStyleProperties) the viewer shows, in one plain form: where readers of HTML and CSS could
// differ (escapes, case, comments, references, stray quotes), the layout sees only what this
// reading found. Unknown tags and attributes, comments, scripts, at-rules and malformed
// declarations are left out, the text kept. Character references are resolved (ReadReference,
// HtmlPieces.h): the text and the attribute values hold no reference but "&amp;", "&lt;", "&gt;"
// and "&quot;", for the characters they write. Lengths and counts are written within their bounds
// (GeometryBounds.h), tables nested deeper than kMaxTableNesting as their text, images past kMaxImages
// left out. Every later stage reads this text.

#include <QString>
#include <QStringView>

#include <atomic>

namespace platform::html {

// The most style elements a page keeps; one that repeats the style element before it is not kept.
inline constexpr int kMaxStyleSheets = 256;

// The most images a page shows; the rest are left out. Each image costs the window's thread some
// microseconds at every layout and paint it stands in, and images take no room: 20,000 small ones
// make a page some lines tall that holds the window a tenth of a second at each.
inline constexpr int kMaxImages = 4096;

// Stops reading once stop (when given) is set, and returns a null string: a build cancelled.
QString CanonicalPage(QStringView html, const std::atomic_bool* stop = nullptr);

} // namespace platform::html
