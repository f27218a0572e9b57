#include "platform/html/ViewerDocument.h"

#include "platform/html/CanonicalPage.h"
#include "platform/html/DeepTables.h"
#include "platform/html/GeometryBounds.h"
#include "platform/html/HeightBudget.h"
#include "platform/html/HtmlPieces.h"
#include "platform/html/LayoutWall.h"
#include "platform/html/LongTables.h"
#include "platform/html/LongWords.h"
#include "platform/html/MarkupGuard.h"
#include "platform/html/ParagraphBreaks.h"
#include "platform/html/TableParts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace platform::html {

namespace {

// Set on a document in which SplitLongBlocks cut a paragraph.
const char* const kHasCutBlocks = "kordoHasCutBlocks";

// Where the part of text that starts at from may end: after the last line break or blank
// between from + part / 2 and from + part, else at from + part, never inside a pair of surrogates.
qsizetype partEnd(QStringView text, qsizetype from, qsizetype part) {
    const qsizetype last = std::min(text.size(), from + part);
    for (qsizetype i = last - 1; i > from + part / 2; --i) {
        const QChar c = text[i];
        if (c == QChar::LineSeparator || c == u' ')
            return i + 1;
    }
    qsizetype end = last;
    if (end < text.size() && text[end].isLowSurrogate())
        --end;
    return end;
}

// The most line breaks a part of a long paragraph holds.
constexpr qsizetype kMaxPartLines = 400;

// The longest part of a paragraph whose lines never wrap (preformatted): its lines are the
// layout's however long, and the layout stops only every 2,000 pixels: 200 lines of 4,000
// characters hold the window 100 ms, of 2,000 characters 35 ms.
constexpr qsizetype kMaxUnwrappedChars = 2048;

// Where the text after the count-th line break from from on starts, within within characters;
// -1 when there are fewer.
qsizetype nthLineEnd(QStringView text, qsizetype from, qsizetype count, qsizetype within) {
    for (qsizetype i = from; i < std::min(text.size(), from + within); ++i)
        if (text[i] == QChar::LineSeparator && --count == 0)
            return i + 1 < text.size() ? i + 1 : -1;
    return -1;
}

// The places within from..to where a table cut into parts (see SplitLongTables) goes on in the
// next part: the end of one part right at the start of the next (see JoinCutTables). The end of
// the part is dropped, so that the text reads as the whole table's.
void addTableJoins(const QTextFrame* frame, int from, int to, std::vector<std::pair<int, QString>>& joins) {
    const QList<QTextFrame*> children = frame->childFrames();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QTextFrame* child = children[i];
        if (child->lastPosition() < from || child->firstPosition() > to)
            continue;
        addTableJoins(child, from, to, joins);
        if (i + 1 == children.size())
            continue;
        const QTextFrame* next = children[i + 1];
        const int endOfPart = child->lastPosition(); // where the part's frame ends
        if (endOfPart >= from && endOfPart < to && next->firstPosition() == endOfPart + 2 &&
            qobject_cast<const QTextTable*>(child) && qobject_cast<const QTextTable*>(next) &&
            next->frameFormat().boolProperty(kContinuesTableProperty))
            joins.emplace_back(endOfPart, QString());
    }
}

