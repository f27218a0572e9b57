/*
 * Turns a string of bytes into an HTML page that strains a viewer's layout, and checks the text a
 * viewer shows for such a page. Choices::pick() draws numbers from the bytes, and PageWriter
 * spends them in order, so the same bytes and size limit give the same page. Its page() writes one
 * to three parts through element(), whose writers may call each other again through content(), and
 * they share a budget of characters that limits repetition. The first text and the last paragraph
 * carry marks, which ShowsItsBeginning() and ShowsItsEndOrSaysItIsCut() look for afterwards.
 * ChoicesOfSeed() makes the bytes when only a number is at hand.
 */
#include "tests/platform/html/PageGrammar.h"

#include "tests/platform/html/ViewerSteps.h"

#include <QStringList>

#include <algorithm>
#include <span>

namespace KordoTest {

// Takes one byte modulo n, or two bytes, the high one first, when n is above 256: bytes 1 and 44
// make 300, so pick(1000) returns 300. Low results come up slightly more often: for n = 10, the
// results 0 to 5 have 26 byte values each and 6 to 9 have 25. Two bytes reach 65535 at most, so a
// larger n would not get its upper results.
int Choices::pick(int n) {
    // A choice among one or none takes no byte, so a list cut down to a single entry shifts the
    // meaning of the bytes after it.
    if (n <= 1)
        return 0;
    unsigned value = next();
    if (n > 256)
        value = value << 8 | next();
    return int(value % unsigned(n));
}

// Past the end of the bytes the answer is 0, so a page can be written from any string, even an
// empty one. The cast to unsigned char keeps bytes from 0x80 up within 128 to 255; a signed char
// would turn into a huge unsigned value.
unsigned Choices::next() {
    return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0u;
}

// The bytes depend on the seed alone, so a failing page can be written again from its number.
QByteArray ChoicesOfSeed(quint64 seed) {
    // More than the choices of any page: a page makes some hundreds.
    constexpr qsizetype kBytes = 4096;
    QByteArray bytes;
    bytes.reserve(kBytes);
    quint64 state = seed;
    while (bytes.size() < kBytes) {
        // This is the SplitMix64 generator: the state moves on by a fixed odd step, and a copy of
        // it is mixed by shifts and multiplications. The arithmetic is unsigned, so its overflow
        // wraps around by definition and gives the same values on each platform. A seed of 0 works
        // as well as another, since the step is added before the first mixing.
        state += 0x9E3779B97F4A7C15ull;
        quint64 z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The lowest byte goes first, by shifts rather than by copying memory, so the result does
        // not depend on the machine's byte order. 4096 is 512 times 8, so the outer loop ends at
        // exactly kBytes.
        for (int i = 0; i < 8; ++i)
            bytes += char(z >> (8 * i) & 0xFF);
    }
    return bytes;
}

// Bit i of classes stands for names[i], so the order of the names must follow the bits of the
// class constants. For example, 5 has bits 0 and 2 and gives "lengths, narrow". No bits give an
// empty string, and bits past the eighth are ignored.
QString ClassNames(unsigned classes) {
    static const char* const names[] = {"lengths",     "images",    "narrow",    "nested",
                                        "short lines", "long text", "rich rows", "style rules"};
    QStringList out;
    for (size_t i = 0; i < std::size(names); ++i)
        if (classes & (1u << i))
            out << QString::fromLatin1(names[i]);
    return out.join(QStringLiteral(", "));
}

namespace {

// Counts of repeated content: around the parts the viewer cuts into (400 lines, 150 cells of a
// table part, 2,000 elements built at once, 256 pictures asked for), and far past them.
const int kCounts[] = {1,     2,     3,     10,     100,    255,    256,    257,   399,
                       400,   401,   1000,  1999,   2000,   2001,   5000,   10000, 15000,
                       20000, 40000, 60000, 100000, 400000, 640000, 1000000};
// Lines of one paragraph: around the 400 of a part, and up to the lines Qt itself cannot lay out.
const int kLines[] = {2, 399, 400, 401, 799, 800, 801, 2000, 10000, 40000, 100000, 400000, 640000, 1000000};
// Lengths in pixels: around the viewer's bounds (200 for a font, 300 for a spacing, 500 for a line,
// 1,000 for a margin, 10,000 for a size), the layout's wall, and far past anything.
const double kPixels[] = {0,   1,    2,    16,   100,  199,   200,   201, 299, 300, 301,   499, 500,  501,
                          999, 1000, 1001, 4000, 9999, 10000, 10001, 1e5, 1e6, 8e6, 8.4e6, 1e9, 3e38, 1e300};
// cssLength() divides by pixels, so that one bound can be written in different units: 1000 pixels
// become 750 of pt or 62.5 of em.
struct Unit {
    const char* name;
    double pixels; // of one unit; em and ex of the usual font
};
// A percentage and a bare number have no size in pixels of their own; the 1 leaves their number as
// it was chosen.
const Unit kUnits[] = {{"px", 1},         {"pt", 4.0 / 3}, {"pc", 16}, {"in", 96}, {"cm", 96 / 2.54},
                       {"mm", 96 / 25.4}, {"em", 16},      {"ex", 8},  {"%", 1},   {"", 1}};

// Writes a single page: started_ and budget_ are used up on the way, so a second page needs a new
// writer. Methods that return markup also change this state, so they have to be called in the
// order in which their results stand in the page.
class PageWriter {
public:
    // The first choice is the size of the page, capped by maxChars. The size governs how often
    // content is repeated and whether more is nested; markup written once is mostly not taken from
    // it, so a page can come out longer than the limit.
    PageWriter(QByteArrayView choices, qsizetype maxChars) : c_(choices) {
        static const qsizetype sizes[] = {4 << 10, 16 << 10, 64 << 10, 256 << 10, 1 << 20, 4 << 20};
        budget_ = std::min(maxChars, c_.oneOf(sizes));
    }

