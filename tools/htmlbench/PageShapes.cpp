/*
 * Builds HTML pages in memory, as strings the benchmark hands to the viewer. Some functions pad a
 * page up to a length in characters, others take a count of rows, cells or marks and let the
 * length follow. They share no state between calls, so they may be called in any order. They also
 * combine: costlyRow takes as its cell what longWords or ordinaryWords returns, and nestedTables
 * wraps a whole page of tableRows.
 */
#include "tools/htmlbench/PageShapes.h"

#include <algorithm>
#include <iterator>

namespace htmlbench {

namespace {

QString letters(qsizetype size) {
    // The string starts with undefined contents, so the loop must write every position; the
    // alphabet starts again at index 26.
    QString s(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        s[i] = QChar(char16_t(u'a' + i % 26));
    return s;
}

} // namespace

QString ordinaryWords(qsizetype size) {
    QString s = letters(size);
    // Blanks overwrite the letters at 8, 17, 26 and so on, so the text stays size long and the
    // tags add 7 characters.
    for (qsizetype i = 8; i < size; i += 9)
        s[i] = u' ';
    return QStringLiteral("<p>") + s + QStringLiteral("</p>");
}

QString closingTags(qsizetype size) {
    QString page = QStringLiteral("<ul>") + QStringLiteral("<li><b>пункт").repeated(997);
    // The open list takes 4 + 997 * 12 = 11,968 characters, so 8 MiB leaves room for 2,094,160
    // closing tags. A smaller size gets none, and the page keeps its 11,968.
    return page + QStringLiteral("</i>").repeated(std::max<qsizetype>(0, (size - page.size()) / 4));
}

QString ampersands(qsizetype size) {
    const QString page = QStringLiteral("<div>").repeated(70);
    return page + QString(std::max<qsizetype>(0, size - page.size()), u'&');
}

QString oneWord(qsizetype size) {
    return QStringLiteral("<p>") + letters(size) + QStringLiteral("</p>");
}

QString marks(qsizetype count) {
    return QStringLiteral("<p>Буква e") + QString(count, QChar(0x0301)) + QStringLiteral("</p>");
}

QString tableRows(qsizetype rows) {
    QString page = QStringLiteral("<html><body><h3>Реестр</h3><table border=1 cellpadding=2>");
    // A row is 77 characters plus its number twice: 89 with six digits, so 90 a row avoids
    // regrowth.
    page.reserve(rows * 90);
    for (qsizetype i = 1; i <= rows; ++i)
        page += QStringLiteral(
                    "<tr><td>%1<td>8703231981<td>Автомобиль легковой, модель %1<td>12&nbsp;650,50</tr>")
                    .arg(i);
    return page + QStringLiteral("</table></body></html>");
}

// The benchmark searches this page for "Конец" as a word it lacks, so the cell text must not
// contain it.
QString wideRow(qsizetype cells) {
    return QStringLiteral("<table border=1><tr>") + QStringLiteral("<td>ячейка").repeated(cells) +
           QStringLiteral("</tr></table>");
}

QString columnsTable(qsizetype rows, int columns) {
    QString page = QStringLiteral("<table border=1>");
    // The number cell is the first column, hence one fewer here; columns must be at least 1.
    const QString rest = QStringLiteral("<td>ячейка").repeated(columns - 1);
    page.reserve(rows * (rest.size() + 20));
    for (qsizetype i = 1; i <= rows; ++i)
        page += QStringLiteral("<tr><td>%1").arg(i) + rest;
    return page + QStringLiteral("</table>");
}

// The cell goes in as markup, unescaped, so it may bring its own tags, as the paragraph from
// ordinaryWords does.
QString costlyRow(qsizetype cells, const QString& cell) {
    return QStringLiteral("<p>Начало</p><table border=1><tr>") +
           (QStringLiteral("<td>") + cell).repeated(cells) + QStringLiteral("</tr></table><p>Конец</p>");
}

QString longWords(qsizetype count, qsizetype size) {
    return (letters(size) + u' ').repeated(count);
}

QString spans(qsizetype rows) {
    QString page = QStringLiteral("<table border=1>");
    // Each cell reaches over the next wide row into the following row of 1,000, so the spans of
    // successive rows meet.
    const QString spanned = QStringLiteral("<tr>") + QStringLiteral("<td rowspan=3>я").repeated(1000);
    for (qsizetype i = 0; i < rows; ++i)
        page += i % 2 ? spanned : QStringLiteral("<tr><td colspan=1000>строка %1").arg(i);
    return page + QStringLiteral("</table>");
}

// The width comes from the attribute alone: the page stays tiny however large count is.
QString wideSpan(qsizetype count) {
    return QStringLiteral("<table border=1><tr><td colspan=%1>a<tr><td>b</table>").arg(count);
}

QString nestedTables(qsizetype rows) {
    QString inner = tableRows(rows);
    return QStringLiteral("<table border=1><tr><td><table border=1 width=100%><tr><td>") + inner +
           QStringLiteral("<td>Справа</table><tr><td>Внизу</table>");
}

QString licences(qsizetype size) {
    static const char16_t* const words[] = {u"the",           u"software",   u"license",   u"copyright",
                                            u"permission",    u"is",         u"hereby",    u"granted",
                                            u"free",          u"of",         u"charge",    u"to",
                                            u"any",           u"person",     u"obtaining", u"a",
                                            u"copy",          u"this",       u"and",       u"associated",
                                            u"documentation", u"files",      u"without",   u"restriction",
                                            u"including",     u"limitation", u"rights",    u"use",
                                            u"modify",        u"merge",      u"publish",   u"distribute",
                                            u"warranty",      u"provided",   u"as",        u"conditions",
                                            u"notice",        u"shall",      u"be"};
    quint32 seed = 12345;
    const auto word = [&] {
        seed = seed * 1103515245u + 12345u;
        // The upper 16 bits choose the word, because the low bits of such a generator repeat after
        // short cycles.
        return QStringView(words[(seed >> 16) % std::size(words)]);
    };
    const auto line = [&](int chars) {
        QString s;
        // Whole words are added until the length is reached, so a line may run over by up to 13
        // characters: line(68) gives 68 to 81.
        while (s.size() < chars) {
            if (!s.isEmpty())
                s += u' ';
            s += word();
        }
        return s;
    };
    // One package takes roughly 6,200 characters: 14 MiB gives 2,367 of them, and a small size
    // still gives one.
    const qsizetype count = std::max<qsizetype>(1, size / 6200);
    QString page = QStringLiteral("<html><head><title>Licences</title></head><body><h1>Licences</h1><ul>");
    page.reserve(size + size / 8);
    // These link targets must match the anchor names written with each package below.
    for (qsizetype i = 1; i <= count; ++i)
        page += QStringLiteral("<li><a href=\"#p%1\">package-%1</a></li>").arg(i);
    page += QStringLiteral("</ul>");
    for (qsizetype i = 1; i <= count; ++i) {
        page += QStringLiteral("<div class=\"package\"><h2><a name=\"p%1\">package-%1</a></h2><div>").arg(i);
        page += QStringLiteral("<p>%1 <a href=\"https://example.org/package-%2\">package-%2</a> %3.</p>")
                    .arg(line(160), QString::number(i), line(200));
        page += QStringLiteral("<ul>");
        for (int j = 0; j < 4; ++j)
            page += QStringLiteral("<li>") + line(60) + QStringLiteral("</li>");
        page += QStringLiteral("</ul><div><div><p><b>Files:</b> %1</p><p>%2</p></div></div><pre>")
                    .arg(line(50), line(300));
        for (int j = 0; j < 60; ++j)
            page += line(68) + u'\n';
        page += QStringLiteral("</pre></div></div>");
    }
    return page + QStringLiteral("</body></html>");
}

QString lineBreaks(qsizetype count) {
    return QStringLiteral("<p>") + QStringLiteral("<br>").repeated(count) + QStringLiteral("</p>");
}

} // namespace htmlbench
