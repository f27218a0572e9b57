/*
 * Defines the program-wide format settings, folder paths and contact texts, with a reset that
 * returns the changeable ones to their start values.
 */
#include "foundation/UComVar.h"

#include "platform/office/LibreOffice.h"

namespace UComVar {

TFormatSettings FixedRusFormat() {
    TFormatSettings f;
    f.DecimalSeparator = u',';
    f.ThousandSeparator = u' ';
    f.CurrencyDecimals = 2;
    f.CurrencyString = QStringLiteral("R$");
    f.DateSeparator = u'.';
    f.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    f.LongDateFormat = QStringLiteral("dd.mm.yyyy");
    f.TimeSeparator = u':';
    f.TimeAMString = QStringLiteral("AM");
    f.TimePMString = QStringLiteral("PM");
    // In Delphi format strings "nn" is minutes; "mm" is the month in the date formats above.
    f.ShortTimeFormat = QStringLiteral("hh:nn");
    f.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return f;
}

const QString RQ_Name = QStringLiteral("КОРДО");
const QString RQ_Phone = QStringLiteral("не указан");
const QString RQ_EMail = QStringLiteral("не указан");
const QString RQ_Pochta = QStringLiteral("не указан");
const QString RQ_ExpertiseRegister = QStringLiteral("адрес реестра не указан");
const QString RQ_ReestrHost = QStringLiteral("reestr.kordo.invalid");

// Built during static initialisation, from literals only; the paths stay empty until SetComVar
// fills them.
TFormatSettings RusFmtSet = FixedRusFormat();
QString MyExePath;
QString MyHelpPath;

void ResetForTests() {
    RusFmtSet = FixedRusFormat();
    MyExePath.clear();
    MyHelpPath.clear();
    // Withdraws the profile folder that SetComVar sets.
    platform::office::setProfileFolder(std::nullopt);
}

} // namespace UComVar