// Whether c ends a paragraph in a document's raw text (a paragraph's end, or a frame's edge).
bool endsParagraph(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// The text a search reads, from position from of a document to its end: its raw text, one
// character per position, with no-break spaces read as blanks, the breaks the viewer added left
// out, and each cut between the parts of a paragraph read as what stood there. Where it leaves a
// character out is kept, to find the position of each character it holds.
class SearchedText {
public:
    SearchedText(const QTextDocument& document, int from) : from_(from) {
        text_ = document.toRawText();
        text_.remove(0, from); // (the raw text has no paragraph end after the last paragraph)
        std::vector<std::pair<int, QChar>> cuts; // separators of cut paragraphs, and what stood there
        if (HasCutBlocks(document))
            for (QTextBlock part = document.findBlock(from).next(); part.isValid(); part = part.next())
                if (const QVariant joiner = part.blockFormat().property(kContinuesBlockProperty);
                    joiner.isValid() && part.position() - 1 >= from)
                    cuts.emplace_back(part.position() - 1,
                                      joiner.toString().isEmpty() ? QChar() : QChar(QChar::LineSeparator));
        const bool addedBreaks = HasAddedBreaks(document);
        QChar* const text = text_.data();
        auto cut = cuts.cbegin();
        qsizetype kept = 0;
        for (qsizetype i = 0; i < text_.size(); ++i) {
            const int position = from + int(i);
            QChar c = text[i];
            if (cut != cuts.cend() && cut->first == position) {
                c = cut->second;
                ++cut;
            } else if (c == QChar::Nbsp) {
                c = u' ';
            } else if (c == QChar(kShownWordBreak) && addedBreaks && IsAddedBreak(document, position)) {
                c = QChar();
            }
            if (c.isNull()) {
                leftOut_.push_back(kept);
                continue;
            }
            text[kept++] = c;
        }
        text_.truncate(kept);
    }

    const QString& text() const { return text_; }

    // The position in the document of the character at index of the text.
    int position(qsizetype index) const {
        const auto before = std::upper_bound(leftOut_.begin(), leftOut_.end(), index) - leftOut_.begin();
        return from_ + int(index + before);
    }

private:
    int from_;
    QString text_;
    // For each character left out, in order, the index in text_ of the first character after it.
    std::vector<qsizetype> leftOut_;
};

} // namespace

QVariant ViewerDocument::loadResource(int type, const QUrl& name) {
    if (handler_) {
        // Kept, so that each resource is asked for once.
        const QVariant resource = handler_(type, name);
        if (resource.isValid())
            addResource(type, name, resource);
        return resource;
    }
    // Never empty: on an empty answer QTextDocument would look for the name on disk.
    return type == QTextDocument::ImageResource ? QVariant() : QVariant(QString());
}

DocumentRequest RequestFor(QString html, PageStages stages) {
    DocumentRequest request;
    request.text = std::move(html);
    request.stages = stages;
    return request;
}

std::unique_ptr<ViewerDocument> BuildDocument(const DocumentRequest& request,
                                              const std::atomic_bool& cancelled, QString* builtFrom) {
    const PageStages stages = request.stages;
    // Runs the stage when it is not left out and the build goes on.
    const auto run = [&](PageStage stage, auto&& call) {
        if (stages.runs(stage) && !cancelled)
            call();
    };
    QString text = request.text;
    bool plain = request.plain;
    const auto runOnPage = [&](PageStage stage, auto&& call) {
        if (!plain)
            run(stage, call);
    };
    runOnPage(PageStage::ReadPage, [&] { text = CanonicalPage(text); });
    runOnPage(PageStage::FlattenTables, [&] { text = FlattenDeepTables(text); });
    runOnPage(PageStage::CheckMarkup, [&] {
        if (const MarkupLimit limit = ExceededMarkupLimit(text); limit != MarkupLimit::None) {
            text = MarkupTooDeepNotice(limit) + QStringLiteral("\n\n") + MarkupFreeText(text);
            plain = true;
        }
    });
    runOnPage(PageStage::BoundLengths, [&] {
        if (std::optional<QString> bounded = BoundedGeometry(text))
            text = std::move(*bounded);
    });
    runOnPage(PageStage::EndLinesAtParagraphs, [&] { text = BreakLinesAfterParagraphs(text); });
    runOnPage(PageStage::CutTables, [&] { text = SplitLongTables(text); });
    run(PageStage::BreakLongRuns, [&] { text = plain ? BreakLongWords(text) : BreakLongWordsInHtml(text); });
    if (cancelled)
        return nullptr;

    // A document left when cancelled is freed where every document is (see DisposeLater).
    struct Disposing {
        void operator()(ViewerDocument* document) const { DisposeLater(document, false); }
    };
    std::unique_ptr<ViewerDocument, Disposing> document(new ViewerDocument);
    document->setUndoRedoEnabled(false);
    document->plain = plain;
    document->setDefaultFont(request.defaultFont);
    document->setDefaultStyleSheet(request.defaultStyleSheet);
    // A layout made without a width would lay the document out unwrapped first.
    document->setPageSize(QSizeF(0, 0));
    if (plain)
        document->setPlainText(text);
    else
        document->setHtml(text);
    if (builtFrom)
        *builtFrom = std::move(text);
    run(PageStage::MarkBreaks, [&] { MarkAddedBreaks(*document); });
    runOnPage(PageStage::SizeImages, [&] { SizeImagesFromPictures(*document, request.pictures, cancelled); });
    runOnPage(PageStage::HoldToBudget, [&] { HoldToHeightBudget(*document, request.page.width); });
    run(PageStage::GiveWidths, [&] { JoinCutTables(*document, request.page, cancelled); });
    run(PageStage::SplitParagraphs, [&] { SplitLongBlocks(*document); });
    run(PageStage::HoldUnderWall, [&] { HoldUnderLayoutWall(*document, request.page.width, cancelled); });
    if (cancelled)
        return nullptr;
    // The layout is made here, off the window's thread: making one goes over every paragraph (a
    // table of 640,000 cells: 13 ms), and lays nothing out before the document has its width.
    document->documentLayout();
    return std::unique_ptr<ViewerDocument>(document.release());
}

