/*
 * Runs the goods information window: a code, a date, a regime and three countries go in, and lines
 * on payments, special conditions and the extra unit come out. Query() gathers the inputs from the
 * controls and CustVars, FillGoodInfo() turns them into lines_, and WriteLines() copies those to
 * controls built from the table GoodInfo::CardLines(). A new code is set through CalcContext
 * before the refill, and a new country passes through UpdatesCountryLabels() first. The register
 * price is asked for separately and cleared once the inputs differ. A code list can be imported
 * from a spreadsheet and reported on.
 */
#include "tariff/ui/goodscard/TfrmGoodInfo.h"

#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "foundation/ptDateFun.h"
#include "foundation/ptFileFun.h"
#include "foundation/ptOleFun.h"
#include "foundation/ptStrFun.h"
#include "foundation/ui/NamedControl.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/io/BoundedRead.h"
#include "platform/office/LibreOffice.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/goodscard/GoodInfoCardLines.h"
#include "tariff/goodscard/GoodInfoCardState.h"
#include "tariff/goodscard/GoodInfoCodies.h"
#include "tariff/register/ptSiteFun.h"
#include "tariff/ui/goodscard/CutTextToolTip.h"
#include "tariff/ui/goodscard/TfrmCountryInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>

namespace {

const QString InfoHint = GoodInfo::InfoHint.toString();
const QString NoChoice = QStringLiteral("Не выбрана");
// The width of the card's column without the code list; the scroll area, the country group and
// both window widths start from it.
const int LeftWidth = 470;
const int CodiesWidth = 250;
// LibreOffice converting a spreadsheet is given up once it has done nothing for this long.
const int ConvertIdleMs = 60000;

// Shows a field's beginning again when the focus leaves it: Tab selects the whole text and
// scrolls a long line to its end, which would hide the rate at its start.
class BeginningOnFocusOut : public QObject {
public:
    using QObject::QObject;

protected:
    // Only reacts and doesn't consume the event, so the field still handles the focus change as
    // usual. Cursor position 0 is what scrolls the text back to its start.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            if (auto* ed = qobject_cast<QLineEdit*>(watched)) {
                ed->deselect();
                ed->setCursorPosition(0);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The filter is a child of the field and is deleted with it, so nothing has to remove it.
QLineEdit* lineField(QWidget* form, const char* name) {
    auto* ed = named<QLineEdit>(form, name);
    ed->setReadOnly(true);
    ed->installEventFilter(new BeginningOnFocusOut(ed));
    return ed;
}

QPushButton* pageButton(QWidget* form, const char* name, const QString& hint = InfoHint) {
    auto* b = named<QPushButton>(form, name, QStringLiteral("..."));
    b->setAutoDefault(false);
    b->setFixedWidth(30);
    b->setToolTip(hint);
    return b;
}

QPushButton* button(QWidget* form, const char* name, const QString& text) {
    auto* b = named<QPushButton>(form, name, text);
    b->setAutoDefault(false);
    return b;
}

QGroupBox* group(QWidget* form, const char* name, const QString& title) {
    return named<QGroupBox>(form, name, title);
}

// The message for a file that gave no codes, with the reason when one is known.
QString unreadableSpreadsheetText(const QString& path, const QString& reason) {
    QString text = QStringLiteral("Не удалось прочитать файл \"%1\" как таблицу.").arg(path);
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    return text;
}

// Only the part after the last dot counts, in either case: "codes.CSV" is read directly,
// "codes.csv.xlsx" is converted.
bool isCsvFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
}

// The spreadsheet file as CSV (read directly, other formats converted by LibreOffice while the
// window's events go on and keepWaiting allows), or std::nullopt with the message that says why
// there is none.
std::optional<QByteArray> spreadsheetCsv(const QString& path,
                                         const platform::office::KeepWaiting& keepWaiting, QString* message) {
    // Stays the user's own file for CSV and becomes the converted file otherwise; the messages
    // name path in both cases.
    QString csvPath = path;
    // Declared outside the branch because the folder is deleted with this object: the converted
    // file has to exist until it has been read below.
    QTemporaryDir work;
    if (!isCsvFile(path)) {
        if (!work.isValid()) {
            *message = unreadableSpreadsheetText(
                path, QStringLiteral("Не удалось создать временную папку (%1).").arg(work.errorString()));
            return std::nullopt;
        }
        QString error;
        // UTF-8 text, comma-separated, the first sheet.
        csvPath =
            platform::office::convertTo(path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                                        work.path(), ConvertIdleMs, &error, keepWaiting);
        if (csvPath.isEmpty()) {
            *message = unreadableSpreadsheetText(path, error);
            return std::nullopt;
        }
    }
    QFile f(csvPath);
    // 16 * 1024 * 1024 is 16777216 bytes; the message divides by 1024 * 1024 again and says 16.
    // The limit applies to the CSV text, not to the spreadsheet it came from.
    constexpr qint64 MaxCsvBytes = 16LL * 1024 * 1024;
    if (!f.open(QIODevice::ReadOnly)) {
        *message =
            unreadableSpreadsheetText(path, QStringLiteral("Файл не открывается (%1).").arg(f.errorString()));
        return std::nullopt;
    }
    QByteArray bytes;
    switch (platform::io::ReadAtMost(f, MaxCsvBytes, bytes)) {
    case platform::io::ReadOutcome::Read:
        return bytes;
    case platform::io::ReadOutcome::TooLarge:
        *message = unreadableSpreadsheetText(
            path, QStringLiteral("Данные таблицы больше %1 МБ.").arg(MaxCsvBytes / (1024 * 1024)));
        return std::nullopt;
    // The one outcome that leaves the switch without returning, so the message below is for read
    // errors.
    case platform::io::ReadOutcome::Failed:
        break;
    }
    *message = unreadableSpreadsheetText(path, QStringLiteral("Ошибка чтения (%1).").arg(f.errorString()));
    return std::nullopt;
}

} // namespace

