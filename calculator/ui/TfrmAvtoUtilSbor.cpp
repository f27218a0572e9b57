/*
 * Builds a small fixed-size dialog in code and turns its one entry into a number and a result
 * code. An event filter on the entry drops printable keys that InputDigitsAndZpt refuses and takes
 * Enter as a confirmation. Confirming parses the text into kolBRV and ends with 1; cancelling sets
 * kolBRV to 0 and ends with 2. A caller tests the result of exec first and then reads KolBRV.
 */
#include "calculator/ui/TfrmAvtoUtilSbor.h"

#include "foundation/SysUtils.h"
#include "foundation/ptAppFun.h"
#include "foundation/ui/DialogParts.h"
#include "foundation/ui/NamedControl.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmAvtoUtilSbor::TfrmAvtoUtilSbor(double MinZp, const QString& G33, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAvtoUtilSbor"));
    setWindowTitle(QStringLiteral("Утилизационный сбор за авто"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0)); // light green
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    QFont bold = font();
    bold.setBold(true);
    auto* lbCaption = named<QLabel>(
        this, "lbCaption",
        QStringLiteral(
            "Укажите ставку утилизационного сбора за автомобиль \r\nв количестве базовых расчетных велечин"));
    lbCaption->setFont(bold);
    layout->addWidget(lbCaption);
    lbBRV = named<QLabel>(this, "lbBRV",
                          QStringLiteral("Базовая расчётная величина на дату расчёта=") +
                              SysUtils::FloatToStr(MinZp) + QStringLiteral(" сум"));
    lbBRV->setFont(bold);
    layout->addWidget(lbBRV);
    lbTovar = named<QLabel>(this, "lbTovar", QStringLiteral("Код товара ") + G33);
    lbTovar->setFont(bold);
    QPalette blue = lbTovar->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lbTovar->setPalette(blue);
    layout->addWidget(lbTovar);
    edValue = named<QLineEdit>(this, "edValue");
    edValue->installEventFilter(this);
    layout->addWidget(edValue);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnDo = DialogParts::AddButton(this, buttons, "btnDo", QStringLiteral("Подтвердить"),
                                   DialogParts::ReturnKey::ClicksWhenFocused);
    btnCancel = DialogParts::AddButton(this, buttons, "btnCancel", QStringLiteral("Отменить"),
                                       DialogParts::ReturnKey::ClicksWhenFocused);
    layout->addLayout(buttons);
    connect(btnDo, &QPushButton::clicked, this, &TfrmAvtoUtilSbor::btnDoClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAvtoUtilSbor::btnCancelClick);

    // The constraint ties the dialog to its layout's size. adjustSize applies that size now,
    // because the centring below works from rect().
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    edValue->setFocus();
}

// Each dot becomes DecimalSeparator before parsing: where that is a comma, "2.5" turns into "2,5"
// and gives 2.5. "-3" parses but is negative, so the result is 0, the same as for text that does
// not parse.
double TfrmAvtoUtilSbor::ReadKolBRV(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('.'), SysUtils::DecimalSeparator);
    double v = 0;
    if (!SysUtils::TryStrToFloat(t, v) || v < 0)
        return 0;
    return v;
}

void TfrmAvtoUtilSbor::btnDoClick() {
    kolBRV = ReadKolBRV(edValue->text());
    done(1);
}

void TfrmAvtoUtilSbor::btnCancelClick() {
    kolBRV = 0;
    done(2);
}

void TfrmAvtoUtilSbor::reject() {
    // Escape and the title bar's close button count as "Отменить".
    btnCancelClick();
}

bool TfrmAvtoUtilSbor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edValue && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true stops the key here, so the dialog's own Enter handling does not act on it
        // as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnDoClick();
            return true;
        }
        const QString text = key->text();
        // Backspace and the arrow keys carry no printable text and pass on. Pasted text is not
        // seen here character by character, so ReadKolBRV still has to cope with other entries.
        if (text.size() == 1 && text.at(0).isPrint()) {
            QChar c = text.at(0);
            if (ptAppFun::InputDigitsAndZpt(c).isNull())
                return true; // the key is dropped
        }
    }
    return QDialog::eventFilter(watched, event);
}
