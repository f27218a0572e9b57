#pragma once
// The country dictionary: search by code or by name, every row listed whatever its dates. A
// country with several dated rows of the same code and name (its flags changed on a date) is
// shown once: the rows would look the same and give the same choice.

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
    // Reopens the query and hides each row whose code and name an earlier row shows.
    void ReopenEachCountryOnce();
};
