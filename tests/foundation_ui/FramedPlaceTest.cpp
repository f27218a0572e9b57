// Window places in "Forms.ini" of windows with a border: the inside is kept, so a window closed and
// opened again any number of times stands where it was.

#include "tests/common/TestApp.h"

#include "foundation/ui/ptAppFunForms.h"
#include "platform/ini/IniFile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Reads a saved place straight from the file, past the code under test. A missing key reads as 0,
// so a width or height that was not written fails the comparison.
QRect keptPlace(const QString& file, const QString& form) {
    const platform::ini::IniFile ini(file);
    return QRect(ini.readInteger(form, "Left", 0), ini.readInteger(form, "Top", 0),
                 ini.readInteger(form, "Width", 0), ini.readInteger(form, "Height", 0));
}

} // namespace

// The file holds geometry(), the inside without the border, while frameGeometry() must fit the
// screen. If saving took one and restoring the other, the window would shift by the border at
// every opening, so each case is opened and closed three times.
TEST(FramedPlace, WindowsReopenWhereTheyWereClosed) {
    KordoTest::guiApp();
    QTemporaryDir dir;
    const QString file = dir.filePath("Forms.ini");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        bool onlyPosition;
        QRect kept; // the inside
    };
    // In the last case the inside ends 3 pixels before the area's right edge: -302 + 300 - 1 = -3,
    // and the same holds at the bottom. The border has to fit into those 3 pixels, or the window
    // would be moved.
    const Case cases[] = {
        {"place and size", false, QRect(100, 50, 300, 200)},
        {"place only", true, QRect(120, 70, 250, 150)},
        {"at the area's right and bottom edges", false,
         QRect(area.right() - 302, area.bottom() - 202, 300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            platform::ini::IniFile ini;
            ini.fromText(QStringLiteral("[frmPlaced]\r\nLeft=%1\r\nTop=%2\r\nHeight=%3\r\nWidth=%4\r\n")
                             .arg(c.kept.x())
                             .arg(c.kept.y())
                             .arg(c.kept.height())
                             .arg(c.kept.width()));
            ASSERT_TRUE(ini.saveAs(file));
        }
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(opening);
            // A new window for each opening: the place passes from one to the next through the
            // file alone.
            QWidget form;
            form.setObjectName("frmPlaced");
            // A place-only restore does not set the size, so the form must have it beforehand.
            form.resize(c.kept.size());
            if (c.onlyPosition)
                ptAppFun::RestoreFormPlacementOnly(&form, file);
            else
                ptAppFun::RestoreFormPlacement(&form, file);
            form.show();
            // The border is known once the window has been shown and its events are handled;
            // before that the two geometries cannot be compared.
            QApplication::processEvents();
            // Without a border the inside and the outside are the same, and the checks below would
            // prove nothing.
            ASSERT_FALSE(form.frameGeometry() == form.geometry())
                << "the platform draws no border to test with";
            EXPECT_EQ(form.geometry(), c.kept);
            EXPECT_TRUE(area.contains(form.frameGeometry()));
            ASSERT_TRUE(ptAppFun::SaveFormPlacement(&form, file));
            EXPECT_EQ(form.geometry(), c.kept); // saving does not move it
            EXPECT_EQ(keptPlace(file, "frmPlaced"), c.kept);
        }
    }
}

// A window kept at the screen's corner comes back at the corner although it is placed before its
// border is known: a desktop whose border differs from the assumed one is stood in for by
// assuming a border other than the offscreen platform's.
TEST(FramedPlace, AWindowKeptAtTheCornerComesBackAtTheCorner) {
    KordoTest::guiApp();
    QTemporaryDir dir;
    const QString file = dir.filePath("Forms.ini");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The border the platform really draws, measured on a shown window. Left and top are enough,
    // since the test is about the top left corner.
    QMargins real;
    {
        QWidget probe;
        probe.show();
        QApplication::processEvents();
        real = QMargins(probe.geometry().left() - probe.frameGeometry().left(),
                        probe.geometry().top() - probe.frameGeometry().top(), 0, 0);
        ASSERT_FALSE(real.isNull()) << "the platform draws no border to test with";
    }
    // The assumed border is shared by the whole process, so it stays in force for all openings
    // below until it is cleared at the end.
    ptAppFun::SetAssumedFrame(QMargins(4, 30, 4, 4));
    // The inside of a window whose frame starts exactly at the area's corner. With a real border
    // of 2 left and 20 above and an area at 0,0 this is 2,20; fitting it by the assumed border
    // alone would give 4,30.
    const QRect corner(area.left() + real.left(), area.top() + real.top(), 300, 200);
    {
        platform::ini::IniFile ini;
        ini.fromText(QStringLiteral("[frmPlaced]\r\nLeft=%1\r\nTop=%2\r\nHeight=200\r\nWidth=300\r\n")
                         .arg(corner.x())
                         .arg(corner.y()));
        ASSERT_TRUE(ini.saveAs(file));
    }
    // The file is not rewritten between the two modes: the place-only openings start from what the
    // last full one saved, so an error in saving carries over.
    for (const bool onlyPosition : {false, true}) {
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(QStringLiteral("%1, opening %2").arg(onlyPosition).arg(opening).toStdString());
            QWidget form;
            form.setObjectName("frmPlaced");
            form.resize(corner.size());
            if (onlyPosition)
                ptAppFun::RestoreFormPlacementOnly(&form, file);
            else
                ptAppFun::RestoreFormPlacement(&form, file);
            form.show();
            QApplication::processEvents();
            EXPECT_EQ(form.geometry(), corner);
            EXPECT_EQ(form.frameGeometry().topLeft(), area.topLeft());
            ASSERT_TRUE(ptAppFun::SaveFormPlacement(&form, file));
            EXPECT_EQ(keptPlace(file, "frmPlaced"), corner);
        }
    }
    // Clears the assumed border, so that later tests in the process do not place their windows by
    // it.
    ptAppFun::SetAssumedFrame(std::nullopt);
}
