/*
 * Finds the soffice program and runs it in two ways: detached in a lasting profile to show a
 * document, or headless in a temporary profile to convert one. Both check the file and the program
 * first; showing also demands window plug-ins and writes the profile's settings before the start.
 * A conversion runs in a process group of its own, which the progress watch and the final kill
 * address by the converter's process id. The overrides of program and profile folder are
 * process-wide state read by later calls. Failures come back as text through error, which must
 * point to a string.
 */
#include "platform/office/LibreOffice.h"

#include "platform/io/BoundedRead.h"
#include "platform/io/FileErrors.h"
#include "platform/io/WholeFileWrite.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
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

// Shared by setSofficeProgram, which writes through the reference, and findSoffice. An engaged
// path that cannot be run means "not found"; std::nullopt means "search".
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
    // The program may be a link, such as one in /usr/bin to a file under the installation;
    // resolving it first leads to the folder that holds soffice.bin.
    const QDir folder = QFileInfo(QFileInfo(program).canonicalFilePath()).dir();
    if (!folder.exists(QStringLiteral("soffice.bin")))
        return true;
    const QStringList plugins =
        folder.entryList({QStringLiteral("libvclplug_*lo.so")}, QDir::Files | QDir::NoDotAndDotDot);
    // The svp plug-in draws without a window system, so a folder with that one alone gives false;
    // one that also holds libvclplug_gtk3lo.so gives true. No plug-in at all gives false too.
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

bool startDetached(const QString& program, const QStringList& arguments, QString* error) {
    if (!QProcess::startDetached(program, arguments)) {
        *error = QStringLiteral("Не удалось запустить LibreOffice (%1)").arg(program);
        return false;
    }
    return true;
}

std::optional<QString>& profileOverride() {
    static std::optional<QString> folder;
    return folder;
}

// The settings files this layer reads are LibreOffice's own; larger ones are not read.
constexpr qint64 MaxSettingsFileSize = 32 * 1024 * 1024;

// A failed open, a failed read and a file over the limit all give the same false; callers then go
// on without the file, and out counts only on true.
bool readAtMost(const QString& path, QByteArray& out) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) &&
           io::ReadAtMost(f, MaxSettingsFileSize, out) == io::ReadOutcome::Read;
}

// One setting of the program's profile, as LibreOffice writes it: one item a line.
struct ProfileItem {
    // The three strings go into the line without XML escaping, so they must hold no markup
    // characters; the version is matched against digits before it is added.
    QString path;
    QString prop;
    QString value;
    // Stops before the operation and the value, so that an old line of the same setting is
    // recognised whatever value it holds.
    QString head() const {
        return QStringLiteral("<item oor:path=\"%1\"><prop oor:name=\"%2\"").arg(path, prop);
    }
    QString line() const {
        return head() + QStringLiteral(" oor:op=\"fuse\"><value>%1</value></prop></item>").arg(value);
    }
};

// The list serves twice in profileSettingsText: its heads pick the old lines to drop, and its
// lines are what is written. A setting left out of it keeps the line the file already has.
std::vector<ProfileItem> profileItems(const ProfileSettings& settings) {
    const QString linguistic = QStringLiteral("/org.openoffice.Office.Linguistic/General");
    const QString misc = QStringLiteral("/org.openoffice.Office.Common/Misc");
    const QString product = QStringLiteral("/org.openoffice.Setup/Product");
    const QString now = QString::number(settings.now);
    std::vector<ProfileItem> items = {
        {linguistic, QStringLiteral("UILocale"), QStringLiteral("ru")},
        {linguistic, QStringLiteral("DefaultLocale"), QStringLiteral("ru-RU")},
        {QStringLiteral("/org.openoffice.Setup/L10N"), QStringLiteral("ooLocale"), QStringLiteral("ru")},
        {misc, QStringLiteral("ShowTipOfTheDay"), QStringLiteral("false")},
        {misc, QStringLiteral("FirstRun"), QStringLiteral("false")},
        {product, QStringLiteral("LastTimeGetInvolvedShown"), now},
        {product, QStringLiteral("LastTimeDonateShown"), now},
    };
    // Two short numbers pass, as in 7.4; an empty string or 7.4.1 does not, and the profile then
    // keeps the version line it had, if there was one.
    static const QRegularExpression version(QStringLiteral("^\\d{1,4}\\.\\d{1,4}$"));
    if (version.match(settings.productVersion).hasMatch())
        items.push_back({product, QStringLiteral("ooSetupLastVersion"), settings.productVersion});
    return items;
}

