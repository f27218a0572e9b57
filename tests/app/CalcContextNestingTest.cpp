// A report or a calculation opened from another one leaves the context it was opened from as it
// was: the calculation date, the card's code, its earlier-edition code, the act-information list
// and the code's texts that a report rewrites (its chain, the earlier-edition candidates, the
// levy), also when the nested one fails. Over the program's built-in act tables.

#include "acts/ActAggregator.h"
#include "acts/ActRegistry.h"
#include "calculator/CalcDriver.h"
#include "calculator/CalcInput.h"
#include "calculator/ui/TfrmCalcCP.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/TariffTables.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/goodscard/GoodInfoCard.h"
#include "tariff/goodscard/GoodInfoCardLines.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/FailingActBuilder.h"
#include "tests/common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The card: a code with acts on its date, whose duty line is rated by the second of two codes of
// the earlier edition.
const QString CardCode = u"8701300009"_s;
const QString CardSubstCode = u"8701300002"_s;
const QString CardDate = u"15.09.2025"_s;
// The calculator's code on its date: acts of its own, one granting a VAT privilege.
const QString CalcCode = u"0102999999"_s;
const QString CalcDate = u"15.03.2022"_s;
// The code list: codes with acts and one without.
const QStringList CodeList = {u"0102999999"_s, u"1512211001"_s, u"2004109100"_s};
// A code list that ends on a tractor: its import levy is the recycling fee, the card's code has none.
const QStringList CodeListWithALevy = {u"2004109100"_s, u"8701100000"_s};
const QString TractorLevyMark = u"Тракторы мощностью до 18 кВт"_s;

TDateTime date(const QString& text) {
    TDateTime d = 0;
    EXPECT_TRUE(SysUtils::TryStrToDate(text, d)) << qPrintable(text);
    return d;
}

// The act list as comparable lines: whom each finding is for, its act and its text (by its hash: a
// card's text is HTML, a calculation's plain).
QStringList actLines(const std::vector<CustType::TTnvedCodeInfoRec>& acts) {
    QStringList lines;
    for (const CustType::TTnvedCodeInfoRec& a : acts)
        lines << a.Kod + u'|' + a.DocType + u'|' + a.DocNo + u'|' + a.DocDate + u'|' +
                     QString::number(qHash(a.InfoStr), 16);
    return lines;
}

// The code's texts as comparable lines.
QStringList textLines(const CalcContext::TCodeTexts& t) {
    QStringList lines;
    for (const CustType::TAllSubstCodesRec& c : t.SubstChain)
        lines << u"chain "_s + c.Cod2025 + u'|' + c.Cod2022 + u'|' + c.Cod2017 + u'|' + c.Cod2012 + u'|' +
                     c.Cod2007;
    const std::pair<const char*, const std::vector<CustType::TSubstTnvedCodeRec>*> pairs[] = {
        {"2022/2025", &t.Subst2022For2025},
        {"2017/2022", &t.Subst2017For2022},
        {"2012/2017", &t.Subst2012For2017},
        {"candidate", &t.SubstCandidates}};
    for (const auto& [name, list] : pairs)
        for (const CustType::TSubstTnvedCodeRec& r : *list)
            lines << QString::fromLatin1(name) + u' ' + r.NewCode + u'|' + r.PrevCode;
    for (const CustType::TSborNaImportRec& r : t.ImportLevy)
        lines << u"levy "_s + QString::number(r.NeedSbor) + u'|' + QString::number(r.Rate) + u'|' +
                     r.EditStr + u'|' + r.MemoStr;
    lines << t.ImportLevyEdit << t.ImportLevyMemo << t.ExportLevyEdit << t.ExportLevyMemo;
    return lines;
}

// The privilege dialog, answered "apply the first row"; it notes the context it was asked in.
class PrivilegeDialog : public TariffDialogs::ScriptedTariffDialogs {
public:
    std::optional<TariffDialogs::LgotaAnswer>
    SelectLgota(const TariffDialogs::LgotaRequest& request) override {
        seen.push_back(CalcContext::Current());
        ScriptedTariffDialogs::SelectLgota(request);
        return TariffDialogs::LgotaAnswer{true, 0, false};
    }
    std::vector<CalcContext::TCalcContext> seen;
};

