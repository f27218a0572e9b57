#pragma once
// "Утилизационный сбор за авто": asks for the number of base amounts of the vehicle recycling fee.
// "Подтвердить" gives the number entered (a comma or a dot before the decimals; an entry that is no
// number gives 0), "Отменить" and closing the window give 0.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAvtoUtilSbor : public QDialog {
    Q_OBJECT
public:
    // MinZp: the base amount in sum on the calculation date; G33: the goods code as shown.
    TfrmAvtoUtilSbor(double MinZp, const QString& G33, QWidget* parent = nullptr);

    QLabel* lbBRV = nullptr;
    QLabel* lbTovar = nullptr;
    QLineEdit* edValue = nullptr;
    QPushButton* btnDo = nullptr;
    QPushButton* btnCancel = nullptr;

    // The number of base amounts the dialog ended with.
    double KolBRV() const { return kolBRV; }

    void btnDoClick();
    void btnCancelClick();

    // The entry read as a number of base amounts: a comma or a dot before the decimals; anything
    // else, or a negative number, gives 0.
    static double ReadKolBRV(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    double kolBRV = 0;
};
