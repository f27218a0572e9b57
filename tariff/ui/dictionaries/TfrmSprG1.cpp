/*
 * Lists the customs regimes by running qSprG1 with the text it already has; the base class does
 * the rest.
 */
#include "tariff/ui/dictionaries/TfrmSprG1.h"

#include "foundation/TfrmDmKordo.h"
#include "foundation/UGlVar.h"

TfrmSprG1::TfrmSprG1(QWidget* parent)
    : TSprForm(parent, QStringLiteral("frmSprG1"), QStringLiteral("Справочник таможенных режимов"),
               QSize(605, 440), frmDmKordo->qSprG1,
               {{QStringLiteral("Режим"), QStringLiteral("G1"), 75},
                {QStringLiteral("Наименование"), QStringLiteral("Note"), 470}}) {
    LayOut(nullptr, nullptr);
    Reopen();
    FinishBuild();
}

// The grid shows the field G1, while the choice is handed over as the separate fields G1a and G1b.
void TfrmSprG1::CopyChoice(int row) {
    UGlVar::SprRec.SelG1a = model()->fieldValue(row, QStringLiteral("G1a")).toString();
    UGlVar::SprRec.SelG1b = model()->fieldValue(row, QStringLiteral("G1b")).toString();
}
