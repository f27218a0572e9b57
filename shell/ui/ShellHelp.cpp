/*
 * Hands the help file to the desktop to open in whatever viewer it has for it, and answers with a
 * message box when the file is missing or the desktop refuses it.
 */
#include "shell/ui/ShellHelp.h"

#include "foundation/UComVar.h"
#include "platform/ui/Ui.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace KordoShell {

void ShowHelp(int /*context*/) {
    using platform::ui::showMessage;
    const QString file = UComVar::MyHelpPath + QStringLiteral("/Kordo.chm");
    if (!QFileInfo(file).isFile()) {
        showMessage(QStringLiteral("Файл справки ") + file + QStringLiteral(" не найден!"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        showMessage(QStringLiteral("Не удалось открыть файл справки ") + file + QStringLiteral("!"));
}

} // namespace KordoShell
