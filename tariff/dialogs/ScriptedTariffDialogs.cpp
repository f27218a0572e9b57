/*
 * Stands in for the real dialogs by logging each request and taking the next queued answer for
 * that dialog.
 */
#include "tariff/dialogs/ScriptedTariffDialogs.h"

namespace TariffDialogs {

ScriptedTariffDialogs::ScriptedTariffDialogs() {
    setDialogs(this);
}

ScriptedTariffDialogs::~ScriptedTariffDialogs() {
    // Resets only if this object is still the installed one, so dialogs installed later are left
    // alone.
    if (&dialogs() == this)
        setDialogs(nullptr);
}

// A queued std::nullopt is a scripted close and is not counted; only an empty queue raises
// unanswered.
template <class A> std::optional<A> ScriptedTariffDialogs::next(std::deque<std::optional<A>>& queue) {
    if (queue.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    std::optional<A> a = queue.front();
    queue.pop_front();
    return a;
}

std::optional<RateChoiceAnswer> ScriptedTariffDialogs::SelectRate(const RateChoiceRequest& request) {
    rateRequests.push_back(request);
    return next(rateAnswers);
}

std::optional<SubstCodeAnswer> ScriptedTariffDialogs::SelectSubstCode(const SubstCodeRequest& request) {
    substRequests.push_back(request);
    return next(substAnswers);
}

std::optional<LgotaAnswer> ScriptedTariffDialogs::SelectLgota(const LgotaRequest& request) {
    lgotaRequests.push_back(request);
    return next(lgotaAnswers);
}

} // namespace TariffDialogs
