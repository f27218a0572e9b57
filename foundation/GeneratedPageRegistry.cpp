/*
 * Maps page names to pointers at the strings that hold their texts. Since only the pointer is
 * stored, a lookup sees the current text without a new registration, and the registered string
 * must outlive its entry.
 */
#include "foundation/GeneratedPageRegistry.h"

#include <vector>

namespace GeneratedPageRegistry {

namespace {

// Index i means the same page in both containers, so they must grow and be cleared together.
struct Registry {
    QStringList names;
    std::vector<const QString*> texts; // beside names
};

// A function-local static is built on first use, so registering works even during the start-up of
// other units' globals.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void Register(const QString& name, const QString* text) {
    Registry& r = registry();
    const qsizetype i = r.names.indexOf(name);
    if (i >= 0) {
        r.texts[static_cast<size_t>(i)] = text;
        return;
    }
    r.names << name;
    r.texts.push_back(text);
}

const QString* TextOf(const QString& name) {
    const Registry& r = registry();
    const qsizetype i = r.names.indexOf(name);
    return i < 0 ? nullptr : r.texts[static_cast<size_t>(i)];
}

const QStringList& Names() {
    return registry().names;
}

void ResetForTests() {
    registry() = {};
}

} // namespace GeneratedPageRegistry
