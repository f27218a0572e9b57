// Pages whose lengths or counts would keep the viewer's layout busy for good: each is shown whole,
// with its lengths held to their bounds. The pages are laid out in a probe of their own
// (html-layout-probe), so that a layout that never ends fails the test instead of hanging it.

#include "platform/html/GeometryBounds.h"
#include "platform/html/CanonicalPage.h"
#include "tests/platform/html/ProcessorUse.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

using namespace platform::html;

namespace {

// Both sides go through CanonicalPage, so the expected page need not be written in its canonical
// spelling: border=1 may stay unquoted there. What must hold is that a page over its bounds and
// the same page with the bounds written in come out identical, which also requires that a value at
// its bound passes through unchanged.
TEST(GeometryBounds, LengthsAndCountsBeyondTheirBoundsAreWrittenAsTheBound) {
    // Relative lengths are judged in pixels, by the font size that holds for them: 62em at 200px
    // is 12,400 pixels, over the 1,000 a margin may have, and 11em at 100px is 1,100, so both
    // become 1000px. Spans depend on the table: a rowspan of 100,000 in a table of three rows
    // becomes 3, a colspan of 1,000 stands in a one-row table but becomes 4 over 1,001 rows. With
    // three wide colspans in one row the first takes 5 and the later two are left with 1.
    const struct {
        const char* name;
        QString html, expected;
    } cases[] = {
        {"cell spacing", "<table cellspacing=\"1000000000\"><tr><td>a<td>b</table>",
         "<table cellspacing=\"300\"><tr><td>a<td>b</table>"},
        {"cell padding with an exponent, unquoted", "<table cellpadding=3e7 border=1>",
         "<table cellpadding=\"300\" border=1>"},
        {"a negative border", "<table border='-1e9'>", "<table border=\"0\">"},
        {"a width in percent", "<table width=\"1e9%\">", "<table width=\"100%\">"},
        {"an image's size", "<img src=x.png width=99999999999999999999 height=5e4>",
         "<img src=x.png width=\"10000\" height=\"10000\">"},
        {"the size of a font", "<font size=\"+1000000\">", "<font size=\"7\">"},
        {"a margin in em of the font size beside it", "<p style=\"font-size:200px; margin-top:62em\">a",
         "<p style=\"font-size:200px; margin-top:1000px\">a"},
        {"a margin in ex of a font of the largest size", "<p style=\"font:bold 200px serif; margin:12ex\">a",
         "<p style=\"font:bold 200px serif; margin:1000px\">a"},
        {"a margin in em of the last of two font sizes, which the viewer takes",
         "<p style=\"font-size:10px; font-size:200px; margin-top:62em\">a",
         "<p style=\"font-size:10px; font-size:200px; margin-top:1000px\">a"},
        {"a margin in ex of a font shorthand after a font size",
         "<p style=\"font-size:10px; font:bold 200px serif; margin:12ex\">a",
         "<p style=\"font-size:10px; font:bold 200px serif; margin:1000px\">a"},
        {"an em in a style element, of its rule's font size",
         "<style>p{font-size:100px;text-indent:11em}</style>",
         "<style>p{font-size:100px;text-indent:1000px}</style>"},
        {"a rowspan, to the table's end", "<table><tr><td rowspan=100000>a<tr><td>b<tr><td>c</table>",
         "<table><tr><td rowspan=\"3\">a<tr><td>b<tr><td>c</table>"},
        {"a rowspan outside any table", "<td rowspan=100000>", "<td rowspan=\"65534\">"},
        {"rowspans that push the cells below to the right",
         "<table>" + QString("<tr><td rowspan=65534>x<td>y").repeated(400) + "</table>",
         "<table>" + QString("<tr><td rowspan=\"1\">x<td>y").repeated(400) + "</table>"},
        {"a negative colspan", "<table><tr><td colspan=-100000>a</table>",
         "<table><tr><td colspan=\"1\">a</table>"},
        {"a colspan past a short table's columns", "<table><tr><td colspan=100000>a</table>",
         "<table><tr><td colspan=\"1000\">a</table>"},
        {"a colspan over a long table's rows",
         "<table><tr><td colspan=\"1000\">a" + QString("<tr><td>b").repeated(1000) + "</table>",
         "<table><tr><td colspan=\"4\">a" + QString("<tr><td>b").repeated(1000) + "</table>"},
        {"colspans of one row share the columns",
         "<table><tr><td colspan=900>a<td colspan=900>b<td colspan=900>c" +
             QString("<tr><td>d").repeated(999) + "</table>",
         "<table><tr><td colspan=\"5\">a<td colspan=\"1\">b<td colspan=\"1\">c" +
             QString("<tr><td>d").repeated(999) + "</table>"},
        {"a colspan outside any table", "<td colspan=5000>", "<td colspan=\"1000\">"},
        {"a padding in a style", "<td style=\"padding:1000000000px\">", "<td style=\"padding:300px\">"},
        {"a margin in another unit", "<table style='margin: 0 1e9pt; color: red'>",
         "<table style=\"margin: 0 1000px; color: red\">"},
        {"a negative margin", "<p style=\"margin-left:-20000000px\">", "<p style=\"margin-left:-1000px\">"},
        {"font size, line height, indents",
         "<p style=\"font-size:1e6pt; line-height:1000000000%; text-indent:1e9px; -qt-block-indent:100000\">",
         "<p style=\"font-size:200px; line-height:1000%; text-indent:1000px; -qt-block-indent:25\">"},
        {"a bare line height", "<p style=\"line-height:1000\">", "<p style=\"line-height:10\">"},
        {"borders and spacing", "<td style=\"border:1e9px solid #1000000000; letter-spacing:5e8px\">",
         "<td style=\"border:300px solid #1000000000; letter-spacing:300px\">"},
        {"negative spacing, padding and borders, but not between letters",
         "<table cellspacing=-1E+04 border='-3.00e+38' cellpadding=-1 width=-5><tr>"
         "<td style=\"padding:1px -5pt -1e400px -0; border:-2px solid; letter-spacing:-2px\">",
         "<table cellspacing=\"0\" border=\"0\" cellpadding=\"0\" width=-5><tr>"
         "<td style=\"padding:1px 0 0 -0; border:0 solid; letter-spacing:-2px\">"},
        // A quote in a selector opens no string over the rules after it.
        {"a quote in a selector", "<style>a[title=\"'\"] { color: red } p { margin: 1e9px }</style>",
         "<style>a[title=\"'\"] { color: red } p { margin: 1000px }</style>"},
        {"a style element", "<style>td { padding: 1000000000px } p:first-child{margin:1e9px}</style><td>",
         "<style>td { padding: 300px } p:first-child{margin:1000px}</style><td>"},
        {"a number too large for a double", "<td width=1" + QString(400, u'0') + ">", "<td width=\"10000\">"},
        {"a number written on past its unit", "<p style=\"font-size:1e912.0pt\">",
         "<p style=\"font-size:1000\">"},
        {"a negative line height, which browsers leave", "<p style=\"line-height:-199; line-height:-2px\">",
         "<p style=\"line-height:normal; line-height:normal\">"},
        // Font sizes Qt reads, points and whole pixels, of a few pixels at least; any other it leaves.
        {"fonts too small to read",
         "<p style=\"font-size:1px\">a<p style=\"font-size:0.1pt\">b<p style=\"font:bold 2px serif\">c",
         "<p style=\"font-size:4px\">a<p style=\"font-size:4px\">b<p style=\"font:bold 4px serif\">c"},
        {"small fonts Qt reads as they are, or leaves",
         "<p style=\"font-size:4px\">a<p style=\"font-size:3pt\">b<p style=\"font-size:0.5px\">c"
         "<p style=\"font-size:0px\">d<p style=\"font-size:0.1em\">e",
         "<p style=\"font-size:4px\">a<p style=\"font-size:3pt\">b<p style=\"font-size:0.5px\">c"
         "<p style=\"font-size:0px\">d<p style=\"font-size:0.1em\">e"},
    };
    // The page is read as the page with the bounds written in its place.
    for (const auto& c : cases)
        EXPECT_EQ(CanonicalPage(c.html), CanonicalPage(c.expected)) << c.name;
}

// Each style property the viewer keeps, with the bound of its lengths in pixels (0: left as
// written). Keeping one more property is a row here and a row of kKeptStyleProperties (GeometryBounds.h).
TEST(GeometryBounds, EachKeptStylePropertyHoldsItsLengthsToItsBound) {
    // The bound is a plain number here, written with px in the test whatever it counts: for the
    // two indent properties it is a number of steps, not pixels. The border and outline names
    // share the spacing bound, also those that take a colour or a style, such as border-color, so
    // a length written there is expected to be held as well.
    const struct {
        const char* name;
        double bound;
    } properties[] = {
        {"-qt-block-indent", kMaxIndentSteps},
        {"-qt-fg-texture-cachekey", 0},
        {"-qt-line-height-type", 0},
        {"-qt-list-indent", kMaxIndentSteps},
        {"-qt-list-number-prefix", 0},
        {"-qt-list-number-suffix", 0},
        {"-qt-paragraph-type", 0},
        {"-qt-style-features", 0},
        {"-qt-table-type", 0},
        {"-qt-user-state", 0},
        {"background", 0},
        {"background-attachment", 0},
        {"background-clip", 0},
        {"background-color", 0},
        {"background-image", 0},
        {"background-origin", 0},
        {"background-position", 0},
        {"background-repeat", 0},
        {"border", kMaxSpacingPx},
        {"border-bottom", kMaxSpacingPx},
        {"border-bottom-color", kMaxSpacingPx},
        {"border-bottom-left-radius", kMaxSpacingPx},
        {"border-bottom-right-radius", kMaxSpacingPx},
        {"border-bottom-style", kMaxSpacingPx},
        {"border-bottom-width", kMaxSpacingPx},
        {"border-collapse", kMaxSpacingPx},
        {"border-color", kMaxSpacingPx},
        {"border-left", kMaxSpacingPx},
        {"border-left-color", kMaxSpacingPx},
        {"border-left-style", kMaxSpacingPx},
        {"border-left-width", kMaxSpacingPx},
        {"border-radius", kMaxSpacingPx},
        {"border-right", kMaxSpacingPx},
        {"border-right-color", kMaxSpacingPx},
        {"border-right-style", kMaxSpacingPx},
        {"border-right-width", kMaxSpacingPx},
        {"border-style", kMaxSpacingPx},
        {"border-top", kMaxSpacingPx},
        {"border-top-color", kMaxSpacingPx},
        {"border-top-left-radius", kMaxSpacingPx},
        {"border-top-right-radius", kMaxSpacingPx},
        {"border-top-style", kMaxSpacingPx},
        {"border-top-width", kMaxSpacingPx},
        {"border-width", kMaxSpacingPx},
        {"color", 0},
        {"float", 0},
        {"font", kMaxFontPx},
        {"font-family", 0},
        {"font-kerning", 0},
        {"font-size", kMaxFontPx},
        {"font-style", 0},
        {"font-variant", 0},
        {"font-weight", 0},
        {"height", kMaxSizePx},
        {"letter-spacing", kMaxSpacingPx},
        {"line-height", kMaxLineHeightPx},
        {"list-style", 0},
        {"list-style-type", 0},
        {"margin", kMaxMarginPx},
        {"margin-bottom", kMaxMarginPx},
        {"margin-left", kMaxMarginPx},
        {"margin-right", kMaxMarginPx},
        {"margin-top", kMaxMarginPx},
        {"max-height", kMaxSizePx},
        {"max-width", kMaxSizePx},
        {"min-height", kMaxSizePx},
        {"min-width", kMaxSizePx},
        {"outline", kMaxSpacingPx},
        {"padding", kMaxSpacingPx},
        {"padding-bottom", kMaxSpacingPx},
        {"padding-left", kMaxSpacingPx},
        {"padding-right", kMaxSpacingPx},
        {"padding-top", kMaxSpacingPx},
        {"page-break-after", 0},
        {"page-break-before", 0},
        {"text-align", 0},
        {"text-decoration", 0},
        {"text-indent", kMaxMarginPx},
        {"text-transform", 0},
        {"text-underline-style", 0},
        {"vertical-align", 0},
        {"white-space", 0},
        {"width", kMaxSizePx},
        {"word-spacing", kMaxSpacingPx},
    };
    // Equal counts alone would let a misspelt or repeated name stand in for a missing one. The
    // loop below catches a misspelt name, since it needs that name to come out in the canonical
    // page; a name written twice is not noticed, so look for duplicates when adding a row.
    ASSERT_EQ(std::size(properties), std::size(kKeptStyleProperties)) << "a row for each kept property";
    for (const auto& p : properties) {
        SCOPED_TRACE(p.name);
        const QString name = QString::fromLatin1(p.name);
        // QString::number writes a double with six significant digits, so a bound of 300 gives
        // "300px" and 10000 gives "10000px"; a bound of a million or more would come out with an
        // exponent and would have to be formatted another way here. A bound of 0 expects the
        // length back exactly as it was written, 1e9px.
        const QString value = p.bound > 0 ? QString::number(p.bound) + "px" : QStringLiteral("1e9px");
        // The name goes in as upper case and is expected back in lower case, so the test also
        // fails if the bound is looked up by the name as written. The expected text has a blank
        // after the colon that the page does not have: this is the canonical spelling of a
        // declaration.
        const QString page = "<p style=\"" + name.toUpper() + ":1e9px\">";
        EXPECT_EQ(CanonicalPage(page), "<p style=\"" + name + ": " + value + "\">");
    }
}

TEST(GeometryBounds, PagesWithinTheBoundsAreLeftAsTheyAre) {
    // Here read is compared as it stands, without going through CanonicalPage, so this table fixes
    // the exact canonical spelling: attributes in double quotes, a blank after each colon of a
    // style attribute, one rule of a style element to a line, the contents of comments and scripts
    // gone. The numbers themselves must not change. For example, 60em at a font of 10px is 600
    // pixels, under the 1,000 of a margin, and so keeps its unit. A change of spelling in
    // CanonicalPage has to be followed here.
    const struct {
        QString page, read;
    } pages[] = {
        // As a word processor writes a page.
        {"<p class=MsoNormal style='margin-left:354.0pt;text-indent:-35.4pt;line-height:150%;"
         "font-size:14.0pt;font-family:\"Times New Roman\",serif'>Подпись</p>",
         "<p class=\"MsoNormal\" style=\"margin-left: 354.0pt; text-indent: -35.4pt; line-height: 150%; "
         "font-size: 14.0pt; font-family: 'Times New Roman',serif\">Подпись</p>"},
        {"<table border=1 cellspacing=0 cellpadding=5 width=\"100%\" style='border-collapse:collapse'>"
         "<tr><th colspan=3>Заголовок<tr><td rowspan=2 width=200>a<td>b<td>c<tr><td>d<td height=40>e</table>",
         "<table border=\"1\" cellspacing=\"0\" cellpadding=\"5\" width=\"100%\" style=\"border-collapse: "
         "collapse\"><tr><th colspan=\"3\">Заголовок<tr><td rowspan=\"2\" width=\"200\">a<td>b<td>c<tr><td>d"
         "<td height=\"40\">e</table>"},
        {"<style>body { margin: 8px } td.x { padding: 4px 8px } h1 { font-size: 2em }</style><h1>Акт</h1>",
         "<style>body { margin: 8px }\ntd.x { padding: 4px 8px }\nh1 { font-size: 2em "
         "}\n</style><h1>Акт</h1>"},
        {"<p style=\"font-size:10px; margin-left:60em\">an em of a small font</p><p "
         "style=\"margin:40em\">b</p>",
         "<p style=\"font-size: 10px; margin-left: 60em\">an em of a small font</p><p style=\"margin: "
         "40em\">b</p>"},
        {"<hr width=\"50%\" size=2><img src=\"logo.png\" width=120 height=60><font size=-1>мелко</font>",
         "<hr width=\"50%\" size=\"2\"><img src=\"logo.png\" width=\"120\" height=\"60\"><font "
         "size=\"-1\">мелко</font>"},
        // Numbers that are no lengths stay as written.
        {"<p style=\"color:#123456; font-family:'Font 1000000000'\">1000000000 сум</p><td colspan=1e5>",
         "<p style=\"color: #123456; font-family: 'Font 1000000000'\">1000000000 сум</p><td "
         "colspan=\"1e5\">"},
        {"<!-- <table cellspacing=1000000000> --><script>var w = 1e9;</script>", "<!---->"},
    };
    for (const auto& p : pages)
        EXPECT_EQ(CanonicalPage(p.page), p.read);
}

// Pages laid out by the probe, each ended by a line of one form feed.
struct ProbeRun {
    // Set when the probe ended by itself, whatever its exit code; a crash also counts as finished.
    // Check exitCode as well before relying on what was shown.
    bool finished = false;
    // Stays at -1 for a probe that crashed or was stopped, so that a comparison with 0 or 2 fails
    // for it.
    int exitCode = -1;
    // One line of output for each page, so the index is the page's index in what was given to the
    // probe. With --blocks each line begins with a time and a tab, which shownAfterTheFirst splits
    // off.
    QStringList shown; // the plain text of each page shown, in order
    // The probe's standard error. Besides messages it carries the figures of --print, which the
    // print test reads from here.
    QString errors;
    std::string stopped; // why the probe was stopped, when it was
};

// The probe is stopped once its processor time passes mostProcessorMs, or when it makes no progress.
ProbeRun runProbe(const QStringList& pages, int mostProcessorMs, const QStringList& options = {}) {
    // The checks in this function are EXPECT and not ASSERT, because GoogleTest's ASSERT macros
    // can be used only in functions that return void. A folder or file that could not be made is
    // thus reported, and the probe is started all the same.
    ProbeRun run;
    // The folder and the pages file are deleted when dir is destroyed, so dir has to live until
    // the probe has ended. It does, since the wait below comes before the return.
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("pages.html")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The form feed stands on a line of its own, after the page and a line break. A page given to
    // this function must not hold such a line itself: it would be read as two pages, and the
    // indexes of the pages after it would shift.
    for (const QString& page : pages)
        file.write((page + QStringLiteral("\n\f\n")).toUtf8());
    // Closing writes out what QFile still holds in its buffer. Without it the probe, started next,
    // could read a file cut short.
    file.close();
    QProcess probe;
    // The inherited environment is kept and one variable added to it, so that the probe still
    // finds its libraries and needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), options + QStringList{file.fileName()});
    run.stopped = KordoTest::WaitWhileItWorks(probe, mostProcessorMs);
    run.finished = run.stopped.empty();
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned into -1
    // here instead of being mistaken for some code of the probe.
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    // The output ends with a line break, which would otherwise add an empty last entry, and
    // shown.size() must be the number of pages shown. The price is that a page printed as an empty
    // line would be dropped and would shift the ones after it, so give each page some text.
    run.shown = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromLocal8Bit(probe.readAllStandardError());
    return run;
}

// A page's own file, without the line that ends a page, is shown as one page; a file that holds no
// page is refused rather than passed over as shown.
TEST(LayoutProbe, APagesOwnFileIsShownAndAFileWithoutPagesIsRefused) {
    // These files are written byte for byte and not by runProbe, which ends each page with a form
    // feed and so could not make a file without one. The third case holds one more line break
    // after the last form feed and must still give two pages, not a third, empty one.
    const struct {
        const char* name;
        QByteArray bytes;
        int exitCode;
        QStringList shown;
    } cases[] = {
        {"a page's own file", "<p>одна страница</p>\n", 0, {"одна страница"}},
        {"pages, the last without its end", "<p>первая</p>\n\f\n<p>вторая</p>", 0, {"первая", "вторая"}},
        {"pages, each ended", "<p>первая</p>\n\f\n<p>вторая</p>\n\f\n\n", 0, {"первая", "вторая"}},
        {"blanks only", " \n\n", 2, {}},
        {"empty", "", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("page.html")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), {file.fileName()});
        const std::string stopped = KordoTest::WaitWhileItWorks(probe, 60'000);
        // A probe that was stopped has no exit code to compare, so the test ends here and leaves
        // out the remaining cases.
        ASSERT_TRUE(stopped.empty()) << stopped;
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), c.exitCode);
        // For a refused file the expected list is empty, so the probe must print nothing to its
        // standard output as well as exit with 2. Blanks around each page's text are trimmed
        // below, since the cases are about which pages are shown and not about their spacing.
        QStringList shown = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : shown)
            line = line.trimmed();
        EXPECT_EQ(shown, c.shown);
    }
}

