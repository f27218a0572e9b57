// The privilege step: which documents the dialog offers, what applying one records, and the
// preference letters.

#include "tariff/rates/SelLgota.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/rates/CustFunLgota.h"
#include "tests/common/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace CustType;

namespace {

// Builds an act entry for the given payments and kinds. Its type ПП leads to the letter Г, and the
// markup in InfoStr lets a test see Info() drop the tags and turn the break into CRLF.
TTnvedCodeInfoRec entry(std::initializer_list<PayNoList> pays, std::initializer_list<SpecialType> kinds,
                        const QString& docNo) {
    TTnvedCodeInfoRec e;
    for (PayNoList p : pays)
        e.PayNoSet.include(p);
    for (SpecialType k : kinds)
        e.SpecialTypeSet.include(k);
    e.DocType = QStringLiteral("ПП");
    e.DocNo = docNo;
    e.DocDate = QStringLiteral("12.10.2022");
    e.DocTitle = QStringLiteral("О мерах");
    e.InfoStr = QStringLiteral("<b>Льгота</b><br>по пошлине");
    return e;
}

class SelLgotaTest : public ::testing::Test {
protected:
    // The record, the flags and the code provider are shared by the whole process, so they are set
    // afresh here and cleared again in TearDown(). The provider plays the calculator that supplies
    // the commodity code.
    void SetUp() override {
        CustVars::ResetForTests();
        UGlVar::ResetForTests();
        SelLgota::SetCalculatorCodeProvider([] { return QStringLiteral("8703231100"); });
    }
    void TearDown() override {
        SelLgota::SetCalculatorCodeProvider({});
        CustVars::ResetForTests();
        UGlVar::ResetForTests();
    }
    TariffDialogs::ScriptedTariffDialogs dialogs;
};

} // namespace

TEST_F(SelLgotaTest, OffersOnlyPrivilegesOfThePaymentAndMapsRowsToEntries) {
    // Entries 0 and 3 pass for payment 27. Entry 2 has the payment but not the privilege kind;
    // entry 3 is marked for organisations as well, yet having stLgota is enough.
    CalcContext::SetActs({
        entry({Pay27}, {stLgota}, "ПП-1"),
        entry({Pay20}, {stLgotaOrg}, "ПП-2"), // for organisations only: not offered
        entry({Pay20, Pay27}, {stZapret}, "ПП-3"),
        entry({Pay27}, {stLgota, stLgotaOrg}, "ПП-4"),
    });
    const TariffDialogs::LgotaRequest r = SelLgota::FillGridLgota(Pay27);
    EXPECT_EQ(r.G32, "8703231100");
    EXPECT_EQ(r.G33, "8703 23 110 0");
    EXPECT_EQ(r.PayNo, "27");
    ASSERT_EQ(r.Rows.size(), 2u);
    // ArrNo turns a dialog row into an index in the acts: row 1 stands for entry 3. Using the row
    // number directly would pick ПП-2.
    EXPECT_EQ(SelLgota::ArrNo, (std::vector<int>{0, 3}));
    EXPECT_EQ(r.Rows[1].Document, "ПП-4 от 12.10.2022");
    EXPECT_EQ(r.Rows[1].Info(), "Льгота\r\nпо пошлине");

    // Applying the second row takes entry 3, past the entries between.
    dialogs.answerLgota(TariffDialogs::LgotaAnswer{true, 1, false});
    // The result is 1 when a document is applied; the close box, a refusal and a row that does not
    // exist give 2.
    EXPECT_EQ(SelLgota::SelectLgota(Pay27), 1);
    EXPECT_EQ(CustVars::SelLgotaRec.PayNo, "27");
    EXPECT_EQ(CustVars::SelLgotaRec.DocNo, "ПП-4");
    EXPECT_EQ(UGlVar::AppRec.LgotaPrefByDocType, "Г");
    EXPECT_TRUE(UGlVar::AppRec.SetPrefByLgotaDoc);
    EXPECT_EQ(UGlVar::PayNoForSelLgota, Pay27);

    // No privilege of payment 20 in the list: the dialog would show nothing.
    EXPECT_TRUE(SelLgota::FillGridLgota(Pay20).Rows.empty());
}

