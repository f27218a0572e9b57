#include "tariff/TariffTables.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <map>

using namespace CustType;

// The table files are a resource of this library.
static void initTariffTableResource() {
    Q_INIT_RESOURCE(tariff_tables);
}

namespace {

QStringList& errors() {
    static QStringList e;
    return e;
}

std::map<QString, TariffTables::TableInfo>& infos() {
    static std::map<QString, TariffTables::TableInfo> m;
    return m;
}

// One field of a row kind: its name and how a cell is stored into the row.
template <class Row> struct Field {
    QString name;
    std::function<bool(Row&, const QJsonValue&)> set;
};

bool assign(QString& to, const QJsonValue& v) {
    if (!v.isString())
        return false;
    to = v.toString();
    return true;
}
bool assign(double& to, const QJsonValue& v) {
    if (!v.isDouble())
        return false;
    to = v.toDouble();
    return true;
}
bool assign(int& to, const QJsonValue& v) {
    if (!v.isDouble() || v.toDouble() != double(v.toInt()))
        return false;
    to = v.toInt();
    return true;
}
bool assign(bool& to, const QJsonValue& v) {
    if (!v.isBool())
        return false;
    to = v.toBool();
    return true;
}

template <class Row, class T> Field<Row> F(const char* name, T Row::*member) {
    return {QLatin1String(name), [member](Row& r, const QJsonValue& v) { return assign(r.*member, v); }};
}

// Reads one table file of the given kind. A file that cannot be read or holds a bad row is
// reported in LoadErrors(); the rows read before the fault are kept.
template <class Row>
std::vector<Row> load(const QString& table, const QString& kind, const std::vector<Field<Row>>& fields) {
    std::vector<Row> rows;
    TariffTables::TableInfo& info = infos()[table];
    info.Name = table;
    auto fail = [&](const QString& what) { errors() << table + QStringLiteral(": ") + what; };
    QFile f(QStringLiteral(":/tariff/tables/") + table + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("the table file is missing"));
        return rows;
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
    if (!doc.isObject()) {
        fail(perr.errorString());
        return rows;
    }
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("table")).toString() != table)
        fail(QStringLiteral("the file names another table"));
    if (o.value(QStringLiteral("kind")).toString() != kind)
        fail(QStringLiteral("kind is not ") + kind);
    info.Named = o.value(QStringLiteral("named_rows")).toInt();
    const QJsonArray list = o.value(QStringLiteral("rows")).toArray();
    int no = 0;
    for (const QJsonValue& cell : list) {
        Row row{};
        bool ok = true;
        bool noteUnknown = false;
        if (cell.isArray()) {
            const QJsonArray cells = cell.toArray();
            ok = cells.size() == qsizetype(fields.size());
            for (std::size_t i = 0; ok && i < fields.size(); ++i)
                ok = fields[i].set(row, cells.at(qsizetype(i)));
        } else if (cell.isObject()) {
            const QJsonObject obj = cell.toObject();
            noteUnknown = obj.value(QStringLiteral("note_unknown")).toBool();
            ok = obj.size() ==
                 qsizetype(fields.size()) + (obj.contains(QStringLiteral("note_unknown")) ? 1 : 0);
            for (std::size_t i = 0; ok && i < fields.size(); ++i)
                ok = obj.contains(fields[i].name) && fields[i].set(row, obj.value(fields[i].name));
        } else {
            ok = false;
        }
        if (!ok) {
            fail(QStringLiteral("row %1 does not fit the kind %2").arg(no).arg(kind));
            break;
        }
        rows.push_back(std::move(row));
        if (noteUnknown)
            ++info.NoteUnknown;
        ++no;
    }
    info.Held = int(rows.size()) - info.NoteUnknown;
    if (int(rows.size()) > info.Named)
        fail(QStringLiteral("more rows than named"));
    return rows;
}

struct Tables {
    std::vector<TRate20Rec> rate20;
    std::vector<TRate25Rec> rate25;
    std::vector<Rate27::TRate2727Rec> rate27;
    std::vector<TEdIzmRec> edIzm;
    std::vector<TCountryRec> countries;
    std::vector<TAvtoUtilSborRec> avto;
    std::vector<TRatePp393_12102022Rec> pp393;
    std::vector<TRatePMVKVTO_03012025Rec> mkrvto;
    std::vector<TValutaDataRec> valuta;
    std::vector<TRate10DateRec> rate10Date;
    std::vector<TNBPVRec> nbpv;
    std::vector<TDDMinMaxKodeRateRec> rusUkrCar;
    std::vector<TMinMaxKodeRec> avtoCode;
    std::vector<TMinMaxKodeRec> newMedicalCar;
    std::vector<TMinMaxKodeRec> bu8703Car;
};