    GrammarPage page() {
        GrammarPage page;
        // This sheet stands before the parts and can hit elements in each of them. Its class goes
        // to the page alone, since no part holds it.
        if (c_.oneIn(4)) {
            page.classes |= kStyleRules;
            page.sheet = sheet();
        }
        page.html = page.sheet;
        // The first part is written whatever the budget, so a page has at least one. The second
        // and third are left out once earlier parts have used the budget up.
        for (int i = 0, n = 1 + c_.pick(3); i < n && (i == 0 || budget_ > 0); ++i) {
            // Both are gathered for one part at a time, while element() runs. Without the reset, a
            // part would be reported with the classes and notes of the one before it.
            classes_ = 0;
            notes_.clear();
            GrammarPage::Segment part;
            part.html = element(0);
            part.classes = classes_;
            part.what = notes_.join(QStringLiteral("; "));
            page.html += part.html;
            page.classes |= part.classes;
            page.parts.push_back(part);
        }
        // Some parts hold no text, such as one of horizontal rules, and text() then puts the start
        // mark here. So both marks are in the page whatever was chosen. After a part with elements
        // left open, this paragraph stands inside them.
        page.html +=
            QStringLiteral("<p>") + text(QString()) + QString::fromUtf16(kPageEnd) + QStringLiteral("</p>");
        // Chosen last, so that a page's content is the same with them or without.
        page.steps = steps();
        // The steps go before the sheet and the parts in the page's html; the html kept for the
        // single parts does not have them.
        page.html.prepend(StepsComment(page.steps));
        return page;
    }

private:
    // The first element has depth 0 and content() stops nesting at 3, so at most four calls of
    // element() lie within each other. The many levels that one call of nested() writes count as
    // one.
    static constexpr int kMaxDepth = 3;

    // ---- Text. Every text goes through text(), so that the first one begins with kPageStart.
    QString text(const QString& s) {
        // Only the first call in a page adds the mark, even when s is empty; callers use that to
        // place it ahead of pictures or bare lines. If the first text is part of a unit that is
        // repeated, the mark is repeated with it.
        if (started_)
            return s;
        started_ = true;
        return QString::fromUtf16(kPageStart) + u' ' + s;
    }

    // A length above 0 takes no choice and gives that many equal letters, with no place to break
    // the line among them. Otherwise the word is chosen from the list, which mixes Latin and
    // Cyrillic words and digits.
    QString word(int length) {
        static const char* const short_[] = {"a", "с", "слово", "word", "длинноеслово", "1234567890"};
        if (length > 0)
            return QString(length, u'ж');
        return QString::fromUtf8(c_.oneOf(short_));
    }

    // n words (fewer when the page's size runs out), each of length letters (a usual word for 0),
    // joined by separator.
    QString words(int n, int length = 0, const QString& separator = QStringLiteral(" ")) {
        // One word is chosen and repeated, so a long text costs at most one choice. The separator
        // also follows the last word. It is part of the size the budget is divided by.
        const QString w = word(length) + separator;
        // With 4096 characters left and words of 20 letters and a blank, at most 4096 / 21 = 195
        // words are written. The inner max keeps the upper bound at 1 or more: std::clamp is
        // undefined when its bounds cross, and a spent budget would give 0 or less.
        n = std::clamp<qsizetype>(n, 1, std::max<qsizetype>(1, budget_ / w.size()));
        const QString s = w.repeated(n);
        // One word is written even when it does not fit, so the budget can go below zero. The
        // tests for room elsewhere therefore compare with <= 0 or > 0 and not with 0 itself.
        budget_ -= s.size();
        return text(s);
    }

    // A small amount, for places where the bulk of the page comes from repeating what surrounds
    // the words.
    QString someWords() {
        static const int counts[] = {1, 2, 3, 10, 50};
        return words(c_.oneOf(counts));
    }

    // How many times to repeat content of unitChars characters: from kCounts, as many as the page's
    // size leaves room for. The first copy is counted already.
    int times(qsizetype unitChars, const int* counts = kCounts, size_t n = std::size(kCounts)) {
        // n has to be the number of entries in counts; a caller that passes a list of its own
        // passes its size too.
        const int wanted = counts[c_.pick(int(n))];
        // The inner max avoids a division by zero for an empty unit, and the outer one lets the
        // single copy stand when no budget is left.
        const qsizetype room = std::max<qsizetype>(1, budget_ / std::max<qsizetype>(1, unitChars));
        const int count = int(std::clamp<qsizetype>(wanted, 1, room));
        // With 4096 characters left, a unit of 100 and 1000 wanted, the room is 40, so 40 copies
        // are written and 3900 taken off. Repetition inside the unit was paid for when the unit
        // was written; only the further copies are paid for here.
        budget_ -= unitChars * (count - 1);
        return count;
    }
    // unit repeated, told in the notes as "N × what".
    QString repeat(const QString& unit, const QString& what) {
        // Content inside the unit has left its notes by now, so the note of the repetition comes
        // after them: a part's notes tell the inner content first.
        const int n = times(unit.size());
        note(QStringLiteral("%1 × %2").arg(n).arg(what));
        return unit.repeated(n);
    }

    // What the part being written holds, for a reader of a finding.
    void note(const QString& what) { notes_ << what; }

    // ---- Lengths.
    QString number(double magnitude) {
        // One magnitude in the different ways a parser may meet it: plain, with decimals, with an
        // exponent, with leading zeros. For 500 they are 500, 500.00, 5.00e+02, 500, 00500.0 and
        // 5E+02. The short forms round, so a value beside a bound may land on it: 1001 becomes
        // 1E+03. The plain form of 1e300 runs to 301 digits.
        QString digits;
        switch (c_.pick(6)) {
        case 0:
            digits = QString::number(magnitude, 'f', 0);
            break;
        case 1:
            digits = QString::number(magnitude, 'f', 2);
            break;
        case 2:
            digits = QString::number(magnitude, 'e', 2);
            break;
        case 3:
            digits = QString::number(magnitude, 'g', 6);
            break;
        case 4:
            digits = QStringLiteral("00") + QString::number(magnitude, 'f', 1);
            break;
        default:
            digits = QString::number(magnitude, 'E', 0);
            break;
        }
        // Two of eight cases give a minus, one a plus and five no sign. The magnitudes in kPixels
        // are not negative, so the result has one sign at most, which lengthBlocks() relies on
        // when it turns a margin around.
        switch (c_.pick(8)) {
        case 0:
        case 1:
            return u'-' + digits;
        case 2:
            return u'+' + digits;
        default:
            return digits;
        }
    }

    QString cssLength() {
        // 500 pixels in pt are written from 500 / (4 / 3) = 375, so the same bound is met whatever
        // the unit, apart from the rounding in number().
        const Unit& unit = c_.oneOf(kUnits);
        return number(c_.oneOf(kPixels) / unit.pixels) + QString::fromLatin1(unit.name);
    }

    QString htmlLength() {
        // Half of the entries are empty, so about half of the lengths are bare numbers. The pixels
        // are not converted for the others: 100 with a percent sign is 100 percent.
        static const char* const suffixes[] = {"", "", "", "%", "px", "*"};
        const QString value = number(c_.oneOf(kPixels));
        return value + QString::fromLatin1(c_.oneOf(suffixes));
    }

