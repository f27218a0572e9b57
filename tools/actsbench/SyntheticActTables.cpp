#include "tools/actsbench/SyntheticActTables.h"

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "acts/ActMemberNames.h"
#include "acts/ActRegistry.h"
#include "acts/Acts1995_2014.h"
#include "tools/benchsupport/BenchFloor.h"

#include <algorithm>
#include <limits>
#include <map>

#include <utility>
#include <vector>

using namespace CustType;

namespace actsbench {

namespace {

// Synthetic rows: ten-digit ranges spread over the chapters, open-ended, every tenth row with a
// note, so that most rows are rejected on the code and a few on the date. The first row of every
// table holds the code asked about, so every builder finds its act.
QString code(int i) {
    return i == 0 ? QStringLiteral("8471")
                  : QStringLiteral("%1").arg((i * 7919) % 9700 + 100, 4, 10, QLatin1Char('0'));
}
QString note(int i) {
    return i % 10 == 0 ? QStringLiteral("примечание") : QString();
}

// A record of a kind with code bounds and dates, over the i-th synthetic range.
template <class Record> Record ranged(int i, const char* sdate, const char* edate) {
    Record r;
    r.MinKod = code(i);
    r.MaxKod = code(i) + QStringLiteral("999999");
    r.SDate = QString::fromLatin1(sdate);
    r.EDate = QString::fromLatin1(edate);
    return r;
}

template <class Record> void fill(const acts::TableInfo& t, int rowCount, Record (*make)(int)) {
    std::vector<Record> rows;
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(make(i));
    acts::ReplaceRecords<Record>(t, rows); // copied
}

// Fills a table of a kind the acts read; false for the other kinds.
bool fillTable(const acts::TableInfo& t, int rows) {
    switch (t.Kind) {
    case tables::Kind::dated:
        fill<TDDMinMaxKodePrimRec>(t, rows, [](int i) {
            return TDDMinMaxKodePrimRec{QStringLiteral("01.01.2018"), QStringLiteral("01.01.2100"), code(i),
                                        code(i) + QStringLiteral("999999"), note(i)};
        });
        break;
    case tables::Kind::flag:
        fill<TDDMinMaxKodePrimFlagRec>(t, rows, [](int i) {
            return TDDMinMaxKodePrimFlagRec{QStringLiteral("01.01.2018"),
                                            QStringLiteral("01.01.2100"),
                                            code(i),
                                            code(i) + QStringLiteral("999999"),
                                            note(i),
                                            QStringLiteral("*")};
        });
        break;
    case tables::Kind::potrtov:
        fill<TPotrTovRec>(t, rows, [](int i) {
            auto r = ranged<TPotrTovRec>(i, "01.08.2008", "31.01.2100");
            r.Rate = 20;
            return r;
        });
        break;
    case tables::Kind::codes:
        fill<TMinMaxKodeRec>(t, rows, [](int i) {
            return TMinMaxKodeRec{code(i), code(i) + QStringLiteral("999999")};
        });
        break;
    case tables::Kind::codes_prim:
        fill<TMinMaxKodePrimRec>(t, rows, [](int i) {
            return TMinMaxKodePrimRec{code(i), code(i) + QStringLiteral("999999"), note(i)};
        });
        break;
    case tables::Kind::cutfreez:
        fill<TCutFreeZRec>(t, rows, [](int i) {
            return TCutFreeZRec{QStringLiteral("01.01.2018"),
                                QStringLiteral("01.01.2100"),
                                QStringLiteral("398"),
                                code(i),
                                code(i) + QStringLiteral("999999"),
                                note(i)};
        });
        break;
    case tables::Kind::rate_pp393:
        fill<TRatePp393_12102022Rec>(t, rows, [](int i) {
            auto r = ranged<TRatePp393_12102022Rec>(i, "01.01.2023", "01.01.2100");
            r.ProcRate = 7.5;
            return r;
        });
        break;
    case tables::Kind::rate_mkrvto:
        fill<TRatePMVKVTO_03012025Rec>(t, rows, [](int i) {
            auto r = ranged<TRatePMVKVTO_03012025Rec>(i, "01.01.2025", "31.12.2025");
            r.ProcRate = 2;
            return r;
        });
        break;
    default:
        return false; // kinds the acts do not read
    }
    return true;
}

// The lists the benchmark fills with rows of their own kind: the undated lists, the export norms
// and the free-trade withdrawal table. A list that is also a table of the data is filled here
// only, so its rows are counted once.
struct OwnList {
    QStringView Name;
    int Rows; // used when the data hold no such table
};
const OwnList kUndated[] = {{tables::ArrImp::ArrMU1802_03052008.Name, 149},
                            {tables::ArrImp::ArrPKM94_08052008.Name, 43},
                            {tables::ArrImpEx::ArrLaborGTK.Name, 544},
                            {tables::ArrImpEx::ArrLaborGTK2.Name, 306},
                            {tables::ArrImp::ArrPKM216_26092008.Name, 4},
                            {tables::ArrImp::ArrPkm212_23072009.Name, 42},
                            {tables::ArrImp::ArrPkm236_20082009_4.Name, 488},
                            {tables::ArrImp::ArrPkm250_26082009.Name, 187},
                            {tables::CustConst::ArrLegitimSumForBirga.Name, 35},
                            {tables::ArrImp::ArrImportUzAgroMashServis20062007.Name, 44},
                            {tables::ArrImp::ArrPkm24_17022010.Name, 77},
                            {tables::ArrOther::ArrPP1306_23032010.Name, 236}};
const OwnList kNorms = {tables::ArrExp::ArrMU731_18051999.Name, 45};
const OwnList kFreeZone = {tables::ArrProtIzjtii::ArrGoodsCutFromFreeZona.Name, 83};

bool ownList(const QString& name) {
    if (name == kNorms.Name || name == kFreeZone.Name)
        return true;
    for (const OwnList& l : kUndated)
        if (name == l.Name)
            return true;
    return false;
}

} // namespace

SyntheticFill FillActTablesToNamedSizes(int scale) {
    int rows = 0;
    int filled = 0;
    for (const acts::TableInfo& t : acts::AllTables()) {
        if (ownList(t.Name) || !fillTable(t, t.NamedRows * scale))
            continue;
        ++filled;
        rows += t.NamedRows * scale;
    }

    // The own lists, each to the row count of its table when the data hold one.
    const auto named = [&](const OwnList& l) {
        const QString name = l.Name.toString();
        const acts::TableInfo* t = acts::FindTable(name);
        filled += t ? 1 : 0;
        return std::pair{name, (t ? t->NamedRows : l.Rows) * scale};
    };
    const auto heading = [](int i) {
        return QStringLiteral("%1").arg((i * 7919) % 9700 + 100, 4, 10, QLatin1Char('0'));
    };
    for (const OwnList& l : kUndated) {
        const auto [name, count] = named(l);
        std::vector<TMinMaxKodeRec> v;
        for (int i = 0; i < count; ++i)
            v.push_back({heading(i), heading(i) + QStringLiteral("999999")});
        acts::ReplaceUndatedList(acts::DescribedTable<tables::TMinMaxKodeRec>(name), v);
        rows += count;
    }
    {
        const auto [name, count] = named(kNorms);
        std::vector<TMinMaxKodePrimRec> norms;
        for (int i = 0; i < count; ++i)
            norms.push_back({heading(i), heading(i) + QStringLiteral("999999"), QStringLiteral("2 кг.")});
        acts::ReplaceUndatedNoteList(acts::DescribedTable<tables::TMinMaxKodePrimRec>(name), norms);
        rows += count;
    }
    {
        const auto [name, count] = named(kFreeZone);
        std::vector<TCutFreeZRec> freeZone;
        for (int i = 0; i < count; ++i)
            freeZone.push_back({QStringLiteral("01.01.2000"),
                                QStringLiteral("01.01.2100"),
                                QStringLiteral("643"),
                                heading(i),
                                heading(i) + QStringLiteral("999999"),
                                {}});
        acts::ReplaceCutFreeZoneRows(freeZone);
        rows += count;
    }
    return {filled, rows};
}

namespace {

// The first day inside and the first day outside a period, as days; no bound is +-infinity.
struct Period {
    double From = -std::numeric_limits<double>::infinity();
    double Before = std::numeric_limits<double>::infinity();
    bool holds(double day) const { return From <= day && day < Before; }
};

double bound(const QString& date, double none) {
    TDateTime d = 0;
    return !date.isEmpty() && SysUtils::TryStrToDate(date, d) ? d : none;
}

// The days a member answers on: inside both its builder's and its check's window.
Period memberPeriod(const acts::MemberDescriptor& d) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {std::max(bound(d.BuilderWindow.From, -inf), bound(d.CheckWindow.From, -inf)),
            std::min(bound(d.BuilderWindow.Before, inf), bound(d.CheckWindow.Before, inf))};
}

// Tables that members with code of their own read on every run inside the member's period (and,
// where the code picks a table by the day, inside the days given here).
struct OwnRead {
    acts::BuilderName Reader;
    QStringView Table;
    const char* From = nullptr;   // first day the code reads this table, "dd.mm.yyyy"
    const char* Before = nullptr; // first day it no longer does
};
const OwnRead kOwnReads[] = {
    {acts::builders::StrForIsGoodInListPotrebTovarov, tables::PotrTov::ArrPotrTov.Name},
    {acts::builders::StrForCheckGoodsCutFromFreeZona, tables::ArrProtIzjtii::ArrGoodsCutFromFreeZona.Name},
    {acts::builders::StrForCheckIsPKM216_26092008, tables::ArrImp::ArrPKM216_26092008.Name},
    {acts::builders::StrForCheckPkm212_23072009, tables::ArrImp::ArrPkm212_23072009.Name},
    {acts::builders::StrForCheckPkm236_20082009_4, tables::ArrImp::ArrPkm236_20082009_4.Name},
    {acts::builders::StrForCheckPkm250_26082009, tables::ArrImp::ArrPkm250_26082009.Name},
    {acts::builders::StrForCheckPkm290_02112009, tables::ArrImp::ArrPkm290_02112009.Name},
    {acts::builders::StrForCheckLegitimSumForBirga, tables::CustConst::ArrLegitimSumForBirga.Name},
    {acts::builders::StrForCheckImportUzAgroMashServis20062007,
     tables::ArrImp::ArrImportUzAgroMashServis20062007.Name},
    {acts::builders::StrForCheckPKM24_17022010, tables::ArrImp::ArrPkm24_17022010.Name},
    {acts::builders::StrForCheckPP1306_23032010, tables::ArrOther::ArrPP1306_23032010.Name},
    {acts::builders::StrForCheckIsPKM94_08052008, tables::ArrImp::ArrPKM94_08052008.Name},
    {acts::builders::StrForCheckNormaExportFizFaceValutaGoods, tables::ArrExp::ArrMU731_18051999.Name},
    {acts::builders::StrForCheckLaborGTK, tables::ArrImpEx::ArrLaborGTK.Name, nullptr, "29.10.2014"},
    {acts::builders::StrForCheckLaborGTK, tables::ArrImpEx::ArrLaborGTK2.Name, "29.10.2014", "17.05.2016"},
    {acts::builders::StrForCheckIsTehnOborud, tables::ArrImp::ArrMU1802_03052008.Name, nullptr, "20.03.2013"},
    {acts::builders::StrForCheckIsTehnOborud, tables::ArrImp::ArrMU2436_20032013.Name, "20.03.2013",
     "04.06.2021"},
    {acts::builders::StrForCheckIsTehnOborud, tables::ArrImp::ArrPkm352_04062021.Name, "04.06.2021"},
    {acts::builders::StrForCheckFitoSertificat, tables::ArrImpEx::ArrFitoSertificat.Name, nullptr,
     "31.01.2008"},
    {acts::builders::StrForCheckArrPkm65_29012018, tables::ArrTehReg::ArrUP67_18042025_Fito.Name},
    {acts::builders::StrForCheckArrPkm43_30012021_Pr2, tables::ArrTehReg::ArrUP67_18042025_Pril2.Name},
    {acts::builders::StrForCheckArrPkm43_30012021_Pr3, tables::ArrTehReg::ArrUP67_18042025_Pril3.Name},
    {acts::builders::StrForCheckArrPkm43_30012021_Pr4, tables::ArrTehReg::ArrUP67_18042025_Pril4.Name},
    {acts::builders::StrForCheckArrUP67_18042025, tables::ArrTehReg::ArrUP67_18042025_Pril2.Name},
};

// Members whose code reads the table their descriptor names only on some runs: by the day (given
// above as an own read) or by the country of origin or dispatch (Iran, Singapore, a country that
// is not a neighbour), which a run for other countries does not read.
const acts::BuilderName kNamedTableReadInCode[] = {
    acts::builders::StrForCheckIsTehnOborud,         acts::builders::StrForCheckFitoSertificat,
    acts::builders::StrForCheckIsIranRNBGoods,       acts::builders::StrForCheckIsSingapurRNBGoods,
    acts::builders::StrForChecArrUp151_30092024_Pr3,
};

bool namedTableReadInCode(QStringView builder) {
    return std::any_of(std::begin(kNamedTableReadInCode), std::end(kNamedTableReadInCode),
                       [builder](acts::BuilderName b) { return b.Name == builder; });
}

Period intersect(Period a, Period b) {
    return {std::max(a.From, b.From), std::min(a.Before, b.Before)};
}

} // namespace