// With --print-sheets a page of more sheets is previewed and printed to that sheet and said to have
// more; a shorter page is printed whole.
TEST(LayoutProbe, PrintsALongPageToTheSheetsItIsAskedFor) {
    // The page has to be longer than the 12 sheets asked for, or the words "of more" would be
    // missing from its figures. 3,000 paragraphs leave a wide margin: to fit, a sheet would have
    // to hold 250 of them.
    QString longPage;
    for (int i = 0; i < 3000; ++i)
        longPage += QStringLiteral("<p>Абзац %1 длинного документа для печати.</p>").arg(i);
    const ProbeRun run =
        runProbe({QStringLiteral("<p>один лист</p>"), longPage}, 120'000,
                 {QStringLiteral("--print"), QStringLiteral("--print-sheets"), QStringLiteral("12")});
    ASSERT_TRUE(run.finished) << run.stopped;
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The three groups are the page's index, the number of sheets and, when the page was cut, the
    // words " of more". The multiline option lets ^ match at the start of each line of the errors,
    // not just at the start of the text. The index is a single digit, so an eleventh page would
    // not be matched.
    static const QRegularExpression figures(QStringLiteral("^print: page (\\d): longest block [0-9.]+ ms; "
                                                           "(\\d+) sheets( of more)?;"),
                                            QRegularExpression::MultilineOption);
    QStringList printed;
    // Each match becomes one short string. The page cut at 12 sheets gives "1:12 of more"; for the
    // short page the third group took no part in the match, so its text is empty and the string is
    // just "0:1". A page without figures, or figures printed twice, changes the list and fails the
    // comparison.
    for (auto it = figures.globalMatch(run.errors); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        printed << m.captured(1) + u':' + m.captured(2) + m.captured(3);
    }
    EXPECT_EQ(printed, (QStringList{QStringLiteral("0:1"), QStringLiteral("1:12 of more")}))
        << run.errors.toStdString();
}

