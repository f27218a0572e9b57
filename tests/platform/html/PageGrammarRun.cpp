// Long runs of the page grammar (PageGrammar.h): pages of fresh seeds shown in the layout probe
// (html-layout-probe), a batch at a time, for a given time, each then previewed and printed (the
// probe's --print; --no-print leaves that out; a page of more sheets is previewed and printed to
// its sheet 100, or to that of --print-sheets N, every sheet with 0: Qt paints a sheet of the
// richest pages in up to 0.1 s, and thousands of them are its minutes, not the viewer's). Every page is
// logged; a page that hangs the probe (no progress), is slow (over the time limit while the probe still
// worked: shown late, or stopped once its processor time reached the limit), ends the probe (a print that
// fails, or whose PDF has other sheets than its preview, ends it too), blocks the window's thread longer than
// the limit while shown or printed (its own processor time, the lesser of two showings), or is shown without
// its beginning or without its end (and without the line that says only the beginning is shown) is
// a finding, saved as its page and its choices, and the part of the page it comes from is looked
// for (but for a page shown late: its figures tell how slow it was).
//   html-page-grammar-run [--minutes M] [--out DIR] [--seed S] [--max-chars N] [--block-ms MS]
//                         [--page-seconds S] [--batch N] [--no-print] [--print-sheets N]
//   html-page-grammar-run --replay [--out DIR] [--max-chars N] ... FILE...
//                                       the same for the pages of the choices in each FILE
//                                       (a fuzzer's inputs)
//   html-page-grammar-run --write-seed S [--max-chars N]         the page of seed S
//   html-page-grammar-run --write-choices FILE [--max-chars N]   the page of the choices in FILE
// Defaults: 30 minutes, findings and the logs in page-grammar-findings/, seeds from a random one
// on, pages of up to 4 MiB characters, 100 ms, 60 s a page and as much again for its print (a
// page whose guard measure runs out of its time does so at the screen's width and at the sheet's),
// 8 pages a batch. The output names the first seed, so that a run can be made again.

#include "tests/platform/html/PageGrammar.h"
#include "tests/platform/html/PagesInProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using namespace KordoTest;

namespace {

struct Options {
    double minutes = 30;
    QString out = QStringLiteral("page-grammar-findings");
    quint64 seed = 0;
    bool seedGiven = false;
    qsizetype maxChars = 4 << 20;
    double blockMs = 100;
    int pageSeconds = 60;
    int batch = 8;
    bool print = true;     // each page shown is previewed and printed too
    int printSheets = 100; // to that sheet at most; every sheet when 0
    QString writeChoices;  // a file of choices to write the page of
    bool writeSeed = false;
    QStringList replay; // files of choices to show
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: html-page-grammar-run [--minutes M] [--out DIR] [--seed S] [--max-chars N] "
                         "[--block-ms MS] [--page-seconds S] [--batch N] [--no-print] [--print-sheets N]\n"
                         "       html-page-grammar-run --replay [--out DIR] [--max-chars N] ... FILE...\n"
                         "       html-page-grammar-run --write-seed S [--max-chars N]\n"
                         "       html-page-grammar-run --write-choices FILE [--max-chars N]\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const auto is = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
        if (is("--minutes"))
            o.minutes = std::atof(argv[++i]);
        else if (is("--out"))
            o.out = QString::fromLocal8Bit(argv[++i]);
        else if (is("--seed") || is("--write-seed")) {
            o.writeSeed = std::strcmp(argv[i], "--write-seed") == 0;
            o.seed = std::strtoull(argv[++i], nullptr, 0);
            o.seedGiven = true;
        } else if (is("--max-chars"))
            o.maxChars = std::atoll(argv[++i]);
        else if (is("--block-ms"))
            o.blockMs = std::atof(argv[++i]);
        else if (is("--page-seconds"))
            o.pageSeconds = std::atoi(argv[++i]);
        else if (is("--print-sheets"))
            o.printSheets = std::atoi(argv[++i]);
        else if (is("--batch"))
            o.batch = std::atoi(argv[++i]);
        else if (is("--write-choices"))
            o.writeChoices = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--no-print") == 0)
            o.print = false;
        else if (std::strcmp(argv[i], "--replay") == 0)
            for (++i; i < argc; ++i)
                o.replay << QString::fromLocal8Bit(argv[i]);
        else
            usage();
    }
    if (o.minutes <= 0 || o.maxChars <= 0 || o.blockMs <= 0 || o.pageSeconds <= 0 || o.batch <= 0 ||
        o.printSheets < 0)
        usage();
    return o;
}

