/*
 * Keeps input histories in text files and a font size in an ini file. Load fills the list sl, Add
 * changes it in memory only, and Save writes it out, so an added text outlasts the run only if
 * Save follows.
 */
#include "tariff/register/ReestrTC.h"

#include "foundation/UComVarEnv.h"
#include "foundation/ptAppFun.h"
#include "platform/ui/Ui.h"

#include <QFileInfo>

namespace ReestrTC {

QString THistory::filePath() const {
    return UComVar::ProgramFile(QString::fromLatin1(spec_.fileName));
}

void THistory::Load() {
    sl.Clear();
    unreadable_ = false;
    const QString path = filePath();
    // A missing file is no error: the list stays empty and Save may create the file.
    if (!QFileInfo::exists(path))
        return;
    if (!sl.LoadFromFile(path)) {
        unreadable_ = true;
        platform::ui::messages().show(
            QStringLiteral("Не удалось прочитать файл истории запросов %1.\nФайл не будет перезаписан.")
                .arg(path),
            platform::ui::MsgType::Warning);
    }
}

bool THistory::Save() const {
    // No message here, since Load has already told the user.
    if (unreadable_)
        return false;
    const QString path = filePath();
    if (sl.SaveToFile(path, TextEncoding::Utf8Bom))
        return true;
    platform::ui::messages().show(QStringLiteral("Не удалось сохранить файл истории запросов %1.").arg(path),
                                  platform::ui::MsgType::Warning);
    return false;
}

void THistory::Add(const QString& text) {
    // A text already in the list keeps its place.
    if (sl.IndexOf(text) < 0)
        sl.Insert(0, text);
    // The 101st entry triggers the cut: keptWhenCut 10 drops the 91 oldest, 100 drops one.
    if (sl.Count() > MaxHistoryEntries)
        while (sl.Count() > spec_.keptWhenCut)
            sl.Delete(sl.Count() - 1);
}

int ReadDefFontSize(const QString& formName) {
    const int size = ptAppFun::ReadIntFromIniFile(formName, QStringLiteral("DefFontSize"),
                                                  ptAppFun::FormsIniFileName(), DefaultFontSize);
    // A stored 20 is read as 16.
    return qBound(MinFontSize, size, MaxFontSize);
}

bool WriteDefFontSize(const QString& formName, int size) {
    return ptAppFun::WriteIntToIniFile(formName, QStringLiteral("DefFontSize"), ptAppFun::FormsIniFileName(),
                                       qBound(MinFontSize, size, MaxFontSize));
}

} // namespace ReestrTC
