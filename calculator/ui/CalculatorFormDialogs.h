#pragma once
// The calculator dialogs made of the Qt forms, for the program (tests install
// ScriptedCalculatorDialogs instead).

#include "calculator/CalculatorDialogs.h"

class QWidget;

namespace KordoCalculator {

class CalculatorFormDialogs : public CalculatorDialogs::Dialogs {
public:
    // The dialogs are owned by parent's window when one is given.
    explicit CalculatorFormDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<double> AskAvtoUtilSbor(const CalculatorDialogs::AvtoUtilSborRequest& request) override;

private:
    QWidget* parent_;
};

// Installs the form dialogs for the rest of the run.
void InstallCalculatorFormDialogs();

} // namespace KordoCalculator
