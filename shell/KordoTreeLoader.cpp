#include "shell/KordoTreeLoader.h"

#include "foundation/CustVars.h"
#include "foundation/DamagedData.h"
#include "foundation/KordoConst.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/Passwords.h"
#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "platform/ui/Ui.h"
#include "platform/zip/ZipArchive.h"
#include "shell/KordoTree.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <exception>
#include <vector>

namespace KordoTreeLoader {

namespace {

enum class Loaded { Read, Missing, Damaged, Failed };

// Reads one entry into sl. A missing entry, or one too large to read, is said at once; a damaged
// one is added to `damaged` when the caller collects them, and said at once otherwise.
Loaded load(const platform::zip::ZipReader& zip, const QString& name, TStringList& sl, TextEncoding enc,
            QStringList* damaged = nullptr) {
    using platform::zip::ExtractStatus;
    try {
        const platform::zip::ExtractResult r =
            zip.findEntry(name) >= 0 ? zip.extract(name) : platform::zip::ExtractResult{};
        switch (r.status) {
        case ExtractStatus::Ok:
            sl.Clear();
            sl.LoadFromBytes(r.data, enc);
            return Loaded::Read;
        case ExtractStatus::TooLarge:
            platform::ui::showMessage(
                DamagedData::TooLargeEntryMessage(name, r.size, platform::zip::DefaultMaxEntrySize));
            return Loaded::Damaged;
        case ExtractStatus::WrongPassword:
        case ExtractStatus::Damaged:
            if (damaged)
                *damaged << DamagedData::DamagedEntryFault(name);
            else
                platform::ui::showMessage(
                    DamagedData::DamagedDataMessage({DamagedData::DamagedEntryFault(name)}));
            return Loaded::Damaged;
        case ExtractStatus::NotFound:
        case ExtractStatus::NotOpen:
        case ExtractStatus::WriteFailed:
        case ExtractStatus::Refused:
            break;
        }
        platform::ui::showMessage(QStringLiteral("Файл ") + name + QStringLiteral(" не найден!"));
        return Loaded::Missing;
    } catch (const std::exception&) {
        return Loaded::Failed;
    }
}

bool isIndexOfLevel(const TStringList& holder, const QString& line, int level, int* index = nullptr) {
    int i = -1;
    if (!SysUtils::TryStrToInt(line, i) || i < 0 || i >= holder.Count() ||
        KordoFun::GetNodeLevel(holder[i]) != level)
        return false;
    if (index)
        *index = i;
    return true;
}

bool level1Fits(const TStringList& holder, const TStringList& level1) {
    if (level1.Count() == 0)
        return holder.Count() == 0;
    for (int i = 0; i < level1.Count(); ++i)
        if (!isIndexOfLevel(holder, level1[i], 1))
            return false;
    return true;
}

// The level-1 lines that the index lists name (the top-level rows and the heads of the child
// index's blocks), ascending: a block's children lie before the next of them.
std::vector<int> namedTopLines(const TStringList& holder, const TStringList& level1,
                               const TStringList& idx1) {
    std::vector<int> lines;
    int i = -1;
    for (int k = 0; k < level1.Count(); ++k)
        if (isIndexOfLevel(holder, level1[k], 1, &i))
            lines.push_back(i);
    bool head = true;
    for (int k = 0; k < idx1.Count(); ++k) {
        if (head && isIndexOfLevel(holder, idx1[k], 1, &i))
            lines.push_back(i);
        head = idx1[k] == KordoConst::Razdelitel;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Reads only the lines the lists name: the levels of the lines between them are read when a
// block is opened (KordoTree::OpenNode).
bool idx1Fits(const TStringList& holder, const TStringList& level1, const TStringList& idx1) {
    const std::vector<int> top = namedTopLines(holder, level1, idx1);
    int parent = -1; // the block's parent line; -1 between blocks
    int end = -1;    // the next top-level line the lists name, or the end of the holder list
    for (int i = 0; i < idx1.Count(); ++i) {
        const QString& line = idx1[i];
        if (parent < 0) {
            if (!isIndexOfLevel(holder, line, 1, &parent))
                return false;
            const auto next = std::upper_bound(top.begin(), top.end(), parent);
            end = next == top.end() ? holder.Count() : *next;
        } else if (line == KordoConst::Razdelitel) {
            parent = -1;
        } else {
            int child = -1;
            if (!isIndexOfLevel(holder, line, 2, &child) || child <= parent || child >= end)
                return false;
        }
    }
    return true;
}

void setSectionBounds(int value) {
    for (int* bound : {&KordoVar::TNVED2017StartNo, &KordoVar::TNVED2017EndNo, &KordoVar::TNVED2022StartNo,
                       &KordoVar::TNVED2022EndNo, &KordoVar::TNVED2025StartNo, &KordoVar::TNVED2025EndNo,
                       &CustVars::TNVED10StartNo, &CustVars::TNVED10EndNo})
        *bound = value;
}

// The personal folder's line appended to the holder list and shown at the top level.
void appendMyFolder(KordoTree& tree) {
    KordoVar::MyFolderNo = tree.SlHolder.Count();
    tree.SlHolder.Add(DefaultMyFolderLine);
    tree.SlLevel1.Add(QString::number(KordoVar::MyFolderNo));
    UGlVar::TreeRec.HolderNoLastRootFolder = KordoVar::MyFolderNo;
}

} // namespace

bool OpenDataArchive(platform::zip::ZipReader& zip, const QString& path) {
    zip.setPassword(QByteArray(Passwords::UnZipHtml));
    return zip.open(path);
}

QString ArchiveNotOpenedMessage(const platform::zip::ZipReader& zip) {
    const QString end = QStringLiteral("\r\nРабота программы невозможна!");
    if (zip.openFailure() != platform::zip::OpenFailure::Damaged)
        return QStringLiteral("Ошибка инициализации распаковщика!") + end;
    QStringList faults;
    for (const QString& name : zip.duplicateEntryNames())
        faults << DamagedData::DuplicateEntryFault(name);
    if (faults.isEmpty())
        faults << DamagedData::DirectoryFault();
    return DamagedData::DamagedDataMessage(faults) + end;
}

bool LoadFilesFromZipToSl(const platform::zip::ZipReader& zip, const QString& FileName, TStringList& Sl) {
    return load(zip, FileName, Sl, TextEncoding::Ansi1251) != Loaded::Failed;
}

bool LoadFilesFromZipToSlUtf8(const platform::zip::ZipReader& zip, const QString& FileName, TStringList& Sl) {
    return load(zip, FileName, Sl, TextEncoding::Utf8) != Loaded::Failed;
}

QString IndexListsNotFittingFault(const QStringList& names) {
    return QStringLiteral("списки ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(" не соответствуют списку Kordo.slf");
}

QStringList IndexListsNotFitting(const TStringList& holder, const TStringList& level1,
                                 const TStringList& idx1) {
    QStringList out;
    if (!level1Fits(holder, level1))
        out << QStringLiteral("Level1.slf");
    if (!idx1Fits(holder, level1, idx1))
        out << QStringLiteral("Idx1.slf");
    return out;
}

TreeListsLoad LoadTreeLists(const platform::zip::ZipReader& zip, KordoTree& tree) {
    QStringList damaged;
    const QString holderName = QStringLiteral("Kordo.slf");
    bool whole = load(zip, holderName, tree.SlHolder, TextEncoding::Utf8, &damaged) == Loaded::Read;
    tree.DelBadSlHolderZipString();

    TStringList stv;
    load(zip, QStringLiteral("Stv.slf"), stv, TextEncoding::Ansi1251, &damaged);
    KordoTree::SetSpecificTreeVar(stv);

    whole = load(zip, QStringLiteral("Level1.slf"), tree.SlLevel1, TextEncoding::Ansi1251, &damaged) ==
                Loaded::Read &&
            whole;
    int last = 0;
    if (tree.SlLevel1.Count() > 0 && SysUtils::TryStrToInt(tree.SlLevel1[tree.SlLevel1.Count() - 1], last)) {
        UGlVar::TreeRec.HolderNoLastRootFolder = last;
    } else {
        UGlVar::TreeRec.HolderNoLastRootFolder = 9999999;
        platform::ui::showMessage(QStringLiteral("Error Set TreeRec.HolderNoLastRootFolder!"));
    }

    whole = load(zip, QStringLiteral("Idx1.slf"), tree.SlIdx1, TextEncoding::Ansi1251, &damaged) ==
                Loaded::Read &&
            whole;

    if (whole) {
        const QStringList notFitting = IndexListsNotFitting(tree.SlHolder, tree.SlLevel1, tree.SlIdx1);
        if (!notFitting.isEmpty()) {
            damaged << IndexListsNotFittingFault(notFitting);
            whole = false;
        }
    }
    if (!damaged.isEmpty())
        platform::ui::showMessage(DamagedData::DamagedDataMessage(damaged));

    TreeListsLoad res;
    res.Whole = whole;
    if (!whole) {
        tree.SlHolder.Clear();
        tree.SlLevel1.Clear();
        tree.SlIdx1.Clear();
        setSectionBounds(-1);
        appendMyFolder(tree);
        return res;
    }
    res.MyFolderFromData = KordoVar::MyFolderNo >= 0 && KordoVar::MyFolderNo < tree.SlHolder.Count();
    if (!res.MyFolderFromData)
        appendMyFolder(tree);
    return res;
}

} // namespace KordoTreeLoader
