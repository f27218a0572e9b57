// A table cut into parts looks like one table: the parts have the columns of the first part and
// meet without a gap or a second border, whether the document is laid out at once or in steps.
// Each stage of the page pipeline, the table cuts among them, does its part.

#include "platform/html/TableParts.h"
#include "platform/html/CanonicalPage.h"
#include "platform/html/GeometryBounds.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LaidOut.h"
#include "platform/html/LayoutCost.h"
#include "platform/html/LayoutWall.h"
#include "platform/html/LongBlocks.h"
#include "platform/html/LongTables.h"
#include "platform/html/LongWords.h"
#include "platform/html/MeasurePages.h"
#include "platform/html/PagePipeline.h"
#include "platform/html/TableRoom.h"
#include "platform/html/TextAtWidth.h"
#include "platform/html/ViewerDocument.h"
#include "tests/common/ProcessorTimeWait.h"
#include "tests/platform/html/ShownViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

using namespace platform::html;

namespace {

QList<QTextTable*> tablesOf(const QTextDocument& document) {
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.append(table);
    return tables;
}

// Every table of the document, however deep.
size_t allTablesOf(const QTextFrame& frame) {
    size_t count = 0;
    for (QTextFrame* child : frame.childFrames())
        count += size_t(qobject_cast<QTextTable*>(child) != nullptr) + allTablesOf(*child);
    return count;
}

// Where the text of a cell stands: its first paragraph's rectangle.
QRectF cellRect(const QTextTable& table, int row, int column) {
    const QTextDocument& document = *table.document();
    return document.documentLayout()->blockBoundingRect(
        document.findBlock(table.cellAt(row, column).firstPosition()));
}

// Checks that the parts have the first part's columns and that each part's first row follows the
// last row of the part above as the rows within a part follow each other (rows of one line each).
void expectOneTable(const QList<QTextTable*>& parts) {
    ASSERT_GE(parts.size(), 2);
    QAbstractTextDocumentLayout& layout = *parts.front()->document()->documentLayout();
    const QTextTable& first = *parts.front();
    ASSERT_GE(first.rows(), 2);
    const qreal rowStep = cellRect(first, 1, 0).top() - cellRect(first, 0, 0).top();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i));
        const QTextTable& part = *parts[i];
        const QTextTable& above = *parts[i - 1];
        for (int column = 0; column < first.columns(); ++column) {
            const QRectF own = cellRect(part, 0, column);
            const QRectF firsts = cellRect(first, 0, column);
            EXPECT_DOUBLE_EQ(own.left(), firsts.left()) << "column " << column;
            EXPECT_DOUBLE_EQ(own.width(), firsts.width()) << "column " << column;
        }
        // No gap: the part starts where the one above ends, or within its bottom border.
        EXPECT_LE(layout.frameBoundingRect(const_cast<QTextTable*>(&part)).top(),
                  layout.frameBoundingRect(const_cast<QTextTable*>(&above)).bottom());
        EXPECT_DOUBLE_EQ(cellRect(part, 0, 0).top() - cellRect(above, above.rows() - 1, 0).top(), rowStep);
    }
}

// A table whose later rows have shorter text than the first ones: each part on its own would
// size its columns to its own text.
QString shrinkingTable(const QString& opening, int rows) {
    QString html = "<p>Таблица</p>" + opening;
    for (int r = 0; r < rows; ++r)
        html += QString("<tr><td>%1</td><td>%2</td><td>ячейка</td></tr>")
                    .arg(r)
                    .arg(QString("слово").repeated(3 - r / 334));
    return html + "</table><p>После таблицы</p>";
}

} // namespace

using TableParts = KordoTest::ShownViewerTest;