// The order matters: the controls exist before anything is written to them, the goods code and the
// date are settled before Query() reads them, and the country records are filled before the first
// FillGoodInfo(). The state provider comes last, when the controls it reads have their values.
TfrmGoodInfo::TfrmGoodInfo(std::shared_ptr<const MainWindowServices> services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(std::move(services)) {
    setObjectName(QStringLiteral("frmGoodInfo"));
    BuildControls();
    // Kept as a replaceable function: btnFromExcelClick() calls whatever is stored here and takes
    // an empty path as no choice.
    PickSpreadsheetFile = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Список кодов"), QString(),
            QStringLiteral("Таблицы (*.ods *.xlsx *.xls *.csv);;Все файлы (*)"));
    };

    UGlVar::AppRec.ShowGoodInfoWindows = true;
    btnRecalc->setVisible(UGlVar::DebugMode);
    CalcContext::SetGoodKod(UGlVar::TreeRec.SelNodeKodTNVED);
    {
        // Without the blocker setDate() could emit dateChanged, and edValDateChange() would write
        // back to CalcContext the date just read from CustVars. The colour is then set by a direct
        // call, since the blocked slot would have done it.
        const QSignalBlocker block(edValDate);
        edValDate->setDate(SysUtils::ToQDate(CustVars::DateOfCalc));
    }
    ApplyDateColour();
    // Adding names to an empty box selects its first item and emits a change. While filling_ is
    // true CountryChanged() ignores it, so the card isn't refilled and the stored indexes aren't
    // overwritten halfway.
    filling_ = true;
    const QStringList names = CustFun::CountriesNameToComboBox(CustVars::DateOfCalc);
    const std::pair<QComboBox*, int> boxes[] = {{cmbxTradeCountry, UGlVar::AppRec.SelTradeCountryItemIndex},
                                                {cmbxOrCountry, UGlVar::AppRec.SelOrCountryItemIndex},
                                                {cmbxSendCountry, UGlVar::AppRec.SelSendCountryItemIndex}};
    for (const auto& [combo, index] : boxes) {
        combo->addItems(names);
        // Each box holds the same names in the same order, so one index means the same country in
        // each of them. CopyCountry() copies bare indexes and depends on this.
        combo->model()->sort(0);
        // A stored index is a position in the sorted list, hence it is set after the sort. With
        // 200 names, 0 to 199 are taken; a negative index, or 200 and more, leaves the box without
        // a choice.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
    filling_ = false;
    UpdatesCountryLabels();
    FillGoodInfo();
    SetCaption(UGlVar::TreeRec.SelNodeKodTNVED);

    // The provider captures this card and reads the controls at the moment of each call, so its
    // answer follows the user's latest choice.
    GoodInfo::SetCardStateProvider([this] {
        GoodInfo::TCardState s;
        s.Exists = true;
        s.Code = CustVars::CurrGoodKodTNVED;
        s.DateText = edValDate->text();
        s.Import = rbImport->isChecked();
        s.Export = rbExport->isChecked();
        s.TradeKod = GetCountryKodFromComboBox(cmbxTradeCountry);
        s.OrKod = GetCountryKodFromComboBox(cmbxOrCountry);
        s.SendKod = GetCountryKodFromComboBox(cmbxSendCountry);
        return s;
    });
}

// The provider holds a pointer to this card, so it is replaced by an empty one before the controls
// go.
TfrmGoodInfo::~TfrmGoodInfo() {
    GoodInfo::SetCardStateProvider({});
}

// PlaceControls() has to come last, because it lays out the groups, fields and buttons that the
// other steps create.
void TfrmGoodInfo::BuildControls() {
    BuildDateGroup();
    BuildRegimeGroup();
    BuildCountryGroup();
    BuildLineGroups();
    BuildRegisterGroup();
    BuildSubstGroup();
    BuildCodeListGroup();
    BuildBottomRow();
    PlaceControls();
}

// The date the card is valid on.
void TfrmGoodInfo::BuildDateGroup() {
    GroupBox1 = group(this, "GroupBox1", QStringLiteral("  Действительно на дату  "));
    edValDate = named<QDateEdit>(this, "edValDate");
    edValDate->setCalendarPopup(true);
    edValDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edValDate->installEventFilter(this);
    // A key can reach the date field or the line edit inside it; both are watched, so
    // eventFilter() drops typed digits in either.
    for (QLineEdit* inner : edValDate->findChildren<QLineEdit*>())
        inner->installEventFilter(this);
    (new QHBoxLayout(GroupBox1))->addWidget(edValDate);
    connect(edValDate, &QDateEdit::dateChanged, this, [this] { edValDateChange(); });
    connect(edValDate, &QDateEdit::editingFinished, this, [this] { edValDateChange(); });
}

// Import or export.
void TfrmGoodInfo::BuildRegimeGroup() {
    GroupBox2 = group(this, "GroupBox2", QStringLiteral("  Режим  "));
    rbImport = named<QRadioButton>(this, "rbImport", QStringLiteral("импорт"));
    rbExport = named<QRadioButton>(this, "rbExport", QStringLiteral("экспорт"));
    // setChecked() doesn't emit clicked, so this starting value causes no refill.
    rbImport->setChecked(true);
    auto* regime = new QHBoxLayout(GroupBox2);
    regime->addWidget(rbImport);
    regime->addWidget(rbExport);
    for (QRadioButton* regimeButton : {rbImport, rbExport})
        connect(regimeButton, &QRadioButton::clicked, this, [this] {
            // The regime's captions come first: FillGoodInfo() may then replace them with captions
            // from the data, which the other order would overwrite.
            ShowRegimeCaptions();
            FillGoodInfo();
        });
}