// What the probe showed of each page after the first (which sets the program up): the longest
// block of the window's thread in ms, and the text. A page never shown fails the test.
struct Shown {
    // False for a page without a usable line of output. The failure has been recorded by then, so
    // callers just skip the page, whose other fields say nothing.
    bool shown = false;
    // Stays 0 for a page not shown, which would pass a check for an upper limit: look at shown
    // first.
    double blockMs = 0;
    QString text;
};
// Here pages is the number of pages without the one that sets the program up. That page has the
// first line of the output, so page i is read from line i + 1, and the result has an entry for
// each page asked for even when the probe stopped early. The run must have used --blocks, or no
// line has its time.
std::vector<Shown> shownAfterTheFirst(const ProbeRun& run, qsizetype pages) {
    EXPECT_TRUE(run.finished) << run.stopped;
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    std::vector<Shown> out(static_cast<size_t>(pages));
    for (qsizetype i = 0; i < pages; ++i) {
        // Lines are printed in the order of the pages, so when exactly i + 1 lines came, page i is
        // the one the probe was busy with as it ended, and the message says so. With four lines,
        // for example, the first is the set-up, pages 0 to 2 were shown, page 3 did not end, and
        // page 4 onwards were not reached.
        if (i + 1 >= run.shown.size()) {
            ADD_FAILURE() << "page " << i << " never shown"
                          << (i + 1 == run.shown.size() ? ": its layout did not end" : "");
            continue;
        }
        const QString& line = run.shown[i + 1];
        // A line such as "12.5", a tab and "начало" gives a block of 12.5 ms and the text
        // "начало". Without a tab, or with nothing before it, the check fails and the page is
        // marked as not shown, so that callers do not judge a time that was not there.
        const qsizetype tab = line.indexOf(u'\t');
        EXPECT_GT(tab, 0) << "no time of the window's thread";
        out[size_t(i)] = {tab > 0, line.left(tab).toDouble(), line.mid(tab + 1)};
    }
    return out;
}