void SplitLongBlocks(QTextDocument& document, qsizetype maxBlockChars, qsizetype partSize) {
    const auto most = [&](const QTextBlock& block, qsizetype chars) {
        return block.blockFormat().nonBreakableLines() ? std::min(chars, kMaxUnwrappedChars) : chars;
    };
    std::vector<QTextBlock> longBlocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.length() > most(block, maxBlockChars) ||
            (block.length() > kMaxPartLines && block.text().count(QChar::LineSeparator) > kMaxPartLines))
            longBlocks.push_back(block);
    if (longBlocks.empty())
        return;
    // One edit: a cursor moved outside an edit reads the whole paragraph it stands in.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (const QTextBlock& block : longBlocks) {
        const QString text = block.text();
        const int start = block.position();
        const qsizetype partChars = most(block, partSize);
        std::vector<qsizetype> cuts; // offsets in text where a new part starts
        for (qsizetype at = 0;;) {
            // A part of very many short lines costs the layout as much as a long one.
            const qsizetype lines = nthLineEnd(text, at, kMaxPartLines, partChars);
            if (lines < 0 && text.size() - at <= partChars)
                break;
            at = lines >= 0 ? lines : partEnd(text, at, partChars);
            cuts.push_back(at);
        }
        const QTextBlockFormat whole = block.blockFormat();
        const QTextCharFormat blockChars = block.charFormat();
        QTextList* const list = block.textList();
        QTextCursor cursor(&document);
        // From the end, so that the offsets before each cut stay where they were.
        for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
            QTextBlockFormat part = whole;
            part.setTopMargin(0);
            part.setTextIndent(0);
            if (it != cuts.rbegin())
                part.setBottomMargin(0);
            qsizetype cut = *it;
            const bool atLineBreak = text[cut - 1] == QChar::LineSeparator;
            part.setProperty(kContinuesBlockProperty, atLineBreak ? QStringLiteral("\n") : QString());
            cursor.setPosition(start + int(cut));
            if (atLineBreak)
                cursor.deletePreviousChar();
            cursor.insertBlock(part, blockChars);
            // A part goes on in the item, where its text stood, without a bullet or number.
            if (list)
                list->remove(cursor.block());
        }
        if (!cuts.empty()) {
            QTextBlockFormat first = whole;
            first.setBottomMargin(0);
            cursor.setPosition(start);
            cursor.setBlockFormat(first);
            document.setProperty(kHasCutBlocks, true);
        }
    }
    edit.endEditBlock();
}

bool HasCutBlocks(const QTextDocument& document) {
    return document.property(kHasCutBlocks).toBool();
}