// At most this much of the converter's own output goes into an error text.
constexpr qsizetype MaxReportedOutput = 2000;

// How often keepWaiting is asked while a conversion runs.
constexpr int KeepWaitingIntervalMs = 50;
// How often the converter's work is looked at.
constexpr int ProgressIntervalMs = 250;

// Finished says that the process has ended, well or not; convertTo judges the exit code and the
// file afterwards. The other three leave it running, so the caller has to stop it.
enum class WaitOutcome { Finished, Stalled, TimedOut, Stopped };

// The work the converter and every helper it started (its process group) have done so far: their
// processor time and the bytes they read and wrote. Any change is progress.
quint64 workDone(pid_t group) {
    // Clock ticks and bytes are added up although their units differ, because the sum is only
    // compared with an earlier one. It can also fall when a helper ends and its numbers vanish;
    // ProgressWatch takes that as progress too.
    quint64 work = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        entry.toInt(&number);
        if (!number)
            continue;
        // A process may end between the listing and this open; it is then left out of the sum.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // For a line that begins 70 (my app) S 1 68, the cut after the last bracket leaves S 1 68,
        // so fields[2] is the group, 68. Splitting the whole line would shift the indexes with
        // each blank in the name.
        const QByteArray line = stat.read(4096);
        // The fields after the name, which may hold blanks and brackets: state, ppid, pgrp, ...
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 15 || fields[2].toLongLong() != group)
            continue;
        for (int i = 11; i <= 14; ++i) // utime, stime, cutime, cstime
            work += fields[i].toULongLong();
        // These counters include reads served from the cache, so work on cached files shows as
        // well. When the file cannot be opened, the processor time alone counts.
        QFile io(QStringLiteral("/proc/%1/io").arg(entry));
        if (io.open(QIODevice::ReadOnly))
            for (const QByteArray& ioLine : io.read(4096).split('\n'))
                if (ioLine.startsWith("rchar:") || ioLine.startsWith("wchar:"))
                    work += ioLine.mid(6).trimmed().toULongLong();
    }
    return work;
}

// Tells whether the converter works: it does while its work changes, and has stalled once it has
// not changed for idleMs.
class ProgressWatch {
public:
    // The process must have been started already, as its id is taken once, here. The id is also
    // the group's, because the converter makes itself a group leader. With id 0 the work stays 0
    // and the idle time simply runs out.
    ProgressWatch(const QProcess& process, int idleMs)
        : group_(static_cast<pid_t>(process.processId())), idleMs_(idleMs) {
        sinceProgress_.start();
    }
    // Takes a new sample at each call, so a halt is noticed only when asked: with calls 250 ms
    // apart and idleMs at 1000, it shows at the first call later than 1000 ms after the last
    // change seen.
    bool stalled() {
        const quint64 work = group_ > 0 ? workDone(group_) : 0;
        if (work != work_) {
            work_ = work;
            sinceProgress_.restart();
        }
        return sinceProgress_.hasExpired(idleMs_);
    }

private:
    pid_t group_;
    int idleMs_;
    quint64 work_ = 0;
    QElapsedTimer sinceProgress_;
};