// The pages' blocks, each the lesser of shown's and that of a second showing when one is over
// boundMs: a busy machine shares the processor's core and caches with the window's thread, which
// then takes longer for the same work once, not twice.
void lesserOfTwo(std::vector<Shown>& shown, const std::function<std::vector<Shown>()>& show, double boundMs) {
    // The second showing costs as much as the first, so it is made just when some page is over the
    // limit. With a limit of 100, blocks of 130 and then 80 ms count as 80 and pass, while 130 and
    // then 120 count as 120 and still fail in the caller.
    if (std::none_of(shown.begin(), shown.end(), [&](const Shown& page) { return page.blockMs > boundMs; }))
        return;
    const std::vector<Shown> again = show();
    // Only the times are taken from the second showing; the texts stay those of the first. A page
    // missing from the second showing must be left out, because its default time of 0 would win as
    // the lesser and hide a real block.
    for (size_t i = 0; i < shown.size() && i < again.size(); ++i)
        if (again[i].shown)
            shown[i].blockMs = std::min(shown[i].blockMs, again[i].blockMs);
}

// What the probe showed of pages (each with its html), shown after a first page that sets the
// program up.
template <typename Page, size_t N>
std::vector<Shown> shownAfterASetUp(const Page (&pages)[N], int mostProcessorMs, const QStringList& options) {
    // The number of pages is taken from the array's type, so it cannot differ from the pages sent
    // to the probe. Page may be an unnamed struct local to a test, as long as it has a member html
    // that can go into a QStringList.
    QStringList htmls = {"<p>a b</p>"};
    for (const Page& p : pages)
        htmls << p.html;
    return shownAfterTheFirst(runProbe(htmls, mostProcessorMs, options), qsizetype(N));
}

// Rows and cells are left open, as HTML allows: two rows of "<td>a" give "<tr><td>a<tr><td>a". The
// caller writes the table's own tags, and can so put other rows before and after these.
QString rows(int n, const QString& cells) {
    QString html;
    for (int i = 0; i < n; ++i)
        html += QStringLiteral("<tr>") + cells;
    return html;
}

TEST(HostilePages, EachIsShownWhole) {
    const struct {
        const char* name;
        QString html;
        QStringList words; // the page's text, all shown
    } pages[] = {
        {"cell spacing", "<table cellspacing=\"1000000000\"><tr><td>a<td>b</table>", {"a", "b"}},
        {"cell padding", "<table cellpadding=\"30000000\"><tr><td>a<td>b</table>", {"a", "b"}},
        {"cell padding with an exponent",
         "<table cellpadding=3e7 border=1><tr><td>a<td>b</table>",
         {"a", "b"}},
        {"a border", "<table border=\"1000000000\"><tr><td>a<td>b</table>", {"a", "b"}},
        {"a cell's padding", "<table><tr><td style=\"padding:1000000000px\">a<td>b</table>", {"a", "b"}},
        {"a table's margin", "<table style=\"margin:1000000000px\"><tr><td>a<td>b</table>", {"a", "b"}},
        {"a padding by a style element",
         "<style>td{padding:1000000000px}</style><table><tr><td>a<td>b</table>",
         {"a", "b"}},
        {"a spacing by references",
         "<table cellspacing=\"&#49;000000000\"><tr><td>a<td>b</table>",
         {"a", "b"}},
        {"widths", "<table width=1000000000><tr><td width=\"1e9\">a<td width=\"1e9%\">b</table>", {"a", "b"}},
        {"a paragraph's margins and indent",
         "<p style=\"margin:1000000000px; text-indent:1000000000px\">абзац</p><p "
         "style=\"margin-left:-1e9px\">ещё</p>",
         {"абзац", "ещё"}},
        {"indents",
         "<p style=\"-qt-block-indent:100000000\">отступ</p><ul style=\"-qt-list-indent:100000000\">"
         "<li>пункт</ul>",
         {"отступ", "пункт"}},
        {"a font size and line height",
         "<p style=\"font-size:1000000000px; line-height:1000000000px\">крупно</p><font "
         "size=1000000>ещё</font>",
         {"крупно", "ещё"}},
        {"an image", "<p>до<img src=\"x.png\" width=1000000000 height=1000000000>после", {"до", "после"}},
        {"a colspan over 5000 rows",
         "<table border=1><tr><td colspan=\"100000\">начало" + rows(5000, "<td>строка") +
             "<tr><td>конец</table>",
         {"начало", "строка", "конец"}},
        {"a rowspan and a colspan over 5000 rows",
         "<table border=1><tr><td rowspan=\"100000\" colspan=\"100000\">начало<td>x" +
             rows(5000, "<td>строка") + "<tr><td>конец</table>",
         {"начало", "строка", "конец"}},
        {"a colspan in two rows",
         "<table border=1><tr><td colspan=\"100000\">a<tr><td>b</table>",
         {"a", "b"}},
        {"spans in a wide table",
         "<table border=1>" + rows(1, QStringLiteral("<td rowspan=3>я").repeated(1000)) +
             rows(30, "<td colspan=1000>строка") + "<tr><td>конец</table>",
         {"я", "строка", "конец"}},
    };
    // No page is put in front to set the program up, as the time of the window's thread is not
    // measured here. Without --blocks the lines carry no time either, so line i is the plain text
    // of page i.
    QStringList htmls;
    for (const auto& p : pages)
        htmls << p.html;
    // Each page takes well under a second once bounded; one left unbounded never ends.
    const ProbeRun run = runProbe(htmls, 120000);
    EXPECT_TRUE(run.finished) << run.stopped;
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // All pages go through one probe, so one that does not end also keeps those after it from
    // being shown. The first missing index names the culprit, and the rest are reported as never
    // shown without that remark.
    for (qsizetype i = 0; i < std::ssize(pages); ++i) {
        SCOPED_TRACE(pages[i].name);
        if (i >= run.shown.size()) {
            ADD_FAILURE() << "never shown" << (i == run.shown.size() ? ": its layout did not end" : "");
            continue;
        }
        // A word has to appear once, wherever it is: of the 5,000 rows that say "строка" one is
        // enough. It is the word after the long part, such as "конец", that shows the layout got
        // to the page's end.
        for (const QString& word : pages[i].words)
            EXPECT_TRUE(run.shown[i].contains(word)) << word.toStdString();
    }
}