template <class Row> std::vector<Field<Row>> rateDocFields() {
    return {F("MinKod", &Row::MinKod), F("MaxKod", &Row::MaxKod),     F("SDate", &Row::SDate),
            F("EDate", &Row::EDate),   F("ProcRate", &Row::ProcRate), F("EkoRate", &Row::EkoRate),
            F("EkoEI", &Row::EkoEI),   F("KindRate", &Row::KindRate), F("Note", &Row::Note)};
}

std::vector<Field<TMinMaxKodeRec>> codeFields() {
    return {F("MinKod", &TMinMaxKodeRec::MinKod), F("MaxKod", &TMinMaxKodeRec::MaxKod)};
}

Tables readAll() {
    initTariffTableResource();
    Tables t;
    using R20 = TRate20Rec;
    t.rate20 = load<R20>(QStringLiteral("Rate20.ArrRate20"), QStringLiteral("rate20"),
                         {F("MinKod", &R20::MinKod),         F("MaxKod", &R20::MaxKod),
                          F("SDate", &R20::SDate),           F("EDate", &R20::EDate),
                          F("ProcRate", &R20::ProcRate),     F("LRate", &R20::LRate),
                          F("IsZeroRate", &R20::IsZeroRate), F("Ztl", &R20::Ztl),
                          F("EkoRate", &R20::EkoRate),       F("DocProcRate", &R20::DocProcRate),
                          F("DocLRate", &R20::DocLRate),     F("DocEkoRate", &R20::DocEkoRate),
                          F("EkoEdIzm", &R20::EkoEdIzm),     F("KindRate", &R20::KindRate),
                          F("MinKub", &R20::MinKub),         F("MaxKub", &R20::MaxKub),
                          F("IsAddRate", &R20::IsAddRate),   F("IsAuto", &R20::IsAuto),
                          F("IsRichAuto", &R20::IsRichAuto), F("IsOldAuto", &R20::IsOldAuto),
                          F("RateNote", &R20::RateNote)});
    using R25 = TRate25Rec;
    t.rate25 = load<R25>(QStringLiteral("Rate25.ArrRate25"), QStringLiteral("rate25"),
                         {F("MinKod", &R25::MinKod), F("MaxKod", &R25::MaxKod), F("SDate", &R25::SDate),
                          F("EDate", &R25::EDate), F("ProcRate", &R25::ProcRate), F("EkoRate", &R25::EkoRate),
                          F("EkoEdIzm", &R25::EkoEdIzm), F("KindRate", &R25::KindRate),
                          F("RateNote", &R25::RateNote)});
    using R27 = Rate27::TRate2727Rec;
    t.rate27 =
        load<R27>(QStringLiteral("Rate27.ArrRate27"), QStringLiteral("rate27"),
                  {F("MinKod", &R27::MinKod), F("MaxKod", &R27::MaxKod), F("SDate", &R27::SDate),
                   F("EDate", &R27::EDate), F("ProcRate", &R27::ProcRate), F("IsEko", &R27::IsEko),
                   F("EkoRate", &R27::EkoRate), F("EkoEdIzm", &R27::EkoEdIzm), F("EkoVal", &R27::EkoVal),
                   F("IsAuto", &R27::IsAuto), F("IsRichAuto", &R27::IsRichAuto), F("MinKub", &R27::MinKub),
                   F("MaxKub", &R27::MaxKub), F("KindRate", &R27::KindRate), F("IsAddRate", &R27::IsAddRate),
                   F("RateNote", &R27::RateNote)});
    t.edIzm = load<TEdIzmRec>(QStringLiteral("EdIzm.ArrEdIzm"), QStringLiteral("edizm"),
                              {F("Kod", &TEdIzmRec::Kod), F("SmallName", &TEdIzmRec::SmallName),
                               F("FullName", &TEdIzmRec::FullName)});
    using C = TCountryRec;
    t.countries =
        load<C>(QStringLiteral("ArrCountry.ArrCountries"), QStringLiteral("country"),
                {F("SDate", &C::SDate), F("EDate", &C::EDate), F("Kod", &C::Kod),
                 F("SmallName", &C::SmallName), F("FullName", &C::FullName), F("FreeTrade", &C::FreeTrade),
                 F("Preference", &C::Preference), F("SSSR", &C::SSSR), F("SNG", &C::SNG), F("ES", &C::ES),
                 F("Alfa2", &C::Alfa2), F("Alfa3", &C::Alfa3)});
    using A = TAvtoUtilSborRec;
    t.avto =
        load<A>(QStringLiteral("ArrAvto.ArrPkm347_02062020_AvtoUtilSbor"), QStringLiteral("avto_util_sbor"),
                {F("ItemNo", &A::ItemNo), F("SDate", &A::SDate), F("EDate", &A::EDate),
                 F("MinKod", &A::MinKod), F("MaxKod", &A::MaxKod), F("MinParam", &A::MinParam),
                 F("MaxParam", &A::MaxParam), F("MinYear", &A::MinYear), F("MaxYear", &A::MaxYear),
                 F("Rate", &A::Rate), F("EIParam", &A::EIParam), F("Doc", &A::Doc), F("Prim", &A::Prim)});
    t.pp393 =
        load<TRatePp393_12102022Rec>(QStringLiteral("ArrImp.ArrPp393_12102022"), QStringLiteral("rate_pp393"),
                                     rateDocFields<TRatePp393_12102022Rec>());
    t.mkrvto = load<TRatePMVKVTO_03012025Rec>(QStringLiteral("ArrImp.ArrProtokolMKRVTO_03012025"),
                                              QStringLiteral("rate_mkrvto"),
                                              rateDocFields<TRatePMVKVTO_03012025Rec>());
    t.valuta =
        load<TValutaDataRec>(QStringLiteral("CustConst.ArrValutaData"), QStringLiteral("valuta"),
                             {F("DigitKod", &TValutaDataRec::DigitKod),
                              F("SymbolKod", &TValutaDataRec::SymbolKod), F("Name", &TValutaDataRec::Name)});
    using D = TRate10DateRec;
    t.rate10Date = load<D>(QStringLiteral("CustConst.ArrRate10Date"), QStringLiteral("rate10date"),
                           {F("SDate", &D::SDate), F("EDate", &D::EDate), F("Regim", &D::Regim),
                            F("Rate", &D::Rate), F("KMinZp", &D::KMinZp), F("USDMin", &D::USDMin),
                            F("USDMax", &D::USDMax), F("CalcType", &D::CalcType)});
    t.nbpv = load<TNBPVRec>(QStringLiteral("CustConst.ArrNBPV"), QStringLiteral("nbpv"),
                            {F("SDate", &TNBPVRec::SDate), F("EDate", &TNBPVRec::EDate),
                             F("Arrival", &TNBPVRec::Arrival), F("Rate", &TNBPVRec::Rate),
                             F("Prim", &TNBPVRec::Prim)});
    using K = TDDMinMaxKodeRateRec;
    t.rusUkrCar = load<K>(QStringLiteral("CustConst.ArrRate27RusUkrCar"), QStringLiteral("dated_rate"),
                          {F("SDate", &K::SDate), F("EDate", &K::EDate), F("MinKod", &K::MinKod),
                           F("MaxKod", &K::MaxKod), F("Rate", &K::Rate)});
    t.avtoCode =
        load<TMinMaxKodeRec>(QStringLiteral("CustConst.ArrAvtoCode"), QStringLiteral("codes"), codeFields());
    t.newMedicalCar = load<TMinMaxKodeRec>(QStringLiteral("CustConst.ArrNewMedicalCar"),
                                           QStringLiteral("codes"), codeFields());
    t.bu8703Car =
        load<TMinMaxKodeRec>(QStringLiteral("CustConst.Arr8703BUCar"), QStringLiteral("codes"), codeFields());
    for (const QString& e : errors())
        qCritical("Built-in tariff table: %s", qPrintable(e));
    return t;
}