QString JoinedPlainText(const QTextDocument& document, int from, int to) {
    if (to < from)
        std::swap(from, to);
    const int last = document.characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, 0, last);
    // The whole document is read without a cursor: placing a cursor's end lays the document out
    // down to it, and a document still laid out in steps would be laid out in one.
    const bool whole = from == 0 && to == last;
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    if (!whole) {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
    }
    // The cuts within the range: where each part starts, with the text that stood there.
    std::vector<std::pair<int, QString>> joins;
    if (HasCutBlocks(document)) {
        for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
             block = block.next()) {
            const QVariant joiner = block.blockFormat().property(kContinuesBlockProperty);
            const int separator = block.position() - 1;
            if (joiner.isValid() && separator >= from && separator < to)
                joins.emplace_back(separator, joiner.toString());
        }
    }
    addTableJoins(document.rootFrame(), from, to, joins);
    const bool addedBreaks = HasAddedBreaks(document);
    if (joins.empty() && !whole && !addedBreaks)
        return cursor.selection().toPlainText();
    std::sort(joins.begin(), joins.end());
    // The raw text has one character per position; its separators read as the plain text reads
    // them. A long document's text is megabytes, each fresh copy costly to touch: the text is read
    // into one, and the joins are made in it (each puts at most one character for the one it
    // replaces, but for a longer joiner).
    QString raw = whole ? document.toRawText() : cursor.selectedText();
    if (whole)
        raw.truncate(last);
    qsizetype longer = 0; // what the joins add to the text
    for (const auto& [separator, joiner] : joins)
        longer += std::max<qsizetype>(0, joiner.size() - 1);
    QString out;
    if (longer > 0)
        out.resize(raw.size() + longer);
    QChar* const text = raw.data();
    QChar* const put = longer > 0 ? out.data() : text;
    qsizetype written = 0;
    auto join = joins.cbegin();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (join != joins.cend() && i == join->first - from) {
            for (const QChar c : join->second)
                put[written++] = c;
            ++join;
            continue;
        }
        QChar c = text[i];
        // The breaks the viewer put into long words are not the page's text.
        if (c == QChar(kShownWordBreak) && addedBreaks && IsAddedBreak(document, from + int(i)))
            continue;
        switch (c.unicode()) {
        case 0xfdd0: // beginning of a frame
        case 0xfdd1: // end of a frame
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = u'\n';
            break;
        case QChar::Nbsp:
            c = u' ';
            break;
        default:
            break;
        }
        put[written++] = c;
    }
    QString& joined = longer > 0 ? out : raw;
    joined.truncate(written);
    return joined;
}

QTextCursor FindInJoinedText(const QTextDocument& document, const QString& text, int from,
                             Qt::CaseSensitivity sensitivity) {
    from = std::clamp(from, 0, document.characterCount() - 1);
    // A paragraph holds no paragraph end: such a text is found nowhere, and any other is found
    // within one paragraph (or the parts of one cut paragraph).
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), endsParagraph))
        return {};
    // One pass over the document's text, which is far cheaper than asking each paragraph for its
    // text: a page of many short paragraphs (cells of a long table) is searched in a few
    // milliseconds a megabyte.
    const SearchedText searched(document, from);
    const qsizetype at = searched.text().indexOf(text, 0, sensitivity);
    if (at < 0)
        return {};
    QTextCursor found(const_cast<QTextDocument*>(&document));
    found.setPosition(searched.position(at));
    found.setPosition(searched.position(at + text.size() - 1) + 1, QTextCursor::KeepAnchor);
    return found;
}

qsizetype HeadEnd(QStringView html, qsizetype minChars) {
    if (html.size() <= minChars)
        return html.size();
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (pieces.position() < minChars)
            continue;
        if (p.kind != Piece::Kind::Text)
            return pieces.position();
        // Text that reaches past minChars ends there, before a character reference and
        // between the halves of no pair of surrogates.
        const qsizetype textStart = p.text.data() - html.data();
        qsizetype end = std::max(textStart, minChars);
        const qsizetype amp = html.mid(textStart, end - textStart).lastIndexOf(u'&');
        if (amp >= 0 && end - (textStart + amp) < 40)
            end = textStart + amp;
        if (end < html.size() && html[end].isLowSurrogate())
            --end;
        return end;
    }
    return html.size();
}

} // namespace platform::html
