// The builder template: text forms, the substitution prefix, notes and the record appended.

#include "ActsTestSupport.h"

#include "acts/ActTemplate.h"

namespace {

// A fixture table that only these tests fill.
const QString kFixtureTable = QStringLiteral("Fixture.ArrFixture");

// The first row spans 2805 to 2805999999 and has no note, so 2805100000 gives a finding without
// brackets. The second covers the single code 2806100000 and carries a note. 2807000000 and
// 9999000000 lie in neither row.
const std::vector<CustType::TDDMinMaxKodePrimRec> kFixture = {
    Row("01.01.2018", "01.01.2100", "2805", "2805999999"),
    Row("01.01.2018", "01.01.2100", "2806100000", "2806100000", QStringLiteral("только концентраты")),
};

// Names its table without filling it, so a test calls ReplaceTableRows for kFixtureTable first. It
// returns a fresh value, which lets a test change the closing text, windows or variants without
// touching the others.
acts::MemberDescriptor fixtureMember() {
    acts::MemberDescriptor d;
    d.Builder = QStringLiteral("StrForCheckArrFixture");
    d.Check = QStringLiteral("CheckArrFixture");
    d.Table = kFixtureTable;
    d.LeadIn = QStringLiteral("Товар ");
    d.Closing = QStringLiteral("]");
    // The two links differ in tag case, in attribute case and in quoting, so the text form has to
    // strip both spellings as well as turn the br into a line break.
    d.Text = QStringLiteral(" попадает в <a href=\"RQ000001.htm#прил1\">Перечень</a>.<br>Смотри <A "
                            "HRef=RQ000001.htm>ПКМ № 1</A>");
    d.Record.RegimTypeSet = {CustType::rtImp};
    d.Record.SpecialTypeSet = {CustType::stLgota};
    d.Record.PayNoSet = {CustType::Pay20};
    d.Record.DocType = QStringLiteral("ПКМ");
    d.Record.DocNo = QStringLiteral("1");
    d.Record.DocRef = QStringLiteral("RQ000001.htm");
    return d;
}

// The context is made anew on each call, so the calculation date and the substitution chain must
// be set before it. The check takes its date and code from the template, which is how 2807000000,
// in no row itself, can still be found through 2806100000.
QString run(const acts::MemberDescriptor& d, const char* code, CustType::TTypeGoodInfoString form) {
    const acts::BuildContext ctx = acts::SessionContext(QString::fromLatin1(code), form);
    return acts::RunTemplate(d, ctx, [&d](TDateTime date, const QString& c, acts::CheckOut& o) {
        return acts::RunTableCheck(d, date, c, o);
    });
}

// Repeats the Text of fixtureMember() in one literal; the two must be changed together or the
// expected strings no longer match.
const QString kPieces = QStringLiteral(
    " попадает в <a href=\"RQ000001.htm#прил1\">Перечень</a>.<br>Смотри <A HRef=RQ000001.htm>ПКМ № 1</A>");

} // namespace

