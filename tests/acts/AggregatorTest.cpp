// The aggregator: blocks by regime group, delimiters, side lists and the rebuilt act list.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

#include "acts/ActAggregator.h"
#include "acts/ActTemplate.h"
#include "acts/Acts1995_2014.h"

using namespace CustType;

namespace {

// A builder that always finds its act: returns its label in the asked form and appends a record.
acts::BuilderFn labelled(const QString& label) {
    // The label is captured by value because the registry keeps the function after the argument is
    // gone. The record is added before the text is made, so a run with gisNone still leaves it in
    // the list.
    return [label](const acts::BuildContext& ctx) {
        TTnvedCodeInfoRec rec;
        rec.Kod = ctx.GoodKod;
        rec.DocNo = label;
        rec.InfoStr = label;
        ctx.AddAct(rec);
        return acts::TextByForm(label, ctx);
    };
}

// Code, G1Name and the empty countries stay fixed for every regime, so differences between results
// come from the regime and the form alone.
QString run(TRegimType r, TTypeGoodInfoString form) {
    return SotFun::GetStringOtherLawInfo(r, QStringLiteral("0101210000"), QStringLiteral("ИМ"), {}, {}, {},
                                         form);
}

// Keeps the order of the list and its repeats, which lets a test see an act that was added by two
// blocks.
QStringList docNos() {
    QStringList out;
    for (const auto& rec : CustVars::ArrTnvedCodeInfoRec)
        out << rec.DocNo;
    return out;
}

// The headers bring their own line breaks at both ends, so the expected strings join them to the
// neighbouring acts with no delimiter. They are compared character by character, markup included,
// even in the text form.
const QString kMayBe =
    QStringLiteral("<BR><BR><b>Ниже следующие документы, хотя и не имеют прямой ссылки на код товара,"
                   " могут иметь отношение к данному коду ТНВЭД, например, по наименованию.</b><BR>"
                   "Рекомендуется ознакомиться с приведёнными ниже документами для получения"
                   " более полной информации по товару.<BR><BR>");
const QString kInterest =
    QStringLiteral("<BR><BR><b>Ниже следующие документы, хотя и не имеют непосредственного отношения к,"
                   " таможенному оформлению товара и таможенным платежам, предоставляют"
                   " дополнительную информацию (например, механизмы компенсации и поддержки"
                   " экспортеров, льготы по ж/д и авиа тарифам и т.д.),"
                   " которая может быть интересна участникам ВЭД.</b><BR>"
                   "Вы можете ознакомиться с приведёнными ниже документами для"
                   " более полного информирования обо всем, что связано с товаром.<BR><BR>");

} // namespace

TEST_F(ActsTest, AggregatorListsHaveTheirFullLength) {
    // The six lengths add up to the total checked at the end: 283 + 7 + 4 + 117 + 6 + 12 = 429. A
    // builder that stands in two lists counts twice.
    EXPECT_EQ(acts::BuildersOf(acts::ListId::ImportMain).size(), 283u);
    EXPECT_EQ(acts::BuildersOf(acts::ListId::ImportMayBe).size(), 7u);
    EXPECT_EQ(acts::BuildersOf(acts::ListId::ImportInterest).size(), 4u);
    EXPECT_EQ(acts::BuildersOf(acts::ListId::ExportMain).size(), 117u);
    EXPECT_EQ(acts::BuildersOf(acts::ListId::ExportInterest).size(), 6u);
    EXPECT_EQ(acts::BuildersOf(acts::ListId::Transit).size(), 12u);
    // The index is zero-based, so this is the 72nd entry. A fixed name deep in the list reveals
    // entries that were swapped or shifted while the length stayed the same.
    EXPECT_EQ(acts::BuildersOf(acts::ListId::ImportMain)[71], u"StrForCheckArrPkm65_29012018");
    EXPECT_EQ(acts::BuildersOf(acts::ListId::Transit)[11], u"StrForCheckArrPkm177_12082010_Pr2");
    EXPECT_EQ(acts::AggregatorEntries().size(), 429u);
}

