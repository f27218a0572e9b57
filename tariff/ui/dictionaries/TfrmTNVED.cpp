/*
 * Browses and searches the goods nomenclature of one edition. The constructor sets the search
 * date, then reruns the query's last text; typing builds a new text from the field and the chosen
 * search kind. Both ways bind the date as SDate and end in OpenWithUnits, which adds the unit
 * names and shows the rows. The memo above the grid follows the current row, and four buttons move
 * it.
 */
#include "tariff/ui/dictionaries/TfrmTNVED.h"

#include "foundation/TfrmDmKordo.h"
#include "foundation/UGlVar.h"
#include "foundation/ui/NamedControl.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ui/Ui.h"
#include "tariff/codes/TNVED.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmTNVED::TfrmTNVED(QWidget* parent)
    : TSprForm(parent, QStringLiteral("frmTNVED"), QStringLiteral("ТНВЭД"), QSize(700, 500),
               frmDmKordo->qTnved,
               {{QStringLiteral("Код товара"), QStringLiteral("Kod"), 100},
                {QStringLiteral("Наименование товара"), QStringLiteral("SmallName"), 470},
                {QStringLiteral("Ед.изм."), QStringLiteral("lpEdi2"), 70}}) {
    // Both names point to the same button, which the base class made; only its object name
    // changes, so a lookup by "btnDo" no longer finds it.
    BtnDo = btnDo;
    BtnDo->setObjectName(QStringLiteral("BtnDo"));

    lbTnvedDate = named<QLabel>(this, "lbTnvedDate");
    mmSmallName = named<QPlainTextEdit>(this, "mmSmallName");
    mmSmallName->setReadOnly(true);
    mmSmallName->setMaximumHeight(70);

    auto* rgBox = named<QGroupBox>(this, "rgSearch", QStringLiteral("Поиск по"));
    rbKod = named<QRadioButton>(rgBox, "rbKod", QStringLiteral("коду"));
    rbName = named<QRadioButton>(rgBox, "rbName", QStringLiteral("наименованию"));
    rgSearch_ = new QButtonGroup(this);
    // The button ids are the TNVED search kinds themselves, so checkedId can go straight to
    // SearchSql. A button added without an id would break that.
    rgSearch_->addButton(rbKod, TNVED::sbKod);
    rgSearch_->addButton(rbName, TNVED::sbName);
    rbKod->setChecked(true);
    auto* rgLayout = new QHBoxLayout(rgBox);
    rgLayout->addWidget(rbKod);
    rgLayout->addWidget(rbName);
    connect(rgSearch_, &QButtonGroup::idClicked, this, [this] { rgSearchClick(); });

    edSearch = named<QLineEdit>(this, "edSearch");
    connect(edSearch, &QLineEdit::textChanged, this, [this] { edSearchChange(); });

    // Each target works out a row from the row count or the current row and may run past the ends;
    // MoveTo brings it back into range.
    auto navButton = [this](const char* name, const QString& text, auto target) {
        auto* b = named<QToolButton>(this, name);
        b->setText(text);
        connect(b, &QToolButton::clicked, this, [this, target] { MoveTo(target(model()->rowCount())); });
        return b;
    };
    nbFirst = navButton("nbFirst", QStringLiteral("|<"), [](int) { return 0; });
    nbPrior = navButton("nbPrior", QStringLiteral("<"), [this](int) { return currentRow() - 1; });
    nbNext = navButton("nbNext", QStringLiteral(">"), [this](int) { return currentRow() + 1; });
    nbLast = navButton("nbLast", QStringLiteral(">|"), [](int rows) { return rows - 1; });
    ptAppFun::SetDbNavigatorHints({nbFirst, nbPrior, nbNext, nbLast});

    auto* search = new QHBoxLayout;
    search->addWidget(rgBox);
    search->addWidget(edSearch, 1);
    auto* above = new QVBoxLayout;
    above->addWidget(lbTnvedDate);
    above->addWidget(mmSmallName);
    above->addLayout(search);
    LayOut(above, nullptr, {nbFirst, nbPrior, nbNext, nbLast});

    // The query keeps its last search, over the edition of the base date, which the label names:
    // the table holds the codes of every edition, and the first opening of a run, which has no
    // search yet, lists that edition alone too.
    TNVED::SetSearchDateFromBaseDate();
    lbTnvedDate->setText(TNVED::EditionLabel());
    query.close();
    // A text without :SDate has no place for the date and is replaced by the blank search; one
    // that has it is kept as it stands.
    if (!query.sql().contains(QStringLiteral(":SDate")))
        query.setSql(TNVED::SearchSql(QString(), SearchItemIndex()));
    query.setParam(QStringLiteral("SDate"), SysUtils::ToQDate(TNVED::SearchDate));
    OpenWithUnits();
    FinishBuild();
}