TEST_F(TableParts, ATablePageLaidOutAtOnceLooksLikeOneTable) {
    // Pages short enough to be laid out at once, with tables of 1,200 cells.
    const struct {
        const char* name;
        QString html;
    } cases[] = {
        {"border", shrinkingTable("<table border=1>", 400)},
        {"border, no cell spacing, padding",
         shrinkingTable("<table border=1 cellspacing=0 cellpadding=3>", 400)},
        {"wide border and spacing, width",
         shrinkingTable("<table border=3 cellspacing=4 width=\"90%\">", 400)},
        {"no border", shrinkingTable("<table cellpadding=2>", 400)},
        {"collapsed borders", shrinkingTable("<table border=1 style=\"border-collapse: collapse\">", 400)},
        // The height is the whole table's: each part taking it would leave a gap below its rows.
        {"height", shrinkingTable("<table border=1 height=2000>", 400)},
        // One row of 1,200 cells goes on in short rows, in parts of several rows.
        {"cut row", "<table border=1><tr>" + QString("<td>1</td>").repeated(1200) + "</tr></table>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.loadFromString(c.html);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 30000));
        const QList<QTextTable*> parts = tablesOf(*viewer.document());
        ASSERT_EQ(parts.size(), (1200 + kMaxTablePartCells - 1) / kMaxTablePartCells);
        expectOneTable(parts);
    }
}

namespace {

// Some 3,000 rows of five cells, each part's third column shorter than the one above, its fourth
// longer and its row numbers of more digits than the first part's, the last row in a part of its
// own.
QString registerTable() {
    QString html = "<html><body><h3>Реестр</h3><table border=1 cellpadding=2>";
    for (int r = 1; r <= 3001; ++r)
        html +=
            QString("<tr><td>%1</td><td>8703231981</td><td>Товар&nbsp;%2</td><td>Автомобиль легковой, модель "
                    "%1</td><td>12 650,5</td></tr>")
                .arg(r)
                .arg(QString("x").repeated(16 - r / 200));
    return html + "</table></body></html>";
}

// The cells of the parts whose text takes more than one line.
int brokenCells(const QList<QTextTable*>& parts) {
    int broken = 0;
    for (const QTextTable* part : parts)
        for (int row = 0; row < part->rows(); ++row)
            for (int column = 0; column < part->columns(); ++column)
                broken += part->document()
                              ->findBlock(part->cellAt(row, column).firstPosition())
                              .layout()
                              ->lineCount() > 1;
    return broken;
}

} // namespace

TEST_F(TableParts, ALongTablePageLoadedInStepsLooksLikeOneTable) {
    viewer.loadFromString(registerTable());
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    const QList<QTextTable*> parts = tablesOf(*viewer.document());
    const int rowsPerPart = int((kMaxTablePartCells + 4) / 5);
    ASSERT_EQ(3001 % rowsPerPart, 1);
    ASSERT_EQ(parts.size(), (3001 + rowsPerPart - 1) / rowsPerPart);
    EXPECT_EQ(parts.back()->rows(), 1);
    expectOneTable(parts);
    // No cell breaks its text: a row number or a line wider than the first part's column widens
    // the column.
    EXPECT_EQ(brokenCells(parts), 0);
}

namespace {

// A window that takes the place it had last as it shows, after its children have shown.
class PlacedWindow : public QWidget {
protected:
    void showEvent(QShowEvent* event) override {
        resize(640, 600);
        QWidget::showEvent(event);
    }
};

} // namespace

// A window opened with its page asks for it before it is first shown, while its viewer still has
// the width of a widget never shown: the table's columns are those of the width it is shown at,
// also where the window takes its place as it shows.
TEST(TablePartsInANewWindow, HaveTheColumnsOfTheWidthTheyAreShownAt) {
    PlacedWindow window;
    auto* viewer = new HtmlViewer(&window);
    (new QVBoxLayout(&window))->addWidget(viewer);
    window.resize(800, 600);
    viewer->loadFromString(registerTable());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 60000));
    const QList<QTextTable*> parts = tablesOf(*viewer->document());
    ASSERT_GE(parts.size(), 2);
    expectOneTable(parts);
    EXPECT_EQ(brokenCells(parts), 0);
    EXPECT_EQ(viewer->horizontalScrollBar()->maximum(), 0) << "laid out wider than the window";
}

// Qt lays a table out as tall as its height says, its rows drawn over what follows them (and the
// layout's steps, which stop some way down the page, go on over them). A table declared shorter
// than its rows take is as tall as they make it, as in a browser; one declared taller keeps its height.
TEST_F(TableParts, ATableIsAtLeastAsTallAsItsRows) {
    const QString lines = "<tr><td>a<br>b<br>c<br>d<br>e<br>f<br>g</td></tr></table><p>после</p>";
    const struct {
        const char* name;
        QString html;
        bool keepsHeight;
    } cases[] = {
        {"negative", "<table border=1 height=-200>" + lines, false},
        {"none", "<table border=1 height=0>" + lines, false},
        {"less than its lines", "<table border=1 height=40>" + lines, false},
        {"less than its borders", "<table border=300 height=500><tr><td>a</td></tr></table><p>после</p>",
         false},
        {"taller", "<table border=1 height=500>" + lines, true},
        {"cut into parts", "<table border=1 height=0>" + QString("<tr><td>a</td></tr>").repeated(400) + lines,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.loadFromString(c.html);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 30000));
        const QTextDocument& document = *viewer.document();
        QAbstractTextDocumentLayout& layout = *document.documentLayout();
        const QTextTable& last = *tablesOf(document).back();
        const QRectF lastLine = layout.blockBoundingRect(document.findBlock(last.lastPosition() - 1));
        const QRectF after = layout.blockBoundingRect(document.lastBlock());
        EXPECT_GE(after.top(), lastLine.bottom());
        const QRectF table = layout.frameBoundingRect(const_cast<QTextTable*>(&last));
        EXPECT_EQ(table.height() == 500, c.keepsHeight) << table.height();
    }
}