class ContextNesting : public KordoTest::DemoHomeTest {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoHomeTest::SetUp());
        TfrmKordo::Hooks hooks;
        hooks.CalcPay = [this] {
            TfrmCalcCP window; // the calculator window holds its own session while it is open
            if (calculator)
                calculator();
        };
        frm = std::make_unique<TfrmKordo>(QStringList{u"kordo"_s}, hooks);
        ASSERT_TRUE(frm->Started());
    }

    GoodInfo::TGoodInfoQuery cardQuery() const {
        GoodInfo::TGoodInfoQuery q;
        q.Code = CardCode;
        q.Date = date(CardDate);
        q.TradeKod = q.OrKod = q.SendKod = u"156"_s;
        return q;
    }

    // The goods card refilled for its code, as the card window does.
    void openCard() {
        dialogs.answerSubstCode(TariffDialogs::SubstCodeAnswer{1});
        ASSERT_TRUE(GoodInfo::FillGoodInfo(cardQuery(), cardLines));
    }

    // The card's whole report (the button "Документ") from the lines of its last refill.
    QString wholeReport() const {
        return GoodInfo::BuildGoodInfoPage(GoodInfo::WholeReportPage().Name, cardQuery(), cardLines)
            .value_or(QString());
    }

    // The calculator window as the main window opens it, running run.
    void openCalculator(std::function<void()> run) {
        calculator = std::move(run);
        frm->hooks.CalcPay();
    }

    // One calculation of the calculator window.
    static void calculate() {
        CalcInput::TCalcInput in = CalcInput::NewCalcInput();
        const std::pair<CalcInput::TTextField, QString> values[] = {
            {&CalcInput::TCalcInput::edG7b, CalcDate},     {&CalcInput::TCalcInput::edG33, CalcCode},
            {&CalcInput::TCalcInput::edG1a, u"ИМ"_s},      {&CalcInput::TCalcInput::edG1b, u"40"_s},
            {&CalcInput::TCalcInput::edG11Kod, u"156"_s},  {&CalcInput::TCalcInput::edG34Kod, u"156"_s},
            {&CalcInput::TCalcInput::edG15Kod, u"156"_s},  {&CalcInput::TCalcInput::edG23, u"12650,5"_s},
            {&CalcInput::TCalcInput::edG23Count, u"1"_s},  {&CalcInput::TCalcInput::edG13, u"12650,5"_s},
            {&CalcInput::TCalcInput::edG13Count, u"1"_s},  {&CalcInput::TCalcInput::edEuroRate, u"13700"_s},
            {&CalcInput::TCalcInput::edEuroCount, u"1"_s}, {&CalcInput::TCalcInput::edMinZp, u"375000"_s},
            {&CalcInput::TCalcInput::edG45, u"10000"_s},   {&CalcInput::TCalcInput::edG38, u"1200"_s}};
        for (const auto& [field, value] : values)
            in.*field = value;
        ASSERT_TRUE(CalcDriver::CalcCustomsPay(in));
    }

    // The code list report of the card, one of whose codes makes an act builder fail.
    void codeListWithAFailingCode() {
        const KordoTest::FailingActBuilder failing(CodeList[1]);
        EXPECT_THROW(GoodInfo::BuildCodeListReport(CodeList, cardQuery()), std::runtime_error);
    }

    // A refill of the card for another code and date that fails in its act step: false, the reason,
    // and the card's lines as they were.
    void failingRefillOfAnotherCode() {
        GoodInfo::TGoodInfoQuery q = cardQuery();
        q.Code = CalcCode;
        q.Date = date(CalcDate);
        const KordoTest::FailingActBuilder failing(CalcCode);
        const GoodInfo::TGoodInfoLines before = cardLines;
        QString failure;
        EXPECT_FALSE(GoodInfo::FillGoodInfo(q, cardLines, &failure));
        EXPECT_EQ(failure, QString::fromLatin1(KordoTest::FailingActBuilder::Reason));
        for (const GoodInfo::TCardLine& line : GoodInfo::CardLines())
            EXPECT_EQ(cardLines.*line.Text, before.*line.Text) << qPrintable(line.Control.toString());
    }

    PrivilegeDialog dialogs;
    GoodInfo::TGoodInfoLines cardLines;
    TariffTables::ScopedSubst subst{{{CardCode, u"8701300001"_s}, {CardCode, CardSubstCode}}, {}, {}};
    std::function<void()> calculator;
};