// Pages whose every length is within its bound, or is written so that a reader who takes names as
// written sees none, shown with the window's thread never busy for more than 0.1 s of its own
// processor time at a stretch. The tall ones add up past the height the layout places text at.
TEST(HostilePages, EscapedNamesAndTallPagesNeverHoldTheWindow) {
    // Puts the declaration on the first of two cells. The Latin letters a and b are what the check
    // at the end looks for, so a page made by this or by sheet needs no text of its own.
    const auto styled = [](const QString& declaration) {
        return "<table><tr><td style=\"" + declaration + "\">a<td>b</table>";
    };
    const auto sheet = [](const QString& rule) {
        return "<style>" + rule + "</style><table><tr><td>a<td>b</table><p>b</p>";
    };
    // In CSS a backslash and up to six hexadecimal digits stand for a character, and one blank
    // after them belongs to the escape: padd\69ng and padd\69 ng are both padding, and 1\30
    // 00000000px is this same length. A backslash before a letter that is no such digit stands for
    // the letter itself, as in \padding.
    const QString huge = "1000000000px";
    // The tall pages keep each length within its bound and pass the limit by their number: 1,500
    // images of 10,000 pixels make 15,000,000, and 60,000 lines of 450 make 27,000,000. In the
    // last one, 15,000 rows with 300 pixels of padding above and below make 9,000,000 before their
    // text is counted.
    const struct {
        const char* name;
        QString html;
    } pages[] = {
        {"an escape", styled("padd\\69ng:" + huge)},
        {"an escape ended by a blank", styled("padd\\69 ng:" + huge)},
        {"an escape of six digits", styled("padd\\000069ng:" + huge)},
        {"an escaped plain letter", styled("\\padding:" + huge)},
        {"upper case", styled("PADDING:1000000000PX")},
        {"an upper-case escape", styled("PADD\\49NG:" + huge)},
        {"an escape in the value", styled("padding:1\\30 00000000px")},
        {"a comment in the value", styled("padding:/**/" + huge)},
        {"a comment before the colon", styled("padding/* x */:" + huge)},
        {"important", styled("padding:" + huge + "!important")},
        {"a reference", styled("padd&#x69;ng:" + huge)},
        {"a style element's escape", sheet("td{padd\\69ng:" + huge + "}")},
        {"a style element's upper case", sheet("TD{PADDING:" + huge + "}")},
        {"a style element's comment", sheet("td{padding:/**/" + huge + "}")},
        {"a margin", "<p style=\"m\\61rgin:" + huge + "\">a</p><p>b</p>"},
        {"a line height", "<p style=\"line-he\\69ght:" + huge + "\">a</p><p>b</p>"},
        {"a font size", "<p style=\"font-s\\69ze:" + huge + "\">a</p><p>b</p>"},
        {"an indent", "<p style=\"text-\\69ndent:" + huge + "\">a</p><p>b</p>"},
        {"a width", "<table style=\"w\\69dth:" + huge + "\"><tr><td>a<td>b</table>"},
        {"a border", styled("b\\6frder:" + huge + " solid")},
        {"1,500 images 10,000 pixels tall",
         QString("<p><img src=\"x.png\" height=10000>a</p>").repeated(1500) + "<p>b</p>"},
        {"1,000 images 9,000 pixels tall by a style",
         QString("<p><img src=\"x.png\" style=\"height:9000px\">a</p>").repeated(1000) + "<p>b</p>"},
        {"15,000 paragraphs with 1,000-pixel margins",
         QString("<p style=\"margin:1000px\">a</p>").repeated(15000) + "<p>b</p>"},
        {"margins from a style element",
         "<style>p{margin:1000px 0}</style>" + QString("<p>a</p>").repeated(15000) + "<p>b</p>"},
        {"60,000 lines 450 pixels high",
         QString("<p style=\"line-height:450px\">a</p>").repeated(60000) + "<p>b</p>"},
        {"60,000 line breaks in one paragraph 450 pixels apart",
         "<p style=\"line-height:450px\">" + QString("a<br>").repeated(60000) + "</p><p>b</p>"},
        {"60,000 preformatted lines 450 pixels high",
         "<pre style=\"line-height:450px\">" + QString("a\n").repeated(60000) + "</pre><p>b</p>"},
        {"40,000 lines of the largest font",
         QString("<p style=\"font-size:200px\">a</p>").repeated(40000) + "<p>b</p>"},
        // Past the wall of the layout (see LayoutWall.h): shown down to it.
        {"15,000 rows of padded cells",
         "<table>" + rows(15000, "<td style=\"padding:300px\">a") + "</table><p>b</p>"},
    };
    // Names the one page that may lose its end. It is found by its name in the table above, so a
    // row renamed there has to be renamed here too, or the page fails for its missing b.
    const auto cutAtTheWall = [](const char* name) {
        return std::strcmp(name, "15,000 rows of padded cells") == 0;
    };
    // The first page shown sets the program up: it is not measured.
    QStringList htmls = {"<p>a b</p>"};
    for (const auto& p : pages)
        htmls << p.html;
    // Kept as a function because lesserOfTwo may have to show the pages a second time. The whole
    // list is then shown again in a new probe, the set-up page included, so that both times were
    // taken under the same conditions.
    const auto show = [&] {
        return shownAfterTheFirst(runProbe(htmls, 240000, {"--blocks"}), std::ssize(pages));
    };
    std::vector<Shown> shown = show();
    lesserOfTwo(shown, show, 100);
    for (qsizetype i = 0; i < std::ssize(pages); ++i) {
        SCOPED_TRACE(pages[i].name);
        const Shown& page = shown[size_t(i)];
        if (!page.shown)
            continue;
        EXPECT_LE(page.blockMs, 100) << "ms of the window's thread in one block";
        // The words looked for belong to the last line the viewer adds when it shows just the
        // beginning of a page. They are Cyrillic, so they cannot pass for the Latin a or b checked
        // next. The a is needed in any case; a missing b is accepted only if this line is there
        // and the page is the one allowed to be cut.
        const bool cut = page.text.contains(QStringLiteral("показано начало"));
        EXPECT_TRUE(page.text.contains(u'a') &&
                    (page.text.contains(u'b') || (cut && cutAtTheWall(pages[i].name))))
            << page.text.left(200).toStdString();
    }
}