// The parts of a cut table have their widths when the document is built, so that the viewer's
// layout goes over each part once.
TEST(JoinCutTables, ThePartsHaveTheirWidthsBeforeTheLayout) {
    const auto build = [](const QString& html, qreal width) {
        DocumentRequest request{.text = html};
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        request.page = {width, option};
        const std::atomic_bool never{false};
        return BuildDocument(request, never);
    };
    const auto constraintsOf = [](const QTextTable* part) { return part->format().columnWidthConstraints(); };
    const auto ownWidths = [&](const QTextTable* part) {
        const QList<QTextLength> constraints = constraintsOf(part);
        return std::none_of(constraints.begin(), constraints.end(), [](const QTextLength& length) {
            return length.type() == QTextLength::PercentageLength;
        });
    };

    const auto fitting = build(shrinkingTable("<table border=1>", 400), 700);
    const QList<QTextTable*> parts = tablesOf(*fitting);
    ASSERT_GE(parts.size(), 3);
    const QList<QTextLength> shared = constraintsOf(parts.front());
    ASSERT_EQ(shared.size(), 3);
    qreal percent = 0;
    for (const QTextLength& length : shared) {
        EXPECT_EQ(length.type(), QTextLength::PercentageLength);
        percent += length.rawValue();
    }
    EXPECT_LE(percent, 100.01);
    for (const QTextTable* part : parts)
        EXPECT_EQ(constraintsOf(part), shared);

    // A table wider than its room gets the widths of its words, in pixels, in every part.
    QString crowded = "<table border=1>";
    for (int r = 0; r < 40; ++r)
        crowded += "<tr>" + QString("<td>ячейка").repeated(40);
    const auto overflowing = build(crowded + "</table>", 400);
    const QList<QTextTable*> crowdedParts = tablesOf(*overflowing);
    ASSERT_GE(crowdedParts.size(), 3);
    const QList<QTextLength> fixed = constraintsOf(crowdedParts.front());
    ASSERT_EQ(fixed.size(), 40);
    for (const QTextLength& length : fixed)
        EXPECT_EQ(length.type(), QTextLength::FixedLength);
    for (const QTextTable* part : crowdedParts)
        EXPECT_EQ(constraintsOf(part), fixed);

    // Past what may be laid out alone, a table keeps the widths of its parts: here the second of
    // two tables, once the first's first part is laid out for its widths and for its room.
    QTextDocument two;
    QString builtFrom;
    const std::atomic_bool building{false};
    BuildDocument({.text = shrinkingTable("<table border=1>", 400) + shrinkingTable("<table>", 400)},
                  building, &builtFrom);
    two.setHtml(builtFrom);
    ASSERT_GE(tablesOf(two).size(), 6);
    const std::atomic_bool never{false};
    JoinCutTables(two, {700, QTextOption()}, never, 2 * TopLevelTableCost(*tablesOf(two).front()));
    EXPECT_FALSE(ownWidths(tablesOf(two).front()));
    EXPECT_TRUE(ownWidths(tablesOf(two).back()));

    // Without a page width (a document built for no viewer), each part keeps its own.
    const auto unknownWidth = build(shrinkingTable("<table border=1>", 400), 0);
    for (const QTextTable* part : tablesOf(*unknownWidth))
        EXPECT_TRUE(ownWidths(part));

    // A floating table floats with its first part only: floats move no line down, and the layout
    // would take all the parts in one step.
    const auto floating = build(shrinkingTable("<table border=1 style=\"float:left\">", 400), 700);
    const QList<QTextTable*> floatingParts = tablesOf(*floating);
    ASSERT_GE(floatingParts.size(), 3);
    EXPECT_EQ(floatingParts.front()->format().position(), QTextFrameFormat::FloatLeft);
    for (qsizetype i = 1; i < floatingParts.size(); ++i)
        EXPECT_EQ(floatingParts[i]->format().position(), QTextFrameFormat::InFlow);
}

namespace {

// A table of rows × columns cells with text(row, column) in each.
template <typename Text> QString tableOf(int rows, int columns, Text text) {
    QString html = "<table border=1 cellpadding=2>";
    for (int r = 0; r < rows; ++r) {
        html += "<tr>";
        for (int c = 0; c < columns; ++c)
            html += "<td>" + text(r, c) + "</td>";
        html += "</tr>";
    }
    return html + "</table>";
}

// The left edge of each column of part, and the right edge of its last, as its first row shows
// them.
std::vector<qreal> columnEdges(const QTextTable& part) {
    std::vector<qreal> edges;
    QAbstractTextDocumentLayout& layout = *part.document()->documentLayout();
    for (int column = 0; column < part.columns(); ++column)
        edges.push_back(cellRect(part, 0, column).left());
    edges.push_back(layout.frameBoundingRect(const_cast<QTextTable*>(&part)).right());
    return edges;
}

} // namespace

