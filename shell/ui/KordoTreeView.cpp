/*
 * Shows a document tree as rows painted into an off-screen picture, and turns mouse, wheel, key
 * and scroll bar input into selection, folder toggling and scrolling. Each paint writes the place
 * of the rows it draws back into their records, and hit-testing reads those places, so clicks
 * refer to what was last painted. The paint also leaves the marks ScrollUp, ScrollDown and
 * CurrVSBPos in UGlVar::TreeRec, which decide whether the next scroll step may move. Scrolling
 * sets TreeNeedPaint first and then changes the bar's value; the value change does the drawing.
 * The mouse position must be recorded before a click is handled.
 */
#include "shell/ui/KordoTreeView.h"

#include "foundation/KordoFunHolder.h"
#include "foundation/UGlVar.h"
#include "foundation/ui/SettingsValues.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using KordoType::TNodeRec;

namespace {

constexpr int ScrollBarWidth = 17;

} // namespace

// ---------------------------------------------------------------------------------------------
// Paint box

TKordoPaintBox::TKordoPaintBox(TKordoTreeView& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("PBox"));
    // With tracking on, move events arrive without a pressed button, so MouseX and MouseY follow
    // the pointer all the time.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The box takes the keyboard focus, but it handles no keys itself: they travel up to the
    // parent view, whose keyPressEvent does the paging.
    setFocusPolicy(Qt::StrongFocus);
}

void TKordoPaintBox::paintEvent(QPaintEvent*) {
    // Painting normally just copies the finished picture. The rows are laid out again here only
    // when the picture no longer has the size of the box, so a change in the row records shows up
    // only after DrawTree.
    if (owner_.TreeBitmap.size() != size())
        owner_.FormResize();
    // FormResize paints nothing until the view is started, so the very first picture may have to
    // be made here.
    if (owner_.TreeBitmap.isNull())
        owner_.PBoxPaint();
    QPainter p(this);
    p.drawImage(0, 0, owner_.TreeBitmap);
}

void TKordoPaintBox::resizeEvent(QResizeEvent*) {
    owner_.FormResize();
}

void TKordoPaintBox::mouseMoveEvent(QMouseEvent* e) {
    owner_.PBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void TKordoPaintBox::mousePressEvent(QMouseEvent* e) {
    // A new press starts a new click, so a mark left by a double click whose release never arrived
    // must not swallow this one.
    swallowRelease_ = false;
    owner_.PBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

// Qt delivers a double click as press, release, double click, release. The first release selects
// the row through PBoxClick; the last one is dropped, because by then a folder may have opened or
// closed and another row may lie under the pointer.
void TKordoPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    if (swallowRelease_) {
        swallowRelease_ = false;
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    owner_.PBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    owner_.PBoxClick();
}

void TKordoPaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    swallowRelease_ = true;
    owner_.PBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    owner_.PBoxDblClick(e->modifiers().testFlag(Qt::ControlModifier));
}

void TKordoPaintBox::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta != 0)
        owner_.FormMouseWheel(delta);
    e->accept();
}

void TKordoPaintBox::contextMenuEvent(QContextMenuEvent* e) {
    if (owner_.PopupMenu)
        owner_.PopupMenu->popup(e->globalPos());
}

// ---------------------------------------------------------------------------------------------
// The view

