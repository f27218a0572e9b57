#pragma once
// The dictionary of features of the customs procedure (declaration box 37), search by code.

#include "tariff/ui/dictionaries/TSprForm.h"

class QLineEdit;

class TfrmSprG37c : public TSprForm {
    Q_OBJECT
public:
    explicit TfrmSprG37c(QWidget* parent = nullptr);

    QLineEdit* edSearchKod = nullptr;
    void edSearchKodChange();

protected:
    void CopyChoice(int row) override;
};