// A cut table given its widths is read as its rows at any width they hold at: never below its
// height laid out there, at either wrap, and close enough that a long table of short rows needs no
// measure under the layout's wall.
TEST(JoinCutTables, ACutTableIsReadAsItsRowsNeverBelowItsLayout) {
    const QString prose = QString("товар ввезён по декларации, пошлина уплачена WWW iii ").repeated(12);
    const auto rows = [](const QString& opening, int count, const QString& row) {
        QString html = opening;
        for (int r = 1; r <= count; ++r)
            html += row.arg(r);
        return html + "</table>";
    };
    const struct {
        const char* name;
        QString html;
        bool close; // short rows: read within a few times their height (three lines a row, not one)
    } cases[] = {
        {"short rows",
         rows("<table border=1 cellpadding=2>", 600,
              "<tr><td>%1<td>8703231981<td>Автомобиль легковой, модель %1<td>12&nbsp;650,50"),
         true},
        {"prose cells", rows("<table cellspacing=4>", 200, "<tr><td>%1<td>" + prose + "<td>ячейка"), false},
        {"long runs", rows("<table border=1>", 200, "<tr><td>%1<td>" + QString("Ш").repeated(300) + "<td>я"),
         false},
        {"line breaks, padding, collapsed borders",
         rows("<table border=3 cellpadding=8 style=\"border-collapse: collapse\">", 200,
              "<tr><td>%1<br>a<br>b<td style=\"padding-left:30px\">" + prose + "<td>x"),
         false},
        // The widths are given for the words longest in letters: a far wider one of fewer letters,
        // in a large font, below the first part, is read all the same.
        {"a wide word of few letters",
         [&] {
             QString html = "<table border=1>";
             for (int r = 1; r <= 300; ++r)
                 html += QString("<tr><td>%1<td>%2<td>%3<td>%3")
                             .arg(r)
                             .arg(r > 250 ? "<span style=\"font-size:80px\">ШЩЖШЩЖШЩЖШ</span>"
                                          : QString("i").repeated(20 + r % 5))
                             .arg(prose);
             return html + "</table>";
         }(),
         false},
        {"columns in pixels", rows("<table border=1>", 200, "<tr>" + QString("<td>ячейка%1").repeated(40)),
         false},
    };
    const std::atomic_bool never{false};
    for (const auto& c : cases)
        for (const QTextOption::WrapMode wrap :
             {QTextOption::WordWrap, QTextOption::WrapAtWordBoundaryOrAnywhere}) {
            SCOPED_TRACE(testing::Message() << c.name << ", wrap " << int(wrap));
            QTextOption option;
            option.setWrapMode(wrap);
            DocumentRequest request{.text = c.html};
            request.page = {700, option};
            const auto document = BuildDocument(request, never);
            ASSERT_TRUE(document);
            document->setDefaultTextOption(option);
            const QList<QTextTable*> parts = tablesOf(*document);
            ASSERT_GE(parts.size(), 2);
            ASSERT_TRUE(parts.front()->format().hasProperty(kWidthsHoldFromProperty));
            const double holdsFrom = parts.front()->format().doubleProperty(kWidthsHoldFromProperty);
            for (const double width : {700.0, 1000.0, std::max(holdsFrom, 200.0)}) {
                SCOPED_TRACE(width);
                const double read = MostHeightAtWidth(*document, width);
                document->setPageSize(QSizeF(width, -1));
                const double height = document->documentLayout()->documentSize().height();
                EXPECT_LE(height, read);
                if (c.close) {
                    EXPECT_LT(read, 6 * height);
                }
                document->setPageSize(QSizeF(0, 0));
            }
            // Narrower than its widths hold at, the table is read at any width.
            if (c.close && holdsFrom > 16) {
                EXPECT_GT(MostHeightAtWidth(*document, holdsFrom - 8),
                          2 * MostHeightAtWidth(*document, holdsFrom));
            }
        }
}

