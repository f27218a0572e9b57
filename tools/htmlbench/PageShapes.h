#pragma once
// Pages shaped as ordinary text, as real long pages are, and as a hostile server or a damaged
// file may shape them, made to a size: the same text for the same size, every time. The
// benchmark of the viewer loads them at full size, the test of what the viewer shows at a small one.

#include <QString>

namespace htmlbench {

// Words of eight letters in one paragraph, size letters and blanks long.
QString ordinaryWords(qsizetype size);
// 997 list items left open with bold text, then closing tags of no open element up to size
// characters.
QString closingTags(qsizetype size);
// 70 nested divisions, then "&" up to size characters.
QString ampersands(qsizetype size);
// One word of letters, size characters long, in a paragraph.
QString oneWord(qsizetype size);
// One letter under count combining marks.
QString marks(qsizetype count);
// A register's answer: a heading over a table of rows rows of four cells.
QString tableRows(qsizetype rows);
// A table of one row of cells cells.
QString wideRow(qsizetype cells);
// A table of rows rows of columns short cells, a row number in the first.
QString columnsTable(qsizetype rows, int columns);
// A table of one row of cells cells, each holding what is given, between paragraphs.
QString costlyRow(qsizetype cells, const QString& cell);
// count words of size letters.
QString longWords(qsizetype count, qsizetype size);
// A table of 1,000 columns: rows of one cell across the 1,000 columns between rows of 1,000 cells
// that each span three rows.
QString spans(qsizetype rows);
// A table of two rows, the first one cell spanning count columns.
QString wideSpan(qsizetype count);
// The table of rows rows within a cell of a table, beside a cell of text, within a cell of a
// table: the way old pages lay themselves out.
QString nestedTables(qsizetype rows);
// A page shaped like a long collection of licence texts, about size characters: a list of links to
// them, then for each a heading with its anchor, nested divisions of paragraphs with links, a list,
// and the licence's text preformatted in lines of about 70 characters.
QString licences(qsizetype size);
// One paragraph of count line breaks.
QString lineBreaks(qsizetype count);

} // namespace htmlbench