    // These are strings because some fit no number type: 2147483648 is one past the largest 32-bit
    // int, and 1e309 is beyond a double. Others are a fraction's notation or negative where a
    // count is expected.
    QString count() {
        static const char* const counts[] = {"0",   "1",   "2",    "10",   "24",         "25",
                                             "26",  "999", "1000", "1001", "65534",      "65535",
                                             "1e5", "-1",  "-1e9", "3e7",  "2147483648", "1e309"};
        return QString::fromLatin1(c_.oneOf(counts));
    }

    QString declaration() {
        static const char* const lengthNames[] = {
            "margin",       "margin-top",     "margin-bottom",  "margin-left",  "margin-right",
            "padding",      "padding-top",    "padding-bottom", "padding-left", "padding-right",
            "border-width", "width",          "height",         "text-indent",  "letter-spacing",
            "word-spacing", "border-spacing", "font-size",      "line-height",  "min-height"};
        static const char* const layoutWords[] = {"white-space:nowrap",
                                                  "white-space:pre",
                                                  "white-space:pre-wrap",
                                                  "float:left",
                                                  "float:right",
                                                  "page-break-before:always",
                                                  "page-break-after:always",
                                                  "vertical-align:top",
                                                  "text-align:justify",
                                                  "font-size:xx-large",
                                                  "display:block",
                                                  "border-style:solid"};
        QString name, value;
        // Cases 6 to 9 fall to the default, so a plain name with one length comes up in four of
        // ten.
        switch (c_.pick(10)) {
        case 0: {
            name = c_.oneIn(2) ? QStringLiteral("margin") : QStringLiteral("padding");
            QStringList values;
            // Two to four lengths make the shorthand forms, in which one declaration sets the
            // sides to different values.
            for (int i = 0, n = 2 + c_.pick(3); i < n; ++i)
                values << cssLength();
            value = values.join(u' ');
            break;
        }
        case 1: {
            static const char* const heights[] = {"1",    "10",    "100",   "1e6",   "500%",  "1000%",
                                                  "1e9%", "450px", "500px", "501px", "normal"};
            name = QStringLiteral("line-height");
            value = c_.oneIn(2) ? QString::fromLatin1(c_.oneOf(heights)) : cssLength();
            break;
        }
        case 2:
            name = QStringLiteral("font");
            value = QStringLiteral("bold ") + cssLength() + QStringLiteral(" serif");
            break;
        case 3:
            name = c_.oneIn(2) ? QStringLiteral("-qt-block-indent") : QStringLiteral("-qt-list-indent");
            value = count();
            break;
        case 4:
            name = QStringLiteral("border");
            value = cssLength() + QStringLiteral(" solid");
            break;
        case 5:
            // Returned at once: these are whole declarations already, and the changes of the name
            // and the !important below are not applied to them.
            return QString::fromLatin1(c_.oneOf(layoutWords));
        default:
            name = QString::fromLatin1(c_.oneOf(lengthNames));
            value = cssLength();
            break;
        }
        // CSS names ignore case, and \69 is the CSS escape for the letter i, so these spellings
        // mean the same property to a parser that follows CSS. The blank after the escape ends it:
        // width becomes w\69 dth, and without the blank the d would be read as another hex digit.
        if (c_.oneIn(10))
            name = name.toUpper();
        else if (c_.oneIn(16) && name.contains(u'i'))
            name.replace(name.indexOf(u'i'), 1, QStringLiteral("\\69 "));
        if (c_.oneIn(10))
            value += QStringLiteral(" !important");
        return name + u':' + value;
    }

    // One to four declarations, in which a property may occur twice with different values. None of
    // them contains a double quote, so the result can stand inside a style attribute in double
    // quotes, as callers write it.
    QString style() {
        QStringList declarations;
        for (int i = 0, n = 1 + c_.pick(4); i < n; ++i)
            declarations << declaration();
        return declarations.join(u';');
    }

    // Each value stands for elements that share a list of attributes; Block serves paragraphs,
    // divisions, lists and their items alike.
    enum class Tag { Block, Table, Row, Cell, Image, Rule, Font };
    // The span points into static arrays, so it stays valid after the return. A new Tag without a
    // case of its own would end at the last line and get the attributes of a font.
    static std::span<const char* const> attributeNames(Tag tag) {
        static const char* const block[] = {"align", "width"};
        static const char* const table[] = {"width",       "height",      "border",
                                            "cellspacing", "cellpadding", "align"};
        static const char* const row[] = {"height", "valign"};
        static const char* const cell[] = {"width", "height", "colspan", "rowspan", "nowrap", "valign"};
        static const char* const image[] = {"width", "height", "border", "hspace", "vspace", "align"};
        static const char* const rule[] = {"width", "size"};
        static const char* const font[] = {"size", "point-size"};
        switch (tag) {
        case Tag::Block:
            return block;
        case Tag::Table:
            return table;
        case Tag::Row:
            return row;
        case Tag::Cell:
            return cell;
        case Tag::Image:
            return image;
        case Tag::Rule:
            return rule;
        case Tag::Font:
            break;
        }
        return font;
    }

    // The result is empty or begins with a blank, so it can follow a tag's name directly. Up to
    // three names are drawn independently, so an attribute may occur twice in one tag.
    QString attributes(Tag tag) {
        const std::span<const char* const> names = attributeNames(tag);
        QString out;
        for (int i = 0, n = c_.pick(4); i < n; ++i) {
            const QString name = QString::fromLatin1(names[size_t(c_.pick(int(names.size())))]);
            QString value;
            if (name == u"align")
                value = c_.oneIn(2) ? QStringLiteral("left") : QStringLiteral("right");
            else if (name == u"valign")
                value = QStringLiteral("top");
            else if (name == u"nowrap")
                value = QString();
            else if (name == u"colspan" || name == u"rowspan" || name == u"size") {
                // A font's size may be relative, as in +2. The sign is put before whatever count()
                // gives, so doubled signs such as +-1 occur too.
                if (c_.oneIn(3))
                    value = c_.oneIn(2) ? QStringLiteral("+") : QStringLiteral("-");
                value += count();
            } else
                value = htmlLength();
            // An attribute is written without quotes, in single or in double ones. The values hold
            // no blanks, quotes or angle brackets, so the form without quotes stays one attribute;
            // with an empty value, as for nowrap, it is the bare name.
            switch (c_.pick(3)) {
            case 0:
                out += u' ' + name + (value.isEmpty() ? QString() : u'=' + value);
                break;
            case 1:
                out += u' ' + name + QStringLiteral("='") + value + u'\'';
                break;
            default:
                out += u' ' + name + QStringLiteral("=\"") + value + u'"';
                break;
            }
        }
        if (c_.oneIn(2))
            out += QStringLiteral(" style=\"") + style() + u'"';
        return out;
    }

