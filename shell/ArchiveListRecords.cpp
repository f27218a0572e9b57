/*
 * Turns the text lines of a certificate list into parsed records. PrepareSlSertWithObjects
 * attaches a record to each line, and LicenRecOf later looks it up by index.
 */
#include "shell/ArchiveListRecords.h"

#include "foundation/KordoConst.h"
#include "foundation/ptStrFun.h"

#include <memory>

namespace ArchiveListRecords {

CustType::TLicenRec PrepareLicenRec(const QString& line) {
    CustType::TLicenRec rec;
    CustType::ClearLicenRec(rec);
    ptStrFun::CutIntoFields(line, KordoConst::Razdelitel,
                            {&rec.MinKod, &rec.MaxKod, &rec.FileName, &rec.DocName, &rec.Prim});
    return rec;
}

void PrepareSlSertWithObjects(TStringList& list) {
    TStringList withRecords;
    for (int i = 0; i < list.Count(); ++i)
        withRecords.AddObject(list[i], std::make_shared<TLicenRecObject>(PrepareLicenRec(list[i])));
    // The old objects go with the old list, so a pointer got earlier from LicenRecOf must not be
    // used past this call.
    list = std::move(withRecords);
}

const CustType::TLicenRec* LicenRecOf(const TStringList& list, int index) {
    if (index < 0 || index >= list.Count())
        return nullptr;
    const auto* obj = list.ObjectAs<TLicenRecObject>(index);
    return obj ? &obj->Rec : nullptr;
}

} // namespace ArchiveListRecords
