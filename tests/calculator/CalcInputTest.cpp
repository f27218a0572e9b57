// The table of the calculator's input controls: one row per field, under the field's own name, of
// the kind its name's prefix says, and the saved rows first.

#include "calculator/CalcInput.h"
#include "calculator/CalcSaved.h"
#include "tests/common/QStringPrinter.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;

TEST(CalcInputTable, EachFieldHasOneRowOfItsKind) {
    std::set<std::string> names;
    int saved = 0;
    for (size_t i = 0; i < CalcInput::Controls.size(); ++i) {
        const CalcInput::TControl& c = CalcInput::Controls[i];
        const std::string name(c.Name.data(), size_t(c.Name.size()));
        EXPECT_TRUE(names.insert(name).second) << name;
        for (size_t j = i + 1; j < CalcInput::Controls.size(); ++j)
            EXPECT_FALSE(CalcInput::Controls[j].Field == c.Field) << name;
        EXPECT_EQ(CalcInput::NameOf(c.Field), c.Name);
        const CalcInput::TKind kind = c.Name.startsWith("cbx"_L1)  ? CalcInput::TKind::Check
                                      : c.Name.startsWith("rg"_L1) ? CalcInput::TKind::Radio
                                                                   : CalcInput::TKind::Edit;
        EXPECT_EQ(c.Kind(), kind) << name;
        // The saved rows come first, in the order of the files.
        if (c.Saved) {
            EXPECT_EQ(int(i), saved++) << name;
        }
    }
    EXPECT_EQ(saved, CalcSaved::SavedCount);
    EXPECT_FALSE(CalcInput::ControlOf(&TCalcInput::edG37b).Saved);
    EXPECT_FALSE(CalcInput::ControlOf(&TCalcInput::cbxIsLekarstva12).Saved);
}

TEST(CalcInputTable, ValuesAsTextByKind) {
    TCalcInput in;
    in.edG33 = u"8703231981"_s;
    in.cbxFizFace = true;
    in.rgNBPV = -1;
    EXPECT_EQ(CalcInput::TextOf(in, CalcInput::ControlOf(&TCalcInput::edG33)), u"8703231981");
    EXPECT_EQ(CalcInput::TextOf(in, CalcInput::ControlOf(&TCalcInput::cbxFizFace)), u"1");
    EXPECT_EQ(CalcInput::TextOf(in, CalcInput::ControlOf(&TCalcInput::cbxIsSoftware)), u"0");
    EXPECT_EQ(CalcInput::TextOf(in, CalcInput::ControlOf(&TCalcInput::rgNBPV)), u"-1");
}