// Pages whose height only the layout knows: images that take their size from their picture, text
// in a column a word wide, margins that take back what others give, a paragraph of very many short
// lines, a cell of very many lines. Each, around where it would pass the layout's wall, must end,
// showing its beginning, and either all of it or a last line that says how much.
TEST(HostilePages, WhatOnlyTheLayoutMeasuresNeverHoldsTheWindow) {
    const QString start = QStringLiteral("начало");
    const QString end = QStringLiteral("конец");
    // Each word is followed by a blank, so that a line can be broken after it. In a table one
    // pixel wide this makes about one line of each word, which is how 14,000 words at 500 pixels a
    // line come to some 7,000,000 pixels.
    const auto words = [](int n, const QString& word = QStringLiteral("слово")) {
        return (word + u' ').repeated(n);
    };
    // The names of the pictures give their width and height, and an image with one side given
    // takes the other from its picture. A square one 10,000 wide is 10,000 high, so 500 of them
    // make 5,000,000 pixels and 1,000 make 10,000,000; one 1x1000 picture at that width makes
    // 10,000,000 alone. Such pairs lie on either side of the wall. In the pages with negative
    // margins, the 1,000 pixels above a paragraph are taken back below it.
    const struct {
        const char* name;
        QString html;
    } pages[] = {
        {"500 images 10,000 wide of a square picture",
         "<p>" + start + QString("<img src=\"16x16.png\" width=10000>").repeated(500) + "</p><p>" + end},
        {"1,000 images 10,000 wide of a square picture",
         "<p>" + start + QString("<img src=\"16x16.png\" width=10000>").repeated(1000) + "</p><p>" + end},
        {"one image 10,000 wide of a 1x1000 picture",
         "<p>" + start + "<img src=\"1x1000.png\" width=10000></p><p>" + end},
        {"ten images 10,000 wide of a 1x1000 picture",
         "<p>" + start + QString("<img src=\"1x1000.png\" width=10000>").repeated(10) + "</p><p>" + end},
        {"1,000 images of a 1x10,000 picture without a size",
         "<p>" + start + QString("<img src=\"1x10000.png\">").repeated(1000) + "</p><p>" + end},
        {"an image 10,000 high of a 10,000x1 picture",
         "<p>" + start + "<img src=\"10000x1.png\" height=10000></p><p>" + end},
        // Under the guard only at a width wider than the viewer: laid out so from its first step.
        {"3,000 images 4,000 wide and 10,000 high",
         "<p>" + start + QString("<img src=\"2x2.png\" width=4000 height=10000>").repeated(3000) + "</p><p>" +
             end},
        {"14,000 words in a table one pixel wide, 500 pixels a line",
         "<table width=1><tr><td style=\"line-height:500px\">" + start + ' ' + words(14000) + "</table><p>" +
             end},
        {"20,000 words in a table one pixel wide, 500 pixels a line",
         "<table width=1><tr><td style=\"line-height:500px\">" + start + ' ' + words(20000) + "</table><p>" +
             end},
        {"20,000 words between 1,000-pixel side margins, 500 pixels a line",
         "<p style=\"margin-left:1000px;margin-right:1000px;line-height:500px\">" + start + ' ' +
             words(20000) + "</p><p>" + end},
        {"10,000 paragraphs with a negative bottom margin",
         "<p>" + start + "</p>" +
             QString("<p style=\"margin-top:1000px; margin-bottom:-1000px\">x</p>").repeated(10000) + "<p>" +
             end},
        {"20,000 paragraphs with a negative bottom margin",
         "<p>" + start + "</p>" +
             QString("<p style=\"margin-top:1000px; margin-bottom:-1000px\">x</p>").repeated(20000) + "<p>" +
             end},
        {"640,000 short lines in one paragraph",
         "<p>" + start + "<br>" + QString("с<br>").repeated(640000) + end},
        {"700,000 lines in one cell",
         "<table><tr><td>" + start + "<br>" + QString("a<br>").repeated(700000) + "</table><p>" + end},
    };
    // The blocks are not checked in this test, so there is no second showing for them. What has to
    // hold is that the probe gets through the pages within ten minutes of processor time.
    const std::vector<Shown> shown = shownAfterASetUp(pages, 600000, {"--blocks", "--pictures"});
    for (qsizetype i = 0; i < std::ssize(pages); ++i) {
        SCOPED_TRACE(pages[i].name);
        const QString text = shown[size_t(i)].text.trimmed();
        if (!shown[size_t(i)].shown)
            continue;
        EXPECT_TRUE(text.startsWith(start)) << text.left(200).toStdString();
        // Both outcomes are accepted, since fonts decide on which side of the wall a page falls.
        // What fails is a page that lost its end without the line that says so.
        EXPECT_TRUE(text.endsWith(end) || text.contains(QStringLiteral("показано начало")))
            << text.right(200).toStdString();
    }
}

// A page measured under the layout's wall with one font is measured anew when the font grows: laid
// out taller with the same document, it would pass the wall.
TEST(HostilePages, AFontMadeLargerAfterTheLoadNeverHoldsTheWindow) {
    const QString start = QStringLiteral("начало");
    const QString end = QStringLiteral("конец");
    // About 4,000,000 pixels of paragraphs at the viewer's font, 18,000,000 at 72 points.
    const QStringList htmls = {
        "<p>a b</p>",
        "<p>" + start + "</p>" + QString("<p>x</p>").repeated(150000) + "<p>" + end,
    };
    // The set-up page is already the first of htmls, so one page is left to read. The larger size
    // is applied after the load, so the page has been measured once at about 27 pixels a paragraph
    // (4,000,000 for 150,000) before it grows to about 120.
    const std::vector<Shown> shown =
        shownAfterTheFirst(runProbe(htmls, 300000, {"--blocks", "--font-size-after", "72"}), 1);
    const QString text = shown[0].text.trimmed();
    if (shown[0].shown) {
        EXPECT_TRUE(text.startsWith(start)) << text.left(200).toStdString();
        // The line about the cut is required here and not merely allowed. At 72 points the page is
        // far past the wall, so if it were shown to its end, the measure taken with the smaller
        // font would still have been in use.
        EXPECT_TRUE(text.contains(QStringLiteral("показано начало"))) << text.right(200).toStdString();
    }
}

// Rows and paragraphs whose layout costs the most for their size: cells of very long words side by
// side, cells of much text, a cell a pixel wide, images that would be narrower than a pixel. Each
// is cut where its cost passes what a step of the layout may take (see LayoutCost.h); it must end,
// showing its beginning, all of its text and its end.
TEST(HostilePages, CostlyRowsAndParagraphsAreShownWhole) {
    const QString start = QStringLiteral("начало");
    const QString end = QStringLiteral("конец");
    // The letter ж is in none of the other words these pages use, so counting it in the text shown
    // counts exactly what the pages put in. Keep it out of any word added to them.
    const QString word = QString(3990, u'ж');
    // The same content goes into each cell of a single row, between the two marker paragraphs. The
    // table's opening tag can be replaced, which the page with a table one pixel wide uses.
    const auto row = [&](int cells, const QString& cell,
                         const QString& table = QStringLiteral("<table border=1>")) {
        return "<p>" + start + "</p>" + table + "<tr>" + ("<td>" + cell).repeated(cells) + "</table><p>" +
               end;
    };
    QString prose; // some 110 KB of words of 7 letters
    // The size is counted in characters, not bytes. Each turn adds eight, seven letters and a
    // blank, so the text ends at 112,640 characters after 14,080 words.
    while (prose.size() < 110 * 1024)
        prose += QStringLiteral("пошлина ");
    // The letters of a page are its cells times what each holds: 30 cells of ten words of 3,990
    // letters make 1,197,000. The prose holds no ж, so one is added to the end of each of its ten
    // cells and stands for the cell having been shown whole. Where a page is changed, its count
    // has to be worked out again.
    const struct {
        const char* name;
        QString html;
        qsizetype letters; // of ж
    } pages[] = {
        {"a row of 30 cells of ten 3,990-letter words", row(30, (word + u' ').repeated(10)), 30 * 10 * 3990},
        {"a row of 30 cells of one 3,990-letter word", row(30, word), 30 * 3990},
        {"a row of 101 cells of one 3,990-letter word", row(101, word), 101 * 3990},
        {"a row of 10 cells of 110 KB of words", row(10, prose + QStringLiteral("ж")), 10},
        {"a cell of three 3,990-letter words in a table a pixel wide",
         row(1, (word + u' ').repeated(3), QStringLiteral("<table border=1 width=1>")), 3 * 3990},
        {"a paragraph of 3,000 images of a 1x10,000 picture",
         "<p>" + start + QString("<img src=\"1x10000.png\">").repeated(3000) + "</p><p>" + end, 0},
        {"120 rows of ten cells, each a small table",
         "<p>" + start + "</p><table border=1>" +
             ("<tr>" + QString("<td><table border=1><tr><td>ж<td>y</table>").repeated(10)).repeated(120) +
             "</table><p>" + end,
         1200},
        {"text in a list item three tables deep",
         "<p>" + start + "</p><table><tr><td><table><tr><td><table><tr><td><ul><li>" +
             QString("жжж ").repeated(20000) + "</ul></table></table></table><p>" + end,
         60000},
        {"3,000 rows of negative spacing and padding",
         "<p>" + start + "</p><table cellspacing=-10000 cellpadding=-5>" +
             QString("<tr><td>ж<td>y").repeated(3000) + "</table><p>" + end,
         3000},
        {"long text, then 2,000 small tables within tables",
         "<p>" + start + "</p>" + QString("<p>" + QString("слово ").repeated(3000) + "</p>").repeated(10) +
             QString("<table><tr><td><table border=1><tr><td>ж<td><table><tr><td>y</table></table></table>")
                 .repeated(2000) +
             "<p>" + end,
         2000},
        {"3,000 hidden images above 20,000 short paragraphs",
         "<p>" + start + QString("<img src=\"16x16.png\" width=0>").repeated(3000) + "</p>" +
             QString("<p>ж</p>").repeated(20000) + "<p>" + end,
         20000},
    };
    const std::vector<Shown> shown = shownAfterASetUp(pages, 600000, {"--blocks", "--pictures"});
    for (qsizetype i = 0; i < std::ssize(pages); ++i) {
        SCOPED_TRACE(pages[i].name);
        const Shown& page = shown[size_t(i)];
        if (!page.shown)
            continue;
        // What the window's thread took at most, for the record (load-dependent, not checked).
        std::printf("[ figure   ] %s: longest block %.1f ms\n", pages[i].name, page.blockMs);
        // The breaks the viewer puts into long runs are not the page's text.
        const QString text = QString(page.text).remove(QChar(0x200B)).trimmed();
        EXPECT_TRUE(text.startsWith(start)) << text.left(200).toStdString();
        // Unlike in the tests of the layout's wall, a notice in place of the end is no way out:
        // these pages are costly but not too tall, and have to be there to the last word.
        EXPECT_TRUE(text.endsWith(end)) << text.right(200).toStdString();
        // An exact count also notices text lost or shown twice in the middle, at a place where a
        // long word or row was divided, which the checks of the beginning and end would let
        // through.
        EXPECT_EQ(text.count(u'ж'), pages[i].letters);
    }
}

