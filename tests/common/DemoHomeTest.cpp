/*
 * Builds the main window on the private demonstration folder and draws its tree, after the base
 * fixture has prepared the folder and globals.
 */
#include "tests/common/DemoHomeTest.h"
#include "shell/ui/KordoTreeView.h"

#include <QApplication>
#include <QDate>
#include <QScrollBar>

namespace KordoTest {

void DemoHomeTest::SetUp() {
    DemoFolderTest::SetUp();
    ui.setToday(QDate::currentDate());
}

void DemoHomeTest::TearDown() {
    // The window is destroyed first, while KORDO_HOME is still set.
    frm.reset();
    DemoFolderTest::TearDown();
}

void DemoHomeTest::start() {
    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")});
    showMainWindow();
}

void DemoHomeTest::showMainWindow() {
    frm->resize(700, 900);
    frm->show();
    QApplication::processEvents();
    frm->TreeView->DrawTree(frm->TreeView->VScrlBar->value());
}

} // namespace KordoTest
