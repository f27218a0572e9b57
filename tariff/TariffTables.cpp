/*
 * Turns the generated table rows into the program's records once, on first use, and hands them out
 * as read-only spans. The first call of an accessor builds the static Tables object, and each
 * member's load() also leaves a completeness entry in infos() or a message in errors(). For the
 * rate and code-correspondence tables an accessor first looks at a replacement slot, which the
 * Scoped objects fill and empty, and each such change moves the revision counter. The reporting
 * functions at the end force the load before they read the lists it filled.
 */
#include "tariff/TariffTables.h"

#include "tables/TableRecords.h"
#include "tables/Tables.h"

#include <QStringList>

#include <algorithm>

using namespace CustType;

namespace {

// This list and infos() are filled as a side effect of load(), so they are complete only after
// tables_() has returned.
QStringList& errors() {
    static QStringList e;
    return e;
}

std::vector<TariffTables::TableInfo>& infos() {
    static std::vector<TariffTables::TableInfo> v;
    return v;
}

QString text(QStringView v) {
    return v.toString();
}
// Takes the date as it was written, not its parsed Day, so an unreadable date still reaches the
// record as text.
QString text(const tables::Date& d) {
    return d.Text.toString();
}

// The excise table's own row type has no program record of the same name.
Rate27::TRate2727Rec toRecord27(const tables::TRate2727Rec& r) {
    Rate27::TRate2727Rec o;
    o.MinKod = text(r.MinKod);
    o.MaxKod = text(r.MaxKod);
    o.SDate = text(r.SDate);
    o.EDate = text(r.EDate);
    o.ProcRate = r.ProcRate;
    o.IsEko = r.IsEko;
    o.EkoRate = r.EkoRate;
    o.EkoEdIzm = text(r.EkoEdIzm);
    o.EkoVal = text(r.EkoVal);
    o.IsAuto = r.IsAuto;
    o.IsRichAuto = r.IsRichAuto;
    o.MinKub = r.MinKub;
    o.MaxKub = r.MaxKub;
    o.KindRate = r.KindRate;
    o.IsAddRate = r.IsAddRate;
    o.RateNote = text(r.RateNote);
    return o;
}

// How a table's rows are chosen by date: by the rate rule (a window that names no day is valid
// on no day), or otherwise.
enum class Dates { RateRule, Other };

// Why a row dated by the rate rule applies on no day; empty when it may apply.
template <class Row> QString neverApplies(const Row& r) {
    // The checks run from the start date to the end date and the first reason found is reported:
    // an empty start with an unreadable end gives "no start date". A readable start with an empty
    // end passes, because such a window is open-ended.
    const bool noStart = r.SDate.Day == tables::kDateEmpty;
    if (noStart && r.EDate.Day == tables::kDateEmpty)
        return QStringLiteral("no dates");
    if (noStart)
        return QStringLiteral("no start date");
    if (r.SDate.Day == tables::kDateBad)
        return QStringLiteral("unreadable start date");
    if (r.EDate.Day == tables::kDateBad)
        return QStringLiteral("unreadable end date");
    return {};
}

// The rows of a generated table as the program's records. A table the build does not hold is
// reported in LoadErrors().
template <class Row, class Rec, class Convert>
std::vector<Rec> load(const tables::Table<Row>& table, Convert convert, Dates dates = Dates::Other) {
    std::vector<Rec> out;
    const tables::TableInfo* t = tables::FindTable(table.Name);
    if (!t) {
        // The table then stays an empty list and gets no entry in infos(), so it is missing from
        // AllTables() and shows up only in LoadErrors().
        errors() << table.Name.toString() + QStringLiteral(": no such table");
        return out;
    }
    const auto rows = table.builtIn();
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(convert(r));
    // Held and NoteUnknown do not overlap: if held() is 10 and noteUnknown() is 3, the entry says
    // 7 and 3. The initialisers follow the member order of TableInfo.
    TariffTables::TableInfo info{
        table.Name.toString(), t->held() - t->noteUnknown(), t->noteUnknown(), t->NamedRows, {}};
    for (const tables::LeftOutRows& l : t->leftOut())
        info.LeftOut.push_back({l.Rows.toString(), l.Missing.toString(), l.Count});
    // Row types without a code range and dates could not compile the loop below, so the test on
    // the type is made at compile time; dates then decides at run time whether the rate rule is
    // the right one for this table.
    if constexpr (requires(const Row& r) {
                      r.MinKod;
                      r.MaxKod;
                      r.SDate.Day;
                      r.EDate.Day;
                  }) {
        if (dates == Dates::RateRule)
            for (const Row& r : rows)
                if (const QString why = neverApplies(r); !why.isEmpty())
                    info.NeverApplying.push_back(
                        {r.MinKod.toString() + QStringLiteral(" to ") + r.MaxKod.toString(), why});
    }
    infos().push_back(std::move(info));
    return out;
}

template <class Rec, class Row>
std::vector<Rec> load(const tables::Table<Row>& table, Dates dates = Dates::Other) {
    // Callers name only the record type; the row type is deduced from the table and selects the
    // ToRecord overload.
    return load<Row, Rec>(
        table, [](const Row& r) { return tables::ToRecord(r); }, dates);
}

// Members are loaded in the order they are declared, each adding its own entry to infos(). Tables
// marked RateRule are checked for rows that never apply; the others keep an empty NeverApplying
// list.
struct Tables {
    std::vector<TRate20Rec> rate20 = load<TRate20Rec>(tables::Rate20::ArrRate20, Dates::RateRule);
    std::vector<TRate25Rec> rate25 = load<TRate25Rec>(tables::Rate25::ArrRate25, Dates::RateRule);
    std::vector<Rate27::TRate2727Rec> rate27 = load<tables::TRate2727Rec, Rate27::TRate2727Rec>(
        tables::Rate27::ArrRate27, toRecord27, Dates::RateRule);
    std::vector<TEdIzmRec> edIzm = load<TEdIzmRec>(tables::EdIzm::ArrEdIzm);
    std::vector<TCountryRec> countries = load<TCountryRec>(tables::ArrCountry::ArrCountries);
    std::vector<TAvtoUtilSborRec> avto =
        load<TAvtoUtilSborRec>(tables::ArrAvto::ArrPkm347_02062020_AvtoUtilSbor);
    std::vector<TRatePp393_12102022Rec> pp393 =
        load<TRatePp393_12102022Rec>(tables::ArrImp::ArrPp393_12102022, Dates::RateRule);
    std::vector<TRatePMVKVTO_03012025Rec> mkrvto =
        load<TRatePMVKVTO_03012025Rec>(tables::ArrImp::ArrProtokolMKRVTO_03012025, Dates::RateRule);
    std::vector<TValutaDataRec> valuta = load<TValutaDataRec>(tables::CustConst::ArrValutaData);
    std::vector<TRate10DateRec> rate10Date = load<TRate10DateRec>(tables::CustConst::ArrRate10Date);
    std::vector<TNBPVRec> nbpv = load<TNBPVRec>(tables::CustConst::ArrNBPV);
    std::vector<TDDMinMaxKodeRateRec> rusUkrCar =
        load<TDDMinMaxKodeRateRec>(tables::CustConst::ArrRate27RusUkrCar);
    std::vector<TMinMaxKodeRec> avtoCode = load<TMinMaxKodeRec>(tables::CustConst::ArrAvtoCode);
    std::vector<TMinMaxKodeRec> newMedicalCar = load<TMinMaxKodeRec>(tables::CustConst::ArrNewMedicalCar);
    std::vector<TMinMaxKodeRec> bu8703Car = load<TMinMaxKodeRec>(tables::CustConst::Arr8703BUCar);
    std::vector<TSubstTnvedCodeRec> subst2025 =
        load<TSubstTnvedCodeRec>(tables::Pkm349_04062025_2025_2022::ArrSubstTnvedCode_2022_2025);
    std::vector<TSubstTnvedCodeRec> subst2022 =
        load<TSubstTnvedCodeRec>(tables::ArrPkm733_31122022::ArrSubstTnvedCode_2017_2022);
    std::vector<TSubstTnvedCodeRec> subst2017 =
        load<TSubstTnvedCodeRec>(tables::ArrPkm1042::ArrPKM1042_30122017);
};

// Rows that tests and benchmarks put in place of a built-in table.
template <class Rec> struct Replacement {
    std::vector<Rec> rows;
    // A flag of its own, so that an empty replacement stands for an empty table instead of falling
    // back to the built-in rows.
    bool active = false;
};
Replacement<TRate20Rec> rate20Fixture;
Replacement<TRate25Rec> rate25Fixture;
Replacement<Rate27::TRate2727Rec> rate27Fixture;
Replacement<TSubstTnvedCodeRec> subst2025Fixture;
Replacement<TSubstTnvedCodeRec> subst2022Fixture;
Replacement<TSubstTnvedCodeRec> subst2017Fixture;

template <class Rec> std::span<const Rec> rowsOr(const Replacement<Rec>& r, const std::vector<Rec>& builtIn) {
    return r.active ? std::span<const Rec>(r.rows) : std::span<const Rec>(builtIn);
}
// Only ever goes up, also when the built-in rows come back: a ScopedRate20 made at 0 gives 1 and
// its end gives 2. An index built under the replacement therefore never mistakes the restored
// table for its own.
int revision = 0;

// There is one slot for a table and the rows it held before are not kept, which is why
// replacements do not nest: the first of two to end would bring back the built-in rows for both.
template <class Rec> void replace(Replacement<Rec>& r, std::vector<Rec> rows) {
    r.rows = std::move(rows);
    r.active = true;
    ++revision;
}
template <class Rec> void restore(Replacement<Rec>& r) {
    // Destroys the replacement rows, so a span taken while they were in force must not be used
    // after this.
    r.rows.clear();
    r.active = false;
    ++revision;
}

const Tables& tables_() {
    // Built once, by the first caller. Nothing that load() runs may call an accessor of this file,
    // since re-entering the initialisation of a static is undefined behaviour.
    static const Tables t = [] {
        Tables read;
        // Has to follow the construction of read, which fills infos() in member order; AllTables()
        // promises name order.
        std::sort(infos().begin(), infos().end(),
                  [](const TariffTables::TableInfo& a, const TariffTables::TableInfo& b) {
                      return a.Name < b.Name;
                  });
        for (const QString& e : errors())
            qCritical("Built-in tariff table: %s", qPrintable(e));
        return read;
    }();
    return t;
}

} // namespace

