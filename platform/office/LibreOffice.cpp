#include "platform/office/LibreOffice.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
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

// Whether the LibreOffice of the program can show windows. Its program folder (the one that
// holds soffice.bin) keeps the window-system plug-ins, libvclplug_<system>lo.so; a LibreOffice
// built for conversion only has none and would run invisibly. A program that is not in such a
// folder (a wrapper of another kind) is taken as able to show windows.
bool hasWindows(const QString& program) {
    const QDir folder = QFileInfo(QFileInfo(program).canonicalFilePath()).dir();
    if (!folder.exists(QStringLiteral("soffice.bin")))
        return true;
    const QStringList plugins =
        folder.entryList({QStringLiteral("libvclplug_*lo.so")}, QDir::Files | QDir::NoDotAndDotDot);
    return std::any_of(plugins.begin(), plugins.end(),
                       [](const QString& name) { return name != QLatin1String("libvclplug_svplo.so"); });
}

bool windowedSoffice(QString* program, QString* error) {
    if (!soffice(program, error))
        return false;
    if (!hasWindows(*program)) {
        *error = libreOfficeWithoutWindowsText();
        return false;
    }
    return true;
}

bool startDetached(const QStringList& arguments, QString* error) {
    QString program;
    if (!windowedSoffice(&program, error))
        return false;
    if (!QProcess::startDetached(program, arguments)) {
        *error = QStringLiteral("Не удалось запустить LibreOffice (%1)").arg(program);
        return false;
    }
    return true;
}

// At most this much of the converter's own output goes into an error text.
constexpr qsizetype MaxReportedOutput = 2000;

// How often keepWaiting is asked while a conversion runs.
constexpr int KeepWaitingIntervalMs = 50;

enum class WaitOutcome { Finished, TimedOut, Stopped };

// Waits for the process: blocking without keepWaiting, else in a local event loop that asks it.
WaitOutcome waitForProcess(QProcess& process, int timeoutMs, const KeepWaiting& keepWaiting) {
    if (!keepWaiting)
        return process.waitForFinished(timeoutMs) ? WaitOutcome::Finished : WaitOutcome::TimedOut;
    QEventLoop loop;
    WaitOutcome outcome = WaitOutcome::Finished;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer ask;
    QObject::connect(&ask, &QTimer::timeout, &loop, [&] {
        if (!keepWaiting()) {
            outcome = WaitOutcome::Stopped;
            loop.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        outcome = WaitOutcome::TimedOut;
        loop.quit();
    });
    ask.start(KeepWaitingIntervalMs);
    deadline.start(timeoutMs);
    if (process.state() != QProcess::NotRunning && keepWaiting())
        loop.exec();
    else if (process.state() != QProcess::NotRunning)
        outcome = WaitOutcome::Stopped;
    // The process may have ended while keepWaiting was asked the last time.
    if (outcome != WaitOutcome::Finished && process.state() == QProcess::NotRunning)
        outcome = WaitOutcome::Finished;
    return outcome;
}

// Ends the converter and every helper it started (its process group).
void stopProcess(QProcess& process) {
    const auto pid = static_cast<pid_t>(process.processId());
    if (pid > 0) // 0 would address our own group
        ::kill(-pid, SIGKILL);
    process.kill();
    process.waitForFinished(5000);
}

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

QString libreOfficeWithoutWindowsText() {
    return QStringLiteral(
        "Установлен LibreOffice без окон (только для преобразования файлов): показать документ "
        "нечем. Для работы с документами установите LibreOffice Writer и Calc (пакеты libreoffice-writer "
        "и libreoffice-calc).");
}

bool canShowDocuments(QString* error) {
    QString program;
    return windowedSoffice(&program, error);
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

QString conversionStoppedText() {
    return QStringLiteral("Преобразование файла остановлено.");
}

QString convertTo(const QString& path, const QString& format, const QString& outDir, int timeoutMs,
                  QString* error, const KeepWaiting& keepWaiting) {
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
    switch (waitForProcess(process, timeoutMs, keepWaiting)) {
    case WaitOutcome::Finished:
        break;
    case WaitOutcome::Stopped:
        stopProcess(process);
        *error = conversionStoppedText();
        return {};
    case WaitOutcome::TimedOut:
        stopProcess(process);
        *error = QStringLiteral("LibreOffice не завершил преобразование \"%1\" за %2 с")
                     .arg(path)
                     .arg(timeoutMs / 1000.0, 0, 'f', 1);
        return {};
    }
    QString output = QString::fromLocal8Bit(process.readAll()).left(MaxReportedOutput).trimmed();
    // Its own error lines say why; the warnings around them (Java and the like) say nothing to the user.
    const QStringList errors =
        output.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^\\s*Error")));
    if (!errors.isEmpty())
        output = errors.join(u'\n').trimmed();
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
