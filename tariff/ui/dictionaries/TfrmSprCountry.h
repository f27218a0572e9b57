#pragma once
// The country dictionary: search by code or by name, every row listed whatever its dates.

#include "tariff/ui/dictionaries/TSprForm.h"

class QLineEdit;

class TfrmSprCountry : public TSprForm {
    Q_OBJECT
public:
    explicit TfrmSprCountry(QWidget* parent = nullptr);

    QLineEdit* edSearchKod = nullptr;
    QLineEdit* edSearchName = nullptr;

    void edSearchKodChange();
    void edSearchNameChange();

protected:
    void CopyChoice(int row) override;

private:
    void SearchBy(const QString& condition, const QString& pattern);
};
