#include "platform/html/LayoutWall.h"

#include "platform/html/FontMeasures.h"
#include "platform/html/LayoutCost.h"
#include "platform/html/LineBreaks.h"
#include "platform/html/MeasurePages.h"
#include "platform/html/TextAtWidth.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace platform::html {

namespace {

// How tall a line of a font of some pixels may be, with the fonts that stand in for its missing
// letters, as a factor of its size.
constexpr double kLineOfFont = 4;

// The tallest a line of block can be.
double tallestLine(const QTextBlock& block, double ordinaryPx) {
    double tallest = kLineOfFont * CharPixels(block.charFormat(), ordinaryPx, 1);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat chars = it.fragment().charFormat();
        tallest = std::max(tallest, kLineOfFont * CharPixels(chars, ordinaryPx, 1));
        if (chars.isImageFormat())
            tallest = std::max(tallest, chars.toImageFormat().height());
    }
    // At least the font's own line, whatever the line height.
    return std::max(
        tallest, LineHeight(block.blockFormat(), std::max(0.0, block.blockFormat().lineHeight()), tallest));
}

double blockMost(const QTextBlock& block, double ordinaryPx) {
    const QTextBlockFormat format = block.blockFormat();
    return std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin()) +
           double(std::max(1, block.length())) * tallestLine(block, ordinaryPx);
}

double itemsMost(QTextFrame::iterator it, QTextFrame::iterator end, double ordinaryPx);

// The most each row of table can take (every cell, not its tallest), and what the table takes around them.
std::vector<double> rowsMost(QTextTable* table, double ordinaryPx, double* outside) {
    const QTextTableFormat format = table->format();
    const double spacing = std::max(0.0, format.cellSpacing());
    const double padding = std::max(0.0, format.cellPadding());
    *outside = AroundFrame(format) + spacing;
    std::vector<double> rows(size_t(table->rows()), spacing + 2 * std::max(0.0, format.border()));
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c)
                continue;
            rows[size_t(r)] += AroundCellText(cell.format().toTableCellFormat(), padding) +
                               itemsMost(cell.begin(), cell.end(), ordinaryPx);
        }
    return rows;
}

double frameMost(QTextFrame* frame, double ordinaryPx) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table)
        return AroundFrame(frame->frameFormat()) + itemsMost(frame->begin(), frame->end(), ordinaryPx);
    double outside = 0;
    const std::vector<double> rows = rowsMost(table, ordinaryPx, &outside);
    return std::accumulate(rows.begin(), rows.end(), outside);
}

double itemsMost(QTextFrame::iterator it, QTextFrame::iterator end, double ordinaryPx) {
    double most = 0;
    for (; it != end; ++it)
        most += it.currentFrame() ? frameMost(it.currentFrame(), ordinaryPx)
                                  : blockMost(it.currentBlock(), ordinaryPx);
    return most;
}

// An element of the document's top level: a paragraph or a frame (a table, mostly).
struct Element {
    QTextFrame* frame = nullptr;
    QTextBlock block;
    double most = 0; // at any width
    // A table laid out alone: its height at aloneWidth (-1: not laid out so).
    double alone = -1;
    double aloneWidth = 0;
    int first() const { return frame ? frame->firstPosition() - 1 : block.position(); }
    int last() const { return frame ? frame->lastPosition() + 1 : block.position() + block.length() - 1; }
};

std::vector<Element> elements(const QTextDocument& document, double ordinaryPx) {
    std::vector<Element> out;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        QTextFrame* frame = it.currentFrame();
        const QTextBlock block = it.currentBlock(); // none at a frame
        out.push_back({frame, block, frame ? frameMost(frame, ordinaryPx) : blockMost(block, ordinaryPx)});
    }
    return out;
}

// What a table laid out alone is taken to take at other widths, as a factor of its height there: as
// much at any width as wide or wider (a wider page gives no column less room), and growing as the
// width shrinks, four times over, as what the measure laid out does.
constexpr double kAloneSpare = 4;
// The share of the guard under which tables laid out alone bring the readings of a page at its
// width (the rest is room for its least width).
constexpr double kReadTablesShare = 0.75;

