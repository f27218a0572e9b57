#pragma once
// The privilege choice dialog: the privilege documents of one payment, one grid row each below a
// heading row; the user applies one or declines the privilege. On a screen narrower than the
// designed columns the columns share the grid's width and the rows grow to hold their wrapped text.

#include "foundation/ui/TPlacedDialog.h"
#include "tariff/dialogs/TariffDialogs.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TfrmSelLgota : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    enum { mrApplied = 1, mrDeclined = 2 };

    explicit TfrmSelLgota(QWidget* parent = nullptr);

    QLabel* lbG32 = nullptr;
    QLabel* lbG33 = nullptr;
    QLabel* lbPayNo = nullptr;
    QTableWidget* gridLgota = nullptr;
    QCheckBox* cbxIsShowAskLgotaWindow = nullptr;
    QCheckBox* cbxSetPrefByLgotaDoc = nullptr; // hidden
    QPushButton* btnUseLgota = nullptr;
    QPushButton* btnNotUseLgota = nullptr;

    // Fills the labels and the grid (heading row, one row per document) and selects the first
    // document.
    void FillGridLgota(const TariffDialogs::LgotaRequest& request);
    // The selected grid row; 0 is the heading row.
    int gridLgotaSelectedRow() const { return selectedRow_; }

    // "Применить льготу": refuses the heading row with a message, else closes with mrApplied.
    void btnUseLgotaClick();
    // "Не применять льготу": closes with mrDeclined.
    void btnNotUseLgotaClick();
    // The answer; empty when the dialog was closed by its close box or Escape.
    std::optional<TariffDialogs::LgotaAnswer> Answer() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the columns their designed widths, or, in a grid narrower than these, the grid's width in
    // the same proportions, and makes every document row tall enough for its wrapped text.
    void fitGridToWidth();

    int selectedRow_ = 0;
    bool answered_ = false;
    bool applied_ = false;
};
