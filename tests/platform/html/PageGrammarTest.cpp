// Pages of the page grammar (PageGrammar.h), written from fixed seeds and shown one after the
// other in the layout probe (html-layout-probe), a process of its own stopped at a time limit per
// page: each must be shown, from its beginning down to its end or to the line that says only its
// beginning is shown. Each page's longest block of the window's thread is printed, not checked
// here: scripts/page-grammar-run checks it in long runs of fresh seeds. The first pages are also
// previewed and printed (the probe's --print): each print makes as many sheets as its preview.

#include "tests/platform/html/PageGrammar.h"
#include "tests/platform/html/PagesInProbe.h"

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

using namespace KordoTest;

namespace {

// Pages small enough for the whole test to take some tens of seconds.
constexpr qsizetype kMaxChars = 256 * 1024;
constexpr quint64 kFirstSeed = 1;
constexpr int kPages = 60;
constexpr int kPrintedPages = 12;
// Far more than any page takes: only a layout that does not end reaches it.
constexpr int kPageLimitMs = 60'000;

TEST(PageGrammar, TheSameChoicesWriteTheSamePage) {
    for (const quint64 seed : {1ull, 2ull, 0xFFFF'FFFF'FFFF'FFFFull}) {
        const GrammarPage page = WritePage(ChoicesOfSeed(seed), kMaxChars);
        EXPECT_EQ(WritePage(ChoicesOfSeed(seed), kMaxChars).html, page.html) << seed;
        EXPECT_NE(WritePage(ChoicesOfSeed(seed + 1), kMaxChars).html, page.html) << seed;
    }
    // Choices that run out are all the first.
    const GrammarPage none = WritePage({}, kMaxChars);
    EXPECT_EQ(WritePage(QByteArray(3, '\0'), kMaxChars).html, none.html);
    EXPECT_TRUE(none.html.contains(QStringView(kPageStart)) && none.html.contains(QStringView(kPageEnd)))
        << none.html.toStdString();
}

TEST(PageGrammar, EachPageIsShownFromItsBeginningToItsEnd) {
    QStringList pages;
    std::vector<unsigned> classes;
    unsigned all = 0;
    for (int i = 0; i < kPages; ++i) {
        const GrammarPage page = WritePage(ChoicesOfSeed(kFirstSeed + quint64(i)), kMaxChars);
        pages << page.html;
        classes.push_back(page.classes);
        all |= page.classes;
    }
    EXPECT_EQ(all, unsigned(kEveryClass)) << "the seeds write only " << ClassNames(all).toStdString();

    const std::vector<ProbedPage> shown = ShowInProbe(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), pages,
                                                      {QStringLiteral("--pictures")}, kPageLimitMs);
    for (int i = 0; i < kPages; ++i) {
        const quint64 seed = kFirstSeed + quint64(i);
        const ProbedPage& page = shown[size_t(i)];
        std::printf("seed %llu, %lld characters (%s): %s, longest block %.1f ms, %lld ms\n",
                    static_cast<unsigned long long>(seed), static_cast<long long>(pages[i].size()),
                    qPrintable(ClassNames(classes[size_t(i)])), OutcomeName(page.outcome), page.blockMs,
                    static_cast<long long>(page.wallMs));
        SCOPED_TRACE("seed " + std::to_string(seed) + " (html-page-grammar-run --write-seed " +
                     std::to_string(seed) + " --max-chars " + std::to_string(kMaxChars) + " writes it)");
        EXPECT_EQ(page.outcome, ProbedPage::Outcome::Shown)
            << OutcomeName(page.outcome) << " after " << page.wallMs << " ms; " << page.ending.toStdString();
        if (page.outcome != ProbedPage::Outcome::Shown)
            continue;
        EXPECT_TRUE(ShowsItsBeginning(page.text)) << page.text.left(300).toStdString();
        EXPECT_TRUE(ShowsItsEndOrSaysItIsCut(page.text)) << page.text.right(300).toStdString();
    }
    std::fflush(stdout);
}

TEST(PageGrammar, EachPageIsPrintedAsItsPreviewShowsIt) {
    QStringList pages;
    for (int i = 0; i < kPrintedPages; ++i)
        pages << WritePage(ChoicesOfSeed(kFirstSeed + quint64(i)), kMaxChars).html;
    const std::vector<ProbedPage> shown =
        ShowInProbe(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), pages,
                    {QStringLiteral("--pictures"), QStringLiteral("--print")}, kPageLimitMs);
    for (int i = 0; i < kPrintedPages; ++i) {
        const ProbedPage& page = shown[size_t(i)];
        std::printf("seed %llu: %s, %s\n", static_cast<unsigned long long>(kFirstSeed + quint64(i)),
                    OutcomeName(page.outcome), qPrintable(page.printed));
        EXPECT_EQ(page.outcome, ProbedPage::Outcome::Shown)
            << "seed " << kFirstSeed + quint64(i) << ": " << page.ending.toStdString();
        EXPECT_FALSE(page.printed.isEmpty());
    }
    std::fflush(stdout);
}

} // namespace
