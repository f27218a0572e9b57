/*
 * Shows the preferences of one part of box 36, with the full text of the current row in a memo.
 * SetG36Part runs first and leaves qSprG36 open; the constructor only displays those rows.
 */
#include "tariff/ui/dictionaries/TfrmSprG36.h"

#include "foundation/TfrmDmKordo.h"
#include "foundation/UGlVar.h"
#include "foundation/ui/NamedControl.h"

#include <QPlainTextEdit>

TfrmSprG36::TfrmSprG36(QWidget* parent)
    : TSprForm(parent, QStringLiteral("frmSprG36"), QStringLiteral("Справочник таможенных преференций"),
               QSize(700, 300), frmDmKordo->qSprG36,
               {{QStringLiteral("Код"), QStringLiteral("Kod"), 70},
                {QStringLiteral("Пояснение"), QStringLiteral("Name"), 570}}) {
    // Must exist before ShowRows, which calls CurrentRowChanged and so writes to the memo.
    mmName = named<QPlainTextEdit>(this, "mmName");
    mmName->setReadOnly(true);
    mmName->setMaximumHeight(70);
    LayOut(nullptr, mmName);
    // Creation runs no query: the caller has opened it.
    ShowRows();
    FinishBuild();
}

bool TfrmSprG36::SetG36Part(const QString& G36No) {
    platform::db::Query& q = frmDmKordo->qSprG36;
    // Closed first, since the text and the parameter are replaced for another part.
    q.close();
    q.setSql(QStringLiteral("Select * From G36 Where G36No=:G36No"));
    q.setParam(QStringLiteral("G36No"), G36No);
    if (q.open())
        return true;
    ShowDatabaseError(q);
    return false;
}

void TfrmSprG36::CurrentRowChanged(int row) {
    mmName->setPlainText(row < 0 ? QString() : model()->fieldValue(row, QStringLiteral("Name")).toString());
}

void TfrmSprG36::CopyChoice(int row) {
    UGlVar::SprRec.SelG36 = model()->fieldValue(row, QStringLiteral("Kod")).toString();
}
