#include "platform/html/JoinedSearch.h"

#include "platform/html/LongWords.h"
#include "platform/html/ViewerDocument.h"

#include <QTextBlock>

#include <algorithm>
#include <vector>

namespace platform::html {

namespace {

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

} // namespace platform::html