TKordoTreeView::TKordoTreeView(KordoTree& tree, QWidget* parent) : QWidget(parent), Tree(tree) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PBox = new TKordoPaintBox(*this, this);
    VScrlBar = new QScrollBar(Qt::Vertical, this);
    VScrlBar->setObjectName(QStringLiteral("VScrlBar"));
    VScrlBar->setFixedWidth(ScrollBarWidth);
    VScrlBar->setSingleStep(1);
    VScrlBar->setPageStep(1);
    VScrlBar->setRange(0, 0);
    layout->addWidget(PBox, 1);
    layout->addWidget(VScrlBar);

    // Qt emits actionTriggered after it has moved the slider position but before it changes the
    // value. VScrlBarScroll can therefore still correct the position here, and valueChanged then
    // fires only if the corrected position differs from the old value.
    connect(VScrlBar, &QScrollBar::actionTriggered, this, [this](int action) {
        ScrollCode code = ScrollCode::Other;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            code = ScrollCode::LineUp;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            code = ScrollCode::LineDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = ScrollCode::PageUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = ScrollCode::PageDown;
            break;
        case QAbstractSlider::SliderMove:
            code = ScrollCode::ThumbTrack;
            break;
        default:
            break;
        }
        int pos = VScrlBar->sliderPosition();
        VScrlBarScroll(code, pos);
        if (pos != VScrlBar->sliderPosition())
            VScrlBar->setSliderPosition(pos);
    });
    // Letting go of the thumb puts it on the first row of the last paint, so the bar and the
    // picture agree.
    connect(VScrlBar, &QScrollBar::sliderReleased, this, [this] {
        int pos = VScrlBar->sliderPosition();
        VScrlBarScroll(ScrollCode::EndScroll, pos);
        VScrlBar->setSliderPosition(pos);
    });
    connect(VScrlBar, &QScrollBar::valueChanged, this, [this](int) { VScrlBarChange(); });
}

// Hands the tree callbacks that capture this view, so the tree must not call them once the view is
// gone.
void TKordoTreeView::AttachToTree() {
    Tree.view.setScrollMax = [this](int count) {
        const QSignalBlocker block(VScrlBar);
        VScrlBar->setMaximum(count);
    };
    // Signals are blocked while the value is set, so that valueChanged does not draw as well. The
    // row is then read back from the bar, since setValue limits it to the bar's range.
    Tree.view.scrollToAndDraw = [this](int first) {
        {
            const QSignalBlocker block(VScrlBar);
            VScrlBar->setValue(first);
        }
        DrawTree(VScrlBar->value());
    };
    Tree.view.drawFromCurrent = [this] { DrawTree(VScrlBar->value()); };
    Tree.view.lastWholeRow = [this] { return lastWholeRow_; };
    Tree.view.firstRow = [this] { return VScrlBar->value(); };
}

// ---------------------------------------------------------------------------------------------
// Painting

