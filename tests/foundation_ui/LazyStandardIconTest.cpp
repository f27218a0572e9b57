/*
 * Checks icons that ask a style for a standard picture only when it is needed. A counting style
 * records how often it is asked, toolbars of lazy icons are painted in shown and hidden states,
 * and the count tells when pictures are made and shared. Further tests compare the lazy icon with
 * the style's own pixel by pixel and destroy the style while icons still refer to it.
 */
#include "foundation/ui/LazyStandardIcon.h"
#include "tests/common/TestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {

// A style that counts the icons it is asked to make.
class CountingStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style, so each counting style has a base of its own
    // that goes with it.
    CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override {
        ++asked;
        return QProxyStyle::standardIcon(which, option, widget);
    }
    // Mutable because standardIcon is const in QStyle.
    mutable int asked = 0;
};

// A toolbar of lazy icons added to the window's layout.
QToolBar* toolbarOf(QWidget& window, QStyle& style, std::initializer_list<QStyle::StandardPixmap> pictures) {
    // The first call for a window makes its layout; later toolbars are added below. The style goes
    // to the icons alone and is not set on the window, so pictures the widgets themselves ask for
    // do not count.
    if (!window.layout())
        new QVBoxLayout(&window);
    auto* bar = new QToolBar(&window);
    window.layout()->addWidget(bar);
    for (QStyle::StandardPixmap p : pictures)
        bar->addAction(new QAction(LazyStandardIcon(&style, p), QStringLiteral("a"), bar));
    return bar;
}

// Draws through QIcon::paint, a different path from QIcon::pixmap. The image is cleared first
// because a new QImage has undefined content.
QImage painted(const QIcon& icon, const QSize& size, QIcon::Mode mode) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, image.rect(), Qt::AlignCenter, mode);
    return image;
}

} // namespace

TEST(LazyStandardIcon, TheStyleMakesEachPictureWhenFirstShownOnceForEveryWindow) {
    KordoTest::guiApp();
    CountingStyle style;
    QWidget window;
    QToolBar* shown =
        toolbarOf(window, style, {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_ArrowUp});
    QToolBar* hidden = toolbarOf(window, style, {QStyle::SP_TrashIcon});
    hidden->hide();
    // A lazy icon must say it is not null without asking the style, so the count is still 0
    // afterwards.
    for (QAction* a : shown->actions())
        EXPECT_FALSE(a->icon().isNull());
    EXPECT_EQ(style.asked, 0);
    window.show();
    // grab() paints the visible widgets. Three actions show two different pictures, so the style
    // is asked twice; the hidden toolbar's picture is not made until it is shown, which brings the
    // count to 3.
    window.grab();
    EXPECT_EQ(style.asked, 2);
    hidden->show();
    QApplication::processEvents();
    window.grab();
    EXPECT_EQ(style.asked, 3);

    // Another window with the same pictures shares them.
    QWidget other;
    // Both pictures were already made for the first window, so the count stays at 3.
    toolbarOf(other, style, {QStyle::SP_ArrowDown, QStyle::SP_TrashIcon});
    other.show();
    other.grab();
    EXPECT_EQ(style.asked, 3);

    // Another style makes its own.
    CountingStyle second;
    QWidget third;
    // Pictures are kept per style: the arrow known from the first style is made again by the
    // second, and the first is not asked.
    toolbarOf(third, second, {QStyle::SP_ArrowDown});
    third.show();
    third.grab();
    EXPECT_EQ(second.asked, 1);
    EXPECT_EQ(style.asked, 3);
}

TEST(LazyStandardIcon, DrawsAsTheStylesOwnIcon) {
    KordoTest::guiApp();
    CountingStyle style;
    for (const QStyle::StandardPixmap p : {QStyle::SP_ArrowBack, QStyle::SP_DialogCloseButton,
                                           QStyle::SP_FileIcon, QStyle::SP_MessageBoxInformation}) {
        const QIcon own = style.standardIcon(p);
        const QIcon lazy = LazyStandardIcon(&style, p);
        EXPECT_EQ(lazy.availableSizes(), own.availableSizes()) << p;
        // Small, larger and non-square sizes in three modes, because an icon may choose or scale
        // its pictures differently for each. The chosen size, the pixmap and the painted result
        // must all match.
        for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(20, 14), QSize(64, 64)})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                SCOPED_TRACE(testing::Message() << "picture " << p << ", " << size.width() << "x"
                                                << size.height() << ", mode " << mode);
                EXPECT_EQ(lazy.actualSize(size, mode), own.actualSize(size, mode));
                EXPECT_EQ(lazy.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage());
                EXPECT_EQ(painted(lazy, size, mode), painted(own, size, mode));
            }
    }
}

TEST(LazyStandardIcon, OutlivesItsStyle) {
    KordoTest::guiApp();
    auto style = std::make_unique<CountingStyle>();
    const QIcon shownBefore = LazyStandardIcon(style.get(), QStyle::SP_ArrowUp);
    // Asking for a pixmap counts as showing: the picture is made here, while the style still
    // lives.
    const QImage before = shownBefore.pixmap(16, 16).toImage();
    const QIcon notShown = LazyStandardIcon(style.get(), QStyle::SP_ArrowUp);
    // Both icons still refer to the style destroyed here, so from now on neither may use it.
    style.reset();
    // A picture shown stays; one not shown yet is made by the application's style.
    EXPECT_EQ(shownBefore.pixmap(16, 16).toImage(), before);
    EXPECT_EQ(notShown.pixmap(16, 16).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16).toImage());
}
