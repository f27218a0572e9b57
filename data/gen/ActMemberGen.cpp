// The "acts" verb of datagen: turns the act member descriptors and the aggregator's call lists into
// C++ sources:
//   datagen acts <kinds.json> <aggregator.json> <out-dir> --tables <files...> --members <files...>
//                --sources <acts sources...>
// writes <out-dir>/ActLists.cpp (the lists and AllMembers) and one <out-dir>/ActMembers_<name>.cpp
// per member file <name>.json, so the catalogues compile in parallel and a change to one catalogue
// rewrites (and recompiles) only its own piece.
// The descriptors are checked strictly against the tables (which must exist and be of a kind the
// matcher reads), against the aggregator's lists (a builder that no list names and that is not
// marked direct is a likely misspelling) and against the acts sources (an "own" member needs code
// that registers its check or builder; code may register no builder that no descriptor describes).

#include "DataGen.h"
#include "GenSupport.h"
#include "Schema.h"
#include "TableFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace gen;

namespace {

const QStringList kListNames = {
    QStringLiteral("import"), QStringLiteral("import may-relate"),  QStringLiteral("import of interest"),
    QStringLiteral("export"), QStringLiteral("export of interest"), QStringLiteral("transit")};

const QStringList kRecordTexts = {
    QStringLiteral("DocType"),      QStringLiteral("DocNo"),     QStringLiteral("DocDate"),
    QStringLiteral("DocTitle"),     QStringLiteral("MuNo"),      QStringLiteral("MuDate"),
    QStringLiteral("DocBaseType"),  QStringLiteral("DocBaseNo"), QStringLiteral("DocBaseDate"),
    QStringLiteral("DocBaseTitle"), QStringLiteral("DocRef"),    QStringLiteral("DocBaseRef"),
    QStringLiteral("G44DocName")};

const QStringList kMemberKeys = {
    QStringLiteral("builder"),  QStringLiteral("check"),        QStringLiteral("table"),
    QStringLiteral("matcher"),  QStringLiteral("check_window"), QStringLiteral("builder_window"),
    QStringLiteral("lead_in"),  QStringLiteral("closing"),      QStringLiteral("text"),
    QStringLiteral("record"),   QStringLiteral("variants"),     QStringLiteral("note"),
    QStringLiteral("layout"),   QStringLiteral("fixed"),        QStringLiteral("no_prefix"),
    QStringLiteral("no_notes"), QStringLiteral("flag_text"),    QStringLiteral("no_check"),
    QStringLiteral("codes"),    QStringLiteral("prefixes"),     QStringLiteral("exclude"),
    QStringLiteral("direct"),   QStringLiteral("entry_check"),  QStringLiteral("entry_builder")};

const std::map<QString, QString> kMatchers = {
    {QStringLiteral("fallback"), QStringLiteral("Fallback")},
    {QStringLiteral("exact"), QStringLiteral("Exact")},
    {QStringLiteral("flag"), QStringLiteral("Flag")},
    {QStringLiteral("first"), QStringLiteral("First")},
    {QStringLiteral("undated_first"), QStringLiteral("UndatedFirst")},
    {QStringLiteral("codes"), QStringLiteral("Codes")},
    {QStringLiteral("prefixes"), QStringLiteral("Prefixes")},
    {QStringLiteral("own"), QStringLiteral("Own")}};

// The table kinds each table matcher reads.
const std::map<QString, QStringList> kMatcherKinds = {
    {QStringLiteral("fallback"), {QStringLiteral("dated")}},
    {QStringLiteral("exact"), {QStringLiteral("dated")}},
    {QStringLiteral("flag"), {QStringLiteral("flag")}},
    {QStringLiteral("first"),
     {QStringLiteral("dated"), QStringLiteral("rate_pp393"), QStringLiteral("rate_mkrvto")}},
    {QStringLiteral("undated_first"), {QStringLiteral("codes"), QStringLiteral("codes_prim")}}};
const QStringList kExcludeKinds = {QStringLiteral("dated"), QStringLiteral("codes"),
                                   QStringLiteral("codes_prim")};

const std::map<QString, QString> kSlots = {{QStringLiteral("lead_in"), QStringLiteral("LeadIn")},
                                           {QStringLiteral("subst"), QStringLiteral("Subst")},
                                           {QStringLiteral("subst_trim"), QStringLiteral("SubstTrim")},
                                           {QStringLiteral("notes"), QStringLiteral("Notes")},
                                           {QStringLiteral("prim"), QStringLiteral("Prim")},
                                           {QStringLiteral("start_date"), QStringLiteral("StartDate")},
                                           {QStringLiteral("end_date"), QStringLiteral("EndDate")},
                                           {QStringLiteral("flag"), QStringLiteral("Flag")},
                                           {QStringLiteral("text"), QStringLiteral("Text")}};

struct Out {
    QString arrays; // namespace-scope arrays the descriptors point into
    int next = 0;
    QString name(const QString& prefix) { return prefix + QString::number(next++); }
};

QString setOf(const QString& where, const QJsonObject& o, const QString& key, const QString& type,
              const QString& prefix) {
    const QJsonValue v = o.value(key);
    if (!v.isUndefined() && !v.isArray())
        fail(where, QStringLiteral("\"%1\" is not a list").arg(key));
    QStringList items;
    for (const QJsonValue& e : v.toArray()) {
        const QString name = e.toString();
        if (!e.isString() || !isIdentifier(name) || !name.startsWith(prefix))
            fail(where, QStringLiteral("\"%1\" holds a bad enumerator").arg(key));
        items << QStringLiteral("CustType::") + name;
    }
    return QStringLiteral("CustType::%1{%2}").arg(type, items.join(QStringLiteral(", ")));
}

QString window(const QString& where, const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return QStringLiteral("{}");
    if (!v.isObject())
        fail(where, QStringLiteral("\"%1\" is not an object").arg(key));
    const QJsonObject w = v.toObject();
    onlyKeys(where + u'/' + key, w, {QStringLiteral("from"), QStringLiteral("before")});
    const QString from = str(where, w, QStringLiteral("from"));
    const QString before = str(where, w, QStringLiteral("before"));
    for (const QString& d : {from, before})
        if (!d.isEmpty() && !isDate(d))
            fail(where, QStringLiteral("\"%1\" holds a date not written dd.mm.yyyy").arg(key));
    return QStringLiteral("{%1, %2}").arg(qlit(from), qlit(before));
}

QString record(const QString& where, const QJsonObject& r) {
    QStringList allowed = kRecordTexts;
    allowed << QStringLiteral("regimes") << QStringLiteral("effects") << QStringLiteral("payments")
            << QStringLiteral("kod_left_empty");
    onlyKeys(where, r, allowed);
    QStringList parts;
    parts << setOf(where, r, QStringLiteral("regimes"), QStringLiteral("TRegimTypeSet"), QStringLiteral("rt"))
          << setOf(where, r, QStringLiteral("effects"), QStringLiteral("TSpecialTypeSet"),
                   QStringLiteral("st"))
          << setOf(where, r, QStringLiteral("payments"), QStringLiteral("TPayNoSet"), QStringLiteral("Pay"));
    for (const QString& k : kRecordTexts)
        parts << qlit(str(where, r, k));
    parts << (flag(where, r, QStringLiteral("kod_left_empty")) ? QStringLiteral("true")
                                                               : QStringLiteral("false"));
    return QStringLiteral("acts::RecordConst{") + parts.join(QStringLiteral(",\n        ")) + u'}';
}

// Code items: "8703210000" (one code) or ["8703", "8703999999"] (a range).
QString codeRanges(const QString& where, const QJsonValue& v, const QString& key, Out& out) {
    if (!v.isArray() || v.toArray().isEmpty())
        fail(where, QStringLiteral("\"%1\" must be a list of codes and [min, max] ranges").arg(key));
    QStringList items;
    for (const QJsonValue& e : v.toArray()) {
        QString mn, mx;
        if (e.isString()) {
            mn = mx = e.toString();
        } else if (e.isArray() && e.toArray().size() == 2 && e.toArray()[0].isString() &&
                   e.toArray()[1].isString()) {
            mn = e.toArray()[0].toString();
            mx = e.toArray()[1].toString();
        } else {
            fail(where, QStringLiteral("\"%1\" holds an item that is neither a code nor a [min, max] range")
                            .arg(key));
        }
        if (mn.isEmpty() || mx.isEmpty() || mn > mx)
            fail(where, QStringLiteral("\"%1\" holds an empty code or a range whose end lies below its start")
                            .arg(key));
        items << QStringLiteral("{%1, %2}").arg(qlit(mn), qlit(mx));
    }
    const QString name = out.name(QStringLiteral("codes_"));
    out.arrays +=
        QStringLiteral("const acts::CodeRange %1[] = {%2};\n").arg(name, items.join(QStringLiteral(", ")));
    return name;
}

QString prefixList(const QString& where, const QJsonValue& v, const QString& key, Out& out) {
    if (!v.isArray() || v.toArray().isEmpty())
        fail(where, QStringLiteral("\"%1\" must be a list of prefixes").arg(key));
    static const QRegularExpression re(QStringLiteral("^(\\d\\d|\\d\\d\\d\\d)$"));
    QStringList items;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString() || !re.match(e.toString()).hasMatch())
            fail(where,
                 QStringLiteral("\"%1\" holds an item that is not a prefix of 2 or 4 digits").arg(key));
        items << qlit(e.toString());
    }
    const QString name = out.name(QStringLiteral("prefixes_"));
    out.arrays += QStringLiteral("const QString %1[] = {%2};\n").arg(name, items.join(QStringLiteral(", ")));
    return name;
}

