/*
 * Tests one character alone, keeping no state.
 */
#include "platform/html/LineBreaks.h"

namespace platform::html {

bool BreaksLine(QChar c) {
    const char16_t u = c.unicode();
    // isSpace() accepts the first three, so they are refused before it.
    if (u == u'\u00A0' || u == u'\u2007' || u == u'\u202F' || u == u'\uFEFF')
        return false;
    return c.isSpace() || u == kShownWordBreak;
}

} // namespace platform::html
