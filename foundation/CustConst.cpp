/*
 * Defines the customs codes, rule-change dates and waiver lists that the header declares, with no
 * logic of its own. The header must stay included: its extern declarations give these const
 * objects external linkage, and without them each would be private to this file. The lists are
 * built at program start, so initializers of globals in other source files must not rely on them.
 * Regimes and preference letters are Cyrillic; a look-alike Latin letter would not match in a
 * whole-text comparison.
 */
#include "foundation/CustConst.h"

namespace CustConst {

const QString BanknotaKod = QStringLiteral("4907003000");

// Adjacent literals join into one string, so line breaks come only from the BR tags and a piece
// must end with its own space where a word gap is needed. The link is relative, so the view must
// be able to find SubstNote.htm.
const QString Mess_AttentionSubstCode =
    QStringLiteral("Внимание! Рекомендуется ознакомиться с этим документом и уточнить правомерно ли здесь "
                   "применение подстановочного кода!<BR>Программа не во всех случаях может сделать это "
                   "автоматически!<BR>Подробнее смотри <A HRef=SubstNote.htm>здесь</a>");

const QString Pkm55_31012025_DateStavkiTS_01052025 = QStringLiteral("01.05.2025");

const QString StartCalc76Date = QStringLiteral("29.12.2003");
// The end day is outside the period: 25.03.2018 is the last day of payment 76, whereas the end day
// of the medicine window below still counts.
const QString EndCalc76Date = QStringLiteral("26.03.2018");

// Convert before comparing: as plain text "01.01.2100" sorts before "01.08.2020", which would
// leave this period empty.
const QString StartCalc79Date = QStringLiteral("01.08.2020");
const QString EndCalc79Date = QStringLiteral("01.01.2100");
const QString Pkm700_09112020_DateStavkiTS_01012021 = QStringLiteral("01.01.2021");
const QString Pkm55_31012025_DateStavkiTS_01012026 = QStringLiteral("01.01.2026");
const QString UkrainaSborDate[2] = {QStringLiteral("01.07.2015"), QStringLiteral("17.02.2016")};
const QString StartLekarstva12_StrDate = QStringLiteral("01.07.2019");
const QString EndLekarstva12_StrDate = QStringLiteral("31.12.2024");
const QString StartElectroMobileZeroAkcizeRate_PP4397_18072019 = QStringLiteral("18.07.2019");
const QString EndElectroMobileZeroAkcizeRate_PP4397_18072019 = QStringLiteral("01.01.2100");

// Procedures 13 and 43 stand only in this list; those of the duty, excise and value added tax lack
// them.
const QStringList FreeProc10 = {
    QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
    QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("11"),
    QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("43"),
};
const QStringList FreePref10 = {
    QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("Г"), QStringLiteral("Д"),
};
const QStringList FreeRegim10 = {
    QStringLiteral("ИМ70"),
    QStringLiteral("ИМ75"),
    QStringLiteral("ЭК75"),
    QStringLiteral("ТР80"),
};

const QStringList FreeRegim20 = {
    QStringLiteral("ИМ41"), QStringLiteral("ИМ51"), QStringLiteral("ИМ70"), QStringLiteral("ИМ71"),
    QStringLiteral("ИМ72"), QStringLiteral("ИМ73"), QStringLiteral("ИМ74"), QStringLiteral("ИМ75"),
    QStringLiteral("ИМ76"), QStringLiteral("ТР80"), QStringLiteral("ЭК10"), QStringLiteral("ЭК11"),
    QStringLiteral("ЭК12"), QStringLiteral("ЭК61"), QStringLiteral("ЭК72"), QStringLiteral("ЭК74"),
    QStringLiteral("ЭК75"), QStringLiteral("ЭК51"), QStringLiteral("ЭК52"), QStringLiteral("ЭК73")};
const QStringList FreePref20 = {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"),
                                QStringLiteral("Г"), QStringLiteral("Д"), QStringLiteral("Е")};
const QStringList FreeProc20 = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("11"),
                                QStringLiteral("12")};
const QStringList FreeRegim27 = {
    QStringLiteral("ИМ41"), QStringLiteral("ИМ51"), QStringLiteral("ИМ52"), QStringLiteral("ИМ70"),
    QStringLiteral("ИМ71"), QStringLiteral("ИМ72"), QStringLiteral("ИМ73"), QStringLiteral("ИМ74"),
    QStringLiteral("ИМ75"), QStringLiteral("ИМ76"), QStringLiteral("ТР80"), QStringLiteral("ЭК10"),
    QStringLiteral("ЭК11"), QStringLiteral("ЭК12"), QStringLiteral("ЭК51"), QStringLiteral("ЭК52"),
    QStringLiteral("ЭК61"), QStringLiteral("ЭК70"), QStringLiteral("ЭК76"), QStringLiteral("ЭК72"),
    QStringLiteral("ЭК73"), QStringLiteral("ЭК74"), QStringLiteral("ЭК75")};
// ИМ51 is in FreeRegim27 too, so membership there cannot tell it from the regimes waived outright;
// this list makes the difference.
const QStringList MorazmRegim27 = {QStringLiteral("ИМ51")};
const QStringList FreePref27 = {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"),
                                QStringLiteral("Г"), QStringLiteral("Д")};
const QStringList FreeProc27 = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("11"),
                                QStringLiteral("12")};
const QStringList FreeRegim29 = {
    QStringLiteral("ИМ41"), QStringLiteral("ИМ51"), QStringLiteral("ИМ70"), QStringLiteral("ИМ71"),
    QStringLiteral("ИМ72"), QStringLiteral("ИМ73"), QStringLiteral("ИМ74"), QStringLiteral("ИМ75"),
    QStringLiteral("ИМ76"), QStringLiteral("ТР80"), QStringLiteral("ЭК10"), QStringLiteral("ЭК11"),
    QStringLiteral("ЭК12"), QStringLiteral("ЭК51"), QStringLiteral("ЭК52"), QStringLiteral("ЭК61"),
    QStringLiteral("ЭК62"), QStringLiteral("ЭК70"), QStringLiteral("ЭК72"), QStringLiteral("ЭК73"),
    QStringLiteral("ЭК74"), QStringLiteral("ЭК75"), QStringLiteral("ЭК76")};
const QStringList FreePref29 = {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"),
                                QStringLiteral("Г"), QStringLiteral("Д")};
const QStringList FreeProc29 = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("11"),
                                QStringLiteral("12")};

// ЭК10 is listed itself, so one membership test covers all four. The other three are absent from
// FreeRegim20, FreeRegim27 and FreeRegim29, so a lookup there finds the waiver only with ЭК10 in
// their place.
const QStringList RegimPaidAsEk10 = {QStringLiteral("ЭК10"), QStringLiteral("ВД10"), QStringLiteral("НД10"),
                                     QStringLiteral("ПД10")};

// Position matters: index 0 is "398" and index 3 is "795", so a reordering changes what an index
// means.
const QStringList NearCountry = {QStringLiteral("398"), QStringLiteral("417"), QStringLiteral("762"),
                                 QStringLiteral("795")};

} // namespace CustConst
