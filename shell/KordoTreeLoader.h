#pragma once
// Loading the tree lists from the data archive at start-up: the holder list "Kordo.slf"
// (UTF-8, cut at its terminal line), the section bounds "Stv.slf", the top-level rows
// "Level1.slf" and the child index "Idx1.slf".

#include "foundation/TStringList.h"

#include <QString>

class KordoTree;

namespace platform::zip {
class ZipReader;
}

namespace KordoTreeLoader {

// Opens the data archive and gives the reader the archive password. False when it fails.
bool OpenDataArchive(platform::zip::ZipReader& zip, const QString& path);

// Loads one archive entry into Sl: Windows-1251 text (a byte-order mark decides otherwise), or
// UTF-8 in the second form. A missing entry, or one that cannot be extracted (wrong password,
// damaged data), shows "Файл " + name + " не найден!", leaves Sl unchanged and returns true.
// False only when the loading itself fails.
bool LoadFilesFromZipToSl(const platform::zip::ZipReader& zip, const QString& FileName, TStringList& Sl);
bool LoadFilesFromZipToSlUtf8(const platform::zip::ZipReader& zip, const QString& FileName, TStringList& Sl);

// Start-up steps of the tree lists: loads SlHolder and drops its terminal line, sets the
// section bounds from "Stv.slf", loads SlLevel1 and sets UGlVar::TreeRec.HolderNoLastRootFolder
// from its last line (9999999 and "Error Set TreeRec.HolderNoLastRootFolder!" when that line
// is missing or not a number), and loads SlIdx1.
void LoadTreeLists(const platform::zip::ZipReader& zip, KordoTree& tree);

} // namespace KordoTreeLoader
