// The sheets a print dialog asks for ("pages from … to"): only those are painted, each the same as
// in a print of every sheet, and a range past the page's end is a failure that writes nothing.

#include "platform/html/PrintJob.h"
#include "tests/platform/html/TextsDrawn.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <vector>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

namespace {

using namespace platform::html;

// Runs whole print jobs on a generated document and compares what comes out: the texts drawn on
// each sheet, or the files left in a directory. Each print goes through run(), which hands the
// document's builder and a PrintTarget to a PrintJob, waits for its end in an event loop and
// returns what the job reported. Expected sheets are measured from a print with an empty
// PrintTarget, so no page count depends on the machine's fonts. Sheets are asked for from 1 but
// reported from 0. The last test runs no job: it checks how a printer's settings become a range.
const QPageLayout kPage(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                        QPageLayout::Millimeter);

// A page of numbered paragraphs, built on the build thread as the viewer's build would.
DocumentBuild paragraphs() {
    // Both arguments are ignored, so each run lays out the same 400 paragraphs and sheets of
    // different runs can be compared.
    return [](const DocumentRequest&, const std::atomic_bool&) {
        QString html;
        for (int i = 0; i < 400; ++i)
            html += QStringLiteral("<p>Абзац %1</p>").arg(i);
        BuiltDocument built;
        built.document = std::make_unique<QTextDocument>();
        built.document->setHtml(html);
        return built;
    };
}

// indices and texts grow together, one entry a signal: texts[i] belongs to sheet indices[i], not
// to sheet i.
struct Made {
    PrintJob::Outcome outcome = PrintJob::Outcome::Running;
    QString error;
    std::vector<int> indices; // of the sheets made, from 0
    QStringList texts;        // of each sheet made
    int lastSheet = 0;
};

Made run(PrintTarget target) {
    PrintJob job(paragraphs(), DocumentRequest{}, kPage, std::move(target));
    Made made;
    QObject::connect(&job, &PrintJob::sheetMade, [&](int index, double, const QPicture& picture) {
        made.indices.push_back(index);
        made.texts << KordoTest::TextsOf(picture);
    });
    QEventLoop loop;
    QObject::connect(&job, &PrintJob::finished, &loop, &QEventLoop::quit);
    // Asked after connecting, because quit() has no effect on a loop not yet running: a job
    // already ended would leave exec() waiting for ever.
    if (job.outcome() == PrintJob::Outcome::Running)
        loop.exec();
    made.outcome = job.outcome();
    made.error = job.error();
    made.lastSheet = job.lastSheet();
    return made;
}

// Counts page objects by the character after "/Page", so that the "/Type /Pages" node of the page
// tree is not taken for a sheet. A file that cannot be opened gives -1, distinct from a PDF
// without pages.
int pdfSheets(const QString& path) {
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = pdf.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "));
}

TEST(PrintJob, PrintsOnlyTheSheetsAskedForEachAsInTheWholePrint) {
    const Made whole = run(PrintTarget{});
    ASSERT_EQ(whole.outcome, PrintJob::Outcome::Made) << whole.error.toStdString();
    const int count = int(whole.indices.size());
    ASSERT_GE(count, 8);
    // Shows that texts are really captured: if all were empty, the comparisons below would hold
    // for any sheet.
    ASSERT_TRUE(whole.texts.front().contains(QStringLiteral("Абзац 0 ")));

    // The last case starts within the page and runs past its end, and is cut there: with 12
    // sheets, "11-32" makes indices 10 and 11.
    const struct {
        QString asked;
        std::vector<int> indices;
    } cases[] = {
        {QStringLiteral("2-3"), {1, 2}},
        {QStringLiteral("1,4-5"), {0, 3, 4}},
        {QStringLiteral("%1").arg(count), {count - 1}},
        {QStringLiteral("%1-%2").arg(count - 1).arg(count + 20), {count - 2, count - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        const Made part = run(PrintTarget{{}, {}, QPageRanges::fromString(c.asked)});
        ASSERT_EQ(part.outcome, PrintJob::Outcome::Made) << part.error.toStdString();
        EXPECT_EQ(part.indices, c.indices);
        // Bounded by both sizes, as a failed EXPECT_EQ above does not end the test.
        for (size_t i = 0; i < part.indices.size() && i < c.indices.size(); ++i)
            EXPECT_EQ(part.texts[qsizetype(i)], whole.texts[c.indices[i]]) << "sheet " << c.indices[i] + 1;
        EXPECT_EQ(part.lastSheet, c.indices.back() + 1);
    }
}

TEST(PrintJob, ARangePastThePagesEndIsAFailureThatWritesNothing) {
    const int count = int(run(PrintTarget{}).indices.size());
    ASSERT_GE(count, 8);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("act.pdf"));

    // With 12 sheets this is "13-17", wholly past the end.
    const QPageRanges past = QPageRanges::fromString(QStringLiteral("%1-%2").arg(count + 1).arg(count + 5));
    const Made pictures = run(PrintTarget{{}, {}, past});
    EXPECT_EQ(pictures.outcome, PrintJob::Outcome::Failed);
    EXPECT_TRUE(pictures.indices.empty());
    EXPECT_TRUE(pictures.error.contains(QStringLiteral("has %1 sheets").arg(count)))
        << pictures.error.toStdString();

    {
        // The inner scope closes the file, so its bytes are on disk before the job starts.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("прежний");
    }
    const Made pdf = run(PrintTarget{path, {}, past});
    EXPECT_EQ(pdf.outcome, PrintJob::Outcome::Failed);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("прежний"));
    // No partly written file may stay beside the kept one either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("act.pdf")});

    // The sheets asked for within the page: a PDF of just those.
    const Made two = run(PrintTarget{path, {}, QPageRanges::fromString(QStringLiteral("3-4"))});
    ASSERT_EQ(two.outcome, PrintJob::Outcome::Made) << two.error.toStdString();
    EXPECT_EQ(pdfSheets(path), 2);
}

TEST(PrintJob, TakesThePagesAPrintDialogSetOnThePrinter) {
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_TRUE(SheetsAskedOf(printer).isEmpty());
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 5);
    EXPECT_EQ(SheetsAskedOf(printer).toString(), QStringLiteral("2-5"));

    const QPageRanges pages = QPageRanges::fromString(QStringLiteral("1,3-4"));
    // CUPS options are a flat list of names and values in turn, so "page-ranges" counts only at an
    // even index.
    const QStringList cupsTakesThem{QStringLiteral("number-up"), QStringLiteral("2"),
                                    QStringLiteral("page-ranges"), QStringLiteral("1,3-4")};
    const QStringList cupsOther{QStringLiteral("number-up"),
                                QStringLiteral("page-ranges")}; // a value, not a name
    EXPECT_EQ(SheetsAsked(QPrinter::PageRange, pages, {}), pages);
    EXPECT_EQ(SheetsAsked(QPrinter::PageRange, pages, cupsOther), pages);
    // The dialog's "Pages" of a CUPS printer, which CUPS takes itself: not taken twice.
    EXPECT_TRUE(SheetsAsked(QPrinter::PageRange, pages, cupsTakesThem).isEmpty());
    EXPECT_TRUE(SheetsAsked(QPrinter::AllPages, pages, {}).isEmpty());
}

} // namespace