// The layout of a member or variant: "layout", or the default changed by the shortcuts. Returns
// the array name, or "{}" for the default layout; usesFlag tells whether the flag slot appears.
QString layout(const QString& where, const QJsonObject& o, Out& out, bool& given, bool& usesFlag) {
    const bool fixed = flag(where, o, QStringLiteral("fixed"));
    const bool noPrefix = flag(where, o, QStringLiteral("no_prefix"));
    const bool noNotes = flag(where, o, QStringLiteral("no_notes"));
    const QJsonValue v = o.value(QStringLiteral("layout"));
    given = fixed || noPrefix || noNotes || !v.isUndefined();
    if (!given)
        return QStringLiteral("{}");
    QStringList items;
    if (!v.isUndefined()) {
        if (fixed || noPrefix || noNotes)
            fail(where,
                 QStringLiteral("\"layout\" stands alone: fixed, no_prefix and no_notes change the default"));
        if (!v.isArray() || v.toArray().isEmpty())
            fail(where, QStringLiteral("\"layout\" must be a list of slots and {\"text\": ...} literals"));
        for (const QJsonValue& e : v.toArray()) {
            if (e.isString()) {
                const auto it = kSlots.find(e.toString());
                if (it == kSlots.end())
                    fail(where, QStringLiteral("\"layout\" names the unknown slot \"%1\"").arg(e.toString()));
                usesFlag = usesFlag || e.toString() == QLatin1String("flag");
                items << QStringLiteral("{acts::Slot::%1, {}}").arg(it->second);
            } else if (e.isObject() && e.toObject().size() == 1 &&
                       e.toObject().contains(QStringLiteral("text"))) {
                items << QStringLiteral("{acts::Slot::Literal, %1}")
                             .arg(qlit(pieces(where, e.toObject().value(QStringLiteral("text")),
                                              QStringLiteral("text"))));
            } else if (e.isObject() && e.toObject().size() == 1 &&
                       e.toObject().contains(QStringLiteral("const"))) {
                // "Name" is a constant of CustConst, "UComVar.Name" one of the program's contact values.
                // The text is read when a finding is built, never while the program starts.
                QString c = e.toObject().value(QStringLiteral("const")).toString();
                QString unit = QStringLiteral("CustConst");
                if (c.startsWith(QLatin1String("UComVar."))) {
                    unit = QStringLiteral("UComVar");
                    c = c.mid(8);
                }
                if (!isIdentifier(c))
                    fail(where, QStringLiteral("\"const\" must name a program constant"));
                items << QStringLiteral("{acts::Slot::Const, {}, &%1::%2}").arg(unit, c);
            } else {
                fail(where,
                     QStringLiteral("a layout item is a slot name, {\"text\": ...} or {\"const\": ...}"));
            }
        }
    } else if (fixed) {
        if (noPrefix || noNotes)
            fail(where, QStringLiteral("\"fixed\" already leaves out the prefix and the notes"));
        items << QStringLiteral("{acts::Slot::Text, {}}");
    } else {
        items << QStringLiteral("{acts::Slot::LeadIn, {}}");
        if (!noPrefix)
            items << QStringLiteral("{acts::Slot::Subst, {}}");
        if (!noNotes)
            items << QStringLiteral("{acts::Slot::Notes, {}}");
        items << QStringLiteral("{acts::Slot::Text, {}}");
    }
    const QString name = out.name(QStringLiteral("layout_"));
    out.arrays +=
        QStringLiteral("const acts::LayoutItem %1[] = {%2};\n").arg(name, items.join(QStringLiteral(", ")));
    return name;
}

