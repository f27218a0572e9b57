/*
 * Finds the codes of earlier nomenclature editions behind a code and keeps the results in shared
 * CustVars lists. Lookups go through an index of the three correspondence tables, and
 * BuildSubstChain walks it edition by edition from 2025 back to 2012. Order of calls matters:
 * GetAllSubstCodes fills ArrAllSubstCodes, which the HTML and plain-text views only read, and a
 * CheckSubstTnvedCode function fills ArrPodstanovkaKodaRec before SelectSubstCode offers its
 * entries.
 */
#include "tariff/codes/CustFunSubst.h"

#include "acts/SubstChain.h"
#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "foundation/ptHtmlFun.h"
#include "foundation/ptStrFun.h"
#include "platform/ui/Ui.h"
#include "tariff/TariffTables.h"
#include "tariff/dialogs/TariffDialogs.h"
#include "tariff/rates/CustFunRates.h"

#include <QHash>

#include <algorithm>
#include <memory>

using namespace CustType;
using SysUtils::EncodeDate;

namespace CustFun {

namespace {

const QString kJoin = QStringLiteral(";");

// The earlier codes of a later code in table order, and the same joined by ";" as the chain's
// records and the lists' texts give them: joined once, when the index is built.
struct Earlier {
    QStringList Codes;
    QString Joined;
};
using Index = QHash<QString, Earlier>;

// Groups the rows by NewCode. Rows (A,x), (B,y), (A,z) give A the codes x and z with the joined
// text "x;z", and B the single code y. Repeated rows are not merged.
Index indexOf(std::span<const TSubstTnvedCodeRec> table) {
    Index index;
    index.reserve(qsizetype(table.size()));
    for (const TSubstTnvedCodeRec& r : table)
        index[r.NewCode].Codes.append(r.PrevCode); // table order kept within a code
    // The join needs its own pass: a code's list is complete only after the last table row has
    // been read, as rows of one code need not be adjacent.
    for (Earlier& e : index)
        e.Joined = e.Codes.join(kJoin);
    return index;
}

// The three tables indexed by NewCode, built on first use and again after a table was replaced.
struct Indexes {
    // The table revision the three indexes were built from; indexes() rebuilds when it differs
    // from the current one.
    int revision = -1;
    Index i2025;
    Index i2022;
    Index i2017;
};

// A rebuild overwrites the same static object, so a reference into an index must not be kept
// across a table replacement.
const Indexes& indexes() {
    static Indexes ix;
    if (ix.revision != TariffTables::ReplacementRevision()) {
        ix.i2025 = indexOf(TariffTables::ArrSubstTnvedCode_2022_2025());
        ix.i2022 = indexOf(TariffTables::ArrSubstTnvedCode_2017_2022());
        ix.i2017 = indexOf(TariffTables::ArrPKM1042_30122017());
        // Recorded last, so a build that ends with an exception leaves the old revision in place
        // and the next call builds again.
        ix.revision = TariffTables::ReplacementRevision();
    }
    return ix;
}

// An unknown code yields a shared empty entry, so callers can read Codes and Joined without a
// separate "not found" test.
const Earlier& lookup(const Index& index, const QString& code) {
    static const Earlier none;
    const auto it = index.constFind(code);
    return it == index.cend() ? none : *it;
}

std::vector<TSubstTnvedCodeRec> pairsOf(const QString& NewCode, const QStringList& prev) {
    std::vector<TSubstTnvedCodeRec> out;
    out.reserve(std::size_t(prev.size()));
    for (const QString& p : prev)
        out.push_back({NewCode, p});
    return out;
}

// Both end dates belong to the window.
bool inWindow(TDateTime d, TDateTime from, TDateTime to) {
    return from <= d && d <= to;
}

// One cell of the chain table: every code of a ";" list formatted, joined by "; ".
QString chainCell(const QString& field) {
    QStringList codes;
    for (const QString& c : acts::SplitChainCodes(field))
        codes << ptStrFun::FormatTNVEDKod(c);
    // The conversion runs after the join, so the space in each "; " separator goes through it as
    // well.
    return ptHtmlFun::SpaceToHtmlSpace(codes.join(QStringLiteral("; ")));
}

} // namespace

QStringList Subst2022For2025(const QString& NewCode) {
    return lookup(indexes().i2025, NewCode).Codes;
}
QStringList Subst2017For2022(const QString& NewCode) {
    return lookup(indexes().i2022, NewCode).Codes;
}
QStringList Subst2012For2017(const QString& NewCode) {
    return lookup(indexes().i2017, NewCode).Codes;
}

// With 2022 codes A and B for X, and 2017 codes p and q for A, the first entry is X, A, "p;q" and
// the 2012 codes of p alone; B gets the second entry.
std::vector<TAllSubstCodesRec> BuildSubstChain(const QString& CurrCode) {
    const Indexes& ix = indexes();
    const QStringList& found2022 = lookup(ix.i2025, CurrCode).Codes;
    // A code without a 2025 row stands for itself in 2022. This also keeps the chain from ever
    // being empty, which GetAllSubstCodes relies on.
    const QStringList codes2022 = found2022.isEmpty() ? QStringList{CurrCode} : found2022;
    std::vector<TAllSubstCodesRec> chain;
    chain.reserve(std::size_t(codes2022.size()));
    for (const QString& c2022 : codes2022) {
        TAllSubstCodesRec& r = chain.emplace_back();
        r.Cod2025 = CurrCode;
        r.Cod2022 = c2022;
        const Earlier& e2017 = lookup(ix.i2022, c2022);
        r.Cod2017 = e2017.Joined;
        // Guards first(), which must not be called on an empty list; Cod2012 then keeps its
        // default.
        if (!e2017.Codes.isEmpty())
            r.Cod2012 = lookup(ix.i2017, e2017.Codes.first()).Joined;
    }
    return chain;
}

void InstallSubstChainService() {
    // One aggregator run asks for the chain of the same code once per table it misses: the last
    // chain is kept until another code is asked or a table is replaced.
    struct Last {
        QString code;
        int revision = -1;
        std::vector<TAllSubstCodesRec> chain;
    };
    // The captured pointer lets the lambda change the cache without being mutable, and makes
    // copies of the lambda share one cache.
    acts::SetSubstChainService([last = std::make_shared<Last>()](const QString& code) {
        // The revision is compared as well as the code, because the same code can have another
        // chain after a table was replaced.
        if (last->revision != TariffTables::ReplacementRevision() || last->code != code) {
            last->chain = BuildSubstChain(code);
            last->code = code;
            last->revision = TariffTables::ReplacementRevision();
        }
        // The deduced return type is a value, so the caller gets its own copy and a later request
        // can overwrite the cache.
        return last->chain;
    });
}

// Unlike the 2017 and 2012 variants, this one falls back to the code itself, matching the fallback
// in BuildSubstChain.
QString GetAllSubst2022For2025(const QString& NewCode) {
    const Earlier& prev = lookup(indexes().i2025, NewCode);
    if (prev.Codes.isEmpty()) {
        CustVars::ArrSubst2022For2025 = pairsOf(NewCode, {NewCode});
        return NewCode;
    }
    CustVars::ArrSubst2022For2025 = pairsOf(NewCode, prev.Codes);
    return prev.Joined;
}

// No fallback here: a code without a correspondence empties the list and returns an empty string.
QString GetAllSubst2017For2022(const QString& NewCode) {
    const Earlier& prev = lookup(indexes().i2022, NewCode);
    CustVars::ArrSubst2017For2022 = pairsOf(NewCode, prev.Codes);
    return prev.Joined;
}

QString GetAllSubst2012For2017(const QString& NewCode) {
    const Earlier& prev = lookup(indexes().i2017, NewCode);
    CustVars::ArrSubst2012For2017 = pairsOf(NewCode, prev.Codes);
    return prev.Joined;
}

QString GetAllSubstCodes(const QString& CurrCode) {
    CustVars::ArrAllSubstCodes = BuildSubstChain(CurrCode);
    GetAllSubst2022For2025(CurrCode);
    // back() is valid because BuildSubstChain returns at least one entry. With 2022 codes A and B,
    // the 2017 list below therefore holds the pairs of B only.
    const TAllSubstCodesRec& last = CustVars::ArrAllSubstCodes.back();
    GetAllSubst2017For2022(last.Cod2022);
    const QStringList codes2017 = acts::SplitChainCodes(last.Cod2017);
    // Without the clear, the 2012 pairs of a previously shown code would remain in the list.
    if (codes2017.isEmpty())
        CustVars::ArrSubst2012For2017.clear();
    else
        GetAllSubst2012For2017(codes2017.first());
    QStringList codes2022;
    for (const TAllSubstCodesRec& r : CustVars::ArrAllSubstCodes)
        codes2022 << r.Cod2022;
    return codes2022.join(kJoin);
}

// The rows come from ArrAllSubstCodes; Kod appears only in the "none found" text, so the chain
// must already have been built for the same code.
QString GetAllSubstCodesToHtmlTable(const QString& Kod) {
    if (CustVars::ArrAllSubstCodes.empty())
        return QStringLiteral("коды соответствия дла данного кода ") + ptStrFun::FormatTNVEDKod(Kod) +
               QStringLiteral(" не обнаружены");
    QString s =
        QStringLiteral("<table cellspacing=0 cellpadding=5 border=1>"
                       "<tr><td align=center><b>Код-2025</b></td><td align=center><b>Код-2022</b></td>"
                       "<td align=center><b>Код-2017</b></td><td align=center><b>Код-2012</b></td></tr>");
    for (const TAllSubstCodesRec& r : CustVars::ArrAllSubstCodes) {
        s += QStringLiteral("<tr>");
        // The order of the pointers must match the order of the header cells above.
        for (const QString* cell : {&r.Cod2025, &r.Cod2022, &r.Cod2017, &r.Cod2012})
            s += QStringLiteral("<td align=center>") + chainCell(*cell) + QStringLiteral("</td>");
        s += QStringLiteral("</tr>");
    }
    return s + QStringLiteral("</table>");
}

// Entries are numbered from 0 and each starts with a line break; an empty chain gives an empty
// string.
QString ShowAllSubstCodes(bool NeedMessage) {
    QString s;
    const QString nl = QStringLiteral("\r\n");
    for (std::size_t i = 0; i < CustVars::ArrAllSubstCodes.size(); ++i) {
        const TAllSubstCodesRec& r = CustVars::ArrAllSubstCodes[i];
        s += nl + QString::number(i) + nl + QStringLiteral("Cod2025 = ") + r.Cod2025 + nl +
             QStringLiteral("Cod2022 = ") + r.Cod2022 + nl + QStringLiteral("Cod2017 = ") + r.Cod2017 + nl +
             QStringLiteral("Cod2012 = ") + r.Cod2012 + nl + QStringLiteral("Cod2007 = ") + r.Cod2007;
    }
    if (NeedMessage)
        platform::ui::showMessage(QStringLiteral("ArrAllSubstCodes = \r\n") + s);
    return s;
}

bool CheckSubstTnvedCode_2022_2025(TDateTime aDate, const QString& G33) {
    auto& list = CustVars::ArrPodstanovkaKodaRec;
    list.clear();
    if (inWindow(aDate, EncodeDate(2025, 6, 1), EncodeDate(2027, 12, 31)))
        list = pairsOf(G33, Subst2022For2025(G33));
    if (!list.empty())
        return true;
    // Even with false the list holds one entry, so SelectSubstCode can still run and offer the
    // code itself.
    list.push_back({G33, G33});
    return false;
}

// Writes to the same list as the 2025 check, so whichever ran last determines what SelectSubstCode
// offers.
bool CheckSubstTnvedCode_2017_2022(TDateTime aDate, const QString& G33) {
    auto& list = CustVars::ArrPodstanovkaKodaRec;
    list.clear();
    if (inWindow(aDate, EncodeDate(2023, 1, 1), EncodeDate(2027, 12, 31)))
        list = pairsOf(G33, Subst2017For2022(G33));
    return !list.empty();
}

QString GetFirstSubstTnvedCode_2017_2022(TDateTime aDate, const QString& Kod2022) {
    if (!inWindow(aDate, EncodeDate(2023, 1, 1), EncodeDate(2027, 12, 31)))
        return QString();
    const QStringList prev = Subst2017For2022(Kod2022);
    return prev.isEmpty() ? QString() : prev.first();
}

QString GetNewOrSubstCodeTnved(const QString& NewCode, const QString& SubstCode) {
    // Tested before SubstCode: an empty NewCode gives an empty result even when a substitute was
    // passed.
    if (NewCode.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Ошибка в параметрах функции GetNewOrSubstCodeTnved()\r\n"
                                                 "Передан пустой актуальный код ТНВЭД!"));
        return QString();
    }
    return SubstCode.isEmpty() ? NewCode : SubstCode;
}

