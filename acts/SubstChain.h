#pragma once
// The chain of a goods code through the earlier nomenclature editions, as the matchers use it.
//
// The goods card keeps the chain of the code it shows in CustVars::ArrAllSubstCodes. A matcher
// asked about another code must not fall back through that chain: it uses the chain of its own
// code, from the code-substitution service when one is installed, and no chain otherwise.

#include "foundation/CustType.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace acts {

using SubstChainService = std::function<std::vector<CustType::TAllSubstCodesRec>(const QString& code)>;

// Installs the service that builds the chain of any code (an empty function removes it).
void SetSubstChainService(SubstChainService service);

// The chain of GoodKod: the card's chain when it was built for GoodKod (its entries carry GoodKod
// as Cod2025), else the installed service's answer, else empty.
std::vector<CustType::TAllSubstCodesRec> SubstChainFor(const QString& GoodKod);

// The codes of one chain field, split at ";", trimmed, empty pieces dropped, in order.
QStringList SplitChainCodes(const QString& field);

} // namespace acts
