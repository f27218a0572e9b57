#include "DictionaryTestBase.h"

#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "tariff/TNVED.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

namespace TariffUiTest {

namespace {
QApplication& app() {
    static int argc = 1;
    static char arg0[] = "tariff_ui_tests";
    static char* argv[] = {arg0, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}
} // namespace

void DictionaryTest::SetUp() {
    app();
    ASSERT_TRUE(home.isValid());
    savedHome_ = qgetenv("KORDO_HOME");
    qputenv("KORDO_HOME", home.path().toLocal8Bit());
    UComVar::SetComVar();
    UGlVar::SprRec = {};
    TNVED::ResetForTests();
    dm = std::make_unique<TfrmDmKordo>();
    ASSERT_TRUE(dm->OpenNsiGtk(QStringLiteral(KORDO_TEST_PROGRAM_DIR "/NsiGtk")))
        << dm->dbNsiGtk.errorString().toStdString();
}

void DictionaryTest::TearDown() {
    dm.reset();
    TNVED::ResetForTests();
    qputenv("KORDO_HOME", savedHome_);
}

void DictionaryTest::press(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

int DictionaryTest::runModal(QDialog& dialog, const std::function<void()>& act) {
    bool acted = false;
    QTimer::singleShot(0, &dialog, [&] {
        acted = true;
        act();
        if (dialog.isVisible()) // the test did not close it: do not hang
            dialog.done(-1);
    });
    const int result = dialog.exec();
    EXPECT_TRUE(acted);
    return result;
}

} // namespace TariffUiTest