// The countries of trade, origin and dispatch, each with its trade flags and a copy to the other two.
void TfrmGoodInfo::BuildCountryGroup() {
    grbxCountry = group(this, "grbxCountry", QStringLiteral("  Страны  "));
    Label1 = named<QLabel>(this, "Label1", QStringLiteral("Торгующая страна"));
    lb11 = named<QLabel>(this, "lb11", QStringLiteral("Страна происхождения"));
    Label2 = named<QLabel>(this, "Label2", QStringLiteral("Страна отправления"));
    cmbxTradeCountry = named<QComboBox>(this, "cmbxTradeCountry");
    cmbxOrCountry = named<QComboBox>(this, "cmbxOrCountry");
    cmbxSendCountry = named<QComboBox>(this, "cmbxSendCountry");
    lbTradeCountry = named<QLabel>(this, "lbTradeCountry");
    lbOrCountry = named<QLabel>(this, "lbOrCountry");
    lbSendCountry = named<QLabel>(this, "lbSendCountry");
    btnShowTradeCountryInfo = pageButton(this, "btnShowTradeCountryInfo");
    btnShowOrCountryInfo = pageButton(this, "btnShowOrCountryInfo");
    btnShowSendCountryInfo = pageButton(this, "btnShowSendCountryInfo");
    SpeedButton1 = named<QToolButton>(this, "SpeedButton1");
    SpeedButton2 = named<QToolButton>(this, "SpeedButton2");
    SpeedButton3 = named<QToolButton>(this, "SpeedButton3");
    SpeedButton1->setToolTip(
        QStringLiteral("Перенести торгующую страну в страну происхождения и отправления"));
    SpeedButton2->setToolTip(
        QStringLiteral("Перенести страну происхождения в страну отправления и торгующую страну"));
    SpeedButton3->setToolTip(
        QStringLiteral("Перенести страну отправления в страну происхождения и в торгующую страну"));
    auto* countries = new QGridLayout(grbxCountry);
    const std::tuple<QLabel*, QLabel*, QComboBox*, QPushButton*, QToolButton*> rows[] = {
        {Label1, lbTradeCountry, cmbxTradeCountry, btnShowTradeCountryInfo, SpeedButton1},
        {lb11, lbOrCountry, cmbxOrCountry, btnShowOrCountryInfo, SpeedButton2},
        {Label2, lbSendCountry, cmbxSendCountry, btnShowSendCountryInfo, SpeedButton3}};
    // Each country takes two grid rows, caption and chosen name above, box and buttons below: rows
    // 0 and 1, 2 and 3, 4 and 5.
    int r = 0;
    for (const auto& [caption, label, combo, info, copy] : rows) {
        label->setStyleSheet(QStringLiteral("color: blue;"));
        copy->setText(QStringLiteral("⇅"));
        countries->addWidget(caption, r, 0);
        countries->addWidget(label, r, 1, 1, 3);
        countries->addWidget(combo, r + 1, 0, 1, 2);
        countries->addWidget(info, r + 1, 2);
        countries->addWidget(copy, r + 1, 3);
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { CountryChanged(); });
        r += 2;
    }
    countries->setColumnStretch(1, 1);
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { CopyCountry(cmbxTradeCountry, QStringLiteral("Не выбрана торгующая страна!")); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { CopyCountry(cmbxOrCountry, QStringLiteral("Не выбрана страна происхождения!")); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { CopyCountry(cmbxSendCountry, QStringLiteral("Не выбрана страна отправления!")); });
    // The empty caption leaves the dialog its own window title; the other two buttons pass a title
    // of their own.
    connect(btnShowTradeCountryInfo, &QPushButton::clicked, this,
            [this] { ShowCountryInfo(cmbxTradeCountry, QString()); });
    connect(btnShowOrCountryInfo, &QPushButton::clicked, this,
            [this] { ShowCountryInfo(cmbxOrCountry, QStringLiteral("Информация о стране происхождения")); });
    connect(btnShowSendCountryInfo, &QPushButton::clicked, this,
            [this] { ShowCountryInfo(cmbxSendCountry, QStringLiteral("Информация о стране отправления")); });
}

// The line groups, one row of GoodInfo::CardLines() after another: the line, its caption and the
// button of its page.
void TfrmGoodInfo::BuildLineGroups() {
    using GoodInfo::TLineGroup;
    const std::span<const GoodInfo::TCardLine> rows = GoodInfo::CardLines();
    // One entry for each table row, under the same index. WriteLines() and ShowRegimeCaptions()
    // walk both in step, so neither may be reordered or shortened on its own.
    lineControls_.assign(rows.size(), {});
    const std::tuple<TLineGroup, QGroupBox**, const char*, QString> groups[] = {
        {TLineGroup::Payments, &GroupBox4, "GroupBox4", QStringLiteral("  Платежи  ")},
        {TLineGroup::Special, &GroupBox5, "GroupBox5", QStringLiteral("  Особые условия  ")},
        {TLineGroup::ExtraUnit, &GroupBox6, "GroupBox6",
         QStringLiteral("  Дополнительная единица измерения  ")}};
    for (const auto& [kind, box, name, title] : groups) {
        *box = group(this, name, title);
        // Calls make for the table rows of this group, in table order, each with its own controls.
        // The passes below each create or place one kind of control, and a later pass relies on
        // what the earlier ones stored.
        const auto inGroup = [&, kind = kind](auto&& make) {
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].Group == kind)
                    make(rows[i], lineControls_[i]);
        };
        // The lines first, then the captions of their own and the buttons: the order of the Tab key.
        // The table's names are literals, so the views' texts end in a null character.
        inGroup([this](const GoodInfo::TCardLine& row, TLineControls& c) {
            c.field = lineField(this, row.Control.data());
        });
        inGroup([this](const GoodInfo::TCardLine& row, TLineControls& c) {
            if (!row.CaptionControl.isEmpty())
                c.caption = named<QLabel>(this, row.CaptionControl.data(), row.Caption.toString());
        });
        inGroup([this](const GoodInfo::TCardLine& row, TLineControls& c) {
            if (row.Button.isEmpty())
                return;
            c.button = pageButton(this, row.Button.data(), row.ButtonHint.toString());
            // The handler keeps a reference to the table row, so the table has to outlive the
            // card. The page is chosen at the click and so follows the regime of that moment.
            connect(c.button, &QPushButton::clicked, this,
                    [this, &row] { ShowPage(row.PageOf(rbExport->isChecked()).Name); });
        });
        auto* grid = new QGridLayout(*box);
        int r = 0;
        inGroup([this, grid, &r](const GoodInfo::TCardLine& row, TLineControls& c) {
            // A caption without a control name gets an unnamed label here. It is kept in c.caption
            // as well, so that a caption which changes with the data can be written later.
            if (!c.caption && !row.Caption.isEmpty())
                c.caption = new QLabel(row.Caption.toString(), this);
            if (c.caption)
                grid->addWidget(c.caption, r, 0);
            grid->addWidget(c.field, r, 1);
            if (c.button)
                grid->addWidget(c.button, r, 2);
            // Counts the rows of this group only, so the grid has no gaps where the table holds
            // rows of other groups.
            ++r;
        });
    }
}

