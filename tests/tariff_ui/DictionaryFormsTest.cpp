// The five dictionary windows on the demonstration database: searches, Enter and Escape, the
// chosen fields and the queries' texts left for the next user.

#include "DictionaryTestBase.h"

#include "foundation/UGlVar.h"
#include "foundation/ptAppFun.h"
#include "tariff/codes/TNVED.h"
#include "tariff/ui/dictionaries/TfrmSprCountry.h"
#include "tariff/ui/dictionaries/TfrmSprG1.h"
#include "tariff/ui/dictionaries/TfrmSprG36.h"
#include "tariff/ui/dictionaries/TfrmSprG37c.h"
#include "tariff/ui/dictionaries/TfrmTNVED.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using TariffUiTest::DictionaryTest;

namespace {

// Reads the field from the model, not from the grid, so rows that the grid hides are included.
QStringList shown(const TSprForm& form, const char* field) {
    QStringList values;
    for (int row = 0; row < form.model()->rowCount(); ++row)
        values << form.model()->fieldValue(row, QLatin1String(field)).toString();
    return values;
}

} // namespace

TEST_F(DictionaryTest, CountriesAreSearchedByCodeAndByUpperCaseName) {
    TfrmSprCountry frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Справочник стран"));
    EXPECT_EQ(frm.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Краткое наименование"));
    EXPECT_EQ(frm.grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(frm.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const int all = frm.model()->rowCount();
    EXPECT_GT(all, 200);

    // Setting the text starts the search at once, with no button pressed, so the query can be read
    // on the next line.
    frm.edSearchKod->setText(QStringLiteral("27"));
    EXPECT_EQ(dm->qCountry.sql(), QStringLiteral("Select * From Country Where Kod Like :LikeParam"));
    for (const QString& kod : shown(frm, "Kod"))
        EXPECT_TRUE(kod.startsWith(QStringLiteral("27"))) << kod.toStdString();
    // The loop above would also pass on an empty result; this line makes sure that something was
    // found.
    EXPECT_TRUE(shown(frm, "Kod").contains(QStringLiteral("276")));
    // Blanks count as no search, so the condition is dropped and every row returns.
    frm.edSearchKod->setText(QStringLiteral("  "));
    EXPECT_EQ(frm.model()->rowCount(), all);

    // Leading blanks leave the field; the name is matched in upper case from its start.
    frm.edSearchName->setText(QStringLiteral("  герм"));
    // Only the leading blanks are removed from the field. Removing trailing ones as well would
    // swallow the space before a second word, as the next search shows.
    EXPECT_EQ(frm.edSearchName->text(), QStringLiteral("герм"));
    EXPECT_EQ(dm->qCountry.params().value(QStringLiteral("LikeParam")).toString(), QStringLiteral("ГЕРМ%"));
    EXPECT_EQ(shown(frm, "Kod"), QStringList{QStringLiteral("276")});
    // A blank between words stays in the field while the user types on.
    frm.edSearchName->setText(QStringLiteral("объединённые "));
    EXPECT_EQ(frm.edSearchName->text(), QStringLiteral("объединённые "));
    frm.edSearchName->setText(QStringLiteral("объединённые а"));
    EXPECT_TRUE(shown(frm, "Kod").contains(QStringLiteral("784")));

    frm.edSearchName->setText(QStringLiteral("герм"));
    // A chosen row closes the window with 1; closing without a choice gives 2.
    const int result = runModal(frm, [&] { press(frm.edSearchName, Qt::Key_Return); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(UGlVar::SprRec.SelCountryKod, QStringLiteral("276"));
    EXPECT_EQ(UGlVar::SprRec.SelCountrySmallName, QStringLiteral("ГЕРМАНИЯ"));
    // The query keeps its last search; the next window starts again from the whole table.
    EXPECT_EQ(dm->qCountry.sql(),
              QStringLiteral("Select * From Country Where Upper(SmallName) Like :LikeParam"));
    TfrmSprCountry next;
    EXPECT_EQ(next.model()->rowCount(), all);
}

// The table keeps two dated rows of Afghanistan (its flags change on 30.06.2020): the dictionary
// lists every row whatever its dates, but shows the country once, and moving down the grid goes
// from it to the next country.
TEST_F(DictionaryTest, EachCountryIsShownOnce) {
    TfrmSprCountry frm;
    // Collects what the user sees: the grid's hidden rows are skipped, and the code is joined with
    // the name so that a repeat shows up as an equal string.
    const auto visible = [&frm] {
        QStringList rows;
        for (int row = 0; row < frm.model()->rowCount(); ++row)
            if (!frm.grid->isRowHidden(row))
                rows << frm.model()->fieldValue(row, QStringLiteral("Kod")).toString() + u' ' +
                            frm.model()->fieldValue(row, QStringLiteral("SmallName")).toString();
        return rows;
    };
    // The model must really hold both rows, or the single visible one below would prove nothing.
    ASSERT_EQ(shown(frm, "Kod").count(QStringLiteral("004")), 2);
    const QStringList all = visible();
    EXPECT_EQ(all.count(QStringLiteral("004 АФГАНИСТАН")), 1);
    // A set drops repeats, so equal sizes mean that no visible country occurs twice.
    EXPECT_EQ(all.size(), QSet<QString>(all.begin(), all.end()).size());
    frm.edSearchName->setText(QStringLiteral("афг"));
    EXPECT_EQ(frm.model()->rowCount(), 2);
    EXPECT_EQ(visible(), QStringList{QStringLiteral("004 АФГАНИСТАН")});
    frm.edSearchName->clear();
    // indexOf finds the first of the two 004 rows. Key_Down from there must pass over the hidden
    // second row and reach 008, not stop on a row that the user cannot see.
    const int afghanistan = static_cast<int>(shown(frm, "Kod").indexOf(QStringLiteral("004")));
    frm.grid->setCurrentIndex(frm.model()->index(afghanistan, 0));
    QTest::keyClick(frm.grid, Qt::Key_Down);
    EXPECT_EQ(frm.model()->fieldValue(frm.currentRow(), QStringLiteral("Kod")).toString(),
              QStringLiteral("008"));
}

TEST_F(DictionaryTest, ChoosingInAnEmptyResultIsNoChoice) {
    // The fields are filled beforehand, as if the user had typed them, so that an overwrite with
    // empty values would be noticed.
    UGlVar::SprRec.SelCountryKod = QStringLiteral("860");
    UGlVar::SprRec.SelCountrySmallName = QStringLiteral("typed");
    TfrmSprCountry frm;
    frm.edSearchKod->setText(QStringLiteral("99x"));
    ASSERT_EQ(frm.model()->rowCount(), 0);
    EXPECT_EQ(runModal(frm, [&] { press(frm.grid, Qt::Key_Enter); }), 2);
    EXPECT_EQ(UGlVar::SprRec.SelCountryKod, QStringLiteral("860"));
    EXPECT_EQ(UGlVar::SprRec.SelCountrySmallName, QStringLiteral("typed"));

    TfrmSprCountry again;
    again.edSearchKod->setText(QStringLiteral("99x"));
    // The button must follow the same rule as Enter: with no row to take, the result is 2 and the
    // code stays.
    EXPECT_EQ(runModal(again, [&] { again.btnDo->click(); }), 2);
    EXPECT_EQ(UGlVar::SprRec.SelCountryKod, QStringLiteral("860"));
}

TEST_F(DictionaryTest, RegimesChooseTheCurrentRowAndEscapeCloses) {
    TfrmSprG1 frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Справочник таможенных режимов"));
    EXPECT_EQ(frm.minimumSize(), QSize(605, 440));
    ASSERT_GE(frm.model()->rowCount(), 2);
    // The second row is made current so that the result cannot be the default first one.
    frm.grid->setCurrentIndex(frm.model()->index(1, 0));
    EXPECT_EQ(runModal(frm, [&] { press(frm.grid, Qt::Key_Return); }), 1);
    EXPECT_EQ(UGlVar::SprRec.SelG1a + UGlVar::SprRec.SelG1b, QStringLiteral("ИМ51"));

    // The earlier choice is wiped so that the check after Escape sees whether this window wrote
    // anything.
    UGlVar::SprRec = {};
    TfrmSprG1 closed;
    EXPECT_EQ(runModal(closed, [&] { press(closed.grid, Qt::Key_Escape); }), 2);
    EXPECT_TRUE(UGlVar::SprRec.SelG1a.isEmpty());
    TfrmSprG1 byButton;
    EXPECT_EQ(runModal(byButton, [&] { byButton.btnClose->click(); }), 2);
    // The window's place went to "Forms.ini".
    ptAppFun::TFormPlace place;
    // The windows above have closed by now, so their place can be read back. The width cannot be
    // below the form's minimum of 605.
    ptAppFun::ReadFormPlace(QStringLiteral("frmSprG1"), place);
    EXPECT_GE(place.Width, 605);
}

TEST_F(DictionaryTest, ProcedureFeaturesListOnlyMuRowsAndSearchByCode) {
    TfrmSprG37c frm;
    EXPECT_EQ(frm.edSearchKod->maxLength(), 3);
    EXPECT_EQ(shown(frm, "Kod"), (QStringList{"001", "002", "003"}));
    // The search goes by the beginning of the code: "00" keeps all three rows and "002" leaves
    // one.
    frm.edSearchKod->setText(QStringLiteral("00"));
    EXPECT_EQ(shown(frm, "Kod"), (QStringList{"001", "002", "003"}));
    frm.edSearchKod->setText(QStringLiteral("002"));
    EXPECT_EQ(shown(frm, "Kod"), QStringList{"002"});
    // The search condition is added to the fixed MU condition and does not replace it, so a typed
    // code cannot bring in other rows.
    EXPECT_EQ(dm->qSprG37c.sql(), QStringLiteral("Select * From G37c Where MU=1 and Kod Like :LikeParam"));
    // The signal is emitted directly, without a mouse event. The index is in column 1, so the code
    // has to be taken from the row and not from the clicked cell.
    EXPECT_EQ(runModal(frm, [&] { frm.grid->doubleClicked(frm.model()->index(0, 1)); }), 1);
    EXPECT_EQ(UGlVar::SprRec.SelG37c, QStringLiteral("002"));

    // The next window opens the query with the text it last had.
    TfrmSprG37c next;
    EXPECT_EQ(shown(next, "Kod"), QStringList{"002"});
    // clear() on an empty field changes nothing and emits no signal. Typing a character first
    // makes sure that clearing it runs the search and removes the old condition.
    next.edSearchKod->setText(QStringLiteral("0"));
    next.edSearchKod->clear();
    EXPECT_EQ(dm->qSprG37c.sql(), QStringLiteral("Select * From G37c Where MU=1"));
}

TEST_F(DictionaryTest, PreferencesShowThePartTheCallerOpened) {
    // The part is set before the window is built, because the constructor already lists its rows.
    ASSERT_TRUE(TfrmSprG36::SetG36Part(QStringLiteral("2")));
    TfrmSprG36 frm;
    EXPECT_EQ(shown(frm, "Kod"), (QStringList{"О", "А", "Б", "В", "Г", "Д", "Е"}));
    // The memo follows the grid's current row: the first one on opening, then the one chosen
    // below.
    EXPECT_EQ(frm.mmName->toPlainText(),
              QStringLiteral("Демонстрационная строка справочника преференций (часть 2, код О)"));
    frm.grid->setCurrentIndex(frm.model()->index(1, 0));
    EXPECT_EQ(frm.mmName->toPlainText(),
              QStringLiteral("Демонстрационная строка справочника преференций (часть 2, код А)"));
    // Enter in the memo takes the current row, so the key works there as it does in the grid.
    EXPECT_EQ(runModal(frm, [&] { press(frm.mmName, Qt::Key_Return); }), 1);
    EXPECT_EQ(UGlVar::SprRec.SelG36, QStringLiteral("А"));
    // The choice fills one of the two preference fields; the other must stay empty.
    EXPECT_TRUE(UGlVar::SprRec.SelG36a.isEmpty());
}

TEST_F(DictionaryTest, NomenclatureSearchesTheEditionOfTheCalculatorsDate) {
    ui.setToday(QDate(2026, 1, 17));
    // The provider has to be in place before the window opens, since the edition is settled on
    // opening: 15.03.2024 leads to the one of 01.01.2023.
    TNVED::SetBaseDateProvider([] { return std::optional<QString>(QStringLiteral("15.03.2024")); });
    TfrmTNVED frm;
    EXPECT_EQ(frm.lbTnvedDate->text(),
              QStringLiteral("В соответствии с указанной датой расчета выбран ТНВЭД от 01.01.2023 г."));
    // The first opening of a run lists the chosen edition alone: the table holds every edition.
    EXPECT_EQ(frm.model()->rowCount(), 2);
    // The table stores the date as year-month-day, while the label shows it with dots.
    EXPECT_EQ(shown(frm, "SDate"), (QStringList{"2023-01-01", "2023-01-01"}));
    EXPECT_FALSE(frm.nbFirst->toolTip().isEmpty());

    frm.edSearch->setText(QStringLiteral("0101"));
    EXPECT_EQ(shown(frm, "Kod"), (QStringList{"0101210000", "0101291000"}));
    EXPECT_EQ(shown(frm, "SDate"), (QStringList{"2023-01-01", "2023-01-01"}));
    EXPECT_EQ(shown(frm, "lpEdi2"), (QStringList{"шт", "шт"}));
    // On opening a result, the memo shows the full name from its first row.
    EXPECT_EQ(frm.mmSmallName->toPlainText(),
              frm.model()->fieldValue(0, QStringLiteral("SmallName")).toString());

    // Switching to search by name empties the field and lists the whole edition.
    UGlVar::SearchString = QStringLiteral("лошади");
    frm.rbName->click();
    EXPECT_TRUE(frm.edSearch->text().isEmpty());
    EXPECT_TRUE(UGlVar::SearchString.isEmpty());
    EXPECT_EQ(frm.model()->rowCount(), 2);
    EXPECT_EQ(dm->qTnved.sql(), QStringLiteral("Select * From Tnved Where SDate=:SDate"));

    frm.grid->setCurrentIndex(frm.model()->index(1, 0));
    // The focus is in the search field, yet Enter takes the grid's current row, here the second.
    EXPECT_EQ(runModal(frm, [&] { press(frm.edSearch, Qt::Key_Return); }), 1);
    EXPECT_EQ(UGlVar::SprRec.KodTnved, QStringLiteral("0101291000"));
    EXPECT_EQ(UGlVar::SprRec.Dei2, QStringLiteral("шт"));
    EXPECT_FALSE(UGlVar::SprRec.SmallName.isEmpty());
}

// Tests and the every-control sweeps find the nomenclature's controls by their members' names.
TEST_F(DictionaryTest, NomenclatureControlsCarryTheirMembersNames) {
    TfrmTNVED frm;
    const std::pair<QWidget*, const char*> controls[] = {
        {frm.rbKod, "rbKod"},
        {frm.rbName, "rbName"},
        {frm.edSearch, "edSearch"},
        {frm.BtnDo, "BtnDo"},
        {frm.nbFirst, "nbFirst"},
        {frm.lbTnvedDate, "lbTnvedDate"},
        {frm.mmSmallName, "mmSmallName"},
    };
    for (const auto& [control, name] : controls) {
        // findChild returns null for an unknown name, so a null member would compare equal to it.
        // The null check must therefore come first.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(frm.findChild<QWidget*>(QLatin1StringView(name)), control) << name;
    }
}

TEST_F(DictionaryTest, NomenclatureWithoutCalculatorUsesTodaysEditionAndKeepsTheLastSearch) {
    ui.setToday(QDate(2026, 1, 17));
    {
        // The block closes this window before the next one opens, so what the next one shows can
        // only come from state kept outside the form.
        TfrmTNVED frm;
        EXPECT_EQ(TNVED::SearchDateStr, QStringLiteral("01.06.2025"));
        // The blanks around the code are ignored, so " 8703 " finds both rows that start with
        // 8703.
        frm.edSearch->setText(QStringLiteral(" 8703 "));
        EXPECT_EQ(shown(frm, "Kod"), (QStringList{"8703221090", "8703231981"}));
        frm.rbName->click();
        // Switching the kind of search drops the code condition, and all 14 rows of today's
        // edition are listed.
        EXPECT_EQ(frm.model()->rowCount(), 14);
        frm.edSearch->setText(QStringLiteral("Демонстрационная строка: позиция 8703"));
        EXPECT_EQ(frm.model()->rowCount(), 2);
    }
    // The next opening shows the last search, not the whole table, over the edition of its own
    // base date.
    TfrmTNVED next;
    EXPECT_EQ(next.model()->rowCount(), 2);
    // Only the base date changes: the kept name search now runs over the 2023 edition and finds
    // nothing there.
    TNVED::SetBaseDateProvider([] { return std::optional<QString>(QStringLiteral("15.03.2024")); });
    TfrmTNVED earlier;
    EXPECT_EQ(earlier.model()->rowCount(), 0); // the 2023 edition has no such name
    // Typing replaces the kept search, but the edition chosen on opening stays.
    earlier.edSearch->setText(QStringLiteral("0101"));
    EXPECT_EQ(shown(earlier, "SDate"), (QStringList{"2023-01-01", "2023-01-01"}));
}

TEST_F(DictionaryTest, NomenclatureNameSearchIgnoresLetterCase) {
    ui.setToday(QDate(2026, 1, 17));
    TfrmTNVED frm;
    frm.rbName->click();
    // The nomenclature's statement has no Upper() call, unlike the country search, so the Like
    // itself has to treat Cyrillic capitals and small letters alike. All three spellings must give
    // the same two codes.
    for (const char* text : {"Демонстрационная строка: позиция 8703", "демонстрационная строка: позиция 8703",
                             "ДЕМОНСТРАЦИОННАЯ СТРОКА: ПОЗИЦИЯ 8703"}) {
        frm.edSearch->setText(QString::fromUtf8(text));
        EXPECT_EQ(shown(frm, "Kod"), (QStringList{"8703221090", "8703231981"})) << text;
    }
}
