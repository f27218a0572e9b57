/*
 * Records each request before looking for an answer, then serves the answers first in, first out.
 */
#include "calculator/ScriptedCalculatorDialogs.h"

namespace CalculatorDialogs {

ScriptedCalculatorDialogs::ScriptedCalculatorDialogs() {
    setDialogs(this);
}

ScriptedCalculatorDialogs::~ScriptedCalculatorDialogs() {
    // Another object may have been installed since; resetting then would remove that one instead.
    if (&dialogs() == this)
        setDialogs(nullptr);
}

std::optional<double> ScriptedCalculatorDialogs::AskAvtoUtilSbor(const AvtoUtilSborRequest& request) {
    avtoUtilSborRequests.push_back(request);
    if (avtoUtilSborAnswers.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    // Copied, because pop_front destroys the element.
    const std::optional<double> a = avtoUtilSborAnswers.front();
    avtoUtilSborAnswers.pop_front();
    return a;
}

} // namespace CalculatorDialogs