// Waits for the process while it works: blocking without keepWaiting, else in a local event loop
// that asks it.
WaitOutcome waitForProcess(QProcess& process, int idleMs, const KeepWaiting& keepWaiting) {
    ProgressWatch watch(process, idleMs);
    QElapsedTimer total;
    total.start();
    if (!keepWaiting) {
        // waitForFinished also returns false for a process that is already over, hence the check
        // of the state; without it an ended converter would be watched until it counted as
        // stalled.
        while (!process.waitForFinished(ProgressIntervalMs)) {
            if (process.state() == QProcess::NotRunning)
                return WaitOutcome::Finished;
            if (watch.stalled())
                return WaitOutcome::Stalled;
            if (total.hasExpired(MaxConversionMs))
                return WaitOutcome::TimedOut;
        }
        return WaitOutcome::Finished;
    }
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
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, &loop, [&] {
        if (watch.stalled() || total.hasExpired(MaxConversionMs)) {
            outcome = total.hasExpired(MaxConversionMs) ? WaitOutcome::TimedOut : WaitOutcome::Stalled;
            loop.quit();
        }
    });
    ask.start(KeepWaitingIntervalMs);
    progress.start(ProgressIntervalMs);
    // A process that is already over would not send finished again to end the loop, so the state
    // is looked at first. Asking keepWaiting before the loop stops the converter at once for a
    // caller that has given up.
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
    // The id has to be read before the kill, as QProcess reports 0 once the process is over. Its
    // negative addresses the whole group that the child made with setpgid.
    const auto pid = static_cast<pid_t>(process.processId());
    if (pid > 0) // 0 would address our own group
        ::kill(-pid, SIGKILL);
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

// Takes PATH first, then the fixed places in their order. An override ends the search either way:
// one that cannot be run gives an empty path, with no fallback to an installed LibreOffice.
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

QString profileFolder() {
    if (profileOverride())
        return *profileOverride();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/libreoffice");
}

void setProfileFolder(const std::optional<QString>& folder) {
    profileOverride() = folder;
}

// Works on lines, relying on LibreOffice writing one item a line. Old lines of these settings are
// dropped and the new ones added before the closing tag: an ooLocale line with en disappears and
// one with ru is written near the end. Run on its own output with the same settings, it gives the
// same text, so repeated openings do not make the file grow.
QString profileSettingsText(const QString& text, const ProfileSettings& settings) {
    const std::vector<ProfileItem> items = profileItems(settings);
    const QString end = QStringLiteral("</oor:items>");
    const qsizetype endAt = text.lastIndexOf(end);
    QStringList lines;
    // Text that does not begin with an XML declaration or lacks the closing tag, empty text
    // included, gets a fresh frame instead of being extended.
    if (text.startsWith(QLatin1String("<?xml")) && endAt >= 0) {
        const QStringList kept = text.left(endAt).split(u'\n');
        for (const QString& line : kept) {
            const QString trimmed = line.trimmed();
            const bool ours = std::any_of(items.begin(), items.end(),
                                          [&](const ProfileItem& i) { return trimmed.startsWith(i.head()); });
            if (!ours && !trimmed.isEmpty())
                lines << line;
        }
    } else {
        lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
              << QStringLiteral("<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                                "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    }
    for (const ProfileItem& i : items)
        lines << i.line();
    lines << end;
    return lines.join(u'\n') + u'\n';
}

bool prepareProfile(const QString& folder, const ProfileSettings& settings, QString* error) {
    const QString user = folder + QStringLiteral("/user");
    const QString file = user + QStringLiteral("/registrymodifications.xcu");
    // The empty folder is tested first, because user would then be /user at the root of the file
    // system.
    if (folder.isEmpty() || !QDir().mkpath(user)) {
        *error = QStringLiteral("Не удалось создать папку настроек LibreOffice \"%1\"").arg(user);
        return false;
    }
    QByteArray old;
    // A settings file that cannot be read counts as empty, so a new one is built in its place.
    const QString text =
        profileSettingsText(readAtMost(file, old) ? QString::fromUtf8(old) : QString(), settings);
    if (const int failure = io::SaveWholeFile(file, text.toUtf8())) {
        *error = QStringLiteral("Не удалось записать настройки LibreOffice в файл \"%1\": %2")
                     .arg(file, io::ReasonInRussian(failure));
        return false;
    }
    return true;
}

QString productVersionOf(const QString& program) {
    // The settings are found relative to the program folder, so a link is resolved here as in
    // hasWindows; from /usr/bin the path would lead to /usr/share/registry instead.
    const QDir folder = QFileInfo(QFileInfo(program).canonicalFilePath()).dir();
    QByteArray xcd;
    if (!readAtMost(folder.filePath(QStringLiteral("../share/registry/main.xcd")), xcd))
        return {};
    static const QRegularExpression version(
        QStringLiteral("<prop oor:name=\"ooSetupVersion\">\\s*<value>(\\d{1,4}\\.\\d{1,4})</value>"));
    return version.match(QString::fromUtf8(xcd)).captured(1);
}

bool openDocument(const QString& path, QString* error) {
    QString program;
    if (!checkFile(path, error) || !windowedSoffice(&program, error))
        return false;
    const QString profile = profileFolder();
    // The settings have to be on disk before the start, since LibreOffice reads its profile as it
    // starts up.
    if (!prepareProfile(profile, {productVersionOf(program), QDateTime::currentSecsSinceEpoch()}, error))
        return false;
    // An absolute path can never be taken for an option.
    return startDetached(
        program,
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
         QStringLiteral("--nologo"), QStringLiteral("-o"), QFileInfo(path).absoluteFilePath()},
        error);
}