// The most height element i of parts can take at width: the least of its readings there (as lines,
// paragraphs or the rows of a table, where it can be read so; from its height alone, where it was
// laid out so) and at any width.
double mostOf(const std::vector<Element>& parts, const std::vector<TextLines>& lines, size_t i,
              double width) {
    const Element& e = parts[i];
    double most = e.most;
    if (e.alone >= 0 && width > 0)
        most = std::min(most, kAloneSpare * e.alone * std::max(1.0, e.aloneWidth / width));
    if (i < lines.size() && lines[i].known)
        most = std::min(most, lines[i].most(width));
    return most;
}

// The most height a document of elements parts can take at width, its top-level paragraphs read as
// lines where they can be, the rest at any width.
double mostAt(const std::vector<Element>& parts, const std::vector<TextLines>& lines, double width) {
    double most = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        most += mostOf(parts, lines, i, width);
    return most;
}

// The least width, down to a sixteenth of width, at which under (true at width) still holds, by
// halving to within 8 pixels.
double leastWidthUnder(double width, const std::function<bool(double)>& under) {
    double over = width / 16, least = width;
    while (least - over > 8)
        (under((over + least) / 2) ? least : over) = (over + least) / 2;
    return least;
}

// When document, of elements parts, stays under guard by its readings, the least width up to width
// (> 0) it may be laid out at (0: any; narrower, it takes more lines); none when it must be measured.
// The lines of its top-level paragraphs are read into lines (left empty when its bound at any width
// decides).
std::optional<double> leastUnmeasured(const QTextDocument& document, const std::vector<Element>& parts,
                                      double width, double guard, std::vector<TextLines>& lines) {
    if (!PassesGuard(mostAt(parts, {}, 0), guard)) // at any width
        return 0;
    lines = ReadTopLevelLines(document);
    if (lines.empty() || PassesGuard(mostAt(parts, lines, width), guard))
        return std::nullopt;
    return leastWidthUnder(width, [&](double w) { return !PassesGuard(mostAt(parts, lines, w), guard); });
}

// What the wall reads of a document before any measure: its elements at any width, and, when its
// readings keep it under the guard, what holding it does without a measure.
struct WallReading {
    std::vector<Element> parts;
    std::vector<TextLines> lines; // of the top-level paragraphs, as mostAt takes them
    double width = 0;             // the width read at (800 when none was given)
    std::optional<WallHold> unmeasured;
};

// The least width a document is laid out at, width in whole pixels.
double leastWidth(double width) {
    return width > 0 ? std::ceil(width) : 0;
}

WallReading readWall(const QTextDocument& document, double width, double guard) {
    WallReading reading{elements(document, FontPixels(document.defaultFont())), {}, width > 0 ? width : 800};
    if (const std::optional<double> least =
            leastUnmeasured(document, reading.parts, reading.width, guard, reading.lines))
        reading.unmeasured = WallHold{.leastWidth = leastWidth(*least)};
    return reading;
}

// What a reader sees of document before position at: its characters but blanks, the breaks the
// viewer put and the marks of its images, and its images.
struct Seen {
    qint64 characters = 0;
    qint64 images = 0;
};

Seen seenBefore(const QTextDocument& document, int at) {
    Seen seen;
    for (QTextBlock b = document.begin(); b.isValid() && b.position() < at; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= at)
                break;
            if (fragment.charFormat().isImageFormat()) {
                seen.images += std::min(fragment.length(), at - fragment.position());
                continue;
            }
            const QString text = fragment.text().left(at - fragment.position());
            for (const QChar c : text)
                seen.characters += !c.isSpace() && !c.isLowSurrogate() &&
                                   c.category() != QChar::Other_Format &&
                                   c != QChar::ObjectReplacementCharacter;
        }
    return seen;
}