bool TKordoTreeView::PaintTree(int firstRow) {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    // The sides are at least 1, because a QImage with a zero side is null and cannot be painted
    // on.
    if (TreeBitmap.size() != QSize(qMax(1, t.HolstWidth), qMax(1, t.HolstHeight)))
        TreeBitmap = QImage(qMax(1, t.HolstWidth), qMax(1, t.HolstHeight), QImage::Format_RGB32);
    const QColor holst = SettingsValues::ColorFromRgb(t.HolstColor);
    TreeBitmap.fill(holst);
    QPainter p(&TreeBitmap);
    const QFont folderFont = SettingsValues::FontFromRef(t.FolderFont);
    const QFont docsFont = SettingsValues::FontFromRef(t.DocsFont);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    TStringList& rows = Tree.SlPaint;
    const int first = qMax(0, firstRow);
    int y = t.TopOtstup;
    bool stoppedAtBottom = false;
    lastPaintFirst_ = first;
    // Last before first means an empty range: if no row gets drawn, IsNodeInThisPoint finds
    // nothing.
    lastPaintLast_ = first - 1;
    lastWholeRow_ = -1;
    for (int i = first; i < rows.Count(); ++i) {
        TNodeRec* r = KordoFun::NodeRecOf(rows, i);
        if (!r)
            continue;
        // With NodeOtstup 10, level 2, PictureWidth 16 and PictureOtstup 4, the icon stands at 20
        // and the text starts at 40; on a canvas 300 wide the text wraps at 260.
        const int x = t.NodeOtstup * r->Level;
        const int textLeft = x + t.PictureWidth + t.PictureOtstup;
        const int textWidth = qMax(1, t.HolstWidth - textLeft);
        const bool folder = KordoTree::IsFolderKind(r->Kind);
        p.setFont(folder ? folderFont : docsFont);
        p.setPen(SettingsValues::ColorFromRgb(folder ? t.FolderFont.Color : t.DocsFont.Color));
        p.drawPixmap(x, y, t.PictureWidth, t.PictureHeight, Icons.GetDrawBmp(r->Kind, r->Expanded));
        // The box is practically endless downwards, so that wrapped text is never cut and the
        // rectangle drawText returns gives the row's true height.
        const QRect box(textLeft, y, textWidth, 1000000);
        QRect drawn;
        p.drawText(box, flags, r->Text, &drawn);
        // Empty text has no height of its own; one line of the font keeps the row visible and
        // clickable.
        const int h = r->Text.isEmpty() ? p.fontMetrics().height() : drawn.height();
        // The row's place runs from its icon to the right edge of the canvas, so a click beside a
        // short text still hits the row. PaintNo is its index in SlPaint, which the click handlers
        // pass on to the tree.
        r->NodeRect = TRect{x, y, t.HolstWidth, y + h};
        r->PaintNo = i;
        r->Height = h;
        // The height is known only after the text has been drawn once, so a selected row gets its
        // highlight on top of that and its text a second time in the selection colour.
        if (r->Selected) {
            const QRect selBox(textLeft, y, textWidth, h);
            p.save();
            p.setClipRect(selBox);
            p.fillRect(drawn.intersected(selBox), SettingsValues::ColorFromRgb(t.SelNodeColor));
            p.setPen(SettingsValues::ColorFromRgb(t.SelNodeFont.Color));
            p.drawText(selBox, flags, r->Text);
            p.restore();
        }
        lastPaintLast_ = i;
        // On a canvas 100 high, a row at 80 with height 30 ends at 110: it is drawn and can be
        // clicked, but does not count as whole.
        if (y + h <= t.HolstHeight)
            lastWholeRow_ = i;
        y += h + t.VertNodeOtstup;
        // Stopping at the bottom limit means more to see below, also when the row drawn last
        // is the list's last one but does not fit: scrolling down shows the rest of it.
        if (y > t.HolstHeight) {
            stoppedAtBottom = true;
            break;
        }
    }
    t.ScrollDown = stoppedAtBottom;
    t.ScrollUp = first > 0;
    t.CurrVSBPos = first;
    {
        // A smaller maximum can pull the value down, and valueChanged would then start another
        // draw from inside this one.
        const QSignalBlocker block(VScrlBar);
        VScrlBar->setMaximum(rows.Count());
    }
    return true;
}

void TKordoTreeView::DrawTree(int firstRow) {
    PaintTree(firstRow);
    PBox->update();
    emit drawn();
}

void TKordoTreeView::PBoxPaint() {
    PaintTree(VScrlBar->value());
}

void TKordoTreeView::FormResize() {
    UGlVar::TreeRec.HolstWidth = PBox->width();
    UGlVar::TreeRec.HolstHeight = PBox->height();
    if (started_)
        PaintTree(VScrlBar->value());
}

void TKordoTreeView::PBoxMouseMove(int x, int y) {
    UGlVar::TreeRec.MouseX = x;
    UGlVar::TreeRec.MouseY = y;
}

bool TKordoTreeView::IsNodeInThisPoint(int x, int y, TNodeRec& out, const TStringList& rows) const {
    // Only rows drawn by the last paint can be hit.
    const int last = qMin(lastPaintLast_, rows.Count() - 1);
    // The edges count as inside on all sides; where two rows touch, the upper one wins because it
    // is tested first.
    for (int i = qMax(0, lastPaintFirst_); i <= last; ++i) {
        const TNodeRec* r = KordoFun::NodeRecOf(rows, i);
        if (!r)
            continue;
        const TRect& rc = r->NodeRect;
        if (x >= rc.Left && x <= rc.Right && y >= rc.Top && y <= rc.Bottom) {
            out = *r;
            return true;
        }
    }
    return false;
}

