#pragma once
// The wall the viewer's layout must never reach, and the guard that keeps every document above it
// by the layout's own measure.
//
// QTextDocumentLayout (Qt 6.4) lays a document without a page height out in pages of QFIXED_MAX =
// 8,388,607 pixels (kQtPagePx, HeightRule.h, which holds the numbers of this guard). Before it
// places a line it runs
//
//     while (pageHeight > 0 && absoluteY() + lineBreakHeight > pageBottom
//            && contentHeight() >= lineBreakHeight)
//         newPage();
//
// and newPage() returns at once for such pages: the first line whose bottom passes the page's
// bottom holds the thread for ever (past 33,554,431 pixels the fixed point overflows as well).
//
// HoldUnderLayoutWall keeps a document's whole layout above kLayoutGuardPx. A document whose
// elements (top-level paragraphs and tables) can take no more than the guard at any width (every
// character on a line of its own, each line as tall as its tallest font, line height or image, plus
// every margin, padding, spacing and border) is left as it is; so is one that stays under it with
// its top-level paragraphs read at the viewer's width, with their fonts' own letters and lines, and
// the parts of its cut tables given their widths read as their rows (TextAtWidth.h)
// (it keeps as its least width the narrowest at which that reading does). Any other is laid out by Qt itself,
// off the window's thread, in pages of kMeasurePagePx (MeasurePages.h, on which the loop ends), an element at
// a time, down to where the real bottom of what was laid out and the readings of all after it stay
// under the guard together (it is left whole), or to the first element whose real bottom passes the
// guard. Before that, when the top-level tables that a cost allows, from the top, could bring the
// readings of the page under three quarters of the guard, they are each laid out alone at the
// width, from the top, until they do; a table is then read as four times that height at that width
// or wider, and as growing as the width shrinks below it, as what the measure laid out is. A page that passes
// the guard is then measured again wider (up to kWidestMeasurePx), and cut there when it still passes: within
// that element when it is the first, at the start of a line's word or at a row (a table within a cell cut as
// one at the top, the cell's text after it gone). Wherever it is cut, the page's beginning is kept whole up
// to the cut, and a last paragraph counts what a reader sees of it against the whole: its characters but
// blanks, and its pictures. It keeps the width it was measured at as the least it is laid out at
// (WallHold::leastWidth): narrower, it would be taller (one left whole far under the guard holds a narrower
// one: what was laid out taken to grow as the width shrinks, four times over, what was left to the readings
// read at each width). The first element whose bound passes kMaxElementPx is cut down to kTrimmedElementPx
// first (a table to the rows that fit, or to its first row, whose cells share the room by what they need),
// and the page after it, so the measure never overflows; images take part with their sizes declared
// (SizeImagesFromPictures, ImageSizes.h). A measure that takes more than kMostMeasureMs of its thread's time
// cuts the document after the last element it laid out: the viewer's own layout of what is left takes about
// as long again.

#include "platform/html/HeightRule.h"
#include "platform/html/LayoutPrices.h"

#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

class QTextDocument;

namespace platform::html {

inline constexpr double kWidestMeasurePx = 20'000; // the widest the measure lays a document out at

// What holding a document under the wall did.
struct WallHold {
    bool cut = false;      // the document was cut
    double leastWidth = 0; // the least width it may be laid out at, in whole pixels; 0: any
};

// What the measure found of one page at a width, for the builds of the same page at that width after
// it (its print after its preview, its print again): whether the measure left it whole, or cut it
// where it ran out of time. Such a build takes that without measuring: the time a measure is given
// goes further on one build than on another, and a page's preview and its print must hold the same
// sheets. The page's owner keeps one while the page (its text, fonts and style sheet) is the same;
// any thread may use it.
class WallMemory {
public:
    struct Measured {
        double width = 0;          // laid out at
        int characters = 0;        // of the document measured, read again as a check
        qsizetype cutElement = -1; // the first top-level element cut away by time; -1: none
        WallHold hold;
    };
    std::optional<Measured> at(double width, int characters) const;
    void keep(const Measured& measured);

private:
    mutable std::mutex mutex_;
    std::vector<Measured> kept_; // the last few widths
};

// Holds document, to be laid out at width pixels (0: unknown), under guard as above. Nothing is
// left of the measure's layout. With memory, what a measure found of the same page at that width
// before is taken without measuring again, and what this one finds is kept there. The tables laid
// out alone (see above) cost at most maxCostLaidOutAlone together, in the layout's cost.
WallHold HoldUnderLayoutWall(QTextDocument& document, double width, const std::atomic_bool& cancelled,
                             double guard = kLayoutGuardPx, double mostMeasureMs = kMostMeasureMs,
                             WallMemory* memory = nullptr, qint64 maxCostLaidOutAlone = kMaxCostLaidOutAlone);

// What HoldUnderLayoutWall gives when document's readings keep it under guard, without laying
// anything out (nothing is cut); none when it must be measured: work of up to seconds, not to be
// done on the window's thread. The readings are those HoldUnderLayoutWall makes, made once.
std::optional<WallHold> HoldUnderLayoutWallUnmeasured(const QTextDocument& document, double width,
                                                      double guard = kLayoutGuardPx);

// The most height document can take at any width, and at width (for tests).
double MostHeightAtAnyWidth(const QTextDocument& document);
double MostHeightAtWidth(const QTextDocument& document, double width);

} // namespace platform::html