struct Context {
    std::map<QString, TableFile> tables;
    std::set<QString> listed;     // builders named by an aggregator list
    std::set<QString> codeChecks; // names registered in code
    std::set<QString> describedChecks;
    QString entryDecls; // the typed entry points other subsystems call, declared and defined
    QString entryDefs;
    std::set<QString> codeBuilders;
    std::map<QString, QString> codeBuilderWhere; // builder or departure name -> source file
};

const TableFile& tableOf(const QString& where, const Context& ctx, const QString& name) {
    const auto it = ctx.tables.find(name);
    if (it == ctx.tables.end())
        fail(where, QStringLiteral("the table %1 has no data file").arg(name));
    return it->second;
}

QString member(const QString& where, const QJsonObject& defaults, const QJsonObject& own, Context& ctx,
               Out& out, std::set<QString>& builders) {
    onlyKeys(where, own, kMemberKeys);
    // Defaults first; a member's key replaces the default, "record" merges key by key.
    QJsonObject m = defaults;
    for (auto it = own.begin(); it != own.end(); ++it) {
        if (it.key() == QLatin1String("record") && m.value(QStringLiteral("record")).isObject() &&
            it.value().isObject()) {
            QJsonObject r = m.value(QStringLiteral("record")).toObject();
            const QJsonObject mine = it.value().toObject();
            for (auto k = mine.begin(); k != mine.end(); ++k)
                r.insert(k.key(), k.value());
            m.insert(QStringLiteral("record"), r);
        } else {
            m.insert(it.key(), it.value());
        }
    }

    const QString builder = str(where, m, QStringLiteral("builder"), true);
    if (!isIdentifier(builder))
        fail(where, QStringLiteral("the builder name is not a name"));
    if (!builders.insert(builder).second)
        fail(where, QStringLiteral("the builder %1 is described twice").arg(builder));
    const bool noCheck = flag(where, m, QStringLiteral("no_check"));
    const QString check = str(where, m, QStringLiteral("check"), !noCheck);
    if (noCheck && m.contains(QStringLiteral("check")))
        fail(where, QStringLiteral("a member with no_check names no check"));
    const QString matcher = str(where, m, QStringLiteral("matcher"), true);
    if (!kMatchers.count(matcher))
        fail(where,
             QStringLiteral("matcher must be one of fallback, exact, flag, first, undated_first, codes, "
                            "prefixes, own"));
    const bool own_ = matcher == QLatin1String("own");
    // An own member whose builder is code may name no check ("check": "").
    if (!noCheck && !(own_ && check.isEmpty()) && !isIdentifier(check))
        fail(where, QStringLiteral("the check name is not a name"));
    if (own_ && noCheck)
        fail(where, QStringLiteral("an own member has its check in code; no_check does not fit it"));
    const bool direct = flag(where, m, QStringLiteral("direct"));
    if (!check.isEmpty())
        ctx.describedChecks.insert(check);
    // Typed entry points: a check in the plain or the flag form, and the builder.
    const QString entryCheck = str(where, m, QStringLiteral("entry_check"));
    if (!entryCheck.isEmpty()) {
        if (check.isEmpty())
            fail(where, QStringLiteral("entry_check needs a check"));
        const bool withFlag = entryCheck == QLatin1String("flag");
        if (!withFlag && entryCheck != QLatin1String("plain"))
            fail(where, QStringLiteral("entry_check must be \"plain\" or \"flag\""));
        const QString sig =
            QStringLiteral("bool %1(TDateTime CDate, const QString& GoodKod, QString& SubstCode, "
                           "QString& SubstTnved, QString& Prim, QString& StartDate, "
                           "QString& EndDate%2)")
                .arg(check, withFlag ? QStringLiteral(", QString& Flag") : QString());
        ctx.entryDecls += sig + QStringLiteral(";\n");
        ctx.entryDefs +=
            sig + QStringLiteral(" {\n    return acts::CheckByName(acts::checks::%1, CDate, GoodKod, "
                                 "SubstCode, SubstTnved, Prim, StartDate, EndDate%2);\n}\n")
                      .arg(check, withFlag ? QStringLiteral(", &Flag") : QString());
    }
    if (flag(where, m, QStringLiteral("entry_builder"))) {
        const QString sig =
            QStringLiteral("QString %1(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo)")
                .arg(builder);
        ctx.entryDecls += sig + QStringLiteral(";\n");
        ctx.entryDefs += sig + QStringLiteral(" {\n    return acts::CallBuilder(acts::builders::%1, GoodKod, "
                                              "TypeRetInfo);\n}\n")
                                   .arg(builder);
    }

    // Name checks in both directions.
    if (!ctx.listed.count(builder) && !direct)
        fail(where,
             QStringLiteral("no aggregator list names the builder %1 (misspelt? or mark it \"direct\" when "
                            "another subsystem calls it)")
                 .arg(builder));
    if (own_ && !ctx.codeChecks.count(check) && !ctx.codeBuilders.count(builder))
        fail(where,
             QStringLiteral("the own member %1 has no code: no acts source registers the check %2 or the "
                            "builder")
                 .arg(builder, check));

    // The table and the matcher.
    const QString table = str(where, m, QStringLiteral("table"));
    const bool inline_ = matcher == QLatin1String("codes") || matcher == QLatin1String("prefixes");
    if (kMatcherKinds.count(matcher)) {
        if (table.isEmpty())
            fail(where, QStringLiteral("the matcher %1 needs a table").arg(matcher));
        const TableFile& t = tableOf(where, ctx, table);
        if (!kMatcherKinds.at(matcher).contains(t.kind->name))
            fail(where, QStringLiteral("the matcher %1 does not fit the table %2 of kind %3")
                            .arg(matcher, table, t.kind->name));
    } else if (inline_ && !table.isEmpty()) {
        fail(where, QStringLiteral("the matcher %1 reads no table").arg(matcher));
    } else if (!table.isEmpty()) {
        tableOf(where, ctx, table);
    }
    QString codes = QStringLiteral("{}");
    QString prefixes = QStringLiteral("{}");
    if (matcher == QLatin1String("codes"))
        codes = codeRanges(where, m.value(QStringLiteral("codes")), QStringLiteral("codes"), out);
    else if (m.contains(QStringLiteral("codes")))
        fail(where, QStringLiteral("\"codes\" belongs to the codes matcher (or to \"exclude\")"));
    if (matcher == QLatin1String("prefixes"))
        prefixes = prefixList(where, m.value(QStringLiteral("prefixes")), QStringLiteral("prefixes"), out);
    else if (m.contains(QStringLiteral("prefixes")))
        fail(where, QStringLiteral("\"prefixes\" belongs to the prefixes matcher (or to \"exclude\")"));

    QString exclude = QStringLiteral("{}");
    if (m.contains(QStringLiteral("exclude"))) {
        const QJsonValue ev = m.value(QStringLiteral("exclude"));
        if (!ev.isObject() || ev.toObject().isEmpty())
            fail(where, QStringLiteral("\"exclude\" must be an object with codes, prefixes or table"));
        const QJsonObject e = ev.toObject();
        onlyKeys(where + QStringLiteral(" exclude"), e,
                 {QStringLiteral("codes"), QStringLiteral("prefixes"), QStringLiteral("table")});
        const QString ec =
            e.contains(QStringLiteral("codes"))
                ? codeRanges(where, e.value(QStringLiteral("codes")), QStringLiteral("exclude/codes"), out)
                : QStringLiteral("{}");
        const QString ep = e.contains(QStringLiteral("prefixes"))
                               ? prefixList(where, e.value(QStringLiteral("prefixes")),
                                            QStringLiteral("exclude/prefixes"), out)
                               : QStringLiteral("{}");
        const QString et = str(where, e, QStringLiteral("table"));
        if (!et.isEmpty() && !kExcludeKinds.contains(tableOf(where, ctx, et).kind->name))
            fail(where, QStringLiteral("an exclusion table must be of kind dated, codes or codes_prim"));
        exclude = QStringLiteral("{%1, %2, %3}").arg(ec, ep, qlit(et));
    }

    // Text pieces.
    bool layoutGiven = false;
    bool usesFlag = false;
    const QString lay = layout(where, m, out, layoutGiven, usesFlag);
    QString variantSpan = QStringLiteral("{}");
    const QJsonValue vsv = m.value(QStringLiteral("variants"));
    if (!vsv.isUndefined() && !vsv.isArray())
        fail(where, QStringLiteral("\"variants\" must be a list"));
    if (!vsv.toArray().isEmpty()) {
        QStringList vlines;
        int vn = 0;
        for (const QJsonValue& vv : vsv.toArray()) {
            const QString vwhere = where + QStringLiteral(" variant %1").arg(++vn);
            if (!vv.isObject())
                fail(vwhere, QStringLiteral("is not an object"));
            const QJsonObject v = vv.toObject();
            onlyKeys(vwhere, v,
                     {QStringLiteral("window"), QStringLiteral("record"), QStringLiteral("payments"),
                      QStringLiteral("text_after"), QStringLiteral("text"), QStringLiteral("layout"),
                      QStringLiteral("fixed"), QStringLiteral("no_prefix"), QStringLiteral("no_notes")});
            if (!v.contains(QStringLiteral("window")))
                fail(vwhere, QStringLiteral("a variant needs its window"));
            const bool hasRecord = v.contains(QStringLiteral("record"));
            if (hasRecord && !v.value(QStringLiteral("record")).isObject())
                fail(vwhere, QStringLiteral("\"record\" is not an object"));
            const bool hasPay = v.contains(QStringLiteral("payments"));
            const bool hasText = v.contains(QStringLiteral("text"));
            bool vLayout = false;
            const QString vlay = layout(vwhere, v, out, vLayout, usesFlag);
            vlines << QStringLiteral("    acts::RecordVariant{%1, %2, %3, %4, %5, %6, %7, %8, %9, %10}")
                          .arg(window(vwhere, v, QStringLiteral("window")),
                               hasRecord ? QStringLiteral("true") : QStringLiteral("false"),
                               hasRecord ? record(vwhere + QStringLiteral(" record"),
                                                  v.value(QStringLiteral("record")).toObject())
                                         : QStringLiteral("acts::RecordConst{}"),
                               hasPay ? QStringLiteral("true") : QStringLiteral("false"),
                               setOf(vwhere, v, QStringLiteral("payments"), QStringLiteral("TPayNoSet"),
                                     QStringLiteral("Pay")),
                               qlit(pieces(vwhere, v.value(QStringLiteral("text_after")),
                                           QStringLiteral("text_after"))),
                               hasText ? QStringLiteral("true") : QStringLiteral("false"),
                               qlit(pieces(vwhere, v.value(QStringLiteral("text")), QStringLiteral("text"))),
                               vLayout ? QStringLiteral("true") : QStringLiteral("false"), vlay);
        }
        variantSpan = out.name(QStringLiteral("variants_"));
        out.arrays += QStringLiteral("const acts::RecordVariant %1[] = {\n%2\n};\n")
                          .arg(variantSpan, vlines.join(QStringLiteral(",\n")));
    }

    QString flags = QStringLiteral("{}");
    if (m.contains(QStringLiteral("flag_text"))) {
        const QJsonValue fv = m.value(QStringLiteral("flag_text"));
        if (fv.isString()) {
            if (fv.toString() != QLatin1String("GetStrFromFlag") &&
                fv.toString() != QLatin1String("GetStrFromFlag_ArrPkm43_30012021"))
                fail(where, QStringLiteral(
                                "\"flag_text\" names GetStrFromFlag or GetStrFromFlag_ArrPkm43_30012021"));
            flags = QStringLiteral("{%1, {}, {}}").arg(qlit(fv.toString()));
        } else if (fv.isObject()) {
            const QJsonObject f = fv.toObject();
            onlyKeys(where + QStringLiteral(" flag_text"), f,
                     {QStringLiteral("map"), QStringLiteral("other")});
            const QJsonObject map = f.value(QStringLiteral("map")).toObject();
            if (map.isEmpty())
                fail(where, QStringLiteral("\"flag_text\" needs a map of flags to sentences"));
            QStringList items;
            for (auto it = map.begin(); it != map.end(); ++it) {
                if (!it.value().isString())
                    fail(where, QStringLiteral("a flag sentence is not a text"));
                items << QStringLiteral("{%1, %2}").arg(qlit(it.key()), qlit(it.value().toString()));
            }
            const QString name = out.name(QStringLiteral("flags_"));
            out.arrays += QStringLiteral("const acts::FlagSentence %1[] = {%2};\n")
                              .arg(name, items.join(QStringLiteral(", ")));
            flags =
                QStringLiteral("{{}, %1, %2}").arg(name, qlit(str(where, f, QStringLiteral("other"), true)));
        } else {
            fail(where, QStringLiteral("\"flag_text\" is a routine name or {\"map\": ..., \"other\": ...}"));
        }
    } else if (usesFlag) {
        fail(where, QStringLiteral("the flag slot needs \"flag_text\""));
    }

    QString rec = QStringLiteral("acts::RecordConst{}");
    if (m.contains(QStringLiteral("record"))) {
        if (!m.value(QStringLiteral("record")).isObject())
            fail(where, QStringLiteral("\"record\" is not an object"));
        rec = record(where + QStringLiteral(" record"), m.value(QStringLiteral("record")).toObject());
    } else if (!own_) {
        fail(where, QStringLiteral("\"record\" is missing"));
    }
    str(where, m, QStringLiteral("note"));

    return QStringLiteral("    acts::MemberDescriptor{\n        .Builder = %1,\n        .Check = %2,\n       "
                          " .Table = %3,\n"
                          "        .Matcher = acts::MatcherKind::%4,\n        .CheckWindow = %5,\n"
                          "        .BuilderWindow = %6,\n        .LeadIn = %7,\n        .Closing = %8,\n"
                          "        .Text = %9,\n")
               .arg(qlit(builder), qlit(check), qlit(table), kMatchers.at(matcher),
                    window(where, m, QStringLiteral("check_window")),
                    window(where, m, QStringLiteral("builder_window")),
                    qlit(str(where, m, QStringLiteral("lead_in"), false, QStringLiteral("Товар "))),
                    qlit(str(where, m, QStringLiteral("closing"), false, QStringLiteral("]"))),
                    qlit(pieces(where, m.value(QStringLiteral("text")), QStringLiteral("text")))) +
           QStringLiteral(
               "        .Record = %1,\n        .Variants = %2,\n        .Layout = %3,\n        .NoCheck = "
               "%4,\n"
               "        .Codes = %5,\n        .Prefixes = %6,\n        .Exclude = %7,\n        .Flags = %8,\n"
               "        .Direct = %9},\n")
               .arg(rec, variantSpan, lay, noCheck ? QStringLiteral("true") : QStringLiteral("false"), codes,
                    prefixes, exclude, flags, direct ? QStringLiteral("true") : QStringLiteral("false"));
}

