/*
 * Readies process-wide state for each window test and drives modal dialogs without a user. SetUp
 * redirects KORDO_HOME before calling SetComVar and opens the database last, on freshly reset
 * globals. TearDown destroys the database module before resetting the tariff state and putting
 * KORDO_HOME back.
 */
#include "DictionaryTestBase.h"

#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "tariff/codes/TNVED.h"
#include "tests/common/DemoFolder.h"
#include "tests/common/TestApp.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

namespace TariffUiTest {

void DictionaryTest::SetUp() {
    KordoTest::guiApp();
    ASSERT_TRUE(home.isValid());
    savedHome_ = qgetenv("KORDO_HOME");
    qputenv("KORDO_HOME", home.path().toLocal8Bit());
    UComVar::SetComVar();
    UGlVar::SprRec = {};
    TNVED::ResetForTests();
    dm = std::make_unique<TfrmDmKordo>();
    ASSERT_TRUE(dm->OpenNsiGtk(KordoTest::demoProgramDir() + QStringLiteral("/NsiGtk")))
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
    // The zero timer fires only once exec() below runs its event loop, so the by-reference
    // captures are still alive. If act closes the dialog itself, its own result is returned, not
    // -1.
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
