/*
 * Finds the updater in the program folder and hands it with its parameters to a launcher, telling
 * the user or the log when the program is absent or does not start. The StartResult lets a caller
 * tell these two failures apart. No state is kept between calls, and the search for a running
 * updater's window is left to the caller's function.
 */
#include "shell/KordoUpdater.h"

#include "foundation/SysUtils.h"
#include "foundation/ptAppFun.h"
#include "platform/ui/Ui.h"

#include <QDir>
#include <QFileInfo>

namespace KordoUpdater {

namespace {

// The publisher's site named in the messages about updating.
const QString PublisherSite = QStringLiteral("kordo.example.org");

} // namespace

QString MissingUpdaterMessage() {
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral(
               "На вашем компьютере отсутствует система автоматического обновления КОРДО через интернет!") +
           nl +
           QStringLiteral("Возможно у вас очень старая версия КОРДО или КОРДО был некорректно установлен!") +
           nl + QStringLiteral("Автоматическое обновление на вашем компьютере не может быть выполненно!") +
           nl + QStringLiteral("Чтобы иметь возможность автоматического обновления КОРДО через интернет") +
           nl + QStringLiteral("попробуйте переустановить КОРДО из полного установочного комплекта или") +
           nl + QStringLiteral("скачайте установщик обновлений КОРДО через интернет с сайта ") +
           PublisherSite + QStringLiteral(",") + nl +
           QStringLiteral("распакуйте его и поместите в каталог ... ORTEX\\KORDO\\");
}

QString UpdaterStartFailedMessage(const QString& program) {
    return QStringLiteral("Не удалось запустить программу обновления КОРДО!\r\n") +
           QDir::toNativeSeparators(program);
}

StartResult StartAutoUpdateProcess(const QString& programFolder, const QString& startParams,
                                   const Launcher& launch, Report report) {
    const QString program = QDir(programFolder).filePath(NetUpdaterFileName);
    // A folder of that name fails this test just as an absent file does, so both end as Missing
    // and the launcher is not called.
    if (!QFileInfo(program).isFile()) {
        if (report == Report::Message)
            platform::ui::showMessage(MissingUpdaterMessage());
        else
            qWarning("The updater %s is missing: no automatic update.",
                     qPrintable(QDir::toNativeSeparators(program)));
        return StartResult::Missing;
    }
    const QString params = SysUtils::Trim(startParams);
    // An empty launcher tests as false, so the default argument leads to MyCreateProcess; a
    // launcher that is given takes its place entirely and receives the same path and trimmed text.
    const bool started = launch ? launch(program, params) : ptAppFun::MyCreateProcess(program, params);
    if (!started) {
        if (report == Report::Message)
            platform::ui::messages().show(UpdaterStartFailedMessage(program), platform::ui::MsgType::Error);
        else
            qWarning("%s", qPrintable(UpdaterStartFailedMessage(program)));
        return StartResult::StartFailed;
    }
    return StartResult::Started;
}

bool CheckIsKorNetUpRuning(const std::function<bool(const QString& windowClass)>& windowExists) {
    // Calling an empty std::function throws, so it is tested first. False can therefore also mean
    // that no lookup was given.
    return windowExists && windowExists(NetUpdaterWindowClass);
}

} // namespace KordoUpdater
