#pragma once
// The viewer knows generated pages by the names other subsystems register
// (foundation/GeneratedPageRegistry.h); the program registers the goods card's pages as it starts.
// The viewer's tests register a few of those names in the card's stead, for one test.

#include "foundation/CustVars.h"
#include "foundation/GeneratedPageRegistry.h"

#include <utility>

namespace KordoTest {

class ScopedGeneratedPages {
public:
    ScopedGeneratedPages() {
        for (const auto& [name, text] : {std::pair{"Pay10InfoString", &CustVars::Pay10InfoString},
                                         std::pair{"Pay20InfoString", &CustVars::Pay20InfoString},
                                         std::pair{"OtherInfoString", &CustVars::OtherInfoString},
                                         std::pair{"GoodInfoString", &CustVars::GoodInfoString},
                                         std::pair{"ReestrTCInfoString", &CustVars::ReestrTCInfoString}})
            GeneratedPageRegistry::Register(QString::fromLatin1(name), text);
    }
    ~ScopedGeneratedPages() { GeneratedPageRegistry::ResetForTests(); }
    ScopedGeneratedPages(const ScopedGeneratedPages&) = delete;
    ScopedGeneratedPages& operator=(const ScopedGeneratedPages&) = delete;
};

} // namespace KordoTest
