#pragma once
// The rate choice dialog: the matching import-duty or excise rates of a goods code, one a line.
// The user takes one, may fix it for every later goods item with the same code, or declines to
// charge the payment. The list always keeps a selection, so the dialog can always be left.

#include "tariff/dialogs/TariffDialogs.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

class TfrmSelRate : public QDialog {
    Q_OBJECT
public:
    enum { mrOk = 1 };

    explicit TfrmSelRate(const TariffDialogs::RateChoiceRequest& request, QWidget* parent = nullptr);

    QListWidget* lbxRate = nullptr;
    QCheckBox* cbxUseThisRate = nullptr;
    QCheckBox* cbxNotCalcPay = nullptr;
    QPushButton* btnSel = nullptr;

    // "Выбрать", a double click on the list and Enter: the refusal when "Не считать платёж" is
    // ticked, else the selected line; without one it says so and stays open.
    void btnSelClick();
    // What the user answered; meaningful after the dialog closed with mrOk.
    TariffDialogs::RateChoiceAnswer Answer() const { return answer_; }

    // "Выберите ставку" with the payment's words, the item number and the code.
    static QString FillCaption(const TariffDialogs::RateChoiceRequest& request);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Closing is refused, with a message, while no line is selected and the payment is charged.
    bool MayClose();
    void KeepSelection();

    TariffDialogs::RateChoiceAnswer answer_;
};
