#pragma once
// The nomenclature dictionary: the codes of the edition in force on the calculator's date (today
// without a calculator), searched by code or by name.

#include "tariff/ui/dictionaries/TSprForm.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

class TfrmTNVED : public TSprForm {
    Q_OBJECT
public:
    explicit TfrmTNVED(QWidget* parent = nullptr);

    QLabel* lbTnvedDate = nullptr;
    QPlainTextEdit* mmSmallName = nullptr; // the whole name of the current row
    QLineEdit* edSearch = nullptr;
    QRadioButton* rbKod = nullptr;  // "Поиск по": "коду", item 0
    QRadioButton* rbName = nullptr; // "наименованию", item 1
    QPushButton* BtnDo = nullptr;   // the same button as btnDo
    // The navigator: first, previous, next, last row.
    QToolButton* nbFirst = nullptr;
    QToolButton* nbPrior = nullptr;
    QToolButton* nbNext = nullptr;
    QToolButton* nbLast = nullptr;

    // The checked item of "Поиск по".
    int SearchItemIndex() const;

    void edSearchChange();
    void rgSearchClick();

protected:
    void CopyChoice(int row) override;
    void CurrentRowChanged(int row) override;

private:
    // Opens qTnved (already given its text) and adds the unit names.
    void OpenWithUnits();
    void MoveTo(int row);

    QButtonGroup* rgSearch_ = nullptr;
};