// The register price and the register's answer for the code.
void TfrmGoodInfo::BuildRegisterGroup() {
    GroupBox7 =
        group(this, "GroupBox7", QStringLiteral(" Цена по реестру таможенной стоимости (рекомендательно)"));
    // Not part of the line table, so WriteLines() doesn't touch it: btnSelFromBoolClick() fills it
    // and DropRegisterPriceOfAnotherQuery() empties it.
    edBullCena = lineField(this, "edBullCena");
    btnSelFromBool = pageButton(
        this, "btnSelFromBool",
        QStringLiteral(
            "Показать минимальную цену по реестру таможенной стоимости  по выбранному коду ТНВЭД"));
    btnShowBull = pageButton(this, "btnShowBull",
                             QStringLiteral("Показать выборку из бюллетеня по выбранному коду ТНВЭД"));
    auto* reestr = new QHBoxLayout(GroupBox7);
    reestr->addWidget(edBullCena);
    reestr->addWidget(btnSelFromBool);
    reestr->addWidget(btnShowBull);
    connect(btnSelFromBool, &QPushButton::clicked, this, [this] { btnSelFromBoolClick(); });
    connect(btnShowBull, &QPushButton::clicked, this, [this] { btnShowBullClick(); });
}

// The code correspondences of the code.
void TfrmGoodInfo::BuildSubstGroup() {
    GroupBox8 = group(this, "GroupBox8", QStringLiteral(" Коды соответствия "));
    Label12 = named<QLabel>(this, "Label12",
                            QStringLiteral("Показать коды соответствия для данного кода ТНВЭД 2025"));
    btnShowSubstCodes = pageButton(this, "btnShowSubstCodes", QString());
    auto* subst = new QHBoxLayout(GroupBox8);
    subst->addWidget(Label12, 1);
    subst->addWidget(btnShowSubstCodes);
    connect(btnShowSubstCodes, &QPushButton::clicked, this, [this] { btnShowSubstCodesClick(); });
}

// The code list at the right, hidden until ">>>>>" opens it.
void TfrmGoodInfo::BuildCodeListGroup() {
    grbxCodies = group(this, "grbxCodies", QStringLiteral(" Список кодов "));
    btnCopy = button(this, "btnCopy", QStringLiteral("Скопировать коды в буфер"));
    btnPaste = button(this, "btnPaste", QStringLiteral("Вставить коды из буфера"));
    btnClear = button(this, "btnClear", QStringLiteral("Очистить все коды"));
    btnFromExcel = button(this, "btnFromExcel",
                          QStringLiteral("Вставить коды с активного листа Excel\r\n(Коды должны находиться в "
                                         "первом столбце активного \r\nлиста Excel, начиная с первой верхней "
                                         "ячейки)."));
    btnFromExcel->setText(QStringLiteral("Вставить коды из таблицы"));
    btnToWord = button(this, "btnToWord", QStringLiteral("Вывести справку по кодам в WORD"));
    btnToPdf = button(this, "btnToPdf", QStringLiteral("Вывести справку по кодам в PDF"));
    mmCodes = named<QPlainTextEdit>(this, "mmCodes");
    mmCodes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // QPlainTextEdit has no alignment setter of its own, so the centring goes into the document's
    // default option.
    QTextOption centred = mmCodes->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    mmCodes->document()->setDefaultTextOption(centred);
    auto* codies = new QVBoxLayout(grbxCodies);
    for (QPushButton* b : {btnCopy, btnPaste, btnClear, btnFromExcel, btnToWord, btnToPdf})
        codies->addWidget(b);
    codies->addWidget(mmCodes, 1);
    connect(btnCopy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(mmCodes->toPlainText()); });
    // Replaces the whole list with the clipboard's text instead of inserting at the cursor.
    connect(btnPaste, &QPushButton::clicked, this,
            [this] { mmCodes->setPlainText(QGuiApplication::clipboard()->text()); });
    connect(btnClear, &QPushButton::clicked, this, [this] { mmCodes->clear(); });
    connect(btnFromExcel, &QPushButton::clicked, this, [this] { btnFromExcelClick(); });
    connect(btnToWord, &QPushButton::clicked, this, [this] { btnToWordClick(); });
    connect(btnToPdf, &QPushButton::clicked, this, [] {
        platform::ui::showMessage(QStringLiteral("Извините, эта опция находится в стадии реализации!"));
    });
}

