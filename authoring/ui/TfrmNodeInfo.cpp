/*
 * Shows the fields of the global node record as a column of read-only labels, all set in the
 * constructor, so a change of the record while the dialog is open does not appear.
 */
#include "authoring/ui/TfrmNodeInfo.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/NamedControl.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmNodeInfo::TfrmNodeInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNodeInfo"));
    setWindowTitle(QStringLiteral("Информация об узле"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    const KordoType::TNodeRec& n = UGlVar::NodeRec;
    lbText = named<QLabel>(this, "lbText", n.Text);
    lbText->setWordWrap(true);
    lbLevel = named<QLabel>(this, "lbLevel", QStringLiteral("Уровень: ") + QString::number(n.Level));
    lbHolderNo =
        named<QLabel>(this, "lbHolderNo", QStringLiteral("HolderNo: ") + QString::number(n.HolderNo));
    lbPaintNo = named<QLabel>(this, "lbPaintNo", QStringLiteral("PaintNo: ") + QString::number(n.PaintNo));
    // The kind is shown as its bare number, not as a name.
    lbKind = named<QLabel>(this, "lbKind", QStringLiteral("Тип: ") + QString::number(n.Kind));
    lbState =
        named<QLabel>(this, "lbState",
                      n.Expanded ? QStringLiteral("Состояние: Открыт") : QStringLiteral("Состояние: Закрыт"));
    lbFile = named<QLabel>(this, "lbFile", QStringLiteral("Файл: ") + n.FileName);
    // The order of this list is the order of the lines from top to bottom.
    for (QLabel* l : {lbText, lbLevel, lbHolderNo, lbPaintNo, lbKind, lbState, lbFile})
        layout->addWidget(l);
    setMinimumWidth(360);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it and the
    // wrapped node text decides the height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
