#include "platform/office/LibreOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace platform::office {

namespace {

std::optional<QString>& programOverride() {
    static std::optional<QString> program;
    return program;
}

bool isProgram(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The program, or false with *error.
bool soffice(QString* program, QString* error) {
    *program = findSoffice();
    if (program->isEmpty()) {
        *error = libreOfficeMissingText();
        return false;
    }
    return true;
}

bool checkFile(const QString& path, QString* error) {
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("Файл \"%1\" не найден").arg(path);
        return false;
    }
    return true;
}

bool startDetached(const QStringList& arguments, QString* error) {
    QString program;
    if (!soffice(&program, error))
        return false;
    if (!QProcess::startDetached(program, arguments)) {
        *error = QStringLiteral("Не удалось запустить LibreOffice (%1)").arg(program);
        return false;
    }
    return true;
}

// At most this much of the converter's own output goes into an error text.
constexpr qsizetype MaxReportedOutput = 2000;

} // namespace

QString findSoffice() {
    if (programOverride())
        return isProgram(*programOverride()) ? *programOverride() : QString();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!onPath.isEmpty())
        return onPath;
    for (const char* candidate : {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"}) {
        if (isProgram(QString::fromLatin1(candidate)))
            return QString::fromLatin1(candidate);
    }
    return {};
}

void setSofficeProgram(const std::optional<QString>& program) {
    programOverride() = program;
}

QString libreOfficeMissingText() {
    return QStringLiteral(
        "Не найден LibreOffice (программа soffice). Для работы с документами установите LibreOffice Writer.");
}

bool openAsNewDocument(const QString& path, QString* error) {
    // An absolute path can never be taken for an option.
    return checkFile(path, error) &&
           startDetached({QStringLiteral("-n"), QFileInfo(path).absoluteFilePath()}, error);
}

bool openDocument(const QString& path, QString* error) {
    return checkFile(path, error) &&
           startDetached({QStringLiteral("-o"), QFileInfo(path).absoluteFilePath()}, error);
}

QString convertTo(const QString& path, const QString& format, const QString& outDir, int timeoutMs,
                  QString* error) {
    QString program;
    if (!checkFile(path, error) || !soffice(&program, error))
        return {};
    const QString extension = format.section(u':', 0, 0).trimmed();
    if (extension.isEmpty() || extension.contains(u'/')) {
        *error = QStringLiteral("Неверный формат преобразования \"%1\"").arg(format);
        return {};
    }
    const QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("Не удалось создать папку \"%1\"").arg(outDir);
        return {};
    }
    const QString target = dir.absoluteFilePath(QFileInfo(path).completeBaseName() + u'.' + extension);
    // An old file of that name would pass for the result of a failed run.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        *error = QStringLiteral("Не удалось заменить файл \"%1\"").arg(target);
        return {};
    }
    QTemporaryDir profile;
    if (!profile.isValid()) {
        *error = QStringLiteral("Не удалось создать временную папку: %1").arg(profile.errorString());
        return {};
    }

    QProcess process;
    process.setProgram(program);
    process.setArguments(
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
         QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
         dir.absolutePath(), QFileInfo(path).absoluteFilePath()});
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group, so that a run that hangs can be stopped with every helper it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted()) {
        *error =
            QStringLiteral("Не удалось запустить LibreOffice (%1): %2").arg(program, process.errorString());
        return {};
    }
    if (!process.waitForFinished(timeoutMs)) {
        const auto pid = static_cast<pid_t>(process.processId());
        if (pid > 0) // 0 would address our own group
            ::kill(-pid, SIGKILL);
        process.kill();
        process.waitForFinished(5000);
        *error = QStringLiteral("LibreOffice не завершил преобразование \"%1\" за %2 с")
                     .arg(path)
                     .arg(timeoutMs / 1000.0, 0, 'f', 1);
        return {};
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).left(MaxReportedOutput).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        QFileInfo(target).size() <= 0) {
        *error = QStringLiteral("LibreOffice не смог преобразовать \"%1\" в %2 (код %3). %4")
                     .arg(path, extension)
                     .arg(process.exitCode())
                     .arg(output);
        return {};
    }
    return target;
}

} // namespace platform::office