// The code field and the buttons below the groups.
void TfrmGoodInfo::BuildBottomRow() {
    edKod = named<QLineEdit>(this, "edKod");
    edKod->setToolTip(
        QStringLiteral("здесь можно ввести любой код товара и нажав клавишу ENTER получить по нему справку"));
    edKod->installEventFilter(this);
    btnRecalc = button(this, "btnRecalc", QStringLiteral("Пересчитать"));
    btnCodies = button(this, "btnCodies", QStringLiteral(">>>>>"));
    // The checked state is itself the record of whether the list is open; SetFrmGoodInfoWidth()
    // reads it after the click has switched it.
    btnCodies->setCheckable(true);
    btnShowDoc = button(this, "btnShowDoc", QStringLiteral("Документ"));
    btnClose = button(this, "btnClose", QStringLiteral("Закрыть"));
    connect(btnRecalc, &QPushButton::clicked, this, [this] { edKodEnter(); });
    connect(btnCodies, &QPushButton::clicked, this, [this] { SetFrmGoodInfoWidth(); });
    connect(btnShowDoc, &QPushButton::clicked, this, [this] {
        const platform::ui::WaitCursorScope wait;
        ShowPage(GoodInfo::WholeReportPage().Name);
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
}

// The card's column at the left, the code list at the right.
void TfrmGoodInfo::PlaceControls() {
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    // Adding the groups to its layout moves them from the card to this widget.
    auto* groups = named<QWidget>(nullptr, "pnlGroups");
    auto* left = new QVBoxLayout(groups);
    left->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2);
    left->addLayout(top);
    left->addWidget(grbxCountry);
    left->addWidget(GroupBox4);
    left->addWidget(GroupBox5);
    left->addWidget(GroupBox6);
    left->addWidget(GroupBox7);
    left->addWidget(GroupBox8);
    left->addStretch(1);
    // Close rows, so that the whole card fits its design height.
    left->setSpacing(2);
    for (QGroupBox* g :
         {GroupBox1, GroupBox2, grbxCountry, GroupBox4, GroupBox5, GroupBox6, GroupBox7, GroupBox8}) {
        g->layout()->setContentsMargins(6, 2, 6, 4);
        if (auto* grid = qobject_cast<QGridLayout*>(g->layout()))
            grid->setVerticalSpacing(2);
    }
    scrGroups = named<QScrollArea>(this, "scrGroups");
    scrGroups->setFrameShape(QFrame::NoFrame);
    scrGroups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrGroups->setWidgetResizable(true);
    scrGroups->setWidget(groups);
    // As wide as the groups with room for the scroll bar, so that none is ever cut.
    scrGroups->setMinimumWidth(LeftWidth + scrGroups->verticalScrollBar()->sizeHint().width());
    auto* column = new QVBoxLayout;
    column->addWidget(scrGroups, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(edKod, 1);
    bottom->addWidget(btnRecalc);
    bottom->addWidget(btnCodies);
    bottom->addWidget(btnShowDoc);
    bottom->addWidget(btnClose);
    column->addLayout(bottom);
    // The groups fill the card's width: no empty band beside them.
    grbxCountry->setMinimumWidth(LeftWidth);
    // Fixed, so extra window width goes to the column at the left, and SetFrmGoodInfoWidth() can
    // count on this value.
    grbxCodies->setFixedWidth(CodiesWidth);
    grbxCodies->hide();

    // Lines cut by their field's width show their whole text as a hint.
    for (const TLineControls& line : lineControls_)
        KordoTariff::ShowCutTextAsToolTip(line.field);
    KordoTariff::ShowCutTextAsToolTip(edBullCena);

    auto* layout = new QHBoxLayout(this);
    // Leaves the window's size to SetFrmGoodInfoWidth() and SetFrmGoodInfoHeight() instead of
    // letting the layout impose its own minimum.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(column, 1);
    layout->addWidget(grbxCodies);
    resize(LeftWidth + 20, DesignHeight);
}

// ---------------------------------------------------------------------------------------------
// Entry points

void TfrmGoodInfo::SetCaption(const QString& code) {
    setWindowTitle(QStringLiteral("Cправка о товаре. [Код ") + code + QStringLiteral("]"));
}

// Repeats the constructor's loading steps for the code now selected in the tree; the countries and
// the regime stay as the user left them. The code is set before FillGoodInfo(), because Query()
// takes it from the shared state.
void TfrmGoodInfo::UpdateGoodInfoWhenUserAsk() {
    UGlVar::AppRec.ShowGoodInfoWindows = true;
    CalcContext::SetGoodKod(UGlVar::TreeRec.SelNodeKodTNVED);
    {
        const QSignalBlocker block(edValDate);
        edValDate->setDate(SysUtils::ToQDate(CustVars::DateOfCalc));
    }
    ApplyDateColour();
    FillGoodInfo();
    SetCaption(UGlVar::TreeRec.SelNodeKodTNVED);
    update();
}

// Stores the countries for the next card, whose constructor reads them. A box without a choice
// stores -1 here, while UpdatesCountryLabels() leaves the earlier index alone in that case.
void TfrmGoodInfo::GoodInfoForm_CloseDestroy() {
    UGlVar::AppRec.ShowGoodInfoWindows = false;
    UGlVar::AppRec.SelTradeCountryItemIndex = cmbxTradeCountry->currentIndex();
    UGlVar::AppRec.SelOrCountryItemIndex = cmbxOrCountry->currentIndex();
    UGlVar::AppRec.SelSendCountryItemIndex = cmbxSendCountry->currentIndex();
    ptAppFun::SaveFormPlacement(this);
}

// Runs again when a card that closeEvent() or Escape has only hidden is shown anew, so the size is
// worked out afresh from the code list's state and the screen.
void TfrmGoodInfo::showEvent(QShowEvent* event) {
    SetCaption(CustVars::CurrGoodKodTNVED);
    // The size first: the place is fitted to the screen with the size the card shows.
    SetFrmGoodInfoWidth();
    SetFrmGoodInfoHeight();
    ptAppFun::RestoreFormPlacementOnly(this);
    QWidget::showEvent(event);
}

// A click on the close button arrives here too, through close(). Ignoring the event keeps the
// object, its lines and the state provider, so the next show needs no rebuilding.
void TfrmGoodInfo::closeEvent(QCloseEvent* event) {
    ptAppFun::SaveFormPlacement(this);
    hide();
    event->ignore(); // the card lives until the program ends
}

void TfrmGoodInfo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide(); // without saving the place
        return;
    }
    if (event->key() == Qt::Key_F10) {
        ShowPage(GoodInfo::CardLine(GoodInfo::TCardRow::OtherFeatures).Page.Name);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Watches the code field, the date field and the line edit inside the date field. In the code
// field only the two Enter keys are taken and other keys reach it as usual. Returning true ends
// the handling of a key.
bool TfrmGoodInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (watched == edKod && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        edKodEnter();
        return true;
    }
    // The date comes from the calendar only.
    if (watched != edKod) {
        // Tab, Shift+Tab, Escape, F4 and Alt+Down get through to the date field; a typed 5, or
        // Down without Alt, is dropped.
        const int k = key->key();
        const bool opensCalendar =
            k == Qt::Key_F4 || (k == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Escape && !opensCalendar)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Lines

QString TfrmGoodInfo::GetG1NameFromRadioButton() const {
    return GoodInfo::G1Name(rbExport->isChecked());
}

// The box holds names alone, so the code is looked up by name on the calculation date. The record
// filled is a local one, not one of the shared records. Without a choice the code is empty.
QString TfrmGoodInfo::GetCountryKodFromComboBox(const QComboBox* combo) const {
    const QString name = combo->currentIndex() < 0 ? QString() : combo->currentText();
    if (name.isEmpty())
        return {};
    CustType::TCountryRec rec;
    CustFun::FillCountryRec(CustFun::GetArrCountriesItemNoBySmallName(CustVars::DateOfCalc, name), rec);
    return rec.Kod;
}

// A snapshot taken anew for each request: code and date come from CustVars, the regime and
// countries from the controls. Holder is null when the card was created without services.
GoodInfo::TGoodInfoQuery TfrmGoodInfo::Query() const {
    GoodInfo::TGoodInfoQuery q;
    q.Code = CustVars::CurrGoodKodTNVED;
    q.Date = CustVars::DateOfCalc;
    q.Export = rbExport->isChecked();
    q.TradeKod = GetCountryKodFromComboBox(cmbxTradeCountry);
    q.OrKod = GetCountryKodFromComboBox(cmbxOrCountry);
    q.SendKod = GetCountryKodFromComboBox(cmbxSendCountry);
    q.TradeName = cmbxTradeCountry->currentText();
    q.OrName = cmbxOrCountry->currentText();
    q.SendName = cmbxSendCountry->currentText();
    q.Holder = services_ ? services_->holder : nullptr;
    return q;
}

void TfrmGoodInfo::FillGoodInfo() {
    // Every line is written on every refill: none keeps the text of an earlier code. A refill that
    // fails changes nothing, and the card says so rather than showing lines of another code unsaid.
    const GoodInfo::TGoodInfoQuery q = Query();
    QString failure;
    // After a failure the steps below still run: lines_ has its earlier content, so the fields are
    // written with those lines again.
    if (!GoodInfo::FillGoodInfo(q, lines_, &failure))
        platform::ui::showMessage(QStringLiteral("Сведения по коду ") + q.Code + QStringLiteral(" на ") +
                                  SysUtils::DateToStr(q.Date) + QStringLiteral(" получить не удалось: ") +
                                  failure + QStringLiteral("\r\nКарточка показывает прежние сведения."));
    WriteLines();
    DropRegisterPriceOfAnotherQuery();
}

// Text and CaptionText are pointers to members of lines_, so each table row says which member its
// field shows. The cursor goes back to 0 because setText() leaves it at the end, which would
// scroll a long line.
void TfrmGoodInfo::WriteLines() {
    const std::span<const GoodInfo::TCardLine> rows = GoodInfo::CardLines();
    for (size_t i = 0; i < rows.size(); ++i) {
        lineControls_[i].field->setText(lines_.*rows[i].Text);
        lineControls_[i].field->setCursorPosition(0);
    }
    // An empty caption text leaves the label as it is. A table row with CaptionText has to have a
    // label too, since it is written here directly.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].CaptionText && !(lines_.*rows[i].CaptionText).isEmpty())
            lineControls_[i].caption->setText(lines_.*rows[i].CaptionText);
}

// Resets only the captions that the data can replace; the others keep the text they were built
// with.
void TfrmGoodInfo::ShowRegimeCaptions() {
    const std::span<const GoodInfo::TCardLine> rows = GoodInfo::CardLines();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].CaptionText)
            lineControls_[i].caption->setText(rows[i].CaptionOf(rbExport->isChecked()).toString());
}

// ---------------------------------------------------------------------------------------------
// Date

void TfrmGoodInfo::ApplyDateColour() {
    // The colour of the date's text only: the drop-down arrow keeps the style's own colour, and
    // the calendar that drops down (a child of the field) its own colours for its days.
    const bool versionDate = edValDate->text() == UGlVar::VersDate;
    // Limited to direct children, so that a line edit inside the drop-down calendar isn't taken
    // instead.
    auto* text = edValDate->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!text)
        return;
    QPalette palette = text->palette();
    // The dates are compared as text, so UGlVar::VersDate has to be in the field's form dd.MM.yyyy
    // to match. An equal date is black, another one red.
    palette.setColor(QPalette::Text, versionDate ? QColor(Qt::black) : QColor(Qt::red));
    text->setPalette(palette);
}