MemberTables::MemberTables(CustType::TRegimType regime) {
    using namespace CustType;
    using acts::ListId;
    std::vector<ListId> lists;
    if (regime == rgtImp || regime == rgtVdIm || regime == rgtPdIm || regime == rgtAll)
        lists.insert(lists.end(), {ListId::ImportMain, ListId::ImportMayBe, ListId::ImportInterest});
    if (regime == rgtExp || regime == rgtVdEx || regime == rgtPdEx || regime == rgtAll)
        lists.insert(lists.end(), {ListId::ExportMain, ListId::ExportInterest});
    if (regime == rgtTr || regime == rgtAll)
        lists.push_back(ListId::Transit);
    // Each table with the periods of the members that read it.
    std::map<QString, std::vector<Period>> names;
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (ListId list : lists)
        for (QStringView builder : acts::BuildersOf(list)) {
            const acts::MemberDescriptor* d = acts::Registry::instance().member(builder.toString());
            const Period period = d ? memberPeriod(*d) : Period{};
            if (d)
                for (const QString& name : {d->Table, d->Exclude.Table})
                    if (!name.isEmpty() && !(name == d->Table && namedTableReadInCode(builder)))
                        names[name].push_back(period);
            for (const OwnRead& own : kOwnReads)
                if (own.Reader.Name == builder)
                    names[own.Table.toString()].push_back(
                        intersect(period, {own.From ? bound(QString::fromLatin1(own.From), -inf) : -inf,
                                           own.Before ? bound(QString::fromLatin1(own.Before), inf) : inf}));
        }
    for (const auto& [name, periods] : names) {
        std::vector<DayRange> days;
        for (const Period& p : periods)
            days.push_back({p.From, p.Before});
        const acts::TableInfo* t = acts::FindTable(name);
        switch (t ? t->Kind : tables::Kind::codes) { // a list the data do not hold is filled here
        case tables::Kind::dated:
            add(dated_, name, std::move(days));
            break;
        case tables::Kind::flag:
            add(flag_, name, std::move(days));
            break;
        case tables::Kind::potrtov:
            add(potrTov_, name, std::move(days));
            break;
        case tables::Kind::cutfreez:
            add(cutFreeZ_, name, std::move(days));
            break;
        case tables::Kind::rate_pp393:
            add(ratePp393_, name, std::move(days));
            break;
        case tables::Kind::rate_mkrvto:
            add(rateMkrvto_, name, std::move(days));
            break;
        case tables::Kind::codes:
            add(codes_, name, std::move(days));
            break;
        case tables::Kind::codes_prim:
            add(codesPrim_, name, std::move(days));
            break;
        default:
            break;
        }
    }
}

