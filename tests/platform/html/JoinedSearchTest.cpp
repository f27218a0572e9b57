#include "platform/html/LongBlocks.h"
#include "platform/html/LongWords.h"
#include "platform/html/ViewerDocument.h"

#include <QTextDocument>

#include <atomic>

#include <gtest/gtest.h>

using platform::html::FindInJoinedText;

namespace {

// Where a search found text: the selection's start and end, {-1, -1} for nothing.
std::pair<int, int> span(const QTextCursor& cursor) {
    if (cursor.isNull())
        return {-1, -1};
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

} // namespace

// On a page of no cut paragraph and no added break, the search finds what Qt's own search finds,
// from every place: within one paragraph or cell, never across the end of one, no-break spaces read
// as blanks, in either case.
TEST(JoinedSearch, FindsWhatQtFindsOnAPageItDidNotCut) {
    const QString pages[] = {
        QStringLiteral("<p>товар один</p><p>товар два</p><p>Товар&nbsp;три</p>"),
        QStringLiteral("<table><tr><td>код 01<td>код 02<tr><td>ставка<td>код 03</table><p>код 04 конец"),
        QStringLiteral("<p>строка<br>вторая строка<br>товар</p><p>один</p>"),
        QStringLiteral("<ul><li>пункт а<li>пункт б</ul><pre>код\tтовар  код</pre>"),
        QStringLiteral("<p>один\u200Bдва</p><p>aaaa</p>"),
    };
    const QString texts[] = {
        QStringLiteral("товар"),
        QStringLiteral("ТОВАР"),
        QStringLiteral("товар три"),
        QStringLiteral("один товар"),
        QStringLiteral("код 0"),
        QStringLiteral("01код"),
        QStringLiteral("строка\u2028вторая"),
        QStringLiteral("а"),
        QStringLiteral("aa"),
        QStringLiteral("два"),
        QStringLiteral("одиндва"),
        QStringLiteral("товар\u00A0три"),
        QStringLiteral("один\u2029товар"),
        QStringLiteral("\t"),
        QStringLiteral("конец"),
    };
    for (const QString& page : pages) {
        QTextDocument document;
        document.setHtml(page);
        for (const QString& text : texts)
            for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive})
                for (int from = 0; from < document.characterCount(); ++from) {
                    SCOPED_TRACE(page.toStdString() + " | " + text.toStdString() + " | " +
                                 std::to_string(from));
                    const QTextCursor qt =
                        document.find(text, from,
                                      sensitivity == Qt::CaseSensitive ? QTextDocument::FindCaseSensitively
                                                                       : QTextDocument::FindFlags());
                    ASSERT_EQ(span(FindInJoinedText(document, {}, text, from, sensitivity)), span(qt));
                }
    }
}

// The viewer's own additions are read as the page had its text: a phrase is found across a break
// added to a long word and across the cut of a long paragraph (a blank or a line break there), and
// the selection spans what stands in the document; the page's own zero-width space is text.
TEST(JoinedSearch, ReadsAcrossTheBreaksAndCutsTheViewerMade) {
    using namespace platform::html;
    QTextDocument document;
    // A long word with a break the viewer added (marked), one of the page's own, then a long
    // paragraph cut into parts, once where a line break stood and once between two words.
    const QString word =
        QStringLiteral("A").repeated(8) + QChar(kWordBreak) + QStringLiteral("B").repeated(8);
    document.setHtml(QStringLiteral("<p>%1 свой\u200Bтекст</p><p>%2<br>%3 %4</p><p>хвост</p>")
                         .arg(word, QStringLiteral("первая").repeated(6),
                              QStringLiteral("вторая").repeated(6), QStringLiteral("третья").repeated(6)));
    BuildFindings findings;
    findings.breaksAdded = MarkAddedBreaks(document).added;
    findings.blocksCut = SplitLongBlocks(document, 40, 40).blocksCut;
    ASSERT_EQ(findings.breaksAdded, 1);
    ASSERT_EQ(findings.blocksCut, 1);
    const QString shown = document.toRawText();
    const int addedAt = int(shown.indexOf(QChar(kShownWordBreak)));
    ASSERT_TRUE(IsAddedBreak(document, addedAt));

    const struct {
        QString text;
        int from;
        QString selected; // as the document holds it; empty: nothing found
    } cases[] = {
        {QStringLiteral("AAAABBBB"), 0, QStringLiteral("AAAA\u200BBBBB")},
        {QStringLiteral("aaaabbbb"), 0, QStringLiteral("AAAA\u200BBBBB")},
        {QStringLiteral("AAAABBBB"), addedAt - 3, {}},
        {QStringLiteral("свойтекст"), 0, {}},
        {QStringLiteral("свой\u200Bтекст"), 0, QStringLiteral("свой\u200Bтекст")},
        {QStringLiteral("первая\u2028вторая"), 0, QStringLiteral("первая\u2029вторая")},
        {QStringLiteral("вторая третья"), 0, QStringLiteral("вторая \u2029третья")},
        {QStringLiteral("третья\u2029хвост"), 0, {}},
        {QStringLiteral("третьяхвост"), 0, {}},
        {QStringLiteral("хвост"), 0, QStringLiteral("хвост")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QTextCursor found = FindInJoinedText(document, findings, c.text, c.from, Qt::CaseInsensitive);
        ASSERT_EQ(found.isNull(), c.selected.isEmpty());
        if (!found.isNull()) {
            EXPECT_EQ(shown.mid(found.selectionStart(), found.selectionEnd() - found.selectionStart()),
                      c.selected);
        }
    }
}

// A print's document is built as the shown one is, and what its build found comes with it: its
// text reads as the page's, without the breaks added to a long word and across the cuts of a long
// paragraph.
TEST(JoinedSearch, APrintsDocumentComesWithWhatItsBuildFound) {
    using namespace platform::html;
    DocumentRequest request{.text = "<p>" + QString(3000, u'a') + "</p><p>" +
                                    QStringLiteral("слово<br>").repeated(1000) + "</p>"};
    request.page = {700, QTextOption()};
    const std::atomic_bool never{false};
    const BuiltDocument built = BuildPrintedDocument(request, never);
    ASSERT_TRUE(built.document);
    EXPECT_EQ(built.findings.breaksAdded, 2);
    EXPECT_EQ(built.findings.blocksCut, 1);
    QTextDocument page;
    page.setHtml(request.text);
    const QTextDocument& printed = *built.document;
    EXPECT_EQ(JoinedPlainText(printed, built.findings, 0, printed.characterCount() - 1), page.toPlainText());
}