// Reached from both dateChanged and editingFinished. A text that is no date leaves the shared date
// alone. The price check comes after SetDate(), because it compares the date that Query() takes
// from CustVars.
void TfrmGoodInfo::edValDateChange() {
    TDateTime d = 0;
    if (SysUtils::TryStrToDate(edValDate->text(), d))
        CalcContext::SetDate(d);
    ApplyDateColour();
    DropRegisterPriceOfAnotherQuery();
}

// ---------------------------------------------------------------------------------------------
// Countries

void TfrmGoodInfo::UpdatesCountryLabels() {
    // Each row ties together a box, its label, its stored index, its shared record and its info
    // button. The trade country's record is in UGlVar, the other two are in CustVars.
    const std::tuple<QComboBox*, QLabel*, int*, CustType::TCountryRec*, QPushButton*> boxes[] = {
        {cmbxTradeCountry, lbTradeCountry, &UGlVar::AppRec.SelTradeCountryItemIndex, &UGlVar::CountryTradeRec,
         btnShowTradeCountryInfo},
        {cmbxOrCountry, lbOrCountry, &UGlVar::AppRec.SelOrCountryItemIndex, &CustVars::CountryOrRec,
         btnShowOrCountryInfo},
        {cmbxSendCountry, lbSendCountry, &UGlVar::AppRec.SelSendCountryItemIndex, &CustVars::CountrySendRec,
         btnShowSendCountryInfo}};
    for (const auto& [combo, label, index, rec, info] : boxes) {
        // An entry with an empty name counts as no choice too. Its index is set to -1 with signals
        // blocked, since the change would otherwise call CountryChanged() and come back into this
        // method.
        if (combo->currentIndex() < 0 || combo->currentText().isEmpty()) {
            if (combo->currentIndex() >= 0) {
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(-1);
            }
            label->setText(NoChoice);
        } else {
            *index = combo->currentIndex();
            label->setText(combo->currentText());
            // A name without a country valid on the date gives an empty record.
            CustFun::FillCountryRec(
                CustFun::GetArrCountriesItemNoBySmallName(CustVars::DateOfCalc, combo->currentText()), *rec);
        }
        // Reads the index after the correction above, so an entry with an empty name disables the
        // button as well.
        info->setEnabled(combo->currentIndex() >= 0);
    }
    // The choices are kept in the settings file as they are made.
    if (services_ && services_->settingsChanged)
        services_->settingsChanged();
}

// While filling_ is set, whoever is changing several boxes runs these two steps once at the end.
void TfrmGoodInfo::CountryChanged() {
    if (filling_)
        return;
    UpdatesCountryLabels();
    FillGoodInfo();
}

