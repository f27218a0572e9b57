#pragma once
// Test and probe implementation of the calculator dialogs: records every request and answers from
// per-dialog queues. A request with no scripted answer is closed without one. Installs itself on
// construction and restores the default on destruction.

#include "calculator/CalculatorDialogs.h"

#include <deque>
#include <vector>

namespace CalculatorDialogs {

class ScriptedCalculatorDialogs : public Dialogs {
public:
    ScriptedCalculatorDialogs();
    ~ScriptedCalculatorDialogs() override;
    ScriptedCalculatorDialogs(const ScriptedCalculatorDialogs&) = delete;
    ScriptedCalculatorDialogs& operator=(const ScriptedCalculatorDialogs&) = delete;

    std::optional<double> AskAvtoUtilSbor(const AvtoUtilSborRequest& request) override;

    // Script: the answer of the next request; std::nullopt closes the dialog without one.
    void answerAvtoUtilSbor(std::optional<double> a) { avtoUtilSborAnswers.push_back(a); }

    std::vector<AvtoUtilSborRequest> avtoUtilSborRequests;
    int unanswered = 0; // requests that found no scripted answer

private:
    std::deque<std::optional<double>> avtoUtilSborAnswers;
};

} // namespace CalculatorDialogs
