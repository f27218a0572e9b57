/*
 * Lists the countries and searches them again at each change of either search field. Both handlers
 * pass through SearchBy, which rewrites the shared query qCountry, and then through
 * ReopenEachCountryOnce, which hides the repeated rows. The two searches do not combine: the field
 * changed last decides the rows.
 */
#include "tariff/ui/dictionaries/TfrmSprCountry.h"

#include "foundation/SysUtils.h"
#include "foundation/TfrmDmKordo.h"
#include "foundation/UGlVar.h"
#include "foundation/ui/NamedControl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString AllCountries = QStringLiteral("Select * From Country");
}

TfrmSprCountry::TfrmSprCountry(QWidget* parent)
    : TSprForm(parent, QStringLiteral("frmSprCountry"), QStringLiteral("Справочник стран"), QSize(575, 300),
               frmDmKordo->qCountry,
               {{QStringLiteral("Код"), QStringLiteral("Kod"), 75},
                {QStringLiteral("Краткое наименование"), QStringLiteral("SmallName"), 500}}) {
    edSearchKod = named<QLineEdit>(this, "edSearchKod");
    edSearchName = named<QLineEdit>(this, "edSearchName");
    connect(edSearchKod, &QLineEdit::textChanged, this, [this] { edSearchKodChange(); });
    connect(edSearchName, &QLineEdit::textChanged, this, [this] { edSearchNameChange(); });

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Поиск по коду"), this));
    search->addWidget(edSearchKod);
    search->addWidget(new QLabel(QStringLiteral("наименованию"), this));
    search->addWidget(edSearchName, 1);
    LayOut(search, nullptr);

    // The query keeps the text of its last search after the window is gone, so the full list is
    // set again to match the empty fields.
    query.close();
    query.setSql(AllCountries);
    ReopenEachCountryOnce();
    FinishBuild();
}

// The condition becomes part of the SQL text and must be an expression written in the code; what
// the user typed goes in as a parameter. Condition Kod with pattern 64 gives "Where Kod Like
// :LikeParam" and the value 64%. An empty pattern lists the whole table.
void TfrmSprCountry::SearchBy(const QString& condition, const QString& pattern) {
    query.close();
    if (pattern.isEmpty()) {
        query.setSql(AllCountries);
    } else {
        query.setSql(AllCountries + QStringLiteral(" Where ") + condition +
                     QStringLiteral(" Like :LikeParam"));
        query.setParam(QStringLiteral("LikeParam"), pattern + QLatin1Char('%'));
    }
    ReopenEachCountryOnce();
}

void TfrmSprCountry::ReopenEachCountryOnce() {
    Reopen();
    QSet<std::pair<QString, QString>> shown;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const std::pair<QString, QString> country{
            model()->fieldValue(row, QStringLiteral("Kod")).toString(),
            model()->fieldValue(row, QStringLiteral("SmallName")).toString()};
        // Set for every row, not only the repeated ones, which also clears a mark left by the
        // former search. Two equal rows and a third that differs give shown, hidden, shown. The
        // first row is never hidden, so the row Reopen made current stays in view.
        grid->setRowHidden(row, shown.contains(country));
        shown.insert(country);
    }
}

void TfrmSprCountry::edSearchKodChange() {
    SearchBy(QStringLiteral("Kod"), SysUtils::Trim(edSearchKod->text()));
}

void TfrmSprCountry::edSearchNameChange() {
    // Leading blanks leave the field at once; blanks at the end stay while the user types on,
    // so that names of several words can be typed. The search uses the trimmed text.
    const QString text = edSearchName->text();
    const QString leftTrimmed = SysUtils::TrimLeft(text);
    if (leftTrimmed != text) {
        // Without the blocker setText would send textChanged and start this handler a second time.
        const QSignalBlocker block(edSearchName);
        // Read before setText, which moves the cursor to the end. Two leading blanks removed with
        // the cursor at 3 put it at 1.
        const int cursor =
            edSearchName->cursorPosition() - static_cast<int>(text.size() - leftTrimmed.size());
        edSearchName->setText(leftTrimmed);
        edSearchName->setCursorPosition(qMax(0, cursor));
    }
    // Both sides are in capitals, so the case the user types does not matter.
    SearchBy(QStringLiteral("Upper(SmallName)"), SysUtils::Trim(leftTrimmed).toUpper());
}

void TfrmSprCountry::CopyChoice(int row) {
    UGlVar::SprRec.SelCountrySmallName = model()->fieldValue(row, QStringLiteral("SmallName")).toString();
    UGlVar::SprRec.SelCountryKod = model()->fieldValue(row, QStringLiteral("Kod")).toString();
}
