#pragma once
// What the goods card shows, for the calculator's take-over of the card's goods data: the card
// installs the provider when it is made, and the calculator asks without knowing the window or
// its controls.

#include <QString>

#include <functional>

namespace GoodInfo {

struct TCardState {
    bool Exists = false; // a card was made in this run
    QString Code;        // CustVars::CurrGoodKodTNVED
    QString DateText;    // the text of the card's date field
    bool Import = false; // rbImport is checked
    bool Export = false; // rbExport is checked
    QString TradeKod;    // numeric codes of the three countries; empty when none is chosen
    QString OrKod;
    QString SendKod;
};

using CardStateProvider = std::function<TCardState()>;

// Installs the card's provider (an empty function removes it).
void SetCardStateProvider(CardStateProvider provider);
// The card's state; Exists is false while no card is installed.
TCardState CardState();

} // namespace GoodInfo
