#pragma once
// The document tree on screen: the paint box that shows the visible rows of a KordoTree, painted
// with the TreeIcons into an off-screen picture, and the scroll bar beside it. The view finds the
// row under the mouse, selects a row on a click, opens and closes a folder on a double click, and
// scrolls with its scroll bar, the wheel and PageUp/PageDown. The selection lives in UGlVar::TreeRec and
// UGlVar::NodeRec. What the main window does around it (status bar, documents, the register, the
// state of its commands) the view hands on through its signals.

#include "foundation/KordoType.h"
#include "foundation/TStringList.h"
#include "shell/KordoTree.h"
#include "shell/ui/TreeIcons.h"

#include <QImage>
#include <QWidget>

class QMenu;
class QScrollBar;
class TKordoTreeView;

// The paint box of the tree: shows the off-screen picture of the tree and hands mouse input
// to the view.
class TKordoPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TKordoPaintBox(TKordoTreeView& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    TKordoTreeView& owner_;
    bool swallowRelease_ = false; // the release that ends a double click is no click
};

class TKordoTreeView : public QWidget {
    Q_OBJECT
public:
    TKordoTreeView(KordoTree& tree, QWidget* parent);

    // Gives the tree its view: the scroll bar's maximum, scrolling to a row and drawing.
    void AttachToTree();
    // Until the window's start-up has finished, a resize only records the size.
    void SetStarted(bool started) { started_ = started; }

    // ---- Painting
    // Paints SlPaint from firstRow into TreeBitmap; sets every drawn row's place, the scroll
    // marks of UGlVar::TreeRec and the scroll bar's maximum.
    bool PaintTree(int firstRow);
    void DrawTree(int firstRow); // paints and shows, then signals drawn()
    void PBoxPaint();
    void FormResize();

    // ---- Hit-testing and clicks
    void PBoxMouseMove(int x, int y);
    // The row drawn by the last paint at (x, y) into out.
    bool IsNodeInThisPoint(int x, int y, KordoType::TNodeRec& out, const TStringList& rows) const;
    void PBoxClick();
    void PBoxDblClick(bool ctrlDown);

    // ---- Scrolling and the wheel
    enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, EndScroll, Other };
    void VScrlBarScroll(ScrollCode code, int& pos);
    void VScrlBarChange();
    void FormMouseWheel(int delta);

    // The index of SlPaint of the last row the last paint drew (below the first one it drew: none).
    int LastPaintLast() const { return lastPaintLast_; }

    KordoTree& Tree;
    TreeIcons Icons;
    QImage TreeBitmap;
    TKordoPaintBox* PBox = nullptr;
    QScrollBar* VScrlBar = nullptr;
    QMenu* PopupMenu = nullptr; // shown on a right click into the tree

signals:
    // After every DrawTree.
    void drawn();
    // A click selected the row `node`; a click beside every row cleared the selection.
    void nodeSelected(const KordoType::TNodeRec& node);
    void selectionCleared();
    // A double click on a document row (with Control: for a new viewer window).
    void documentRequested(const QString& fileName, bool extraWindow);
    // A double click on the row of the register of customs values.
    void registerRequested();

protected:
    // PageUp and PageDown are the scroll bar's page steps, by the count of the settings.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void clearSelectionElsewhere(bool emptyStatus);

    bool started_ = false;
    int lastPaintFirst_ = 0;
    int lastPaintLast_ = -1;
    int lastWholeRow_ = -1; // the last row drawn whole
};
