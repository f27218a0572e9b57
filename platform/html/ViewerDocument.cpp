#include "platform/html/ViewerDocument.h"

#include "platform/html/CanonicalPage.h"
#include "platform/html/DocumentThreads.h"
#include "platform/html/HeightBudget.h"
#include "platform/html/LayoutWall.h"
#include "platform/html/LongBlocks.h"
#include "platform/html/LongTables.h"
#include "platform/html/LongWords.h"
#include "platform/html/MarkupGuard.h"
#include "platform/html/TableParts.h"
#include "platform/html/TableRoom.h"

#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace platform::html {

namespace {

// A cut within a range of a document: the character at a position read as a line break (true), or
// left out.
using Join = std::pair<int, bool>;

// Where within from..to a cut table (SplitLongTables) goes on in its next part: the end of the
// part is dropped, so that the text reads as the whole table's.
void addTableJoins(const QTextFrame* frame, int from, int to, std::vector<Join>& joins) {
    const QList<QTextFrame*> children = frame->childFrames();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QTextFrame* child = children[i];
        if (child->lastPosition() < from || child->firstPosition() > to)
            continue;
        addTableJoins(child, from, to, joins);
        const QTextFrame* next = i + 1 < children.size() ? children[i + 1] : nullptr;
        const int endOfPart = child->lastPosition(); // where the part's frame ends
        if (next && endOfPart >= from && endOfPart < to && next->firstPosition() == endOfPart + 2 &&
            qobject_cast<const QTextTable*>(child) && qobject_cast<const QTextTable*>(next) &&
            next->frameFormat().boolProperty(kContinuesTableProperty))
            joins.emplace_back(endOfPart, false);
    }
}

// The cuts of paragraphs within from..to: the separator before each part, read as what stood there.
std::vector<Join> blockJoins(const QTextDocument& document, const BuildFindings& findings, int from, int to) {
    std::vector<Join> joins;
    if (findings.blocksCut > 0)
        for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
             block = block.next())
            if (const QVariant joiner = block.blockFormat().property(kContinuesBlockProperty);
                joiner.isValid() && block.position() - 1 >= from && block.position() - 1 < to)
                joins.emplace_back(block.position() - 1, !joiner.toString().isEmpty());
    return joins;
}

// A paragraph's end, or a frame's edge, in a document's raw text.
bool endsParagraph(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// Reads raw, the raw text of document from from on (one character per position), in place as the
// joined text: each of the sorted joins as what stood there, no-break spaces as blanks, the breaks
// the viewer added left out; with lineEnds, paragraph ends and line breaks as "\n". leftOut, when
// given, receives for each character left out the index after it. One pass over one copy: a long
// document's text is megabytes, each fresh copy costly to touch.
void readJoined(const QTextDocument& document, const BuildFindings& findings, int from,
                const std::vector<Join>& joins, bool lineEnds, QString& raw,
                std::vector<qsizetype>* leftOut = nullptr) {
    const bool addedBreaks = findings.breaksAdded > 0;
    QChar* const chars = raw.data();
    auto join = joins.cbegin();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const int position = from + int(i);
        QChar c = chars[i];
        bool left = false;
        if (join != joins.cend() && join->first == position) {
            left = !join->second;
            c = QChar::LineSeparator;
            ++join;
        } else if (c == QChar::Nbsp) {
            c = u' ';
        } else if (c == QChar(kShownWordBreak) && addedBreaks && IsAddedBreak(document, position)) {
            left = true;
        }
        if (left) {
            if (leftOut)
                leftOut->push_back(kept);
            continue;
        }
        if (lineEnds && (endsParagraph(c) || c == QChar::LineSeparator))
            c = u'\n';
        chars[kept++] = c;
    }
    raw.truncate(kept);
}

} // namespace

QVariant ViewerDocument::loadResource(int type, const QUrl& name) {
    if (resourceHandler) {
        const QVariant resource = resourceHandler(type, name);
        if (resource.isValid())
            addResource(type, name, resource);
        return resource;
    }
    // Never empty: on an empty answer QTextDocument would look for the name on disk.
    return type == QTextDocument::ImageResource ? QVariant() : QVariant(QString());
}

