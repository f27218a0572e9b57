/*
 * Builds the customs calculator window in code and moves its inputs between the controls and a
 * TCalcInput record. Bind files each control in inputWidgets_ at the index its field has in
 * CalcInput::Controls, and Input and SetInput walk the two side by side. Calculate reads the
 * record, checks it, runs the driver, writes the record back and redraws the grid from the global
 * CustVars::GoodPay and CalcCP::Itogo. calculatedInput_ remembers which inputs those figures
 * belong to, so printing can tell whether to calculate again. The last inputs are restored when
 * the window is built and stored when it closes.
 */
#include "calculator/ui/TfrmCalcCP.h"

#include "calculator/CalcCP.h"
#include "calculator/CalcDriver.h"
#include "calculator/CalcFigures.h"
#include "calculator/CalcGrid.h"
#include "calculator/CalcInputCheck.h"
#include "calculator/CalcPrint.h"
#include "calculator/CalcSaved.h"
#include "calculator/PaySlots.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "foundation/TfrmDmKordo.h"
#include "foundation/UGlVar.h"
#include "foundation/ptAppFun.h"
#include "foundation/ptDateFun.h"
#include "foundation/ui/LazyStandardIcon.h"
#include "foundation/ui/NamedControl.h"
#include "platform/html/HtmlViewer.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/codes/TNVED.h"
#include "tariff/goodscard/GoodInfoCardState.h"
#include "tariff/rates/CustFunRates.h"
#include "tariff/rates/SelLgota.h"
#include "tariff/ui/dictionaries/TfrmSprCountry.h"
#include "tariff/ui/dictionaries/TfrmSprG1.h"
#include "tariff/ui/dictionaries/TfrmSprG36.h"
#include "tariff/ui/dictionaries/TfrmSprG37c.h"
#include "tariff/ui/dictionaries/TfrmTNVED.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;

// Points at the open calculator without owning it: the constructor sets it and the destructor
// clears it.
TfrmCalcCP* frmCalcCP = nullptr;

namespace {

const QColor MoneyGreen(192, 220, 192);
// The background tells the user how a field is filled: from a dictionary, by the program alone
// (the unit of measure), or by typing.
const QColor DictionaryBackground(255, 255, 240);
const QColor ReadOnlyBackground(240, 240, 240);
const QColor TypedBackground(191, 205, 219); // the inactive caption's gradient colour

// The asker is a function-local static handed out by reference, so a replacement put in through
// SetOpenFileAsker serves later windows too. The default returns an empty string when the user
// cancels, which OpenCalc takes as no choice.
TfrmCalcCP::TOpenFileAsker& openFileAsker() {
    static TfrmCalcCP::TOpenFileAsker asker = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, u"Открыть сохранённый расчет"_s, folder,
                                            u"Zip files (*.zip *.ZIP)"_s);
    };
    return asker;
}

// Base is the palette role painted behind the text of fields and grid cells. The widget's own
// palette is copied first, so its other colours stay as they are.
void setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// A key that would change the text of a field.
bool editsText(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->matches(QKeySequence::Paste) ||
        e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return true;
    // Shortcuts such as Ctrl+C change nothing and may pass, so a dictionary field can still be
    // copied from. Paste, cut, undo and redo also hold a modifier, which is why they have to be
    // tested above this line.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

// The width a grid cell takes to show the text on one line in the font: the text to the next whole
// point, the style's margin on either side of it, the grid line and a point for the rounding of
// the text's layout.
int CellWidth(const QTableWidget* grid, const QFont& font, const QString& text) {
    // With a text 50.3 wide and a style margin of 2, margin is 3 and the cell takes 51 + 6 + 2 =
    // 59. Rounding the text up first keeps a fraction of a point from forcing a line break.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 2 * margin + 2;
}

} // namespace

void TfrmCalcCP::SetOpenFileAsker(TOpenFileAsker asker) {
    openFileAsker() = std::move(asker);
}