    // ---- Content.
    QString content(int depth) {
        // The first two tests end the recursion: at the deepest level or with the budget spent,
        // words are written and no choice is used for the decision. Otherwise about half of the
        // calls nest another element one level deeper.
        if (depth >= kMaxDepth || budget_ <= 0 || c_.oneIn(2))
            return someWords();
        return element(depth + 1);
    }

    QString element(int depth) {
        // Writers that can hold further elements get the depth to hand on to content(); images(),
        // shortLines() and longText() do not nest and go without. Each adds its own bit to
        // classes_, so a part has the bits of the elements nested in it as well.
        switch (c_.pick(8)) {
        case 0:
            return lengthBlocks(depth);
        case 1:
            return images();
        case 2:
            return narrow(depth);
        case 3:
            return nested(depth);
        case 4:
            return shortLines();
        case 5:
            return longText();
        case 6:
            return richRows(depth);
        default:
            return styleRules(depth);
        }
    }

    // A block of lengths of every kind, repeated; or paragraphs whose negative bottom margins take
    // back what their top margins give.
    QString lengthBlocks(int depth) {
        classes_ |= kLengths;
        static const char* const tags[] = {"p",  "div", "h1", "pre",  "blockquote", "table", "ul",
                                           "ol", "dl",  "hr", "font", "span",       "center"};
        if (c_.oneIn(4)) {
            const QString margin = cssLength();
            // number() may have put a sign in front: -5px turns into 5px, while +5px and 5px both
            // turn into -5px. Top and bottom margins then cancel out, however large they are.
            const QString opposite =
                margin.startsWith(u'-') ? margin.mid(1) : u'-' + margin.mid(margin.startsWith(u'+') ? 1 : 0);
            return repeat(
                QStringLiteral("<p style=\"margin-top:%1; margin-bottom:%2\">").arg(margin, opposite) +
                    someWords() + QStringLiteral("</p>"),
                QStringLiteral("paragraphs of margins %1 and %2").arg(margin, opposite));
        }
        const QString tag = QString::fromLatin1(c_.oneOf(tags));
        QString unit;
        // The cell and the row are left for the parser to close at the end of the table, as HTML
        // allows.
        if (tag == u"table") {
            unit = QStringLiteral("<table") + attributes(Tag::Table);
            unit += QStringLiteral("><tr") + attributes(Tag::Row);
            unit += QStringLiteral("><td") + attributes(Tag::Cell) + u'>';
            unit += content(depth);
            unit += QStringLiteral("</table>");
        } else if (tag == u"ul" || tag == u"ol") {
            unit = u'<' + tag + attributes(Tag::Block);
            unit += QStringLiteral("><li") + attributes(Tag::Block) + u'>';
            unit += content(depth);
            unit += QStringLiteral("</") + tag + u'>';
        } else if (tag == u"dl") {
            unit = QStringLiteral("<dl><dt") + attributes(Tag::Block) + u'>';
            unit += content(depth);
            unit += QStringLiteral("<dd") + attributes(Tag::Block) + u'>';
            unit += content(depth);
            unit += QStringLiteral("</dl>");
        } else if (tag == u"hr") {
            // The only unit here without content, and so without a call of text(); the start mark
            // waits for a later text.
            unit = QStringLiteral("<hr") + attributes(Tag::Rule) + u'>';
        } else {
            unit = u'<' + tag + attributes(tag == u"font" ? Tag::Font : Tag::Block) + u'>';
            unit += content(depth);
            unit += QStringLiteral("</") + tag + u'>';
        }
        return repeat(unit, QStringLiteral("<%1> of lengths, of %2 characters").arg(tag).arg(unit.size()));
    }

