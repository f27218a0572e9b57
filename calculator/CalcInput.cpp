#include "calculator/CalcInput.h"

#include "foundation/SysUtils.h"

#include <stdexcept>

namespace CalcInput {

using namespace Qt::StringLiterals;

const std::array<TControl, ControlCount> Controls = {{
    {"edKntName"_L1, TKind::Edit},
    {"edG1a"_L1, TKind::Edit},
    {"edG1b"_L1, TKind::Edit},
    {"edG7b"_L1, TKind::Edit},
    {"edG11"_L1, TKind::Edit},
    {"edG11Kod"_L1, TKind::Edit},
    {"edG15"_L1, TKind::Edit},
    {"edG15Kod"_L1, TKind::Edit},
    {"edG34"_L1, TKind::Edit},
    {"edG34Kod"_L1, TKind::Edit},
    {"edG17"_L1, TKind::Edit},
    {"edG17Kod"_L1, TKind::Edit},
    {"edG23"_L1, TKind::Edit},
    {"edG23Count"_L1, TKind::Edit},
    {"edG13"_L1, TKind::Edit},
    {"edG13Count"_L1, TKind::Edit},
    {"edEuroRate"_L1, TKind::Edit},
    {"edEuroCount"_L1, TKind::Edit},
    {"edMinZp"_L1, TKind::Edit},
    {"cbxFizFace"_L1, TKind::Check},
    {"cbxIzKomercial"_L1, TKind::Check},
    {"cbxIsNotDillerDEU"_L1, TKind::Check},
    {"edG33"_L1, TKind::Edit},
    {"edDei2"_L1, TKind::Edit},
    {"edG36a"_L1, TKind::Edit},
    {"edG36b"_L1, TKind::Edit},
    {"edG36c"_L1, TKind::Edit},
    {"edG36d"_L1, TKind::Edit},
    {"edG37b"_L1, TKind::Edit},
    {"edG37c"_L1, TKind::Edit},
    {"edG45"_L1, TKind::Edit},
    {"edG38"_L1, TKind::Edit},
    {"edKYE20"_L1, TKind::Edit},
    {"edKYE27"_L1, TKind::Edit},
    {"edCarYear"_L1, TKind::Edit},
    {"edKolAvto"_L1, TKind::Edit},
    {"rgNBPV"_L1, TKind::Radio},
    {"edNBPV"_L1, TKind::Edit},
    {"edNBAV"_L1, TKind::Edit},
    {"cbxIsCompleteDevice"_L1, TKind::Check},
    {"cbxIsLekarstva12"_L1, TKind::Check},
    {"cbxIsPackForSale"_L1, TKind::Check},
    {"cbxIsSoftware"_L1, TKind::Check},
    {"cbxIsSmallCar"_L1, TKind::Check},
}};

int IndexOf(QAnyStringView name) {
    for (int i = 0; i < ControlCount; ++i)
        if (QAnyStringView::equal(Controls[static_cast<size_t>(i)].Name, name))
            return i;
    return -1;
}

namespace {

int checkedIndex(QAnyStringView name) {
    const int i = IndexOf(name);
    if (i < 0)
        throw std::out_of_range("no calculator input control named " + name.toString().toStdString());
    return i;
}

} // namespace

TCalcInput::TCalcInput() {
    for (int i = 0; i < ControlCount; ++i)
        if (Controls[static_cast<size_t>(i)].Kind != TKind::Edit)
            SetAt(i, u"0"_s);
}

const QString& TCalcInput::Text(QAnyStringView name) const {
    return At(checkedIndex(name));
}

void TCalcInput::SetText(QAnyStringView name, const QString& value) {
    SetAt(checkedIndex(name), value);
}

bool TCalcInput::Checked(QAnyStringView name) const {
    return Text(name) == u"1";
}

void TCalcInput::SetChecked(QAnyStringView name, bool checked) {
    SetText(name, checked ? u"1"_s : u"0"_s);
}

int TCalcInput::ItemIndex() const {
    return SysUtils::StrToIntDef(Text(u"rgNBPV"), -1);
}

void TCalcInput::SetItemIndex(int index) {
    SetText(u"rgNBPV", QString::number(index));
}

void ClearAllEdit(TCalcInput& input) {
    const QString keepG37b = input.Text(u"edG37b");
    const QString keepLekarstva = input.Text(u"cbxIsLekarstva12");
    input = TCalcInput();
    input.SetText(u"edG1a", u"ИМ"_s);
    input.SetText(u"edG1b", u"40"_s);
    input.SetText(u"edG7b", SysUtils::DateToStr(SysUtils::Date()));
    for (const char16_t* g36 : {u"edG36a", u"edG36b", u"edG36c", u"edG36d"})
        input.SetText(g36, u"О"_s);
    input.SetText(u"edG37c", u"000"_s);
    input.SetText(u"edG37b", keepG37b);
    input.SetText(u"cbxIsLekarstva12", keepLekarstva);
}

TCalcInput NewCalcInput() {
    TCalcInput input;
    input.SetText(u"edG37b", u"000"_s);
    ClearAllEdit(input);
    return input;
}

} // namespace CalcInput