// Page breaks within a cut table's first part (400 chapters in a cell, say) take no page when the
// part is laid out alone for its widths: each would take a page of the measure's height, and with
// hundreds of them the layout would never end. The document keeps them, for printing.
TEST(JoinCutTables, PageBreaksInAPartTakeNoPageOfTheMeasure) {
    QString html = "<table border=1><tr><td>" +
                   QString("<p style=\"page-break-before:always\">глава</p>").repeated(400) + "<td>x";
    for (int r = 0; r < 300; ++r)
        html += QString("<tr><td>%1<td>строка").arg(r);
    DocumentRequest request{.text = html + "</table>"};
    request.page = {700, QTextOption()};
    const std::atomic_bool never{false};
    const auto document = BuildDocument(request, never);
    const QList<QTextTable*> parts = tablesOf(*document);
    ASSERT_GE(parts.size(), 2);
    EXPECT_EQ(parts.back()->format().columnWidthConstraints().size(), 2);
    int breaks = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        breaks += (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    EXPECT_EQ(breaks, 400);
}

// The layout makes no check point beside a float: floating tables stand in the flow once those
// above them are some 8,000 pixels tall together, the short ones too.
TEST(JoinCutTables, TallFloatsStandInTheFlow) {
    // Some 4,200 pixels tall (two are more than 8,000), and one line.
    const QString tall =
        "<table style=\"float:left\"><tr><td>" + QString("строка<br>").repeated(300) + "</table>";
    const QString shortOne = "<table style=\"float:left\"><tr><td>строка</table>";
    const QString text = "<p>текст</p>";
    DocumentRequest request{.text = shortOne + text + tall + text + tall + text + shortOne + text};
    request.page = {700, QTextOption()};
    const std::atomic_bool never{false};
    const auto document = BuildDocument(request, never);
    std::vector<bool> floats;
    for (const QTextTable* table : tablesOf(*document))
        floats.push_back(table->format().position() != QTextFrameFormat::InFlow);
    EXPECT_EQ(floats, (std::vector<bool>{true, true, false, false}));
}

// The parts of a table whose rows cost their layout much for their height (each cell a table)
// stand apart: the layout stops only once it went some 2,000 pixels down, and what it lays out
// between two of its stops stays within what one step may cost. An ordinary table's parts meet.
TEST(JoinCutTables, PartsOfCostlyRowsStandApart) {
    const auto build = [](const QString& html) {
        DocumentRequest request{.text = html};
        request.page = {780, QTextOption()};
        const std::atomic_bool never{false};
        return BuildDocument(request, never);
    };
    // The most the tables between two of the layout's stops cost, laid out at the page's width.
    const auto costliestStretch = [](QTextDocument& document) {
        document.setPageSize(QSizeF(780, kMeasurePagePx));
        QAbstractTextDocumentLayout& layout = *document.documentLayout();
        layout.documentSize();
        qreal stop = 0;
        qint64 stretch = 0, most = 0;
        for (QTextTable* part : tablesOf(document)) {
            const qreal top = layout.frameBoundingRect(part).top();
            if (top - stop > kCheckPointPx) {
                stop = top;
                stretch = 0;
            }
            stretch += TopLevelTableCost(*part);
            most = std::max(most, stretch);
        }
        return most;
    };
    // Tables two deep in each cell, and small tables one deep, whose text alone would not make
    // them dense (a table costs Qt more than its text and cells say); and tables two deep below
    // rows of tall tables, which no part of the top shows dense.
    const QString deep = "<table border=1><tr><td><table><tr><td>ВНАЧАЛЕ<td>x</table><td>y</table>";
    const QString small = "<table border=1><tr><td>ВНАЧАЛЕ слово слово <td>y</table>";
    const QString tall = "<table><tr><td><p>строка</p><p style=\"margin-top:900px\">строка</table>";
    const struct {
        const char* name;
        QString html;
    } pages[] = {
        {"tables two deep", tableOf(120, 10, [&](int, int) { return deep; })},
        {"small tables", tableOf(120, 10, [&](int, int) { return small; })},
        {"tall tables above tables two deep",
         tableOf(140, 10, [&](int row, int) { return row < 20 ? tall : deep; })},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const auto costly = build(page.html);
        const QList<QTextTable*> parts = tablesOf(*costly);
        ASSERT_GE(parts.size(), 4);
        for (const QTextTable* part : parts.sliced(0, parts.size() - 1))
            EXPECT_GT(part->format().bottomMargin(), 0);
        // A group, and the part above it that the step folding its room lays out again.
        EXPECT_LE(costliestStretch(*costly), qint64(kCheckPointPx * kRoomyNestedCostPerPx) + kMaxPartCost);
    }

    // A row cut between its cells by its cost: each part's cells ask for widths the others leave
    // empty, and the parts are still one table.
    QString widths = "<table border=1>";
    for (int r = 0; r < 20; ++r)
        widths += "<tr>" + ("<td width=501>" + QString("слово ").repeated(45)).repeated(99);
    const auto cutRows = build(widths + "</table>");
    const QList<QTextTable*> rowParts = tablesOf(*cutRows);
    ASSERT_GT(rowParts.size(), 20);
    for (const QTextTable* part : rowParts.sliced(1))
        EXPECT_TRUE(part->format().boolProperty(kContinuesTableProperty));
    EXPECT_LE(costliestStretch(*cutRows), qint64(kCheckPointPx * kDenseCostPerPx));

    const auto ordinary =
        build(tableOf(400, 13, [](int r, int c) { return QString("%1 %2").arg(r).arg(c); }));
    const QList<QTextTable*> ordinaryParts = tablesOf(*ordinary);
    ASSERT_GE(ordinaryParts.size(), 4);
    for (const QTextTable* part : ordinaryParts.sliced(0, ordinaryParts.size() - 1))
        EXPECT_EQ(part->format().bottomMargin(), 0);
}

// The tables laid out alone to join the parts of cut tables are paid for by what they cost the
// layout, not by their cells: a page of many tables of a few costly cells (long words, each row a
// part) lays only the first of them out alone, the rest keep the widths of their parts.
TEST(JoinCutTables, TablesLaidOutAloneArePaidForByTheirCost) {
    const QString word = QString(u'ж').repeated(3000);
    const QString costly =
        "<p>таблица</p><table border=1><tr><td>" + word + "<td>x<tr><td>" + word + "<td>y</table>";
    DocumentRequest request{.text = costly.repeated(40)};
    request.page = {700, QTextOption()};
    const std::atomic_bool never{false};
    const auto document = BuildDocument(request, never);
    // The parts of each table, from the top down.
    std::vector<std::vector<const QTextTable*>> tables;
    for (const QTextTable* part : tablesOf(*document)) {
        if (!part->format().boolProperty(kContinuesTableProperty))
            tables.emplace_back();
        tables.back().push_back(part);
    }
    ASSERT_EQ(tables.size(), 40u);
    qint64 cells = 0;
    for (const auto& parts : tables) {
        ASSERT_GE(parts.size(), 2u);
        cells += qint64(parts.front()->rows()) * parts.front()->columns();
    }
    ASSERT_LT(cells, 1000); // a budget of cells would lay every first part out
    const auto shared = [](const std::vector<const QTextTable*>& parts) {
        return std::all_of(parts.begin(), parts.end(), [](const QTextTable* part) {
            const QList<QTextLength> widths = part->format().columnWidthConstraints();
            return std::any_of(widths.begin(), widths.end(), [](const QTextLength& width) {
                return width.type() != QTextLength::VariableLength;
            });
        });
    };
    EXPECT_TRUE(shared(tables.front()));
    EXPECT_FALSE(shared(tables.back()));
    const qint64 cost = TopLevelTableCost(*tables.front().front());
    const auto given = std::count_if(tables.begin(), tables.end(), shared);
    // Each laid out twice: for its widths, then for its room (the last one given widths may have
    // no room left for the second).
    EXPECT_GE(given, kMaxCostLaidOutAlone / (2 * cost));
    EXPECT_LE(given, kMaxCostLaidOutAlone / (2 * cost) + 1);
}

// However wide a cut table is against its room, its parts have the same column edges: a table
// wider than its room keeps the widths its words need and scrolls, as a browser shows it; also
// when the viewer is made narrower once the page is shown.
TEST_F(TableParts, EveryPartHasTheColumnEdgesOfTheFirst) {
    const auto number = [](int r, int c) { return QString("%1.%2").arg(c + 1).arg(r % 10); };
    const struct {
        const char* name;
        QString html;
    } shapes[] = {
        {"equal cells", tableOf(60, 6, [](int, int) { return QString("ячейка"); })},
        // The cells widen after row 9, the first part's last.
        {"widening, 33 columns",
         tableOf(40, 33, [&](int r, int c) { return r < 9 ? number(r, c) : "1" + number(r, c) + "0"; })},
        {"60 columns", tableOf(12, 60, number)},
        {"100 columns", tableOf(6, 100, number)},
        {"long words", tableOf(100, 5,
                               [](int r, int c) {
                                   return c == 2
                                              ? QString("Наименование%1товара").arg(QString("x").repeated(r))
                                              : QString("код");
                               })},
    };
    for (const int width : {320, 640, 1000}) {
        viewer.resize(width, 600);
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(width) + " px");
            viewer.loadFromString(shape.html);
            ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 30000));
            const QList<QTextTable*> parts = tablesOf(*viewer.document());
            ASSERT_GE(parts.size(), 3);
            for (const int shownAt : {width, width / 2}) {
                SCOPED_TRACE("shown at " + std::to_string(shownAt) + " px");
                viewer.resize(shownAt, 600);
                viewer.document()->documentLayout()->documentSize(); // laid out to its end
                const std::vector<qreal> first = columnEdges(*parts.front());
                for (qsizetype i = 1; i < parts.size(); ++i) {
                    const std::vector<qreal> edges = columnEdges(*parts[i]);
                    ASSERT_EQ(edges.size(), first.size());
                    for (size_t e = 0; e < edges.size(); ++e)
                        ASSERT_NEAR(edges[e], first[e], 1.0) << "part " << i << ", edge " << e;
                }
                // No column starved: a cell's text is never broken within a word.
                for (const QTextTable* part : parts) {
                    for (int column = 0; column < part->columns(); ++column) {
                        const QTextBlock block =
                            viewer.document()->findBlock(part->cellAt(0, column).firstPosition());
                        if (!block.text().contains(' ')) {
                            ASSERT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
                        }
                    }
                }
            }
            viewer.resize(width, 600);
        }
    }
}