// Resets the shared selection but not the Selected flag of the row itself, which PBoxClick clears.
// Without emptyStatus the level, kind and file of the last selection stay.
void TKordoTreeView::clearSelectionElsewhere(bool emptyStatus) {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    UGlVar::NodeRec.Selected = false;
    UGlVar::NodeRec.ClickType = KordoType::NotAssigned;
    t.Selected = false;
    if (emptyStatus) {
        t.SelNodeLevel = 0;
        t.SelNodeKind = 0;
        t.SelNodeFile.clear();
    }
    t.SelNodeKodTNVED.clear();
    t.SelNodeKodDEI.clear();
    t.SelNodeText.clear();
    t.SelNodePaintNo = -1;
    t.SelNodeHolderNo = -1;
    t.SelNodeNodeID = -1;
    t.SelNodeClickType = KordoType::NotAssigned;
}

void TKordoTreeView::PBoxClick() {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    TStringList& rows = Tree.SlPaint;
    // The old row is looked up by its holder number, as its index may have shifted since folders
    // were opened or closed. This must come before clearSelectionElsewhere, which sets that number
    // to -1.
    const int prev = KordoTree::FindItemByHolderNo(rows, t.SelNodeHolderNo);
    TNodeRec hit;
    if (IsNodeInThisPoint(t.MouseX, t.MouseY, hit, rows)) {
        if (TNodeRec* p = KordoFun::NodeRecOf(rows, prev))
            p->Selected = false;
        TNodeRec& n = UGlVar::NodeRec;
        // The hit is a copy, so marking it selected does not reach the list; SetSelFlagForNode
        // below does that for the row, before DrawTree paints the highlight.
        n = hit;
        n.Selected = true;
        n.ClickType = KordoTree::GetNodeClickType(n.Kind);
        t.SelNodeLevel = n.Level;
        t.SelNodeKind = n.Kind;
        t.SelNodeFile = n.FileName;
        t.SelNodeKodTNVED = n.KodTNVED;
        t.SelNodeKodDEI = n.KodDEI;
        t.SelNodeText = n.Text;
        t.SelNodePaintNo = n.PaintNo;
        t.SelNodeNodeID = n.NodeID;
        t.SelNodeHolderNo = n.HolderNo;
        t.SelNodeClickType = n.ClickType;
        t.SelNodeExpanded = n.Expanded;
        KordoTree::SetSelFlagForNode(rows, n.PaintNo, true);
        emit nodeSelected(n);
    } else {
        if (TNodeRec* p = KordoFun::NodeRecOf(rows, prev))
            p->Selected = false;
        clearSelectionElsewhere(true);
        emit selectionCleared();
    }
    DrawTree(VScrlBar->value());
}

