/*
 * Paints the tree's pictures with QPainter on small transparent pixmaps and chooses one for a row.
 * Create fills the whole set once and needs a running GUI application, as QPixmap does; GetDrawBmp
 * then only selects, without drawing.
 */
#include "shell/ui/TreeIcons.h"

#include "shell/KordoTree.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Size = 16;

QPixmap blank() {
    QPixmap p(Size, Size);
    // A new QPixmap holds undefined pixels, so it must be filled before painting.
    p.fill(Qt::transparent);
    return p;
}

QPixmap book(bool open) {
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing, false);
    const QColor cover(150, 40, 30);
    const QColor paper(250, 248, 235);
    g.setPen(QColor(60, 20, 10));
    if (open) {
        // Two open pages with a spine in the middle.
        g.setBrush(paper);
        // A one-pixel outline adds a pixel to the given width: this page covers x 1 to 7 and the
        // next one 8 to 14, so they meet without overlapping.
        g.drawRect(1, 3, 6, 10);
        g.drawRect(8, 3, 6, 10);
        g.setPen(QColor(120, 120, 120));
        for (int y = 5; y <= 11; y += 2) {
            g.drawLine(2, y, 6, y);
            g.drawLine(9, y, 13, y);
        }
        g.setPen(cover);
        g.drawLine(0, 14, 15, 14);
    } else {
        g.setBrush(cover);
        g.drawRect(3, 1, 10, 13);
        g.setBrush(paper);
        g.drawRect(3, 12, 10, 2);
        g.setPen(QColor(230, 200, 120));
        g.drawLine(6, 4, 10, 4);
        g.drawLine(6, 6, 10, 6);
    }
    return p;
}

QPixmap sheet(const QColor& paper, const QColor& lines, bool cross) {
    QPixmap p = blank();
    QPainter g(&p);
    g.setPen(QColor(70, 70, 70));
    g.setBrush(paper);
    QPainterPath path;
    path.moveTo(3, 1);
    path.lineTo(10, 1);
    path.lineTo(13, 4);
    path.lineTo(13, 14);
    path.lineTo(3, 14);
    // Draws the left edge back to (3, 1); the two lines after the path form the folded corner.
    path.closeSubpath();
    g.drawPath(path);
    g.drawLine(10, 1, 10, 4);
    g.drawLine(10, 4, 13, 4);
    g.setPen(lines);
    for (int y = 6; y <= 12; y += 2)
        g.drawLine(5, y, 11, y);
    // Drawn last so that the cross lies over the text lines.
    if (cross) {
        g.setPen(QPen(QColor(200, 0, 0), 2));
        g.drawLine(4, 5, 12, 13);
        g.drawLine(12, 5, 4, 13);
    }
    return p;
}

QPixmap goodsCode() {
    QPixmap p = blank();
    QPainter g(&p);
    g.setPen(QColor(0, 70, 0));
    g.setBrush(QColor(255, 240, 150));
    g.drawRect(1, 3, 13, 10);
    // Bars of a code label.
    for (int x = 3; x <= 12; x += 2)
        g.drawLine(x, 5, x, 11);
    return p;
}

} // namespace

TreeIcons TreeIcons::Create() {
    TreeIcons t;
    t.bmpBookOpen = book(true);
    t.bmpBookClose = book(false);
    t.bmpDocs = sheet(Qt::white, QColor(90, 90, 160), false);
    t.bmpExclDocs = sheet(QColor(235, 235, 235), QColor(150, 150, 150), true);
    t.bmpKodTNVED = goodsCode();
    return t;
}

// The result refers to a member, so this object must outlive its use. expanded matters for folder
// kinds only.
const QPixmap& TreeIcons::GetDrawBmp(int kind, bool expanded) const {
    if (KordoTree::IsFolderKind(kind))
        return expanded ? bmpBookOpen : bmpBookClose;
    if (KordoTree::IsGoodsCodeKind(kind))
        return bmpKodTNVED;
    return kind == KordoType::nkExcludedDoc ? bmpExclDocs : bmpDocs;
}
