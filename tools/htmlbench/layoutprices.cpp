// Prints the prices of Qt's layout time measured again, beside the viewer's price list
// (platform/html/LayoutPrices.h). Each thing is laid out many times over, in pages of short
// paragraphs, and its price is the processor time a thing takes above the plain characters it
// stands among, in plain characters laid out in the same run:
//
//   narrowest column   a table's cell in a document one pixel wide (a character a line, as in the
//                      narrowest column a page can make), paragraphs of 20 items:
//     characters       "abcd " (the floor: the time of a plain character)
//     long words       words of 400 letters and a blank (the list: 400 + 400²/80 + 1 units)
//     line breaks      "abcd<br>"
//     images           an image of 16 by 16 pixels, declared, then "abcd " (also 1 and 100 a
//                      paragraph: a paragraph is gone over again for each image)
//     paragraphs       a paragraph of "abcd"
//     cells            a table of one column, a cell of "abcd" a row (with its paragraph)
//   lines that never wrap  preformatted lines of 200 items, 800 pixels wide:
//     characters       "abcd " (the floor)
//     images           an image as above, then "abcd "
//
// and what a table part that costs kMaxPartCost takes to lay out in the narrowest column (cells of
// words of 100 letters), and what the densest ordinary table (32 short columns, htmlbench) costs
// for each of its characters, against kDenseTableCostPerChar.
//
// Every time is the median of the rounds, the processor time of the program's thread; the rounds
// alternate the things and their floor, so that a change of the machine's load falls on both.
//
//     layoutprices [ROUNDS]   (7)

#include "platform/html/LayoutPrices.h"
#include "platform/html/LayoutCost.h"
#include "tools/htmlbench/PageShapes.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

using namespace platform::html;

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The processor time of the whole layout of html at width (1: a character a line), in ms; the
// document is built before the clock starts.
double layoutMs(const QString& html, qreal width) {
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption(); // as the viewer's (a QTextEdit's)
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::gray);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), picture);
    document.setHtml(html);
    const double start = threadCpuMs();
    document.setTextWidth(width);
    const QSizeF size = document.documentLayout()->documentSize(); // lays it all out
    const double ms = threadCpuMs() - start;
    if (std::getenv("LAYOUTPRICES_SIZES"))
        std::printf("  %.0f x %.0f\n", size.width(), size.height());
    return ms;
}

// count items, perParagraph a paragraph (0: all in one table of a cell a row), as HTML: in the cell
// of a table (a page one pixel wide makes the cell's column a character wide; the root frame
// would keep its words whole), or in preformatted lines.
QString page(const QString& item, int count, int perParagraph, bool preformatted = false) {
    QString html;
    if (perParagraph == 0) {
        html = QStringLiteral("<table border=\"1\">");
        for (int i = 0; i < count; ++i)
            html += QStringLiteral("<tr><td>") + item + QStringLiteral("</td></tr>");
        return html + QStringLiteral("</table>");
    }
    const QString open = preformatted ? QStringLiteral("<pre>") : QStringLiteral("<p>");
    const QString close = preformatted ? QStringLiteral("</pre>") : QStringLiteral("</p>");
    for (int i = 0; i < count; i += perParagraph) {
        html += open;
        for (int j = 0; j < perParagraph; ++j)
            html += item;
        html += close;
    }
    return preformatted ? html
                        : QStringLiteral("<table><tr><td>") + html + QStringLiteral("</td></tr></table>");
}

