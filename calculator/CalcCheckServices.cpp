#include "calculator/CalcInputCheck.h"

#include "calculator/CalcDateRange.h"
#include "calculator/CheckIsNeedCountYE20.h"
#include "foundation/TfrmDmKordo.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunCars.h"

namespace CalcInputCheck {

namespace {

// Whether the statement, a count, finds a row in the dictionary database of the program.
TDictionaryAnswer CountRows(const QString& sql, const QVariantMap& params) {
    if (!frmDmKordo || !frmDmKordo->dbNsiGtk.isOpen())
        return {false, QStringLiteral("База справочников NsiGtk не подключена.")};
    const platform::db::QueryResult r = frmDmKordo->dbNsiGtk.query(sql, params);
    if (!r.ok || r.rows.isEmpty() || r.rows.first().isEmpty())
        return {false, QStringLiteral("Ошибка чтения базы справочников NsiGtk.\r\n") + r.error};
    return {r.rows.first().first().toInt() > 0, {}};
}

} // namespace

TCheckServices DefaultServices() {
    TCheckServices s;
    s.IsNeedCountYE20 = [](const QString& code, TDateTime date) {
        QString unit;
        return CalcPay::CheckIsNeedCountYE20(code, date, unit);
    };
    s.IsNeedCountYE27 = [](const QString& code, TDateTime date) {
        return CheckIsNeedCountYE27(code, date, TariffTables::ArrRate27());
    };
    s.IsAutoKode = &CustFun::IsAutoKode;
    s.IsMinMaxKub20 = &CustFun::IsMinMaxKub20;
    s.IsMinMaxKub27 = &CustFun::IsMinMaxKub27;
    s.CheckValidVDvigatela20 = &CustFun::CheckValidVDvigatela20;
    s.CheckValidVDvigatela27 = &CustFun::CheckValidVDvigatela27;
    s.FindRegime = [](const QString& g1a, const QString& g1b) {
        return CountRows(QStringLiteral("Select Count(*) From G1 Where G1a=:G1a And G1b=:G1b"),
                         {{QStringLiteral("G1a"), g1a}, {QStringLiteral("G1b"), g1b}});
    };
    s.FindPreference = [](int part, const QString& letter) {
        return CountRows(QStringLiteral("Select Count(*) From G36 Where G36No=:G36No And Kod=:Kod"),
                         {{QStringLiteral("G36No"), QString::number(part)}, {QStringLiteral("Kod"), letter}});
    };
    s.FirstCalcDate = [] { return CalcDateRange::FirstDate(); };
    return s;
}

} // namespace CalcInputCheck
