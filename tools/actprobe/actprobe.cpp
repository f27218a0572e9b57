// Prints what the legal-act engine says about a goods code: the aggregator's text (or one
// builder's) and then one JSON object per record of the act-information list; with --check, one
// check's answer and out-values as JSON. --subst gives the code a one-entry substitution chain and
// --origin also sets the goods card's origin country. With --coverage it lists the aggregator
// entries whose builder is not built yet, members marked own without code, members no list names,
// and per table of every kind the rows held (full, and with an unknown note) against the rows named.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "acts/ActRegistry.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <map>
#include <set>

using namespace CustType;

namespace {

// A name's position in these arrays is the numeric value of its enumerator, because names() casts
// the index to the set's value type. A new enumerator needs its name at the same position, or the
// JSON labels the sets wrongly.
const char* const kRegimNames[] = {"rtImp", "rtExp", "rtTr", "rtNotDef"};
const char* const kPayNames[] = {"PayNotDef", "Pay10", "Pay20", "Pay27", "Pay29",
                                 "Pay43",     "Pay46", "Pay76", "Pay79", "PayETP"};
const char* const kSpecialNames[] = {"stNotDef",
                                     "stLgota",
                                     "stLgotaOrg",
                                     "stLgotaExp",
                                     "stLgotaImp",
                                     "stLgotaImpOrg",
                                     "stLgotaExpOrg",
                                     "stZero20",
                                     "stZero20Imp",
                                     "stZero20Exp",
                                     "stZapret",
                                     "stZapretExp",
                                     "stZapretImp",
                                     "stZapretCancel",
                                     "stRazr",
                                     "stRazrExp",
                                     "stRazrImp",
                                     "stNoRazr",
                                     "stNoRazrExp",
                                     "stNoRazrImp",
                                     "stLicense",
                                     "stLicenseImp",
                                     "stLicenseExp",
                                     "stLicenseTr",
                                     "stSpecialImp",
                                     "stSpecialEx",
                                     "stSpecial",
                                     "stAddPay",
                                     "stSbor",
                                     "stSborExp",
                                     "stSborImp",
                                     "stSertif",
                                     "stSertifExp",
                                     "stSertifImp",
                                     "stMayBe",
                                     "stMayBeZapret",
                                     "stMayBeLgota",
                                     "stMayBeLgotaImp",
                                     "stMayBeLgotaExp",
                                     "stMayBeLgotaOrg",
                                     "stMayBeGDTarifLgota",
                                     "stMayBeAIRTarifLgota",
                                     "stLocalize",
                                     "stAvtoTarifLgota",
                                     "stGDTarifLgota",
                                     "stAIRTarifLgota",
                                     "stVEDInteres",
                                     "stOtsrochka",
                                     "stOtsrochkaImp",
                                     "stOtsrochkaExp",
                                     "stMark",
                                     "stMarkImp",
                                     "stMarkExp",
                                     "stIzjtie",
                                     "stIzjtieImp",
                                     "stIzjtieExp"};
// Compares only the count: a name forgotten when the enum grows stops the build, but two swapped
// names still pass.
static_assert(std::size(kSpecialNames) == SpecialTypeCount, "one name per kind of effect");

// Walks the name array rather than the set, so the result follows enumerator order and an empty
// set gives an empty array. For a set holding the values 0 and 2, kRegimNames gives rtImp and
// rtTr. A set value of N or above has no name and is left out.
template <class Set, std::size_t N> QJsonArray names(const Set& set, const char* const (&all)[N]) {
    QJsonArray out;
    for (std::size_t i = 0; i < N; ++i)
        if (set.contains(static_cast<typename Set::value_type>(i)))
            out.append(QString::fromLatin1(all[i]));
    return out;
}

// Each key is written even when its value is empty, so records can be compared field by field.
// QJsonObject sorts its keys, so the order of the insert calls does not show in the output.
QJsonObject toJson(const TTnvedCodeInfoRec& r) {
    QJsonObject o;
    o.insert(QStringLiteral("Kod"), r.Kod);
    o.insert(QStringLiteral("RegimTypeSet"), names(r.RegimTypeSet, kRegimNames));
    o.insert(QStringLiteral("SpecialTypeSet"), names(r.SpecialTypeSet, kSpecialNames));
    o.insert(QStringLiteral("PayNoSet"), names(r.PayNoSet, kPayNames));
    const std::pair<const char*, const QString*> texts[] = {{"DocType", &r.DocType},
                                                            {"DocNo", &r.DocNo},
                                                            {"DocDate", &r.DocDate},
                                                            {"DocTitle", &r.DocTitle},
                                                            {"MuNo", &r.MuNo},
                                                            {"MuDate", &r.MuDate},
                                                            {"DocBaseType", &r.DocBaseType},
                                                            {"DocBaseNo", &r.DocBaseNo},
                                                            {"DocBaseDate", &r.DocBaseDate},
                                                            {"DocBaseTitle", &r.DocBaseTitle},
                                                            {"DocRef", &r.DocRef},
                                                            {"DocBaseRef", &r.DocBaseRef},
                                                            {"InfoStr", &r.InfoStr},
                                                            {"G44DocName", &r.G44DocName},
                                                            {"Preference", &r.Preference},
                                                            {"G44Note", &r.G44Note}};
    for (const auto& [k, v] : texts)
        o.insert(QString::fromLatin1(k), *v);
    o.insert(QStringLiteral("UseLgota"), r.UseLgota);
    o.insert(QStringLiteral("CalcLgotaPay"), r.CalcLgotaPay);
    o.insert(QStringLiteral("FillG44Det"), r.FillG44Det);
    return o;
}

// Compares the engine's own lists with one another. The return value is 0 whatever gaps are found,
// so a script has to read the printed counts.
int coverage(QTextStream& out) {
    const auto missing = acts::MissingAggregatorEntries();
    out << "Aggregator entries without a builder: " << missing.size() << " of "
        << acts::AggregatorEntries().size() << "\n";
    for (const auto& e : missing)
        out << "  " << e.Block << " " << e.Position << " " << e.Builder << "\n";

    // The build refuses both of these; a program built from other data would show them here.
    const acts::Registry& reg = acts::Registry::instance();
    std::set<QString> listed;
    for (const auto& e : acts::AggregatorEntries())
        listed.insert(e.Builder);
    QStringList ownWithoutCode;
    QStringList unlisted;
    // The two tests are independent, so a member may land in both lists. For an Own member a
    // registered check or a registered builder is enough.
    for (const acts::MemberDescriptor& d : acts::AllMembers()) {
        if (d.Matcher == acts::MatcherKind::Own && !reg.check(d.Check) && !reg.builder(d.Builder))
            ownWithoutCode << d.Builder;
        if (!listed.count(d.Builder))
            unlisted << d.Builder + (d.Direct ? QStringLiteral(" (called directly)") : QString());
    }
    out << "Members marked own without code: " << ownWithoutCode.size() << "\n";
    for (const QString& b : ownWithoutCode)
        out << "  " << b << "\n";
    out << "Members that no aggregator list names: " << unlisted.size() << "\n";
    for (const QString& b : unlisted)
        out << "  " << b << "\n";

    // Per table of every kind: the rows the act names, the rows known from it (held or left out), the rows
    // held (in full + with an unknown note), and each known row left out with the field it lacks.
    struct Sum {
        // stated is held plus leftOut, and unknown is a part of held, not an addition to it. With
        // 10 rows held, 3 of them with an unknown note, and 2 left out, the line reads stated 12,
        // held 10 (7 in full + 3 with an unknown note), left out 2.
        int named = 0, stated = 0, held = 0, unknown = 0, leftOut = 0;
        void add(int n, int s, int h, int u, int l) {
            named += n;
            stated += s;
            held += h;
            unknown += u;
            leftOut += l;
        }
    };
    const auto line = [&out](const Sum& s) {
        out << "named " << s.named << ", stated " << s.stated << ", held " << s.held << " ("
            << s.held - s.unknown << " in full + " << s.unknown << " with an unknown note), left out "
            << s.leftOut << "\n";
    };
    std::map<QString, Sum> byKind;
    std::map<QString, std::pair<int, Sum>> byFolder; // tables and their sums, by the folder of their files
    Sum all;
    out << "Tables (kind name: rows named, stated, held, stated but left out):\n";
    for (const auto& t : acts::AllTables()) {
        Sum one;
        // one starts at zero, so add() just fills it. The five int arguments go by position, and a
        // swap would compile and spoil each total below.
        one.add(t.NamedRows, t.heldRows() + t.leftOutRows(), t.heldRows(), t.noteUnknownRows(),
                t.leftOutRows());
        out << "  " << tables::KindName(t.Kind).toString() << " " << t.Name << ": ";
        line(one);
        for (const tables::LeftOutRows& l : t.leftOut())
            out << "    left out" << (l.Count > 1 ? QStringLiteral(" (%1 rows)").arg(l.Count) : QString())
                << ": " << l.Rows.toString() << "; missing: " << l.Missing.toString() << "\n";
        const QString file = t.Source->File.toString();
        // The folder is the path up to its last slash: a/b/c.cpp gives a/b. Without a slash
        // lastIndexOf() gives -1 and left(-1) returns the whole string, so the file name becomes
        // its own key. A new map entry starts with a count of 0 and zero sums.
        auto& folder = byFolder[file.left(file.lastIndexOf(u'/'))];
        ++folder.first;
        // The same figures go to three totals, so the kinds together and the folders together both
        // add up to the last line.
        for (Sum* s : {&byKind[tables::KindName(t.Kind).toString()], &folder.second, &all})
            s->add(one.named, one.stated, one.held, one.unknown, one.leftOut);
    }
    // std::map iterates in key order, so the report does not depend on the order of AllTables().
    for (const auto& [kind, s] : byKind) {
        out << "Kind " << kind << ": ";
        line(s);
    }
    for (const auto& [folder, s] : byFolder) {
        out << "Folder " << folder << " (" << s.first << " tables): ";
        line(s.second);
    }
    out << "All tables (" << acts::AllTables().size() << "): ";
    line(all);
    return 0;
}

} // namespace