namespace {

// The top of every row of the document's top-level tables, from the top down.
std::vector<qreal> rowTops(const QTextDocument& document) {
    std::vector<qreal> tops;
    for (const QTextTable* part : tablesOf(document))
        for (int row = 0; row < part->rows(); ++row)
            tops.push_back(cellRect(*part, row, 0).top());
    return tops;
}

// Whether the layout of document reached its end and folded every room of its cut tables.
bool laidOutAndFolded(const QTextDocument& document) {
    const std::vector<QTextTable*> rooms = TablesWithRoom(document);
    return HasLines(document.lastBlock()) &&
           std::none_of(rooms.begin(), rooms.end(),
                        [](const QTextTable* part) { return HasStandingRoom(*part); });
}

} // namespace

// Every row of a cut table follows the one above it at the table's own pitch, across the parts as
// within them: the parts meet edge to edge, whatever the table's shape, however costly its rows
// are for their height (40 columns of long words are the densest here, their parts laid out in
// groups with room between them while the layout passes), laid out in steps or at once, again at
// a new width and back at the first, as tall as it first was.
TEST_F(TableParts, EveryRowFollowsTheOneAboveAtTheTablesPitch) {
    struct Shape {
        int columns, rows, border, spacing;
    };
    std::vector<Shape> shapes;
    for (const int columns : {4, 12, 40})
        for (const int border : {0, 1})
            for (const int spacing : {0, 2})
                shapes.push_back({columns, 200, border, spacing});
    shapes.push_back({40, 30, 1, 0}); // laid out within the load call
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.columns) + " columns, " + std::to_string(shape.rows) +
                     " rows, border " + std::to_string(shape.border) + ", cellspacing " +
                     std::to_string(shape.spacing));
        QString html =
            QString("<p>Тариф</p><table border=%1 cellspacing=%2>").arg(shape.border).arg(shape.spacing);
        for (int r = 0; r < shape.rows; ++r) {
            html += "<tr>";
            for (int c = 0; c < shape.columns; ++c)
                html += QString("<td>Таможенная%1стоимость%2</td>").arg(r).arg(c);
            html += "</tr>";
        }
        viewer.resize(800, 600);
        viewer.loadFromString(html + "</table><p>После таблицы</p>");
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        const QTextDocument& document = *viewer.document();
        ASSERT_GE(tablesOf(document).size(), 3);
        qreal heightAt800 = 0;
        for (const int width : {800, 500, 800}) {
            SCOPED_TRACE("at " + std::to_string(width) + " px");
            if (width != viewer.width()) {
                viewer.resize(width, 600);
                // The room folded stands again for the layout at the new width, in a page taller
                // than the window.
                if (shape.rows == 200) {
                    EXPECT_FALSE(HasFoldedTableRoom(document));
                }
            }
            ASSERT_TRUE(KordoTest::HoldsWithin([&] { return laidOutAndFolded(document); }, 60000));
            const std::vector<qreal> tops = rowTops(document);
            ASSERT_EQ(tops.size(), size_t(shape.rows));
            const qreal pitch = tops[1] - tops[0];
            ASSERT_GT(pitch, 10);
            for (size_t row = 1; row < tops.size(); ++row)
                ASSERT_NEAR(tops[row] - tops[row - 1], pitch, 1.0) << "row " << row;
            // Back at the first width, no room is left below the table either.
            const qreal height = document.documentLayout()->documentSize().height();
            if (width == 800 && heightAt800 > 0) {
                EXPECT_NEAR(height, heightAt800, 1.0);
            } else if (width == 800) {
                heightAt800 = height;
            }
        }
    }
}

