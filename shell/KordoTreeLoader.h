#pragma once
// Loading the tree lists from the data archive at start-up: the holder list "Kordo.slf"
// (UTF-8, cut at its terminal line), the section bounds "Stv.slf", the top-level rows
// "Level1.slf" and the child index "Idx1.slf".
//
// An entry that is there but cannot be read (CRC, decryption or inflate failure) is damaged, not
// missing: the message names the archive and the entry and asks for the data set to be installed
// again. Index lists that do not fit the holder list are damaged in the same way. The tree then
// shows nothing of the damaged lists, only the personal folder.

#include "foundation/TStringList.h"

#include <QString>
#include <QStringList>

class KordoTree;

namespace platform::zip {
class ZipReader;
}

namespace KordoTreeLoader {

// The personal folder's line, for a tree whose own lists could not be used.
inline const QString DefaultMyFolderLine = QStringLiteral("1|91||||900|Личная папка");

// Opens the data archive and gives the reader the archive password. False when it fails.
bool OpenDataArchive(platform::zip::ZipReader& zip, const QString& path);
// The message of a data archive that did not open, ending with "Работа программы невозможна!":
// "Ошибка инициализации распаковщика!" when the file cannot be read, the damaged-archive message
// (naming the names found twice) when it is there but damaged.
QString ArchiveNotOpenedMessage(const platform::zip::ZipReader& zip);

// Loads one archive entry into Sl: Windows-1251 text (a byte-order mark decides otherwise), or
// UTF-8 in the second form. A missing entry shows "Файл " + name + " не найден!", a damaged one
// the damaged-archive message; either leaves Sl unchanged and returns true. False only when the
// loading itself fails.
bool LoadFilesFromZipToSl(const platform::zip::ZipReader& zip, const QString& FileName, TStringList& Sl);
bool LoadFilesFromZipToSlUtf8(const platform::zip::ZipReader& zip, const QString& FileName, TStringList& Sl);

// The names of the index lists that do not fit the holder list: "Level1.slf" when it is empty
// while the holder list is not, or a line of it is not the index of a level-1 line;
// "Idx1.slf" when a block's first line is not the index of a level-1 line, or a child line is not
// the index of a level-2 line after it and before the next level-1 line that either list names.
// Empty when both fit. Only the lines the lists name are read, so that the start reads no more of
// a large holder list than its top level: whether a block's children lie inside its line's
// subtree is read when the block is opened (KordoTree::OpenNode).
QStringList IndexListsNotFitting(const TStringList& holder, const TStringList& level1,
                                 const TStringList& idx1);
// The damaged-data message's line for index lists that do not fit the holder list:
// "списки Level1.slf, Idx1.slf не соответствуют списку Kordo.slf".
QString IndexListsNotFittingFault(const QStringList& names);

struct TreeListsLoad {
    // The lists were read whole and fit; false when they were set aside for the personal folder.
    bool Whole = false;
    // "Stv.slf" named the personal folder's line of the holder list read from the archive.
    bool MyFolderFromData = false;
};

// Start-up steps of the tree lists: loads SlHolder and drops its terminal line, sets the
// section bounds from "Stv.slf", loads SlLevel1 and sets UGlVar::TreeRec.HolderNoLastRootFolder
// from its last line (9999999 and "Error Set TreeRec.HolderNoLastRootFolder!" when that line
// is missing or not a number), and loads SlIdx1.
//
// When one of the holder list and the two index lists is missing or damaged, or the index lists
// do not fit the holder list, the lists are set aside: the holder list is the personal folder's
// line alone, the top level shows it (also as HolderNoLastRootFolder), the section bounds are -1.
// Damage is said in one message. When the lists are whole but "Stv.slf" names no line of them as
// the personal folder, its line is appended and shown at the top level. KordoVar::MyFolderNo is a
// line of the holder list afterwards in every case.
TreeListsLoad LoadTreeLists(const platform::zip::ZipReader& zip, KordoTree& tree);

} // namespace KordoTreeLoader
