#pragma once
// The viewer's tests on a private program folder holding a copy of the demonstration data set,
// with its archive opened with the archive password.

#include "foundation/CustVars.h"
#include "foundation/Passwords.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "platform/zip/ZipArchive.h"
#include "tests/common/DemoFolder.h"
#include "tests/common/TestFiles.h"
#include "viewer/ViewFrame.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

class DemoArchiveTest : public KordoTest::DemoFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoFolderTest::SetUp());
        ViewFrame::ResetForTests();
        UComVar::SetComVar();
        archivePath = file("Data.001");
        UGlVar::RqDataFile = archivePath;
        zip.setPassword(QByteArray(Passwords::UnZipHtml));
        ASSERT_TRUE(zip.open(archivePath)) << qPrintable(zip.errorString());
    }

    QByteArray entry(const QString& name) const {
        const platform::zip::ExtractResult r = zip.extract(name);
        return r.ok() ? r.data : QByteArray();
    }

    QString archivePath;
    platform::zip::ZipReader zip;
};

// The archive extraction tool's tests: a target folder "File" inside the program folder.
class CopiFileTest : public DemoArchiveTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoArchiveTest::SetUp());
        target = home.path() + "/File";
        ASSERT_TRUE(QDir().mkpath(target));
    }
    static QByteArray fileBytes(const QString& path) { return KordoTest::readFile(path); }
    // Every file under the program folder except the archive and the database.
    QStringList filesUnderHome() const {
        QStringList l;
        QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (p != archivePath && !p.startsWith(file("NsiGtk/")))
                l << QDir(home.path()).relativeFilePath(p);
        }
        l.sort();
        return l;
    }
    QString target;
};
