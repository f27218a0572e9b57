#include "foundation/UComVarEnv.h"

#include "foundation/UComVar.h"
#include "platform/office/LibreOffice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UComVar {

namespace {

QString withoutTrailingSeparator(QString path) {
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (tests, early start-up) ask the kernel.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString programFolder() {
    const QString home = qEnvironmentVariable("KORDO_HOME");
    if (!home.isEmpty())
        return withoutTrailingSeparator(QDir::fromNativeSeparators(home));
    return withoutTrailingSeparator(executableFolder());
}

} // namespace

void ConfigureRussianRegion() {
    RusFmtSet = FixedRusFormat();
}

void SetComVar() {
    // The conversions of SysUtils work with these same values; the set is kept for the code that
    // reads it.
    ConfigureRussianRegion();
    MyExePath = programFolder();
    MyHelpPath = ProgramFile(QStringLiteral("Help"));
    // The word processor opens documents in a profile of the program's own, kept with its files.
    platform::office::setProfileFolder(ProgramFile(QStringLiteral("LibreOffice")));
}

QString ProgramFile(const QString& name) {
    return MyExePath + u'/' + name;
}

QString ProgramFolderUnusableMessage(const QString& folder) {
    QString reason;
    const qsizetype bytes = QFile::encodeName(folder).size();
    if (folder.contains(QChar::ReplacementCharacter) && !QFileInfo(folder).isDir())
        reason = QStringLiteral("В пути есть байты, которые не являются текстом в кодировке UTF-8.");
    else if (bytes > MaxProgramFolderBytes)
        reason = QStringLiteral("Путь слишком длинный: %1 байт, а допустимо не более %2.")
                     .arg(bytes)
                     .arg(MaxProgramFolderBytes);
    if (reason.isEmpty())
        return {};
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("Путь к каталогу программы нельзя использовать:") + nl + folder + nl + reason + nl +
           QStringLiteral("Переместите программу в другой каталог.") + nl +
           QStringLiteral("Работа программы невозможна!");
}

} // namespace UComVar