// The lists name builders by text, known only to the data: every entry reaches a built builder,
// and the start-up check finds the same and looks once.
TEST_F(ActsTest, EveryAggregatorEntryNamesABuiltBuilder) {
    // Reports each missing entry without stopping, so one run names all the gaps with their block
    // and position.
    for (const acts::AggregatorEntry& e : acts::MissingAggregatorEntries())
        ADD_FAILURE() << e.Block.toStdString() << " " << e.Position << ": " << e.Builder.toStdString();
    const auto& once = acts::CheckAggregatorListsOnce();
    EXPECT_TRUE(once.empty());
    // Equal addresses show that the second call returns the stored result of the first one and not
    // a fresh list with the same content.
    EXPECT_EQ(&acts::CheckAggregatorListsOnce(), &once);
}

TEST_F(ActsTest, AggregatorBlocksDelimitersAndSideLists) {
    // Stand-ins: import main 1 and 3 (import only); may-relate (import may-relate 1, which is transit 8 too);
    // of interest in import and export, which is transit 11 too; export main 1.
    ScopedBuilder a(acts::BuildersOf(acts::ListId::ImportMain)[0].toString(), labelled(QStringLiteral("I1")));
    ScopedBuilder b(acts::BuildersOf(acts::ListId::ImportMain)[2].toString(), labelled(QStringLiteral("I2")));
    ScopedBuilder m(acts::BuildersOf(acts::ListId::ImportMayBe)[0].toString(), labelled(QStringLiteral("M")));
    ScopedBuilder v(acts::BuildersOf(acts::ListId::ImportInterest)[1].toString(),
                    labelled(QStringLiteral("V")));
    ScopedBuilder e(acts::BuildersOf(acts::ListId::ExportMain)[1].toString(), labelled(QStringLiteral("E")));
    ASSERT_EQ(acts::BuildersOf(acts::ListId::ImportMayBe)[0], acts::BuildersOf(acts::ListId::Transit)[7]);
    ASSERT_EQ(acts::BuildersOf(acts::ListId::ImportInterest)[1],
              acts::BuildersOf(acts::ListId::ExportInterest)[2]);

    struct Case {
        const char* what;
        TRegimType regime;
        TTypeGoodInfoString form;
        QString result;
        QStringList records;
    };
    const QStringList importRecs = {"I1", "I2", "M", "V"};
    // Acts within a block are parted by "<BR><BR>" in HTML and by a line break in text, and the
    // same delimiter parts the blocks of rgtAll. That regime gives eight records, because M and V
    // are added again by each further block that lists them. Regimes without a block give neither
    // text nor records.
    const std::vector<Case> cases = {
        {"import, html", rgtImp, gisHtmlString, "I1<BR><BR>I2" + kMayBe + "M" + kInterest + "V", importRecs},
        {"import group of another regime", rgtPdIm, gisHtmlString,
         "I1<BR><BR>I2" + kMayBe + "M" + kInterest + "V", importRecs},
        {"import, text: line breaks between acts, headers as they stand", rgtImp, gisTextString,
         "I1\r\nI2" + kMayBe + "M" + kInterest + "V", importRecs},
        {"import, gisNone: no text at all, every record", rgtImp, gisNone, {}, importRecs},
        {"export", rgtExp, gisHtmlString, "E" + kInterest + "V", {"E", "V"}},
        {"transit", rgtTr, gisHtmlString, "M<BR><BR>V", {"M", "V"}},
        {"all: import, export, transit in order; shared acts twice",
         rgtAll,
         gisHtmlString,
         "I1<BR><BR>I2" + kMayBe + "M" + kInterest + "V" + "<BR><BR>E" + kInterest + "V" +
             "<BR><BR>M<BR><BR>V",
         {"I1", "I2", "M", "V", "E", "V", "M", "V"}},
        {"import side of the Vd group", rgtVdIm, gisHtmlString,
         "I1<BR><BR>I2" + kMayBe + "M" + kInterest + "V", importRecs},
        {"export side of the Vd group", rgtVdEx, gisHtmlString, "E" + kInterest + "V", {"E", "V"}},
        {"export side of the Pd group", rgtPdEx, gisHtmlString, "E" + kInterest + "V", {"E", "V"}},
        {"no block for this group", rgtNdIm, gisHtmlString, {}, {}},
        {"no block for this group, export side", rgtNdEx, gisHtmlString, {}, {}},
        {"no block for the Pe group", rgtPeIm, gisHtmlString, {}, {}},
        {"no block for the Pe group, export side", rgtPeEx, gisHtmlString, {}, {}},
        {"nothing defined", rgtNotDef, gisHtmlString, {}, {}},
    };
    for (const Case& c : cases) {
        // Three blank records stand in for an earlier run. If they survived, docNos() would start
        // with three empty strings; this also proves that a regime without a block still empties
        // the list.
        CalcContext::SetActs(std::vector<CustType::TTnvedCodeInfoRec>(3)); // a former run's list is replaced
        EXPECT_EQ(run(c.regime, c.form), c.result) << c.what;
        EXPECT_EQ(docNos(), c.records) << c.what;
    }
}

