#include "foundation/CustConst.h"

namespace CustConst {

const QString BanknotaKod = QStringLiteral("4907003000");

const QString Pkm55_31012025_DateStavkiTS_01052025 = QStringLiteral("01.05.2025");

const QString StartCalc76Date = QStringLiteral("29.12.2003");
const QString EndCalc76Date = QStringLiteral("26.03.2018");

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

const QStringList NearCountry = {QStringLiteral("398"), QStringLiteral("417"), QStringLiteral("762"),
                                 QStringLiteral("795")};

} // namespace CustConst