TEST_F(ActsTest, TemplateTextFormsAndRecords) {
    acts::ReplaceTableRows(acts::DescribedTable(kFixtureTable), kFixture);
    CustVars::DateOfCalc = D("01.01.2020");
    const auto d = fixtureMember();
    const QString direct = QStringLiteral("Товар ") + kPieces;
    // The double space is intended: the lead-in ends with a space and the text begins with one,
    // and the text form keeps both.
    const QString plain = QStringLiteral("Товар  попадает в Перечень.\r\nСмотри ПКМ № 1");
    // Order of the parts: lead-in, substitution prefix with 2806100000 grouped as 2806 10 000 0,
    // the note with a comma and space after it, the descriptor's closing bracket, then the text.
    // The opening bracket is not in the descriptor.
    const QString viaSubst =
        QStringLiteral(
            "Товар (через код соответствия <b>2806 10 000 0</b> ТНВЭД-2022) [только концентраты, ]") +
        kPieces;

    struct Case {
        const char* what;
        const char* code;
        std::vector<CustType::TAllSubstCodesRec> chain;
        CustType::TTypeGoodInfoString form;
        QString result;
        QString info; // empty: no record
    };
    // The form decides only what is returned: gisNone and gisGoodInfoTEdit return an empty string
    // yet still add a record, and gisTextString returns stripped text while the record keeps the
    // HTML.
    const std::vector<Case> cases = {
        {"no finding, html", "9999000000", {}, CustType::gisHtmlString, {}, {}},
        {"no finding, text", "9999000000", {}, CustType::gisTextString, {}, {}},
        {"direct, gisNone", "2805100000", {}, CustType::gisNone, {}, direct},
        {"direct, card field", "2805100000", {}, CustType::gisGoodInfoTEdit, {}, direct},
        {"direct, html", "2805100000", {}, CustType::gisHtmlString, direct, direct},
        {"direct, text", "2805100000", {}, CustType::gisTextString, plain, direct},
        {"through the 2022 code, html",
         "2807000000",
         {Chain("2807000000", "2806100000")},
         CustType::gisHtmlString,
         viaSubst,
         viaSubst},
        {"through the 2022 code, gisNone",
         "2807000000",
         {Chain("2807000000", "2806100000")},
         CustType::gisNone,
         {},
         viaSubst},
        {"through the 2022 code, text",
         "2807000000",
         {Chain("2807000000", "2806100000")},
         CustType::gisTextString,
         QStringLiteral("Товар (через код соответствия 2806 10 000 0 ТНВЭД-2022) [только концентраты, ] "
                        "попадает в Перечень.\r\nСмотри ПКМ № 1"),
         viaSubst},
    };
    for (const Case& c : cases) {
        // Emptying the list lets the size check below count this case's record alone. The chain is
        // assigned even when empty, so a substitution does not carry over into the next case.
        CalcContext::SetActs({});
        CustVars::ArrAllSubstCodes = c.chain;
        EXPECT_EQ(run(d, c.code, c.form), c.result) << c.what;
        if (c.info.isEmpty()) {
            EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.empty()) << c.what;
            continue;
        }
        // A fatal check, because the next line indexes element 0; on failure it leaves the whole
        // test, so later cases are not run.
        ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u) << c.what;
        const auto& rec = CustVars::ArrTnvedCodeInfoRec[0];
        EXPECT_EQ(rec.InfoStr, c.info) << c.what;
        EXPECT_EQ(rec.Kod, QString::fromLatin1(c.code)) << c.what; // the code asked about, not the substitute
        EXPECT_TRUE(rec.RegimTypeSet == CustType::TRegimTypeSet{CustType::rtImp}) << c.what;
        EXPECT_TRUE(rec.PayNoSet == CustType::TPayNoSet{CustType::Pay20}) << c.what;
        EXPECT_EQ(rec.DocRef, QStringLiteral("RQ000001.htm")) << c.what;
        EXPECT_TRUE(rec.Preference.isEmpty() && !rec.UseLgota && !rec.CalcLgotaPay && !rec.FillG44Det)
            << c.what;
    }
}

// A builder called on its own adds its finding to the session's act list through the list's
// setter, also when its context was made before the session began: the session puts the list back.
TEST_F(ActsTest, AFindingOfABuilderOnItsOwnIsPutBackByTheSessionItWasAddedIn) {
    acts::ReplaceTableRows(acts::DescribedTable(kFixtureTable), kFixture);
    CustVars::DateOfCalc = D("01.01.2020");
    CustType::TTnvedCodeInfoRec card;
    card.DocNo = QStringLiteral("card");
    // The card record is in the list before the session begins, so putting the list back must
    // leave it there while dropping the finding.
    CalcContext::SetActs({card});
    const auto docNos = [] {
        QStringList out;
        for (const auto& r : CustVars::ArrTnvedCodeInfoRec)
            out << r.DocNo;
        return out;
    };
    const auto d = fixtureMember();
    const acts::BuildContext ctx =
        acts::SessionContext(QStringLiteral("2805100000"), CustType::gisHtmlString);
    const auto build = [&] {
        return acts::RunTemplate(d, ctx, [&d](TDateTime date, const QString& c, acts::CheckOut& o) {
            return acts::RunTableCheck(d, date, c, o);
        });
    };
    {
        // The inner braces set the session's lifetime: its destructor runs at the closing one, and
        // the list is compared again right after.
        const CalcContext::TSession session;
        EXPECT_FALSE(build().isEmpty());
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(docNos(), (QStringList{"card", "1"}));
    }
    EXPECT_EQ(docNos(), QStringList{"card"});
    EXPECT_FALSE(build().isEmpty()); // outside a session the finding stays
    EXPECT_EQ(docNos(), (QStringList{"card", "1"}));
}

