#pragma once
// The modal dialogs that calculator engine code opens. Engine code asks through this interface;
// the program installs the Qt forms, tests and probes install ScriptedCalculatorDialogs. Until
// something is installed every request ends as a dialog closed without an answer.

#include <QString>

#include <optional>

namespace CalculatorDialogs {

// The number of base amounts of the vehicle recycling fee (TfrmAvtoUtilSbor).
struct AvtoUtilSborRequest {
    double MinZp = 0; // the base amount in sum on the calculation date
    QString G33;      // the goods code as shown in the calculator window
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The number of base amounts the user confirmed; empty when the dialog was cancelled or closed.
    virtual std::optional<double> AskAvtoUtilSbor(const AvtoUtilSborRequest& request) = 0;
};

// The installed dialogs; before anything is installed every request closes without an answer.
Dialogs& dialogs();
// Installs the dialogs (nullptr puts the default back). The caller keeps ownership.
void setDialogs(Dialogs* d);

} // namespace CalculatorDialogs
