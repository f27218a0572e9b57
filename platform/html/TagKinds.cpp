/*
 * Looks up element names and their kinds by binary search in kTags, whose order is checked at
 * compile time.
 */
#include "platform/html/TagKinds.h"

#include <algorithm>

namespace platform::html {

static_assert(std::is_sorted(std::begin(kTags), std::end(kTags),
                             [](const TagInfo& a, const TagInfo& b) { return a.name < b.name; }),
              "TagIndex searches kTags by name");

int FindTag(QStringView name) {
    return TagIndex(std::u16string_view(name.utf16(), size_t(name.size())));
}

bool IsTag(QStringView name, unsigned kinds) {
    const int i = FindTag(name);
    // A name not found gives -1, which must not index kTags; kinds of 0 match no mask.
    return i >= 0 && (kTags[i].kinds & kinds) != 0;
}

bool BeginsLine(QStringView name) {
    return IsTag(name, kBlockTag | kLineBreakTag);
}

} // namespace platform::html
