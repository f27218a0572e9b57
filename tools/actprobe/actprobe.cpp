// Prints what the legal-act engine says about a goods code: the aggregator's text (or one
// builder's) and then one JSON object per record of the act-information list. With --coverage it
// lists the aggregator entries whose builder is not built yet and, per act table, the rows held
// against the rows the act names.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "acts/ActRegistry.h"
#include "foundation/CustVars.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace CustType;

namespace {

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
static_assert(std::size(kSpecialNames) == SpecialTypeCount, "one name per kind of effect");

template <class Set, std::size_t N> QJsonArray names(const Set& set, const char* const (&all)[N]) {
    QJsonArray out;
    for (std::size_t i = 0; i < N; ++i)
        if (set.contains(static_cast<typename Set::value_type>(i)))
            out.append(QString::fromLatin1(all[i]));
    return out;
}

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

int coverage(QTextStream& out) {
    const auto missing = acts::MissingAggregatorEntries();
    out << "Aggregator entries without a builder: " << missing.size() << " of "
        << acts::AggregatorEntries().size() << "\n";
    for (const auto& e : missing)
        out << "  " << e.Block << " " << e.Position << " " << e.Builder << "\n";
    int held = 0;
    int named = 0;
    out << "Act tables, rows held / rows named:\n";
    for (const auto& t : acts::AllTables()) {
        out << "  " << t.Name << " " << t.heldRows() << " / " << t.NamedRows << "\n";
        held += t.heldRows();
        named += t.NamedRows;
    }
    out << "All tables: " << held << " / " << named << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Prints the legal acts that touch a goods code."));
    p.addHelpOption();
    const QCommandLineOption code(QStringLiteral("code"), QStringLiteral("Goods code."),
                                  QStringLiteral("code"));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("Calculation date, dd.mm.yyyy."),
                                  QStringLiteral("date"));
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
    const QCommandLineOption cover(QStringLiteral("coverage"),
                                   QStringLiteral("List the builders and table rows still missing."));
    p.addOptions({code, date, regime, form, g1, trade, origin, send, builder, cover});
    p.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (p.isSet(cover))
        return coverage(out);

    if (!p.isSet(code)) {
        err << "actprobe: --code is required\n";
        return 2;
    }
    if (p.isSet(date)) {
        TDateTime d = 0;
        if (!SysUtils::TryStrToDate(p.value(date), d)) {
            err << "actprobe: the date must be written dd.mm.yyyy\n";
            return 2;
        }
        CustVars::DateOfCalc = d;
    } else {
        CustVars::DateOfCalc = SysUtils::Date();
    }
    const QMap<QString, TTypeGoodInfoString> forms = {{QStringLiteral("none"), gisNone},
                                                      {QStringLiteral("card"), gisGoodInfoTEdit},
                                                      {QStringLiteral("text"), gisTextString},
                                                      {QStringLiteral("html"), gisHtmlString}};
    const QMap<QString, TRegimType> regimes = {{QStringLiteral("imp"), rgtImp},
                                               {QStringLiteral("exp"), rgtExp},
                                               {QStringLiteral("tr"), rgtTr},
                                               {QStringLiteral("all"), rgtAll}};
    if (!forms.contains(p.value(form)) || !regimes.contains(p.value(regime))) {
        err << "actprobe: --form takes none, card, text or html; --regime takes imp, exp, tr or all\n";
        return 2;
    }

    QString text;
    CustVars::ArrTnvedCodeInfoRec.clear();
    if (p.isSet(builder)) {
        const QString name = p.value(builder);
        if (!acts::Registry::instance().builder(name)) {
            err << "actprobe: no builder named " << name << "\n";
            return 2;
        }
        acts::BuildContext ctx;
        ctx.GoodKod = p.value(code);
        ctx.TypeRetInfo = forms.value(p.value(form));
        ctx.G1Name = p.value(g1);
        ctx.TradeCountryKod = p.value(trade);
        ctx.OrCountryKod = p.value(origin);
        ctx.SendCountryKod = p.value(send);
        text = acts::CallBuilder(name, ctx);
    } else {
        text = SotFun::GetStringOtherLawInfo(regimes.value(p.value(regime)), p.value(code), p.value(g1),
                                             p.value(trade), p.value(origin), p.value(send),
                                             forms.value(p.value(form)));
    }
    out << text << "\n";
    for (const auto& rec : CustVars::ArrTnvedCodeInfoRec)
        out << QJsonDocument(toJson(rec)).toJson(QJsonDocument::Compact) << "\n";
    return 0;
}
