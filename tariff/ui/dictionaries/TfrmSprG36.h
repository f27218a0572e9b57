#pragma once
// The dictionary of preferences (declaration box 36). The caller sets and opens qSprG36 for the
// part of the box being chosen (SetG36Part) before it makes the window.

#include "tariff/ui/dictionaries/TSprForm.h"

class QPlainTextEdit;

class TfrmSprG36 : public TSprForm {
    Q_OBJECT
public:
    explicit TfrmSprG36(QWidget* parent = nullptr);

    // The memo below the grid with the whole explanation of the current row.
    QPlainTextEdit* mmName = nullptr;

    // Sets qSprG36 to the rows of one part ("1" to "4") of box 36 and opens it; false after a
    // reported database error.
    static bool SetG36Part(const QString& G36No);

protected:
    void CopyChoice(int row) override;
    void CurrentRowChanged(int row) override;
};
