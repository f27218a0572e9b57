#pragma once
// A document laid out on sheets of paper, as the viewer prints it. The layout is at the screen's
// resolution (kSheetDpi pixels an inch), the painter scales it to the device: no coordinate of the
// layout passes what the guard (LayoutWall.h) holds a document to, and none on the device passes a
// sheet. Qt's own print lays out at the printer's resolution (1,200 dpi: 12.5 times the pixels),
// where a page the screen shows passes its fixed point and prints as one blank sheet.
//
// The document is laid out no narrower than the least width the guard gave it (narrower, it
// would be taller than measured), and scaled down to the sheet's body when wider. Pictures wider
// or taller than a body are scaled down to it in proportion, as a browser prints them. The layout
// goes down only as far as the sheets asked for, so that the first sheets come at once.

#include <QPageLayout>
#include <QSizeF>

class QPainter;
class QTextDocument;

namespace platform::html {

inline constexpr double kSheetDpi = 96; // the layout's pixels an inch

class SheetLayout {
public:
    // Takes document (laid out nowhere else, on this thread) for sheets of page: its pictures and
    // its page size change. leastWidth: the least it may be laid out at (LayoutWall.h).
    SheetLayout(QTextDocument& document, const QPageLayout& page, double leastWidth);
    SheetLayout(const SheetLayout&) = delete;
    SheetLayout& operator=(const SheetLayout&) = delete;

    // Whether sheet index (from 0) is printed: the first always, a further one when the document
    // reaches it. Lays the document out down to that sheet's end.
    bool has(int index);
    // Paints sheet index and its number on painter, whose origin is the body's top left corner on a
    // device of dpi dots an inch: the preview's pictures and the printed sheets alike. What the
    // document's layout draws outside the sheet's body does not reach painter (PaintWithin.h).
    void paint(QPainter& painter, int index, double dpi) const;
    // How much of the document is laid out, from 0 to 1.
    double laidOut() const;
    // The layout's pixels of a sheet's body, and how much they are scaled on paper.
    QSizeF bodyInLayout() const { return {width_, height_}; }
    double scale() const { return scale_; }

private:
    QTextDocument& document_;
    double width_ = 0;  // of the layout
    double height_ = 0; // of a sheet's body, in the layout's pixels
    double scale_ = 1;  // of the layout's pixels on paper
};

// Scales every image of document wider than width or taller than height down to them, in
// proportion; how many it scaled.
int FitPicturesWithin(QTextDocument& document, double width, double height);

} // namespace platform::html
