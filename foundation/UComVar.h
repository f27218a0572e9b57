#pragma once
// Environment values common to the publisher's programs.

#include <QChar>
#include <QString>

namespace UComVar {

// The program's fixed regional format. The conversions of SysUtils use the same values.
struct TFormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    int CurrencyDecimals = 0;
    QString CurrencyString;
    QChar DateSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QChar TimeSeparator;
    QString TimeAMString;
    QString TimePMString;
    QString ShortTimeFormat;
    QString LongTimeFormat;
};

// The program's fixed regional format.
TFormatSettings FixedRusFormat();
extern TFormatSettings RusFmtSet;
// The program folder without a trailing separator.
extern QString MyExePath;
// The help folder of the program folder.
extern QString MyHelpPath;

// Puts every global of this unit back to its start value.
void ResetForTests();

// The publisher's contacts shown by the contacts and about windows. No real ones are known to us:
// the name is the program's, the rest say "not given".
extern const QString RQ_Name;
extern const QString RQ_Phone;
extern const QString RQ_EMail;
extern const QString RQ_Pochta;
// The published register of the state expertise centre that one act text points to; no real
// address is known to us.
extern const QString RQ_ExpertiseRegister;
// The host of the publisher's register of customs values. Until the publisher names one it is a
// reserved name that never resolves, so that no request reaches a third party.
extern const QString RQ_ReestrHost;

} // namespace UComVar