// Tables nested past the fourth level are shown as their text: a row a line, its cells side by side,
// in the order written; the tables around them, and tables after them, stay tables.
TEST(DeepTables, AreShownAsTheirTextPastTheFourthLevel) {
    const QString four = QString("<table border=1><tr><td>").repeated(kMaxTableNesting);
    const struct {
        const char* name;
        QString page;
        size_t tables;     // in the document built
        QStringList lines; // its text's lines, in order, blanks trimmed, empty ones left out
    } pages[] = {
        {"four levels are kept", four + "а", size_t(kMaxTableNesting), {"а"}},
        {"rows and cells of a fifth level",
         four + "до<table><tr><td>1<td>2</tr><tr><th>3<td>4</table>после",
         size_t(kMaxTableNesting),
         {"до", "1 2", "3 4", "после"}},
        {"rows and cells left open, ten levels",
         four + "x" + QString("<table><tr><td>a<td>b<tr><td>c").repeated(6),
         size_t(kMaxTableNesting),
         {"x", "a b", "c", "a b", "c", "a b", "c", "a b", "c", "a b", "c", "a b", "c"}},
        {"siblings deep, then a table of its own",
         four + "<table><tr><td>x</table><table><tr><td>y</table>" + QString("</table>").repeated(4) +
             "<table><tr><td>z</table>",
         size_t(kMaxTableNesting) + 1,
         {"x", "y", "z"}},
        {"a closing tag of no table",
         "</table>" + four + "<table><tr><td>q</table>",
         size_t(kMaxTableNesting),
         {"q"}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        QTextDocument document;
        document.setHtml(CanonicalPage(p.page));
        EXPECT_EQ(allTablesOf(*document.rootFrame()), p.tables);
        QStringList lines;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (const QString& line : block.text().split(QChar::LineSeparator))
                if (!line.simplified().isEmpty())
                    lines << line.simplified();
        EXPECT_EQ(lines, p.lines);
    }
    // A page of no table deeper than the fourth level is left as it is.
    const QString shallow = four + "<b>а</b>" + QString("</table>").repeated(4) + four;
    EXPECT_EQ(CanonicalPage(shallow), QString(shallow).replace("border=1", "border=\"1\""));
}

// A top-level table that costs the layout more than any cut leaves, by the tables within its
// cells, is shown as its cells one below the other, as deep as it takes; its text stays, in order.
// Cheaper tables stay tables.
TEST(DeepTables, CostlyTablesAreShownAsTheirCells) {
    const QString costly = QString("слово ").repeated(3000);
    QTextDocument document;
    document.setHtml("<table border=1><tr><td>a<table border=1><tr><td>b<table border=1><tr><td>" + costly +
                     "</table></table><td>z</table><p>после</p><table><tr><td>дешёвая<td>таблица</table>");
    ShowCostlyTablesAsCells(document, 5000);
    ASSERT_EQ(tablesOf(document).size(), 1);
    EXPECT_EQ(allTablesOf(*document.rootFrame()), 1);
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (!block.text().simplified().isEmpty())
            lines << block.text().simplified().left(11);
    EXPECT_EQ(lines, QStringList({"a", "b", "слово слово", "z", "после", "дешёвая", "таблица"}));
}

// A table lays a cell out for its columns' widths once for each row the cell spans: small tables
// in cells that span all ten rows of a table cost it as much as in ten rows of their own, and the
// table is shown as its cells; in cells of one row each, it stays a table.
TEST(DeepTables, CellsSpanningManyRowsCostTheirContentForEachRow) {
    const QString small = "<table border=1><tr><td>ВНАЧАЛЕ длинноеслово <td>y</table>";
    for (const int span : {1, 10}) {
        SCOPED_TRACE(span);
        QString html = "<table border=1>";
        for (int row = 0; row < 10; ++row) {
            html += "<tr>";
            for (int cell = 0; cell < 11; ++cell)
                html += QString("<td rowspan=%1>").arg(span) + small;
        }
        QTextDocument document;
        document.setHtml(html + "</table>");
        ShowCostlyTablesAsCells(document);
        EXPECT_EQ(tablesOf(document).size(), span == 1 ? 1 : 110);
    }
}

// Each stage of the page pipeline does its part: left out, what it owns is not done. No row lays
// its document out, so that a stage left out fails its row at once rather than hang.
TEST(PagePipeline, EachStageDoesItsPart) {
    const auto tables = [](const QTextDocument& document) { return tablesOf(document).size(); };
    QString longTable = "<table border=1>";
    for (int r = 0; r < 400; ++r)
        longTable += QString("<tr><td>%1<td>ячейка").arg(r);
    longTable += "</table>";
    const auto firstImage = [](const ViewerDocument& document) {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    return it.fragment().charFormat().toImageFormat();
        return QTextImageFormat();
    };
    const QString longWord = "<p>" + QString(10000, u'a') + "</p>";
    const struct {
        const char* name;
        PageStage stage;
        QString page;
        std::function<bool(const ViewerDocument&)> done;
    } stages[] = {
        {"check markup", PageStage::CheckMarkup, "<ul>" + QString("<li><b>пункт").repeated(1200),
         [](const ViewerDocument& document) { return document.plain; }},
        // Of two attributes of one name the first counts, as in a browser; Qt takes the last.
        {"read the page", PageStage::ReadPage,
         "<p style=\"margin-left:40px\" style=\"margin-left:80px\">a</p>",
         [](const ViewerDocument& document) {
             return document.firstBlock().blockFormat().leftMargin() == 40;
         }},
        // A closing tag of no paragraph ends the line in a browser, not in Qt.
        {"end lines at paragraphs", PageStage::EndLinesAtParagraphs, "абзац</p> после",
         [](const ViewerDocument& document) { return !document.firstBlock().text().contains(u"после"); }},
        {"cut tables", PageStage::CutTables, longTable,
         [&](const ViewerDocument& document) { return tables(document) > 1; }},
        {"break long runs", PageStage::BreakLongRuns, longWord,
         [](const ViewerDocument& document) {
             return document.toPlainText().contains(QChar(kShownWordBreak));
         }},
        {"mark breaks", PageStage::MarkBreaks, longWord,
         [](const ViewerDocument& document) { return document.findings.breaksAdded > 0; }},
        {"size images", PageStage::SizeImages, "<p><img src=\"x.png\" width=20>a</p>",
         [&](const ViewerDocument& document) {
             return firstImage(document).hasProperty(QTextFormat::ImageHeight);
         }},
        {"hold to the budget", PageStage::HoldToBudget,
         QString("<p style=\"margin-top:1000px\">a</p>").repeated(2500),
         [](const ViewerDocument& document) {
             return document.lastBlock().blockFormat().topMargin() < 1000;
         }},
        // Text in a list item within a table within a table, which no cut reaches.
        {"show costly tables", PageStage::ShowCostlyTables,
         "<table><tr><td><table><tr><td><ul><li>" + QString("слово ").repeated(20000) +
             "</ul></table></table>",
         [&](const ViewerDocument& document) { return tables(document) == 0; }},
        {"give widths", PageStage::GiveWidths, longTable,
         [&](const ViewerDocument& document) {
             const QList<QTextTable*> parts = tablesOf(document);
             const QList<QTextLength> widths = parts.back()->format().columnWidthConstraints();
             return parts.size() > 1 &&
                    std::any_of(widths.begin(), widths.end(), [](const QTextLength& width) {
                        return width.type() != QTextLength::VariableLength;
                    });
         }},
        {"split paragraphs", PageStage::SplitParagraphs, "<p>" + QString("слово ").repeated(8000) + "</p>",
         [](const ViewerDocument& document) { return document.findings.blocksCut > 0; }},
        // Margins that take back what others give: no budget sees them, Qt's layout does.
        {"hold under the wall", PageStage::HoldUnderWall,
         QString("<p style=\"margin-top:1000px; margin-bottom:-1000px\">x</p>").repeated(10000),
         [](const ViewerDocument& document) {
             return document.lastBlock().text().startsWith("Документ слишком длинный");
         }},
    };
    // A row for every stage.
    ASSERT_EQ(std::size(stages), size_t(kPageStageCount));
    const std::atomic_bool never{false};
    const auto build = [&](const QString& page, PageStages which) {
        DocumentRequest request{.text = page, .stages = which};
        request.page = {700, QTextOption()};
        return BuildDocument(request, never);
    };
    for (const auto& s : stages) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.done(*build(s.page, {})));
        EXPECT_FALSE(s.done(*build(s.page, PageStages::without(s.stage))));
    }
}
