// Pictures cheap in pixels and dear to decode (a progressive JPEG of 100,000 scans), of many frames
// or colours, and headers that claim what the data does not hold: the window's thread never decodes
// one past its bound, a page's pictures share one budget, and a picture refused or past it is shown
// as a small placeholder, not as an empty area of the size its header claims.

#include "platform/html/HtmlViewer.h"
#include "platform/html/ImageSizes.h"
#include "tests/platform/html/BlockWatch.h"
#include "tests/platform/html/ShownViewer.h"
#include "tests/platform/html/SizedPictures.h"

#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/QStringPrinter.h"

namespace {

using namespace platform::html;

TEST(PictureCost, ReadsWhatMakesAPictureDear) {
    const struct {
        const char* name;
        qint64 passes;
        bool refused;
    } pictures[] = {
        {"64x64.png", 1, false},
        {"2000x1000.png", 1, false},
        {"scans-10-512x512.jpg", 10, false},
        {"scans-1000-512x512.jpg", 1000, false},
        {"scans-100000-512x512.jpg", 100000, true},
        {"scans-100000-64x64.jpg", 100000, false}, // 64 blocks a scan
        {"frames-100000-512x512.gif", 1, false},   // the first frame is decoded, all are read
        {"colours-1000-64x64.xpm", 1, true},       // of a kind not shown
        {"claims-30000x30000.png", 1, true},
        {"claims-4000x4000.png", 1, false}, // decoded, and found to hold nothing
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const QByteArray bytes = KordoTest::SizedPicture(p.name);
        ASSERT_FALSE(bytes.isEmpty());
        const PictureCost cost = CostOfPicture(bytes);
        EXPECT_EQ(cost.passes, p.passes);
        EXPECT_EQ(cost.refused, p.refused);
        EXPECT_GE(cost.cost, bytes.size());
    }
    EXPECT_TRUE(CostOfPicture("not a picture").refused);
    EXPECT_LT(CostOfPicture(KordoTest::SizedPicture("scans-10-512x512.jpg")).cost, kDecodeAtOnceCost);
    EXPECT_GT(CostOfPicture(KordoTest::SizedPicture("scans-1000-512x512.jpg")).cost, kDecodeAtOnceCost);
}

class PicturesWithinBudget : public KordoTest::ShownViewerTest {
protected:
    void SetUp() override {
        ShownViewerTest::SetUp();
        viewer.setImageRequestHandler(KordoTest::SizedPicture);
        // The fonts and the decoders are set up once in a program, and not counted.
        viewer.loadFromString(
            QStringLiteral("<p>a <img src=\"scans-10-16x16.jpg\"><img src=\"frames-2-4x4.gif\">"
                           "<img src=\"4x4.png\"> <i>b</i> <b>c</b></p>"));
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 30000));
        viewer.grab();
    }

    // Loads html and paints it to its end, the longest block of the window's thread in *blockMs.
    void show(const QString& html, double* blockMs) {
        KordoTest::MakeSizedPictures(html);
        KordoTest::BlockWatch watch;
        watch.start();
        viewer.loadFromString(html);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 120000));
        viewer.viewport()->repaint();
        // A picture decoded elsewhere is painted as a transparent dot until its decode ends.
        EXPECT_TRUE(
            KordoTest::HoldsWithin([&] { return pictureOf(firstName(html)).size() != QSize(1, 1); }, 30000));
        viewer.grab();
        *blockMs = watch.stop();
    }

    static QString firstName(const QString& html) {
        const qsizetype at = html.indexOf(QStringLiteral("src=\"")) + 5;
        return html.mid(at, html.indexOf(u'"', at) - at);
    }
    QImage pictureOf(const QString& name) const {
        return viewer.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    }

    // The sizes of the images shown, in order.
    std::vector<QSizeF> imageSizes() const {
        std::vector<QSizeF> sizes;
        for (QTextBlock b = viewer.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                    for (int i = 0; i < it.fragment().length(); ++i)
                        sizes.emplace_back(f.toImageFormat().width(), f.toImageFormat().height());
        return sizes;
    }
};

// 64 images of distinct names of each dear picture, without a size and with the page's own: each
// page ends, the window's thread never busy more than 0.1 s at a stretch; a picture refused or past
// the page's budget is the placeholder, in its own small size where the page gives none.
TEST_F(PicturesWithinBudget, DearPicturesNeverHoldTheWindow) {
    const QSize placeholder = PicturePlaceholder().size();
    const struct {
        const char* picture;
        QSize shown; // without a size given; invalid: the picture's own
    } cases[] = {
        {"scans-100000-512x512.jpg", placeholder},      {"scans-2000-512x512.jpg", QSize(512, 512)},
        {"frames-100000-512x512.gif", QSize(512, 512)}, {"colours-100000-64x64.xpm", placeholder},
        {"claims-30000x30000.png", placeholder},        {"claims-6000x6000.png", placeholder},
        {"3000x3000.png", QSize(3000, 3000)},
    };
    for (const auto& c : cases)
        for (const bool sized : {false, true}) {
            SCOPED_TRACE(std::string(c.picture) + (sized ? ", sized by the page" : ""));
            QString html = QStringLiteral("<p>начало</p><p>");
            for (int i = 0; i < 64; ++i)
                html += QStringLiteral("<img src=\"%1~%2\"%3>")
                            .arg(QString::fromLatin1(c.picture))
                            .arg(i)
                            .arg(sized ? QStringLiteral(" width=40 height=30") : QString());
            html += QStringLiteral("</p><p>конец</p>");
            double blockMs = 0;
            show(html, &blockMs);
            std::printf("[ figure   ] %s%s: longest block %.1f ms\n", c.picture, sized ? " sized" : "",
                        blockMs);
            EXPECT_LE(blockMs, 100) << "ms of the window's thread in one block";
            const std::vector<QSizeF> sizes = imageSizes();
            ASSERT_EQ(sizes.size(), 64u);
            // The page's budget: 64 pictures of 3000 by 3000 pixels do not all decode.
            const QSizeF first = sized ? QSizeF(40, 30) : QSizeF(c.shown);
            EXPECT_EQ(sizes.front(), first);
            const QImage shown = pictureOf(QStringLiteral("%1~0").arg(QString::fromLatin1(c.picture)));
            EXPECT_EQ(shown.size(), c.shown);
            if (c.shown == placeholder) {
                EXPECT_EQ(shown, PicturePlaceholder());
            }
        }
}

// The pictures of a page share one budget: of 64 pictures of 3,000 by 3,000 pixels, the first
// decode and the rest are placeholders, in their own size.
TEST_F(PicturesWithinBudget, APagesPicturesShareOneBudget) {
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < 64; ++i)
        html += QStringLiteral("<img src=\"3000x3000.png~%1\">").arg(i);
    double blockMs = 0;
    show(html + QStringLiteral("</p>"), &blockMs);
    const std::vector<QSizeF> sizes = imageSizes();
    ASSERT_EQ(sizes.size(), 64u);
    const qint64 decodable = kPagePicturesCost / CostOfPicture(KordoTest::SizedPicture("3000x3000.png")).cost;
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], qint64(i) < decodable ? QSizeF(3000, 3000) : QSizeF(PicturePlaceholder().size()))
            << i;
}

} // namespace