// The most a page's showing and its print may take, in ms.
int pageLimitMs(const Options& o) {
    return o.pageSeconds * 1000 * (o.print ? 2 : 1);
}

// The probe's options for the run's pages.
QStringList probeOptions(const Options& o) {
    QStringList options{QStringLiteral("--pictures")};
    if (o.print)
        options << QStringLiteral("--print");
    if (o.print && o.printSheets > 0)
        options << QStringLiteral("--print-sheets") << QString::number(o.printSheets);
    return options;
}

bool writeTo(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// What a page's showing found wrong, if anything: "hang" (no progress), "ended", "slow" (over the
// time limit while the probe still worked), "block", "beginning", "end".
QString findingOf(const ProbedPage& page, double blockLimitMs) {
    switch (page.outcome) {
    case ProbedPage::Outcome::Hung:
        return QStringLiteral("hang");
    case ProbedPage::Outcome::Ended:
        return QStringLiteral("ended");
    case ProbedPage::Outcome::Stopped:
        return QStringLiteral("slow");
    case ProbedPage::Outcome::Shown:
        break;
    }
    if (!ShowsItsBeginning(page.text))
        return QStringLiteral("beginning");
    if (!ShowsItsEndOrSaysItIsCut(page.text))
        return QStringLiteral("end");
    if (page.blockMs > blockLimitMs)
        return QStringLiteral("block");
    if (page.late)
        return QStringLiteral("slow");
    return QString();
}

struct Finding {
    QString kind; // as findingOf
    QString name; // the seed, in hexadecimal
    GrammarPage page;
    ProbedPage shown;
};

// Which part of the page of each finding it comes from: each part shown alone (after the page's
// style sheet) in the probe; the part that hangs or ends the probe, or else the part of the longest
// block. Writes a line for each finding to log and that part alone as a page of its own
// (KIND-NAME.part.html), and prints each part.
void attribute(const std::vector<Finding>& found, const Options& o, QFile& log) {
    QStringList alone;
    std::vector<std::pair<size_t, size_t>> whose; // finding, part
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = 0; found[i].page.parts.size() > 1 && j < found[i].page.parts.size(); ++j) {
            alone << found[i].page.sheet + found[i].page.parts[j].html + QStringLiteral("<p>") +
                         QString::fromUtf16(kPageEnd) + QStringLiteral("</p>");
            whose.emplace_back(i, j);
        }
    const std::vector<ProbedPage> shown =
        ShowInProbe(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), alone, probeOptions(o), pageLimitMs(o));
    const auto weight = [](const ProbedPage& p) {
        return p.outcome == ProbedPage::Outcome::Shown ? p.blockMs : std::numeric_limits<double>::infinity();
    };
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i].page.parts.size() == 1) {
            // The page is its one part.
            const GrammarPage::Segment& part = found[i].page.parts.front();
            log.write(QStringLiteral("%1\t%2\t%3\t\t\t%4\t%5\n")
                          .arg(found[i].name, found[i].kind)
                          .arg(found[i].shown.blockMs, 0, 'f', 1)
                          .arg(ClassNames(part.classes), part.what)
                          .toUtf8());
            std::printf("  %s, its one part: %s\n", qPrintable(found[i].name),
                        qPrintable(part.what.left(400)));
            continue;
        }
        size_t culprit = whose.size();
        for (size_t k = 0; k < whose.size(); ++k) {
            if (whose[k].first != i)
                continue;
            const GrammarPage::Segment& part = found[i].page.parts[whose[k].second];
            if (culprit == whose.size() || weight(shown[k]) > weight(shown[culprit]))
                culprit = k;
            std::printf("  %s, part %zu (%s) alone: %s, longest block %.1f ms, %lld ms: %s\n",
                        qPrintable(found[i].name), whose[k].second + 1, qPrintable(ClassNames(part.classes)),
                        OutcomeName(shown[k].outcome), shown[k].blockMs,
                        static_cast<long long>(shown[k].wallMs), qPrintable(part.what.left(400)));
        }
        const GrammarPage::Segment& part = found[i].page.parts[whose[culprit].second];
        // The part alone, a smaller page of the same finding when it shows it too.
        writeTo(QDir(o.out).filePath(found[i].kind + u'-' + found[i].name + QStringLiteral(".part.html")),
                alone[qsizetype(culprit)].toUtf8());
        log.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                      .arg(found[i].name, found[i].kind)
                      .arg(found[i].shown.blockMs, 0, 'f', 1)
                      .arg(QString::fromLatin1(OutcomeName(shown[culprit].outcome)))
                      .arg(shown[culprit].blockMs, 0, 'f', 1)
                      .arg(ClassNames(part.classes), part.what)
                      .toUtf8());
    }
    log.flush();
    std::fflush(stdout);
}