TEST_F(ActsTest, AggregatorWithOnlyMayRelateActsStartsWithTheHeader) {
    ScopedBuilder m(acts::BuildersOf(acts::ListId::ImportMayBe)[3].toString(),
                    labelled(QStringLiteral("M4")));
    ScopedBuilder m2(acts::BuildersOf(acts::ListId::ImportMayBe)[5].toString(),
                     labelled(QStringLiteral("M6")));
    // With no main act in front, the text opens directly with the header and its own breaks. The
    // silent builder between positions 3 and 5 leaves no second delimiter.
    EXPECT_EQ(run(rgtImp, gisHtmlString), kMayBe + "M4<BR><BR>M6");
    EXPECT_EQ(docNos(), (QStringList{"M4", "M6"}));
}

TEST_F(ActsTest, AggregatorPassesTheCountriesToTheBuildersThatTakeThem) {
    acts::BuildContext seen;
    ScopedBuilder up(acts::builders::StrForChecArrUp151_30092024_Pr3, [&](const acts::BuildContext& ctx) {
        seen = ctx;
        return QString();
    });
    // The countries go in as trade, origin, sender, all three plain strings that the compiler
    // cannot tell apart. Three different codes make a swap visible: 398 must arrive as trade, 156
    // as origin and 762 as sender.
    SotFun::GetStringOtherLawInfo(rgtImp, QStringLiteral("0101210000"), QStringLiteral("ИМ"),
                                  QStringLiteral("398"), QStringLiteral("156"), QStringLiteral("762"),
                                  gisTextString);
    EXPECT_EQ(seen.GoodKod, QStringLiteral("0101210000"));
    EXPECT_EQ(seen.SendCountryKod, QStringLiteral("762"));
    EXPECT_EQ(seen.TradeCountryKod, QStringLiteral("398"));
    EXPECT_EQ(seen.OrCountryKod, QStringLiteral("156"));
    EXPECT_EQ(seen.G1Name, QStringLiteral("ИМ"));
    EXPECT_EQ(seen.TypeRetInfo, gisTextString);
}

