#pragma once
// Browsers end the line at a closed paragraph: text and inline elements that follow a </p>
// start a new line, and so do those after a </p> that closes nothing (a browser reads it as an
// empty paragraph). The viewer's layout keeps such content on the paragraph's last line when a
// line break or blank stands between them, and always after a </p> that closes nothing. This
// marks those places so that the layout breaks the line there too.

#include <QString>
#include <QStringView>

namespace platform::html {

// html (as CanonicalPage wrote it) with an empty <div></div> after every </p> that is followed
// (past blanks and comments) by text or an inline element; the rest of the text is unchanged.
QString BreakLinesAfterParagraphs(QStringView html);

} // namespace platform::html