// The aggregator's lists; fills ctx.listed and returns the C++ of the lists.
QString lists(const QString& path, Context& ctx) {
    const QJsonObject o = readObject(path);
    onlyKeys(path, o, {QStringLiteral("note"), QStringLiteral("lists")});
    const QJsonArray ls = o.value(QStringLiteral("lists")).toArray();
    if (ls.size() != kListNames.size())
        fail(path, QStringLiteral("must hold the six lists: %1").arg(kListNames.join(QStringLiteral(", "))));
    QString arrays;
    QStringList spans;
    for (int i = 0; i < kListNames.size(); ++i) {
        const QString where = path + QStringLiteral(" list %1").arg(i + 1);
        const QJsonObject l = ls[i].toObject();
        onlyKeys(where, l, {QStringLiteral("list"), QStringLiteral("builders")});
        if (str(where, l, QStringLiteral("list"), true) != kListNames[i])
            fail(where, QStringLiteral("must be the list \"%1\"").arg(kListNames[i]));
        QStringList names;
        std::set<QString> seen;
        for (const QJsonValue& b : l.value(QStringLiteral("builders")).toArray()) {
            if (!b.isString() || !isIdentifier(b.toString()))
                fail(where, QStringLiteral("holds an entry that is not a builder name"));
            if (!seen.insert(b.toString()).second)
                fail(where, QStringLiteral("names %1 twice").arg(b.toString()));
            ctx.listed.insert(b.toString());
            names << QStringLiteral("    u\"%1\",\n").arg(b.toString());
        }
        if (names.isEmpty())
            fail(where, QStringLiteral("is empty"));
        arrays +=
            QStringLiteral("constexpr QStringView list_%1[] = {\n%2};\n").arg(i).arg(names.join(QString()));
        spans << QStringLiteral("        {%1, list_%2},\n").arg(qlit(kListNames[i])).arg(i);
    }
    return QStringLiteral("namespace {\n") + arrays +
           QStringLiteral(
               "} // namespace\n\nnamespace acts {\nstd::span<const AggregatorList> AggregatorLists() {\n"
               "    static const AggregatorList lists[] = {\n") +
           spans.join(QString()) + QStringLiteral("    };\n    return lists;\n}\n} // namespace acts\n\n");
}

