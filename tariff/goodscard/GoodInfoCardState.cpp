/*
 * Holds the provider in a function-local static, made on first use, and asks it afresh for each
 * state.
 */
#include "tariff/goodscard/GoodInfoCardState.h"

namespace GoodInfo {

namespace {
CardStateProvider& provider() {
    static CardStateProvider p;
    return p;
}
} // namespace

void SetCardStateProvider(CardStateProvider p) {
    provider() = std::move(p);
}

TCardState CardState() {
    return provider() ? provider()() : TCardState{};
}

} // namespace GoodInfo
