// Windows of the program over one another: a modal dialog or box is never covered by the
// program's own stay-on-top windows (the earlier-editions viewer, the heap window), which are
// ordinary windows while it is open and on top again where they were once it has closed; a
// viewer opened from the search window does not cover it.

#include "ProgramWindows.h"

#include "foundation/UGlVar.h"
#include "shell/ui/TfrmSearch.h"
#include "tests/common/ProgramViewerHub.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerHub.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

using KordoTest::ProgramWindowsTest;

using KordoTest::trigger;

QStringList stayOnTopWindows(const QWidget* except) {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            names << w->objectName();
    names.sort();
    return names;
}

struct ModalCase {
    const char* name;
    std::function<void(TfrmKordo&)> open; // returns when the dialog has closed
};

void PrintTo(const ModalCase& c, std::ostream* os) {
    *os << c.name;
}

const ModalCase Modals[] = {
    {"settings", [](TfrmKordo& f) { trigger(f, "miParam"); }},
    {"about", [](TfrmKordo& f) { f.ShowAbout(); }},
    {"bookmarks",
     [](TfrmKordo& f) {
         f.SlBookMark.Add(QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001"));
         f.ActTreeUpdate();
         trigger(f, "BtnListBookMark");
     }},
    {"message box",
     [](TfrmKordo& f) {
         QMessageBox::information(&f, QStringLiteral("ТАРГЕЛОН"), QStringLiteral("Сообщение"));
     }},
};

class ModalAboveStayOnTop : public ProgramWindowsTest, public testing::WithParamInterface<ModalCase> {};

TEST_P(ModalAboveStayOnTop, NoStayOnTopWindowLiesOverTheOpenDialog) {
    startProgram();
    frm->hooks.ShowNodeFile(QStringLiteral("RQ000105.htm"), false);
    ViewerHub* hub = KordoTest::ProgramViewerHub();
    ASSERT_TRUE(hub);
    hub->ShowPrevEdit(hub->DocView()->panel(), QStringLiteral("<p>Прежняя редакция</p>"));
    trigger(*frm, "SpeedButton17"); // the heap window
    const QStringList onTop = stayOnTopWindows(nullptr);
    ASSERT_EQ(onTop, (QStringList{"frmHeapSt", "frmPeViewer"}));
    QWidget* viewer = frm->findChild<QWidget*>(QStringLiteral("frmPeViewer"));
    ASSERT_TRUE(viewer);
    viewer->move(120, 90);
    const QPoint place = viewer->pos();

    bool seen = false;
    QStringList overTheDialog;
    QStringList visibleUnder;
    QTimer::singleShot(100, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen = true;
        overTheDialog = stayOnTopWindows(modal);
        visibleUnder = visibleWindows();
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    });
    GetParam().open(*frm);
    ASSERT_TRUE(seen) << "no modal dialog opened";
    EXPECT_EQ(overTheDialog, QStringList());
    // The lowered windows stay in sight under the dialog.
    EXPECT_TRUE(visibleUnder.contains("frmPeViewer")) << visibleUnder.join(' ').toStdString();
    EXPECT_TRUE(visibleUnder.contains("frmHeapSt")) << visibleUnder.join(' ').toStdString();

    // Closed, the windows are on top again where they were.
    QTest::qWait(50);
    EXPECT_EQ(stayOnTopWindows(nullptr), onTop);
    EXPECT_EQ(viewer->pos(), place);
}

INSTANTIATE_TEST_SUITE_P(EachDialog, ModalAboveStayOnTop, testing::ValuesIn(Modals), [](const auto& info) {
    std::string n = info.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

} // namespace

namespace {

// A document opened from the search window's results does not hide them: the viewer, kept at
// the search window's own place, goes beside it.
TEST_F(ProgramWindowsTest, TheViewerOpenedFromTheSearchWindowLiesBesideIt) {
    startProgram();
    UGlVar::AppRec.SearchLeft = UGlVar::AppRec.DocViewLeft = 100;
    UGlVar::AppRec.SearchTop = UGlVar::AppRec.DocViewTop = 100;
    UGlVar::AppRec.SearchWidth = UGlVar::AppRec.DocViewWidth = 400;
    UGlVar::AppRec.SearchHeight = UGlVar::AppRec.DocViewHeight = 400;
    trigger(*frm, "btnSearchDoc");
    auto* search = frm->findChild<TfrmSearch*>();
    ASSERT_TRUE(search);
    ASSERT_TRUE(search->isVisible());
    search->cbxWholeWord->setChecked(false);
    search->edSearchString->setEditText(QStringLiteral("Раздел I"));
    search->SearchString();
    ASSERT_GT(search->lbxSearch->count(), 0);
    search->lbxSearch->setCurrentRow(0);
    ASSERT_TRUE(search->ActBtnOpenFindDoc->isEnabled());
    search->ActBtnOpenFindDoc->click();
    QApplication::processEvents();

    QWidget* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmDocView")
            viewer = w;
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->frameGeometry().intersects(search->frameGeometry()))
        << "viewer " << viewer->frameGeometry().x() << "," << viewer->frameGeometry().y() << " "
        << viewer->frameGeometry().width() << "x" << viewer->frameGeometry().height();
    EXPECT_TRUE(viewer->screen()->availableGeometry().contains(viewer->frameGeometry()));
}

} // namespace