QString GetSubstOrCode(const QString& pSubst, const QString& pCode) {
    return pSubst.isEmpty() ? pCode : pSubst;
}

bool SelectSubstCode() {
    const auto& list = CustVars::ArrPodstanovkaKodaRec;
    if (list.empty())
        return false;
    const QString date = SysUtils::DateToStr(CustVars::DateOfCalc);
    TariffDialogs::SubstCodeRequest request;
    for (const TSubstTnvedCodeRec& c : list) {
        // The rates go through shared records, so each candidate's texts must be made before the
        // next pass overwrites them. After the loop the records hold the last candidate's rates,
        // whichever one is chosen.
        GetRate20ByDoc(c.PrevCode, date, CustVars::Rate20ByDocRec);
        GetRate27ByDoc(c.PrevCode, date, CustVars::Rate27ByDocRec);
        request.Candidates.push_back({c.NewCode, c.PrevCode,
                                      GetInfoStringForRate20ByDoc(CustVars::Rate20ByDocRec, 0),
                                      GetInfoStringForRate27ByDoc(CustVars::Rate27ByDocRec, 0)});
    }
    const auto answer = TariffDialogs::dialogs().SelectSubstCode(request);
    if (!answer)
        return false;
    // Keeps the dialog's index inside the list: with three candidates, 5 becomes 2 and -1 becomes
    // 0. The upper bound is at least 0 because an empty list returned earlier.
    const int index = std::clamp(answer->Index, 0, int(list.size()) - 1);
    UGlVar::TnvedKodOld = list[std::size_t(index)].PrevCode;
    return true;
}

} // namespace CustFun