// Registrations in the acts sources: r.addCheck(QStringLiteral("Name"), ...) and the like.
void scanSources(const QStringList& files, Context& ctx) {
    static const QRegularExpression call(QStringLiteral("(?:\\.|->)add(Check|Builder|Departure)\\s*\\("));
    static const QRegularExpression lit(
        QStringLiteral("\\G\\s*(?:QStringLiteral\\s*\\(\\s*\"([A-Za-z0-9_]*)\"\\s*\\)|(?:acts::)?(?:builders|"
                       "checks)::([A-Za-z0-9_]+)\\b)"));
    for (const QString& f : files) {
        const QString text = QString::fromUtf8(readBytes(f));
        auto it = call.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            const auto n = lit.match(text, m.capturedEnd());
            const int line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
            const QString where = f + QStringLiteral(" line %1").arg(line);
            if (!n.hasMatch())
                fail(where,
                     QStringLiteral("write the registered name as QStringLiteral(\"...\") in the call"));
            const QString name = n.captured(1).isEmpty() ? n.captured(2) : n.captured(1);
            if (m.captured(1) == QLatin1String("Check")) {
                ctx.codeChecks.insert(name);
            } else {
                ctx.codeBuilders.insert(name);
                ctx.codeBuilderWhere.emplace(name, where);
            }
        }
    }
}

