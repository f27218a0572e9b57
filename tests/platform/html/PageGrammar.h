#pragma once
// A grammar of what a page can say, written out from a stream of choices: lengths of every kind,
// sign and unit; images with and without sizes, of pictures one pixel wide, one pixel tall or
// square; tables and columns narrowed by widths and side margins; nested tables and lists; long
// paragraphs, of short lines or of none; rows of rich cells; style rules that hit many elements.
// Sizes and counts lie around the thresholds the viewer guards at (its bounds of lengths, the
// layout's wall of some 8,000,000 pixels, the parts it cuts paragraphs and tables into, the depths
// it shows as text). The same choices always write the same page, so that a page a run found is
// written again from its choices, and a seed gives its choices.
//
// A page's first text is kPageStart, and its last kPageEnd, so that what the viewer shows of it
// tells whether its beginning and its end were shown.
//
// Pictures are named "WxH.png", or by what makes them dear to decode ("scans-100000-512x512.jpg"):
// the probe and the fuzz target serve a picture of that kind for each (see SizedPictures.h). Once
// shown, a page may be zoomed, its fonts changed or its viewer narrowed or widened: the steps its
// first comment names (ViewerSteps.h), which the probe and the fuzz target take.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace KordoTest {

inline constexpr char16_t kPageStart[] = u"ВНАЧАЛЕ";
inline constexpr char16_t kPageEnd[] = u"ВКОНЦЕ";

// The choices a page is written from: bytes, read a choice at a time (a fuzzer's input). Once they
// run out, every choice is the first.
class Choices {
public:
    explicit Choices(QByteArrayView bytes) : bytes_(bytes) {}
    // A number from 0 to n - 1 (n at most 65,536): one byte, two for n over 256.
    int pick(int n);
    template <class T, size_t N> const T& oneOf(const T (&items)[N]) { return items[pick(int(N))]; }
    // Whether a choice of one in n came out.
    bool oneIn(int n) { return pick(n) == 0; }

private:
    unsigned next();

    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// The choices of a seed: enough bytes for any page, from a fixed generator (splitmix64), the same on
// every machine.
QByteArray ChoicesOfSeed(quint64 seed);

// The kinds of content a page holds.
enum PageClass : unsigned {
    kLengths = 1u << 0,    // blocks of lengths of every kind, repeated
    kImages = 1u << 1,     // images, with and without sizes
    kNarrow = 1u << 2,     // text in a narrow table or between wide side margins
    kNested = 1u << 3,     // nested tables, lists and blocks, closed or left open
    kShortLines = 1u << 4, // a paragraph of many short lines
    kLongText = 1u << 5,   // a paragraph of much text without a line break
    kRichRows = 1u << 6,   // rows of cells of much or rich content
    kStyleRules = 1u << 7, // style rules followed by many elements they hit
    kEveryClass = (1u << 8) - 1,
};
// The names of classes, joined by commas.
QString ClassNames(unsigned classes);

struct GrammarPage {
    QString html;         // beginning with the comment that names its steps, when it has any
    QStringList steps;    // taken once it is shown: zoom, fonts, width (ViewerSteps.h)
    unsigned classes = 0; // PageClass
    // The page's style sheet and its parts, one after the other (the page is the sheet, the parts
    // and a paragraph of its end), each with its classes and a note of what it holds: a part can
    // be shown alone to find which one a finding comes from.
    QString sheet;
    struct Segment {
        QString html;
        unsigned classes = 0;
        QString what;
    };
    std::vector<Segment> parts;
};

// The page choices write, of at most about maxChars characters (the choices pick a smaller size
// too).
GrammarPage WritePage(QByteArrayView choices, qsizetype maxChars);

// Of what the viewer showed of a page, as plain text (line breaks as blanks or not): whether it
// begins with the page's beginning (below the line that says the page is shown as its text, when
// it is), and whether it holds the page's end or the line that says only the beginning is shown.
bool ShowsItsBeginning(const QString& shown);
bool ShowsItsEndOrSaysItIsCut(const QString& shown);

} // namespace KordoTest
