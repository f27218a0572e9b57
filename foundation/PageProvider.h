#pragma once
// A page that a subsystem builds as text for the main viewer, and the provider through which the
// page's owner hands such pages to the viewer (the main window's services carry it,
// foundation/ui/MainWindowHooks.h): a name resolves to the page's text as it is now and to whether
// the page came from the network.

#include <QString>

#include <functional>
#include <optional>

struct TGeneratedPage {
    QString text;
    // An answer of an online service: shown as it came, its links lead nowhere.
    bool fromNetwork = false;
};

// Resolves a name (letter case counts) to its page; nothing for a name the owner does not build.
using TPageProvider = std::function<std::optional<TGeneratedPage>(const QString& name)>;