    // What changes the page's layout once it is shown (ViewerSteps.h): mostly nothing; the zoom by
    // its three ways in and out, the font, the width, one after the other, around the steps that
    // take a page near the layout's wall past it.
    QStringList steps() {
        static const int notches[] = {1, 4, -4, 12, -2, 30};
        static const int points[] = {4, 7, 16, 24, 48, 72};
        static const int widths[] = {1, 150, 400, 1200, 3000};
        QStringList out;
        for (int i = 0; i < 3; ++i) {
            // Four of the ten cases end the list, so there are none to three steps. When the bytes
            // have run out, pick() returns 0 and no further step is added.
            switch (c_.pick(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
                return out;
            case 4:
                out << QStringLiteral("wheel:%1").arg(c_.oneOf(notches));
                break;
            case 5:
                out << QStringLiteral("keys:%1").arg(c_.oneOf(notches));
                break;
            case 6:
                out << QStringLiteral("zoom:%1").arg(c_.oneOf(notches));
                break;
            case 7:
                out << QStringLiteral("font:%1").arg(c_.oneOf(points));
                break;
            case 8:
                out << QStringLiteral("width:%1").arg(c_.oneOf(widths));
                break;
            default:
                out << (c_.oneIn(2) ? QStringLiteral("widget-font:%1")
                                    : QStringLiteral("application-font:%1"))
                           .arg(c_.oneOf(points));
                break;
            }
        }
        return out;
    }

    // A picture dear to decode for its pixels (SizedPictures.h): of many scans, many frames, many
    // colours, or a header that claims more than its data holds; around the costs the viewer decodes
    // at once, off the window's thread, and not at all.
    QString dearPictureName() {
        static const int scans[] = {10, 100, 1000, 2000, 20000, 100000};
        static const int scanSides[] = {16, 64, 512};
        static const int frames[] = {2, 1000, 100000};
        static const int colours[] = {2, 256, 100000};
        static const int claimed[] = {1, 4000, 6000, 30000, 99999};
        switch (c_.pick(4)) {
        case 0: {
            // The side is chosen before the name is put together because it fills two places,
            // which makes the picture square.
            const int side = c_.oneOf(scanSides);
            return QStringLiteral("scans-%1-%2x%2.jpg").arg(c_.oneOf(scans)).arg(side);
        }
        case 1:
            return QStringLiteral("frames-%1-512x512.gif").arg(c_.oneOf(frames));
        case 2:
            return QStringLiteral("colours-%1-64x64.xpm").arg(c_.oneOf(colours));
        default:
            // The two sides are chosen separately, so the claim ranges from 1x1 to 99999x99999 and
            // includes long strips such as 1x30000.
            return QStringLiteral("claims-%1x%2.png").arg(c_.oneOf(claimed)).arg(c_.oneOf(claimed));
        }
    }

    // The name of a picture: square, one pixel wide, one pixel tall, dear to decode, or one the owner
    // has not.
    QString pictureName() {
        static const int squares[] = {1, 2, 16, 100, 1000, 2000};
        static const int sides[] = {2, 100, 999, 1000, 1001, 9999, 10000, 10001, 50000, 99999};
        switch (c_.pick(5)) {
        case 0:
            return QStringLiteral("%1x%1.png").arg(c_.oneOf(squares));
        case 1:
            return QStringLiteral("1x%1.png").arg(c_.oneOf(sides));
        case 2:
            return QStringLiteral("%1x1.png").arg(c_.oneOf(sides));
        case 3:
            return dearPictureName();
        default:
            return QStringLiteral("missing.png");
        }
    }

    // Like attributes(), this returns nothing or text that begins with a blank, ready to follow
    // the closing quote of the src attribute.
    QString imageSize() {
        switch (c_.pick(7)) {
        case 0:
            return QString();
        case 1:
            return QStringLiteral(" width=") + htmlLength();
        case 2:
            return QStringLiteral(" height=") + htmlLength();
        case 3: {
            // The width is chosen in a statement of its own. C++ leaves open in which order the
            // operands of + are evaluated, so two choices in one such expression could make
            // different pages from the same bytes.
            const QString width = htmlLength();
            return QStringLiteral(" width=\"") + width + QStringLiteral("\" height=\"") + htmlLength() + u'"';
        }
        case 4:
            return QStringLiteral(" style=\"width:") + cssLength() + u'"';
        case 5:
            return QStringLiteral(" style=\"height:") + cssLength() + u'"';
        default:
            return QStringLiteral(" width=\"") + number(c_.oneOf(kPixels)) + QStringLiteral("%\"");
        }
    }

    QString images() {
        classes_ |= kImages;
        const bool distinct = c_.oneIn(3);
        // Chosen even when the names will be distinct, since its length then stands for theirs in
        // the estimate below.
        const QString sameName = pictureName();
        const QString size = imageSize();
        const QString more = c_.oneIn(4) ? attributes(Tag::Image) : QString();
        enum { InParagraph, AmongWords, InCell, EachAParagraph };
        const int where = c_.pick(4);
        const QString open = QStringLiteral("<img src=\"");
        const QString close = u'"' + size + more + u'>';
        // An estimate of what one picture adds, good enough for the budget and for reserve():
        // distinct names may be longer or shorter than sameName. The 7 is the length of the tags
        // that end one paragraph and begin the next.
        const qsizetype unitChars = open.size() + sameName.size() + close.size() +
                                    (where == AmongWords ? 6 : 0) + (where == EachAParagraph ? 7 : 0);
        const int n = times(unitChars);
        QString out;
        out.reserve(unitChars * n + 64);
        out += where == InCell ? QStringLiteral("<table border=1><tr><td>") : QStringLiteral("<p>");
        // Pictures are not text, so the start mark has to be placed here, before the first of
        // them; ShowsItsBeginning() looks at what stands ahead of it.
        out += text(QString());
        // Distinct names, each of a picture of its own, up to the most the viewer asks for and past
        // it; they stay small, since each is made.
        // Or many names of one dear picture.
        const int shapeOfDistinct = distinct ? c_.pick(3) : 0;
        const QString dear = shapeOfDistinct == 2 ? dearPictureName() : QString();
        for (int i = 0; i < n; ++i) {
            // The first paragraph was opened before the loop, so only later pictures end one and
            // begin another.
            if (where == EachAParagraph && i > 0)
                out += QStringLiteral("</p><p>");
            out += open;
            // The sides run from 1000 to 9999 and then start again: picture 9000 has the name of
            // picture 0. With a dear picture the number after ~ is what makes the names differ,
            // and it does not start again.
            if (shapeOfDistinct == 2)
                out += dear + QStringLiteral("~%1").arg(i);
            else if (distinct)
                out += shapeOfDistinct == 0 ? QStringLiteral("1x%1.png").arg(1000 + i % 9000)
                                            : QStringLiteral("%1x1.png").arg(1000 + i % 9000);
            else
                out += sameName;
            out += close;
            if (where == AmongWords)
                out += QStringLiteral(" слово ");
        }
        out += where == InCell ? QStringLiteral("</table>") : QStringLiteral("</p>");
        static const char* const places[] = {"in a paragraph", "among words", "in a cell",
                                             "each a paragraph"};
        // The strings are passed to arg() in one call, which fills their places in a single pass.
        // Passed one by one, a percent sign and digit inside a text such as close could be taken
        // for a place to fill.
        note(QStringLiteral("%1 images of %2%3 %4")
                 .arg(n)
                 .arg(distinct ? QStringLiteral("as many pictures") : sameName, close.left(120),
                      QString::fromLatin1(places[where])));
        return out;
    }

    // Text in a column a few pixels wide: a narrow table, side margins, a narrow cell beside wide
    // ones, deep list indents; the lines as tall as a line may be.
    QString narrow(int depth) {
        classes_ |= kNarrow;
        static const char* const widths[] = {"1", "0", "2", "1%", "-1", "1px", "10", "1e-9"};
        // Most of these are the same margin in different units: 750pt, 62.5em, 10.42in and 26.46cm
        // come to 1000, 1000, 1000.3 and 1000.06 pixels, at or just past the bound of 1,000. 999px
        // lies just below it.
        static const char* const margins[] = {"1000px", "999px", "750pt",  "10.42in",
                                              "62.5em", "1e9px", "26.46cm"};
        static const char* const heights[] = {"",
                                              "",
                                              "line-height:100px",
                                              "line-height:450px",
                                              "line-height:500px",
                                              "line-height:501px",
                                              "line-height:1000%",
                                              "line-height:1e9px"};
        static const int lengths[] = {0, 0, 0, 1, 20, 3999, 4001};
        // These are chosen before the form, whether it uses them or not: the nowrap goes into the
        // first form only, and the note names margins even for a form without any.
        const QString lineHeight = QString::fromLatin1(c_.oneOf(heights));
        const QString width = QString::fromLatin1(c_.oneOf(widths));
        const QString margin = QString::fromLatin1(c_.oneOf(margins));
        const QString nowrap = c_.oneIn(4) ? QStringLiteral(" nowrap") : QString();
        const int wordLength = c_.oneOf(lengths);
        const int wanted = c_.oneOf(kCounts);
        // Each form calls this once, after the markup that stands before it. It spends choices and
        // budget and may place the start mark, so it must not run early or twice. The count is an
        // upper limit, since words() cuts it down to the budget.
        const auto body = [&] {
            return c_.oneIn(5) && depth < kMaxDepth ? element(depth + 1) : words(wanted, wordLength);
        };
        static const char* const forms[] = {
            "a narrow table",           "side margins",    "a narrow cell beside a wide one",
            "narrow tables in margins", "a list's indent", "the last of many columns"};
        const int form = c_.pick(6);
        QString out;
        switch (form) {
        case 0:
            out = QStringLiteral("<table width=\"%1\"%2><tr><td%3 style=\"%4\">")
                      .arg(width, attributes(Tag::Table), nowrap, lineHeight);
            out += body();
            out += QStringLiteral("</table>");
            break;
        case 1:
            out = QStringLiteral("<p style=\"margin-left:%1;margin-right:%1;%2\">").arg(margin, lineHeight);
            out += body();
            out += QStringLiteral("</p>");
            break;
        case 2: {
            out = QStringLiteral("<table><tr><td width=\"%1\" style=\"%2\">").arg(width, lineHeight);
            out += body();
            out += QStringLiteral("<td width=\"100%\">") + someWords() + QStringLiteral("</table>");
            break;
        }
        case 3:
            // The width is used for both tables, so the inner one is narrow within a narrow one,
            // and the margins of the division narrow them further.
            out = QStringLiteral(
                      "<div style=\"margin:0 %1\"><table width=\"%2\"><tr><td><table width=\"%2\"><tr><td "
                      "style=\"%3\">")
                      .arg(margin, width, lineHeight);
            out += body();
            out += QStringLiteral("</table></table></div>");
            break;
        case 4: {
            const QString indent = count();
            out =
                QStringLiteral("<ul style=\"-qt-list-indent:%1\"><li style=\"%2\">").arg(indent, lineHeight);
            out += body();
            out += QStringLiteral("</ul>");
            break;
        }
        default: {
            static const int columns[] = {2, 10, 32, 100, 101, 1000};
            out = QStringLiteral("<table width=\"%1\"><tr>").arg(width);
            const QString column = QStringLiteral("<td>") + text(QStringLiteral("x"));
            // The first column is written by itself so that text() can put the start mark there
            // and not into each column. With the last cell added below, the row has 1 + (columns -
            // 2) + 1 cells; for 2 columns nothing is repeated.
            out += column + QStringLiteral("<td>x").repeated(c_.oneOf(columns) - 2);
            out += QStringLiteral("<td style=\"%1\">").arg(lineHeight);
            out += body();
            out += QStringLiteral("</table>");
            break;
        }
        }
        note(QStringLiteral("%1 (width %2, margins %3, %4): up to %5 words of %6 letters")
                 .arg(QString::fromLatin1(forms[form]), width, margin, lineHeight)
                 .arg(wanted)
                 .arg(wordLength));
        return out;
    }

    // Tables in tables, lists in lists, blocks in blocks, closed or left open, around the depths
    // past which the viewer shows a page as its text.
    QString nested(int depth) {
        classes_ |= kNested;
        QString unit, what;
        switch (c_.pick(4)) {
        case 0: {
            static const int levels[] = {1, 2, 3, 5, 9, 10, 11, 12, 20};
            const int n = c_.oneOf(levels);
            const bool closed = !c_.oneIn(3);
            const bool siblings = c_.oneIn(2);
            // Each level draws attributes of its own, so tables of different widths and borders
            // lie within each other. A level may also have a letter ahead of the next table in its
            // cell.
            for (int i = 0; i < n; ++i) {
                unit += QStringLiteral("<table") + attributes(Tag::Table);
                unit += QStringLiteral("><tr><td") + attributes(Tag::Cell) + u'>';
                if (c_.oneIn(2))
                    unit += text(QStringLiteral("x"));
            }
            unit += content(depth);
            // With siblings, each level that closes first gets a cell beside the nested table and
            // a row below it, so the layout has to fit the deep table in with its neighbours.
            for (int i = 0; i < n && closed; ++i)
                unit += siblings ? QStringLiteral("<td>y</td></tr><tr><td>z</td></tr></table>")
                                 : QStringLiteral("</td></tr></table>");
            what = QStringLiteral("%1 tables nested, %2")
                       .arg(n)
                       .arg(closed ? QStringLiteral("closed") : QStringLiteral("left open"));
            break;
        }
        case 1: {
            static const int levels[] = {1, 2, 5, 10, 25, 26, 63, 64, 65, 100};
            const int n = c_.oneOf(levels);
            const bool closed = c_.oneIn(2);
            for (int i = 0; i < n; ++i)
                unit += (i % 2 ? QStringLiteral("<ol><li>") : QStringLiteral("<ul><li>")) +
                        text(QStringLiteral("x"));
            unit += content(depth);
            // Even levels opened a ul and odd ones an ol, so the closing tags run from the
            // innermost level outwards to match.
            for (int i = n - 1; i >= 0 && closed; --i)
                unit += i % 2 ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
            what = QStringLiteral("%1 lists nested, %2")
                       .arg(n)
                       .arg(closed ? QStringLiteral("closed") : QStringLiteral("left open"));
            break;
        }
        case 2: {
            // List items left open with text-level elements in them: the viewer nests each in the last.
            static const int levels[] = {100, 1000, 1999, 2000, 2001, 4000};
            static const char* const inside[] = {"<font>", "<b>", "<span>", "<i><u>"};
            const int n = c_.oneOf(levels);
            unit = QStringLiteral("<ul>") +
                   (QStringLiteral("<li>") + QString::fromLatin1(c_.oneOf(inside))).repeated(n);
            unit += content(depth);
            const bool closing = c_.oneIn(2);
            // The number of closing tags is drawn separately from the number of items, so there
            // may be far more or far fewer than were opened. They are the same whichever elements
            // were opened, so many of them can close nothing.
            if (closing)
                unit += QStringLiteral("</font></b></span>").repeated(c_.oneOf(levels));
            what = QStringLiteral("%1 list items left open with text-level elements%2")
                       .arg(n)
                       .arg(closing ? QStringLiteral(", then closing tags") : QString());
            break;
        }
        default: {
            static const int levels[] = {10, 63, 64, 65, 100, 1000};
            static const char* const tags[] = {"div", "blockquote", "span", "center"};
            const QString tag = QString::fromLatin1(c_.oneOf(tags));
            const int n = c_.oneOf(levels);
            const bool closed = !c_.oneIn(3);
            // The opening tag is made once and repeated, so the levels share their attributes,
            // unlike those of the nested tables above.
            unit = (u'<' + tag + attributes(Tag::Block) + u'>').repeated(n);
            unit += content(depth);
            if (closed)
                unit += (QStringLiteral("</") + tag + u'>').repeated(n);
            what = QStringLiteral("%1 <%2> nested, %3")
                       .arg(n)
                       .arg(tag, closed ? QStringLiteral("closed") : QStringLiteral("left open"));
            break;
        }
        }
        // When the unit leaves its elements open, each further copy is written inside the one
        // before: 3 copies of 64 open divisions make 192 levels in the markup.
        return repeat(unit, what);
    }

    // A container: a paragraph, a block, preformatted text, a cell, a list item or none.
    struct Container {
        // The closing text ends only the outermost element; a cell, a row or a list item is closed
        // by the parser along with it.
        QString open, close;
        // Tells shortLines() that a plain newline ends a line in here, as it does not elsewhere in
        // HTML.
        bool preformatted = false;
    };
    Container container(const QString& style) {
        const QString attribute = style.isEmpty() ? QString() : QStringLiteral(" style=\"") + style + u'"';
        switch (c_.pick(7)) {
        case 0:
            return {QStringLiteral("<p") + attribute + u'>', QStringLiteral("</p>")};
        case 1:
            return {QStringLiteral("<div") + attribute + u'>', QStringLiteral("</div>")};
        case 2:
            return {QStringLiteral("<pre") + attribute + u'>', QStringLiteral("</pre>"), true};
        case 3:
            return {QStringLiteral("<table border=1><tr><td") + attribute + u'>', QStringLiteral("</table>")};
        case 4:
            return {QStringLiteral("<ul><li") + attribute + u'>', QStringLiteral("</ul>")};
        case 5:
            return {QStringLiteral("<blockquote") + attribute + u'>', QStringLiteral("</blockquote>")};
        // Without a container there is no tag to carry the style, so it is dropped.
        default:
            return {QString(), QString()};
        }
    }

    QString shortLines() {
        classes_ |= kShortLines;
        static const char* const lines[] = {
            "с", "", "ab cd", "<b>с</b>", "12", "<img src=\"16x16.png\">", "<a href=\"#x\">с</a>", "&nbsp;"};
        static const char* const breaks[] = {"<br>", "<br/>", "<BR>", "<br>\n"};
        static const char* const heights[] = {
            "", "", "", "line-height:450px", "line-height:500px", "font-size:200px"};
        // Half of the styles are empty; the others make a line far taller than its text, so that
        // few lines already make a tall page.
        const Container in = container(QString::fromLatin1(c_.oneOf(heights)));
        QString line = QString::fromUtf8(c_.oneOf(lines));
        // A break or newline is added to each line, so even the empty line has a size above zero
        // for times() to divide by.
        line += in.preformatted && c_.oneIn(2) ? QStringLiteral("\n") : QString::fromLatin1(c_.oneOf(breaks));
        const int n = times(line.size(), kLines, std::size(kLines));
        // times() pays for the copies after the first, and nothing has paid for the line itself
        // yet, so the first one is taken off here.
        budget_ -= line.size();
        note(QStringLiteral("%1 lines \"%2\" in %3")
                 .arg(n)
                 .arg(line.trimmed(), in.open.isEmpty() ? QStringLiteral("the page") : in.open));
        // The mark is put in once, ahead of the lines. The lines are not passed through text(), or
        // it would be repeated with them.
        return in.open + text(QString()) + line.repeated(n) + in.close;
    }

    // A paragraph of much text and no line break: around the 16 and 32 KiB the viewer cuts
    // paragraphs at, of short words, of words too long for a line, or of words the layout may not
    // break between.
    QString longText() {
        classes_ |= kLongText;
        static const int chars[] = {16383, 16384, 16385, 32767,  32768,   32769,
                                    65535, 65536, 65537, 100000, 1000000, 4000000};
        static const int lengths[] = {0, 1, 5, 12, 3999, 4000, 4001, 20000};
        static const char* const separators[] = {" ", " ", "&nbsp;", "\u00A0", "-", "&shy;", "<b></b>"};
        const Container in = container(c_.oneIn(3) ? declaration() : QString());
        const int length = c_.oneOf(lengths);
        const QString separator = QString::fromUtf8(c_.oneOf(separators));
        // Words of length 0 are reckoned at 5 letters. 16384 characters of 5-letter words and
        // single blanks give 16384 / 6 = 2730 words, or 16380 characters. Separators count with
        // their markup, so an entity of 6 characters gives 16384 / 11 = 1489 words. The division
        // can give 0, as for words of 20000 letters in 16383 characters, and one word is written
        // then.
        const int wanted = c_.oneOf(chars) / int((length > 0 ? length : 5) + separator.size());
        // words() has passed this through text() already, so the start mark may be in it and in
        // its size. The note tells the real size because a small budget may have cut the text far
        // below the wanted length.
        const QString text = words(std::max(1, wanted), length, separator);
        note(QStringLiteral("%1 characters of words of %2 letters joined by \"%3\" in %4")
                 .arg(text.size())
                 .arg(length)
                 .arg(separator, in.open.isEmpty() ? QStringLiteral("the page") : in.open));
        return in.open + text + in.close;
    }

    // A table whose rows hold many cells, each of much text, long words, many lines, links and
    // images, or a table of its own.
    QString richRows(int depth) {
        classes_ |= kRichRows;
        static const int cellCounts[] = {1, 2, 9, 10, 11, 30, 32, 33, 99, 100, 101, 150, 151, 300};
        static const int rowCounts[] = {1, 2, 10, 100, 149, 150, 151, 1000, 5000};
        static const int wordCounts[] = {1, 2, 10, 30, 100};
        static const int lengths[] = {1, 5, 100, 3990, 3999, 4000, 4001};
        const int cells = c_.oneOf(cellCounts);
        QString cell, what;
        switch (c_.pick(5)) {
        case 0:
        case 1: {
            const int n = c_.oneOf(wordCounts);
            const int length = c_.oneOf(lengths);
            const bool rich = c_.oneIn(2); // bold, a link, an image and a larger font
            cell = words(n, length);
            what = QStringLiteral("%1 words of %2 letters%3")
                       .arg(n)
                       .arg(length)
                       .arg(rich ? QStringLiteral(", rich") : QString());
            if (rich) {
                // The words were made before the markup is put around them, and someWords() comes
                // after, so the texts are written in the order they are read.
                cell =
                    QStringLiteral("<b>") + cell +
                    QStringLiteral("</b> <a href=\"#a\">ссылка</a> <img src=\"16x16.png\"> <font size=+2>");
                cell += someWords() + QStringLiteral("</font>");
            }
            break;
        }
        case 2: {
            static const int lines[] = {10, 100, 400, 401};
            const int n = c_.oneOf(lines);
            cell = text(QStringLiteral("a<br>").repeated(n));
            what = QStringLiteral("%1 lines").arg(n);
            break;
        }
        case 3:
            cell = QStringLiteral("<table border=1><tr><td>") + someWords() + QStringLiteral("<td>y</table>");
            what = QStringLiteral("a table");
            break;
        default:
            cell = content(depth);
            what = QStringLiteral("content");
            break;
        }
        // One cell is made and repeated, so the cells of the table have the same attributes and
        // content.
        const QString cellOpen = QStringLiteral("<td") + attributes(Tag::Cell) + u'>';
        const qsizetype cellChars = cellOpen.size() + cell.size();
        // The cells are fitted into the budget before the rows. With 10000 characters left, cells
        // of 100 and 30 wanted, all 30 fit and 2900 are taken off; a row is then some 3000
        // characters, and the 7100 left hold 2 rows at most.
        const int cellsShown =
            int(std::clamp<qsizetype>(cells, 1, std::max<qsizetype>(1, budget_ / cellChars)));
        budget_ -= cellChars * (cellsShown - 1);
        const QString row =
            QStringLiteral("<tr") + attributes(Tag::Row) + u'>' + (cellOpen + cell).repeated(cellsShown);
        const QString table = QStringLiteral("<table") + attributes(Tag::Table) + u'>';
        // The row is measured with its repeated cells, so wide rows leave room for few of them and
        // the large row counts are reached only by short ones.
        const int rows = times(row.size(), rowCounts, std::size(rowCounts));
        note(QStringLiteral("%1 rows × %2 cells of %3 (%4 characters a cell)")
                 .arg(rows)
                 .arg(cellsShown)
                 .arg(what)
                 .arg(cellChars));
        return table + row.repeated(rows) + QStringLiteral("</table>");
    }

    QString sheet() {
        // The selectors .k, #k and p.k need the class or id k, which styleRules() gives to some of
        // its elements; the others hit elements by their names or hit everything.
        static const char* const selectors[] = {"p",   "td",   "th", "tr",   "table", "img", "li",  "ul",
                                                "div", "span", "*",  "body", ".k",    "#k",  "p.k", "td p",
                                                "a",   "b",    "h2", "pre",  "font",  "br"};
        QString out = QStringLiteral("<style>");
        for (int i = 0, n = 1 + c_.pick(3); i < n; ++i) {
            out += QString::fromLatin1(c_.oneOf(selectors));
            out += u'{' + style() + u'}';
        }
        return out + QStringLiteral("</style>");
    }

    // Style rules, then many elements they hit.
    QString styleRules(int depth) {
        classes_ |= kStyleRules;
        // The rules are made once and stand before the elements; only the elements are repeated.
        const QString rules = sheet();
        note(QStringLiteral("rules %1").arg(rules.left(300)));
        QString unit;
        switch (c_.pick(9)) {
        case 0:
            unit = QStringLiteral("<p class=k id=k>") + content(depth) + QStringLiteral("</p>");
            break;
        case 1:
            unit = QStringLiteral("<table><tr><td class=k>") + content(depth) + QStringLiteral("</table>");
            break;
        case 2:
            unit = QStringLiteral("<div><span>") + someWords() + QStringLiteral("</span></div>");
            break;
        case 3:
            unit = QStringLiteral("<ul><li>") + someWords() + QStringLiteral("</ul>");
            break;
        case 4:
            // This unit has no words, so the picture itself goes through text() to have the start
            // mark ahead of it.
            unit = text(QStringLiteral("<img src=\"16x16.png\" class=k>"));
            break;
        case 5:
            unit = QStringLiteral("<h2>") + someWords() + QStringLiteral("</h2>");
            break;
        case 6:
            unit = QStringLiteral("<pre>") + someWords() + QStringLiteral("</pre>");
            break;
        case 7:
            unit = QStringLiteral("<b>") + someWords() + QStringLiteral("</b><br>");
            break;
        default: {
            // One table of many rows the rules hit.
            const QString row = QStringLiteral("<tr><td class=k>") + someWords() + QStringLiteral("<td>y");
            // Here the row is repeated inside one table, so the repetition below, which would make
            // many tables, is skipped.
            return rules + QStringLiteral("<table>") + repeat(row, QStringLiteral("rows they hit")) +
                   QStringLiteral("</table>");
        }
        }
        return rules + repeat(unit, QStringLiteral("elements they hit, of %1 characters").arg(unit.size()));
    }

    // Choices are taken from front to back. One added, removed or moved in any method changes what
    // the bytes after it mean, so stored bytes then give another page.
    Choices c_;
    // Characters that may still be written; below zero when the last piece did not fit.
    qsizetype budget_ = 0;
    // Holds for the whole page and is not reset between parts, since only the page's first text
    // gets the mark.
    bool started_ = false;
    unsigned classes_ = 0;
    QStringList notes_;
};

} // namespace

// A new writer is made for each call, so nothing carries over from one page to the next. Empty
// choices are allowed; pick() then returns 0 throughout.
GrammarPage WritePage(QByteArrayView choices, qsizetype maxChars) {
    return PageWriter(choices, maxChars).page();
}

namespace {

// The viewer marks places to break in long words with zero-width spaces, which copies leave out.
QString withoutBreakMarks(QString text) {
    // The parameter is a copy, so the caller's string keeps its marks.
    return text.remove(u'\u200B');
}

// Whether text holds only blanks and images.
bool onlyBlanks(QStringView text) {
    // An empty text counts as blank, as std::all_of is true for no characters; that is the usual
    // case of a page that begins with its mark. In Qt's plain text a picture stands as the object
    // replacement character.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isSpace() || c == QChar::ObjectReplacementCharacter; });
}

} // namespace

bool ShowsItsBeginning(const QString& shown) {
    const QString text = withoutBreakMarks(shown);
    // The marks that allow breaks are removed first, since one inside the start mark would hide
    // it. The first occurrence is the one that counts, because a repeated unit repeats the mark.
    const qsizetype at = text.indexOf(QStringView(kPageStart));
    if (at < 0)
        return false;
    // Ahead of the mark there may be blanks and pictures, or the viewer's notice that it shows the
    // page as plain text. The notice must also end with a full stop and stay under 400 characters,
    // so that page content between it and the mark does not pass easily.
    const QStringView before = QStringView(text).left(at).trimmed();
    // The line above a page shown as its text is some 200 characters long.
    return onlyBlanks(before) || (before.startsWith(u"Документ показан как простой текст:") &&
                                  before.size() < 400 && before.endsWith(u'.'));
}

// A long page may be cut, and its end mark is then missing rightly, but only if the viewer says
// so. A page without the mark and without the notice has lost its end silently, and the result is
// false.
bool ShowsItsEndOrSaysItIsCut(const QString& shown) {
    return withoutBreakMarks(shown).contains(QStringView(kPageEnd)) ||
           shown.contains(QStringLiteral("Документ слишком длинный для показа: показано начало"));
}

} // namespace KordoTest