// Level, kind and file are not set here, since the first click of the pair has already run
// PBoxClick.
void TKordoTreeView::PBoxDblClick(bool ctrlDown) {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    TNodeRec hit;
    if (!IsNodeInThisPoint(t.MouseX, t.MouseY, hit, Tree.SlPaint)) {
        clearSelectionElsewhere(false);
        return;
    }
    TNodeRec& n = UGlVar::NodeRec;
    n = hit;
    n.Selected = true;
    n.ClickType = KordoTree::GetNodeClickType(n.Kind);
    t.Selected = true;
    t.SelNodeKodTNVED = n.KodTNVED;
    t.SelNodeKodDEI = n.KodDEI;
    t.SelNodeText = n.Text;
    t.SelNodePaintNo = n.PaintNo;
    t.SelNodeNodeID = n.NodeID;
    t.SelNodeHolderNo = n.HolderNo;
    t.SelNodeClickType = n.ClickType;
    switch (n.ClickType) {
    case KordoType::Expanding:
        if (n.Expanded) {
            Tree.CloseNode(n.PaintNo, n.Level, true, KordoType::Expanding);
            // The shared record is a copy taken before the tree changed, so its Expanded state has
            // to be brought up to date by hand.
            n.Expanded = false;
            t.SelNodeExpanded = false;
        } else {
            Tree.OpenNode(n.HolderNo, n.PaintNo, true, false, KordoType::Expanding, true, n.Level);
            n.Expanded = true;
            t.SelNodeExpanded = true;
        }
        t.SelNodeClickType = KordoType::Expanding;
        DrawTree(VScrlBar->value());
        break;
    case KordoType::DocShow:
        emit documentRequested(n.FileName, ctrlDown);
        break;
    case KordoType::nctShowReestrTC:
        emit registerRequested();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TKordoTreeView::VScrlBarScroll(ScrollCode code, int& pos) {
    // On entry pos is the position Qt proposes, on return the one to use. TreeNeedPaint tells the
    // following value change whether to draw.
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    switch (code) {
    case ScrollCode::LineUp:
        t.TreeNeedPaint = t.ScrollUp;
        if (!t.ScrollUp)
            pos = 0;
        break;
    case ScrollCode::LineDown:
        t.TreeNeedPaint = t.ScrollDown;
        // At the end of the list Qt's step is undone: with first row 8 it proposes 9, pos returns
        // to 8, and the value does not change.
        if (!t.ScrollDown)
            pos = t.CurrVSBPos;
        break;
    case ScrollCode::PageUp:
        t.TreeNeedPaint = t.ScrollUp;
        pos = t.ScrollUp ? qMax(0, pos - t.PageSrollCount) : 0;
        break;
    case ScrollCode::PageDown:
        t.TreeNeedPaint = t.ScrollDown;
        // The bar's own page step is 1 and the configured count comes on top: from row 10 with a
        // count of 5, Qt proposes 11 and the result is 16. Upwards it is 9 and then 4.
        pos = t.ScrollDown ? pos + t.PageSrollCount : t.CurrVSBPos;
        break;
    case ScrollCode::EndScroll:
        pos = t.CurrVSBPos;
        t.TreeNeedPaint = true;
        break;
    case ScrollCode::ThumbTrack:
        // Compared with the first painted row, the thumb's position tells the direction of the
        // drag; a drag towards a side with nothing more to show is held back.
        if (pos < t.CurrVSBPos) {
            t.TreeNeedPaint = t.ScrollUp;
            if (!t.ScrollUp)
                pos = 0;
        } else if (pos > t.CurrVSBPos) {
            t.TreeNeedPaint = t.ScrollDown;
            if (!t.ScrollDown)
                pos = t.CurrVSBPos;
        }
        break;
    case ScrollCode::Other:
        break;
    }
}

void TKordoTreeView::VScrlBarChange() {
    if (UGlVar::TreeRec.TreeNeedPaint)
        DrawTree(VScrlBar->value());
}

void TKordoTreeView::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)) {
        // Going through triggerAction raises actionTriggered, so the keys get the same limits and
        // page count as a click on the bar.
        if (VScrlBar->isEnabled())
            VScrlBar->triggerAction(e->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                               : QAbstractSlider::SliderPageStepAdd);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Only the sign of delta counts; each event moves by MouseWheelStep rows, however large the turn.
void TKordoTreeView::FormMouseWheel(int delta) {
    if (!VScrlBar->isEnabled())
        return;
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (delta > 0 && t.ScrollUp) {
        // setValue does not raise actionTriggered, so VScrlBarScroll is not run and the mark must
        // be set here, or VScrlBarChange might skip the drawing.
        t.TreeNeedPaint = true;
        VScrlBar->setValue(qMax(0, VScrlBar->value() - t.MouseWheelStep));
    } else if (delta < 0 && t.ScrollDown) {
        t.TreeNeedPaint = true;
        VScrlBar->setValue(VScrlBar->value() + t.MouseWheelStep);
    }
}
