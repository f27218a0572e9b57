#pragma once
// A document laid out by Qt off the shown one, to measure what it will take: in pages of
// kMeasurePagePx, on which the layout's loop ends (LayoutWall.h), without the page breaks that
// would each take a page, and without looking for resources on disk.

#include <QPointer>
#include <QTextDocument>
#include <QTextFormat>

#include <memory>
#include <utility>
#include <vector>

class QTextCursor;
class QTextFrame;
class QTextOption;
class QTextTable;

namespace platform::html {

inline constexpr double kMeasurePagePx = 1'000'000; // the pages a measure lays a document out in

// The page breaks of a document, which the viewer's layout passes over (its one page never ends)
// and the measure's pages would each take up to a page's height for: lifted for the measure, and
// given back to what is left before the cut (printing keeps them).
class LiftedPageBreaks {
public:
    explicit LiftedPageBreaks(QTextDocument& document);
    // Gives the breaks back to the paragraphs before position before, and to the frames left.
    void giveBack(int before);

private:
    static void setPolicy(QTextCursor& edit, int position, QTextFormat::PageBreakFlags policy);
    void lift(QTextFrame* frame);

    QTextDocument& document_;
    std::vector<std::pair<int, QTextFormat::PageBreakFlags>> blocks_;
    std::vector<std::pair<QPointer<QTextFrame>, QTextFormat::PageBreakFlags>> frames_;
};

// Drops the page breaks of document's paragraphs and frames for good.
void DropPageBreaks(QTextDocument& document);

// A document laid out to measure, off the shown one: it has only the resources given to it (a
// QTextDocument looks for an image it does not hold in a file of that name).
class MeasuredDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// A copy of a table laid out alone, at a page's width, in a document of its own.
struct TableAlone {
    std::unique_ptr<MeasuredDocument> document;
    QTextTable* table = nullptr; // the copy, within document; nullptr when none could be made
};
// Lays a copy of table out alone at width with textOption, in pages of kMeasurePagePx without page
// breaks (each would take a page of that height, and hundreds overflow the layout's fixed point), in
// a document like table's own (its font, margin and indent).
TableAlone LayOutTableAlone(const QTextTable& table, double width, const QTextOption& textOption);

} // namespace platform::html
