#pragma once
// The excise table's own row type.

#include <QString>

namespace Rate27 {

// One excise row of the built-in table.
struct TRate2727Rec {
    QString MinKod;
    QString MaxKod;
    QString SDate;
    QString EDate; // empty: open-ended
    double ProcRate = 0;
    bool IsEko = false;
    double EkoRate = 0; // specific rate per unit, in the currency EkoVal
    QString EkoEdIzm;
    QString EkoVal;
    bool IsAuto = false;
    bool IsRichAuto = false;
    double MinKub = 0; // engine volume bounds in cm3
    double MaxKub = 0;
    int KindRate = 0;
    bool IsAddRate = false;
    QString RateNote;
};

} // namespace Rate27
