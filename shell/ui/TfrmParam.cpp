/*
 * Shows the settings held in the UGlVar globals on four tabs and writes the user's changes back by
 * two routes. Number, choice, checkbox and proxy fields are read only by BtnOKClick, which
 * validates first and then stores them together. Colour and font buttons go through SetColor,
 * SetTreeFont and SetViewerFont, which store at once, so cancelling the dialog does not take those
 * changes back. Both routes end in settingsConfirmed, which tells the shell; it has to come after
 * the store so that the listener finds the new values.
 */
#include "shell/ui/TfrmParam.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/DialogParts.h"
#include "foundation/ui/SettingsValues.h"
#include "platform/ui/Ui.h"
#include "shell/UIniFile.h"
#include "shell/ui/ShellState.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Largest port number of a proxy.
constexpr int MaxPort = UIniFile::PortRange.max;

} // namespace

namespace {

// The font dialog lists the installed families only: a family the settings name that is not
// installed (a font replaced by another) is shown as the family that takes its place, in the
// style and size the settings hold.
QFont fontDialogPreset(const QFont& font) {
    // Working on a copy keeps the size, weight and slant of the setting; only the family and the
    // style name are replaced below.
    QFont shown = font;
    if (!QFontDatabase::families().contains(font.family()))
        shown.setFamily(QFontInfo(font).family());
    // The style named, so that the dialog does not pick another one of the same weight: the
    // family's style slanted as the font is, of the nearest weight, not narrowed.
    const QString family = shown.family();
    // The lowest distance wins. For an upright font of weight 700, an upright style of weight 700
    // scores 0, one of weight 400 scores 300, and a narrowed one of weight 700 scores 1000. Qt
    // weights run from 1 to 1000, so the 1000 for an unusual width outweighs any difference in
    // weight.
    int best = std::numeric_limits<int>::max();
    for (const QString& style : QFontDatabase::styles(family)) {
        // The size 12 only serves to obtain a font whose traits can be read; it does not reach the
        // result.
        const QFont f = QFontDatabase::font(family, style, 12);
        // Upright and slanted styles are never exchanged. Italic and oblique both count as slanted
        // here, and the extra 1 in the distance merely prefers the exact kind when weights tie. If
        // no style passes this test, the style name of the original font stays.
        if ((f.style() == QFont::StyleNormal) != (font.style() == QFont::StyleNormal))
            continue;
        const int stretch = f.stretch();
        const int distance = std::abs(f.weight() - font.weight()) +
                             (stretch != 0 && stretch != QFont::Unstretched ? 1000 : 0) +
                             (f.style() != font.style() ? 1 : 0);
        // The strict comparison keeps the first of several equally near styles.
        if (distance < best) {
            best = distance;
            shown.setStyleName(style);
        }
    }
    return shown;
}

// Picks a font in the dialog, starting from the font the setting holds. The family name of the
// setting stays as it was when the user kept the family the dialog showed for it.
bool chooseFont(QWidget* parent, const QFont& current, QFont& chosen) {
    const QFont preset = fontDialogPreset(current);
    bool ok = false;
    // This assigns chosen even when the user cancels, so callers must look at the returned flag
    // before using the font.
    chosen = QFontDialog::getFont(&ok, preset, parent);
    // Example: the setting names family A, which is not installed, and the dialog shows B in its
    // place. Confirming with B still selected gives back A, so changing just the size does not
    // overwrite the configured name. Picking a third family C keeps C.
    if (ok && chosen.family() == preset.family())
        chosen.setFamily(current.family());
    chosen.setStyleName(QString()); // the setting keeps weight and slant only
    return ok;
}

} // namespace