// The typed name of every builder and every described check, so that code names them through the
// compiler: acts::builders::Name and acts::checks::Name.
QString namesHeader(const std::set<QString>& builders, const std::set<QString>& checks) {
    QString h =
        QStringLiteral("// Generated by datagen acts from data/acts/members. Do not edit.\n#pragma once\n"
                       "#include \"acts/ActRegistry.h\"\n\nnamespace acts::builders {\n");
    for (const QString& b : builders)
        h += QStringLiteral("inline constexpr BuilderName %1{u\"%1\"};\n").arg(b);
    h += QStringLiteral("} // namespace acts::builders\n\nnamespace acts::checks {\n");
    for (const QString& c : checks)
        h += QStringLiteral("inline constexpr CheckName %1{u\"%1\"};\n").arg(c);
    h += QStringLiteral("} // namespace acts::checks\n");
    return h;
}

// One catalogue's piece: its arrays and its descriptors, behind a function of its own.
QString piece(const QString& file, const QString& name, const QString& arrays, const QString& members) {
    return QStringLiteral("// Generated by datagen acts from data/acts/members/%1. Do not edit.\n"
                          "#include \"acts/ActTypes.h\"\n#include \"foundation/CustConst.h\"\n"
                          "#include \"foundation/UComVar.h\"\n\n#include <span>\n\n")
               .arg(file) +
           QStringLiteral("namespace {\n") + arrays +
           QStringLiteral(
               "} // namespace\n\nnamespace acts::generated {\n\nstd::span<const MemberDescriptor> "
               "Members_%1();\n\nstd::span<const MemberDescriptor> Members_%1() {\n")
               .arg(name) +
           (members.isEmpty() ? QStringLiteral("    return {};\n")
                              : QStringLiteral("    static const MemberDescriptor members[] = {\n") +
                                    members + QStringLiteral("    };\n    return members;\n")) +
           QStringLiteral("}\n\n} // namespace acts::generated\n");
}