template <class Row>
void MemberTables::add(std::vector<Read<Row>>& into, const QString& name, std::vector<DayRange> days) {
    const std::span<const Row> rows = acts::DescribedTableRows<Row>(name);
    into.push_back({rows, std::move(days), name});
    ++tables_;
    rows_ += qsizetype(rows.size());
}

long long MemberTables::Scan(QStringView code, TDateTime day) const {
    long long n = 0;
    forEachKind([&](const auto& reads) {
        for (const auto& r : reads)
            if (readOn(r, day)) {
                if constexpr (requires { r.Rows.front().SDate; })
                    n += bench::ScanDated(r.Rows, code, day, tables::ActDay);
                else
                    n += bench::ScanRanges(r.Rows, code);
            }
    });
    return n;
}

long long MemberTables::RowsOn(TDateTime day) const {
    long long n = 0;
    forEachKind([&](const auto& reads) {
        for (const auto& r : reads)
            n += readOn(r, day) ? qsizetype(r.Rows.size()) : 0;
    });
    return n;
}

std::set<QString> MemberTables::NamesOn(TDateTime day) const {
    std::set<QString> names;
    forEachKind([&](const auto& reads) {
        for (const auto& r : reads)
            if (readOn(r, day))
                names.insert(r.Name);
    });
    return names;
}

int MemberTables::TablesOn(TDateTime day) const {
    int n = 0;
    forEachKind([&](const auto& reads) {
        for (const auto& r : reads)
            n += readOn(r, day) ? 1 : 0;
    });
    return n;
}

} // namespace actsbench
