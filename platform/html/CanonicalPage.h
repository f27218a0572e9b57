#pragma once
// The page as the viewer reads it: the text it is given to show is written anew from our own
// reading, keeping only the tags, attributes and style declarations the viewer shows, in one plain
// form. Where readers of HTML and CSS could differ (escapes in CSS names and values, upper case,
// comments, character references, stray quotes, "<!--" in a style element), the layout sees only
// what this reading found, written so that no reader can take it otherwise: names in lower case,
// attribute values in double quotes, style declarations as "name: value" with their escapes,
// comments and references resolved. Everything else (unknown tags and attributes, comments,
// scripts, at-rules, unknown or malformed declarations) is left out; the text of the page is kept
// as it is. Every later stage reads this text: the markup check of MarkupGuard.h counts only the
// elements kept, and the bounds of GeometryBounds.h read the same lengths the layout will. The
// style properties kept are those of kKeptStyleProperties (GeometryBounds.h).

#include <QString>
#include <QStringView>

namespace platform::html {

// html as the viewer shows it, in the plain form above.
QString CanonicalPage(QStringView html);

} // namespace platform::html
