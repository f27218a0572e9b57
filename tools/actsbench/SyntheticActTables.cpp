#include "tools/actsbench/SyntheticActTables.h"

#include "acts/ActData.h"
#include "acts/Acts1995_2014.h"

#include <deque>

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

template <class Record> void fill(const acts::TableInfo& t, Record (*make)(int)) {
    std::vector<Record> rows;
    for (int i = 0; i < t.NamedRows; ++i)
        rows.push_back(make(i));
    acts::ReplaceRecords<Record>(t.Name, rows); // copied
}

// Fills a table of a kind the acts read; false for the other kinds.
bool fillTable(const acts::TableInfo& t) {
    switch (t.Kind) {
    case tables::Kind::dated:
        fill<TDDMinMaxKodePrimRec>(t, [](int i) {
            return TDDMinMaxKodePrimRec{QStringLiteral("01.01.2018"), QStringLiteral("01.01.2100"), code(i),
                                        code(i) + QStringLiteral("999999"), note(i)};
        });
        break;
    case tables::Kind::flag:
        fill<TDDMinMaxKodePrimFlagRec>(t, [](int i) {
            return TDDMinMaxKodePrimFlagRec{QStringLiteral("01.01.2018"),
                                            QStringLiteral("01.01.2100"),
                                            code(i),
                                            code(i) + QStringLiteral("999999"),
                                            note(i),
                                            QStringLiteral("*")};
        });
        break;
    case tables::Kind::potrtov:
        fill<TPotrTovRec>(t, [](int i) {
            auto r = ranged<TPotrTovRec>(i, "01.08.2008", "31.01.2100");
            r.Rate = 20;
            return r;
        });
        break;
    case tables::Kind::codes:
        fill<TMinMaxKodeRec>(t, [](int i) {
            return TMinMaxKodeRec{code(i), code(i) + QStringLiteral("999999")};
        });
        break;
    case tables::Kind::codes_prim:
        fill<TMinMaxKodePrimRec>(t, [](int i) {
            return TMinMaxKodePrimRec{code(i), code(i) + QStringLiteral("999999"), note(i)};
        });
        break;
    case tables::Kind::cutfreez:
        fill<TCutFreeZRec>(t, [](int i) {
            return TCutFreeZRec{QStringLiteral("01.01.2018"),
                                QStringLiteral("01.01.2100"),
                                QStringLiteral("398"),
                                code(i),
                                code(i) + QStringLiteral("999999"),
                                note(i)};
        });
        break;
    case tables::Kind::rate_pp393:
        fill<TRatePp393_12102022Rec>(t, [](int i) {
            auto r = ranged<TRatePp393_12102022Rec>(i, "01.01.2023", "01.01.2100");
            r.ProcRate = 7.5;
            return r;
        });
        break;
    case tables::Kind::rate_mkrvto:
        fill<TRatePMVKVTO_03012025Rec>(t, [](int i) {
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

} // namespace

SyntheticFill FillActTablesToNamedSizes() {
    int rows = 0;
    int filled = 0;
    for (const acts::TableInfo& t : acts::AllTables()) {
        if (!fillTable(t))
            continue;
        ++filled;
        rows += t.NamedRows;
    }

    // The undated lists and the free-trade withdrawal table, filled the same way to their named sizes.
    const auto heading = [](int i) {
        return QStringLiteral("%1").arg((i * 7919) % 9700 + 100, 4, 10, QLatin1Char('0'));
    };
    const std::pair<const char*, int> undated[] = {
        {"ArrImp.ArrMU1802_03052008", 149},      {"ArrImp.ArrPKM94_08052008", 43},
        {"ArrImpEx.ArrLaborGTK", 544},           {"ArrImpEx.ArrLaborGTK2", 306},
        {"ArrImp.ArrPKM216_26092008", 4},        {"ArrImp.ArrPkm212_23072009", 42},
        {"ArrImp.ArrPkm236_20082009_4", 488},    {"ArrImp.ArrPkm250_26082009", 187},
        {"CustConst.ArrLegitimSumForBirga", 35}, {"ArrImp.ArrImportUzAgroMashServis20062007", 44},
        {"ArrImp.ArrPkm24_17022010", 77},        {"ArrOther.ArrPP1306_23032010", 236}};
    std::deque<std::vector<TMinMaxKodeRec>> lists;
    for (const auto& [name, count] : undated) {
        auto& v = lists.emplace_back();
        for (int i = 0; i < count; ++i)
            v.push_back({heading(i), heading(i) + QStringLiteral("999999")});
        acts::ReplaceUndatedList(QString::fromLatin1(name), v);
        rows += count;
    }
    std::vector<TMinMaxKodePrimRec> norms;
    for (int i = 0; i < 45; ++i)
        norms.push_back({heading(i), heading(i) + QStringLiteral("999999"), QStringLiteral("2 кг.")});
    acts::ReplaceUndatedNoteList(QStringLiteral("ArrExp.ArrMU731_18051999"), norms);
    std::vector<TCutFreeZRec> freeZone;
    for (int i = 0; i < 83; ++i)
        freeZone.push_back({QStringLiteral("01.01.2000"),
                            QStringLiteral("01.01.2100"),
                            QStringLiteral("643"),
                            heading(i),
                            heading(i) + QStringLiteral("999999"),
                            {}});
    acts::ReplaceCutFreeZoneRows(freeZone);
    rows += 45 + 83;

    return {filled, rows};
}

} // namespace actsbench