namespace TariffTables {

std::span<const TRate20Rec> ArrRate20() {
    // The built-in tables are loaded even when a replacement is active, because tables_() is
    // evaluated as an argument.
    return rowsOr(rate20Fixture, tables_().rate20);
}
std::span<const TRate25Rec> ArrRate25() {
    return rowsOr(rate25Fixture, tables_().rate25);
}
std::span<const Rate27::TRate2727Rec> ArrRate27() {
    return rowsOr(rate27Fixture, tables_().rate27);
}
std::span<const TEdIzmRec> ArrEdIzm() {
    // Views the static records without copying, so the span stays valid until the program ends.
    return tables_().edIzm;
}
std::span<const TCountryRec> ArrCountries() {
    return tables_().countries;
}
std::span<const TAvtoUtilSborRec> ArrPkm347_02062020_AvtoUtilSbor() {
    return tables_().avto;
}
std::span<const TRatePp393_12102022Rec> ArrPp393_12102022() {
    return tables_().pp393;
}
std::span<const TRatePMVKVTO_03012025Rec> ArrProtokolMKRVTO_03012025() {
    return tables_().mkrvto;
}
std::span<const TValutaDataRec> ArrValutaData() {
    return tables_().valuta;
}
std::span<const TRate10DateRec> ArrRate10Date() {
    return tables_().rate10Date;
}
std::span<const TNBPVRec> ArrNBPV() {
    return tables_().nbpv;
}
std::span<const TDDMinMaxKodeRateRec> ArrRate27RusUkrCar() {
    return tables_().rusUkrCar;
}
std::span<const TMinMaxKodeRec> ArrAvtoCode() {
    return tables_().avtoCode;
}
std::span<const TMinMaxKodeRec> ArrNewMedicalCar() {
    return tables_().newMedicalCar;
}
std::span<const TMinMaxKodeRec> Arr8703BUCar() {
    return tables_().bu8703Car;
}

std::span<const TSubstTnvedCodeRec> ArrSubstTnvedCode_2022_2025() {
    return rowsOr(subst2025Fixture, tables_().subst2025);
}
std::span<const TSubstTnvedCodeRec> ArrSubstTnvedCode_2017_2022() {
    return rowsOr(subst2022Fixture, tables_().subst2022);
}
std::span<const TSubstTnvedCodeRec> ArrPKM1042_30122017() {
    return rowsOr(subst2017Fixture, tables_().subst2017);
}

int ReplacementRevision() {
    return revision;
}

ScopedRate20::ScopedRate20(std::vector<TRate20Rec> rows) {
    replace(rate20Fixture, std::move(rows));
}
ScopedRate20::~ScopedRate20() {
    restore(rate20Fixture);
}
ScopedRate25::ScopedRate25(std::vector<TRate25Rec> rows) {
    replace(rate25Fixture, std::move(rows));
}
ScopedRate25::~ScopedRate25() {
    restore(rate25Fixture);
}
ScopedRate27::ScopedRate27(std::vector<Rate27::TRate2727Rec> rows) {
    replace(rate27Fixture, std::move(rows));
}
ScopedRate27::~ScopedRate27() {
    restore(rate27Fixture);
}
ScopedSubst::ScopedSubst(std::vector<TSubstTnvedCodeRec> t2025, std::vector<TSubstTnvedCodeRec> t2022,
                         std::vector<TSubstTnvedCodeRec> t2017) {
    // Each of the three calls raises the revision, so it grows by 3 here and by 3 again in the
    // destructor.
    replace(subst2025Fixture, std::move(t2025));
    replace(subst2022Fixture, std::move(t2022));
    replace(subst2017Fixture, std::move(t2017));
}
ScopedSubst::~ScopedSubst() {
    restore(subst2025Fixture);
    restore(subst2022Fixture);
    restore(subst2017Fixture);
}

std::vector<TableInfo> AllTables() {
    // Called only for its effect: without it the list would be empty before the first table
    // access.
    tables_();
    return infos();
}

QStringList LoadErrors() {
    tables_();
    return errors();
}

} // namespace TariffTables
