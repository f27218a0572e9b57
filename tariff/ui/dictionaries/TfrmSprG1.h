#pragma once
// The dictionary of customs regimes (declaration box 1).

#include "tariff/ui/dictionaries/TSprForm.h"

class TfrmSprG1 : public TSprForm {
    Q_OBJECT
public:
    explicit TfrmSprG1(QWidget* parent = nullptr);

protected:
    void CopyChoice(int row) override;
};
