// The print preview opens with its print button in view: as wide as its toolbar where the
// screen has room, with printing first where it has not. A sheet that comes below the view
// repaints nothing the preview shows.

#include "platform/html/PrintPreview.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/ViewerDocument.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

QAction* printAction(const QToolBar& bar) {
    for (QAction* a : bar.actions())
        if (a->text() == QStringLiteral("Print"))
            return a;
    return nullptr;
}

// Whether the button shows inside the toolbar, not hidden behind its extension button.
bool shows(QToolBar& bar, QAction* action) {
    const QWidget* button = bar.widgetForAction(action);
    return button && button->isVisible() && bar.rect().contains(button->geometry());
}

TEST(PrintPreview, ThePrintButtonShowsOnEveryScreenWidth) {
    const struct {
        int screenWidth;
        bool printFirst;
    } cases[] = {{1024, false}, {1920, false}, {400, true}, {320, true}};
    // The height the preview opens at on its own.
    int height = 0;
    const auto previewOf = [] {
        return std::make_unique<platform::html::PrintPreview>(platform::html::BuildPrintedDocument,
                                                              platform::html::DocumentRequest{},
                                                              std::make_shared<QPrinter>());
    };
    {
        const auto opened = previewOf();
        platform::html::PrintPreview& preview = *opened;
        preview.show();
        height = preview.height();
        preview.reject();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        const auto opened = previewOf();
        platform::html::PrintPreview& preview = *opened;
        auto* bar = preview.findChild<QToolBar*>();
        ASSERT_TRUE(bar);
        QAction* print = printAction(*bar);
        ASSERT_TRUE(print);
        platform::html::FitPrintPreview(preview, c.screenWidth);
        preview.show();
        QApplication::processEvents();
        EXPECT_TRUE(shows(*bar, print));
        EXPECT_LE(preview.width(), qMax(c.screenWidth, preview.minimumSizeHint().width()))
            << preview.minimumSizeHint().width();
        EXPECT_EQ(bar->actions().constFirst() == print, c.printFirst);
        EXPECT_EQ(preview.height(), height);
        if (!c.printFirst) {
            // Every button of the toolbar shows: nothing waits behind "»".
            for (QAction* a : bar->actions())
                if (!a->isSeparator()) {
                    EXPECT_TRUE(shows(*bar, a)) << a->text().toStdString();
                }
        }
        preview.reject();
    }
}

// The viewer's own preview is fitted before it opens.
TEST(PrintPreview, TheViewersPreviewOpensWithThePrintButtonInView) {
    platform::html::HtmlViewer viewer;
    viewer.loadFromString(QStringLiteral("<p>Печать</p>"));
    bool printShown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<platform::html::PrintPreview*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QApplication::processEvents();
        auto* bar = dialog->findChild<QToolBar*>();
        printShown = bar && shows(*bar, printAction(*bar));
        dialog->reject();
    });
    EXPECT_FALSE(viewer.printWithPreview());
    EXPECT_TRUE(printShown);
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Once the slider is at its least length, a sheet more below the view repaints neither the sheets
// in view nor the scroll bar: the style paints a bar as tall as the view with fills that Qt's
// raster engine hands to other threads and waits for, which held the window's thread on a busy
// machine when it came once a sheet. The range follows the sheets all the same: the last sheet
// is reached, and the bar and the sheets repainted.
TEST(PrintPreview, ASheetBelowTheViewRepaintsNothingShown) {
    using platform::html::PrintPreview;
    QString page;
    for (int i = 0; i < 4000; ++i)
        page += QStringLiteral("<p>Строка %1</p>").arg(i);
    PrintPreview preview(platform::html::BuildPrintedDocument, platform::html::DocumentRequest{page},
                         std::make_shared<QPrinter>());
    preview.show();
    auto* view = preview.findChild<QAbstractScrollArea*>();
    ASSERT_TRUE(view);
    PaintCount bar(view->verticalScrollBar());
    PaintCount sheets(view->viewport());
    struct Paints {
        int bar;
        int sheets;
    };
    std::vector<Paints> after; // the paints after each sheet
    // Each sheet's repaint is made before the next sheet comes, as when the window keeps up.
    QObject::connect(&preview, &PrintPreview::sheetsChanged, &preview, [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        after.resize(size_t(preview.sheetsShown()), {bar.paints, sheets.paints});
    });
    while (!preview.complete() && preview.job())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(preview.complete());
    const int count = preview.sheetsShown();
    constexpr int kSliderLeast = 20; // sheets, at most, until the slider is at its least length
    ASSERT_GE(count, 3 * kSliderLeast);
    EXPECT_GT(after[0].sheets, 0); // the first sheet shows
    EXPECT_EQ(after.back().bar - after[kSliderLeast].bar, 0);
    // At most the images of the sheets in view, drawn meanwhile on the preview's own thread.
    EXPECT_LE(after.back().sheets - after[kSliderLeast].sheets, 2);

    QAction* last = nullptr;
    for (QAction* a : preview.toolBar()->actions())
        if (a->text() == QStringLiteral("Last page"))
            last = a;
    ASSERT_TRUE(last);
    const Paints before{bar.paints, sheets.paints};
    last->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    EXPECT_GT(view->verticalScrollBar()->value(),
              view->verticalScrollBar()->maximum() - view->viewport()->height());
    EXPECT_GT(bar.paints, before.bar);
    EXPECT_GT(sheets.paints, before.sheets);
    bool numbered = false;
    for (const QLabel* label : preview.findChildren<QLabel*>())
        numbered = numbered || label->text() == QStringLiteral(" %1 / %1 ").arg(count);
    EXPECT_TRUE(numbered);
    preview.reject();
}

} // namespace

// A page is built and printed on threads of their own, with the window's font: a copy that shares
// nothing with the font the window paints with (Qt fills a font's engine data unguarded as it is
// used), and is the same font in every other way.
TEST(PrintPreview, ThePrintsFontSharesNothingWithTheWindows) {
    QFont families = QApplication::font();
    families.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    QFont bitmap = families;
    bitmap.setStyleStrategy(QFont::PreferBitmap);
    QFont pixels = QApplication::font();
    pixels.setPixelSize(23);
    pixels.setBold(true);
    for (const QFont& font : {QApplication::font(), families, bitmap, pixels}) {
        SCOPED_TRACE(font.toString().toStdString());
        const QFont own = platform::html::FontOfItsOwn(font);
        EXPECT_FALSE(own.isCopyOf(font));
        EXPECT_EQ(own, font);
        EXPECT_EQ(own.toString(), font.toString());
        EXPECT_EQ(own.families(), font.families());
        EXPECT_EQ(own.styleStrategy(), font.styleStrategy());
    }
    // Whatever font the build is asked for (here the window's own), its document's text reaches
    // none of the window's fonts, formats without a font of their own included.
    platform::html::DocumentRequest request{
        QStringLiteral("<p>plain <b>bold</b> <a href=\"x\">link</a></p>")};
    request.defaultFont = QApplication::font();
    std::atomic_bool stop{false};
    const std::unique_ptr<platform::html::ViewerDocument> document =
        platform::html::BuildDocument(request, stop);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->defaultFont().isCopyOf(QApplication::font()));
    int fragments = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it, ++fragments) {
            SCOPED_TRACE(it.fragment().text().toStdString());
            EXPECT_FALSE(it.fragment().charFormat().font().isCopyOf(QApplication::font()));
        }
    EXPECT_GE(fragments, 3);
}
