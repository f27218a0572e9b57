// The print preview opens with its print button in view: as wide as its toolbar where the
// screen has room, with printing first where it has not.

#include "platform/html/PrintPreview.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/ViewerDocument.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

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

} // namespace