// Where the word of block that goes on at offset begins: after the last place to break a line
// before it (offset, when one stands just before it).
int wordStart(const QTextBlock& block, int offset) {
    const QString text = block.text();
    while (offset > 0 && offset <= text.size() && !BreaksLine(text[offset - 1]))
        --offset;
    return block.position() + offset;
}

// Keeps of block (of a cell or of the top level) what ends above guard, as laid out: the text from
// the word its first line that does not begins with; false when all of it does.
std::optional<int> lineCutAt(QAbstractTextDocumentLayout& layout, const QTextBlock& block, double guard) {
    const QRectF rect = layout.blockBoundingRect(block);
    if (!PassesGuard(rect.bottom(), guard))
        return std::nullopt;
    const QTextLayout* lines = block.layout();
    for (int i = 0; lines && i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        if (PassesGuard(rect.top() + line.y() + line.height(), guard))
            return wordStart(block, line.textStart());
    }
    return block.position();
}

// Removes from..to of document, one edit.
void removeRange(QTextDocument& document, int from, int to) {
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// The frame directly within `outer` (a frame, or a table whose cell holds it) that holds position
// at; none when at stands in outer's own text.
QTextFrame* frameWithin(const QTextDocument& document, const QTextFrame* outer, int at) {
    QTextFrame* inner = document.frameAt(at);
    while (inner && inner != outer && inner->parentFrame() != outer)
        inner = inner->parentFrame();
    return inner != outer ? inner : nullptr;
}

// One edit of a cut: the rows of table from keepRows on, or, without a table, the text from..to.
struct CutEdit {
    QPointer<QTextTable> table;
    int keepRows = 0;
    int from = 0, to = 0;
};

// Where a measure cuts a document that passes the guard: its text from at, or a table cut by its
// edits, made in their order (each stands before the one before it, so that the positions of
// those after stay).
struct Cut {
    int at = -1;
    QPointer<QTextTable> table;
    std::vector<CutEdit> edits;
};

// The edits that cut table, laid out, where it passes guard: between its rows, or within its first
// row, each of whose cells is cut where its text passes guard; a table within such a cell is cut
// as this one is, and the cell's text after it goes.
void planTableEdits(QTextDocument& document, QAbstractTextDocumentLayout& layout, QTextTable* table,
                    double guard, std::vector<CutEdit>& edits) {
    int keepRows = 0;
    for (; keepRows < table->rows(); ++keepRows) {
        bool passes = false;
        for (int c = 0; c < table->columns() && !passes; ++c) {
            const QTextTableCell cell = table->cellAt(keepRows, c);
            if (cell.isValid() && cell.row() == keepRows)
                passes = PassesGuard(
                    layout.blockBoundingRect(document.findBlock(cell.lastPosition())).bottom(), guard);
        }
        if (passes)
            break;
    }
    edits.push_back({.table = table, .keepRows = std::max(1, keepRows)});
    if (keepRows > 0)
        return;
    for (int c = table->columns() - 1; c >= 0; --c) {
        const QTextTableCell cell = table->cellAt(0, c);
        if (!cell.isValid() || cell.row() != 0 || cell.column() != c)
            continue;
        for (QTextBlock b = document.findBlock(cell.firstPosition());
             b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
            const std::optional<int> line = lineCutAt(layout, b, guard);
            if (!line)
                continue;
            QTextFrame* const frame = frameWithin(document, table, b.position());
            auto* const inner = qobject_cast<QTextTable*>(frame);
            if (!inner) {
                // Any other frame goes whole: the cut stands before it.
                edits.push_back(
                    {.from = frame ? frame->firstPosition() - 1 : *line, .to = cell.lastPosition()});
                break;
            }
            if (inner->lastPosition() + 1 < cell.lastPosition())
                edits.push_back({.from = inner->lastPosition() + 1, .to = cell.lastPosition()});
            planTableEdits(document, layout, inner, guard, edits);
            break;
        }
    }
}

Cut planTable(QTextDocument& document, QAbstractTextDocumentLayout& layout, QTextTable* table, double guard) {
    Cut cut{.table = table};
    planTableEdits(document, layout, table, guard, cut.edits);
    return cut;
}

// Where the text of block is cut to keep at most `most` of its bound from sum on: at the start of
// the word in which it stops fitting.
int keptOf(const QTextBlock& block, double sum, double most, double ordinaryPx) {
    const double line = tallestLine(block, ordinaryPx);
    const double fits = std::clamp(std::floor((most - sum) / line), 0.0, double(block.length() - 1));
    return wordStart(block, int(fits));
}

void trimTable(QTextDocument& document, QTextTable* table, double most, double ordinaryPx);

// Cuts the items from `it` on, up to `end`, (what a frame or a cell holds, whose last position is
// `to`) down to what may take at most `most` pixels at any width: from where the sum of their
// bounds passes it to `to`. A table within keeps its beginning, cut as an element is.
void trimItems(QTextDocument& document, QTextFrame::iterator it, QTextFrame::iterator end, int to,
               double most, double ordinaryPx) {
    double sum = 0;
    for (; it != end; ++it) {
        QTextFrame* frame = it.currentFrame();
        const double item = frame ? frameMost(frame, ordinaryPx) : blockMost(it.currentBlock(), ordinaryPx);
        if (sum + item <= most) {
            sum += item;
            continue;
        }
        if (!frame) {
            removeRange(document, keptOf(it.currentBlock(), sum, most, ordinaryPx), to);
            return;
        }
        // What stands after the frame goes first, so that the positions within it stay.
        if (frame->lastPosition() + 1 < to)
            removeRange(document, frame->lastPosition() + 1, to);
        if (auto* table = qobject_cast<QTextTable*>(frame))
            trimTable(document, table, most - sum, ordinaryPx);
        else
            trimItems(document, frame->begin(), frame->end(), frame->lastPosition(),
                      most - sum - AroundFrame(frame->frameFormat()), ordinaryPx);
        return;
    }
}

// Cuts table down to what may take at most `most` pixels at any width, from its end: it keeps the
// rows that fit, and at least its first, whose cells are each cut to their share.
void trimTable(QTextDocument& document, QTextTable* table, double most, double ordinaryPx) {
    double sum = 0;
    const std::vector<double> rows = rowsMost(table, ordinaryPx, &sum);
    int keep = 0;
    while (keep < table->rows() && sum + rows[size_t(keep)] <= most)
        sum += rows[size_t(keep++)];
    if (keep < table->rows())
        table->removeRows(std::max(keep, 1), table->rows() - std::max(keep, 1));
    if (keep > 0)
        return;
    // The cells of the first row stand side by side: each keeps its beginning, the room of those
    // that take less than an even share going to the others. The first cell, where the page
    // begins, keeps at least its first word when the row has room for it: hundreds of cells would
    // leave each a share under a line, and the page would show none of its text.
    struct Share {
        QTextTableCell cell;
        double most = 0;
    };
    std::vector<Share> cells;
    for (int c = 0; c < table->columns(); ++c)
        if (const QTextTableCell cell = table->cellAt(0, c); cell.isValid() && cell.column() == c)
            cells.push_back({cell, itemsMost(cell.begin(), cell.end(), ordinaryPx)});
    double room = std::max(0.0, most - sum);
    double firstWord = 0;
    if (!cells.empty() && !cells.front().cell.begin().currentFrame()) {
        const QTextBlock block = cells.front().cell.begin().currentBlock();
        const qsizetype blank = block.text().indexOf(u' ');
        const double letters = double(blank < 0 ? block.length() : blank + 1);
        firstWord = std::min({cells.front().most, room, letters * tallestLine(block, ordinaryPx)});
        cells.front().most -= firstWord;
        room -= firstWord;
    }
    std::vector<Share*> least;
    for (Share& cell : cells)
        least.push_back(&cell);
    std::stable_sort(least.begin(), least.end(),
                     [](const Share* a, const Share* b) { return a->most < b->most; });
    for (size_t i = 0; i < least.size(); ++i) {
        least[i]->most = std::min(least[i]->most, room / double(least.size() - i));
        room -= least[i]->most;
    }
    if (!cells.empty())
        cells.front().most += firstWord;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        trimItems(document, it->cell.begin(), it->cell.end(), it->cell.lastPosition(), it->most, ordinaryPx);
}

// Cuts element e down to what may take at most `most` pixels at any width, from its end.
void trimElement(QTextDocument& document, const Element& e, double most, double ordinaryPx) {
    if (auto* table = qobject_cast<QTextTable*>(e.frame))
        trimTable(document, table, most, ordinaryPx);
    else if (e.frame)
        trimItems(document, e.frame->begin(), e.frame->end(), e.frame->lastPosition(),
                  most - AroundFrame(e.frame->frameFormat()), ordinaryPx);
    else if (blockMost(e.block, ordinaryPx) > most)
        removeRange(document, keptOf(e.block, 0, most, ordinaryPx), e.last());
}

// The measure's layout, in pages the layout's loop ends on, dropped when done.
class Measure {
public:
    Measure(QTextDocument& document, double width) : document_(document) {
        document_.setPageSize(QSizeF(std::max(1.0, width), kMeasurePagePx));
    }
    // The measure's layout goes, with its lines and the timer of its lazy steps (which would go on
    // laying the document out on whichever thread it went to).
    ~Measure() {
        document_.setPageSize(QSizeF(0, 0));
        document_.setDocumentLayout(nullptr);
    }
    QAbstractTextDocumentLayout& layout() { return *document_.documentLayout(); }

    // The real bottom of element e, laid out with all above it.
    double bottom(const Element& e) {
        // The paragraph after a frame starts where the frame ends (or lower, by its margin).
        return e.frame ? layout().blockBoundingRect(document_.findBlock(e.last())).top()
                       : layout().blockBoundingRect(e.block).bottom();
    }

private:
    QTextDocument& document_;
};

// Lays tables of parts (of document, its top-level paragraphs read as lines) out alone at width,
// from the top, until the readings of the whole at width stay under kReadTablesShare of guard: a
// page of many small tables among long text, whose tables read at any width keep it over the
// guard, is then not laid out by the measure at all, and the rest of the guard leaves room for a
// least width at which those tables are read taller. Only when the tables that maxCost pays for
// (in the layout's cost), from the top, could bring the readings so far: else the measure lays
// out what it would have, and no table twice. Nothing is laid out beside a float (none is read
// as lines then), which narrows what stands beside it.
void readTablesAlone(const QTextDocument& document, std::vector<Element>& parts,
                     const std::vector<TextLines>& lines, double width, double guard, qint64 maxCost,
                     const std::atomic_bool& cancelled) {
    if (lines.empty())
        return;
    const double target = kReadTablesShare * guard;
    double total = mostAt(parts, lines, width);
    // The tables paid for, and the readings with each of them taken to take nothing.
    std::vector<size_t> paid;
    double unpaid = total;
    qint64 left = maxCost;
    for (size_t i = 0; i < parts.size(); ++i) {
        auto* table = qobject_cast<QTextTable*>(parts[i].frame);
        if (!table)
            continue;
        const qint64 cost = TopLevelTableCost(*table);
        if (cost > left)
            break;
        left -= cost;
        paid.push_back(i);
        unpaid -= mostOf(parts, lines, i, width);
    }
    if (PassesGuard(unpaid, target))
        return;
    for (const size_t i : paid) {
        if (cancelled || !PassesGuard(total, target))
            return;
        const TableAlone alone =
            LayOutTableAlone(*static_cast<QTextTable*>(parts[i].frame), width, document.defaultTextOption());
        if (!alone.table)
            return;
        const double height = alone.document->documentLayout()->frameBoundingRect(alone.table).height();
        const double before = mostOf(parts, lines, i, width);
        parts[i].alone = height;
        parts[i].aloneWidth = width;
        total += mostOf(parts, lines, i, width) - before;
    }
}

// Cuts document at position at and ends it with a paragraph that tells how much of it is shown:
// what a reader sees before at, of the whole (all it held before any cut).
void CutWithLengthNotice(QTextDocument& document, int at, const Seen& whole) {
    const Seen shown = seenBefore(document, at);
    at = std::clamp(at, 0, document.characterCount() - 1);
    QTextCursor cut(&document);
    cut.beginEditBlock();
    cut.setPosition(at);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    // The notice is a paragraph of its own, after what is shown.
    if (cut.position() != cut.block().position() || cut.currentFrame() != document.rootFrame())
        cut.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cut.setBlockFormat(QTextBlockFormat());
    cut.setBlockCharFormat(QTextCharFormat());
    const QLocale russian(QLocale::Russian);
    QString notice =
        QStringLiteral("Документ слишком длинный для показа: показано начало, примерно %1 из %2 знаков")
            .arg(russian.toString(shown.characters), russian.toString(whole.characters));
    if (whole.images > 0)
        notice += QStringLiteral(" и %1 из %2 рисунков")
                      .arg(russian.toString(shown.images), russian.toString(whole.images));
    cut.insertText(notice + u'.', QTextCharFormat());
    cut.endEditBlock();
}

// The processor time the calling thread has taken, in milliseconds.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

constexpr int kMeasureStrideChars = 32 * 1024; // laid out at least between two looks at the cancel

} // namespace