// A page shaped like a long collection of licence texts, of some size in characters: for each
// licence a heading, paragraphs, a list, and the licence's text preformatted.
QString licences(qsizetype size) {
    static const char* const words[] = {"the",           "software", "license",     "copyright", "permission",
                                        "granted",       "free",     "of",          "charge",    "to",
                                        "any",           "person",   "obtaining",   "a",         "copy",
                                        "documentation", "without",  "restriction", "warranty"};
    // A fixed seed makes the page the same in each run and in a second showing, so that two times
    // measured for it can be compared. line changes the seed through its reference, so the texts
    // differ from one line to the next.
    quint32 seed = 12345;
    const auto line = [&](int chars) {
        QString s;
        while (s.size() < chars) {
            // A linear congruential step. The arithmetic is unsigned and wraps around at 32 bits,
            // which the language defines. The low bits of such a generator repeat after short
            // cycles, so the word is chosen by the upper 16 bits.
            seed = seed * 1103515245u + 12345u;
            s += (s.isEmpty() ? "" : " ") + QString::fromLatin1(words[(seed >> 16) % std::size(words)]);
        }
        return s;
    };
    QString page = "<html><body><h1>Licences</h1>";
    // The size is looked at between packages, so the page ends up longer than asked by up to one
    // package, and the closing paragraph comes on top. A package takes some 5,000 to 6,100
    // characters, so a page of 14 MiB has well over 2,000 of them, as the test that looks for
    // package-2000 needs.
    for (int i = 1; page.size() < size; ++i) {
        // The first arg replaces both places marked %1 with the number, and the next one fills %2.
        // The words hold no percent sign, so nothing in the text is taken for a place to fill.
        page += QString("<h2><a name=\"p%1\">package-%1</a></h2><p>%2</p><ul>").arg(i).arg(line(360));
        for (int j = 0; j < 4; ++j)
            page += "<li>" + line(60);
        page += "</ul><p><b>Files:</b> " + line(50) + "</p><p>" + line(300) + "</p><pre>";
        // The line breaks count inside pre, so each package has 60 lines of at least 68 characters
        // that keep their own ends and are not joined into a paragraph.
        for (int j = 0; j < 60; ++j)
            page += line(68) + "\n";
        page += "</pre>";
    }
    return page + "<p>конец</p></body></html>";
}