// The dialog keeps a reference to shell, which must therefore outlive it. The order in which the
// tabs are added matters: BtnOKClick opens the update tab by its index, 2, so a tab inserted
// before it means changing that number as well.
TfrmParam::TfrmParam(ShellState& shell) : QDialog(shell.window), shell_(shell) {
    setObjectName(QStringLiteral("frmParam"));
    setWindowTitle(QStringLiteral("Настройка параметров"));
    // These references only supply the starting values. The button handlers below read the globals
    // again on each click, because earlier clicks may have changed them.
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    const UGlVar::TAppRec& a = UGlVar::AppRec;

    PgCtrl = new QTabWidget(this);
    PgCtrl->setObjectName(QStringLiteral("PgCtrl"));

    // "Общие"
    auto* general = new QWidget(PgCtrl);
    auto* gl = new QFormLayout(general);
    edMouseWheelStep = new QSpinBox(general);
    edMouseWheelStep->setObjectName(QStringLiteral("edMouseWheelStep"));
    // The range is set before the value, since a spin box starts with 0 to 99 and would cut a
    // larger value to fit. A stored number outside the range is shown as the nearest bound, and
    // that bound is what BtnOKClick then saves.
    edMouseWheelStep->setRange(UIniFile::MouseWheelStepRange.min, UIniFile::MouseWheelStepRange.max);
    edMouseWheelStep->setValue(t.MouseWheelStep);
    edPageScrollCount = new QSpinBox(general);
    edPageScrollCount->setObjectName(QStringLiteral("edPageScrollCount"));
    edPageScrollCount->setRange(UIniFile::PageScrollCountRange.min, UIniFile::PageScrollCountRange.max);
    edPageScrollCount->setValue(t.PageSrollCount);
    edCountHistory = new QSpinBox(general);
    edCountHistory->setObjectName(QStringLiteral("edCountHistory"));
    edCountHistory->setRange(10, 1000);
    edCountHistory->setValue(35);
    gl->addRow(QStringLiteral("Количество прокручиваемых строк на один щелчок колеса мышки"),
               edMouseWheelStep);
    gl->addRow(QStringLiteral("Количество прокручиваемых строк по нажатию PageUp, PageDown"),
               edPageScrollCount);
    gl->addRow(QStringLiteral("Количество сохраняемых в списке истории действий пользователя"),
               edCountHistory);
    PgCtrl->addTab(general, QStringLiteral("Общие"));

    // "Интерфейс"
    auto* look = new QWidget(PgCtrl);
    auto* ll = new QFormLayout(look);
    // Makes a button that opens the colour picker. The colour comes as a function, not a number,
    // so that a second click starts from the colour chosen by the first. The handler copies target
    // and current because it runs long after the constructor's locals are gone.
    auto colorButton = [this, look](const char* name, ColorTarget target, std::function<int()> current) {
        auto* b = new QPushButton(QStringLiteral("Фон"), look);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, target, current] {
            // A cancelled picker returns an invalid colour, which is how cancelling is told apart
            // from choosing.
            const QColor c = QColorDialog::getColor(SettingsValues::ColorFromRgb(current()), this);
            if (c.isValid())
                SetColor(target, c);
        });
        return b;
    };
    // The pointer must refer to a record that lives as long as the dialog; the callers pass
    // members of the global TreeRec. The font dialog does not edit the text colour, so the handler
    // passes the stored one through unchanged.
    auto treeFontButton = [this, look](const char* name, FontTarget target, UGlVar::TFontRef* ref) {
        auto* b = new QPushButton(QStringLiteral("Шрифт"), look);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, target, ref] {
            QFont f;
            if (chooseFont(this, SettingsValues::FontFromRef(*ref), f))
                SetTreeFont(target, f, SettingsValues::ColorFromRgb(ref->Color));
        });
        return b;
    };
    auto* idle = [this, look](const char* name, const QString& text) {
        auto* b = new QPushButton(text, look);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }("SpeedButton7", QStringLiteral("Фон"));
    ll->addRow(
        QStringLiteral("Цвет фона дерева документов......................"),
        colorButton("SpeedButton5", ColorTarget::TreeBackground, [] { return UGlVar::TreeRec.HolstColor; }));
    ll->addRow(
        QStringLiteral("Цвет фона выбранного в дереве узла..............."),
        colorButton("SpeedButton6", ColorTarget::SelectedNode, [] { return UGlVar::TreeRec.SelNodeColor; }));
    ll->addRow(QStringLiteral("Цвет фона окна просмотра документов.............."),
               colorButton("SpeedButton4", ColorTarget::ViewerBackground,
                           [] { return UGlVar::dvDocViewBackGround; }));
    ll->addRow(QStringLiteral("Цвет гиперссылок в документах...................."), idle);
    ll->addRow(QStringLiteral("Шрифт строк папок дерева........................."),
               treeFontButton("SpeedButton2", FontTarget::Folders, &UGlVar::TreeRec.FolderFont));
    ll->addRow(QStringLiteral("Шрифт строк документов дерева...................."),
               treeFontButton("SpeedButton1", FontTarget::Documents, &UGlVar::TreeRec.DocsFont));
    ll->addRow(QStringLiteral("Шрифт выделенного в дереве узла.................."),
               treeFontButton("SpeedButton8", FontTarget::SelectedNode, &UGlVar::TreeRec.SelNodeFont));
    auto* viewerFont = new QPushButton(QStringLiteral("Шрифт"), look);
    viewerFont->setObjectName(QStringLiteral("SpeedButton3"));
    connect(viewerFont, &QPushButton::clicked, this, [this] {
        // This setting consists of a name and a size, so the preset carries no weight or slant.
        // QFont rejects sizes of zero or less, hence the test; the default size is then used.
        QFont preset(UGlVar::dvDocViewFontName);
        if (UGlVar::dvDocViewFontSize > 0)
            preset.setPointSize(UGlVar::dvDocViewFontSize);
        QFont f;
        if (chooseFont(this, preset, f))
            SetViewerFont(f);
    });
    ll->addRow(QStringLiteral("Шрифт окна просмотра документов.................."), viewerFont);
    auto* menuFont = new QPushButton(QStringLiteral("Шрифт"), look);
    menuFont->setObjectName(QStringLiteral("btnShriftMenu"));
    ll->addRow(QStringLiteral("Шрифт меню......................................."), menuFont);
    PgCtrl->addTab(look, QStringLiteral("Интерфейс"));

    // "Обновление"
    auto* update = new QWidget(PgCtrl);
    auto* ul = new QVBoxLayout(update);
    auto* rg = new QGroupBox(QStringLiteral(" Выбор способа установки обновлений "), update);
    rg->setObjectName(QStringLiteral("rgAutoUpdateType"));
    auto* rgl = new QVBoxLayout(rg);
    // Both buttons have the group box as parent, which makes them exclusive: checking one clears
    // the other. A stored mode other than auAuto is displayed as manual, and confirming then saves
    // auManual.
    rbAutoUpdate =
        new QRadioButton(QStringLiteral("Проверять наличие обновлений и устанавливать их автоматически"), rg);
    rbManualUpdate =
        new QRadioButton(QStringLiteral("Не проверять и не устанавливать обновления автоматически"), rg);
    rgl->addWidget(rbAutoUpdate);
    rgl->addWidget(rbManualUpdate);
    (a.AutoUpdateType == UGlVar::auAuto ? rbAutoUpdate : rbManualUpdate)->setChecked(true);
    auto* proxy = new QGroupBox(QStringLiteral(" Настройки Прокси "), update);
    auto* pl = new QFormLayout(proxy);
    cbxUseProxy = new QCheckBox(QStringLiteral("Использовать прокси"), proxy);
    cbxUseProxy->setObjectName(QStringLiteral("cbxUseProxy"));
    cbxUseProxy->setChecked(a.UseProxy);
    edProxyHost = new QLineEdit(a.ProxyHost, proxy);
    edProxyHost->setObjectName(QStringLiteral("edProxyHost"));
    edProxyPort = new QLineEdit(QString::number(a.ProxyPort), proxy);
    edProxyPort->setObjectName(QStringLiteral("edProxyPort"));
    // The validator only restricts typing to digits. An empty field and a number that is too large
    // still get through, so BtnOKClick has to check the value again.
    edProxyPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    edProxyUserName = new QLineEdit(a.ProxyUserName, proxy);
    edProxyUserName->setObjectName(QStringLiteral("edProxyUserName"));
    edProxyPassword = new QLineEdit(a.ProxyPassword, proxy);
    edProxyPassword->setObjectName(QStringLiteral("edProxyPassword"));
    edProxyPassword->setEchoMode(QLineEdit::Password);
    pl->addRow(cbxUseProxy);
    pl->addRow(QStringLiteral("Proxy"), edProxyHost);
    pl->addRow(QStringLiteral("Порт"), edProxyPort);
    pl->addRow(QStringLiteral("Имя"), edProxyUserName);
    pl->addRow(QStringLiteral("Пароль"), edProxyPassword);
    ul->addWidget(rg);
    ul->addWidget(proxy);
    ul->addStretch();
    PgCtrl->addTab(update, QStringLiteral("Обновление"));
    // The clicked signal does not come from setChecked, so the state loaded above would leave the
    // fields as they are; the direct call that follows brings them in line at the start.
    connect(cbxUseProxy, &QCheckBox::clicked, this, [this] { enableProxyFields(); });
    enableProxyFields();

    // "Расчет"
    auto* calc = new QWidget(PgCtrl);
    auto* cl = new QVBoxLayout(calc);
    cbxCalcAvtoUtilSbor = new QCheckBox(
        QStringLiteral("Показывать окно запроса ставки для утилизационного сбора за импортируемые авто"),
        calc);
    cbxCalcAvtoUtilSbor->setObjectName(QStringLiteral("cbxCalcAvtoUtilSbor"));
    cbxCalcAvtoUtilSbor->setChecked(a.CalcAvtoUtilSbor);
    cbxUsePp467_30122022 = new QCheckBox(
        QStringLiteral("Использовать ПП-467с от 30.12.2022 г. (только для предприятий УзАвтосаноат)"), calc);
    cbxUsePp467_30122022->setObjectName(QStringLiteral("cbxUsePp467_30122022"));
    cbxUsePp467_30122022->setChecked(a.UsePp467_30122022);
    cl->addWidget(cbxCalcAvtoUtilSbor);
    cl->addWidget(cbxUsePp467_30122022);
    cl->addStretch();
    PgCtrl->addTab(calc, QStringLiteral("Расчет"));
    PgCtrl->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = DialogParts::AddButton(this, buttons, "BtnOK", QStringLiteral("Подтвердить"));
    BtnCancel = DialogParts::AddButton(this, buttons, "BtnCancel", QStringLiteral("Отменить"));
    BtnHelp = DialogParts::AddButton(this, buttons, "BtnHelp", QStringLiteral("Справка"));
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    // Finishing with CancelResult, 100, differs from closing the window by its frame, which goes
    // through reject and yields 0. A caller that tests for cancelling has to allow for both.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(CancelResult); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PgCtrl, 1);
    layout->addLayout(buttons);
}