// The lists and AllMembers, which joins the catalogues' pieces in file order once, on first use.
QString listsSource(const QString& listCode, const QStringList& pieceNames) {
    QString decls, calls;
    for (const QString& n : pieceNames) {
        decls += QStringLiteral("std::span<const MemberDescriptor> Members_%1();\n").arg(n);
        calls += QStringLiteral("             generated::Members_%1(),\n").arg(n);
    }
    return QStringLiteral("// Generated by datagen acts from data/acts. Do not edit.\n"
                          "#include \"acts/ActAggregator.h\"\n#include \"acts/ActData.h\"\n\n"
                          "#include <initializer_list>\n#include <vector>\n\n") +
           listCode + QStringLiteral("namespace acts {\n\nnamespace generated {\n") + decls +
           QStringLiteral(
               "} // namespace generated\n\nstd::span<const MemberDescriptor> AllMembers() {\n"
               "    static const std::vector<MemberDescriptor> all = [] {\n"
               "        std::vector<MemberDescriptor> v;\n"
               "        for (std::span<const MemberDescriptor> part : std::initializer_list<std::span<const "
               "MemberDescriptor>>{\n") +
           calls +
           QStringLiteral("             })\n            v.insert(v.end(), part.begin(), part.end());\n"
                          "        return v;\n    }();\n    return all;\n}\n\n} // namespace acts\n");
}

} // namespace