std::unique_ptr<ViewerDocument> BuildDocument(const DocumentRequest& request,
                                              const std::atomic_bool& cancelled, QString* builtFrom) {
    const auto run = [&](PageStage stage, auto&& call) {
        if (request.stages.runs(stage) && !cancelled)
            call();
    };
    QString text = request.text;
    bool plain = request.plain;
    const auto runOnPage = [&](PageStage stage, auto&& call) {
        if (!plain)
            run(stage, call);
    };
    runOnPage(PageStage::ReadPage, [&] { text = CanonicalPage(text, &cancelled); });
    runOnPage(PageStage::CheckMarkup, [&] {
        if (const MarkupLimit limit = ExceededMarkupLimit(text); limit != MarkupLimit::None) {
            text = MarkupTooDeepNotice(limit) + QStringLiteral("\n\n") + MarkupFreeText(text);
            plain = true;
        }
    });
    runOnPage(PageStage::EndLinesAtParagraphs, [&] { text = BreakLinesAfterParagraphs(text); });
    // Within the load call, a page with a table cut, or one to be cut by its cost, is not built: its
    // parts are laid out alone (JoinCutTables), which is work for the build thread.
    bool leftToBuildThread = false;
    runOnPage(PageStage::CutTables, [&] {
        if ((leftToBuildThread = request.withinLoadCall && HasCostlyTable(text)))
            return;
        QString cut = SplitLongTables(text);
        leftToBuildThread = request.withinLoadCall && cut != text;
        text = std::move(cut);
    });
    run(PageStage::BreakLongRuns, [&] { text = plain ? BreakLongWords(text) : BreakLongWordsInHtml(text); });
    if (cancelled || leftToBuildThread)
        return nullptr;

    // A document left when cancelled is freed where every document is.
    std::unique_ptr<ViewerDocument, void (*)(ViewerDocument*)> document(
        new ViewerDocument, [](ViewerDocument* built) { DisposeLater(built, false); });
    document->setUndoRedoEnabled(false);
    document->plain = plain;
    document->setDefaultFont(FontOfItsOwn(request.defaultFont));
    document->setDefaultStyleSheet(request.defaultStyleSheet);
    document->setPageSize(QSizeF(0, 0)); // without a width, a layout would lay it out unwrapped first
    const bool breaksAdded = text.contains(QChar(kWordBreak)); // the page's own were dropped
    if (plain)
        document->setPlainText(text);
    else
        document->setHtml(text);
    if (builtFrom)
        *builtFrom = std::move(text);
    if (breaksAdded)
        run(PageStage::MarkBreaks,
            [&] { document->findings.breaksAdded = MarkAddedBreaks(*document).added; });
    runOnPage(PageStage::SizeImages, [&] {
        PictureBudget budget;
        if (request.withinLoadCall)
            budget.atOnceLeft = kDecodeAtOnceTotal;
        for (const QString& name : SizeImagesFromPictures(*document, request.pictures, cancelled, budget))
            document->imageNames.insert(document->baseUrl().resolved(QUrl(name)), name);
        document->picturesCostLeft->store(budget.left);
        leftToBuildThread = budget.leftToBuild;
    });
    if (cancelled || leftToBuildThread)
        return nullptr;
    runOnPage(PageStage::HoldToBudget, [&] { HoldToHeightBudget(*document, request.page.width); });
    runOnPage(PageStage::ShowCostlyTables, [&] { ShowCostlyTablesAsCells(*document); });
    run(PageStage::GiveWidths,
        [&] { document->leastLayoutWidth = JoinCutTables(*document, request.page, cancelled); });
    run(PageStage::SplitParagraphs,
        [&] { document->findings.blocksCut = SplitLongBlocks(*document).blocksCut; });
    run(PageStage::HoldUnderWall, [&] {
        // Within the load call, a page the wall must measure is left to the build thread.
        const std::optional<WallHold> held =
            request.withinLoadCall
                ? HoldUnderLayoutWallUnmeasured(*document, request.page.width)
                : HoldUnderLayoutWall(*document, request.page.width, cancelled, kLayoutGuardPx,
                                      kMostMeasureMs, request.wallMemory.get());
        if (!(leftToBuildThread = !held))
            document->leastLayoutWidth = std::max(document->leastLayoutWidth, held->leastWidth);
    });
    if (cancelled || leftToBuildThread)
        return nullptr;
    // Made off the window's thread: it goes over every paragraph (640,000 cells: 13 ms).
    document->documentLayout();
    return std::unique_ptr<ViewerDocument>(document.release());
}

