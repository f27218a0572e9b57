// The demonstration database shares the units, the country flags and dates and the Russian names
// it gives itself with the tariff tables; its sources must say the same.

#include "tariff/TariffTables.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// The data lines of a demo table (comments and the header skipped), split at tabs.
QList<QStringList> demoRows(const char* name) {
    QFile f(QStringLiteral(KORDO_TEST_SOURCE_DIR "/../../demo/db/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    QList<QStringList> rows;
    bool header = true;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) {
            header = false;
            continue;
        }
        rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

using Flags = std::tuple<QString, QString, QString, bool, bool, bool, bool, bool>;

Flags flagsOf(const CustType::TCountryRec& r) {
    return {r.Kod, r.SDate, r.EDate, r.FreeTrade, r.Preference, r.SSSR, r.SNG, r.ES};
}

} // namespace

TEST(DemoAgreement, UnitsAreTheTariffUnits) {
    const auto units = TariffTables::ArrEdIzm();
    QList<QStringList> rows;
    for (const QStringList& r : demoRows("EdIzm.tsv"))
        if (r.value(3) == QLatin1String("1"))
            rows << r;
    ASSERT_EQ(rows.size(), qsizetype(units.size()));
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(rows[qsizetype(i)].value(0), units[i].Kod);
        EXPECT_EQ(rows[qsizetype(i)].value(1), units[i].SmallName);
        EXPECT_EQ(rows[qsizetype(i)].value(2), units[i].FullName);
    }
}

TEST(DemoAgreement, CountryFlagsAndDatesAreTheTariffOnes) {
    // Every row with a flag or its own window in the tariff table is a row of the demo's flag list
    // or of its non-ISO rows, and the other way round.
    std::set<Flags> tariff;
    for (const CustType::TCountryRec& r : TariffTables::ArrCountries()) {
        const bool special = r.FreeTrade || r.Preference || r.SSSR || r.SNG || r.ES ||
                             r.SDate != QLatin1String("01.01.2000") || r.EDate != QLatin1String("01.01.2100");
        if (special)
            tariff.insert(flagsOf(r));
    }
    std::set<Flags> demo;
    auto on = [](const QString& s) { return s == QLatin1String("1"); };
    for (const QStringList& r : demoRows("CountryFlags.tsv"))
        demo.insert({r.value(0), r.value(1), r.value(2), on(r.value(3)), on(r.value(4)), on(r.value(5)),
                     on(r.value(6)), on(r.value(7))});
    for (const QStringList& r : demoRows("CountryNonIso.tsv")) {
        const Flags f{r.value(0),     r.value(1),     r.value(2),     on(r.value(5)),
                      on(r.value(6)), on(r.value(7)), on(r.value(8)), on(r.value(9))};
        if (std::get<3>(f) || std::get<4>(f) || std::get<5>(f) || std::get<6>(f) || std::get<7>(f))
            demo.insert(f);
        // The names of the rows that are no ISO country agree as well.
        const QString name = r.value(3);
        bool found = false;
        for (const CustType::TCountryRec& c : TariffTables::ArrCountries())
            if (c.Kod == r.value(0)) {
                found = true;
                EXPECT_EQ(c.SmallName, name) << c.Kod.toStdString();
                EXPECT_EQ(c.FullName, r.value(4)) << c.Kod.toStdString();
            }
        EXPECT_TRUE(found) << r.value(0).toStdString();
    }
    EXPECT_EQ(tariff, demo);
}

// The Russian names the demonstration builder gives where the system's catalogue has none are the
// tariff table's names.
TEST(DemoAgreement, OwnCountryNamesAreTheTariffOnes) {
    const QList<QStringList> rows = demoRows("CountryNamesRu.tsv");
    EXPECT_FALSE(rows.isEmpty());
    for (const QStringList& r : rows) {
        bool found = false;
        for (const CustType::TCountryRec& c : TariffTables::ArrCountries())
            if (c.Kod == r.value(0)) {
                found = true;
                EXPECT_EQ(c.SmallName, r.value(1)) << c.Kod.toStdString();
                EXPECT_EQ(c.FullName, r.value(2)) << c.Kod.toStdString();
            }
        EXPECT_TRUE(found) << r.value(0).toStdString();
    }
}
