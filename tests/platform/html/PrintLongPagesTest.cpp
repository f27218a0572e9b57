// Long pages previewed and printed in the layout probe (html-layout-probe --print), a process of its
// own stopped at a time limit: each page's preview shows every sheet, its PDF holds as many, a print
// stopped after its first sheet ends, and the window's thread is never busy more than 100 ms of its
// own processor time at a stretch meanwhile. Qt's own print laid these pages out on the window's
// thread at 1,200 dpi: the wide pictures held it for ever, the 180,000 lines printed one blank
// sheet. The load's own blocks are watched elsewhere. The probe's figures (sheets, the first sheet's time,
// the whole print's, the stop's) are printed, not checked.
//
// Real long pages (a book, an API reference) are read from the files KORDO_REAL_LONG_PAGES names
// (separated by ':'), else from documentation a Debian machine or a Rust toolchain may hold; a
// case without its file is skipped.

#include "platform/html/HtmlDecoding.h"
#include "tests/platform/html/PagesInProbe.h"
#include "tools/htmlbench/PageShapes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

using namespace KordoTest;

namespace {

// Far more than any page takes: only a print that does not end reaches it.
constexpr int kPageLimitMs = 280'000;
constexpr double kMostBlockMs = 100;

// The longest block of a print, from the probe's line of figures; below 0 when it has none.
double printBlockMs(const ProbedPage& probed) {
    static const QRegularExpression block(QStringLiteral("^longest block ([0-9.]+) ms;"));
    const QRegularExpressionMatch printBlock = block.match(probed.printed);
    return printBlock.hasMatch() ? printBlock.captured(1).toDouble() : -1;
}

void printInProbe(const QString& name, const QString& page) {
    const auto print = [&] {
        return ShowInProbe(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), {page},
                           {QStringLiteral("--pictures"), QStringLiteral("--print")}, kPageLimitMs)
            .front();
    };
    const ProbedPage probed = print();
    std::printf("%s, %lld characters: %s, longest block %.1f ms, %lld ms; %s\n", qPrintable(name),
                static_cast<long long>(page.size()), OutcomeName(probed.outcome), probed.blockMs,
                static_cast<long long>(probed.wallMs), qPrintable(probed.printed));
    std::fflush(stdout);
    ASSERT_EQ(probed.outcome, ProbedPage::Outcome::Shown)
        << OutcomeName(probed.outcome) << " after " << probed.wallMs << " ms; "
        << probed.ending.toStdString();
    // The load's blocks are the load's (HtmlLoadingTest and the grammar's tests watch them).
    ASSERT_GE(printBlockMs(probed), 0) << probed.printed.toStdString();
    const double blockMs = LesserBlockOfTwo(printBlockMs(probed), kMostBlockMs, [&] {
        const ProbedPage again = print();
        return again.outcome == ProbedPage::Outcome::Shown ? printBlockMs(again) : -1;
    });
    EXPECT_LE(blockMs, kMostBlockMs) << probed.printed.toStdString();
}

QString realPage(const QString& fileName) {
    QStringList candidates = qEnvironmentVariable("KORDO_REAL_LONG_PAGES").split(u':', Qt::SkipEmptyParts);
    candidates << QStringLiteral("/usr/share/doc/nodejs/api/all.html")
               << QStringLiteral("/usr/share/doc/rust-doc/html/book/print.html");
    const QDir toolchains(QDir::homePath() + QStringLiteral("/.rustup/toolchains"));
    for (const QString& toolchain : toolchains.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        candidates << toolchains.filePath(toolchain + QStringLiteral("/share/doc/rust/html/book/print.html"));
    for (const QString& path : candidates) {
        if (QFileInfo(path).fileName() != fileName && !path.endsWith(fileName))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return platform::html::decodeHtml(file.readAll());
    }
    return {};
}

TEST(PrintLongPages, AThousandPicturesTenThousandPixelsWide) {
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < 1000; ++i)
        page += QStringLiteral("<p>Абзац %1 <img src=\"40x30.png\" width=10000></p>\n").arg(i);
    page += QStringLiteral("<p>Конец</p></body></html>");
    printInProbe(QStringLiteral("1,000 pictures 10,000 px wide"), page);
}

// Pictures of many names and dear to decode, each within the page's budget as on the screen: the
// print decoded every one in full, some hours of the build thread's time for the page.
TEST(PrintLongPages, AThousandPicturesDearToDecode) {
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < 1000; ++i)
        page += QStringLiteral("<p>Абзац %1 <img src=\"scans-100000-64x64.jpg~%1\" width=64></p>\n").arg(i);
    page += QStringLiteral("<p>Конец</p></body></html>");
    printInProbe(QStringLiteral("1,000 pictures of 100,000 scans"), page);
}

TEST(PrintLongPages, OneHundredEightyThousandLines) {
    const QString page = QStringLiteral("<html><body><p>") + QStringLiteral("строка<br>").repeated(180'000) +
                         QStringLiteral("Конец</p></body></html>");
    printInProbe(QStringLiteral("180,000 lines"), page);
}

TEST(PrintLongPages, LicencesOf14MiB) {
    printInProbe(QStringLiteral("licences, 14 MiB"), htmlbench::licences(14 * 1024 * 1024));
}

TEST(PrintLongPages, ARealBook) {
    const QString page = realPage(QStringLiteral("print.html"));
    if (page.isEmpty())
        GTEST_SKIP() << "no book: name its print.html in KORDO_REAL_LONG_PAGES";
    printInProbe(QStringLiteral("a real book"), page);
}

TEST(PrintLongPages, ARealApiReference) {
    const QString page = realPage(QStringLiteral("all.html"));
    if (page.isEmpty())
        GTEST_SKIP() << "no API reference: name its all.html in KORDO_REAL_LONG_PAGES";
    printInProbe(QStringLiteral("a real API reference"), page);
}

} // namespace
