#pragma once
// Test and probe implementation of the tariff dialogs: records every request and answers from
// per-dialog queues. A request with no scripted answer is closed without a choice. Installs
// itself on construction and restores the default on destruction.

#include "tariff/dialogs/TariffDialogs.h"

#include <deque>

namespace TariffDialogs {

class ScriptedTariffDialogs : public Dialogs {
public:
    ScriptedTariffDialogs();
    ~ScriptedTariffDialogs() override;
    ScriptedTariffDialogs(const ScriptedTariffDialogs&) = delete;
    ScriptedTariffDialogs& operator=(const ScriptedTariffDialogs&) = delete;

    std::optional<RateChoiceAnswer> SelectRate(const RateChoiceRequest& request) override;
    std::optional<SubstCodeAnswer> SelectSubstCode(const SubstCodeRequest& request) override;
    std::optional<LgotaAnswer> SelectLgota(const LgotaRequest& request) override;

    // Script: the answers of the next requests, per dialog; std::nullopt closes without one.
    void answerRate(std::optional<RateChoiceAnswer> a) { rateAnswers.push_back(a); }
    void answerSubstCode(std::optional<SubstCodeAnswer> a) { substAnswers.push_back(a); }
    void answerLgota(std::optional<LgotaAnswer> a) { lgotaAnswers.push_back(a); }

    std::vector<RateChoiceRequest> rateRequests;
    std::vector<SubstCodeRequest> substRequests;
    std::vector<LgotaRequest> lgotaRequests;
    int unanswered = 0; // requests that found no scripted answer

private:
    template <class A> std::optional<A> next(std::deque<std::optional<A>>& queue);

    std::deque<std::optional<RateChoiceAnswer>> rateAnswers;
    std::deque<std::optional<SubstCodeAnswer>> substAnswers;
    std::deque<std::optional<LgotaAnswer>> lgotaAnswers;
};

} // namespace TariffDialogs
