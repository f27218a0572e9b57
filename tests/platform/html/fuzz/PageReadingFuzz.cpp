// A fuzz target of the viewer's reading of a page (CanonicalPage, with the bounds of
// GeometryBounds.h): for any text, the page read is read again unchanged, and every length the
// layout takes from it, read by the layout's own HTML and CSS reader, is within its bound.
//
// The build makes it a program that reads each file named on its command line as one input
// (FuzzReplay.cpp). A fuzz run builds it with libFuzzer, the reading compiled in:
//   clang++ -std=c++20 -O1 -fsanitize=fuzzer,address,undefined -fPIC -I. -o page-reading-fuzz
//       tests/platform/html/fuzz/PageReadingFuzz.cpp platform/html/CanonicalPage.cpp
//       platform/html/HtmlPieces.cpp platform/html/GeometryBounds.cpp $(pkg-config --cflags --libs Qt6Gui)
//   page-reading-fuzz -max_len=4096 -max_total_time=600 CORPUS tests/platform/html/fuzz/seeds

#include "platform/html/CanonicalPage.h"
#include "platform/html/GeometryBounds.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace platform::html;

namespace {

QString read(const QString& html) {
    return CanonicalPage(html);
}

void fail(const char* what, double value, const QString& page) {
    std::fprintf(stderr, "%s: %g\npage read: %s\n", what, value, page.toUtf8().constData());
    std::abort();
}

void check(bool within, const char* what, double value, const QString& page) {
    if (!within)
        fail(what, value, page);
}

// A little over each bound, for the rounding of units into pixels.
constexpr double kSlack = 1.01;

void checkFrame(QTextFrame* frame, const QString& page) {
    const QTextFrameFormat format = frame->frameFormat();
    for (const double margin :
         {format.topMargin(), format.bottomMargin(), format.leftMargin(), format.rightMargin()})
        check(std::abs(margin) <= kMaxMarginPx * kSlack, "frame margin", margin, page);
    check(std::abs(format.padding()) <= kMaxSpacingPx * kSlack, "frame padding", format.padding(), page);
    check(std::abs(format.border()) <= kMaxSpacingPx * kSlack, "frame border", format.border(), page);
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        const QTextTableFormat t = table->format();
        check(std::abs(t.cellSpacing()) <= kMaxSpacingPx * kSlack, "cell spacing", t.cellSpacing(), page);
        check(std::abs(t.cellPadding()) <= kMaxSpacingPx * kSlack, "cell padding", t.cellPadding(), page);
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCellFormat cell = table->cellAt(r, c).format().toTableCellFormat();
                for (const double p :
                     {cell.topPadding(), cell.bottomPadding(), cell.leftPadding(), cell.rightPadding()})
                    check(std::abs(p) <= kMaxSpacingPx * kSlack, "a cell's padding", p, page);
            }
    }
    for (QTextFrame* child : frame->childFrames())
        checkFrame(child, page);
}

void checkDocument(const QString& page) {
    QTextDocument document;
    document.setHtml(page);
    checkFrame(document.rootFrame(), page);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        for (const double margin :
             {format.topMargin(), format.bottomMargin(), format.leftMargin(), format.rightMargin()})
            check(std::abs(margin) <= kMaxMarginPx * kSlack, "margin", margin, page);
        check(std::abs(format.textIndent()) <= kMaxMarginPx * kSlack, "indent", format.textIndent(), page);
        check(format.indent() <= kMaxIndentSteps, "block indent", format.indent(), page);
        const double line = format.lineHeight();
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            check(line <= 1000 * kSlack, "line height (%)", line, page);
            break;
        case QTextBlockFormat::SingleHeight:
            break;
        default:
            check(std::abs(line) <= kMaxLineHeightPx * kSlack, "line height", line, page);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            if (chars.hasProperty(QTextFormat::FontPixelSize))
                check(chars.intProperty(QTextFormat::FontPixelSize) <= kMaxFontPx * kSlack, "font pixels",
                      chars.intProperty(QTextFormat::FontPixelSize), page);
            if (chars.hasProperty(QTextFormat::FontPointSize))
                check(chars.fontPointSize() * 4 / 3 <= kMaxFontPx * kSlack, "font points",
                      chars.fontPointSize(), page);
            check(std::abs(chars.fontLetterSpacing()) <= kMaxSpacingPx * kSlack ||
                      chars.fontLetterSpacingType() == QFont::PercentageSpacing,
                  "letter spacing", chars.fontLetterSpacing(), page);
            check(std::abs(chars.fontWordSpacing()) <= kMaxSpacingPx * kSlack, "word spacing",
                  chars.fontWordSpacing(), page);
            if (chars.isImageFormat()) {
                const QTextImageFormat image = chars.toImageFormat();
                check(image.width() <= kMaxSizePx * kSlack, "image width", image.width(), page);
                check(image.height() <= kMaxSizePx * kSlack, "image height", image.height(), page);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "html-page-reading-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString once = read(html);
    const QString twice = read(once);
    if (twice != once) {
        std::fprintf(stderr, "read twice differs\nonce:  %s\ntwice: %s\n", once.toUtf8().constData(),
                     twice.toUtf8().constData());
        std::abort();
    }
    checkDocument(once);
    return 0;
}