struct Nesting {
    const char* Name;
    std::function<void(ContextNesting&)> Outer;  // the one the nested report is opened from
    std::function<void(ContextNesting&)> Nested; // the nested report or calculation
};

class ContextNestingTable : public ContextNesting {
protected:
    void expectUnchanged(const Nesting& n) {
        SCOPED_TRACE(n.Name);
        n.Outer(*this);
        ASSERT_FALSE(HasFatalFailure());
        const CalcContext::TCalcContext before = CalcContext::Current();
        ASSERT_FALSE(before.Acts.empty());
        n.Nested(*this);
        ASSERT_FALSE(HasFatalFailure());
        const CalcContext::TCalcContext after = CalcContext::Current();
        EXPECT_EQ(SysUtils::DateToStr(after.Date), SysUtils::DateToStr(before.Date));
        EXPECT_EQ(after.GoodKod, before.GoodKod);
        EXPECT_EQ(after.SubstKod, before.SubstKod);
        EXPECT_EQ(actLines(after.Acts), actLines(before.Acts));
        EXPECT_EQ(textLines(after.Texts), textLines(before.Texts));
    }
};

TEST_F(ContextNestingTable, ANestedReportLeavesTheContextItWasOpenedFromAsItWas) {
    const auto card = [](ContextNesting& t) { t.openCard(); };
    const Nesting nestings[] = {
        {"card -> code list", card,
         [](ContextNesting& t) {
             EXPECT_FALSE(GoodInfo::BuildCodeListReport(CodeList, t.cardQuery()).isEmpty());
         }},
        {"card -> code list, a code fails", card, [](ContextNesting& t) { t.codeListWithAFailingCode(); }},
        {"card -> refill of another code that fails in the act step", card,
         [](ContextNesting& t) { t.failingRefillOfAnotherCode(); }},
        {"card -> code list ending on a code with a levy", card,
         [](ContextNesting& t) {
             EXPECT_FALSE(GoodInfo::BuildCodeListReport(CodeListWithALevy, t.cardQuery()).isEmpty());
         }},
        {"card -> calculator", card, [](ContextNesting& t) { t.openCalculator([] { calculate(); }); }},
        {"card -> calculator, which fails after a calculation", card,
         [](ContextNesting& t) {
             EXPECT_THROW(t.openCalculator([] {
                 calculate();
                 throw std::runtime_error("calculator failed");
             }),
                          std::runtime_error);
         }},
        {"calculator -> privilege dialog", [](ContextNesting&) { calculate(); },
         [](ContextNesting&) { CalcDriver::ShowSelLgotaWindows(true, CustType::Pay29); }},
    };
    for (const Nesting& n : nestings)
        expectUnchanged(n);
}

// The card's whole report after the code list is the card's own, with no refill in between.
TEST_F(ContextNesting, TheCardsWholeReportAfterTheCodeListShowsTheCardsOwnLevy) {
    openCard();
    const QString cardLevy = CustVars::SborNaImportStrForMemo;
    const QString before = wholeReport();
    ASSERT_TRUE(before.contains(cardLevy));
    const QString codeList = GoodInfo::BuildCodeListReport(CodeListWithALevy, cardQuery());
    // The list's last code brings a levy of its own.
    ASSERT_TRUE(codeList.contains(TractorLevyMark));
    ASSERT_FALSE(before.contains(TractorLevyMark));
    EXPECT_EQ(CustVars::SborNaImportStrForMemo, cardLevy);
    EXPECT_EQ(wholeReport(), before);
}

TEST_F(ContextNesting, TheCalculationAndItsPrivilegeDialogSeeTheCalculatorsContextNotTheCards) {
    openCard();
    ASSERT_EQ(CustVars::CurrSubstKodTNVED, CardSubstCode); // the card's context is its own
    openCalculator([] { calculate(); });
    // The calculation's privilege step asked on the calculator's date, over the calculator's acts.
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(SysUtils::DateToStr(dialogs.seen[0].Date), CalcDate);
    ASSERT_FALSE(dialogs.seen[0].Acts.empty());
    for (const CustType::TTnvedCodeInfoRec& a : dialogs.seen[0].Acts)
        EXPECT_EQ(a.Kod, CalcCode);
}

} // namespace