// The order of the steps matters. The inputs and the grid must exist before GridWidth can measure
// them, and the help pane before ShowCalcInfo fills it. The global pointer and the providers are
// set once the fields they lead to exist. Last come the starting values, with the stored ones laid
// over them.
TfrmCalcCP::TfrmCalcCP(QWidget* parent) : TPlacedDialog(parent) {
    setObjectName(u"frmCalcCP"_s);
    setWindowTitle(u"Таможенный калькулятор"_s);
    QPalette p = palette();
    p.setColor(QPalette::Window, MoneyGreen);
    setPalette(p);
    setAutoFillBackground(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    BuildToolbar();
    auto* toolbar = named<QWidget>(this, "pnToolbar");
    toolbar->setFixedHeight(31);
    auto* tl = new QHBoxLayout(toolbar);
    tl->setContentsMargins(2, 2, 2, 2);
    tl->setSpacing(1);
    // The buttons were created as children of the window; adding them to this layout makes the
    // toolbar their parent. btnHelp is hidden, so it takes no room in the row.
    for (QToolButton* b :
         {btnNew, btnOpen, btnFromInfo, btnRestore, btnSave, btnCalc, btnPrint, btnClose, btnHelp})
        tl->addWidget(b);
    tl->addStretch();
    root->addWidget(toolbar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    pnCalc = named<QWidget>(this, "pnCalc");
    // A starting width, so that width() in the std::max below yields 606 as the lower bound for
    // the panel.
    pnCalc->setFixedWidth(606);
    BuildInputs();
    // The inputs' width, or the grid's when its columns need more.
    pnCalc->setFixedWidth(std::max(pnCalc->width(), GridWidth() + pnCalc->layout()->contentsMargins().left() +
                                                        pnCalc->layout()->contentsMargins().right()));
    viCalcPay = named<platform::html::HtmlViewer>(this, "viCalcPay");
    viCalcPay->setDefaultFont(u"Times New Roman"_s, 9);
    viCalcPay->setBackgroundColor(MoneyGreen);
    viCalcPay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The help pane beside the inputs is no Tab stop: Tab goes round the inputs and the grid.
    viCalcPay->setFocusPolicy(Qt::ClickFocus);
    connect(viCalcPay, &platform::html::HtmlViewer::hotSpotClicked, this, [] {}); // links do nothing
    body->addWidget(pnCalc);
    body->addWidget(viCalcPay, 1);
    root->addLayout(body, 1);
    // The help pane beside the inputs as wide as ever, on a screen that has room for it.
    int width = 938 + pnCalc->width() - 606;
    // With the inputs at 606 the window is 938 wide, which leaves 332 for the help pane. Inputs
    // 700 wide make it 1032. On a narrower screen the cut falls on the help pane, because the
    // inputs' width is fixed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width());
    resize(width, 689);

    frmCalcCP = this;
    // Both providers read the field at the moment they are called, so the tariff code sees the
    // current date and goods code rather than those at opening. They capture this, so they must
    // not outlive the window.
    TNVED::SetBaseDateProvider([this]() -> std::optional<QString> { return edG7b->text(); });
    SelLgota::SetCalculatorCodeProvider([this] { return edG33->text(); });

    ShowPayInGrid();
    // The record gets its cleared state before the stored inputs are read. RestoreLastCalcData
    // starts from what the window shows, so a field the stored data does not touch keeps the value
    // set here.
    TCalcInput in = Input();
    in.edG37b = u"000"_s;
    CalcInput::ClearAllEdit(in);
    SetInput(in);
    RestoreLastCalcData();
    // An input that gains the focus replaces the help text with its own note. With the focus on
    // the pane itself, which the event filter does not watch, the opening text stays until the
    // user moves to an input.
    viCalcPay->setFocus();
    ShowCalcInfo(u"Preambula"_s);
}

// The providers are removed first, while the fields they read still exist. The global pointer is
// cleared only if it still names this window, so that of a window opened later is left alone.
TfrmCalcCP::~TfrmCalcCP() {
    TNVED::SetBaseDateProvider(nullptr);
    SelLgota::SetCalculatorCodeProvider(nullptr);
    if (frmCalcCP == this)
        frmCalcCP = nullptr;
}

void TfrmCalcCP::BuildToolbar() {
    // Creates one button and connects it when an action is given; with nullptr the caller connects
    // it, as btnClose does. NoFocus keeps the focus in the current input on a click, so using the
    // toolbar does not by itself change the help text.
    const auto button = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon,
                               void (TfrmCalcCP::*action)()) {
        auto* b = named<QToolButton>(this, name);
        b->setAutoRaise(true);
        b->setToolTip(hint);
        b->setIcon(LazyStandardIcon(style(), icon));
        b->setIconSize(QSize(22, 22));
        b->setFocusPolicy(Qt::NoFocus);
        if (action)
            connect(b, &QToolButton::clicked, this, action);
        return b;
    };
    btnNew = button("btnNew", u"Новый расчёт"_s, QStyle::SP_FileIcon, &TfrmCalcCP::ClearAllEdit);
    btnOpen = button("btnOpen", u"Открыть сохранённый расчет"_s, QStyle::SP_DialogOpenButton,
                     &TfrmCalcCP::OpenCalc);
    btnFromInfo = button("btnFromInfo", u"Перенести данные из окна справки о товаре"_s, QStyle::SP_ArrowLeft,
                         &TfrmCalcCP::btnFromInfoClick);
    btnRestore = button("btnRestore", u"Восстановить последний расчет"_s, QStyle::SP_BrowserReload,
                        &TfrmCalcCP::RestoreLastCalcData);
    btnSave =
        button("btnSave", u"Сохранить расчёт"_s, QStyle::SP_DialogSaveButton, &TfrmCalcCP::btnSaveClick);
    btnCalc = button("btnCalc", u"Расчитать платежи"_s, QStyle::SP_MediaPlay, &TfrmCalcCP::btnCalcClick);
    btnPrint =
        button("btnPrint", u"Печать расчета"_s, QStyle::SP_FileDialogDetailedView, &TfrmCalcCP::PrintCalcPay);
    btnClose = button("btnClose", u"Выход"_s, QStyle::SP_DialogCloseButton, nullptr);
    // QDialog's reject leads to done, so leaving by this button stores the inputs just as Escape
    // does.
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    btnHelp = button("btnHelp", u"Справка по программе"_s, QStyle::SP_DialogHelpButton, nullptr);
    btnHelp->hide();
}

// ---- The inputs, one builder per line or group box

// A field of the record and the window's control of the same name.
#define KORDO_INPUT(field) field, &TCalcInput::field

// Each builder creates its controls and binds them. The tab order comes after the last of them,
// since it names controls from all the lines and the grid.
void TfrmCalcCP::BuildInputs() {
    auto* v = new QVBoxLayout(pnCalc);
    v->setContentsMargins(6, 4, 6, 6);
    v->setSpacing(4);
    v->addLayout(BuildDocumentLine());
    v->addLayout(BuildCountryLine());
    v->addLayout(BuildRateLine());
    v->addWidget(BuildContractBox());
    v->addLayout(BuildGoodsLine());
    v->addLayout(BuildAmountLine());
    v->addLayout(BuildBorderLine());
    v->addWidget(BuildGoodsBox());
    BuildGrid(v);
    SetInputTabOrder();
    // Input and SetInput use the entries of inputWidgets_ without a null test. A field added to
    // CalcInput::Controls without a control therefore has to stop the window here, with its name
    // in the message.
    for (size_t i = 0; i < inputWidgets_.size(); ++i)
        if (!inputWidgets_[i])
            throw std::logic_error("the calculator window has no control for its input " +
                                   std::string(CalcInput::Controls[i].Name.data()));
}

// The index is what links a control to its field, so inputWidgets_ must keep the order of
// CalcInput::Controls. Input and SetInput later cast by the field's kind: a text field has to be
// bound to a QLineEdit and a check field to a QCheckBox.
void TfrmCalcCP::Bind(CalcInput::TField field, QWidget* control) {
    for (size_t i = 0; i < CalcInput::Controls.size(); ++i)
        if (CalcInput::Controls[i].Field == field)
            inputWidgets_[i] = control;
}

// Creates the field in the member passed by reference and binds it. The object name is the record
// field's name, which is also the key ShowCalcInfo looks up when the field gains the focus. A
// width of 0 leaves the field free to stretch with its layout.
QLineEdit* TfrmCalcCP::Edit(QLineEdit*& control, CalcInput::TTextField field, int width) {
    // The table's names are literals, so the view's text ends in a null character.
    control = named<QLineEdit>(pnCalc, CalcInput::NameOf(field).data());
    Bind(field, control);
    setBackground(control, TypedBackground);
    if (width > 0)
        control->setFixedWidth(width);
    control->installEventFilter(this);
    return control;
}

// Read-only is more than a lock here: eventFilter recognises a dictionary field by it. The context
// menu is switched off because a right click opens the dictionary instead. Program code can still
// fill the field, as setText ignores the read-only state. The background is set after Edit, which
// has already given the field the colour for typing.
QLineEdit* TfrmCalcCP::Dictionary(QLineEdit*& control, CalcInput::TTextField field, int width) {
    Edit(control, field, width);
    control->setReadOnly(true);
    control->setContextMenuPolicy(Qt::NoContextMenu);
    setBackground(control, DictionaryBackground);
    return control;
}

// The property is a mark for eventFilter, which then drops printable keys that are refused by
// InputDigitsAndZpt. It filters typing; text set by the program is not checked here.
QLineEdit* TfrmCalcCP::Digits(QLineEdit*& control, CalcInput::TTextField field, int width) {
    Edit(control, field, width);
    control->setProperty("digitsOnly", true);
    return control;
}

QCheckBox* TfrmCalcCP::Check(QCheckBox*& control, CalcInput::TCheckField field, QWidget* parent,
                             const QString& text) {
    control = named<QCheckBox>(parent, CalcInput::NameOf(field).data(), text);
    Bind(field, control);
    return control;
}

// Puts a label above a row of fields. The fields were made as children of pnCalc and move into the
// box with the row's layout. The stretch list may be shorter than the fields, and missing entries
// count as 0: {1, 0} lets a country's name grow while its code keeps its width.
QWidget* TfrmCalcCP::LabelledBox(const QString& label, const QList<QWidget*>& fields,
                                 const QList<int>& stretch) {
    auto* w = new QWidget(pnCalc);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(new QLabel(label, w));
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (int i = 0; i < fields.size(); ++i)
        row->addWidget(fields[i], stretch.value(i, 0));
    l->addLayout(row);
    return w;
}

QHBoxLayout* TfrmCalcCP::Line(const QList<QWidget*>& boxes) {
    auto* h = new QHBoxLayout;
    h->setSpacing(8);
    for (QWidget* b : boxes)
        h->addWidget(b);
    return h;
}

QFont TfrmCalcCP::BoldFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

// 1: contract, regime, date with its calendar.
QHBoxLayout* TfrmCalcCP::BuildDocumentLine() {
    Edit(KORDO_INPUT(edKntName));
    Dictionary(KORDO_INPUT(edG1a), 34)->setMaxLength(2);
    Dictionary(KORDO_INPUT(edG1b), 30)->setMaxLength(2);
    edG1a->setFont(BoldFont());
    edG1b->setFont(BoldFont());
    Edit(KORDO_INPUT(edG7b), 90);
    BuildDateCalendar();
    return Line({LabelledBox(u"Наименование контракта"_s, {edKntName}, {1}),
                 LabelledBox(u"Там. режим"_s, {edG1a, edG1b}),
                 LabelledBox(u"Дата расчёта"_s, {edG7b, btnG7bCalendar})});
}

// The calendar button beside the date: its menu shows the date of the field.
void TfrmCalcCP::BuildDateCalendar() {
    btnG7bCalendar = named<QToolButton>(pnCalc, "btnG7bCalendar");
    btnG7bCalendar->setIcon(LazyStandardIcon(style(), QStyle::SP_FileDialogContentsView));
    btnG7bCalendar->setFocusPolicy(Qt::NoFocus);
    btnG7bCalendar->setPopupMode(QToolButton::InstantPopup);
    auto* calendarMenu = new QMenu(btnG7bCalendar);
    auto* calendar = new QCalendarWidget(calendarMenu);
    auto* calendarAction = new QWidgetAction(calendarMenu);
    calendarAction->setDefaultWidget(calendar);
    calendarMenu->addAction(calendarAction);
    btnG7bCalendar->setMenu(calendarMenu);
    // Runs at each opening, so the calendar follows a date typed since the last time. Text that is
    // no date makes it start at today and leaves the field as it is.
    connect(calendarMenu, &QMenu::aboutToShow, this, [this, calendar] {
        TDateTime d = 0;
        calendar->setSelectedDate(SysUtils::TryStrToDate(edG7b->text(), d) ? SysUtils::ToQDate(d)
                                                                           : platform::ui::today());
    });
    // A click or Enter takes the day; Escape closes the menu and leaves the date as it was.
    const auto takeDay = [this, calendarMenu](QDate d) {
        edG7b->setText(SysUtils::DateToStr(SysUtils::FromQDate(d)));
        calendarMenu->close();
    };
    connect(calendar, &QCalendarWidget::clicked, this, takeDay);
    connect(calendar, &QCalendarWidget::activated, this, takeDay);
    // Gives the calendar the keyboard when the menu opens, so the arrow keys and Enter work on its
    // days. It is connected after the slot that selects the date and so runs after it.
    connect(calendarMenu, &QMenu::aboutToShow, calendar,
            [calendar] { calendar->setFocus(Qt::PopupFocusReason); });
}

// 2: the four countries, each a name and a code.
QHBoxLayout* TfrmCalcCP::BuildCountryLine() {
    // Name and code are two inputs of the record but one choice for the user: ShowSpr opens the
    // same dictionary from either and fills both.
    const auto country = [this](QLineEdit*& name, CalcInput::TTextField nameField, QLineEdit*& code,
                                CalcInput::TTextField codeField, const QString& label) {
        Dictionary(name, nameField);
        Dictionary(code, codeField, 36);
        return LabelledBox(label, {name, code}, {1, 0});
    };
    return Line({country(KORDO_INPUT(edG11), KORDO_INPUT(edG11Kod), u"Торгующая страна"_s),
                 country(KORDO_INPUT(edG15), KORDO_INPUT(edG15Kod), u"Страна отправления"_s),
                 country(KORDO_INPUT(edG34), KORDO_INPUT(edG34Kod), u"Страна происхождения"_s),
                 country(KORDO_INPUT(edG17), KORDO_INPUT(edG17Kod), u"Страна назначения"_s)});
}

// 3: rates and counts, minimum wage.
QHBoxLayout* TfrmCalcCP::BuildRateLine() {
    return Line({LabelledBox(u"Курс валюты контракта"_s,
                             {Digits(KORDO_INPUT(edG23), 80), Digits(KORDO_INPUT(edG23Count), 40)}),
                 LabelledBox(u"Курс доллара"_s,
                             {Digits(KORDO_INPUT(edG13), 80), Digits(KORDO_INPUT(edG13Count), 40)}),
                 LabelledBox(u"Курс Евро"_s,
                             {Digits(KORDO_INPUT(edEuroRate), 80), Digits(KORDO_INPUT(edEuroCount), 40)}),
                 LabelledBox(u"Мин з/п"_s, {Digits(KORDO_INPUT(edMinZp), 80)})});
}

// 4: the contract's features.
QGroupBox* TfrmCalcCP::BuildContractBox() {
    auto* contract = new QGroupBox(u" Дополнительные сведения по контракту "_s, pnCalc);
    auto* cl = new QHBoxLayout(contract);
    cl->setContentsMargins(6, 2, 6, 2);
    Check(KORDO_INPUT(cbxFizFace), contract, u"Физическое лицо"_s);
    Check(KORDO_INPUT(cbxIzKomercial), contract, u"Для коммерческой деятельности"_s);
    Check(KORDO_INPUT(cbxIsNotDillerDEU), contract, u"Не диллер УзДЭУ"_s);
    for (QCheckBox* c : {cbxFizFace, cbxIzKomercial, cbxIsNotDillerDEU}) {
        cl->addWidget(c);
        // The clicked signal comes from the user's action and not from setChecked, so filling the
        // window through SetInput leaves the help pane alone.
        connect(c, &QCheckBox::clicked, this, [this, c] { cbxContractClick(c); });
    }
    return contract;
}

// 5: goods code, unit, preferences, procedure.
QHBoxLayout* TfrmCalcCP::BuildGoodsLine() {
    Dictionary(KORDO_INPUT(edG33), 100)->setMaxLength(10);
    edG33->setFont(BoldFont());
    // The unit is read-only like a dictionary field but has no dictionary of its own. It arrives
    // together with the goods code in ShowSpr, and eventFilter excludes it by name.
    Edit(KORDO_INPUT(edDei2), 70)->setReadOnly(true);
    setBackground(edDei2, ReadOnlyBackground);
    const QList<QWidget*> prefs = {Dictionary(KORDO_INPUT(edG36a), 26), Dictionary(KORDO_INPUT(edG36b), 26),
                                   Dictionary(KORDO_INPUT(edG36c), 26), Dictionary(KORDO_INPUT(edG36d), 26)};
    Dictionary(KORDO_INPUT(edG37b), 40)->setMaxLength(3);
    Dictionary(KORDO_INPUT(edG37c), 40)->setMaxLength(3);
    return Line({LabelledBox(u"Код товара"_s, {edG33}), LabelledBox(u"Ед.Изм."_s, {edDei2}),
                 LabelledBox(u"Преференции"_s, prefs), LabelledBox(u"Процедура"_s, {edG37b, edG37c})});
}

// 6: value, weight, quantities, car.
QHBoxLayout* TfrmCalcCP::BuildAmountLine() {
    Digits(KORDO_INPUT(edG45))->setFont(BoldFont());
    Edit(KORDO_INPUT(edCarYear))->setMaxLength(4);
    return Line({LabelledBox(u"Там. стоимость"_s, {edG45}),
                 LabelledBox(u"Нетто"_s, {Digits(KORDO_INPUT(edG38))}),
                 LabelledBox(u"КУЕ пошлина"_s, {Digits(KORDO_INPUT(edKYE20))}),
                 LabelledBox(u"КУЕ акциз"_s, {Digits(KORDO_INPUT(edKYE27))}),
                 LabelledBox(u"Год выпуска"_s, {edCarYear}),
                 LabelledBox(u"Количество"_s, {Edit(KORDO_INPUT(edKolAvto))})});
}

// 7: the way across the border and the duty-free norm beside it.
QHBoxLayout* TfrmCalcCP::BuildBorderLine() {
    auto* l7 = new QHBoxLayout;
    l7->addWidget(BuildBorderBox(), 1);
    l7->addWidget(BuildNormBox());
    return l7;
}

QGroupBox* TfrmCalcCP::BuildBorderBox() {
    rgNBPV = named<QGroupBox>(pnCalc, CalcInput::NameOf(&TCalcInput::rgNBPV).data(),
                              u" Способ пересечения границы (для расчета НБВ) "_s);
    // The group box stands for the field in inputWidgets_, so InputControl can find it. The value
    // itself is read and set through the button group.
    Bind(&TCalcInput::rgNBPV, rgNBPV);
    auto* rl = new QVBoxLayout(rgNBPV);
    rl->setContentsMargins(6, 2, 6, 2);
    rl->setSpacing(0);
    rgNBPVButtons_ = new QButtonGroup(this);
    const QStringList ways = {u"Через международные аэропорты (2000 $)"_s,
                              u"Через Ж.Д. и речные пункты пропуска (1000 $)"_s,
                              u"Через пешеходные и автомобильные посты (300 $)"_s,
                              u"Посредством межд. курьерских отправлений (1000 $)"_s,
                              u"Посредством межд. почтовых отправлений (100 $)"_s};
    // The position in the list becomes the button's id, and that id is what the record holds and
    // what GetNBPVVForDate receives. The third entry, foot and road posts, is 2. Reordering the
    // texts would change the meaning of these numbers.
    for (int i = 0; i < ways.size(); ++i) {
        auto* rb = new QRadioButton(ways[i], rgNBPV);
        rb->setObjectName(u"rgNBPVItem"_s + QString::number(i));
        rgNBPVButtons_->addButton(rb, i);
        rl->addWidget(rb);
    }
    // Help follows the user's clicks alone, while the Tab stop must also follow a choice made by
    // SetInput. That is why one uses idClicked and the other idToggled, which setChecked raises
    // too.
    connect(rgNBPVButtons_, &QButtonGroup::idClicked, this, [this] { ShowCalcInfo(u"rgNBPV"_s); });
    connect(rgNBPVButtons_, &QButtonGroup::idToggled, this, [this] { UpdateNBPVTabStop(); });
    UpdateNBPVTabStop();
    return rgNBPV;
}

QGroupBox* TfrmCalcCP::BuildNormBox() {
    auto* normFrame = named<QGroupBox>(pnCalc, "pnNBPV");
    auto* nl = new QVBoxLayout(normFrame);
    auto* nbpvLabel = new QLabel(u"Норма безпошлинного ввоза ($ США)"_s, normFrame);
    nbpvLabel->setWordWrap(true);
    nl->addWidget(nbpvLabel);
    auto* nbpvRow = new QHBoxLayout;
    Digits(KORDO_INPUT(edNBPV));
    // Digits creates its field as a child of pnCalc, so it is moved into this frame by hand.
    edNBPV->setParent(normFrame);
    btnCalcNBPV = named<QPushButton>(normFrame, "btnCalcNBPV", u"Рассчитать"_s);
    // In a dialog a push button is an auto-default one and could be clicked by Enter pressed in an
    // input. Switching this off leaves the norm to a deliberate press.
    btnCalcNBPV->setAutoDefault(false);
    connect(btnCalcNBPV, &QPushButton::clicked, this, &TfrmCalcCP::btnCalcNBPVClick);
    nbpvRow->addWidget(edNBPV);
    nbpvRow->addWidget(btnCalcNBPV);
    nl->addLayout(nbpvRow);
    lbNBAV = named<QLabel>(normFrame, "lbNBAV", u"Норма безакцизного ввоза (узб.сум)"_s);
    // The field is hidden and in no layout but is still bound, so its value survives the way from
    // SetInput to the next Input.
    Digits(KORDO_INPUT(edNBAV));
    edNBAV->setParent(normFrame);
    lbNBAV->hide();
    edNBAV->hide();
    nl->addStretch();
    normFrame->setFixedWidth(200);
    return normFrame;
}

// 8: the goods' features.
QGroupBox* TfrmCalcCP::BuildGoodsBox() {
    auto* goods = new QGroupBox(u" Дополнительные сведения по товару "_s, pnCalc);
    auto* gl = new QGridLayout(goods);
    gl->setContentsMargins(6, 2, 6, 2);
    gl->setVerticalSpacing(0);
    Check(KORDO_INPUT(cbxIsCompleteDevice), goods, u"Комплектное оборудование для строящихся объектов"_s);
    Check(KORDO_INPUT(cbxIsLekarstva12), goods, u"Лекарственные средства"_s);
    Check(KORDO_INPUT(cbxIsPackForSale), goods, u"Упаковано для розничной продажи"_s);
    Check(KORDO_INPUT(cbxIsSoftware), goods, u"Программное обеспечение"_s);
    Check(KORDO_INPUT(cbxIsSmallCar), goods, u"Для легковых автомобилей"_s);
    gl->addWidget(cbxIsCompleteDevice, 0, 0);
    gl->addWidget(cbxIsLekarstva12, 0, 1);
    gl->addWidget(cbxIsPackForSale, 1, 0);
    gl->addWidget(cbxIsSoftware, 1, 1);
    gl->addWidget(cbxIsSmallCar, 2, 0);
    for (QCheckBox* c :
         {cbxIsCompleteDevice, cbxIsLekarstva12, cbxIsPackForSale, cbxIsSoftware, cbxIsSmallCar})
        connect(c, &QCheckBox::clicked, this, [this, c] { cbxGoodsClick(c); });
    return goods;
}

// 9: the grid under its caption.
void TfrmCalcCP::BuildGrid(QVBoxLayout* v) {
    auto* gridCaption = new QLabel(u"Таможенные платежи"_s, pnCalc);
    gridCaption->setFont(BoldFont());
    v->addWidget(gridCaption);
    gridPay = named<QTableWidget>(pnCalc, "gridPay");
    gridPay->setColumnCount(6);
    gridPay->horizontalHeader()->hide();
    gridPay->verticalHeader()->hide();
    gridPay->verticalHeader()->setDefaultSectionSize(18);
    gridPay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPay->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPay->setSelectionMode(QAbstractItemView::SingleSelection);
    gridPay->setFrameShape(QFrame::NoFrame);
    gridPay->setMinimumHeight(120);
    gridPay->setWordWrap(true);
    // Tab goes on to the next control; the arrow keys move between the cells.
    gridPay->setTabKeyNavigation(false);
    setBackground(gridPay, TypedBackground);
    // The default widths serve as a lower bound. Column 0 grows to the longest payment name, and
    // columns 1 and 5 to the largest sum the calculator can show. The constructor then adds the
    // widths up through GridWidth to size the panel, so they have to be settled here.
    std::vector<int> widths = CalcGrid::ColumnWidths();
    // The payments' names and the largest base and sum each on one line.
    for (const PaySlots::TSlotRow& row : PaySlots::GridRows())
        widths[0] = std::max(widths[0], CellWidth(gridPay, gridPay->font(), row.GridLabel));
    const int largest = CellWidth(gridPay, gridPay->font(), CalcFigures::MaxSumText());
    for (const size_t c : {size_t{1}, size_t{5}})
        widths[c] = std::max(widths[c], largest);
    for (int c = 0; c < 6; ++c)
        gridPay->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    // The filter gives the grid a help note of its own when it gains the focus, as it does for the
    // inputs.
    gridPay->installEventFilter(this);
    v->addWidget(gridPay, 1);
}

// Tab order: line by line as the window shows the inputs, the border-crossing group as one stop,
// the norm's button after its field, the grid last and then the first input again.
void TfrmCalcCP::SetInputTabOrder() {
    const QList<QWidget*> order = {edKntName,
                                   edG1a,
                                   edG1b,
                                   edG7b,
                                   edG11,
                                   edG11Kod,
                                   edG15,
                                   edG15Kod,
                                   edG34,
                                   edG34Kod,
                                   edG17,
                                   edG17Kod,
                                   edG23,
                                   edG23Count,
                                   edG13,
                                   edG13Count,
                                   edEuroRate,
                                   edEuroCount,
                                   edMinZp,
                                   cbxFizFace,
                                   cbxIzKomercial,
                                   cbxIsNotDillerDEU,
                                   edG33,
                                   edDei2,
                                   edG36a,
                                   edG36b,
                                   edG36c,
                                   edG36d,
                                   edG37b,
                                   edG37c,
                                   edG45,
                                   edG38,
                                   edKYE20,
                                   edKYE27,
                                   edCarYear,
                                   edKolAvto,
                                   rgNBPVButtons_->button(0),
                                   rgNBPVButtons_->button(1),
                                   rgNBPVButtons_->button(2),
                                   rgNBPVButtons_->button(3),
                                   rgNBPVButtons_->button(4),
                                   edNBPV,
                                   btnCalcNBPV,
                                   edNBAV,
                                   cbxIsCompleteDevice,
                                   cbxIsLekarstva12,
                                   cbxIsPackForSale,
                                   cbxIsSoftware,
                                   cbxIsSmallCar,
                                   gridPay};
    // setTabOrder places its second widget right after its first, so the pairs must be set from
    // front to back to form one chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The border-crossing group is one Tab stop, as a radio group is: its checked item, or the first
// when none is checked. The arrow keys move between the items.
void TfrmCalcCP::UpdateNBPVTabStop() {
    QAbstractButton* stop = rgNBPVButtons_->checkedButton();
    if (!stop)
        stop = rgNBPVButtons_->button(0);
    // ClickFocus takes an item out of the Tab round and still lets the mouse give it the focus.
    for (QAbstractButton* b : rgNBPVButtons_->buttons())
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

#undef KORDO_INPUT

// ---- The record

TCalcInput TfrmCalcCP::Input() const {
    // The texts are taken as typed, neither trimmed nor parsed. The casts rely on Bind having
    // matched each control to its field's kind. With no border crossing chosen, the item field
    // becomes -1.
    TCalcInput in;
    for (size_t i = 0; i < CalcInput::Controls.size(); ++i) {
        const CalcInput::TControl& c = CalcInput::Controls[i];
        switch (c.Kind()) {
        case CalcInput::TKind::Edit:
            in.*std::get<CalcInput::TTextField>(c.Field) = static_cast<QLineEdit*>(inputWidgets_[i])->text();
            break;
        case CalcInput::TKind::Check:
            in.*std::get<CalcInput::TCheckField>(c.Field) =
                static_cast<QCheckBox*>(inputWidgets_[i])->isChecked();
            break;
        case CalcInput::TKind::Radio:
            in.*std::get<CalcInput::TItemField>(c.Field) = NBPVItemIndex();
            break;
        }
    }
    return in;
}

// Writes the record into the controls. A text that has not changed is skipped, because setText
// would move the cursor to the end and drop the selection and the undo history.
void TfrmCalcCP::SetInput(const TCalcInput& in) {
    for (size_t i = 0; i < CalcInput::Controls.size(); ++i) {
        const CalcInput::TControl& c = CalcInput::Controls[i];
        switch (c.Kind()) {
        case CalcInput::TKind::Edit: {
            auto* e = static_cast<QLineEdit*>(inputWidgets_[i]);
            const QString& text = in.*std::get<CalcInput::TTextField>(c.Field);
            if (e->text() != text) {
                // The limit has to be raised before setText, which cuts a text longer than
                // maxLength.
                ShowWhole(e, text);
                e->setText(text);
            }
            break;
        }
        case CalcInput::TKind::Check:
            static_cast<QCheckBox*>(inputWidgets_[i])
                ->setChecked(in.*std::get<CalcInput::TCheckField>(c.Field));
            break;
        case CalcInput::TKind::Radio:
            SetNBPVItemIndex(in.*std::get<CalcInput::TItemField>(c.Field));
            break;
        }
    }
}

// Widens the field's length limit for a value that comes from the program, and takes it back
// later. With a typing limit of 3, a text of 5 characters raises it to 5, and a following one of 2
// brings it back to 3. The original limit is kept as a property of the field, since maxLength no
// longer tells it after the first widening.
void TfrmCalcCP::ShowWhole(QLineEdit* e, const QString& text) {
    // The limit a field keeps for typing, read before a longer value first widened it.
    static const char* const TypingLimit = "kordoTypingLimit";
    QVariant limit = e->property(TypingLimit);
    if (!limit.isValid()) {
        limit = e->maxLength();
        e->setProperty(TypingLimit, limit);
    }
    e->setMaxLength(std::max(limit.toInt(), static_cast<int>(text.size())));
}

// Finds a control by its name in the table. An unknown name gives nullptr, so callers have to test
// the result.
QWidget* TfrmCalcCP::InputControl(QStringView name) const {
    for (size_t i = 0; i < CalcInput::Controls.size(); ++i)
        if (CalcInput::Controls[i].Name == name)
            return inputWidgets_[i];
    return nullptr;
}

// Returns 0 to 4 for the checked way across the border and -1 when none is checked.
int TfrmCalcCP::NBPVItemIndex() const {
    return rgNBPVButtons_->checkedId();
}

// An index that belongs to no button, such as -1, clears the choice.
void TfrmCalcCP::SetNBPVItemIndex(int index) {
    if (QAbstractButton* b = rgNBPVButtons_->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item: the group must let go of its checked button first.
    rgNBPVButtons_->setExclusive(false);
    for (QAbstractButton* b : rgNBPVButtons_->buttons())
        b->setChecked(false);
    rgNBPVButtons_->setExclusive(true);
    // Called once nothing is checked any more, so the first item becomes the Tab stop again.
    UpdateNBPVTabStop();
}

// Compares the whole record, not a changed flag: an input that was edited and then put back counts
// as current again. Before a completed calculation there is nothing to compare with and the answer
// is false.
bool TfrmCalcCP::ResultsCurrent() const {
    return calculatedInput_ && *calculatedInput_ == Input();
}

// ---- Calculation and grid

void TfrmCalcCP::btnCalcClick() {
    Calculate();
}

// Returns true only when the driver has completed. The record is written back after the check and
// again after the driver, so whatever they changed in it shows in the window, even if the
// calculation was refused or stopped.
bool TfrmCalcCP::Calculate() {
    // One calculation: the input check and the driver read the same rows; the context of a
    // completed one stays for the window's dialogs until the next one, a refused or ended one's goes.
    CalcContext::TSession calculation(CalcContext::TSession::TEnd::Keep);
    TCalcInput in = Input();
    const CalcInputCheck::TCheckResult check = CalcInputCheck::CheckValidInputBeforeCalc(in);
    SetInput(in);
    if (!check.Ok) {
        // As a calculation that stops, a refused check leaves no figures of an earlier one beside
        // the new inputs: neither in the grid nor in its total nor for printing.
        ClearResults();
        // The check may name the input at fault. Giving it the focus also brings up its help note
        // through eventFilter.
        if (!check.Focus.isEmpty())
            if (QWidget* w = InputControl(check.Focus))
                w->setFocus();
        return false;
    }
    bool completed = false;
    {
        const platform::ui::WaitCursorScope wait;
        completed = CalcDriver::CalcCustomsPay(in);
        SetInput(in);
        // Forgotten before the outcome is looked at, so after a stopped calculation ResultsCurrent
        // is false and printing has to calculate anew.
        calculatedInput_.reset();
        if (completed) {
            calculatedInput_ = Input(); // the inputs as the window shows them
            calculation.Commit();
        }
    }
    // Runs for a stopped calculation as well, so the grid shows what the driver left behind and
    // not the figures of an earlier run.
    ShowPayInGrid();
    return completed;
}

// Removes the items but keeps the number of rows and the column widths.
void TfrmCalcCP::ClearPayInGrid() {
    gridPay->clearContents();
}

void TfrmCalcCP::ShowPayInGrid() {
    ClearPayInGrid();
    // The figures come from global results, not from the window, so whoever changes those has to
    // call this method again to bring the grid in line.
    const std::vector<QStringList> rows = CalcGrid::PayGridRows(CustVars::GoodPay, CalcCP::Itogo);
    gridPay->setRowCount(static_cast<int>(rows.size()));
    QFont bold = gridPay->font();
    bold.setBold(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < 6; ++c) {
            // value(c) gives an empty text where a row has fewer than six entries. The grid owns
            // the item once setItem has taken it.
            auto* item = new QTableWidgetItem(rows[static_cast<size_t>(r)].value(c));
            if (r == 0) {
                item->setFont(bold);
                item->setTextAlignment(Qt::AlignCenter);
            } else {
                // Row 0 holds the headings. In the rows below, columns 0 and 4 are centred and the
                // rest stand to the right, so that the digits of the sums line up.
                item->setTextAlignment((c == 0 || c == 4 ? Qt::AlignHCenter : Qt::AlignRight) |
                                       Qt::AlignVCenter);
            }
            gridPay->setItem(r, c, item);
            // A figure wider than its column widens it rather than being broken into two lines.
            if (r > 0)
                gridPay->setColumnWidth(
                    c, std::max(gridPay->columnWidth(c), CellWidth(gridPay, item->font(), item->text())));
        }
    }
    // Has to come after the last width change, since the height of wrapped text depends on the
    // column's width. The headings do not widen their columns, so a long one wraps and needs a
    // taller row.
    gridPay->resizeRowsToContents();
}

// Room for the vertical scroll bar is counted whether or not it shows, so that its appearance does
// not cover a column. Columns adding up to 600 with a 17 wide bar and no frame give 617.
int TfrmCalcCP::GridWidth() const {
    int width = 2 * gridPay->frameWidth() +
                gridPay->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, gridPay);
    for (int c = 0; c < gridPay->columnCount(); ++c)
        width += gridPay->columnWidth(c);
    return width;
}

// The driver's results are emptied first, because the grid is redrawn from them. Forgetting
// calculatedInput_ makes the next print calculate first.
void TfrmCalcCP::ClearResults() {
    CalcDriver::ClearResults();
    calculatedInput_.reset();
    // Without figures the grid shows its headings only, as after a calculation that stopped.
    ShowPayInGrid();
}

// The record starts from the window's present inputs, so a field that CalcInput::ClearAllEdit
// leaves alone keeps its text. The figures go too, as they belong to the old inputs.
void TfrmCalcCP::ClearAllEdit() {
    TCalcInput in = Input();
    CalcInput::ClearAllEdit(in);
    SetInput(in);
    ClearResults();
}

// ---- The goods card, the duty-free norm, help

void TfrmCalcCP::btnFromInfoClick() {
    if (!GoodInfo::CardState().Exists) {
        platform::ui::showMessage(u"Окно справки о товаре ещё не было показано или закрыто\r\nНевозможно "
                                  u"загрузить данные из несуществующего окна!"_s);
        return;
    }
    LoadDataFromGoodInfo();
}

// Copies the goods card into the inputs and returns quietly when there is no card; the message for
// the user is in btnFromInfoClick. The regime becomes ИМ 40 for import or ЭК 10 for export, and
// stays as it was when the card says neither. The card brings country codes, so the names are
// looked up from them. The figures in the grid are not touched, but ResultsCurrent notices inputs
// that differ.
void TfrmCalcCP::LoadDataFromGoodInfo() {
    const GoodInfo::TCardState card = GoodInfo::CardState();
    if (!card.Exists)
        return;
    edG33->setText(card.Code);
    edG7b->setText(card.DateText);
    if (card.Import) {
        edG1a->setText(u"ИМ"_s);
        edG1b->setText(u"40"_s);
    }
    if (card.Export) {
        edG1a->setText(u"ЭК"_s);
        edG1b->setText(u"10"_s);
    }
    edG11Kod->setText(card.TradeKod);
    edG34Kod->setText(card.OrKod);
    edG15Kod->setText(card.SendKod);
    edG11->setText(CustFun::GetCountrySmallNameFromCodeInArrCountry(card.TradeKod));
    edG34->setText(CustFun::GetCountrySmallNameFromCodeInArrCountry(card.OrKod));
    edG15->setText(CustFun::GetCountrySmallNameFromCodeInArrCountry(card.SendKod));
}

// The norm depends on the date and on the way across the border, so both are asked for before the
// lookup. The trimmed date goes back into the field, which makes a date of blanks show as empty.
// When either is missing, edNBPV keeps its value.
void TfrmCalcCP::btnCalcNBPVClick() {
    const QString date = SysUtils::Trim(edG7b->text());
    edG7b->setText(date);
    if (date.isEmpty()) {
        platform::ui::showMessage(
            u"Не указана дата расчета!\r\nДля расчета нормы беспошлинного ввоза необходимо "
            u"указать дату расчета!"_s);
        return;
    }
    if (NBPVItemIndex() < 0) {
        platform::ui::showMessage(
            u"Не выбран способ пересечения границы РУз!\r\nДля расчета нормы беспошлинного "
            u"ввоза необходимо указать способ пересечения границы РУз!"_s);
        return;
    }
    edNBPV->setText(
        SysUtils::FloatToStr(CustFun::GetNBPVVForDate(ptDateFun::StrToDateOrNow(date), NBPVItemIndex())));
}

// Shows the note stored in CPInfo for a control. The key is the control's object name, or a fixed
// word such as Preambula for the opening text, so renaming a control cuts it off from its note.
// With no data module, a failed query or no matching row, the note stays empty and the pane is
// cleared.
void TfrmCalcCP::ShowCalcInfo(const QString& CtrlName) {
    QString note;
    if (frmDmKordo) {
        platform::db::Query& q = frmDmKordo->qCpInfo;
        q.close();
        q.setSql(u"Select * From CPInfo Where Gr=:Gr"_s);
        q.setParam(u"Gr"_s, CtrlName);
        if (q.open() && q.rowCount() > 0)
            note = q.value(0, u"Note"_s).toString();
        // The query object belongs to the shared data module, so it is closed again once the note
        // has been copied out.
        q.close();
    }
    viCalcPay->loadFromString(note);
}

// ---- Check boxes

void TfrmCalcCP::cbxContractClick(QCheckBox* box) {
    ShowCalcInfo(box->objectName());
}

// Checking the medicines box unchecks the one for complete equipment, and checking one of the
// other goods boxes unchecks medicines. Unchecking a box changes no other. setChecked does not
// raise clicked, so the handler does not call itself.
void TfrmCalcCP::cbxGoodsClick(QCheckBox* box) {
    if (box->isChecked()) {
        if (box == cbxIsLekarstva12)
            cbxIsCompleteDevice->setChecked(false);
        else
            cbxIsLekarstva12->setChecked(false);
    }
    ShowCalcInfo(box->objectName());
}

// ---- Dictionaries

void TfrmCalcCP::ShowSpr(QLineEdit* field) {
    // The dictionaries are read through the data module, so without it no form is opened.
    if (!frmDmKordo) {
        platform::ui::showMessage(u"Ошибка подключения dbNsiGtk!"_s);
        return;
    }
    // A dictionary form leaves the chosen row in this global record. It is read right after exec
    // and only on mrChosen, so closing a form without a choice leaves the fields as they were.
    const UGlVar::TSprRec& spr = UGlVar::SprRec;
    const QList<std::pair<QLineEdit*, QLineEdit*>> countries = {
        {edG11, edG11Kod}, {edG15, edG15Kod}, {edG34, edG34Kod}, {edG17, edG17Kod}};
    for (const auto& [name, code] : countries) {
        if (field == name || field == code) {
            TfrmSprCountry form(this);
            if (form.exec() == TSprForm::mrChosen) {
                name->setText(spr.SelCountrySmallName);
                code->setText(spr.SelCountryKod);
            }
            return;
        }
    }
    if (field == edG1a || field == edG1b || field == edG37b) {
        TfrmSprG1 form(this);
        if (form.exec() != TSprForm::mrChosen)
            return;
        // The procedure shares the regime's dictionary but takes just the second code. The two
        // regime fields are filled together from one row, whichever of them was used to open the
        // form, so they stay a matching pair.
        if (field == edG37b) {
            edG37b->setText(spr.SelG1b);
        } else {
            edG1a->setText(spr.SelG1a);
            edG1b->setText(spr.SelG1b);
        }
    } else if (field == edG36a || field == edG36b || field == edG36c || field == edG36d) {
        // The four preference fields use one dictionary with a part number, 1 for edG36a to 4 for
        // edG36d. The part has to be set before the form is created, and if that fails no form
        // opens.
        const QString part = field == edG36a   ? u"1"_s
                             : field == edG36b ? u"2"_s
                             : field == edG36c ? u"3"_s
                                               : u"4"_s;
        if (!TfrmSprG36::SetG36Part(part))
            return;
        TfrmSprG36 form(this);
        if (form.exec() == TSprForm::mrChosen)
            field->setText(spr.SelG36);
    } else if (field == edG37c) {
        TfrmSprG37c form(this);
        if (form.exec() == TSprForm::mrChosen)
            edG37c->setText(spr.SelG37c);
    } else if (field == edG33) {
        TfrmTNVED form(this);
        if (form.exec() == TSprForm::mrChosen) {
            // Code and unit come from the same row, so the unit shown belongs to the goods code
            // just chosen.
            edG33->setText(spr.KodTnved);
            edDei2->setText(spr.Dei2);
        }
    }
}

// One filter serves the input fields and the grid: it shows the help note on focus, guards typing
// and opens the dictionaries. Returning true swallows the event; whatever is not handled goes on
// to the base class.
bool TfrmCalcCP::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    const bool isDictionary = field && field->isReadOnly() && field != edDei2;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (field || watched == gridPay)
            ShowCalcInfo(watched->objectName());
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isDictionary) {
            if (key->key() == Qt::Key_F2) {
                ShowSpr(field);
                return true;
            }
            // Keys that would edit are answered with a message saying where the value comes from.
            // Tab, the arrow keys and copying pass, so the field can still be left and read.
            if (editsText(key)) {
                platform::ui::showMessage(CalcCP::MessageFieldFromSpr);
                return true;
            }
        } else if (field && field->property("digitsOnly").toBool() &&
                   !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QString t = key->text();
            // Keys such as Backspace, Tab and the arrows have no single printable character and go
            // on to the field.
            if (t.size() == 1 && t.at(0).isPrint()) {
                QChar c = t.at(0);
                if (ptAppFun::InputDigitsAndZpt(c).isNull())
                    return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (isDictionary) {
            // The focus comes first, so the help pane shows this field's note before the
            // dictionary covers the window.
            field->setFocus(Qt::MouseFocusReason);
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                ShowSpr(field);
                // The right press ends here. A left press falls through, so the cursor and the
                // selection work as in an ordinary field.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return TPlacedDialog::eventFilter(watched, event);
}

// ---- Saved calculations and printing

void TfrmCalcCP::btnSaveClick() {
    CalcSaved::SaveCalc(Input());
}

// The file is read into a copy of the present inputs. A cancelled or failed opening returns before
// the window is touched. After a successful one the figures are cleared, since they were
// calculated from other inputs.
void TfrmCalcCP::OpenCalc() {
    const QString file = openFileAsker()(this, CalcSaved::CalcDataDir());
    if (file.isEmpty())
        return;
    TCalcInput in = Input();
    if (!CalcSaved::OpenCalc(file, in))
        return;
    SetInput(in);
    ClearResults();
}

// A failed write is reported with the file's path but stops nothing: done goes on to close the
// window.
void TfrmCalcCP::StoreLastCalcData() {
    if (!CalcSaved::StoreLastCalcData(Input()))
        platform::ui::showMessage(u"Не удалось записать файл "_s + CalcSaved::IniPath());
}

// Serves both the opening of the window and the toolbar button. The record starts from the present
// inputs, so a field the stored data leaves out keeps its value.
void TfrmCalcCP::RestoreLastCalcData() {
    TCalcInput in = Input();
    CalcSaved::RestoreLastCalcData(in);
    SetInput(in);
}

void TfrmCalcCP::PrintCalcPay() {
    // The print-out holds the result the grid shows: inputs that were never calculated, or were
    // edited since, are calculated first. A check or calculation that stops has shown its message,
    // and nothing is printed.
    if (!ResultsCurrent() && !Calculate())
        return;
    const platform::ui::WaitCursorScope wait;
    // The inputs are read again at this point, because Calculate may have written changed values
    // back into the window.
    CalcPrint::PrintCalcPay(Input(), &CustVars::GoodPay, CalcCP::Itogo);
}

// Closing by button, by Escape or by the title bar comes through here, which makes it the one
// place to store the inputs. The flag keeps a second call from storing them, and possibly
// reporting a failure, twice.
void TfrmCalcCP::done(int r) {
    if (!closed_) {
        closed_ = true;
        StoreLastCalcData();
    }
    TPlacedDialog::done(r);
}