QFont FontOfItsOwn(const QFont& font) {
    // A setter detaches the copy when it changes the font; set back, the font is as it was.
    QFont own(font);
    const QFont::StyleStrategy strategy = font.styleStrategy();
    own.setStyleStrategy(strategy == QFont::PreferDefault ? QFont::PreferBitmap : QFont::PreferDefault);
    own.setStyleStrategy(strategy);
    return own;
}

BuiltDocument BuildPrintedDocument(const DocumentRequest& request, const std::atomic_bool& stop) {
    std::unique_ptr<ViewerDocument> document = BuildDocument(request, stop);
    if (!document)
        return {};
    // Within what the page's pictures may cost together, as on the screen: past it, a picture is
    // printed as the placeholder.
    ViewerDocument* const shown = document.get();
    shown->resourceHandler = [shown, pictures = request.pictures](int type, const QUrl& name) -> QVariant {
        if (type != QTextDocument::ImageResource)
            return QString();
        PictureBudget budget; // off the window's thread: whatever the page's budget still pays for
        budget.left = shown->picturesCostLeft->load();
        const std::optional<QImage> image =
            DecodeWithin(pictures(shown->imageNames.value(name, name.toString())), budget);
        shown->picturesCostLeft->store(budget.left);
        return image ? *image : PicturePlaceholder();
    };
    // Laid out off the window's thread: the parts of cut tables need no stops between them.
    FoldAllTableRoom(*document);
    const double leastWidth = document->leastLayoutWidth;
    const BuildFindings findings = document->findings;
    return {std::move(document), leastWidth, findings};
}

QString JoinedPlainText(const QTextDocument& document, const BuildFindings& findings, int from, int to) {
    if (to < from)
        std::swap(from, to);
    const int last = document.characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, 0, last);
    // The whole document is read without a cursor: placing its end would lay the document out.
    const bool whole = from == 0 && to == last;
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    if (!whole) {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
    }
    std::vector<Join> joins = blockJoins(document, findings, from, to);
    addTableJoins(document.rootFrame(), from, to, joins);
    if (joins.empty() && !whole && findings.breaksAdded == 0)
        return cursor.selection().toPlainText();
    std::sort(joins.begin(), joins.end());
    QString raw = whole ? document.toRawText() : cursor.selectedText();
    if (whole)
        raw.truncate(last);
    readJoined(document, findings, from, joins, true, raw);
    return raw;
}

QTextCursor FindInJoinedText(const QTextDocument& document, const BuildFindings& findings,
                             const QString& text, int from, Qt::CaseSensitivity sensitivity) {
    from = std::clamp(from, 0, document.characterCount() - 1);
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), endsParagraph))
        return {};
    // One pass over the raw text (far cheaper than asking each of many short paragraphs for theirs).
    QString searched = document.toRawText();
    searched.remove(0, from); // (the raw text has no paragraph end after the last paragraph)
    std::vector<qsizetype> leftOut;
    readJoined(document, findings, from, blockJoins(document, findings, from, document.characterCount()),
               false, searched, &leftOut);
    const qsizetype at = searched.indexOf(text, 0, sensitivity);
    if (at < 0)
        return {};
    const auto position = [&](qsizetype index) {
        return from +
               int(index + (std::upper_bound(leftOut.begin(), leftOut.end(), index) - leftOut.begin()));
    };
    QTextCursor found(const_cast<QTextDocument*>(&document));
    found.setPosition(position(at));
    found.setPosition(position(at + text.size() - 1) + 1, QTextCursor::KeepAnchor);
    return found;
}

} // namespace platform::html
