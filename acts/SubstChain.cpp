/*
 * Picks the substitution chain for a code, trying the shared card chain before the installed
 * service, and cuts chain fields into codes.
 */
#include "acts/SubstChain.h"

#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"

namespace acts {

namespace {
SubstChainService& installedService() {
    // Constructed on first use, so a service can be installed even during static initialization.
    static SubstChainService service;
    return service;
}

bool builtFor(const std::vector<CustType::TAllSubstCodesRec>& chain, const QString& code) {
    // An empty chain would pass the loop below as a match, and the service would not be asked.
    if (chain.empty())
        return false;
    for (const auto& e : chain)
        if (e.Cod2025 != code)
            return false;
    return true;
}
} // namespace

void SetSubstChainService(SubstChainService service) {
    installedService() = std::move(service);
}

std::vector<CustType::TAllSubstCodesRec> SubstChainFor(const QString& GoodKod) {
    if (builtFor(CustVars::ArrAllSubstCodes, GoodKod))
        return CustVars::ArrAllSubstCodes;
    if (installedService())
        return installedService()(GoodKod);
    return {};
}

QStringList SplitChainCodes(const QString& field) {
    QStringList out;
    for (const QString& piece : field.split(u';')) {
        const QString code = SysUtils::Trim(piece);
        // "a; ;b" gives a and b; an empty field gives an empty list.
        if (!code.isEmpty())
            out << code;
    }
    return out;
}

} // namespace acts