TEST_F(ActsTest, AggregatorCallsTheBuildersRegisteredAtTheTimeOfTheRun) {
    const QString name = acts::BuildersOf(acts::ListId::ImportMayBe)[3].toString();
    // The text with the real builders in place is the reference for both restorations below.
    const QString before = run(rgtImp, gisHtmlString);
    {
        ScopedBuilder x(name, labelled(QStringLiteral("X")));
        EXPECT_TRUE(run(rgtImp, gisHtmlString).contains(QStringLiteral("X")));
        // This object remembers X as the former builder. Being destroyed first, it puts X back,
        // and then the outer object restores the real one; the reverse order would leave X
        // registered.
        ScopedBuilder y(name, labelled(QStringLiteral("Y"))); // replaced between two runs
        const QString replaced = run(rgtImp, gisHtmlString);
        EXPECT_TRUE(replaced.contains(QStringLiteral("Y")));
        EXPECT_FALSE(replaced.contains(QStringLiteral("X")));
    }
    EXPECT_EQ(run(rgtImp, gisHtmlString), before);

    // A builder taken out between two runs is not called.
    acts::Registry& reg = acts::Registry::instance();
    ASSERT_NE(reg.builder(name), nullptr);
    {
        ScopedBuilder z(name, labelled(QStringLiteral("Z")));
        EXPECT_TRUE(run(rgtImp, gisHtmlString).contains(QStringLiteral("Z")));
        reg.removeBuilder(name);
        EXPECT_FALSE(run(rgtImp, gisHtmlString).contains(QStringLiteral("Z")));
        // Registered again so that the scope ends in the state it began with. The destructor then
        // puts the real builder over it from its own copy.
        reg.addBuilder(name, labelled(QStringLiteral("Z")));
    }
    EXPECT_EQ(run(rgtImp, gisHtmlString), before);
    EXPECT_NE(reg.builder(name), nullptr);
}

// A caller that reads only the act list (the calculation) gets the records a text run makes,
// the plain text an older act keeps in its record included, and no finding's text is made.
TEST_F(ActsTest, FillingTheActListMakesTheRecordsOfATextRunWithoutTheirTexts) {
    // The range holds the code 8479899000 asked below, so the older act is found whatever its
    // built-in list contains.
    const std::vector<TMinMaxKodeRec> tehn2008 = {{QStringLiteral("8479"), QStringLiteral("8479999999")}};
    acts::ReplaceUndatedList(tables::ArrImp::ArrMU1802_03052008, tehn2008);
    // Gathers what the probe returned, one entry per call, so that the two runs can be told apart
    // afterwards.
    QStringList returned;
    ScopedBuilder probe(acts::BuildersOf(acts::ListId::ImportMain)[0].toString(),
                        [&returned](const acts::BuildContext& ctx) {
                            TTnvedCodeInfoRec rec;
                            rec.DocNo = QStringLiteral("P");
                            rec.InfoStr = QStringLiteral("<b>P</b>");
                            // The record is added with its HTML before the conversion, so its
                            // InfoStr is "<b>P</b>" in both runs, whatever text the probe returns.
                            ctx.AddAct(rec);
                            returned << acts::TextByForm(rec.InfoStr, ctx);
                            return returned.last();
                        });
    CustVars::DateOfCalc = D("19.03.2013");
    // Joins the text fields into one line per record, so a difference shows up as readable text.
    // The two set fields are not strings and are compared one by one further down.
    const auto records = [] {
        QStringList out;
        for (const TTnvedCodeInfoRec& r : CustVars::ArrTnvedCodeInfoRec)
            out << QStringList{r.Kod, r.DocType, r.DocNo, r.DocDate, r.MuNo, r.DocTitle, r.InfoStr}.join(
                u'|');
        return out;
    };

    const QString text = SotFun::GetStringOtherLawInfo(rgtImp, QStringLiteral("8479899000"),
                                                       QStringLiteral("ИМ"), {}, {}, {}, gisTextString);
    const QStringList textRecords = records();
    // A copy is needed because the next run replaces the global list.
    const std::vector<TTnvedCodeInfoRec> textList = CustVars::ArrTnvedCodeInfoRec;
    // These two conditions make sure the older act was really found and that its text has plain
    // line breaks, both in the result and in the record. Without them the comparison below could
    // pass without touching that case.
    ASSERT_TRUE(text.contains(QStringLiteral("МЮ № 1802 от 03.05.2008 г.\r\nЛьготы")));
    ASSERT_TRUE(textRecords.join(u'\n').contains(QStringLiteral("МЮ № 1802 от 03.05.2008 г.\r\nЛьготы")));

    // Emptied first, so that records left by the text run cannot pass for those of the list run.
    CalcContext::SetActs({});
    SotFun::FillArrTnvedCodeInfoRec(rgtImp, QStringLiteral("8479899000"), QStringLiteral("ИМ"), {}, {}, {},
                                    gisTextString);
    EXPECT_EQ(records(), textRecords);
    // Equal lengths must be certain before the loop indexes both lists with the same counter.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), textList.size());
    for (std::size_t i = 0; i < textList.size(); ++i) {
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[i].PayNoSet, textList[i].PayNoSet) << i;
        EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[i].SpecialTypeSet, textList[i].SpecialTypeSet) << i;
    }
    // The text run converted the probe's HTML; the list run made no text, and a later text run does.
    EXPECT_EQ(returned, (QStringList{"P", ""}));
    // Converting again here shows that the list run did not leave text making switched off.
    EXPECT_EQ(acts::TextByForm(QStringLiteral("<b>P</b>"), gisTextString), QStringLiteral("P"));
}

