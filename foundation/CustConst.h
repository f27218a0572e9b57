#pragma once
// Fixed customs values: goods codes, dates of rule changes and the lists that waive the customs
// fee. Dates are texts "dd.mm.yyyy", converted where they are used.

#include <QString>
#include <QStringList>

namespace CustConst {

// Goods code of banknotes.
extern const QString BanknotaKod;

// From this date the customs fee of the regimes charged by declaration sheet is charged once per
// declaration.
extern const QString Pkm55_31012025_DateStavkiTS_01052025;

// Period of payment 76: from StartCalc76Date up to, and excluding, EndCalc76Date.
extern const QString StartCalc76Date;
extern const QString EndCalc76Date;

// Texts that waive the customs fee, each compared as a whole text: procedure features of box 37,
// preference letters of box 36 (Cyrillic) and regimes of box 1.
extern const QStringList FreeProc10;
extern const QStringList FreePref10;
extern const QStringList FreeRegim10;

// The four neighbouring countries, in this order: "398", "417", "762", "795".
extern const QStringList NearCountry;
// Rate of payment 76, per cent.
inline constexpr double Stavka76 = 20.0;

} // namespace CustConst
