#include "foundation/UComVarEnv.h"

#include "foundation/UComVar.h"

#include <QCoreApplication>
#include <QDir>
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
}

QString ProgramFile(const QString& name) {
    return MyExePath + u'/' + name;
}

} // namespace UComVar