// The run scans a table member's table first and sets the member up only when the table holds the
// code, through the code's substitution chain too; a check put in place of the member's own is
// asked instead of the table, until the member's own is registered again.
TEST_F(ActsTest, AggregatorSetsUpATableMemberOnlyWhenItsTableOrItsRegisteredCheckHolds) {
    acts::Registry& reg = acts::Registry::instance();
    CustVars::DateOfCalc = D("01.06.2025");
    // The member is picked by its traits, so the test does not depend on one act staying in the
    // list. Exclusions and variants are ruled out because they could overrule the table, both
    // windows must be open on the date, and a document number is needed to count its records.
    const acts::MemberDescriptor* d = nullptr;
    for (QStringView name : acts::BuildersOf(acts::ListId::ImportMain)) {
        const acts::MemberDescriptor* m = reg.templateMember(name.toString());
        if (m && m->Matcher == acts::MatcherKind::Fallback && m->Exclude.empty() && m->Variants.empty() &&
            !m->Record.DocNo.isEmpty() && acts::InWindow(m->CheckWindow, CustVars::DateOfCalc) &&
            acts::InWindow(m->BuilderWindow, CustVars::DateOfCalc)) {
            d = m;
            break;
        }
    }
    ASSERT_NE(d, nullptr);
    QString text;
    // Counts records instead of asking whether one exists, since another builder may report the
    // same document number. The text is kept outside for the check of the substitution note.
    const auto findings = [d, &text](const QString& code) {
        text = SotFun::GetStringOtherLawInfo(rgtImp, code, QStringLiteral("ИМ"), {}, {}, {}, gisHtmlString);
        return docNos().count(d->Record.DocNo);
    };
    FixtureRows(acts::DescribedTable(d->Table), {Row("01.01.2000", "01.01.2100", "0101", "0101999999")});
    const auto hit = findings(QStringLiteral("0101210000"));
    ASSERT_GE(hit, 1);
    // Whatever other builders contribute stays the same, so losing this member lowers the count by
    // one: with hit 1, miss is 0.
    const auto miss = hit - 1;
    EXPECT_EQ(findings(QStringLiteral("0201100000")), miss);
    // The code's 2022 counterpart is the code itself and is not in the table; the 2017 one,
    // 0101210000, is. The search must therefore go down the chain past the first link.
    CustVars::ArrAllSubstCodes = {Chain("0201100000", "0201100000", "0101210000")};
    EXPECT_EQ(findings(QStringLiteral("0201100000")), hit);
    EXPECT_TRUE(text.contains(QStringLiteral("(через код соответствия <b>0101 21 000 0</b> ТНВЭД-2017)")));
    CustVars::ArrAllSubstCodes.clear();

    // The table still holds the code, so a drop to miss can come only from this check. Replacing
    // it also ends the member's standing as a template member, which is why the lookup below gives
    // null.
    reg.addCheck(d->Check, [](TDateTime, const QString&, acts::CheckOut&) { return false; });
    EXPECT_EQ(reg.templateMember(d->Builder), nullptr);
    EXPECT_EQ(findings(QStringLiteral("0101210000")), miss);
    // The registry is shared by the whole process and the fixture does not reset it, so this line
    // also restores the state for later tests. The same pointer must come back, since d is used
    // again.
    reg.addMember(*d); // the member's own check and builder again
    EXPECT_EQ(reg.templateMember(d->Builder), d);
    EXPECT_EQ(findings(QStringLiteral("0101210000")), hit);
}