// Text alone, in a font large enough, past the height the layout places text at: a long page in a
// narrow window, and then in a narrower one, laid out no narrower than it can be (a floating image
// at its end, which Qt paints with every screen, its picture looked for by its name as written); a
// million and a half short lines, shown down to where they would pass it, with a last line that
// says so.
TEST(HostilePages, LongTextNeverHoldsTheWindow) {
    // The words are looked for in this order. "package-1 " has a blank at its end so that
    // package-10 does not match it. The notice's total follows from the page: 1,500,000 lines of
    // ten digits are 15,000,000 characters, with the breaks not counted. The number after
    // "примерно" is left out of the table because it depends on where the layout had to stop.
    const struct {
        const char* name;
        QString html;
        QStringList options;
        QStringList words; // shown, in this order
    } pages[] = {
        {"14 MiB of licences 300 pixels wide, then 200",
         licences(14 * 1024 * 1024)
             .replace("<p>конец</p>", "<p>конец<img src=\"рис 1.png\" align=left width=16 height=16></p>"),
         {"--width", "300", "--resize", "200", "--font-size", "20"},
         {"package-1 ", "package-2000 ", "конец"}},
        {"a million and a half short lines",
         QString("0101210000<br>").repeated(1'500'000),
         {"--font-size", "16"},
         {"0101210000", "Документ слишком длинный для показа: показано начало, примерно ",
          " из 15 000 000 знаков."}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        // The first page shown sets the program up: it is not measured.
        const auto show = [&] {
            // Each page has a probe of its own, since the width and font options hold for a whole
            // run of the probe. The page under test is the single one after the set-up, and so is
            // at index 0 of the result.
            return shownAfterTheFirst(
                runProbe({"<p>a b</p>", page.html}, 240000, QStringList{"--blocks"} + page.options), 1);
        };
        std::vector<Shown> shown = show();
        // This has to come before lesserOfTwo, which would otherwise work with the time of a page
        // that was not shown; its failure is already recorded.
        if (!shown[0].shown)
            continue;
        lesserOfTwo(shown, show, 100);
        EXPECT_LE(shown[0].blockMs, 100) << "ms of the window's thread in one block";
        const QString& text = shown[0].text;
        qsizetype at = 0;
        for (const QString& word : page.words) {
            // Each search starts where the word before was found, so words in the wrong order fail
            // as well as missing ones. After a miss at is -1, which makes indexOf start from the
            // last character, so the words after the missing one will as a rule be reported too.
            at = text.indexOf(word, at);
            EXPECT_GE(at, 0) << word.toStdString() << " in " << text.right(200).toStdString();
        }
    }
}

// Random pages of nested tables, blocks and images with random lengths and counts, most of them
// ordinary and some far beyond any real page, each shown whole within the time limit.
class PageMaker {
public:
    // The seed decides everything the maker returns, by the order in which numbers are drawn.
    // Adding, removing or moving a draw below makes other pages of the same seed, so a seed noted
    // from a failure is of use only with the code that made it.
    explicit PageMaker(quint32 seed) : random_(seed) {}

    // The generator runs on from page to page, so to get page 7 of a seed again, pages 0 to 6 have
    // to be made first. The closing paragraph carries the index, by which the test sees that the
    // page was shown to its end.
    QString page(int index) {
        // Renewed for each page, so that a large page does not leave the next one with nothing but
        // words. It is shared by all blocks of the page and whatever is nested in them.
        budget_ = 40;
        QString html;
        const int blocks = 1 + int(random_.bounded(4));
        for (int i = 0; i < blocks; ++i)
            html += element(0);
        return html + QStringLiteral("<p>конец%1</p>").arg(index);
    }

private:
    // Gives a number from 0 to n - 1, so n has to be at least 1. pick(2) serves as the toss of a
    // coin, and 1 + pick(n) gives counts from 1 to n.
    int pick(int n) { return int(random_.bounded(n)); }

    // One number in three is a huge one. Among these are values just past a bound (1001 for a
    // colspan, 65535 for a rowspan), the ends of a 32-bit integer, one of twenty digits that no
    // 64-bit integer holds, and numbers with an exponent.
    QString number() {
        static const char* const ordinary[] = {"0", "1", "2", "5", "10", "40", "200", "1.5", "-3"};
        static const char* const huge[] = {"1000000000",           "3e7",    "30000000", "-1e9", "1e308",
                                           "99999999999999999999", "100000", "65535",    "1001", "2147483647",
                                           "-2147483648"};
        if (pick(3) == 0)
            return QString::fromLatin1(huge[pick(std::size(huge))]);
        return QString::fromLatin1(ordinary[pick(std::size(ordinary))]);
    }

    // The unit is drawn apart from the number, so odd pairs such as 1e308em or -3% come up, and
    // with the empty unit a bare number.
    QString length() {
        static const char* const units[] = {"px", "pt", "em", "%", "", "cm", "in"};
        return number() + QString::fromLatin1(units[pick(std::size(units))]);
    }

    // One to three declarations, each closed by a semicolon so that they can simply be joined. A
    // property may come twice with different values. border-spacing is not in the table of kept
    // properties above, so pages also hold declarations of a property the viewer does not keep.
    QString style() {
        static const char* const properties[] = {"padding",          "padding-left",    "margin",
                                                 "margin-top",       "margin-left",     "border",
                                                 "border-width",     "width",           "height",
                                                 "font-size",        "line-height",     "text-indent",
                                                 "-qt-block-indent", "-qt-list-indent", "letter-spacing",
                                                 "word-spacing",     "border-spacing"};
        QString css;
        for (int i = 0, n = 1 + pick(3); i < n; ++i)
            css += QString::fromLatin1(properties[pick(std::size(properties))]) + u':' + length() + u';';
        return css;
    }

    // Up to three attributes, each with a blank in front, so the result goes right behind a tag's
    // name, also when it is empty. Only for a cell can the draw reach the last case, which writes
    // a span. An attribute may be repeated or stand on a tag that does not know it.
    QString attributes(bool cell) {
        static const char* const names[] = {"cellspacing", "cellpadding", "border",
                                            "width",       "height",      "size"};
        QString out;
        for (int i = 0, n = pick(4); i < n; ++i) {
            switch (pick(cell ? 4 : 3)) {
            case 0:
                out += QStringLiteral(" style=\"%1\"").arg(style());
                break;
            case 1:
            case 2:
                // Both texts are given to a single arg call, which fills the places in one pass.
                // In two calls, a percent sign in the first text could be taken for a place by the
                // second.
                out += QStringLiteral(" %1=\"%2\"")
                           .arg(QString::fromLatin1(names[pick(std::size(names))]),
                                pick(2) ? number() : length());
                break;
            default:
                out += QStringLiteral(" %1=\"%2\"")
                           .arg(pick(2) ? QStringLiteral("colspan") : QStringLiteral("rowspan"), number());
                break;
            }
        }
        return out;
    }

    // Returns one random piece of a page and calls itself for what is nested in it. Two limits
    // make it end: the depth, and a budget lowered by each call. Once either is reached a call
    // gives a plain word, so there are at most 39 tables, blocks, lists, images or style elements
    // in a page, while words may go on past the budget until the pieces already begun are filled.
    QString element(int depth) {
        --budget_;
        if (depth > 5 || budget_ <= 0)
            return QStringLiteral("слово%1 ").arg(pick(1000));
        switch (pick(6)) {
        case 0:
        case 1: {
            QString table = QStringLiteral("<table%1>").arg(attributes(false));
            // Three tables in four have one to four rows, the rest up to 60. The count is drawn
            // once, in the loop's first part; drawn in its condition it would change with each
            // row.
            for (int r = 0, rows = 1 + pick(pick(4) ? 4 : 60); r < rows; ++r) {
                table += QStringLiteral("<tr%1>").arg(attributes(false));
                // The number of cells is drawn for each row, so rows are uneven and spans reach
                // over places where other rows have no cell. A cell holds a nested piece one time
                // in three, and the budget is looked at first, so that a spent one leaves the
                // cells with their plain word.
                for (int c = 0, cells = 1 + pick(4); c < cells; ++c)
                    table += QStringLiteral("<td%1>").arg(attributes(true)) +
                             (budget_ > 0 && pick(3) == 0 ? element(depth + 1) : QStringLiteral("ячейка"));
            }
            return table + QStringLiteral("</table>");
        }
        case 2: {
            static const char* const tags[] = {"div", "p", "span", "font", "b", "h2", "pre", "blockquote"};
            const QString tag = QString::fromLatin1(tags[pick(std::size(tags))]);
            QString inner;
            // The pieces are put into the tag whatever it is, so tables and lists also come up
            // inside span, b or pre, which real pages do as well and a parser has to sort out.
            for (int i = 0, n = 1 + pick(3); i < n; ++i)
                inner += element(depth + 1);
            return QStringLiteral("<%1%2>%3</%1>").arg(tag, attributes(false), inner);
        }
        case 3: {
            QString list = QStringLiteral("<%1%2>").arg(pick(2) ? QStringLiteral("ul") : QStringLiteral("ol"),
                                                        attributes(false));
            for (int i = 0, n = 1 + pick(3); i < n; ++i)
                list += QStringLiteral("<li%1>").arg(attributes(false)) + element(depth + 1);
            // Which of the two lists was drawn is not kept, so the closing tag is chosen by
            // reading the opening one back. The attributes come after the tag's name and do not
            // disturb this.
            return list + (list.startsWith(QStringLiteral("<ul")) ? QStringLiteral("</ul>")
                                                                  : QStringLiteral("</ol>"));
        }
        case 4:
            // Both tags take the same attributes, since %1 is filled in each place where it
            // stands.
            return QStringLiteral("<img src=\"x.png\"%1><hr%1>").arg(attributes(false));
        default:
            // The rules are for td and p in general, not for something nested here, so they can
            // also change the paragraph that closes the page: the marker the test looks for may
            // itself have an extreme margin or font size.
            return QStringLiteral("<style>td{%1} p{%2}</style>слово").arg(style(), style());
        }
    }

    QRandomGenerator random_;
    // What is left for the page being made. page sets it before the first element; at 0, element
    // would return nothing but a word.
    int budget_ = 0;
};

TEST(LayoutFuzz, RandomPagesAreShownWholeWithinTheTimeLimit) {
    // A new seed for each run, so that runs cover different pages over time. The trace below puts
    // it into the message of a failure; to repeat one, set seed to the number shown.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    PageMaker maker(seed);
    QStringList pages;
    for (int i = 0; i < 60; ++i)
        pages << maker.page(i);
    const ProbeRun run = runProbe(pages, 120000);
    // The number of lines is also the index of the page the probe was busy with when it was
    // stopped, as pages are shown in order and one line each. When all were shown it equals the
    // number of pages and there is no page to print, which the message checks for.
    const qsizetype stuck = run.shown.size();
    EXPECT_TRUE(run.finished) << "stopped at page " << stuck << ": " << run.stopped << "\n"
                              << (stuck < pages.size() ? pages[stuck].toStdString() : std::string());
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The loop below reads the line of each page by its index, so the test must not go on with
    // fewer lines than pages.
    ASSERT_EQ(run.shown.size(), pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(run.shown[i].contains(QStringLiteral("конец%1").arg(i))) << pages[i].toStdString();
}

} // namespace
