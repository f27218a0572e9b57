#include "authoring/HolderOutline.h"

#include "foundation/KordoFunHolder.h"
#include "foundation/SysUtils.h"

#include <QHash>

namespace HolderOutline {

// Keeps the latest index seen at each level, so one pass is enough. Levels 1, 2, 2, 3 give the
// parents -1, 0, 0, 2. Entries of deeper levels stay when a shallower line comes: levels 1, 2, 1,
// 3 give -1, 0, -1, 1.
QVector<int> OutlineParents(const TStringList& Sl) {
    QVector<int> parents(Sl.Count(), Skipped);
    QHash<int, int> lastAtLevel;
    for (int i = 0; i < Sl.Count(); ++i) {
        const int level = KordoFun::GetNodeLevel(Sl[i]);
        if (level < 1)
            continue;
        parents[i] = level == 1 ? TopLevel : lastAtLevel.value(level - 1, TopLevel);
        lastAtLevel.insert(level, i);
    }
    return parents;
}

SearchResult FindField(const TStringList& Sl, Field field, const QString& value, int from) {
    SearchResult res;
    int number = 0;
    const bool numeric = field == Field::Level || field == Field::Kind;
    // The number is converted once before the scan, so bad input is reported even for an empty
    // list.
    if (numeric && !SysUtils::TryStrToInt(value, number)) {
        res.Status = SearchStatus::BadInput;
        return res;
    }
    KordoType::TNodeRec r;
    for (int i = qMax(from, 0); i < Sl.Count(); ++i) {
        KordoFun::PrepareSlHolderString(Sl[i], r);
        bool hit = false;
        switch (field) {
        case Field::Level:
            hit = r.Level == number;
            break;
        case Field::Kind:
            hit = r.Kind == number;
            break;
        case Field::FileName:
            hit = r.FileName == value;
            break;
        case Field::KodTNVED:
            hit = r.KodTNVED == value;
            break;
        case Field::Text:
            hit = r.Text == value;
            break;
        }
        if (hit) {
            res.Status = SearchStatus::Found;
            res.HolderNo = i;
            return res;
        }
    }
    return res;
}

int NextSearchStart(const QString& lastHolderNo) {
    int v = 0;
    // "7" gives 8, and "-1" is accepted and gives 0, the start of the list. "-2" gives -1 like
    // text that is no number; FindField raises a negative start to 0.
    return SysUtils::TryStrToInt(lastHolderNo, v) && v >= -1 ? v + 1 : -1;
}

} // namespace HolderOutline