QString conversionStoppedText() {
    return QStringLiteral("Преобразование файла остановлено.");
}

QString convertTo(const QString& path, const QString& format, const QString& outDir, int idleMs,
                  QString* error, const KeepWaiting& keepWaiting) {
    QString program;
    if (!checkFile(path, error) || !soffice(&program, error))
        return {};
    // The part before the first colon names the result's extension: pdf:writer_pdf_Export gives
    // pdf.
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
    // Must equal the name that soffice gives its result: only the last suffix is replaced, so
    // report.v2.odt becomes report.v2.pdf.
    const QString target = dir.absoluteFilePath(QFileInfo(path).completeBaseName() + u'.' + extension);
    // An old file of that name would pass for the result of a failed run.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        *error = QStringLiteral("Не удалось заменить файл \"%1\"").arg(target);
        return {};
    }
    // Declared before process and therefore destroyed after it, so the folder is removed once the
    // process object is gone.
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
    // On each outcome but Finished the converter is stopped before the return, as leaving the
    // function removes the temporary profile it works in.
    switch (waitForProcess(process, idleMs, keepWaiting)) {
    case WaitOutcome::Finished:
        break;
    case WaitOutcome::Stopped:
        stopProcess(process);
        *error = conversionStoppedText();
        return {};
    case WaitOutcome::Stalled:
        stopProcess(process);
        *error = QStringLiteral("LibreOffice перестал работать над преобразованием \"%1\": %2 с без "
                                "продвижения")
                     .arg(path)
                     .arg(idleMs / 1000.0, 0, 'f', 1);
        return {};
    case WaitOutcome::TimedOut:
        stopProcess(process);
        *error = QStringLiteral("LibreOffice не завершил преобразование \"%1\" за %2 мин")
                     .arg(path)
                     .arg(MaxConversionMs / 60000);
        return {};
    }
    QString output = QString::fromLocal8Bit(process.readAll()).left(MaxReportedOutput).trimmed();
    // Its own error lines say why; the warnings around them (Java and the like) say nothing to the user.
    const QStringList errors =
        output.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^\\s*Error")));
    if (!errors.isEmpty())
        output = errors.join(u'\n').trimmed();
    // A normal exit is not enough: the result must also be there with some content. The size of a
    // missing file is 0, so one test covers missing and empty results.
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
