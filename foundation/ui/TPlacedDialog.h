#pragma once
// A dialog that takes its window place from "Forms.ini" when shown and writes it back when it
// closes, under its objectName.

#include <QDialog>

namespace ptAppFun {

class TPlacedDialog : public QDialog {
    Q_OBJECT
public:
    // What showing restores: the place and size, or the place only (the size stays as built).
    enum class TRestored { PlaceAndSize, PlaceOnly };

    explicit TPlacedDialog(QWidget* parent, TRestored restored = TRestored::PlaceAndSize);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TRestored restored_;
};

} // namespace ptAppFun
