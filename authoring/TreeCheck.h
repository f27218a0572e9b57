#pragma once
// The tree check tool's reports over holder lists: the line-by-line check of the holder list,
// the comparison of two versions of it, the data files it names that a folder lacks, the nodes of
// one file name, the excluded documents, and the working copy with the file names of its folder
// nodes cleared.
//
// File names are compared with a folder's contents without regard to letter case; two versions
// are compared line by line without regard to letter case, through a hash set.

#include "foundation/TStringList.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace TreeCheck {

// The file names of a folder, lower-cased (empty when the folder does not exist).
QSet<QString> FolderFileNames(const QString& folder);

// Whether a folder listing holds fileName, ignoring letter case.
bool FolderHolds(const QSet<QString>& names, const QString& fileName);

// The lines of each version that the other lacks, ignoring letter case, in list order.
struct VersionDiff {
    QStringList Added;   // lines of the new version that the previous one lacks
    QStringList Removed; // lines of the previous version that the new one lacks
};
VersionDiff CompareVersions(const TStringList& previous, const TStringList& next);

struct CheckInput {
    const TStringList* Holder = nullptr;   // the holder list in memory
    bool CompareLines = false;             // the question before the check was answered Yes
    const TStringList* Previous = nullptr; // the two version files; null when one is missing
    const TStringList* Next = nullptr;
    const QSet<QString>* DataFiles = nullptr;   // FolderFileNames of the data folder
    const TStringList* ArchiveList = nullptr;   // the archive's holder list as read last
    std::function<void(int position)> Progress; // the current line index, 0 at each section's end
};

// The whole report of "Проверка дерева", sections 1 to 7 in order.
QStringList CheckReport(const CheckInput& in);

// "Вывести список узлов, где встречается имя файла ..": file name + "  -  " + text of every line
// whose file name equals fileName exactly.
QStringList NodesByFileName(const TStringList& holder, const QString& fileName);

// "Получить список файлов, которые есть в дереве, но нет в каталоге" over the working copy.
QStringList MissingFilesReport(const TStringList& working, const QSet<QString>& dataFiles);

// "Вывести все узлы дерева с исключёнными документами": the lines of kind 2, as their file name
// alone or as file name + "   -   " + text.
QStringList ExcludedDocuments(const TStringList& working, bool namesOnly);

// The working copy with the file field emptied on the lines of kinds 1, 4, 5 and 6 that name a
// file; those lines are rebuilt from their parsed record, the others stay as read.
TStringList ClearFolderFileNames(const TStringList& working);

} // namespace TreeCheck
