/*
 * Ties each input field to its control's name through pointers to members, so that callers can
 * loop over the controls and read any of them as text without naming the fields. ControlOf and
 * NameOf search that table, and TextOf picks the conversion by the kind of the field. The other
 * two functions set the values a calculation starts from: NewCalcInput prepares a fresh record and
 * then hands it to ClearAllEdit.
 */
#include "calculator/CalcInput.h"

#include "foundation/SysUtils.h"

#include <stdexcept>

namespace CalcInput {

using namespace Qt::StringLiterals;

// One row per field: the control's name is the field's name, written once.
#define KORDO_CALC_CONTROL(field, ...)                                                                       \
    TControl {                                                                                               \
        QLatin1StringView(#field), &TCalcInput::field __VA_OPT__(, ) __VA_ARGS__                             \
    }

// ControlCount must change together with the rows: a surplus row does not compile, but a missing
// one leaves an empty entry at the end with a null field pointer.
const std::array<TControl, ControlCount> Controls = {{
    KORDO_CALC_CONTROL(edKntName),
    KORDO_CALC_CONTROL(edG1a),
    KORDO_CALC_CONTROL(edG1b),
    KORDO_CALC_CONTROL(edG7b),
    KORDO_CALC_CONTROL(edG11),
    KORDO_CALC_CONTROL(edG11Kod),
    KORDO_CALC_CONTROL(edG15),
    KORDO_CALC_CONTROL(edG15Kod),
    KORDO_CALC_CONTROL(edG17),
    KORDO_CALC_CONTROL(edG17Kod),
    KORDO_CALC_CONTROL(edG23),
    KORDO_CALC_CONTROL(edG23Count),
    KORDO_CALC_CONTROL(edG13),
    KORDO_CALC_CONTROL(edG13Count),
    KORDO_CALC_CONTROL(edEuroRate),
    KORDO_CALC_CONTROL(edEuroCount),
    KORDO_CALC_CONTROL(edMinZp),
    KORDO_CALC_CONTROL(edG33),
    KORDO_CALC_CONTROL(edDei2),
    KORDO_CALC_CONTROL(edG34),
    KORDO_CALC_CONTROL(edG34Kod),
    KORDO_CALC_CONTROL(edG36a),
    KORDO_CALC_CONTROL(edG36b),
    KORDO_CALC_CONTROL(edG36c),
    KORDO_CALC_CONTROL(edG36d),
    KORDO_CALC_CONTROL(edG37c),
    KORDO_CALC_CONTROL(edG45),
    KORDO_CALC_CONTROL(edG38),
    KORDO_CALC_CONTROL(edKYE20),
    KORDO_CALC_CONTROL(edKYE27),
    KORDO_CALC_CONTROL(edCarYear),
    KORDO_CALC_CONTROL(edKolAvto),
    KORDO_CALC_CONTROL(edNBPV),
    KORDO_CALC_CONTROL(edNBAV),
    KORDO_CALC_CONTROL(cbxFizFace),
    KORDO_CALC_CONTROL(cbxIzKomercial),
    KORDO_CALC_CONTROL(cbxIsNotDillerDEU),
    KORDO_CALC_CONTROL(cbxIsCompleteDevice),
    KORDO_CALC_CONTROL(cbxIsPackForSale),
    KORDO_CALC_CONTROL(cbxIsSoftware),
    KORDO_CALC_CONTROL(cbxIsSmallCar),
    KORDO_CALC_CONTROL(rgNBPV),
    KORDO_CALC_CONTROL(edG37b, false),
    KORDO_CALC_CONTROL(cbxIsLekarstva12, false),
}};

#undef KORDO_CALC_CONTROL

const TControl& ControlOf(TField field) {
    // Comparing variants checks the held type before the pointer, so a text field cannot match a
    // check box.
    for (const TControl& c : Controls)
        if (c.Field == field)
            return c;
    // Every field of the record has its row; the calculator's tests go through all of them.
    throw std::logic_error("a calculator input field without its row in CalcInput::Controls");
}

QLatin1StringView NameOf(TField field) {
    return ControlOf(field).Name;
}

QString TextOf(const TCalcInput& input, const TControl& control) {
    // Kind() is the variant's index cast to TKind, so the enumerators must stay in the order of
    // TField's alternatives; otherwise std::get throws.
    switch (control.Kind()) {
    case TKind::Edit:
        return input.*std::get<TTextField>(control.Field);
    case TKind::Check:
        return input.*std::get<TCheckField>(control.Field) ? u"1"_s : u"0"_s;
    case TKind::Radio:
        return QString::number(input.*std::get<TItemField>(control.Field));
    }
    return {};
}

void ClearAllEdit(TCalcInput& input) {
    // Both values are copied out first because the assignment below resets the whole record.
    const QString keepG37b = input.edG37b;
    const bool keepLekarstva = input.cbxIsLekarstva12;
    input = TCalcInput();
    input.edG1a = u"ИМ"_s;
    input.edG1b = u"40"_s;
    input.edG7b = SysUtils::DateToStr(SysUtils::Date());
    // This is the Cyrillic letter, the same one to which the input check converts its look-alikes.
    for (TTextField g36 :
         {&TCalcInput::edG36a, &TCalcInput::edG36b, &TCalcInput::edG36c, &TCalcInput::edG36d})
        input.*g36 = u"О"_s;
    input.edG37c = u"000"_s;
    input.edG37b = keepG37b;
    input.cbxIsLekarstva12 = keepLekarstva;
}

TCalcInput NewCalcInput() {
    TCalcInput input;
    // ClearAllEdit carries edG37b over instead of setting it, so without this line a new record
    // would have it empty.
    input.edG37b = u"000"_s;
    ClearAllEdit(input);
    return input;
}

} // namespace CalcInput
