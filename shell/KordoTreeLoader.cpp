#include "shell/KordoTreeLoader.h"

#include "foundation/Passwords.h"
#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "platform/ui/Ui.h"
#include "platform/zip/ZipArchive.h"
#include "shell/KordoTree.h"

#include <exception>

namespace KordoTreeLoader {

namespace {

bool load(const platform::zip::ZipReader& zip, const QString& name, TStringList& sl, TextEncoding enc) {
    try {
        const platform::zip::ExtractResult r =
            zip.findEntry(name) >= 0 ? zip.extract(name) : platform::zip::ExtractResult{};
        if (!r.ok()) {
            platform::ui::showMessage(QStringLiteral("Файл ") + name + QStringLiteral(" не найден!"));
            return true;
        }
        sl.Clear();
        sl.LoadFromBytes(r.data, enc);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool OpenDataArchive(platform::zip::ZipReader& zip, const QString& path) {
    zip.setPassword(QByteArray(Passwords::UnZipHtml));
    return zip.open(path);
}

bool LoadFilesFromZipToSl(const platform::zip::ZipReader& zip, const QString& FileName, TStringList& Sl) {
    return load(zip, FileName, Sl, TextEncoding::Ansi1251);
}

bool LoadFilesFromZipToSlUtf8(const platform::zip::ZipReader& zip, const QString& FileName, TStringList& Sl) {
    return load(zip, FileName, Sl, TextEncoding::Utf8);
}

void LoadTreeLists(const platform::zip::ZipReader& zip, KordoTree& tree) {
    LoadFilesFromZipToSlUtf8(zip, QStringLiteral("Kordo.slf"), tree.SlHolder);
    tree.DelBadSlHolderZipString();

    TStringList stv;
    LoadFilesFromZipToSl(zip, QStringLiteral("Stv.slf"), stv);
    KordoTree::SetSpecificTreeVar(stv);

    LoadFilesFromZipToSl(zip, QStringLiteral("Level1.slf"), tree.SlLevel1);
    int last = 0;
    if (tree.SlLevel1.Count() > 0 && SysUtils::TryStrToInt(tree.SlLevel1[tree.SlLevel1.Count() - 1], last)) {
        UGlVar::TreeRec.HolderNoLastRootFolder = last;
    } else {
        UGlVar::TreeRec.HolderNoLastRootFolder = 9999999;
        platform::ui::showMessage(QStringLiteral("Error Set TreeRec.HolderNoLastRootFolder!"));
    }

    LoadFilesFromZipToSl(zip, QStringLiteral("Idx1.slf"), tree.SlIdx1);
}

} // namespace KordoTreeLoader