// Disabled fields keep their text, and BtnOKClick stores it all the same, so switching the proxy
// off does not lose its data.
void TfrmParam::enableProxyFields() {
    const bool on = cbxUseProxy->isChecked();
    for (QLineEdit* e : {edProxyHost, edProxyPort, edProxyUserName, edProxyPassword})
        e->setEnabled(on);
}

bool TfrmParam::BtnOKClick() {
    platform::ui::WaitCursorScope wait;
    // Every field is checked before any is applied.
    bool portOk = false;
    // The conversion fails for an empty field and for numbers beyond the int range, so both are
    // reported like a port above MaxPort. The check applies even with the proxy switched off,
    // because the port is stored in either case.
    const int port = edProxyPort->text().trimmed().toInt(&portOk);
    if (!portOk || port < 0 || port > MaxPort) {
        platform::ui::messages().show(
            QStringLiteral("Неверно указан порт прокси-сервера!\r\nУкажите целое число от 0 до ") +
                QString::number(MaxPort) + QStringLiteral("."),
            platform::ui::MsgType::Error);
        // The tab is switched first, because a field on a hidden page cannot show the focus. With
        // the proxy off the field is disabled and cannot take the focus, so the user just sees the
        // message and the right tab.
        PgCtrl->setCurrentIndex(2);
        if (edProxyPort->isEnabled())
            edProxyPort->setFocus();
        return false;
    }

    // From here on nothing can refuse the input, so the settings are not left half applied by a
    // bad field.
    UGlVar::TreeRec.MouseWheelStep = edMouseWheelStep->value();
    UGlVar::TreeRec.PageSrollCount = edPageScrollCount->value();
    // The hook may be unset. It is called after the two scrolling numbers are stored so that it
    // can pick up the new ones; the AppRec fields still hold their old values at this moment.
    if (shell_.hooks.ApplyViewerSettings)
        shell_.hooks.ApplyViewerSettings();
    UGlVar::TAppRec& a = UGlVar::AppRec;
    a.AutoUpdateType = rbAutoUpdate->isChecked() ? UGlVar::auAuto : UGlVar::auManual;
    a.UseProxy = cbxUseProxy->isChecked();
    a.ProxyHost = edProxyHost->text();
    a.ProxyPort = port;
    a.ProxyUserName = edProxyUserName->text();
    a.ProxyPassword = edProxyPassword->text();
    a.CalcAvtoUtilSbor = cbxCalcAvtoUtilSbor->isChecked();
    a.UsePp467_30122022 = cbxUsePp467_30122022->isChecked();
    // The notification waits until the last AppRec field is written. The dialog is then closed
    // before the shell is asked to redraw.
    settingsConfirmed();
    accept();
    shell_.redraw();
    return true;
}