// The units are looked up only once the goods query is open: EDI2 is matched with Kod of qEdIzm,
// and its SmallName appears as lpEdi2. If the units cannot be opened, the error is shown and the
// goods are listed all the same.
void TfrmTNVED::OpenWithUnits() {
    if (!query.open()) {
        ShowDatabaseError(query);
    } else if (frmDmKordo->EnsureEdIzmOpen()) {
        query.addLookupColumn(QStringLiteral("lpEdi2"), QStringLiteral("EDI2"), frmDmKordo->qEdIzm.result(),
                              QStringLiteral("Kod"), QStringLiteral("SmallName"));
    } else {
        ShowDatabaseError(frmDmKordo->qEdIzm);
    }
    ShowRows();
}

int TfrmTNVED::SearchItemIndex() const {
    return rgSearch_->checkedId();
}

void TfrmTNVED::edSearchChange() {
    const QString text = edSearch->text();
    query.close();
    query.setSql(TNVED::SearchSql(text, SearchItemIndex()));
    query.setParam(QStringLiteral("SDate"), SysUtils::ToQDate(TNVED::SearchDate));
    // SearchSql does not put :LikeValue into each text, so the pattern is bound only where the
    // text asks for it.
    if (query.sql().contains(QStringLiteral(":LikeValue")))
        query.setParam(QStringLiteral("LikeValue"), TNVED::SearchPattern(text));
    OpenWithUnits();
}

// The new search kind is already checked when this runs, so the search started by clearing the
// field uses it. If the field was blank, no search runs and the kind takes effect with the next
// typing.
void TfrmTNVED::rgSearchClick() {
    const platform::ui::WaitCursorScope wait;
    edSearch->clear(); // a field that held text searches again for a blank text
    UGlVar::SearchString.clear();
}

void TfrmTNVED::MoveTo(int row) {
    const int rows = model()->rowCount();
    if (rows == 0)
        return;
    // In a grid of 12 rows the last button asks for row 11; going back from row 0 asks for -1 and
    // stays at 0, and going on from row 11 asks for 12 and stays at 11.
    grid->setCurrentIndex(model()->index(qBound(0, row, rows - 1), 0));
}

// ShowRows calls this while the constructor still runs, so the memo must be made before
// OpenWithUnits.
void TfrmTNVED::CurrentRowChanged(int row) {
    mmSmallName->setPlainText(row < 0 ? QString()
                                      : model()->fieldValue(row, QStringLiteral("SmallName")).toString());
}

void TfrmTNVED::CopyChoice(int row) {
    UGlVar::SprRec.KodTnved = model()->fieldValue(row, QStringLiteral("Kod")).toString();
    UGlVar::SprRec.SmallName = model()->fieldValue(row, QStringLiteral("SmallName")).toString();
    // Takes the looked-up name of the unit, not the code in EDI2.
    UGlVar::SprRec.Dei2 = model()->fieldValue(row, QStringLiteral("lpEdi2")).toString();
}
