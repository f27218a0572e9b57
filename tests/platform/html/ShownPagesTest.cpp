// What the viewer shows, page by page, against what it showed when the fingerprints in
// shown-pages.txt were stored: the demonstration documents as the program reads them from its data
// archive (and the earlier editions they keep in comments), the seeds of the fuzz targets, and
// long pages of the shapes of real ones and of hostile ones, made small (the benchmark's,
// tools/htmlbench/PageShapes.h). Each page is loaded into a viewer of its own, set up as the
// program's, and its fingerprint taken once the load has ended (see ShownPage.h).
//
// A page that shows otherwise fails the test, which writes the lines of what it shows now to
// shown-pages/<page>.txt in the build folder of this test. To see what changed, write the lines of
// the commit before as well and compare:
//     KORDO_SHOWN_PAGES_DUMPS=/tmp/before ctest -R shown_pages     (built from the commit before)
//     diff -r /tmp/before build/tests/platform/html/shown-pages
// After a change meant to change what the viewer shows, store the new fingerprints:
//     KORDO_SHOWN_PAGES_UPDATE=1 ctest -R shown_pages
// which rewrites shown-pages.txt in the source tree (and passes).

#include "foundation/ptHtmlFun.h"
#include "platform/html/HtmlDecoding.h"
#include "tests/common/DemoArchive.h"
#include "tests/platform/html/ShownPage.h"
#include "tools/htmlbench/PageShapes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <gtest/gtest.h>

using platform::html::HtmlViewer;
using namespace KordoTest;

namespace {

struct NamedPage {
    QString name; // unique, without blanks
    ShownPage page;
};

ShownPage fromString(const QString& html) {
    return {[html](HtmlViewer& viewer) { viewer.loadFromString(html); }, {}};
}

// The documents of the demonstration archive, loaded from their bytes as the program loads them,
// with the pictures of the archive; the version entry, which holds the date of the build, is no
// document. After each document, each earlier edition it keeps in a comment, as the window of
// earlier editions loads it.
std::vector<NamedPage> demoDocuments() {
    const QList<std::pair<QString, QByteArray>> entries = demoArchiveEntries();
    QMap<QString, QByteArray> pictures;
    for (const auto& [name, bytes] : entries)
        if (name.startsWith(QLatin1String("img/")))
            pictures.insert(name, bytes);
    const HtmlViewer::ImageRequestHandler images = [pictures](const QString& src) {
        QString name = src;
        name.replace(u'\\', u'/');
        return pictures.value(name);
    };
    static const QRegularExpression earlierEdition(QStringLiteral("href=\"([^\"]*PrevEdit[^\"]*)\""));
    std::vector<NamedPage> pages;
    for (const auto& [name, bytes] : entries) {
        if (!name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
            name == QLatin1String("RQ002412.htm"))
            continue;
        pages.push_back({QStringLiteral("demo/") + name,
                         {[bytes](HtmlViewer& viewer) { viewer.loadFromBytes(bytes); }, images}});
        const QString source = platform::html::decodeHtml(bytes);
        for (const QRegularExpressionMatch& link : earlierEdition.globalMatch(source)) {
            const QString href = link.captured(1);
            ShownPage edition = fromString(ptHtmlFun::GetPrevEditText(source, href));
            edition.images = images;
            pages.push_back({QStringLiteral("demo/%1#%2").arg(name, href), edition});
        }
    }
    return pages;
}

// The seeds of the fuzz targets (of the page reading, of the table cuts), loaded as files.
std::vector<NamedPage> fuzzSeeds() {
    std::vector<NamedPage> pages;
    for (const auto& [group, folder] : {std::pair("seeds/", KORDO_HTML_FUZZ_SEEDS),
                                        std::pair("long-tables-seeds/", KORDO_LONG_TABLES_FUZZ_SEEDS)}) {
        const QDir seeds(QString::fromUtf8(folder));
        for (const QString& name : seeds.entryList(QDir::Files, QDir::Name)) {
            const QString path = seeds.filePath(name);
            pages.push_back({QLatin1String(group) + name,
                             {[path](HtmlViewer& viewer) {
                                  EXPECT_TRUE(viewer.loadFromFile(path)) << path.toStdString();
                              },
                              {}}});
        }
    }
    return pages;
}

// The benchmark's pages, each long enough to load in parts and to go through the stage it is
// shaped for.
std::vector<NamedPage> pageShapes() {
    using namespace htmlbench;
    constexpr qsizetype KiB = 1024;
    return {
        {QStringLiteral("shapes/licences"), fromString(licences(1024 * KiB))},
        {QStringLiteral("shapes/table-rows"), fromString(tableRows(5000))},
        {QStringLiteral("shapes/nested-tables"), fromString(nestedTables(1000))},
        {QStringLiteral("shapes/ordinary-words"), fromString(ordinaryWords(200 * KiB))},
        {QStringLiteral("shapes/closing-tags"), fromString(closingTags(100 * KiB))},
        {QStringLiteral("shapes/ampersands"), fromString(ampersands(100 * KiB))},
        {QStringLiteral("shapes/one-word"), fromString(oneWord(100 * KiB))},
        {QStringLiteral("shapes/marks"), fromString(marks(70 * KiB))},
        {QStringLiteral("shapes/line-breaks"), fromString(lineBreaks(20 * KiB))},
        {QStringLiteral("shapes/wide-row"), fromString(wideRow(4000))},
        {QStringLiteral("shapes/33-columns"), fromString(columnsTable(600, 33))},
        {QStringLiteral("shapes/spans"), fromString(spans(4))},
        {QStringLiteral("shapes/wide-span"), fromString(wideSpan(20000))},
    };
}

const QString kExpectedFile = QStringLiteral(KORDO_TEST_SOURCE_DIR "/shown-pages.txt");

// The fingerprints stored: "name fingerprint" a line; lines starting with "#" are comments.
QMap<QString, QString> storedFingerprints() {
    QMap<QString, QString> stored;
    QFile file(kExpectedFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << kExpectedFile.toStdString() << ": "
                      << file.errorString().toStdString();
        return stored;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() != 2) {
            ADD_FAILURE() << kExpectedFile.toStdString()
                          << ": not a name and a fingerprint: " << line.toStdString();
            continue;
        }
        stored.insert(fields.at(0), fields.at(1));
    }
    return stored;
}