const Tables& tables() {
    static const Tables t = readAll();
    return t;
}

} // namespace

namespace TariffTables {

std::span<const TRate20Rec> ArrRate20() {
    return tables().rate20;
}
std::span<const TRate25Rec> ArrRate25() {
    return tables().rate25;
}
std::span<const Rate27::TRate2727Rec> ArrRate27() {
    return tables().rate27;
}
std::span<const TEdIzmRec> ArrEdIzm() {
    return tables().edIzm;
}
std::span<const TCountryRec> ArrCountries() {
    return tables().countries;
}
std::span<const TAvtoUtilSborRec> ArrPkm347_02062020_AvtoUtilSbor() {
    return tables().avto;
}
std::span<const TRatePp393_12102022Rec> ArrPp393_12102022() {
    return tables().pp393;
}
std::span<const TRatePMVKVTO_03012025Rec> ArrProtokolMKRVTO_03012025() {
    return tables().mkrvto;
}
std::span<const TValutaDataRec> ArrValutaData() {
    return tables().valuta;
}
std::span<const TRate10DateRec> ArrRate10Date() {
    return tables().rate10Date;
}
std::span<const TNBPVRec> ArrNBPV() {
    return tables().nbpv;
}
std::span<const TDDMinMaxKodeRateRec> ArrRate27RusUkrCar() {
    return tables().rusUkrCar;
}
std::span<const TMinMaxKodeRec> ArrAvtoCode() {
    return tables().avtoCode;
}
std::span<const TMinMaxKodeRec> ArrNewMedicalCar() {
    return tables().newMedicalCar;
}
std::span<const TMinMaxKodeRec> Arr8703BUCar() {
    return tables().bu8703Car;
}

std::vector<TableInfo> AllTables() {
    tables();
    std::vector<TableInfo> out;
    for (const auto& [name, info] : infos())
        out.push_back(info);
    return out;
}

QStringList LoadErrors() {
    tables();
    return errors();
}

} // namespace TariffTables
