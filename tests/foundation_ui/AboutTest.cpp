// The about window shows the data version and the build date.

#include "tests/common/TestApp.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/TfrmAbout.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(TfrmAbout, ShowsVersionAndBuildDate) {
    KordoTest::guiApp();
    // The values stand in the statics before the form is built: "12" and "05.01.2026" must come
    // out as "Версия 12 от 05.01.2026".
    UGlVar::AddVersionNo = "12";
    UGlVar::VersDate = "05.01.2026";
    TfrmAbout form;
    EXPECT_EQ(form.windowTitle(), "О программе !");
    EXPECT_EQ(form.findChild<QLabel*>("lbVersia")->text(), "Версия 12 от 05.01.2026");
    EXPECT_EQ(form.findChild<QLabel*>("lbBuildDate")->text(), "Сборка от " + UGlVar::BuildDate);
    // The statics outlive this test, so they are reset for the tests after it.
    UGlVar::ResetForTests();
}