void storeFingerprints(const QMap<QString, QString>& fingerprints) {
    QSaveFile file(kExpectedFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    QByteArray text =
        "# What the viewer shows for each page of ShownPagesTest.cpp: the page and its fingerprint.\n"
        "# Rewritten by KORDO_SHOWN_PAGES_UPDATE=1 ctest -R shown_pages\n";
    for (auto it = fingerprints.cbegin(); it != fingerprints.cend(); ++it)
        text += (it.key() + u' ' + it.value() + u'\n').toUtf8();
    file.write(text);
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
}

// Writes the lines of a page to folder, as <page name>.txt ("/" and "#" written "_").
QString writeLines(const QString& folder, const QString& page, const QByteArray& lines) {
    QString name = page;
    name.replace(u'/', u'_').replace(u'#', u'_');
    const QString path = QDir(folder).filePath(name + QStringLiteral(".txt"));
    QSaveFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size() ||
        !file.commit())
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << file.errorString().toStdString();
    return path;
}

TEST(ShownPagesTest, EveryPageShowsWhatItShowed) {
    std::vector<NamedPage> pages = demoDocuments();
    const size_t demo = pages.size();
    ASSERT_GT(demo, 20u) << "the demonstration archive was not read";
    for (std::vector<NamedPage> group : {fuzzSeeds(), pageShapes()})
        pages.insert(pages.end(), group.begin(), group.end());
    ASSERT_GT(pages.size(), demo + 13) << "the fuzz seeds were not found";

    const bool update = qEnvironmentVariableIntValue("KORDO_SHOWN_PAGES_UPDATE") != 0;
    const QString dumps = qEnvironmentVariable("KORDO_SHOWN_PAGES_DUMPS");
    const QMap<QString, QString> stored = update ? QMap<QString, QString>() : storedFingerprints();
    // What a run before found different is not left to be mistaken for this run's.
    QDir(QStringLiteral(KORDO_SHOWN_PAGES_DIFFS)).removeRecursively();
    QMap<QString, QString> shown;
    for (const NamedPage& page : pages) {
        SCOPED_TRACE(page.name.toStdString());
        ASSERT_FALSE(shown.contains(page.name)) << "two pages of one name";
        QBuffer lines;
        lines.open(QIODevice::WriteOnly);
        std::string notLoaded;
        const std::optional<Fingerprint> fingerprint = FingerprintShown(page.page, &lines, &notLoaded);
        ASSERT_TRUE(fingerprint) << "the load did not end: " << notLoaded;
        shown.insert(page.name, fingerprint->hash);
        if (!dumps.isEmpty())
            writeLines(dumps, page.name, lines.data());
        if (update)
            continue;
        if (!stored.contains(page.name)) {
            ADD_FAILURE() << page.name.toStdString() << ": no fingerprint stored; shows "
                          << fingerprint->hash.toStdString();
        } else if (stored.value(page.name) != fingerprint->hash) {
            const QString path = writeLines(QStringLiteral(KORDO_SHOWN_PAGES_DIFFS), page.name, lines.data());
            ADD_FAILURE() << page.name.toStdString() << " shows otherwise: fingerprint "
                          << fingerprint->hash.toStdString() << ", stored "
                          << stored.value(page.name).toStdString()
                          << "; what it shows now: " << path.toStdString();
        }
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        EXPECT_TRUE(shown.contains(it.key()))
            << it.key().toStdString() << ": a fingerprint stored of no page";
    if (update)
        storeFingerprints(shown);
}

// The fingerprint tells apart documents that differ in what they show, however little, and not
// documents that show the same.
TEST(ShownPagesTest, FingerprintTellsApartWhatShowsOtherwise) {
    const struct {
        const char* what;
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"text", "<p>a</p>", "<p>b</p>", false},
        {"paragraphs", "<p>a</p><p>b</p>", "<p>a<br>b</p>", false},
        {"weight", "<p><b>a</b></p>", "<p>a</p>", false},
        {"slant", "<p><i>a</i></p>", "<p>a</p>", false},
        {"underline", "<p><u>a</u></p>", "<p>a</p>", false},
        {"font size", "<p style='font-size:12pt'>a</p>", "<p style='font-size:13pt'>a</p>", false},
        {"colour", "<p><font color=red>a</font></p>", "<p><font color=blue>a</font></p>", false},
        {"background", "<p style='background-color:#eee'>a</p>", "<p style='background-color:#ddd'>a</p>",
         false},
        {"link", "<a href='RQ1.htm'>a</a>", "<a href='RQ2.htm'>a</a>", false},
        {"anchor", "<a name='x'>a</a>", "<a name='y'>a</a>", false},
        {"image", "<img src='a.png' width=10 height=10>", "<img src='b.png' width=10 height=10>", false},
        {"image size", "<img src='a.png' width=10 height=10>", "<img src='a.png' width=11 height=10>", false},
        {"alignment", "<p align=center>a</p>", "<p align=right>a</p>", false},
        {"margin", "<p style='margin-left:10px'>a</p>", "<p style='margin-left:20px'>a</p>", false},
        {"indent", "<p style='text-indent:10px'>a</p>", "<p style='text-indent:20px'>a</p>", false},
        {"heading", "<h1>a</h1>", "<h2>a</h2>", false},
        {"list", "<ul><li>a</li></ul>", "<ol><li>a</li></ol>", false},
        {"list item", "<ol><li>a</li><li>b</li></ol>", "<ol><li>a</li></ol><ol><li>b</li></ol>", false},
        {"row span", "<table><tr><td rowspan=2>a<td>b<tr><td>c</table>",
         "<table><tr><td>a<td>b<tr><td>c</table>", false},
        {"column span", "<table><tr><td colspan=2>a<tr><td>b<td>c</table>",
         "<table><tr><td>a<td><tr><td>b<td>c</table>", false},
        {"table width", "<table width=50%><tr><td>a</table>", "<table width=60%><tr><td>a</table>", false},
        {"column width", "<table><tr><td width=30>a</table>", "<table><tr><td width=40>a</table>", false},
        {"cell padding", "<table cellpadding=2><tr><td>a</table>", "<table cellpadding=3><tr><td>a</table>",
         false},
        {"nesting", "<table><tr><td><table><tr><td>a</table></table>", "<table><tr><td>a</table>", false},
        {"title", "<title>a</title>x", "<title>b</title>x", false},
        {"runs of one format", "<p><b>a</b><b>b</b></p>", "<p><b>ab</b></p>", true},
        {"markup that shows alike", "<p>a</p>", "<P >a</P>", true},
    };
    const auto linesOf = [](const char* html) {
        QTextDocument document;
        document.setHtml(QString::fromUtf8(html));
        QStringList lines;
        DescribeDocument(document, [&lines](const QString& line) { lines << line; });
        FingerprintWriter writer;
        for (const QString& line : lines)
            writer.line(line);
        return std::pair(lines.join(u'\n'), writer.result().hash);
    };
    for (const auto& c : cases) {
        const auto [firstLines, first] = linesOf(c.first);
        const auto [secondLines, second] = linesOf(c.second);
        EXPECT_EQ(first == second, c.same) << c.what << ":\n"
                                           << firstLines.toStdString() << "\n---\n"
                                           << secondLines.toStdString();
        EXPECT_EQ(firstLines == secondLines, c.same) << c.what;
    }
}

} // namespace
