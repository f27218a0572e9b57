#pragma once
// What each element the viewer keeps is, in one table that every stage reads: the page's reading
// keeps these elements and no other (CanonicalPage.h), the markup check nests them by it
// (MarkupGuard.h), and the breaks and cuts of the page know from it where a line begins, what a
// table is made of and what a cut opens again.

#include <QStringView>

#include <iterator>
#include <string_view>

namespace platform::html {

enum TagKind : unsigned {
    // Laid out as a block: it begins a line, and no word goes on across its tag.
    kBlockTag = 1u << 0,
    // Ends the line it stands in, laid out within it (a line break).
    kLineBreakTag = 1u << 1,
    // Holds nothing and is never closed.
    kVoidTag = 1u << 2,
    // A caption, row group, row or cell: a part of the innermost table open.
    kTablePartTag = 1u << 3,
    // A list, or an item, term or definition of one: its items are counted as they are read.
    kListTag = 1u << 4,
    // Around the page's content, never within it: the document, its head and its body.
    kPageFrameTag = 1u << 5,
    // Of the page's head: nothing it holds is text the page shows.
    kHeadTag = 1u << 6,
    // Its start ends the paragraph open when no other block stands between, with the elements open
    // in it. No other start tag ends a paragraph: as the layout reads a page, a table, division or
    // list begun within a paragraph lays out within it.
    kEndsParagraphTag = 1u << 7,
};

struct TagInfo {
    std::u16string_view name; // in lower case
    unsigned kinds;           // TagKind bits; 0: an element of the text's look, laid out in its line
};

// The elements the viewer keeps, sorted by name.
inline constexpr TagInfo kTags[] = {
    {u"a", 0},
    {u"address", kBlockTag},
    {u"b", 0},
    {u"big", 0},
    {u"blockquote", kBlockTag},
    {u"body", kBlockTag | kPageFrameTag},
    {u"br", kLineBreakTag | kVoidTag},
    {u"caption", kBlockTag | kTablePartTag},
    {u"center", kBlockTag},
    {u"cite", 0},
    {u"code", 0},
    {u"dd", kBlockTag | kListTag},
    {u"dfn", 0},
    {u"div", kBlockTag},
    {u"dl", kBlockTag | kListTag},
    {u"dt", kBlockTag | kListTag},
    {u"em", 0},
    {u"font", 0},
    {u"h1", kBlockTag},
    {u"h2", kBlockTag},
    {u"h3", kBlockTag},
    {u"h4", kBlockTag},
    {u"h5", kBlockTag},
    {u"h6", kBlockTag},
    {u"head", kPageFrameTag | kHeadTag},
    {u"hr", kBlockTag | kVoidTag},
    {u"html", kBlockTag | kPageFrameTag},
    {u"i", 0},
    {u"img", kVoidTag},
    {u"kbd", 0},
    {u"li", kBlockTag | kListTag},
    {u"meta", kVoidTag | kHeadTag},
    {u"nobr", 0},
    {u"ol", kBlockTag | kListTag},
    {u"p", kBlockTag | kEndsParagraphTag},
    {u"pre", kBlockTag},
    {u"qt", kBlockTag},
    {u"s", 0},
    {u"samp", 0},
    {u"small", 0},
    {u"span", 0},
    {u"strong", 0},
    {u"style", kHeadTag},
    {u"sub", 0},
    {u"sup", 0},
    {u"table", kBlockTag},
    {u"tbody", kBlockTag | kTablePartTag},
    {u"td", kBlockTag | kTablePartTag},
    {u"tfoot", kBlockTag | kTablePartTag},
    {u"th", kBlockTag | kTablePartTag},
    {u"thead", kBlockTag | kTablePartTag},
    {u"title", kHeadTag},
    {u"tr", kBlockTag | kTablePartTag},
    {u"tt", 0},
    {u"u", 0},
    {u"ul", kBlockTag | kListTag},
    {u"var", 0},
};
inline constexpr int kTagCount = int(std::size(kTags));

// The place of the element name (in lower case) in kTags; -1 for one the viewer does not keep.
constexpr int TagIndex(std::u16string_view name) {
    int from = 0;
    int to = kTagCount;
    while (from < to) {
        const int middle = (from + to) / 2;
        if (kTags[middle].name < name)
            from = middle + 1;
        else
            to = middle;
    }
    return from < kTagCount && kTags[from].name == name ? from : -1;
}
// The same for a name read from a page.
int FindTag(QStringView name);

// Whether the viewer keeps the element name (in lower case).
inline bool IsKeptTag(QStringView name) {
    return FindTag(name) >= 0;
}

// Whether the element name (in lower case) is kept and of any of kinds.
bool IsTag(QStringView name, unsigned kinds);
// Whether an element of this name (in lower case) begins a line: no word goes on across its tag.
bool BeginsLine(QStringView name);

} // namespace platform::html
