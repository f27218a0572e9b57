/*
 * Lets the user pick one rate from a list, or choose not to calculate the payment at all. The
 * constructor builds the whole form from the request, and btnSelClick, reached by button, double
 * click or Enter, fills answer_ and ends with mrOk. Other ways of closing go through MayClose,
 * which holds the window open until a rate is selected or cbxNotCalcPay is ticked; they leave no
 * mrOk, so the caller gets no answer.
 */
#include "tariff/ui/dialogs/TfrmSelRate.h"

#include "foundation/ui/NamedControl.h"
#include "platform/ui/Ui.h"
#include "tariff/ui/FormKeys.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString NoRateSelected = QStringLiteral("Не выбрана ставка!");

// The words of the caption that name the payment.
QString paymentWords(const QString& whatRate) {
    struct TWords {
        const char* payNo;
        const char16_t* words;
    };
    // The phrases carry their own spaces at both ends, since FillCaption joins the parts without
    // any: "20" gives "Выберите ставку таможенной пошлины для товара №".
    static const TWords table[] = {
        {"10", u" сбора за таможенное оформление "},
        {"20", u" таможенной пошлины "},
        {"27", u" таможенного акциза "},
        {"29", u" НДС "},
        {"31", u" 31 платежжа "},
        {"76", u" 76 платежа "},
    };
    for (const TWords& w : table)
        if (whatRate == QLatin1StringView(w.payNo))
            return QString::fromUtf16(w.words);
    return {};
}

QCheckBox* whiteBoldBox(QWidget* form, const char* name, const QString& text) {
    auto* box = named<QCheckBox>(form, name, text);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    return box;
}

} // namespace

QString TfrmSelRate::FillCaption(const TariffDialogs::RateChoiceRequest& request) {
    return QStringLiteral("Выберите ставку") + paymentWords(request.WhatRate) +
           QStringLiteral("для товара №") + request.G32 + QStringLiteral(" код ") + request.Kod;
}

TfrmSelRate::TfrmSelRate(const TariffDialogs::RateChoiceRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelRate"));
    setWindowTitle(FillCaption(request));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    setFont(font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(136, 165, 208));
    setPalette(pal);

    lbxRate = named<QListWidget>(this, "lbxRate");
    lbxRate->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxRate->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 14px; }"));
    cbxUseThisRate = whiteBoldBox(this, "cbxUseThisRate",
                                  QStringLiteral("Использовать эту ставку для всех товаров с этим кодом"));
    cbxNotCalcPay = whiteBoldBox(this, "cbxNotCalcPay", QStringLiteral("Не считать платёж"));
    btnSel = named<QPushButton>(this, "btnSel", QStringLiteral("Выбрать"));
    btnSel->setAutoDefault(false);

    QColor listColor;
    if (request.WhatRate == QStringLiteral("20"))
        listColor = QColor(255, 255, 221);
    else if (request.WhatRate == QStringLiteral("27"))
        listColor = QColor(255, 234, 213);
    if (listColor.isValid()) {
        QPalette lp = lbxRate->palette();
        lp.setColor(QPalette::Base, listColor);
        lp.setColor(QPalette::Text, Qt::black);
        lbxRate->setPalette(lp);
        if (request.Lines.isEmpty()) {
            lbxRate->addItem(QStringLiteral("Ошибка приложения! Для данного кода ставок не обнаружено!"));
        } else {
            // One item per line in the order of the request, so a row number in the list is also
            // the index into request.Lines that btnSelClick returns.
            for (const QString& line : request.Lines)
                lbxRate->addItem(line.trimmed());
        }
        lbxRate->setCurrentRow(0);
        lbxRate->setFocus();
    }

    // Connected after the list is filled, so filling it does not call KeepSelection.
    connect(lbxRate, &QListWidget::itemSelectionChanged, this, [this] { KeepSelection(); });
    connect(lbxRate, &QListWidget::itemDoubleClicked, this, [this] { btnSelClick(); });
    connect(btnSel, &QPushButton::clicked, this, [this] { btnSelClick(); });

    auto* boxes = new QVBoxLayout;
    boxes->addWidget(cbxUseThisRate);
    boxes->addWidget(cbxNotCalcPay);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(boxes);
    bottom->addStretch(1);
    bottom->addWidget(btnSel, 0, Qt::AlignRight | Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 8, 11, 8);
    layout->addWidget(lbxRate, 1);
    layout->addLayout(bottom);
    setFixedSize(929, 227);

    // Called once all the controls exist, because only those present are watched.
    WatchKeysFirst(this);
}

// Undoes a deselection, such as a Ctrl+click on the selected line, by selecting the current row
// again, or row 0 if there is none. The new selection sends the signal once more, but this second
// call finds a selected item and stops, so it does not loop.
void TfrmSelRate::KeepSelection() {
    if (lbxRate->count() > 0 && lbxRate->selectedItems().isEmpty()) {
        const int row = lbxRate->currentRow();
        lbxRate->setCurrentRow(row < 0 ? 0 : row, QItemSelectionModel::Select);
    }
}

void TfrmSelRate::btnSelClick() {
    // Starts from a fresh answer, so no value from an earlier attempt remains.
    answer_ = {};
    // Tested before the rate, because skipping the payment needs no selection. NoElem and
    // UseThisRate then keep their initial values, even if cbxUseThisRate is ticked.
    if (cbxNotCalcPay->isChecked()) {
        answer_.NotCalcPay = true;
        done(mrOk);
        return;
    }
    const QList<QListWidgetItem*> selected = lbxRate->selectedItems();
    if (selected.isEmpty()) {
        platform::ui::showMessage(NoRateSelected);
        return;
    }
    // Counted from 0: the third line of the list gives 2.
    answer_.NoElem = lbxRate->row(selected.first());
    answer_.UseThisRate = cbxUseThisRate->isChecked();
    done(mrOk);
}

// A selected rate is enough to permit closing, but it is not taken as the answer; only btnSelClick
// does that.
bool TfrmSelRate::MayClose() {
    if (cbxNotCalcPay->isChecked() || !lbxRate->selectedItems().isEmpty())
        return true;
    platform::ui::showMessage(NoRateSelected);
    return false;
}

void TfrmSelRate::closeEvent(QCloseEvent* event) {
    // After btnSelClick the result is already mrOk and no question is needed. The event is settled
    // here without QDialog::closeEvent, which would call reject() and so MayClose a second time.
    if (result() == mrOk || MayClose())
        event->accept();
    else
        event->ignore();
}

// QDialog turns Escape into reject(), so this check stops Escape from closing the form without a
// choice.
void TfrmSelRate::reject() {
    if (MayClose())
        QDialog::reject();
}

bool TfrmSelRate::eventFilter(QObject* watched, QEvent* event) {
    // Only Enter is taken, whichever control has the focus. Escape is passed on and reaches
    // reject() through QDialog.
    if (FormKeyOf(event) == TFormKey::Enter) {
        btnSelClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
