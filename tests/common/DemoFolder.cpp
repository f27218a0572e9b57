/*
 * Gives each test a temporary program folder with its own copies of the demonstration files, so
 * changes do not reach the build's folder. The program globals are reset before KORDO_HOME is set,
 * and TearDown unsets it.
 */
#include "tests/common/DemoFolder.h"

#include "foundation/CustVars.h"
#include "foundation/KordoVar.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "tests/common/TestApp.h"

#include <QDir>
#include <QFile>

namespace KordoTest {

QString demoProgramDir() {
    return QStringLiteral(KORDO_DEMO_PROGRAM_DIR);
}

void DemoFolderTest::SetUp() {
    guiApp();
    UGlVar::ResetForTests();
    KordoVar::ResetForTests();
    UComVar::ResetForTests();
    CustVars::ResetForTests();
    ASSERT_TRUE(home.isValid());
    const QDir source(demoProgramDir());
    ASSERT_TRUE(QFile::copy(source.filePath("Data.001"), file("Data.001")));
    // QFile::copy does not create folders, so NsiGtk must exist before the database is copied.
    ASSERT_TRUE(QDir(home.path()).mkpath("NsiGtk"));
    ASSERT_TRUE(QFile::copy(source.filePath("NsiGtk/NsiGtk.sqlite"), file("NsiGtk/NsiGtk.sqlite")));
    qputenv("KORDO_HOME", home.path().toLocal8Bit());
}

void DemoFolderTest::TearDown() {
    qunsetenv("KORDO_HOME");
}

} // namespace KordoTest
