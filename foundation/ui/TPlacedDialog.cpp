/*
 * Restores the dialog's place on its show event and saves it in done(), which accept() and
 * reject() also go through.
 */
#include "foundation/ui/TPlacedDialog.h"

#include "foundation/ui/ptAppFunForms.h"

namespace ptAppFun {

TPlacedDialog::TPlacedDialog(QWidget* parent, TRestored restored) : QDialog(parent), restored_(restored) {}

void TPlacedDialog::showEvent(QShowEvent* e) {
    if (restored_ == TRestored::PlaceOnly)
        RestoreFormPlacementOnly(this);
    else
        RestoreFormPlacement(this);
    QDialog::showEvent(e);
}

void TPlacedDialog::done(int r) {
    // Saved before the base class hides the dialog.
    SaveFormPlacement(this);
    QDialog::done(r);
}

} // namespace ptAppFun
