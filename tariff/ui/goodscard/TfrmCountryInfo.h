#pragma once
// The trade flags of one country for the goods card: free-trade zone, most-favoured-nation
// treatment and membership of the European Union. Shows CustVars::CountryRec; an empty record
// (a name without a country valid on the card's date) shows empty fields.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCountryInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCountryInfo(QWidget* parent = nullptr);

    QLabel* lbCountry = nullptr;
    QLineEdit* edFreeTrade = nullptr; // "Зона свободной торговли"
    QLineEdit* edPreference = nullptr; // "Режим наибольшего благоприятствования"
    QLineEdit* edES = nullptr;         // "Страна входит в ЕС"
    QLabel* lbInfo = nullptr;          // shown when the treatment holds for some goods only
    QPushButton* btnClose = nullptr;

    // Shows CustVars::CountryRec. The treatment also holds when the origin country grants it for
    // the card's goods code on the card's date.
    void ShowCountryRec();
};
