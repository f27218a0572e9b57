#pragma once
// The row records of the certificate lists read from the data archive: each line
// "MinKod|MaxKod|FileName|DocName|Prim" carries its parsed TLicenRec as the line's object.

#include "foundation/CustType.h"
#include "foundation/TStringList.h"

#include <QString>

namespace ArchiveListRecords {

// The record attached to a line of a certificate list. The list owns it.
class TLicenRecObject : public TStringListObject {
public:
    explicit TLicenRecObject(const CustType::TLicenRec& r) : Rec(r) {}
    CustType::TLicenRec Rec;
};

// Cuts a line at its first four "|" into MinKod, MaxKod, FileName and DocName; everything after
// the fourth "|" (further "|" included) is Prim. With fewer separators the text after the last
// one fills the next field and the fields after it stay empty.
CustType::TLicenRec PrepareLicenRec(const QString& line);

// Gives every line of a certificate list its record, replacing any object the line had.
void PrepareSlSertWithObjects(TStringList& list);

// The record of line index; nullptr when the index is out of range or the line has none.
const CustType::TLicenRec* LicenRecOf(const TStringList& list, int index);

} // namespace ArchiveListRecords
