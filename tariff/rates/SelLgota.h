#pragma once
// The privilege step of a calculation: the privilege documents of one payment in the
// act-information list are offered in the privilege dialog, and the document the user applies goes
// into CustVars::SelLgotaRec, which the payment engine reads.

#include "foundation/CustType.h"
#include "tariff/dialogs/TariffDialogs.h"

#include <QString>

#include <functional>
#include <vector>

namespace SelLgota {

// Data row r of the dialog (from 1) stands for entry ArrNo[r-1] of CustVars::ArrTnvedCodeInfoRec.
extern std::vector<int> ArrNo;

// The calculator's goods-code field as typed; the calculator installs it (an empty function
// removes it), and until then the dialog shows an empty code.
using CalculatorCodeProvider = std::function<QString()>;
void SetCalculatorCodeProvider(CalculatorCodeProvider provider);

// The text of the document column of one entry: its number and date, the base document, the
// registration, each part only when its field is not empty.
QString DocumentColumnText(const CustType::TTnvedCodeInfoRec& e);

// What the dialog shows for the payment (rebuilds ArrNo): every entry of the act-information list
// for PayNo that grants a privilege (stLgota), in list order.
TariffDialogs::LgotaRequest FillGridLgota(CustType::PayNoList PayNo);

// The whole exchange: sets UGlVar::PayNoForSelLgota, shows the dialog and records the answer.
// Applying row r fills CustVars::SelLgotaRec from the entry (the base document's number and date
// when it has one, else the registration's, else its own) and the preference letter of the
// document; either button sets UGlVar::AppRec.SetPrefByLgotaDoc. Returns 1 when a document was
// applied, 2 when the privilege was declined or the dialog closed.
int SelectLgota(CustType::PayNoList PayNo);

// The dialog's "do not show this window" box was clicked.
void AskWindowBoxClicked(bool ticked);

} // namespace SelLgota
