#pragma once
// Search in a document whose long paragraphs were cut into parts (see SplitLongBlocks): the text
// is searched as it was before the cut, so that a phrase that runs across a cut is found.

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::html {

// The first occurrence of text at or after position from, as QTextDocument::find finds it
// (within a paragraph, no-break spaces read as blanks), or one that starts in a part of a cut
// paragraph and ends in the next part. The cursor selects it from its start to its end; a null
// cursor when there is none.
QTextCursor FindInJoinedText(const QTextDocument& document, const QString& text, int from,
                             Qt::CaseSensitivity sensitivity);

} // namespace platform::html
