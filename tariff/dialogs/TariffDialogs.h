#pragma once
// The modal choice dialogs that tariff engine code opens: the rate choice, the choice of a code of
// the earlier nomenclature edition and the privilege choice. Engine code asks through this
// interface; the program installs the Qt forms, tests and probes install ScriptedTariffDialogs.
// Until something is installed every request ends as a dialog closed without a choice.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace TariffDialogs {

// Rate choice (TfrmSelRate): several import-duty or excise rates match a goods code. The getters
// fill the request (CalcPay::MakeRateChoiceRequest) and record the answer themselves
// (CalcPay::ApplyRateChoice): the form only returns it.
struct RateChoiceRequest {
    QString WhatRate;  // payment: "20" or "27"
    QString Kod;       // goods code
    QString G32;       // goods item number
    QStringList Lines; // one text per matching rate, in match order
};
struct RateChoiceAnswer {
    int NoElem = 0;           // the chosen line (match index)
    bool UseThisRate = false; // fix the rate for every later item with this code
    bool NotCalcPay = false;  // do not charge the payment
};

// Code choice (TfrmSubstCode): a current code has several codes of the edition before it. Asked by
// CustFun::SelectSubstCode, which writes the chosen code to UGlVar::TnvedKodOld.
struct SubstCodeCandidate {
    QString NewCode;
    QString PrevCode;
    QString Rate20Text; // import-duty rate text of PrevCode on the calculation date
    QString Rate27Text; // excise rate text of PrevCode on the calculation date
};
struct SubstCodeRequest {
    std::vector<SubstCodeCandidate> Candidates;
};
struct SubstCodeAnswer {
    int Index = 0; // the chosen candidate
};

// Privilege choice (TfrmSelLgota): the privilege documents of one payment.
struct LgotaRow {
    int ArrNo = 0;    // index of the entry in the act-information list
    QString Document; // number, date, base document and registration
    QString Title;    // document title and base document title
    QString InfoHtml; // description of the privilege as the act information gives it (HTML)
    // The description as plain text, made when read: the dialog reads the rows it shows, and a
    // dialog answered without showing reads none.
    QString Info() const;
};
struct LgotaRequest {
    QString G32;   // goods code as typed in the calculator
    QString G33;   // the same code, formatted
    QString PayNo; // payment as text
    bool SetPrefByLgotaDoc = false;
    std::vector<LgotaRow> Rows;
};
struct LgotaAnswer {
    bool Apply = false; // "Применить льготу" (otherwise "Не применять льготу")
    int Row = 0;        // the chosen row when applied
    bool DoNotAskAgain = false; // the state of "Не показывать это окно ..."
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Each call shows one modal dialog. An empty result means the dialog was closed without an
    // answer.
    virtual std::optional<RateChoiceAnswer> SelectRate(const RateChoiceRequest& request) = 0;
    virtual std::optional<SubstCodeAnswer> SelectSubstCode(const SubstCodeRequest& request) = 0;
    virtual std::optional<LgotaAnswer> SelectLgota(const LgotaRequest& request) = 0;
};

// The installed dialogs. Before anything is installed, every request is answered "closed without
// a choice".
Dialogs& dialogs();
// Installs the dialogs (nullptr puts the default back). The caller keeps ownership.
void setDialogs(Dialogs* d);

} // namespace TariffDialogs
