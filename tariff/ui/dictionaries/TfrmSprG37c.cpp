/*
 * Lists the procedure features and narrows them by the beginning of the code. Each change of the
 * search field rewrites the shared query qSprG37c and runs it again through Reopen, which makes
 * the first row current. A choice hands over the code alone.
 */
#include "tariff/ui/dictionaries/TfrmSprG37c.h"

#include "foundation/SysUtils.h"
#include "foundation/TfrmDmKordo.h"
#include "foundation/UGlVar.h"
#include "foundation/ui/NamedControl.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmSprG37c::TfrmSprG37c(QWidget* parent)
    : TSprForm(parent, QStringLiteral("frmSprG37c"),
               QStringLiteral("Справочник особенностей таможенной процедуры"), QSize(690, 400),
               frmDmKordo->qSprG37c,
               {{QStringLiteral("Код"), QStringLiteral("Kod"), 70},
                {QStringLiteral("Пояснение"), QStringLiteral("Note"), 555}}) {
    edSearchKod = named<QLineEdit>(this, "edSearchKod");
    edSearchKod->setMaxLength(3);
    connect(edSearchKod, &QLineEdit::textChanged, this, [this] { edSearchKodChange(); });

    // The explanation is memo text: three lines a row, wrapped.
    grid->setWordWrap(true);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is fixed, so a longer explanation is cut off in the grid: a line spacing of 16
    // gives rows of 16 * 3 + 4 = 52 pixels.
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).lineSpacing() * 3 + 4);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Поиск по коду"), this));
    search->addWidget(edSearchKod);
    search->addStretch(1);
    LayOut(search, nullptr);
    Reopen();
    FinishBuild();
}

void TfrmSprG37c::edSearchKodChange() {
    const QString text = SysUtils::Trim(edSearchKod->text());
    query.close();
    // Both texts keep the condition MU=1, so clearing the field does not widen the list beyond it.
    // Typing 03 searches for 03%, the codes that begin with it.
    if (text.isEmpty()) {
        query.setSql(QStringLiteral("Select * From G37c Where MU=1"));
    } else {
        query.setSql(QStringLiteral("Select * From G37c Where MU=1 and Kod Like :LikeParam"));
        query.setParam(QStringLiteral("LikeParam"), text + QLatin1Char('%'));
    }
    Reopen();
}

void TfrmSprG37c::CopyChoice(int row) {
    UGlVar::SprRec.SelG37c = model()->fieldValue(row, QStringLiteral("Kod")).toString();
}
