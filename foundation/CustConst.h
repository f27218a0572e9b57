#pragma once
// Fixed customs values: goods codes, dates of rule changes and the lists that waive the customs
// fee. Dates are texts "dd.mm.yyyy", converted where they are used.

#include <QString>
#include <QStringList>

namespace CustConst {

// Goods code of banknotes.
extern const QString BanknotaKod;

// Attention note shown with an act found only through a code of an earlier nomenclature edition.
extern const QString Mess_AttentionSubstCode;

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

// The same lists of the import duty (20), the excise (27) and the value added tax (29); the regime
// lists hold whole regimes of box 1, the preference lists Cyrillic letters, the procedure lists
// two-character codes. MorazmRegim27: the regime whose excise is computed and then waived.
extern const QStringList FreeRegim20;
extern const QStringList FreePref20;
extern const QStringList FreeProc20;
extern const QStringList FreeRegim27;
extern const QStringList MorazmRegim27;
extern const QStringList FreePref27;
extern const QStringList FreeProc27;
extern const QStringList FreeRegim29;
extern const QStringList FreePref29;
extern const QStringList FreeProc29;

// The regimes that export goods as "ЭК10" does, under another form of declaration: they pay the
// customs fee on its export scale and, of import duty, excise and value added tax, what "ЭК10"
// pays (none).
extern const QStringList RegimPaidAsEk10;

// The four neighbouring countries, in this order: "398", "417", "762", "795".
extern const QStringList NearCountry;
// Rate of payment 76, per cent.
inline constexpr double Stavka76 = 20.0;

// Customs fee: the special rate, the rate of medicines (per cent) and the fee on exported cotton
// (US dollars per tonne).
inline constexpr double SpecStavka10 = 0.05;
inline constexpr double SpecStavka10_Lekarstva12 = 1.2;
inline constexpr double Stavka10ForExportHlopok = 1.5;
// Period of payment 79, the vehicle recycling fee.
extern const QString StartCalc79Date;
extern const QString EndCalc79Date;
// First day of the customs fee scale by customs value, and of its second scale.
extern const QString Pkm700_09112020_DateStavkiTS_01012021;
extern const QString Pkm55_31012025_DateStavkiTS_01012026;
// Period of the fee on goods from Ukraine.
extern const QString UkrainaSborDate[2];
// Window of the special customs fee rate of medicines, both days included.
extern const QString StartLekarstva12_StrDate;
extern const QString EndLekarstva12_StrDate;
// Window of the zero excise rate of electric cars, both days included.
extern const QString StartElectroMobileZeroAkcizeRate_PP4397_18072019;
extern const QString EndElectroMobileZeroAkcizeRate_PP4397_18072019;

} // namespace CustConst
