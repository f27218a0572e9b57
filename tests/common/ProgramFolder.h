#pragma once
// A private program folder for one test: KORDO_HOME points at a temporary folder and
// UComVar::SetComVar has run; the previous KORDO_HOME comes back afterwards.

#include "foundation/UComVarEnv.h"
#include "tests/common/TestFiles.h"

#include <QByteArray>
#include <QTemporaryDir>

class ProgramFolder {
public:
    ProgramFolder() {
        hadValue = qEnvironmentVariableIsSet("KORDO_HOME");
        saved = qgetenv("KORDO_HOME");
        qputenv("KORDO_HOME", dir.path().toLocal8Bit());
        UComVar::SetComVar();
    }
    ~ProgramFolder() {
        if (hadValue)
            qputenv("KORDO_HOME", saved);
        else
            qunsetenv("KORDO_HOME");
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.path() + u'/' + name; }

    static bool write(const QString& path, const QByteArray& bytes) {
        return KordoTest::writeFile(path, bytes);
    }
    static QByteArray read(const QString& path) { return KordoTest::readFile(path); }

private:
    QTemporaryDir dir;
    QByteArray saved;
    bool hadValue = false;
};
