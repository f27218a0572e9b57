#pragma once
// QTextDocumentLayout lays a long document out lazily, from a timer on the window's thread, in
// steps of a number of characters that doubles up to 200,000: a step over text of many short
// blocks or tables takes the thread for half a second and more. A LayoutPacer, installed on a
// document's layout, takes those steps itself, one after the other with the window's events
// between them. The layout can stop only at its check points: at the first top-level paragraph or
// table some 2,000 pixels below the last one. A step lays the document out from one check point
// to the next, and again while the next, if it costs what the last did, ends within kStepMs: a
// step takes kStepMs, or one stretch of 2,000 pixels when that takes longer. What such a stretch may
// cost is bounded where the document is made (long tables cut into parts of few cells, long
// paragraphs into parts, see LongTables.h and ViewerDocument.h).

#include <QObject>

#include <memory>

class QAbstractTextDocumentLayout;
class QTextBlock;
class QTimer;

namespace platform::html {

// Whether block is laid out.
bool HasLines(const QTextBlock& block);

// What drives a paced layout: it is told of each step.
class LayoutSteps {
public:
    // After each step, and whenever the layout reports its new size (also when something else
    // laid it out, to its end say).
    virtual void afterLayoutStep() = 0;

    virtual ~LayoutSteps() = default;
};

class LayoutPacer : public QObject {
public:
    // The time a step aims at.
    static constexpr int kStepMs = 30;
    // The most characters a step goes on to once past its first stretch: on a fast machine, a
    // step over cheap text stays a small part of the document.
    static constexpr int kMaxStepChars = 64 * 1024;
    // The fewest characters a stretch of Qt's layout takes once its step is reset.
    static constexpr int kLeastStretchChars = 1000;

    // Paces the layout of layout (a QTextDocumentLayout) from now on, for as long as it exists.
    static LayoutPacer* install(QAbstractTextDocumentLayout* layout);
    // The pacer of layout; nullptr without one.
    static LayoutPacer* of(const QAbstractTextDocumentLayout* layout);
    // What drives the steps from now on, while it exists (and the pacer is on its thread).
    void setDriver(std::weak_ptr<LayoutSteps> driver) { driver_ = std::move(driver); }
    // The bottom of the text laid out so far by layout (of a document laid out from the top
    // down, in pixels from its top); asks for no more layout.
    static int laidOutBottom(const QAbstractTextDocumentLayout* layout);
    // The position of the first paragraph of layout's document not laid out yet (its character
    // count once laid out to its end); asks for no more layout.
    static int laidOutTo(const QAbstractTextDocumentLayout* layout);
    // How many steps the pacer of layout took so far (0 without one).
    static int stepsTaken(const QAbstractTextDocumentLayout* layout);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    explicit LayoutPacer(QAbstractTextDocumentLayout* layout);
    void step();

    QAbstractTextDocumentLayout* layout_;
    std::weak_ptr<LayoutSteps> driver_;
    QTimer* steps_;     // the next step, once the window's events are handled (started anew after each)
    bool paced_ = true; // false once moved off its thread (a document being freed)
    int stepsTaken_ = 0;
    bool lastStretchSlow_ = false; // took longer than kStepMs
    int lastStretchChars_ = 0;
    QMetaObject::Connection sizeReports_; // of the layout's size, told to the driver
};

} // namespace platform::html