double MostHeightAtWidth(const QTextDocument& document, double width) {
    return mostAt(elements(document, FontPixels(document.defaultFont())), ReadTopLevelLines(document), width);
}

double MostHeightAtAnyWidth(const QTextDocument& document) {
    return mostAt(elements(document, FontPixels(document.defaultFont())), {}, 0);
}

std::optional<WallMemory::Measured> WallMemory::at(double width, int characters) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Measured& measured : kept_)
        if (measured.width == width && measured.characters == characters)
            return measured;
    return std::nullopt;
}

void WallMemory::keep(const Measured& measured) {
    constexpr size_t kWidthsKept = 4;
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(kept_, [&](const Measured& old) { return old.width == measured.width; });
    if (kept_.size() >= kWidthsKept)
        kept_.erase(kept_.begin());
    kept_.push_back(measured);
}

std::optional<WallHold> HoldUnderLayoutWallUnmeasured(const QTextDocument& document, double width,
                                                      double guard) {
    return readWall(document, width, guard).unmeasured;
}

WallHold HoldUnderLayoutWall(QTextDocument& document, double width, const std::atomic_bool& cancelled,
                             double guard, double mostMeasureMs, WallMemory* memory,
                             qint64 maxCostLaidOutAlone) {
    const double ordinaryPx = FontPixels(document.defaultFont());
    WallReading reading = readWall(document, width, guard);
    if (reading.unmeasured)
        return *reading.unmeasured;
    std::vector<Element>& parts = reading.parts;
    std::vector<TextLines>& lines = reading.lines;
    width = reading.width;
    // What a reader sees of the whole, counted before the first edit, and only for a page cut.
    std::optional<Seen> whole;
    // The first element that could overflow the measure is cut down (with room for what it takes
    // around its text), and the page after it: what is shown is the page's beginning.
    const auto overflowing =
        std::find_if(parts.begin(), parts.end(), [](const Element& e) { return !MeasurableElement(e.most); });
    const bool trimmed = overflowing != parts.end();
    if (trimmed) {
        whole = seenBefore(document, INT_MAX);
        if (std::next(overflowing) != parts.end())
            removeRange(document, std::next(overflowing)->first(), document.characterCount() - 1);
        trimElement(document, *overflowing, kTrimmedElementPx, ordinaryPx);
        parts = elements(document, ordinaryPx);
        lines.clear(); // read of the page before its trim
    }
    // What a measure of the same page at this width found before is taken as it is.
    const int measuredCharacters = document.characterCount();
    if (const std::optional<WallMemory::Measured> found =
            memory ? memory->at(width, measuredCharacters) : std::nullopt;
        found && found->cutElement < qsizetype(parts.size())) {
        if (found->cutElement >= 0 && !whole)
            whole = seenBefore(document, INT_MAX);
        if (found->cutElement >= 0 || trimmed)
            CutWithLengthNotice(document,
                                found->cutElement >= 0 ? parts[size_t(found->cutElement)].first()
                                                       : document.characterCount() - 1,
                                *whole);
        return found->hold;
    }
    // Laid out at width, down to where it passes the guard: the element it does at (none: -1),
    // and the bottom of what was laid out, or at most that of what was read.
    // Where the first measure had gone an eighth of the guard down: a wider measure that is not
    // clearly higher there gains nothing (rows of short lines, say), and is left.
    struct {
        size_t element = size_t(-1);
        double bottom = 0;
    } sample;
    constexpr int kWiderInVain = -2;
    constexpr int kOutOfTime = -3; // past mostMeasureMs of the thread's own time
    const double startMs = threadMs();
    size_t lastLaidOut = 0;
    const auto outOfTime = [&](size_t laidOut) {
        lastLaidOut = laidOut;
        return threadMs() - startMs > mostMeasureMs && laidOut + 1 < parts.size();
    };
    // Top-level elements lie one under the other: the bottom of one laid out, and the readings of
    // those after it, bound the whole. Only what the readings cannot keep under the guard is laid
    // out, from the top down to where they can: a page of long text after a table, say, is laid
    // out down to the table's end.
    std::vector<double> after; // after[i]: the most the elements from i on take at the measure's width
    // The first element the last pass left to its readings (none: -1), and the bottom of what stood
    // above it.
    struct {
        size_t element = size_t(-1);
        double bottom = 0;
    } readFrom;
    // first: the first measure, which takes the sample; any other is a wider one, which checks it.
    const auto pass = [&](Measure& measure, double at, double& upTo, bool first) -> int {
        after.assign(parts.size() + 1, 0.0);
        for (size_t i = parts.size(); i-- > 0;)
            after[i] = after[i + 1] + mostOf(parts, lines, i, at);
        readFrom = {};
        upTo = 0;
        size_t laidOutTo = 0; // the elements above it are laid out
        int strideFrom = 0;   // where the last look at the cancel was
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!PassesGuard(upTo + after[i], guard)) {
                readFrom = {i, upTo};
                upTo += after[i];
                return -1;
            }
            if (!PassesGuard(upTo + parts[i].most, guard)) {
                upTo += parts[i].most;
                continue;
            }
            // An element that could overflow the layout is not laid out: only lengths past every
            // bound (see GeometryBounds.h) make one.
            if (!MeasurableElement(parts[i].most))
                return int(i);
            // Laid out down to it some kMeasureStrideChars at a time, so that a cancel is seen
            // between them. (Each call lays out again what stands from the layout's last check
            // point on: an element at a time, many short ones would be laid out many times.)
            for (; laidOutTo < i; ++laidOutTo) {
                if (parts[laidOutTo].last() - strideFrom < kMeasureStrideChars)
                    continue;
                if (cancelled)
                    return -1;
                const double reached = measure.bottom(parts[laidOutTo]);
                strideFrom = parts[laidOutTo].last();
                if (outOfTime(laidOutTo)) {
                    upTo = reached;
                    return kOutOfTime;
                }
                if (first && sample.element == size_t(-1) && reached > guard / 8)
                    sample = {laidOutTo, reached};
                else if (!first && laidOutTo == sample.element && reached > 0.9 * sample.bottom)
                    return kWiderInVain;
            }
            if (cancelled)
                return -1;
            const double bottom = measure.bottom(parts[i]);
            if (PassesGuard(bottom, guard))
                return int(i);
            upTo = bottom;
            if (outOfTime(i))
                return kOutOfTime;
        }
        return -1;
    };
    // Each measure that passes the guard notes where it would cut: a wider one in vain goes back to
    // it without measuring again.
    double measured = width, narrower = width;
    double height = 0;
    Cut cut;
    qsizetype cutByTime = -1; // the first element cut away when the measure ran out of time
    LiftedPageBreaks breaks(document);
    readTablesAlone(document, parts, lines, width, guard, maxCostLaidOutAlone, cancelled);
    for (int attempt = 0;; ++attempt) {
        Measure measure(document, measured);
        const int passing = pass(measure, measured, height, attempt == 0);
        if (cancelled)
            return {};
        if (passing == kOutOfTime) {
            cutByTime = qsizetype(lastLaidOut + 1);
            cut = {.at = parts[size_t(cutByTime)].first()};
            break;
        }
        if (passing == kWiderInVain) {
            measured = narrower;
            height = guard;
            break;
        }
        if (passing < 0) {
            cut = {};
            break;
        }
        height = guard;
        const Element& over = parts[size_t(passing)];
        if (!MeasurableElement(over.most)) {
            cut = {.at = over.first()};
            break;
        }
        // The page's beginning is kept: the element is cut within, where it can be, with room for
        // the last line below it.
        const double cutLine = guard * kCutLineShare;
        size_t at = size_t(passing); // the first element to pass the cut's line
        while (at > 0 && MeasurableElement(parts[at - 1].most) &&
               PassesGuard(measure.bottom(parts[at - 1]), cutLine))
            --at;
        const Element& e = parts[at];
        if (auto* table = qobject_cast<QTextTable*>(e.frame))
            cut = planTable(document, measure.layout(), table, cutLine);
        else if (!e.frame)
            cut = {.at = lineCutAt(measure.layout(), e.block, cutLine).value_or(e.last())};
        else
            cut = {.at = e.first()};
        if (measured >= kWidestMeasurePx || attempt >= 3)
            break;
        // The width that would keep the whole under the guard, from how far the text got.
        const double reached = std::max(1, over.first()) / double(document.characterCount());
        narrower = measured;
        measured = std::min(kWidestMeasurePx, measured * 1.25 / reached);
    }
    int cutAt = cut.at;
    int editedFrom = INT_MAX;
    if (!whole && (cutAt >= 0 || cut.table))
        whole = seenBefore(document, INT_MAX);
    if (cut.table) {
        for (const CutEdit& edit : cut.edits) {
            if (!edit.table) {
                editedFrom = std::min(editedFrom, edit.from);
                removeRange(document, edit.from, edit.to);
            } else if (edit.keepRows < edit.table->rows()) {
                // The rows cut moved what stood after them.
                editedFrom = std::min(editedFrom, edit.table->cellAt(edit.keepRows, 0).firstPosition());
                edit.table->removeRows(edit.keepRows, edit.table->rows() - edit.keepRows);
            }
        }
        cutAt = cut.table->lastPosition() + 1;
        editedFrom = std::min(editedFrom, cut.table->lastPosition());
    }
    breaks.giveBack(std::min(editedFrom, cutAt >= 0 ? cutAt : INT_MAX));
    if (cutAt >= 0 || trimmed)
        CutWithLengthNotice(document, cutAt >= 0 ? cutAt : document.characterCount() - 1, *whole);
    // The least width: the one measured at when wider, else the one asked for, less when far under
    // the guard: what was laid out is taken to grow as the width shrinks, with room to spare four
    // times over; what was left to its readings is read at each width.
    double least = measured > width ? measured : width * std::min(1.0, 4 * height / guard);
    if (measured <= width && readFrom.element < parts.size()) {
        const auto under = [&](double w) {
            double rest = 0;
            for (size_t i = readFrom.element; i < parts.size(); ++i)
                rest += mostOf(parts, lines, i, w);
            return !PassesGuard(4 * readFrom.bottom * width / w + rest, guard);
        };
        least = under(width) ? leastWidthUnder(width, under) : width;
    }
    const WallHold hold{.cut = cutAt >= 0 || trimmed, .leastWidth = leastWidth(least)};
    // A cut where the layout passed the guard is found again as it was; one by time might not be.
    if (memory && (cutByTime >= 0 || cutAt < 0))
        memory->keep(
            {.width = width, .characters = measuredCharacters, .cutElement = cutByTime, .hold = hold});
    return hold;
}

} // namespace platform::html