// The options first set up the session (date, substitution chain, origin), and only then does one
// of three ways run: a single check, a single builder or the aggregator. --check is tested first,
// so it wins over --builder. Bad arguments found here give exit status 2 and a message on stderr;
// 0 means that the query ran, not that an act was found.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Prints the legal acts that touch a goods code."));
    p.addHelpOption();
    const QCommandLineOption code(QStringLiteral("code"), QStringLiteral("Goods code."),
                                  QStringLiteral("code"));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("Calculation date, dd.mm.yyyy."),
                                  QStringLiteral("date"));
    // The default makes p.value(regime) return imp when the option is absent, so the test of
    // allowed words passes; --form has html for the same reason. Options without a default read as
    // an empty string.
    const QCommandLineOption regime(QStringLiteral("regime"), QStringLiteral("imp, exp, tr or all."),
                                    QStringLiteral("regime"), QStringLiteral("imp"));
    const QCommandLineOption form(QStringLiteral("form"), QStringLiteral("none, card, text or html."),
                                  QStringLiteral("form"), QStringLiteral("html"));
    const QCommandLineOption g1(QStringLiteral("g1"), QStringLiteral("Direction letters of box 1."),
                                QStringLiteral("letters"));
    const QCommandLineOption trade(QStringLiteral("trade"), QStringLiteral("Trading country."),
                                   QStringLiteral("country"));
    const QCommandLineOption origin(QStringLiteral("origin"), QStringLiteral("Country of origin."),
                                    QStringLiteral("country"));
    const QCommandLineOption send(QStringLiteral("send"), QStringLiteral("Country of dispatch."),
                                  QStringLiteral("country"));
    const QCommandLineOption builder(QStringLiteral("builder"),
                                     QStringLiteral("Run this builder instead of the aggregator."),
                                     QStringLiteral("name"));
    const QCommandLineOption checkName(
        QStringLiteral("check"),
        QStringLiteral("Run this check and print its answer and out-values as JSON."),
        QStringLiteral("name"));
    const QCommandLineOption subst(
        QStringLiteral("subst"),
        QStringLiteral("A one-entry substitution chain for the code: [2022:|2017:|2012:]CODE."),
        QStringLiteral("code"));
    const QCommandLineOption cover(QStringLiteral("coverage"),
                                   QStringLiteral("List the builders and table rows still missing."));
    p.addOptions({code, date, regime, form, g1, trade, origin, send, builder, checkName, subst, cover});
    p.process(app);

    // Separate streams keep error messages out of the results. Both are buffered and flushed on
    // destruction, so main is left by return, not by exit().
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Comes before the --code test because coverage() needs neither a code nor a session.
    if (p.isSet(cover))
        return coverage(out);

    if (!p.isSet(code)) {
        err << "actprobe: --code is required\n";
        return 2;
    }
    // The probe is one calculation session.
    const CalcContext::TSession probe(CalcContext::TSession::TEnd::Keep);
    // An unreadable date stops the run instead of letting it go on with the 0 that d starts with.
    if (p.isSet(date)) {
        TDateTime d = 0;
        if (!SysUtils::TryStrToDate(p.value(date), d)) {
            err << "actprobe: the date must be written dd.mm.yyyy\n";
            return 2;
        }
        CalcContext::SetDate(d);
    } else {
        CalcContext::SetDate(SysUtils::Date());
    }
    const QMap<QString, TTypeGoodInfoString> forms = {{QStringLiteral("none"), gisNone},
                                                      {QStringLiteral("card"), gisGoodInfoTEdit},
                                                      {QStringLiteral("text"), gisTextString},
                                                      {QStringLiteral("html"), gisHtmlString}};
    const QMap<QString, TRegimType> regimes = {{QStringLiteral("imp"), rgtImp},
                                               {QStringLiteral("exp"), rgtExp},
                                               {QStringLiteral("tr"), rgtTr},
                                               {QStringLiteral("all"), rgtAll}};
    // Must precede the forms.value() and regimes.value() calls: QMap::value() returns a
    // default-constructed value for an unknown key, so a misspelt word would silently run as
    // something else. Keys are case-sensitive, so HTML is refused. The test applies to --check
    // too, although that branch uses neither option.
    if (!forms.contains(p.value(form)) || !regimes.contains(p.value(regime))) {
        err << "actprobe: --form takes none, card, text or html; --regime takes imp, exp, tr or all\n";
        return 2;
    }

    if (p.isSet(subst)) {
        // The chain the goods card would have built for the code: one entry.
        const QString v = p.value(subst);
        // Only the first colon divides: 2017:1234 gives edition 2017 and code 1234, while plain
        // 1234 is taken as a 2022 code. With a leading colon the edition is empty and ends in the
        // error branch.
        const QString edition = v.contains(u':') ? v.section(u':', 0, 0) : QStringLiteral("2022");
        const QString sc = v.contains(u':') ? v.section(u':', 1) : v;
        TAllSubstCodesRec e;
        // Cod2025 and Cod2022 both start as the given code, and the edition decides what changes.
        // For code A, 2022:B turns only Cod2022 into B; 2017:B keeps both at A and sets Cod2017 to
        // B; 2012:B does the same and sets Cod2012 to B as well.
        e.Cod2025 = p.value(code);
        e.Cod2022 = p.value(code);
        if (edition == QLatin1String("2022")) {
            e.Cod2022 = sc;
        } else if (edition == QLatin1String("2017")) {
            e.Cod2017 = sc;
        } else if (edition == QLatin1String("2012")) {
            e.Cod2017 = sc; // a 2012 code stands only beside a 2017 one
            e.Cod2012 = sc;
        } else {
            err << "actprobe: --subst takes CODE, 2022:CODE, 2017:CODE or 2012:CODE\n";
            return 2;
        }
        CustVars::ArrAllSubstCodes = {e};
    }
    // CallCheck() takes no country argument, so for --check the origin goes in only through this
    // record; the other two ways also get it as an argument. Without --origin the record is left
    // as it is.
    if (p.isSet(origin))
        CustVars::CountryOrRec.Kod = p.value(origin);

    if (p.isSet(checkName)) {
        const QString name = p.value(checkName);
        // A misspelt name ends here with status 2, so it cannot be mistaken for a check that
        // answered false.
        if (!acts::Registry::instance().check(name)) {
            err << "actprobe: no check named " << name << "\n";
            return 2;
        }
        acts::CheckOut o;
        // A false answer is still a successful run, with status 0 and the out-values printed all
        // the same. --regime, --form, --g1, --trade and --send are not passed on in this branch.
        const bool result = acts::CallCheck(name, CustVars::DateOfCalc, p.value(code), o);
        QJsonObject j;
        j.insert(QStringLiteral("check"), name);
        j.insert(QStringLiteral("result"), result);
        j.insert(QStringLiteral("SubstCode"), o.SubstCode);
        j.insert(QStringLiteral("SubstTnved"), o.SubstTnved);
        j.insert(QStringLiteral("Prim"), o.Prim);
        j.insert(QStringLiteral("StartDate"), o.StartDate);
        j.insert(QStringLiteral("EndDate"), o.EndDate);
        j.insert(QStringLiteral("Flag"), o.Flag);
        out << QJsonDocument(j).toJson(QJsonDocument::Compact) << "\n";
        return 0;
    }

    QString text;
    // Empties the act list before the builder or the aggregator runs, so that the records printed
    // at the end belong to this call.
    CalcContext::SetActs({});
    if (p.isSet(builder)) {
        const QString name = p.value(builder);
        if (!acts::Registry::instance().builder(name)) {
            err << "actprobe: no builder named " << name << "\n";
            return 2;
        }
        // The options are written after SessionContext() has made the context, so they win over
        // whatever it put in these four fields, and an omitted option writes an empty string.
        // --regime is not used in this branch.
        acts::BuildContext ctx = acts::SessionContext(p.value(code), forms.value(p.value(form)));
        ctx.G1Name = p.value(g1);
        ctx.TradeCountryKod = p.value(trade);
        ctx.OrCountryKod = p.value(origin);
        ctx.SendCountryKod = p.value(send);
        text = acts::CallBuilder(name, ctx);
    } else {
        // The code, box 1 letters, trading country, origin and dispatch country are five strings
        // told apart by position alone, so a swap would compile.
        text = SotFun::GetStringOtherLawInfo(regimes.value(p.value(regime)), p.value(code), p.value(g1),
                                             p.value(trade), p.value(origin), p.value(send),
                                             forms.value(p.value(form)));
    }
    // The text comes first and may take several lines; the records follow, one compact object to a
    // line. The list is read only after the call above, which is what fills it.
    out << text << "\n";
    for (const auto& rec : CustVars::ArrTnvedCodeInfoRec)
        out << QJsonDocument(toJson(rec)).toJson(QJsonDocument::Compact) << "\n";
    return 0;
}
