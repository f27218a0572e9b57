#include "shell/KordoUserFiles.h"

#include "foundation/UGlVar.h"
#include "shell/KordoFunHolder.h"

#include <QFileInfo>

namespace KordoUserFiles {

bool LoadUserList(const QString& path, TStringList& sl) {
    if (!QFileInfo(path).isFile())
        return false;
    TStringList read;
    if (!read.LoadFromFile(path, TextEncoding::Ansi1251))
        return false;
    sl = read;
    return true;
}

bool SaveUserList(const QString& path, const TStringList& sl) {
    return sl.SaveToFile(path, TextEncoding::Utf8Bom);
}

bool SaveSearchKodList(const QString& path, const TStringList& sl) {
    return sl.SaveToFile(path, TextEncoding::Ansi1251);
}

bool LoadMyFoldersIntoHolder(const QString& path, TStringList& slHolder) {
    if (!QFileInfo(path).isFile())
        return true;
    TStringList lines;
    if (!lines.LoadFromFile(path, TextEncoding::Utf8))
        return false;
    for (int i = 0; i < lines.Count(); ++i)
        slHolder.Add(lines[i]);
    return true;
}

bool SaveMyFoldersToFile(const QString& path, const TStringList& slHolder, int myFolderNo) {
    if (myFolderNo < 0 || myFolderNo >= slHolder.Count())
        return false;
    TStringList out;
    for (int i = myFolderNo + 1; i < slHolder.Count(); ++i) {
        KordoType::TNodeRec r;
        KordoFun::PrepareSlHolderString(slHolder[i], r);
        if (UGlVar::MyFoldersTag.contains(r.Kind))
            out.Add(slHolder[i]);
    }
    return out.SaveToFile(path, TextEncoding::Utf8Bom);
}

} // namespace KordoUserFiles