struct Thing {
    const char* name;
    QString html;
    int count;         // of things
    double plainChars; // plain characters beside each thing (the floor's time a character counts)
    qreal width;
    int floor;        // the index of the thing whose time a character is
    double listPrice; // the list's
    double measured = 0;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString image = QStringLiteral("<img src=\"p\" width=\"16\" height=\"16\">");
    const QString word400 = QString(400, u'w') + u' ';
    constexpr int kNarrow = 10000, kUnwrapped = 40000;
    std::vector<Thing> things = {
        {"characters", page(QStringLiteral("abcd "), kNarrow, 20), kNarrow * 5, 0, 1, 0, kCharacterCost},
        {"long words", page(word400, 500, 1), 500, 0, 1, 0,
         double(400 + 400 * 400 / (2 * kWordStep) + kCharacterCost)},
        {"line breaks", page(QStringLiteral("abcd<br>"), kNarrow, 20), kNarrow, 4, 1, 0, kLineBreakCost},
        {"images", page(image + QStringLiteral("abcd "), kNarrow, 20), kNarrow, 5, 1, 0, kImageCost},
        {"images, 1 a paragraph", page(image + QStringLiteral("abcd "), kNarrow, 1), kNarrow, 5, 1, 0,
         kImageCost},
        {"images, 100 a paragraph", page(image + QStringLiteral("abcd "), kNarrow, 100), kNarrow, 5, 1, 0,
         kImageCost},
        {"paragraphs", page(QStringLiteral("<p>abcd</p>"), kNarrow, 1), kNarrow, 4, 1, 0, kBlockCost},
        {"cells", page(QStringLiteral("abcd"), kNarrow / 4, 0), kNarrow / 4, 4, 1, 0, kCellCost + kBlockCost},
        {"characters, unwrapped", page(QStringLiteral("abcd "), kUnwrapped, 200, true), kUnwrapped * 5, 0,
         800, 8, kCharacterCost},
        {"images, unwrapped", page(image + QStringLiteral("abcd "), kUnwrapped, 200, true), kUnwrapped, 5,
         800, 8, kImageCost},
    };
    std::vector<std::vector<double>> times(things.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < things.size(); ++i)
            times[i].push_back(layoutMs(things[i].html, things[i].width));
    // A price in units (the time of a plain character in the narrowest column), and in the plain
    // characters the thing stands among (the same in the narrowest column).
    std::printf("%-24s %8s %9s %11s %8s %8s %6s\n", "thing", "count", "ms", "us a thing", "units", "chars",
                "list");
    const double unitUs = median(times[0]) * 1000 / things[0].count;
    for (size_t i = 0; i < things.size(); ++i) {
        Thing& t = things[i];
        const double ms = median(times[i]);
        const Thing& floor = things[size_t(t.floor)];
        const double charUs = median(times[size_t(t.floor)]) * 1000 / floor.count;
        const double us = ms * 1000 / t.count;
        const double own = us - t.plainChars * charUs; // the thing's own time
        t.measured = own / unitUs;
        std::printf("%-24s %8d %9.1f %11.3f %8.1f %8.1f %6.0f\n", t.name, t.count, ms, us, t.measured,
                    own / charUs, t.listPrice);
    }

    // A part of a cut table at kMaxPartCost, in the narrowest column: cells of a word of 100 letters.
    const QString cell = QString(100, u'x');
    LayoutCost reading;
    const qint64 cellCost = reading.addStartTag(u"td") + reading.addText(cell);
    const int cells = int(kMaxPartCost / cellCost);
    QString part = QStringLiteral("<table>");
    for (int i = 0; i < cells; ++i)
        part += QStringLiteral("<tr><td>") + cell + QStringLiteral("</td></tr>");
    part += QStringLiteral("</table>");
    std::vector<double> partMs;
    for (int r = 0; r < rounds; ++r)
        partMs.push_back(layoutMs(part, 1));
    std::printf("a part of %lld units (%d cells of 100 letters), a character a line: %.1f ms\n",
                qlonglong(qint64(cells) * cellCost), cells, median(partMs));

    // The densest ordinary table: its cost for each of its characters.
    QTextDocument columns;
    columns.setHtml(htmlbench::columnsTable(200, 32));
    for (QTextFrame* frame : columns.rootFrame()->childFrames())
        if (const auto* table = qobject_cast<const QTextTable*>(frame))
            std::printf("a table of 32 short columns: %.1f units a character (dense past %lld)\n",
                        double(TopLevelTableCost(*table)) / (table->lastPosition() - table->firstPosition()),
                        qlonglong(kDenseTableCostPerChar));
    return 0;
}
