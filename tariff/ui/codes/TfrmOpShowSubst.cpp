/*
 * Looks up the earlier codes of a goods code and keeps a history of the codes entered. The
 * constructor loads the history file into lbxSubstCodes, the handlers change only that list, and
 * done() writes it back as the window closes. The lookup passes its result through the global
 * CustVars::ArrSubst2017For2022, which is copied into the memo straight away. The tree search goes
 * through the findCode_ callback and closes the window only when the code is found.
 */
#include "tariff/ui/codes/TfrmOpShowSubst.h"

#include "foundation/CustVars.h"
#include "foundation/TStringList.h"
#include "foundation/UComVar.h"
#include "foundation/ptStrFun.h"
#include "foundation/ui/NamedControl.h"
#include "platform/ui/Ui.h"
#include "tariff/codes/CustFunSubst.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <exception>

TfrmOpShowSubst::TfrmOpShowSubst(FindCode findCode, QWidget* parent)
    : QDialog(parent), findCode_(std::move(findCode)) {
    setObjectName(QStringLiteral("frmOpShowSubst"));
    setWindowTitle(QStringLiteral("Показать коды соответствия"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    edNewCode = named<QLineEdit>(this, "edNewCode");
    edNewCode->setText(QStringLiteral("2404990000"));
    connect(edNewCode, &QLineEdit::returnPressed, this, [this] { btnShowSubstCodesClick(); });
    mmSubstCodes = named<QPlainTextEdit>(this, "mmSubstCodes");
    lbxSubstCodes = named<QListWidget>(this, "lbxSubstCodes");
    // A click on a history entry only copies it to the edit field; the user still starts the
    // lookup or the tree search.
    connect(lbxSubstCodes, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { edNewCode->setText(item->text()); });
    btnShowSubstCodes = named<QPushButton>(this, "btnShowSubstCodes", QStringLiteral("Показать"));
    // An auto-default button would also be pressed by the dialog on Enter, so Enter in edNewCode
    // would run the lookup twice, once here and once through returnPressed.
    btnShowSubstCodes->setAutoDefault(false);
    connect(btnShowSubstCodes, &QPushButton::clicked, this, [this] { btnShowSubstCodesClick(); });
    const auto tool = [this](const char* name, const QString& text, const QString& hint) {
        QToolButton* b = named<QToolButton>(this, name);
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    btnSearch =
        tool("btnSearch", QStringLiteral("→"), QStringLiteral("Перейти к указанному коду в дереве ТНВЭД"));
    SpeedButton2 =
        tool("SpeedButton2", QStringLiteral("−"), QStringLiteral("Удалить выбранный элемент из списка"));
    SpeedButton3 = tool("SpeedButton3", QStringLiteral("×"), QStringLiteral("Очистить весь список"));
    connect(btnSearch, &QToolButton::clicked, this, [this] { btnSearchClick(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(edNewCode, 0, 0);
    grid->addWidget(btnShowSubstCodes, 0, 1);
    grid->addWidget(btnSearch, 0, 2);
    grid->addWidget(SpeedButton2, 0, 3);
    grid->addWidget(SpeedButton3, 0, 4);
    grid->addWidget(mmSubstCodes, 1, 0, 1, 2);
    grid->addWidget(lbxSubstCodes, 1, 2, 1, 3);
    resize(520, 360);

    // A missing file is an empty history; one that cannot be read is reported and never written.
    const QString path = HistoryPath();
    if (QFileInfo::exists(path)) {
        TStringList sl;
        if (sl.LoadFromFile(path)) {
            // The lines keep their file order, and saveHistory writes from top to bottom, so the
            // latest lookup stays first from one session to the next.
            lbxSubstCodes->addItems(sl.ToQStringList());
        } else {
            // From here on saveHistory does nothing, because saving the list without the unread
            // entries would overwrite them.
            historyReadable_ = false;
            platform::ui::messages().show(QStringLiteral("Не удалось прочитать файл ") + path,
                                          platform::ui::MsgType::Error);
        }
    }
}

QString TfrmOpShowSubst::HistoryPath() {
    return ptStrFun::AddSlash(UComVar::MyExePath) + QStringLiteral("OpSubstCodes.txt");
}

void TfrmOpShowSubst::btnShowSubstCodesClick() {
    mmSubstCodes->clear();
    const QString digits = ptStrFun::LeaveOnlyDigitsInString(edNewCode->text());
    // New codes go on top. Nothing checks for an earlier entry, so looking up the same code twice
    // lists it twice.
    lbxSubstCodes->insertItem(0, digits);
    // The codes found are read from the global array, not from a return value, so the loop below
    // must follow this call before another lookup can refill the array.
    CustFun::GetAllSubst2017For2022(digits);
    QStringList lines;
    for (const CustType::TSubstTnvedCodeRec& r : CustVars::ArrSubst2017For2022)
        lines << r.PrevCode;
    mmSubstCodes->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmOpShowSubst::btnSearchClick() {
    platform::ui::WaitCursorScope wait;
    const QString digits = ptStrFun::LeaveOnlyDigitsInString(edNewCode->text());
    // This test comes before the callback, so findCode_ is never asked for an empty code.
    if (digits.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Не указан код ТНВЭД!"));
        return;
    }
    bool found = false;
    try {
        // Testing findCode_ first matters, as calling an empty std::function would throw. The true
        // argument asks the callback to show its own not-found message, which is why a false
        // result adds none here.
        found = findCode_ && findCode_(digits, true);
    } catch (const std::exception&) {
        platform::ui::showMessage(QStringLiteral("Произошла ошибка при поиске кода ТНВЭД!"));
        return;
    }
    // accept() ends in done(), so the history is saved on this way out too. When nothing is found
    // the window stays open for another code.
    if (found)
        accept();
}

void TfrmOpShowSubst::SpeedButton2Click() {
    if (lbxSubstCodes->count() == 0) {
        platform::ui::showMessage(QStringLiteral("Список истории поисков кода ТНВЭД пуст!"));
        return;
    }
    const int row = lbxSubstCodes->currentRow();
    // A list can have a current row without a selected one, so both are tested; otherwise an entry
    // that is not highlighted could be deleted.
    if (row < 0 || lbxSubstCodes->selectedItems().isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Не выбран код из списка истории поисков кода ТНВЭД!"));
        return;
    }
    // takeItem removes the entry from the list and hands over its ownership, so it must be deleted
    // here. The file keeps the entry until the window closes.
    delete lbxSubstCodes->takeItem(row);
}

void TfrmOpShowSubst::SpeedButton3Click() {
    platform::ui::YesNoOptions o;
    // With No as the default button, a hasty Enter does not clear the history.
    o.defaultButton = platform::ui::YesNoOptions::Answer::No;
    if (platform::ui::messages().askYesNo(
            QStringLiteral("Вы уверены, что хотите очистить список\nистории поисков кодов ТНВЭД?"),
            QStringLiteral("КОРДО"), o))
        lbxSubstCodes->clear();
}

void TfrmOpShowSubst::saveHistory() {
    if (!historyReadable_)
        return;
    TStringList sl;
    for (int i = 0; i < lbxSubstCodes->count(); ++i)
        sl.Add(lbxSubstCodes->item(i)->text());
    // A failed write is only reported; done() goes on closing the window, and this session's
    // changes to the history are lost.
    if (!sl.SaveToFile(HistoryPath(), TextEncoding::Utf8Bom))
        platform::ui::messages().show(QStringLiteral("Не удалось сохранить файл ") + HistoryPath(),
                                      platform::ui::MsgType::Error);
}

// Accepting and rejecting the dialog both pass through done(), which makes it the one place for
// saving. The save runs first, while the list still holds its entries.
void TfrmOpShowSubst::done(int r) {
    saveHistory();
    QDialog::done(r);
}
