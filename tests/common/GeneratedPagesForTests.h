#pragma once
// The viewer knows the pages other subsystems build through the provider their owner hands over;
// the program hands over the goods card's. The viewer's tests hand over a few of those pages in
// the card's stead.

#include "foundation/CustVars.h"
#include "foundation/PageProvider.h"

#include <utility>

namespace KordoTest {

// Four of the card's pages, and the register's answer from the network under its page name and
// under the file names it is shown as; each read from its global when asked.
inline TPageProvider TestPages() {
    return [](const QString& name) -> std::optional<TGeneratedPage> {
        for (const auto& [page, text] : {std::pair{"Pay10InfoString", &CustVars::Pay10InfoString},
                                         std::pair{"Pay20InfoString", &CustVars::Pay20InfoString},
                                         std::pair{"OtherInfoString", &CustVars::OtherInfoString},
                                         std::pair{"GoodInfoString", &CustVars::GoodInfoString}})
            if (name == QLatin1String(page))
                return TGeneratedPage{*text, false};
        if (name == QLatin1String("ReestrTCInfoString") || name.startsWith(QLatin1String("ReestrTC_")))
            return TGeneratedPage{CustVars::ReestrTCInfoString, true};
        return std::nullopt;
    };
}

} // namespace KordoTest
