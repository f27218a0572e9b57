#include "shell/ArchiveListRecords.h"

#include "foundation/KordoConst.h"

#include <memory>

namespace ArchiveListRecords {

CustType::TLicenRec PrepareLicenRec(const QString& line) {
    CustType::TLicenRec rec;
    CustType::ClearLicenRec(rec);
    QString* const fields[] = {&rec.MinKod, &rec.MaxKod, &rec.FileName, &rec.DocName, &rec.Prim};
    const QString& sep = KordoConst::Razdelitel;
    qsizetype from = 0;
    for (QString* field : fields) {
        const qsizetype p = field == &rec.Prim ? -1 : line.indexOf(sep, from);
        if (p < 0) {
            *field = line.mid(from);
            break;
        }
        *field = line.mid(from, p - from);
        from = p + sep.size();
    }
    return rec;
}

void PrepareSlSertWithObjects(TStringList& list) {
    TStringList withRecords;
    for (int i = 0; i < list.Count(); ++i)
        withRecords.AddObject(list[i], std::make_shared<TLicenRecObject>(PrepareLicenRec(list[i])));
    list = std::move(withRecords);
}

const CustType::TLicenRec* LicenRecOf(const TStringList& list, int index) {
    if (index < 0 || index >= list.Count())
        return nullptr;
    const auto* obj = list.ObjectAs<TLicenRecObject>(index);
    return obj ? &obj->Rec : nullptr;
}

} // namespace ArchiveListRecords
