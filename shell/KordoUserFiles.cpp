/*
 * Reads and writes the user's text lists, telling an absent file from one that is there but
 * unusable. Readers fill a list of their own first and pass lines on after a full read, so a
 * failure leaves the caller's list alone.
 */
#include "shell/KordoUserFiles.h"

#include "foundation/KordoFunHolder.h"
#include "foundation/UGlVar.h"

#include <QFile>
#include <QFileInfo>

namespace KordoUserFiles {

namespace {

// Reads the file's lines; noBom is the encoding without a byte-order mark.
ReadResult readList(const QString& path, TextEncoding noBom, TStringList& lines) {
    const QFileInfo info(path);
    // exists() follows links, so a link with a lost target looks absent; the second test makes it
    // Unreadable instead, as isFile() fails below.
    if (!info.exists() && !info.isSymLink())
        return ReadResult::Missing;
    // The size is tested before loading, so an oversized file is not brought into memory. Exactly
    // 67108864 bytes is still accepted.
    if (!info.isFile() || info.size() > kMaxUserFileBytes || !lines.LoadFromFile(path, noBom))
        return ReadResult::Unreadable;
    return ReadResult::Read;
}

bool saveList(const QString& path, const TStringList& sl, TextEncoding enc, int* errorNumber) {
    if (sl.Count() == 0) // no byte-order mark without text
        return TStringList().SaveToFile(path, TextEncoding::Utf8, errorNumber);
    return sl.SaveToFile(path, enc, errorNumber);
}

} // namespace

ReadResult LoadUserList(const QString& path, TStringList& sl) {
    TStringList read;
    const ReadResult result = readList(path, TextEncoding::Ansi1251, read);
    if (result == ReadResult::Read)
        sl = read;
    return result;
}

bool SaveUserList(const QString& path, const TStringList& sl, int* errorNumber) {
    return saveList(path, sl, TextEncoding::Utf8Bom, errorNumber);
}

bool SaveSearchKodList(const QString& path, const TStringList& sl, int* errorNumber) {
    return sl.SaveToFile(path, TextEncoding::Ansi1251, errorNumber);
}

ReadResult LoadMyFoldersIntoHolder(const QString& path, TStringList& slHolder) {
    TStringList lines;
    const ReadResult result = readList(path, TextEncoding::Utf8, lines);
    if (result == ReadResult::Read)
        for (int i = 0; i < lines.Count(); ++i)
            slHolder.Add(lines[i]);
    return result;
}

bool SaveMyFoldersToFile(const QString& path, const TStringList& slHolder, int myFolderNo, int* errorNumber) {
    // Cleared first, so false with 0 here means a bad row number, not a system failure.
    if (errorNumber)
        *errorNumber = 0;
    if (myFolderNo < 0 || myFolderNo >= slHolder.Count())
        return false;
    TStringList out;
    // The folder's own line is left out: with row 5 of 8 lines, rows 6 and 7 are looked at. A line
    // of another kind is passed over without ending the search.
    for (int i = myFolderNo + 1; i < slHolder.Count(); ++i) {
        KordoType::TNodeRec r;
        KordoFun::PrepareSlHolderString(slHolder[i], r);
        if (UGlVar::MyFoldersTag.contains(r.Kind))
            out.Add(slHolder[i]);
    }
    return saveList(path, out, TextEncoding::Utf8Bom, errorNumber);
}

} // namespace KordoUserFiles
