/*
 * Builds a small dialog with a country's name and three read-only yes/no fields, and fills it from
 * the shared records in CustVars. The constructor ends with ShowCountryRec(), so the caller has to
 * fill CustVars::CountryRec before creating the dialog. A second check, made from the origin
 * country, the goods code and the calculation date, can turn the treatment field to yes and bring
 * up a note under the fields.
 */
#include "tariff/ui/goodscard/TfrmCountryInfo.h"

#include "acts/Acts1995_2014.h"
#include "foundation/CustVars.h"
#include "foundation/ptConvFun.h"
#include "foundation/ui/DialogParts.h"
#include "foundation/ui/NamedControl.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Most-favoured-nation treatment that the origin country has for the card's goods only.
bool preferenceForTheseGoods() {
    const QString& origin = CustVars::CountryOrRec.Kod;
    const QString& code = CustVars::CurrGoodKodTNVED;
    QString substCode, substTnved, prim, startDate, endDate;
    // The five strings only satisfy the calls and are dropped afterwards; the second check runs
    // only when the first says no.
    return SotFun::CheckIsIranRNBGoods(origin, code, CustVars::DateOfCalc, substCode, substTnved, prim,
                                       startDate, endDate) ||
           SotFun::CheckIsSingapurRNBGoods(origin, code, CustVars::DateOfCalc, substCode, substTnved, prim,
                                           startDate, endDate);
}

QLineEdit* flagField(QWidget* form, const char* name) {
    auto* ed = named<QLineEdit>(form, name);
    ed->setReadOnly(true);
    return ed;
}

} // namespace

TfrmCountryInfo::TfrmCountryInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCountryInfo"));
    setWindowTitle(QStringLiteral("Информация о торговой стране"));

    lbCountry = named<QLabel>(this, "lbCountry");
    QFont f = lbCountry->font();
    f.setBold(true);
    lbCountry->setFont(f);
    edFreeTrade = flagField(this, "edFreeTrade");
    edPreference = flagField(this, "edPreference");
    edES = flagField(this, "edES");
    lbInfo = named<QLabel>(this, "lbInfo");
    lbInfo->setWordWrap(true);
    lbInfo->hide();

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Зона свободной торговли"), edFreeTrade);
    fields->addRow(QStringLiteral("Режим наибольшего благоприятствования"), edPreference);
    fields->addRow(QStringLiteral("Страна входит в ЕС"), edES);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = DialogParts::AddButton(this, buttons, "btnClose", QStringLiteral("Закрыть"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbCountry);
    layout->addLayout(fields);
    layout->addWidget(lbInfo);
    layout->addLayout(buttons);

    ShowCountryRec();
}

void TfrmCountryInfo::ShowCountryRec() {
    const CustType::TCountryRec& c = CustVars::CountryRec;
    lbCountry->setText(c.SmallName);
    // Hidden first, so that a second call for another record doesn't keep the note of the earlier
    // one.
    lbInfo->hide();
    // Both the code and the name have to be empty here; a record with a name alone still gets its
    // three flags written.
    if (c.Kod.isEmpty() && c.SmallName.isEmpty()) {
        edFreeTrade->clear();
        edPreference->clear();
        edES->clear();
        return;
    }
    edFreeTrade->setText(ptConvFun::BoolToDaNet(c.FreeTrade));
    edPreference->setText(ptConvFun::BoolToDaNet(c.Preference));
    edES->setText(ptConvFun::BoolToDaNet(c.ES));
    if (preferenceForTheseGoods()) {
        // Overwrites the text set from c.Preference a few lines above, so this step has to stay
        // after it.
        edPreference->setText(ptConvFun::BoolToDaNet(true));
        lbInfo->setText(
            QStringLiteral("Режим наибольшего благоприятствования установлен только по ряду товаров"));
        lbInfo->show();
    }
}
