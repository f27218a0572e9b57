/*
 * Loads one page into a fresh viewer, waits for the load to end, and feeds the description of its
 * document line by line to the fingerprint writer. If the window is not exposed or the load does
 * not end, it returns nothing and gives the reason in notLoaded.
 */
#include "tests/platform/html/ShownPage.h"

#include "tests/common/ProcessorTimeWait.h"

#include <QTest>

namespace KordoTest {

std::optional<Fingerprint> FingerprintShown(const ShownPage& page, QIODevice* dump, std::string* notLoaded) {
    platform::html::HtmlViewer viewer;
    // The fonts the program's viewers start with (viewer/ui/ViewerAppearance.cpp, with the size of
    // the settings' default).
    viewer.setDefaultFont(QStringLiteral("Times New Roman"), 12);
    viewer.setFixedFont(QStringLiteral("Courier New"));
    // Set before the load, so that pictures asked for during it reach the handler.
    if (page.images)
        viewer.setImageRequestHandler(page.images);
    viewer.resize(kShownPageWidth, kShownPageHeight);
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer)) {
        if (notLoaded)
            *notLoaded = "the viewer's window was not shown";
        return std::nullopt;
    }
    page.load(viewer);
    if (const testing::AssertionResult loaded = LoadEndsWithin(viewer, kShownPageTimeoutMs); !loaded) {
        if (notLoaded)
            *notLoaded = loaded.message();
        return std::nullopt;
    }
    FingerprintWriter writer(dump);
    // Part of the fingerprint, so a change of this mode alone alters it.
    writer.line(QStringLiteral("shown as text: %1").arg(viewer.shownAsText() ? "yes" : "no"));
    DescribeDocument(*viewer.document(), [&writer](const QString& line) { writer.line(line); });
    return writer.result();
}

} // namespace KordoTest