TEST_F(SelLgotaTest, DocumentColumnAndTheNumberThatIsRecorded) {
    TTnvedCodeInfoRec withBase = entry({Pay20}, {stLgota}, "ПП-5");
    withBase.DocBaseNo = QStringLiteral("УП-60");
    withBase.DocBaseDate = QStringLiteral("28.01.2022");
    withBase.DocBaseTitle = QStringLiteral("О стратегии");
    TTnvedCodeInfoRec withMu = entry({Pay20}, {stLgota}, "7");
    withMu.DocType = QStringLiteral("МЮ");
    withMu.DocBaseType = QStringLiteral("ЗН");
    // Without a date the document column shows the bare number 7, with no "от" after it.
    withMu.DocDate.clear();
    withMu.MuNo = QStringLiteral("2773");
    withMu.MuDate = QStringLiteral("05.04.2016");
    CalcContext::SetActs({withBase, withMu});

    const TariffDialogs::LgotaRequest r = SelLgota::FillGridLgota(Pay20);
    ASSERT_EQ(r.Rows.size(), 2u);
    EXPECT_EQ(r.Rows[0].Document, "ПП-5 от 12.10.2022\r\n основание УП-60 от 28.01.2022");
    EXPECT_EQ(r.Rows[0].Title, "О мерах\r\nО стратегии");
    EXPECT_EQ(r.Rows[1].Document, "7\r\n (МЮ № 2773 от 05.04.2016)");

    // Row 0 has no base type, so its letter comes from ПП: Г. Row 1 is МЮ based on ЗН, which gives
    // Б and not the О of МЮ alone.
    struct Case {
        int row;
        const char* docNo;
        const char* docDate;
        const char* pref;
    } cases[] = {
        {0, "УП-60", "28.01.2022", "Г"}, // the base document, whatever the entry's own number
        {1, "2773", "05.04.2016", "Б"},  // the registration; its base type gives the letter
    };
    for (const Case& c : cases) {
        dialogs.answerLgota(TariffDialogs::LgotaAnswer{true, c.row, false});
        EXPECT_EQ(SelLgota::SelectLgota(Pay20), 1);
        EXPECT_EQ(CustVars::SelLgotaRec.DocNo, c.docNo);
        EXPECT_EQ(CustVars::SelLgotaRec.DocDate, c.docDate);
        EXPECT_EQ(UGlVar::AppRec.LgotaPrefByDocType, c.pref) << c.row;
    }
}

TEST_F(SelLgotaTest, DecliningOrClosingKeepsTheLastAppliedDocument) {
    CalcContext::SetActs({entry({Pay29}, {stLgota}, "ПП-9")});
    // A marker: if one of the three attempts below wrote to the record, this text would be gone.
    CustVars::SelLgotaRec.DocNo = QStringLiteral("earlier");

    dialogs.answerLgota(std::nullopt); // close box
    EXPECT_EQ(SelLgota::SelectLgota(Pay29), 2);
    EXPECT_FALSE(UGlVar::AppRec.SetPrefByLgotaDoc);

    // Declining still counts as an answer: SetPrefByLgotaDoc becomes true, as it does on applying,
    // while the close box left it false. The ticked box clears IsShowAskLgotaWindow, which is set
    // to true first so that the change shows.
    dialogs.answerLgota(TariffDialogs::LgotaAnswer{false, 0, true}); // declined, box ticked
    UGlVar::AppRec.IsShowAskLgotaWindow = true;
    EXPECT_EQ(SelLgota::SelectLgota(Pay29), 2);
    EXPECT_TRUE(UGlVar::AppRec.SetPrefByLgotaDoc);
    EXPECT_FALSE(UGlVar::AppRec.IsShowAskLgotaWindow);
    EXPECT_EQ(CustVars::SelLgotaRec.DocNo, "earlier");

    // The list has a single row, so row 5 has no place in ArrNo. It ends like a refusal, with 2
    // and the record untouched.
    dialogs.answerLgota(TariffDialogs::LgotaAnswer{true, 5, false}); // no such row
    EXPECT_EQ(SelLgota::SelectLgota(Pay29), 2);
    EXPECT_EQ(CustVars::SelLgotaRec.DocNo, "earlier");
}

TEST_F(SelLgotaTest, WithoutTheCalculatorTheCodeIsEmpty) {
    // With no provider there is no code to format, and G33 has to stay empty as well, without
    // leftover spaces.
    SelLgota::SetCalculatorCodeProvider({});
    const TariffDialogs::LgotaRequest r = SelLgota::FillGridLgota(Pay20);
    EXPECT_TRUE(r.G32.isEmpty());
    EXPECT_TRUE(r.G33.isEmpty());
}

// The base type matters for МЮ: ЗН turns its О into Б, while the unknown XX leaves О. ПП keeps Г
// even with the base ЗН. Case counts too, so пп gets О like an unknown type.
TEST(CustFunLgota, PreferenceLetterOfADocument) {
    struct Case {
        const char* type;
        const char* base;
        const char* letter;
    } cases[] = {
        {"МД", "", "А"}, {"ЗН", "", "Б"},   {"ЗОТТ", "", "Б"}, {"НК", "", "В"},  {"ТК", "", "В"},
        {"ПП", "", "Г"}, {"УП", "", "Г"},   {"РП", "", "Г"},   {"ПКМ", "", "Д"}, {"РКМ", "", "Д"},
        {"МЮ", "", "О"}, {"МЮ", "ЗН", "Б"}, {"МЮ", "XX", "О"}, {"ДР", "", "О"},  {"ПП", "ЗН", "Г"},
        {"пп", "", "О"}, {"", "", "О"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustFun::GetPrefByLgotaDoc(QString::fromUtf8(c.type), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.letter))
            << c.type << "/" << c.base;
}

// In these rows the first letter stays unless the last two flags are both true. Then the first
// flag decides: true takes the second letter, Г, and false gives О.
TEST(CustFunLgota, PreferenceLetterKept) {
    const QString b = QStringLiteral("Б"), g = QStringLiteral("Г");
    EXPECT_EQ(CustFun::SelectPref(b, g, false, true, true), "О");
    EXPECT_EQ(CustFun::SelectPref(b, g, true, true, true), "Г");
    EXPECT_EQ(CustFun::SelectPref(b, g, true, false, true), "Б");
    EXPECT_EQ(CustFun::SelectPref(b, g, false, false, false), "Б");
    EXPECT_EQ(CustFun::SelectPref(b, g, true, true, false), "Б");
}