// With the source at index 5 the other two boxes go to 5 as well, and filling_ turns their signals
// into the single refill below. Without a choice nothing is copied, but the labels and lines are
// still refreshed.
void TfrmGoodInfo::CopyCountry(QComboBox* from, const QString& noChoiceMessage) {
    if (from->currentIndex() < 0) {
        platform::ui::showMessage(noChoiceMessage);
    } else {
        filling_ = true;
        for (QComboBox* to : {cmbxTradeCountry, cmbxOrCountry, cmbxSendCountry})
            if (to != from)
                to->setCurrentIndex(from->currentIndex());
        filling_ = false;
    }
    UpdatesCountryLabels();
    FillGoodInfo();
}

void TfrmGoodInfo::ShowCountryInfo(QComboBox* combo, const QString& caption) {
    if (combo->currentIndex() < 0)
        return;
    // The dialog reads CustVars::CountryRec in its constructor, so the record has to be filled
    // before the dialog is created.
    CustFun::FillCountryRec(
        CustFun::GetArrCountriesItemNoBySmallName(CustVars::DateOfCalc, combo->currentText()),
        CustVars::CountryRec);
    TfrmCountryInfo info(this);
    if (!caption.isEmpty())
        info.setWindowTitle(caption);
    info.exec();
}

// ---------------------------------------------------------------------------------------------
// Pages, register and correspondences

void TfrmGoodInfo::ShowPage(const QString& pageName) {
    // Combines lines_ as last filled with a fresh Query(). Nothing is shown when there is no text,
    // no services or no handler for the page.
    const std::optional<QString> text = GoodInfo::BuildGoodInfoPage(pageName, Query(), lines_);
    if (text && services_ && services_->showGeneratedPage)
        services_->showGeneratedPage(pageName, *text);
}

// Shared by both register buttons, which differ in the request function they pass. send and origin
// are set before the check, so the caller has them in either case. No value means that the check
// refused the parameters or that the request itself gave none.
std::optional<QString> TfrmGoodInfo::AskRegister(TRegisterRequest request, QString& send, QString& origin) {
    const QString code = CustVars::CurrGoodKodTNVED;
    send = GetCountryKodFromComboBox(cmbxSendCountry);
    origin = GetCountryKodFromComboBox(cmbxOrCountry);
    if (!ptSiteFun::CheckZaprosParams(code, QString(), send, origin))
        return std::nullopt;
    const platform::ui::WaitCursorScope wait;
    const ptSiteFun::TInstallation in = ptSiteFun::InstallationValues();
    return request(in.In1, in.In2, in.In3, in.In4, code, QString(), send, origin);
}

// The price belongs to one set of code, date, regime and countries. That set is remembered, and
// the price goes as soon as one part differs, while a refill with equal inputs keeps it. At the
// first call the remembered list is still empty, so the two differ.
void TfrmGoodInfo::DropRegisterPriceOfAnotherQuery() {
    const GoodInfo::TGoodInfoQuery q = Query();
    // Seventeen significant digits tell any two different double values apart, so no change of
    // date is lost in rounding: 45658 and 45658.5 give different texts.
    const QStringList query = {q.Code,
                               QString::number(q.Date, 'g', 17),
                               q.Export ? QStringLiteral("ЭК") : QStringLiteral("ИМ"),
                               q.TradeKod,
                               q.OrKod,
                               q.SendKod};
    if (query == priceQuery_)
        return;
    edBullCena->clear();
    priceQuery_ = query;
}

void TfrmGoodInfo::btnSelFromBoolClick() {
    QString send, origin;
    // priceQuery_ isn't set here: FillGoodInfo() and edValDateChange() store the inputs as they
    // change, so the new price stays until one of them finds a difference.
    const std::optional<QString> answer =
        AskRegister(&ptSiteFun::ShowMinCenaFromReestrTCInEdit, send, origin);
    // A failed request leaves no price of an earlier one.
    edBullCena->setText(answer.value_or(QString()));
}

void TfrmGoodInfo::btnShowBullClick() {
    // Taken before the request, because the page title below names the code after the answer has
    // come.
    const QString code = CustVars::CurrGoodKodTNVED;
    QString send, origin;
    const std::optional<QString> answer = AskRegister(&ptSiteFun::SelectDataFromReestrTC, send, origin);
    if (!answer)
        return;
    const QString fileName =
        GoodInfo::RegisterAnswerFilePrefix + ptDateFun::TimeToFileName() + QStringLiteral(".htm");
    // The warning is put in front once, here, so that the saved file and the page shown carry the
    // same text.
    CustVars::ReestrTCInfoString =
        QStringLiteral("<center><font color=\"#FF0000\">Внимание! Реестр носит рекомендательный характер! "
                       "Достоверность информации не гарантирована!</font></center><br>") +
        *answer;
    ptFileFun::StringToFile(CustVars::ReestrTCInfoString, QDir(UComVar::MyExePath).filePath(fileName));
    if (services_ && services_->showGeneratedPageAs)
        services_->showGeneratedPageAs(GoodInfo::RegisterAnswerPage, fileName, CustVars::ReestrTCInfoString,
                                       QStringLiteral("Выборка из реестра таможенной стоимости по коду ") +
                                           ptStrFun::FormatTNVEDKod(code) + QStringLiteral(".   ") +
                                           QStringLiteral("Страна отправления - ") +
                                           CustFun::GetCountrySmallNameFromCodeInArrCountry(send) +
                                           QStringLiteral("   ") + QStringLiteral("Страна происхождения - ") +
                                           CustFun::GetCountrySmallNameFromCodeInArrCountry(origin));
}

void TfrmGoodInfo::btnShowSubstCodesClick() {
    const QString code = CustVars::CurrGoodKodTNVED;
    CustFun::GetAllSubstCodes(code);
    if (services_ && services_->showHtmlInDocView)
        services_->showHtmlInDocView(CustFun::GetAllSubstCodesToHtmlTable(code),
                                     QStringLiteral("Коды соответствия для ") + code);
}

// ---------------------------------------------------------------------------------------------
// Width, code field and code list