// Expects a valid colour, which the button handler has checked. Stores it in the one global that
// belongs to the target and reports the change without waiting for BtnOKClick.
void TfrmParam::SetColor(ColorTarget target, const QColor& color) {
    switch (target) {
    case ColorTarget::TreeBackground:
        UGlVar::TreeRec.HolstColor = SettingsValues::RgbFromColor(color);
        break;
    case ColorTarget::SelectedNode:
        UGlVar::TreeRec.SelNodeColor = SettingsValues::RgbFromColor(color);
        break;
    case ColorTarget::ViewerBackground:
        UGlVar::dvDocViewBackGround = SettingsValues::RgbFromColor(color);
        break;
    }
    settingsConfirmed();
}

void TfrmParam::SetTreeFont(FontTarget target, const QFont& font, const QColor& color) {
    // Binds a reference to the chosen record, so the assignments below edit the global in place.
    // The last branch takes whatever is neither Folders nor Documents; a new target needs its own
    // branch or it would overwrite the selected node's font.
    UGlVar::TFontRef& ref = target == FontTarget::Folders     ? UGlVar::TreeRec.FolderFont
                            : target == FontTarget::Documents ? UGlVar::TreeRec.DocsFont
                                                              : UGlVar::TreeRec.SelNodeFont;
    ref.Name = font.family();
    // A size the font dialog let through (it takes any typed number) is brought into range.
    ref.Size = UIniFile::FontSizeInRange(font.pointSize() > 0 ? font.pointSize() : ref.Size);
    ref.Bold = font.bold();
    ref.Italic = font.italic();
    ref.Underline = font.underline();
    ref.Color = SettingsValues::RgbFromColor(color);
    settingsConfirmed();
}

// Only the family and the size are kept; bold, italic or underline picked in the font dialog has
// no place in this setting. As for the tree fonts, a missing point size leaves the old one.
void TfrmParam::SetViewerFont(const QFont& font) {
    UGlVar::dvDocViewFontName = font.family();
    UGlVar::dvDocViewFontSize =
        UIniFile::FontSizeInRange(font.pointSize() > 0 ? font.pointSize() : UGlVar::dvDocViewFontSize);
    settingsConfirmed();
}

// The callback is optional, so without a listener the new values simply stay in the globals.
void TfrmParam::settingsConfirmed() {
    if (shell_.settingsChanged)
        shell_.settingsChanged();
}

// Replaces two habits of QDialog. Its own Esc would end with 0 instead of CancelResult, and its
// own Enter would press the default button, so that Enter in a field could confirm the whole
// dialog.
void TfrmParam::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        done(CancelResult);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // When no focused button took the click, Enter moves on to the next field like Tab. The
        // key is not handed to QDialog afterwards, or it would act a second time.
        if (!DialogParts::ClickFocusedButton(this))
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
