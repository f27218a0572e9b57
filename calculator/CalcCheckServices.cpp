#include "calculator/CalcInputCheck.h"

#include "calculator/CalcDateRange.h"
#include "calculator/CheckIsNeedCountYE20.h"
#include "foundation/TfrmDmKordo.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunCars.h"

#include <QSet>

#include <utility>

namespace CalcInputCheck {

namespace {

// The pairs of two columns of a small dictionary table of the program's dictionary database, read
// once for each opening of the database and then looked up: the check asks them on every
// calculation. A pair is held as the database compares text, exactly; a row with an empty cell
// (NULL) holds none. A table that cannot be read is read again when next asked.
class DictionaryPairs {
public:
    explicit DictionaryPairs(QString sql) : sql_(std::move(sql)) {}

    TDictionaryAnswer find(const QString& a, const QString& b) {
        if (!frmDmKordo || !frmDmKordo->dbNsiGtk.isOpen())
            return {false, QStringLiteral("База справочников NsiGtk не подключена.")};
        const platform::db::Database& db = frmDmKordo->dbNsiGtk;
        if (readFrom_ != db.connectionName()) {
            const platform::db::QueryResult r = db.query(sql_);
            if (!r.ok || r.columns.size() != 2)
                return {false, QStringLiteral("Ошибка чтения базы справочников NsiGtk.\r\n") + r.error};
            pairs_.clear();
            for (const QVariantList& row : r.rows)
                if (!row[0].isNull() && !row[1].isNull())
                    pairs_.insert({row[0].toString(), row[1].toString()});
            readFrom_ = db.connectionName();
        }
        // A null text is bound as NULL, which equals nothing.
        return {!a.isNull() && !b.isNull() && pairs_.contains({a, b}), {}};
    }

private:
    QString sql_;
    QString readFrom_; // the connection the pairs were read from
    QSet<std::pair<QString, QString>> pairs_;
};

DictionaryPairs& regimes() {
    static DictionaryPairs pairs(QStringLiteral("Select G1a, G1b From G1"));
    return pairs;
}

DictionaryPairs& preferences() {
    static DictionaryPairs pairs(QStringLiteral("Select G36No, Kod From G36"));
    return pairs;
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
    s.FindRegime = [](const QString& g1a, const QString& g1b) { return regimes().find(g1a, g1b); };
    s.FindPreference = [](int part, const QString& letter) {
        return preferences().find(QString::number(part), letter);
    };
    s.FirstCalcDate = [] { return CalcDateRange::FirstDate(); };
    return s;
}

} // namespace CalcInputCheck