// Shows batches of pages, logs each, and saves and attributes the findings.
class Run {
public:
    explicit Run(const Options& o) : o_(o) {}

    bool open() {
        if (!QDir().mkpath(o_.out)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(o_.out));
            return false;
        }
        for (QFile* file : {&log_, &findingsLog_})
            if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file->fileName()));
                return false;
            }
        log_.write("page\tcharacters\tclasses\toutcome\tlongest block ms\tms\tprocessor ms\tfinding\n");
        findingsLog_.write(
            "page\tfinding\tlongest block ms\tthe part that makes it, alone\tits longest block ms\t"
            "its classes\twhat it holds\n");
        return true;
    }

    // Shows the pages of choices, named by names.
    void showBatch(const QStringList& names, const std::vector<QByteArray>& choices) {
        QStringList pages;
        std::vector<GrammarPage> written;
        for (const QByteArray& c : choices) {
            written.push_back(WritePage(c, o_.maxChars));
            pages << written.back().html;
        }
        std::vector<ProbedPage> shown = show(pages);
        // A page over the block limit is shown again: its block is the lesser of the two, so that a
        // page slowed once by the rest of the machine is not counted.
        QStringList again;
        std::vector<size_t> whose;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].outcome == ProbedPage::Outcome::Shown && shown[i].blockMs > o_.blockMs) {
                again << pages[qsizetype(i)];
                whose.push_back(i);
            }
        const std::vector<ProbedPage> second = show(again);
        for (size_t k = 0; k < whose.size(); ++k)
            if (second[k].outcome == ProbedPage::Outcome::Shown)
                shown[whose[k]].blockMs = std::min(shown[whose[k]].blockMs, second[k].blockMs);

        std::vector<Finding> found;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const ProbedPage& page = shown[size_t(i)];
            const GrammarPage& grammar = written[size_t(i)];
            const QString finding = findingOf(page, o_.blockMs);
            ++pagesShown_;
            if (page.outcome == ProbedPage::Outcome::Shown)
                blocks_.push_back(page.blockMs);
            log_.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                           .arg(names[i])
                           .arg(pages[i].size())
                           .arg(ClassNames(grammar.classes), QString::fromLatin1(OutcomeName(page.outcome)))
                           .arg(page.blockMs, 0, 'f', 1)
                           .arg(page.wallMs)
                           .arg(page.cpuMs, 0, 'f', 0)
                           .arg(finding)
                           .toUtf8());
            log_.flush();
            if (finding.isEmpty())
                continue;
            ++findings_[finding];
            const QString base = QDir(o_.out).filePath(finding + u'-' + names[i]);
            writeTo(base + QStringLiteral(".html"), pages[i].toUtf8());
            writeTo(base + QStringLiteral(".choices"), choices[size_t(i)]);
            std::printf("%s: %s, %lld characters (%s), %s, longest block %.1f ms, %lld ms, %.0f ms of "
                        "processor time%s%s\n",
                        qPrintable(finding), qPrintable(names[i]), static_cast<long long>(pages[i].size()),
                        qPrintable(ClassNames(grammar.classes)), OutcomeName(page.outcome), page.blockMs,
                        static_cast<long long>(page.wallMs), page.cpuMs, page.ending.isEmpty() ? "" : "; ",
                        qPrintable(page.ending.left(300)));
            std::fflush(stdout);
            // A page shown late is not looked into part by part: its figures tell how slow it is.
            if (finding == QStringLiteral("hang") || finding == QStringLiteral("ended") ||
                finding == QStringLiteral("block") || page.outcome == ProbedPage::Outcome::Stopped)
                found.push_back({finding, names[i], grammar, page});
        }
        if (!found.empty())
            attribute(found, o_, findingsLog_);
    }

    // Prints what the run found; whether it found nothing.
    bool summary(const QString& what) {
        std::sort(blocks_.begin(), blocks_.end());
        const auto quantile = [&](double q) {
            return blocks_.empty()
                       ? 0.0
                       : blocks_[std::min(blocks_.size() - 1, size_t(q * double(blocks_.size())))];
        };
        std::printf(
            "%lld pages (%s); longest blocks: median %.1f ms, 99th percentile %.1f ms, most %.1f ms\n",
            static_cast<long long>(pagesShown_), qPrintable(what), quantile(0.5), quantile(0.99),
            blocks_.empty() ? 0.0 : blocks_.back());
        if (findings_.isEmpty())
            std::printf("no findings\n");
        for (auto it = findings_.cbegin(); it != findings_.cend(); ++it)
            std::printf("%s: %d\n", qPrintable(it.key()), it.value());
        return findings_.isEmpty();
    }

