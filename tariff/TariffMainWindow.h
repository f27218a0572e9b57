#pragma once
// What the main window asks of the tariff engine: the extra unit of a tree node, the unit line of
// the goods card, and the records of the extra-information list at start-up.

#include "foundation/CustType.h"
#include "foundation/TStringList.h"

#include <QString>

namespace TariffMainWindow {

// Shows the full name of the extra unit kodDEI, or the message that the code has none.
void ShowExtraUnit(const QString& kodDEI);

// The unit name for the goods card: "отсутствует" for the old nomenclature, for a code without a
// line in the current nomenclature section of the holder list, or for a line without a unit.
QString ShowDeiInfo(const TStringList& slHolder, const QString& GoodKod, bool NewOrOldTnved);

// The record attached to a line of the extra-information list.
class TDopInfoRecObject : public TStringListObject {
public:
    explicit TDopInfoRecObject(const CustType::TDopInfoRec& r) : Rec(r) {}
    CustType::TDopInfoRec Rec;
};

// Gives every line of the extra-information list its record.
void PrepareSlDopInfoWithObjects(TStringList& slImPoInsp);

} // namespace TariffMainWindow
