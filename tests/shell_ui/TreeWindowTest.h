/*
 * Turns a row's text into an index in the painted list, then into a point from that row's last
 * painted rectangle, and sends real mouse events there. A test must call start() first, and look
 * rows up again after a folder opens or closes, because the indexes shift.
 */
#pragma once
// The main window on a copy of the demonstration data, with helpers that find, click and
// double-click rows of its tree.

#include "foundation/KordoFunHolder.h"
#include "shell/ui/KordoTreeView.h"
#include "tests/common/DemoHomeTest.h"

#include <QPoint>
#include <QTest>

namespace KordoTest {

inline const QString LawSection = QStringLiteral("Таможенное законодательство (демонстрация)");
inline const QString CodeSection = QStringLiteral("Демонстрационный таможенный кодекс");

class TreeWindowTest : public DemoHomeTest {
protected:
    // Gives the first row with exactly this text, or -1, which must not be passed on to
    // centreOf().
    int rowOf(const QString& text) const {
        for (int i = 0; i < frm->Tree.SlPaint.Count(); ++i)
            if (frm->Tree.SlPaint[i] == text)
                return i;
        return -1;
    }
    QPoint centreOf(int row) const {
        const KordoType::TNodeRec* r = KordoFun::NodeRecOf(frm->Tree.SlPaint, row);
        return QPoint(r->NodeRect.Left + 40, (r->NodeRect.Top + r->NodeRect.Bottom) / 2);
    }
    void click(int row) { QTest::mouseClick(frm->TreeView->PBox, Qt::LeftButton, {}, centreOf(row)); }
    void doubleClick(int row) {
        // Taken once, so both events hit the same point even if the first click repaints the tree.
        const QPoint p = centreOf(row);
        QTest::mouseClick(frm->TreeView->PBox, Qt::LeftButton, {}, p);
        QTest::mouseDClick(frm->TreeView->PBox, Qt::LeftButton, {}, p);
    }
};

} // namespace KordoTest
