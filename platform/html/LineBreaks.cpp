#include "platform/html/LineBreaks.h"

#include <algorithm>
#include <iterator>

namespace platform::html {

bool BeginsLine(QStringView name) {
    static constexpr QStringView names[] = {
        u"address", u"blockquote", u"body",  u"br", u"caption", u"center", u"dd", u"div", u"dl", u"dt",
        u"h1",      u"h2",         u"h3",    u"h4", u"h5",      u"h6",     u"hr", u"li",  u"ol", u"p",
        u"pre",     u"qt",         u"table", u"td", u"th",      u"tr",     u"ul", u"dir"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool BreaksLine(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\u00A0' || u == u'\u2007' || u == u'\u202F' || u == u'\uFEFF')
        return false;
    return c.isSpace() || u == kShownWordBreak;
}

} // namespace platform::html
