// The tariff entries of the main window: extra unit, the card's unit line, extra-information records.

#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/TariffMainWindow.h"

#include <gtest/gtest.h>

using namespace TariffMainWindow;

// These tests check three lookups behind the main window: the unit message, the unit line of the
// goods card and the records attached to a list of text lines. Messages land in the scripted UI in
// call order, so the first call's text is entry 0. ShowDeiInfo depends on the section bounds in
// CustVars, which must be set before it is called.
TEST(MainWindowTariff, ExtraUnitShowsItsFullNameOrTheMissingMessage) {
    platform::ui::ScriptedUi ui;
    ShowExtraUnit("796");
    ShowExtraUnit("123");
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, QString::fromUtf8("Количество штук"));
    EXPECT_EQ(ui.shown[1].text,
              QString::fromUtf8("Для данного кода товара не найдена дополнительная единица измерения!"));
}

TEST(MainWindowTariff, UnitLineOfTheCardReadsTheCurrentSectionOnly) {
    TStringList holder;
    holder.Add("1|10|RQ1.htm|0101210000|796|1|outside the section");
    holder.Add("1|10|RQ2.htm|0101210000| |2|no unit");
    holder.Add("1|10|RQ3.htm|0101290000|112|3|litre");
    holder.Add("1|10|RQ4.htm|0101300000|999|4|unknown unit");
    CustVars::TNVED10StartNo = 1;
    CustVars::TNVED10EndNo = 3;
    const QString none = QString::fromUtf8("отсутствует");
    EXPECT_EQ(ShowDeiInfo(holder, "0101290000", false), QString::fromUtf8("Литр"));
    // With the flag set, even a code whose unit is known gives the "none" text.
    EXPECT_EQ(ShowDeiInfo(holder, "0101290000", true), none);
    EXPECT_EQ(ShowDeiInfo(holder, "0101210000", false), none);
    EXPECT_EQ(ShowDeiInfo(holder, "0101300000", false), none);
    EXPECT_EQ(ShowDeiInfo(holder, "0102000000", false), none);
    CustVars::TNVED10EndNo = 99; // an end past the list is not read
    EXPECT_EQ(ShowDeiInfo(holder, "0101300001", false), none);
}

TEST(MainWindowTariff, EveryExtraInformationLineGetsItsRecord) {
    TStringList list;
    list.Add("0101|0101999999|Name|RQ000001.htm|Note");
    list.Add("broken line");
    PrepareSlDopInfoWithObjects(list);
    ASSERT_EQ(list.Count(), 2);
    const auto* first = list.ObjectAs<TDopInfoRecObject>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Rec.DocName, "Name");
    EXPECT_EQ(first->Rec.FileName, "RQ000001.htm");
    ASSERT_NE(list.ObjectAs<TDopInfoRecObject>(1), nullptr);
    // A line without bars still gets a record, with the whole text as its lowest code.
    EXPECT_EQ(list.ObjectAs<TDopInfoRecObject>(1)->Rec.MinKod, "broken line");
}
