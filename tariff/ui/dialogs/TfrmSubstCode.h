#pragma once
// The code-choice dialog: a code of the current nomenclature has several codes of the edition
// before it; the user picks one, with the duty and excise rates of each in view. The dialog cannot
// be left without a choice.

#include "tariff/dialogs/TariffDialogs.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace SubstCode {
// The grid row the user selected: 0 is the heading row, row r stands for candidate r - 1.
extern int gridMatchSelectedRow;
} // namespace SubstCode

class TfrmSubstCode : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSubstCode(const TariffDialogs::SubstCodeRequest& request, QWidget* parent = nullptr);

    QPlainTextEdit* mmInfo = nullptr;
    QTableWidget* gridMatch = nullptr;
    QPushButton* btnSel = nullptr;

    // The chosen candidate after the dialog ended with result 1.
    int ChosenIndex() const { return chosen_; }

    void btnSelClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuseClose();
    int chosen_ = -1;
    int candidates_ = 0;
};