// A run keeps what it asked of a member and of its table for the next run: a member whose window
// opens on a day answers from that day on and not the day before, run after run in either order,
// and notes of rows put in place of the table's between runs are the new rows' notes.
TEST_F(ActsTest, AggregatorRunsAfterEachOtherFollowTheDayAndTheTablesRows) {
    acts::Registry& reg = acts::Registry::instance();
    const acts::MemberDescriptor* d = nullptr;
    TDateTime opens = 0;
    for (QStringView name : acts::BuildersOf(acts::ListId::ImportMain)) {
        const acts::MemberDescriptor* m = reg.templateMember(name.toString());
        if (!m || m->Matcher != acts::MatcherKind::Fallback || !m->Exclude.empty() || !m->Variants.empty() ||
            !m->Layout.empty())
            continue;
        // The opening day may come from either window. It qualifies if both windows hold that day
        // and the one examined does not hold the day before, so the member's answer must change
        // exactly there.
        for (const acts::DateWindow* w : {&m->CheckWindow, &m->BuilderWindow}) {
            TDateTime day = 0;
            if (!w->From.isEmpty() && SysUtils::TryStrToDate(w->From, day) &&
                acts::InWindow(m->CheckWindow, day) && acts::InWindow(m->BuilderWindow, day) &&
                !acts::InWindow(*w, day - 1)) {
                d = m;
                opens = day;
            }
        }
        if (d)
            break;
    }
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(acts::GeneratedMember(*d));
    // The row is valid from 1990 to 2100, which leaves the member's window, not the row's dates,
    // to decide between the two days.
    FixtureRows(acts::DescribedTable(d->Table),
                {Row("01.01.1990", "01.01.2100", "0101", "0101999999", QStringLiteral("первая пометка"))});
    const auto textOn = [](TDateTime day) {
        CustVars::DateOfCalc = day;
        return SotFun::GetStringOtherLawInfo(rgtImp, QStringLiteral("0101210000"), QStringLiteral("ИМ"), {},
                                             {}, {}, gisHtmlString);
    };
    const QString first = QStringLiteral("[первая пометка, ") + d->Closing;
    // The day before is asked between two runs on the opening day, and that day is then repeated.
    // An answer kept from the previous run and given without regard to the date would fail one of
    // these.
    EXPECT_TRUE(textOn(opens).contains(first));
    EXPECT_FALSE(textOn(opens - 1).contains(first));
    EXPECT_TRUE(textOn(opens).contains(first));
    EXPECT_TRUE(textOn(opens).contains(first));

    // The second row holds the same code but has no note. It must add no empty entry, so the
    // expected list is still "[вторая пометка, " followed directly by the closing words.
    FixtureRows(acts::DescribedTable(d->Table),
                {Row("01.01.1990", "01.01.2100", "0101", "0101999999", QStringLiteral("вторая пометка")),
                 Row("01.01.1990", "01.01.2100", "0101", "0101999999")});
    // The day is the same as in the last run, so the rows are the one thing that changed. Notes
    // kept by day or by code alone would bring back the first text.
    const QString text = textOn(opens);
    EXPECT_FALSE(text.contains(first));
    EXPECT_TRUE(text.contains(QStringLiteral("[вторая пометка, ") + d->Closing));
}