TEST_F(ActsTest, TemplateClosingWindowsAndDatedVariants) {
    acts::ReplaceTableRows(acts::DescribedTable(kFixtureTable), kFixture);
    auto d = fixtureMember();
    d.Closing = QStringLiteral("] возможно попадает в ");
    d.Text = QStringLiteral("Перечень");
    // An empty bound leaves that side open: the check has no first day, and the variant below has
    // no last one.
    d.CheckWindow = {{}, QStringLiteral("01.07.2025")};
    const acts::RecordVariant variants[] = {
        {{QStringLiteral("01.10.2020"), {}},
         false,
         {},
         true,
         CustType::TPayNoSet{CustType::Pay27},
         QStringLiteral("<br>после")},
    };
    d.Variants = variants;

    // The day before the variant starts, so the descriptor's own Pay20 and text still apply. The
    // list is not cleared between runs here, hence back() for the latest record.
    CustVars::DateOfCalc = D("30.09.2020");
    // The verb in the closing text appears only with notes.
    EXPECT_EQ(run(d, "2806100000", CustType::gisHtmlString),
              QStringLiteral("Товар [только концентраты, ] возможно попадает в Перечень"));
    EXPECT_EQ(run(d, "2805100000", CustType::gisHtmlString), QStringLiteral("Товар Перечень"));
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.back().PayNoSet == CustType::TPayNoSet{CustType::Pay20});

    // The variant's first day already counts, unlike the end day of the check window: Pay27 takes
    // the place of Pay20 and the variant's text is appended.
    CustVars::DateOfCalc = D("01.10.2020");
    EXPECT_EQ(run(d, "2805100000", CustType::gisHtmlString), QStringLiteral("Товар Перечень<br>после"));
    EXPECT_TRUE(CustVars::ArrTnvedCodeInfoRec.back().PayNoSet == CustType::TPayNoSet{CustType::Pay27});

    const auto before = CustVars::ArrTnvedCodeInfoRec.size();
    CustVars::DateOfCalc = D("01.07.2025"); // the check holds only before this day
    EXPECT_EQ(run(d, "2805100000", CustType::gisHtmlString), QString());
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), before);
}

// Findings' texts share the engine's blocks: a text kept from an earlier finding stays as it was
// while thousands of later findings are written (the blocks are written again once no text uses
// them), it ends in the terminating zero, and changing it changes no other text.
TEST_F(ActsTest, TemplateTextsKeptFromEarlierFindingsStayAsTheyWere) {
    acts::ReplaceTableRows(acts::DescribedTable(kFixtureTable), kFixture);
    CustVars::DateOfCalc = D("01.01.2020");
    const auto d = fixtureMember();
    const QString expected = QStringLiteral("Товар ") + kPieces;

    CalcContext::SetActs({});
    // Fatal, since back() on an empty list would be undefined.
    ASSERT_EQ(run(d, "2805100000", CustType::gisHtmlString), expected);
    const QString kept = CustVars::ArrTnvedCodeInfoRec.back().InfoStr;
    // Copied before the loop but written to only after it, so the text stays shared with kept
    // while later findings are made.
    QString changed = kept;
    for (int i = 0; i < 5000; ++i) {
        // Dropping the previous record releases its text, so blocks can come free for reuse while
        // kept and changed still hold theirs.
        CalcContext::SetActs({});
        run(d, "2805100000", CustType::gisHtmlString);
    }
    const QString later = CustVars::ArrTnvedCodeInfoRec.back().InfoStr;
    // Appending and overwriting the first letter are both tried. A write reaching shared
    // characters would show in kept, in later or in the last record, which are compared below.
    changed += QStringLiteral(" и ещё");
    changed[0] = u'т';
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(later, expected);
    // Index size() is one past the last character, where the terminator stands.
    EXPECT_EQ(kept.utf16()[kept.size()], u'\0');
    EXPECT_EQ(changed, QStringLiteral("товар ") + kPieces + QStringLiteral(" и ещё"));
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.back().InfoStr, expected);
}
