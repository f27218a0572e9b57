#pragma once
// The pick list of the register window: shows a copy of one input history, takes the chosen
// entry into UGlVar.SprRec.SelValue (result 1), and deletes entries from that history.

#include "foundation/ui/TPlacedDialog.h"
#include "tariff/register/ReestrTC.h"

class QListWidget;
class QPushButton;

namespace ShowList {
// The name of the history the pick list shows ("slG33", "slG31Name", "slG15a" or "slG34").
extern QString slId;
} // namespace ShowList

class TfrmShowList : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    enum { mrChosen = 1, mrClose = 8 };

    TfrmShowList(ReestrTC::THistory& history, QWidget* parent = nullptr);

    QListWidget* lbxList = nullptr;
    QPushButton* btnDelItem = nullptr;

    // Takes the selected entry, or says that none is selected.
    void TakeSelected();
    void btnDelItemClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int selectedIndex() const;
    ReestrTC::THistory& history_;
};