void TfrmGoodInfo::SetFrmGoodInfoHeight() {
    // Applies pending layout changes first; the heights read below could otherwise be out of date.
    layout()->activate();
    // Swaps the visible height of the groups for the height they need. A card 700 high with a
    // scroll area of 640 and groups needing 720 wants 780.
    const int wanted = height() - scrGroups->height() + scrGroups->widget()->sizeHint().height();
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    // The title bar and border: the card's own once it has them, else those of the other windows.
    QMargins border = ptAppFun::WindowBorderOf(this);
    if (border.isNull())
        if (const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
            border = ptAppFun::WindowBorderOf(main);
    const int frame = border.top() + border.bottom();
    // With 780 wanted, a screen with 760 free and a frame of 40 allows 720, and the groups scroll
    // for the rest. The minimum height wins if it is larger still.
    resize(width(),
           std::max(minimumHeight(), std::min(wanted, shownOn->availableGeometry().height() - frame)));
}

void TfrmGoodInfo::SetFrmGoodInfoWidth() {
    // The country group's own width: the groups widen with the card.
    const int country = LeftWidth;
    // Also valid while the list is hidden, since PlaceControls() fixed this width.
    const int codies = grbxCodies->width();
    if (btnCodies->isChecked()) {
        grbxCodies->show();
        // Adds a margin that is a share of the list's width: with 470 and 250, a factor of 0.1
        // would add 25 and give 745. The narrow card below has a margin too, with a factor of its
        // own.
        setFixedWidth(country + codies + static_cast<int>(std::lround(codies * kwidth2)));
    } else {
        grbxCodies->hide();
        setFixedWidth(country + static_cast<int>(std::lround(codies * kwidth1)));
    }
    // A card widened at the right of the screen moves back onto it, code list included.
    if (isVisible())
        ptAppFun::PlaceFormOnScreen(this, ptAppFun::FormPlaceOf(this), true);
}

void TfrmGoodInfo::edKodEnter() {
    // Spaces and other signs are stripped: "8471 30 000 0" becomes 8471300000. The length isn't
    // checked here, so a shorter code is looked up as it is.
    const QString code = ptStrFun::LeaveOnlyDigitsInString(edKod->text());
    if (code.isEmpty())
        return; // nothing to look up
    CalcContext::SetGoodKod(code);
    edKod->setText(code);
    // With the text selected, the next code typed replaces this one.
    edKod->selectAll();
    FillGoodInfo();
    SetCaption(code);
}

void TfrmGoodInfo::btnFromExcelClick() {
    // Cleared before the file is chosen, so a cancelled choice, a cancelled import or an error
    // leaves the list empty.
    mmCodes->clear();
    const QString path = PickSpreadsheetFile ? PickSpreadsheetFile() : QString();
    if (path.isEmpty())
        return;
    // The conversion of a spreadsheet and the reading of a long column run under a progress window
    // with a way out.
    QProgressDialog progressWindow(QStringLiteral("Чтение кодов из таблицы..."), QStringLiteral("Отменить"),
                                   0, 1000, this);
    progressWindow.setWindowTitle(windowTitle());
    progressWindow.setWindowModality(Qt::WindowModal);
    progressWindow.setMinimumDuration(500);
    // Asked while LibreOffice works; false gives up the waiting. A CSV file needs no conversion,
    // so for it this isn't called and the range stays 0 to 1000.
    const platform::office::KeepWaiting converting = [&progressWindow] {
        if (!progressWindow.isVisible()) {
            progressWindow.setRange(0, 0); // how long LibreOffice takes is not known
            progressWindow.show();
        }
        return !progressWindow.wasCanceled();
    };
    QString message;
    std::optional<QByteArray> csv;
    {
        // The inner block ends the wait cursor before a message can appear.
        const platform::ui::WaitCursorScope wait;
        csv = spreadsheetCsv(path, converting, &message);
    }
    // Checked before csv: a cancelled conversion can leave no data either, and a user who
    // cancelled should not get an error message.
    if (progressWindow.wasCanceled())
        return;
    if (!csv) {
        progressWindow.reset();
        platform::ui::showMessage(message);
        return;
    }
    // The conversion may have set the range to 0 to 0, which shows activity without a measure; the
    // thousandths reported below need the full range back.
    progressWindow.setRange(0, 1000);
    // ImportProgress, when set, takes the place of the window's own progress report.
    const std::function<bool(int)> progress =
        ImportProgress ? ImportProgress : [&progressWindow](int permille) {
            // For a modal window setValue() also processes events, which is how a click on the
            // cancel button is noticed during the import.
            progressWindow.setValue(permille);
            return !progressWindow.wasCanceled();
        };
    const GoodInfo::ImportedCodes imported =
        GoodInfo::ImportCodesFromCsv(*csv, GoodInfo::MaxListCodes, progress);
    progressWindow.reset();
    if (imported.cancelled)
        return;
    // Each cell goes through CodeFromCell() once, so the list and NotCodesMessage() work from the
    // same texts.
    QStringList codes;
    codes.reserve(imported.codes.size());
    for (const QString& cell : imported.codes)
        codes << GoodInfo::CodeFromCell(cell);
    mmCodes->setPlainText(GoodInfo::CodesToMemoText(codes));
    // Either message can be empty. Empty ones are removed, so a single message is shown without
    // stray blank lines and no box appears when both are empty.
    QStringList messages = {GoodInfo::LeftCodesMessage(imported), GoodInfo::NotCodesMessage(codes)};
    messages.removeAll(QString());
    if (!messages.isEmpty())
        platform::ui::showMessage(messages.join(QStringLiteral("\r\n\r\n")));
}

void TfrmGoodInfo::btnToWordClick() {
    const QString fileName = QDir(UComVar::MyExePath).filePath(QStringLiteral("CodiesInfo.html"));
    QString report;
    {
        const platform::ui::WaitCursorScope wait;
        // split() turns an empty text into a list with one empty string, so an empty memo is
        // passed as an empty list instead.
        const QString memo = mmCodes->toPlainText();
        report = GoodInfo::BuildCodeListReport(memo.isEmpty() ? QStringList() : memo.split(QLatin1Char('\n')),
                                               Query());
    }
    // The file of an earlier report is removed as well, so that it can't be taken for the result
    // of this request.
    if (report.isEmpty()) {
        QFile::remove(fileName);
        platform::ui::showMessage(QStringLiteral("Список кодов пуст: справку по кодам выводить не по чему!"));
        return;
    }
    // A result of 0 is taken as a failed write. Opening is skipped then, because the name could
    // still belong to an earlier report.
    if (ptFileFun::StringToFile(report, fileName) == 0) {
        platform::ui::showMessage(QStringLiteral("Не удалось записать файл ") + fileName);
        return;
    }
    ptOleFun::OpenDocInWord(fileName);
}