int gen::runActs(const QStringList& args) {
    if (args.size() < 4) {
        std::fprintf(stderr,
                     "usage: datagen acts <kinds.json> <aggregator.json> <out-dir> --tables <files...> "
                     "--members <files...> --sources <files...>\n");
        return 2;
    }
    try {
        QStringList tableFiles, memberFiles, sourceFiles;
        QStringList* into = nullptr;
        for (const QString& a : args.mid(4)) {
            if (a == QLatin1String("--tables"))
                into = &tableFiles;
            else if (a == QLatin1String("--members"))
                into = &memberFiles;
            else if (a == QLatin1String("--sources"))
                into = &sourceFiles;
            else if (into)
                *into << a;
            else
                fail(a, QStringLiteral("is given before --tables, --members or --sources"));
        }
        const Schema schema = loadSchema(args[1]);
        Context ctx;
        for (const QString& f : tableFiles) {
            TableFile t = readTable(f, schema, true);
            ctx.tables[t.name] = t;
        }
        scanSources(sourceFiles, ctx);
        const QString listCode = lists(args[2], ctx);
        const QString outDir = args[3];
        std::vector<std::pair<QString, QString>> pieceFiles; // file, text

        std::set<QString> builders;
        QStringList pieceNames;
        for (const QString& path : memberFiles) {
            const QString name = QFileInfo(path).completeBaseName();
            if (!isIdentifier(name))
                fail(path, QStringLiteral("a member file is named with letters, digits and \"_\" only"));
            const QJsonObject o = readObject(path);
            onlyKeys(path, o,
                     {QStringLiteral("note"), QStringLiteral("defaults"), QStringLiteral("members")});
            const QJsonValue dv = o.value(QStringLiteral("defaults"));
            if (!dv.isUndefined() && !dv.isObject())
                fail(path, QStringLiteral("\"defaults\" must be an object"));
            const QJsonObject defaults = dv.toObject();
            onlyKeys(path + QStringLiteral(" defaults"), defaults, kMemberKeys);
            for (const QString& k : {QStringLiteral("builder"), QStringLiteral("check")})
                if (defaults.contains(k))
                    fail(path, QStringLiteral("\"%1\" cannot be a default").arg(k));
            Out out; // array names count from 0 in every piece, so a piece depends on its own file only
            QString members;
            int n = 0;
            for (const QJsonValue& mv : o.value(QStringLiteral("members")).toArray()) {
                const QString where = path + QStringLiteral(" member %1").arg(++n);
                if (!mv.isObject())
                    fail(where, QStringLiteral("is not an object"));
                members += member(where, defaults, mv.toObject(), ctx, out, builders);
            }
            pieceFiles.emplace_back(QDir(outDir).filePath(QStringLiteral("ActMembers_%1.cpp").arg(name)),
                                    piece(QFileInfo(path).fileName(), name, out.arrays, members));
            pieceNames << name;
        }
        for (const auto& [name, where] : ctx.codeBuilderWhere)
            if (!builders.count(name))
                fail(where, QStringLiteral(
                                "the code registers %1, which no member descriptor describes (add one with "
                                "\"matcher\": \"own\")")
                                .arg(name));

        // Nothing is written before every file has passed its checks.
        writeIfChanged(QDir(outDir).filePath(QStringLiteral("ActLists.cpp")),
                       listsSource(listCode, pieceNames));
        writeIfChanged(QDir(outDir).filePath(QStringLiteral("ActMemberNames.h")),
                       namesHeader(builders, ctx.describedChecks));
        writeIfChanged(
            QDir(outDir).filePath(QStringLiteral("ActEntryPoints.h")),
            QStringLiteral("// Generated by datagen acts from data/acts/members. Do not edit.\n"
                           "// The typed entry points other subsystems call (entry_check, entry_builder).\n"
                           "#pragma once\n#include \"acts/ActTypes.h\"\n\nnamespace SotFun {\n\n") +
                ctx.entryDecls + QStringLiteral("\n} // namespace SotFun\n"));
        writeIfChanged(QDir(outDir).filePath(QStringLiteral("ActEntryPoints.cpp")),
                       QStringLiteral("// Generated by datagen acts from data/acts/members. Do not edit.\n"
                                      "#include \"acts/ActEntryPoints.h\"\n#include \"acts/ActCheckCall.h\"\n"
                                      "#include \"acts/ActMemberNames.h\"\n\nnamespace SotFun {\n\n") +
                           ctx.entryDefs + QStringLiteral("\n} // namespace SotFun\n"));
        for (const auto& [file, text] : pieceFiles)
            writeIfChanged(file, text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen acts: %s\n", e.what());
        return 1;
    }
    return 0;
}