private:
    std::vector<ProbedPage> show(const QStringList& pages) const {
        return ShowInProbe(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), pages, probeOptions(o_), pageLimitMs(o_));
    }

    const Options& o_;
    QFile log_{QDir(o_.out).filePath(QStringLiteral("pages.tsv"))};
    QFile findingsLog_{QDir(o_.out).filePath(QStringLiteral("findings.tsv"))};
    qint64 pagesShown_ = 0;
    QMap<QString, int> findings_;
    std::vector<double> blocks_;
};

int runForATime(const Options& o) {
    Run run(o);
    if (!run.open())
        return 2;
    const quint64 firstSeed = o.seedGiven ? o.seed : QRandomGenerator::system()->generate64();
    std::printf("first seed %#llx, pages of up to %lld characters, %g minutes, findings in %s\n",
                static_cast<unsigned long long>(firstSeed), static_cast<long long>(o.maxChars), o.minutes,
                qPrintable(o.out));
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    quint64 seed = firstSeed;
    while (clock.elapsed() < qint64(o.minutes * 60'000)) {
        QStringList names;
        std::vector<QByteArray> choices;
        for (int i = 0; i < o.batch; ++i, ++seed) {
            names << QStringLiteral("%1").arg(seed, 16, 16, QLatin1Char('0'));
            choices.push_back(ChoicesOfSeed(seed));
        }
        run.showBatch(names, choices);
    }
    return run.summary(QStringLiteral("seeds %1 to %2 in %3 minutes")
                           .arg(firstSeed, 0, 16)
                           .arg(seed - 1, 0, 16)
                           .arg(double(clock.elapsed()) / 60'000, 0, 'f', 1))
               ? 0
               : 1;
}

int replay(const Options& o) {
    Run run(o);
    if (!run.open())
        return 2;
    for (qsizetype first = 0; first < o.replay.size(); first += o.batch) {
        QStringList names;
        std::vector<QByteArray> choices;
        for (qsizetype i = first; i < std::min(o.replay.size(), first + o.batch); ++i) {
            QFile file(o.replay[i]);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(o.replay[i]));
                return 2;
            }
            names << QFileInfo(o.replay[i]).fileName();
            choices.push_back(file.readAll());
        }
        run.showBatch(names, choices);
    }
    return run.summary(QStringLiteral("%1 files").arg(o.replay.size())) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options o = parse(argc, argv);
    if (o.writeSeed || !o.writeChoices.isEmpty()) {
        QByteArray choices = ChoicesOfSeed(o.seed);
        if (!o.writeChoices.isEmpty()) {
            QFile file(o.writeChoices);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(o.writeChoices));
                return 2;
            }
            choices = file.readAll();
        }
        const QByteArray page = WritePage(choices, o.maxChars).html.toUtf8();
        std::fwrite(page.constData(), 1, size_t(page.size()), stdout);
        return 0;
    }
    return o.replay.isEmpty() ? runForATime(o) : replay(o);
}
