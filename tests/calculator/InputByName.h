#pragma once
// Case tables of the calculator's tests name an input by its control's name, as the saved files
// and the check's focus do. These look the name up in CalcInput::Controls; a name that is no
// input control fails the test at once.

#include "calculator/CalcInput.h"

#include <QAnyStringView>
#include <QString>

#include <stdexcept>

namespace CalcInputByName {

inline const CalcInput::TControl& Control(QAnyStringView name) {
    for (const CalcInput::TControl& c : CalcInput::Controls)
        if (QAnyStringView::equal(c.Name, name))
            return c;
    throw std::out_of_range("no calculator input control named " + name.toString().toStdString());
}

// The value as text: an edit box's text, "1" or "0" for a check box, the item index of the group.
inline QString Text(const CalcInput::TCalcInput& in, QAnyStringView name) {
    return CalcInput::TextOf(in, Control(name));
}

inline void SetText(CalcInput::TCalcInput& in, QAnyStringView name, const QString& value) {
    const CalcInput::TControl& c = Control(name);
    switch (c.Kind()) {
    case CalcInput::TKind::Edit:
        in.*std::get<CalcInput::TTextField>(c.Field) = value;
        break;
    case CalcInput::TKind::Check:
        in.*std::get<CalcInput::TCheckField>(c.Field) = value == u"1";
        break;
    case CalcInput::TKind::Radio:
        in.*std::get<CalcInput::TItemField>(c.Field) = value.toInt();
        break;
    }
}

} // namespace CalcInputByName
