#pragma once
// QTextDocumentLayout lays a long document out lazily, from a timer on the window's thread, in
// steps of a number of characters that doubles up to 200,000: a step over text of many short
// blocks or tables takes the thread for half a second and more. A LayoutPacer, installed on a
// document's layout, takes those steps itself, one after the other with the window's events
// between them: each goes as far as the steps before it say can be laid out in about kStepMs,
// so that the window answers between them whatever the document holds. The layout stops only
// between the document's top-level paragraphs and tables, so a step may pass its mark by one of
// them.

#include <QObject>

class QTimer;

class QAbstractTextDocumentLayout;

namespace platform::html {

class LayoutPacer : public QObject {
public:
    // The time a step aims at.
    static constexpr int kStepMs = 30;

    // Paces the layout of layout (a QTextDocumentLayout) from now on, for as long as it exists.
    static void install(QAbstractTextDocumentLayout* layout);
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
    bool isStepTimer(QObject* watched, int timerId) const;
    void step();

    QAbstractTextDocumentLayout* layout_;
    QTimer* steps_;           // the next step, once the window's events are handled
    bool paced_ = true;       // false once moved off its thread (a document being freed)
    double charsPerMs_ = 200; // learnt from the steps taken
    int stepsTaken_ = 0;
};

} // namespace platform::html
