#include "tests/common/DemoHomeTest.h"

#include "foundation/CustVars.h"
#include "foundation/KordoVar.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QScrollBar>

namespace KordoTest {

QApplication& app(const char* name) {
    static int argc = 1;
    static QByteArray programName(name);
    static char* argv[] = {programName.data(), nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void DemoHomeTest::SetUp() {
    app(appName_);
    UGlVar::ResetForTests();
    KordoVar::ResetForTests();
    UComVar::ResetForTests();
    CustVars::ResetForTests();
    ASSERT_TRUE(home.isValid());
    const QDir source(QStringLiteral(KORDO_TEST_PROGRAM_DIR));
    ASSERT_TRUE(QFile::copy(source.filePath("Data.001"), home.filePath("Data.001")));
    QDir(home.path()).mkpath("NsiGtk");
    QFile::copy(source.filePath("NsiGtk/NsiGtk.sqlite"), home.filePath("NsiGtk/NsiGtk.sqlite"));
    qputenv("KORDO_HOME", home.path().toLocal8Bit());
    ui.setToday(QDate::currentDate());
}

void DemoHomeTest::TearDown() {
    frm.reset();
    qunsetenv("KORDO_HOME");
}

void DemoHomeTest::start() {
    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")});
    showMainWindow();
}

void DemoHomeTest::showMainWindow() {
    frm->resize(700, 900);
    frm->show();
    QApplication::processEvents();
    frm->DrawTree(frm->VScrlBar->value());
}

} // namespace KordoTest
