// Prints how the HTML viewer loads pages at the sizes a register answer (at most 8 MiB) or a
// document may have, shaped as ordinary text and as a hostile server or a damaged file may
// shape them:
//
//   ordinary words    8 MiB of words of eight letters in one paragraph
//   closing tags      997 list items left open with bold text, then closing tags of no open
//                     element up to 8 MiB (a page refused for its closing tags, shown as text)
//   ampersands        70 nested divisions, then "&" up to 8 MiB (refused for its depth)
//   one word          one word of letters, 8 MiB long
//   marks             one letter under 1 Mi combining marks
//   table rows        a table of 100,000 rows
//   line breaks       256 Ki <br> in one paragraph
//   wide row          a table of one row of 200 Ki cells
//   wide row 26 Ki    a table of one row of 26 Ki cells
//   32 columns        a table of 20,000 rows of 32 cells
//   long words row    a table of one row of 30 cells, each of ten words of 3,990 letters
//   prose row         a table of one row of 10 cells, each of 110 KiB of words
//   33 columns        a table of 20,000 rows of 33 cells
//   spans             a table of 1,000 columns: 15 rows of one cell across them all between 15
//                     rows of 1,000 cells that each span three rows
//   wide span         a table of two rows, the first one cell across 100,000 columns
//   nested tables     a table of 10,000 rows in a cell of a table in a cell of a table
//   licences          14 MiB shaped like a collection of licence texts: a list of links, then
//                     headings, paragraphs with links, lists, nested divisions and preformatted
//                     text
// and, as a reader may do while a page loads, on the 8 MiB of words, a table of 10,000 rows and
// the wide row:
//   select all        at the first screen
//   Ctrl+End          at the first screen
//   find              just after the first screen (the search waits for the end of the load)
//   copy              select all at the first screen, Ctrl+C once the whole page replaces it
//   copy at once      select all and Ctrl+C at the first screen (the copy waits for the build)
//   copy midway       select all at the first screen, Ctrl+C once half the page is laid out
//
// For each page, through the viewer's public loading calls, in a shown viewer of 800x600:
//   longest block     the longest time the window's thread did not answer: a timer ticking
//                     every millisecond records the largest gap between its ticks; beside it
//                     (thread), the most processor time the window's thread spent between two
//                     ticks, which a loaded machine neither stretches nor hides;
//   first screen      from the load call to the first paint of the page's first screen (the
//                     first paint after the viewer says it can paint it, when it loads in steps);
//   whole layout      from the load call to the end of the layout of the whole page (the end of
//                     the load, when the viewer loads in steps);
//   processor         the processor time the load took, on all the program's threads;
//   memory given back how many times a load gave memory back to the system (see DocumentThreads.h).
// The floor of a page is the least the load must do: one pass of the tokenizer over the page,
// then one build and one layout of the document the viewer shows for it (its text made before
// the clock starts: a refused page's text, a page's text with its long tables and words cut, and
// its long paragraphs cut as the viewer cuts them, which makes them cheaper to lay out; the
// parts of its cut tables given their widths for the viewer's page, as the viewer's build gives
// them; the viewer's own text options, which decide where lines wrap), in one go, on one thread,
// at the width it is shown at. For a page of a real shape, the floor is the cheaper of that and a
// plain QTextDocument of the page as it is, laid out in one go at that width (both are printed):
// the viewer's document of a prose page costs more to lay out than a plain one, and a floor of
// the viewer's own document alone would hide that. What the load does beyond that is its price
// for keeping the window
// answering: the text read by the viewer's checks, the first part built and laid out, the
// document handed from thread to thread, the layout in steps with the window's events between
// them. For a page that comes down to little (a letter under a million marks shows 32 of them),
// that price is most of the load, and its ratio is the highest. For a long page the build and
// the layout are most of it, and its ratio is near 1.
//
// The ratio is that of the load's processor time to its floor's, as in every benchmark of the
// program: on a loaded machine the time a thread waits for a processor falls on some rounds and
// not on others, and moves a ratio of long rounds by more than the load's price. Neither side
// shares the processor with what the other left: before each, the documents the viewer gave
// away are freed and its builds ended.
//
// Then the whole layout of the 10,000-row table and of the licences in the viewer against a plain
// QTextBrowser with its default settings showing the same page (its layout finished, the relayout
// its scroll bar causes included).
//
// Before the pages, the memory the program holds (its resident set) while one viewer loads the
// 100,000-row table ten times in turn: at the start, after the first load, after the tenth and
// after the viewer is cleared (the documents it gave away freed), and the most it held during one
// load. These are figures to read, not a ratio to a floor.
//
// Every figure is the median of the rounds; the rounds alternate the work and its floor. The
// long pages' work is within a few per cent of its floor while a round swings by a fifth, so the
// median takes seven rounds. The last line gives the highest ratio of all the cases.
//
//     htmlbench [PERCENT [ROUNDS]] [FILE...]   pages at PERCENT of their sizes (100), ROUNDS
//                                              rounds (7)
//
// Each FILE (a real long page: a collection of licences, a book, an API reference) is loaded from
// its bytes, as the program loads its files, and compared with a plain QTextBrowser showing its
// text, its whole layout forced: the first screen, the whole layout against the browser's, and the
// most memory the load held above what the program held before it against the browser's. When
// FILEs are given, only they are loaded.
//
// With HTMLBENCH_ONLY=TEXT[,TEXT...] in the environment, only the pages whose name holds one of
// the TEXTs are loaded (and compared with a plain QTextBrowser when their name in that comparison
// holds one), and the memory figures only when one TEXT is "resident set".

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlDecoding.h"
#include "platform/html/HtmlPieces.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LaidOut.h"
#include "platform/html/ViewerDocument.h"
#include "tools/benchsupport/BenchFloor.h"
#include "tools/htmlbench/PageShapes.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace platform::html;
using namespace htmlbench;

namespace {

constexpr qsizetype KiB = 1024;
constexpr qsizetype MiB = 1024 * KiB;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The processor time the calling thread has spent, in ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The longest time the window's thread did not answer: by the wall clock, and by the thread's own
// processor time between two ticks (which a busy machine neither hides nor fakes).
struct Block {
    double wall = 0, thread = 0;
};

// Records the longest time between the ticks of a timer that ticks every millisecond while the
// window's thread answers.
class BlockWatch : public QObject {
public:
    BlockWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    }
    void start() {
        longest_ = {};
        clock_.start();
        last_ = 0;
        lastThread_ = threadCpuMs();
        timer_.start();
    }
    Block stop() {
        tick();
        timer_.stop();
        return longest_;
    }

private:
    void tick() {
        const double now = msSince(clock_);
        const double thread = threadCpuMs();
        longest_.wall = std::max(longest_.wall, now - last_);
        longest_.thread = std::max(longest_.thread, thread - lastThread_);
        last_ = now;
        lastThread_ = thread;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0, lastThread_ = 0;
    Block longest_;
};

// Notes when a widget is first painted after it is armed, on the clock it is armed with.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    void arm(const QElapsedTimer& clock) {
        clock_ = &clock;
        paintedAt_ = -1;
    }
    bool painted() const { return paintedAt_ >= 0; }
    double paintedAt() const { return paintedAt_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedAt_ < 0 && clock_)
            paintedAt_ = msSince(*clock_);
        return false;
    }

private:
    const QElapsedTimer* clock_ = nullptr;
    double paintedAt_ = 0;
};

struct LoadFigures {
    Block longestBlock;
    double firstScreen = 0, whole = 0, processor = 0;
};

// Returns when no build of a viewer is running and the documents given away so far are freed,
// so that what one side of a round left behind takes no processor time in the other.
void waitForQuiet() {
    while (BuildsRunning() > 0)
        QThread::msleep(1);
    // A build's document handed over after its load ended is given away here.
    QApplication::processEvents();
    WaitForDisposals(-1);
}

// A viewer that loads in steps: it says when the first screen of a page can be painted
// (firstScreenShown) and waits for the end of a load (waitForLoaded).
template <class View>
concept LoadsInSteps = requires(View& view) {
    view.waitForLoaded(1);
    &View::firstScreenShown;
};

class Viewer {
public:
    Viewer() : paints_(view_.viewport()) {
        view_.resize(800, 600);
        view_.show();
        QApplication::processEvents();
    }

    // The width of the text beside a vertical scroll bar.
    int textWidth() {
        view_.loadFromString(QStringLiteral("<p>строка</p>").repeated(500));
        waitForWhole(view_);
        const int width = view_.viewport()->width();
        clear();
        return width;
    }

    // One load of a page, through the viewer's public calls, as the user waits for it.
    // during, when given, is done at the first screen, as a reader would while the page loads.
    // A page given as bytes (a file's) is loaded from them, decoded by the viewer as the program's
    // files are.
    LoadFigures load(const QString& page, const std::function<void(HtmlViewer&)>& during = {},
                     const QByteArray* bytes = nullptr) {
        clear();
        waitForQuiet();
        LoadFigures f;
        QElapsedTimer clock;
        watch_.start();
        clock.start();
        const bench::CpuClock processor;
        loadAndWaitForFirstScreen(view_, page, clock, during, bytes);
        f.firstScreen = paints_.paintedAt();
        waitForWhole(view_);
        f.whole = msSince(clock);
        f.processor = processor.ms();
        f.longestBlock = watch_.stop();
        return f;
    }

    void clear() {
        view_.clearDocument();
        QApplication::processEvents();
    }

    const HtmlViewer& view() const { return view_; }

private:
    static constexpr int GiveUpMs = 900000;

    // Loads the page and returns at the first paint of its first screen: the first paint after
    // the viewer says the first screen can be painted, or, for a viewer that lays the page out
    // within the load call, the first paint after the call.
    template <class View>
    void loadAndWaitForFirstScreen(View& view, const QString& page, const QElapsedTimer& clock,
                                   const std::function<void(View&)>& during = {},
                                   const QByteArray* bytes = nullptr) {
        bool first = !LoadsInSteps<View>;
        QMetaObject::Connection firstScreen;
        if constexpr (LoadsInSteps<View>)
            firstScreen = QObject::connect(&view, &View::firstScreenShown, [&] {
                first = true;
                if (during)
                    during(view);
                paints_.arm(clock);
            });
        if (bytes)
            view.loadFromBytes(*bytes);
        else
            view.loadFromString(page);
        if (first)
            paints_.arm(clock);
        while (!(first && paints_.painted()) && msSince(clock) < GiveUpMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QObject::disconnect(firstScreen);
    }

    // Waits for the end of the layout of the whole page: the viewer's end of the load, or, for a
    // viewer without one, the layout finished on request, the relayout its scroll bar causes
    // included.
    template <class View> static void waitForWhole(View& view) {
        if constexpr (LoadsInSteps<View>) {
            view.waitForLoaded(GiveUpMs);
        } else {
            view.document()->documentLayout()->documentSize();
            QApplication::processEvents();
            view.document()->documentLayout()->documentSize();
        }
    }

    HtmlViewer view_;
    PaintWatch paints_;
    BlockWatch watch_;
};

// One pass of the tokenizer over the page, and one over every character of the text between
// tags: the least any reading of the page does.
void tokenize(const QString& page) {
    Pieces pieces(page);
    long long n = 0;
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next())
        for (const QChar c : p.text)
            n += c.isSpace();
    bench::Sink = n;
}

// A plain QTextDocument of the page as it is, with the viewer's font, laid out in one go at the
// width the viewer shows it at: its processor time. The least a viewer of the page could do;
// a page the viewer cuts down (one long word, a flood of tags) would take a plain document
// minutes, and has none.
double plainFloorOf(const QString& page, const DocumentRequest& request) {
    waitForQuiet();
    const bench::CpuClock clock;
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(request.defaultFont);
    document->setHtml(page);
    document->setTextWidth(request.page.width);
    bench::Sink = qint64(document->documentLayout()->documentSize().height());
    const double ms = clock.ms();
    document.reset();
    return ms;
}

// The page read once, then the document the viewer shows for it built (for the viewer's page
// layout, in request) and laid out in one go, on one thread, at the width it is shown at: its
// processor time.
double floorOf(const QString& page, const DocumentRequest& request) {
    waitForQuiet();
    const std::atomic_bool never{false};
    const bench::CpuClock clock;
    tokenize(page);
    std::unique_ptr<ViewerDocument> document = BuildDocument(request, never);
    document->setDefaultTextOption(request.page.textOption);
    document->setTextWidth(request.page.width);
    bench::Sink = qint64(document->documentLayout()->documentSize().height());
    const double ms = clock.ms();
    document.reset();
    return ms;
}

// A plain QTextBrowser with its default settings, shown beside the viewer: the page set and
// laid out, the relayout its scroll bar causes included.
double plainBrowser(const QString& page, double* peakMiB = nullptr);

// A figure of /proc/self/status ("VmRSS", "VmHWM") in MiB; 0 when it cannot be read.
double statusMiB(const char* field);
// Starts the count of the most memory held anew (the kernel's peak of the resident set).
void resetPeak();

double plainBrowser(const QString& page, double* peakMiB) {
    waitForQuiet();
    const double before = statusMiB("VmRSS");
    resetPeak();
    QTextBrowser browser;
    browser.resize(800, 600);
    browser.show();
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    browser.setHtml(page);
    browser.document()->documentLayout()->documentSize();
    QApplication::processEvents();
    bench::Sink = qint64(browser.document()->documentLayout()->documentSize().height());
    const double ms = msSince(clock);
    if (peakMiB)
        *peakMiB = statusMiB("VmHWM") - before;
    return ms;
}

double statusMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void resetPeak() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// The resident set while one viewer loads the page ten times in turn, then is cleared.
void residentSet(Viewer& viewer, const QString& page) {
    viewer.clear();
    waitForQuiet();
    const double start = statusMiB("VmRSS");
    double first = 0, firstPeak = 0;
    for (int i = 1; i <= 10; ++i) {
        resetPeak();
        viewer.load(page);
        waitForQuiet();
        if (i == 1) {
            first = statusMiB("VmRSS");
            firstPeak = statusMiB("VmHWM");
        }
    }
    const double tenth = statusMiB("VmRSS");
    viewer.clear();
    waitForQuiet();
    const double cleared = statusMiB("VmRSS");
    std::printf(
        "htmlbench: resident set, the %lld-character page loaded ten times: at the start %.0f MiB, "
        "highest during the first load %.0f MiB, after it %.0f MiB, after the tenth %.0f MiB "
        "(%.2f of the first), after clearing %.0f MiB (%.0f MiB above the start, %.2f of the first)\n",
        static_cast<long long>(page.size()), start, firstPeak, first, tenth, first > 0 ? tenth / first : 0,
        cleared, cleared - start, first > 0 ? cleared / first : 0);
    std::fflush(stdout);
}

void pressKey(HtmlViewer& view, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&view, &press);
}

// Does act from the event loop once ready(view) holds, looked at every millisecond from a timer
// (looking at every turn of the events would keep the processor busy meanwhile, and count in the
// load's processor time). A timer, as a key press comes, and not a posted event
// (QTimer::singleShot(0)): the window's paints are posted too, and a wait within the handler of a
// posted event holds them back until it ends, which no key press does.
void when(HtmlViewer& view, std::function<bool(const HtmlViewer&)> ready,
          std::function<void(HtmlViewer&)> act) {
    auto* look = new QTimer(&view);
    look->setTimerType(Qt::PreciseTimer);
    QObject::connect(look, &QTimer::timeout, &view,
                     [&view, look, ready = std::move(ready), act = std::move(act)] {
                         if (!ready(view))
                             return;
                         look->stop();
                         look->deleteLater();
                         act(view);
                     });
    look->start(1);
}

// Does act at once, as a key press comes.
void asKeyPress(HtmlViewer& view, std::function<void(HtmlViewer&)> act) {
    when(
        view, [](const HtmlViewer&) { return true; }, std::move(act));
}

// Does act once the whole document has taken the place of the first part shown (or the load
// has ended).
void afterHandOver(HtmlViewer& view, std::function<void(HtmlViewer&)> act) {
    const QTextDocument* const part = view.document();
    when(
        view, [part](const HtmlViewer& v) { return v.document() != part || !v.isLoading(); }, std::move(act));
}

// Does act once the layout of the shown document passed its middle (or the load ended).
void afterHalfLaidOut(HtmlViewer& view, std::function<void(HtmlViewer&)> act) {
    when(
        view,
        [](const HtmlViewer& v) {
            const QTextDocument& document = *v.document();
            return !v.isLoading() || LaidOutTo(document.documentLayout()) >= document.characterCount() / 2;
        },
        std::move(act));
}

struct Worst {
    QString what;
    double ratio = 0;
    void note(const QString& w, double r) {
        if (r > ratio) {
            ratio = r;
            what = w;
        }
    }
};

// Real long pages, each from a file, in the viewer against a plain QTextBrowser.
int realPages(Viewer& viewer, const QStringList& files, int rounds) {
    Worst worst;
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "htmlbench: %s: %s\n", qPrintable(name), qPrintable(file.errorString()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        const QString page = decodeHtml(bytes);
        std::vector<double> blocks, firsts, wholes, peaks, browsers, browserPeaks;
        for (int r = 0; r < rounds; ++r) {
            viewer.clear();
            waitForQuiet();
            const double before = statusMiB("VmRSS");
            resetPeak();
            const LoadFigures f = viewer.load(page, {}, &bytes);
            peaks.push_back(statusMiB("VmHWM") - before);
            blocks.push_back(f.longestBlock.thread);
            firsts.push_back(f.firstScreen);
            wholes.push_back(f.whole);
            viewer.clear();
            double browserPeak = 0;
            browsers.push_back(plainBrowser(page, &browserPeak));
            browserPeaks.push_back(browserPeak);
        }
        const double layoutRatio = median(wholes) / median(browsers);
        const double memoryRatio = median(browserPeaks) > 0 ? median(peaks) / median(browserPeaks) : 0;
        std::printf("htmlbench: %s, %lld KiB: first screen %.1f ms, longest block (thread) %.1f ms; whole "
                    "layout %.1f ms, plain QTextBrowser %.1f ms (%.2f); most memory held %.0f MiB, plain "
                    "QTextBrowser %.0f MiB (%.2f)\n",
                    qPrintable(QFileInfo(name).fileName()), static_cast<long long>(bytes.size() / KiB),
                    median(firsts), median(blocks), median(wholes), median(browsers), layoutRatio,
                    median(peaks), median(browserPeaks), memoryRatio);
        std::fflush(stdout);
        worst.note(QStringLiteral("%1, whole layout").arg(QFileInfo(name).fileName()), layoutRatio);
        worst.note(QStringLiteral("%1, memory").arg(QFileInfo(name).fileName()), memoryRatio);
    }
    std::printf("htmlbench: highest ratio: %s\n", qPrintable(worst.what));
    bench::PrintRatio(worst.ratio);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The numbers first, then the files.
    int arg = 1;
    const auto number = [&](double given) {
        if (arg < argc && QByteArray(argv[arg]).toDouble() > 0)
            return QByteArray(argv[arg++]).toDouble();
        return given;
    };
    const double scale = number(100) / 100;
    const int rounds = std::max(1, int(number(7)));
    QStringList files;
    for (; arg < argc; ++arg)
        files << QString::fromLocal8Bit(argv[arg]);
    const auto scaled = [scale](qsizetype n) { return std::max<qsizetype>(1, qsizetype(double(n) * scale)); };

    QFile loadavg(QStringLiteral("/proc/loadavg"));
    const QByteArray load =
        loadavg.open(QIODevice::ReadOnly) ? loadavg.readLine().trimmed() : QByteArray("?");
    std::printf(
        "htmlbench: medians of %d alternating rounds, pages at %.0f %% of their sizes; load average %s\n",
        rounds, scale * 100, load.constData());
    std::fflush(stdout);

    Viewer viewer;
    if (!files.isEmpty())
        return realPages(viewer, files, rounds);
    const PageLayout shown{qreal(viewer.textWidth()), viewer.view().document()->defaultTextOption()};
    const QFont font = viewer.view().document()->defaultFont();
    Worst worst;
    const QStringList only = qEnvironmentVariable("HTMLBENCH_ONLY").split(u',', Qt::SkipEmptyParts);
    const auto chosen = [&only](const char* name) {
        return only.isEmpty() || std::any_of(only.begin(), only.end(), [name](const QString& text) {
                   return QString::fromUtf8(name).contains(text);
               });
    };
    if (chosen("resident set"))
        residentSet(viewer, tableRows(scaled(100000)));

    using Act = std::function<void(HtmlViewer&)>;
    const Act selectAll = [](HtmlViewer& view) { view.selectAllText(); };
    const Act ctrlEnd = [](HtmlViewer& view) { pressKey(view, Qt::Key_End, Qt::ControlModifier); };
    const Act copy = [](HtmlViewer& view) {
        view.selectAllText();
        afterHandOver(view, [](HtmlViewer& v) { pressKey(v, Qt::Key_C, Qt::ControlModifier); });
    };
    const Act copyAtOnce = [](HtmlViewer& view) {
        view.selectAllText();
        asKeyPress(view, [](HtmlViewer& v) { pressKey(v, Qt::Key_C, Qt::ControlModifier); });
    };
    const Act copyMidway = [](HtmlViewer& view) {
        view.selectAllText();
        afterHandOver(view, [](HtmlViewer& v) {
            afterHalfLaidOut(v, [](HtmlViewer& w) { pressKey(w, Qt::Key_C, Qt::ControlModifier); });
        });
    };
    // Searched for once the first screen is painted (the search waits for the end of the load):
    // the last row of the table, a word the other pages do not hold.
    const auto find = [](const QString& text) -> Act {
        return [text](HtmlViewer& view) {
            asKeyPress(view, [text](HtmlViewer& v) { v.findText(text, false, true); });
        };
    };
    const qsizetype rows = scaled(10000);
    const Act findRow = find(QStringLiteral("модель %1").arg(rows));
    const Act findMissing = find(QStringLiteral("Конец"));
    // Pages of real shapes have a plain document as a floor too (see plainFloorOf).
    constexpr bool plain = true;
    const struct {
        const char* name;
        std::function<QString()> make;
        std::function<void(HtmlViewer&)> during;
        bool plainFloor = false;
    } pages[] = {
        {"ordinary words", [&] { return ordinaryWords(scaled(8 * MiB)); }, {}, plain},
        {"closing tags", [&] { return closingTags(scaled(8 * MiB)); }, {}},
        {"ampersands", [&] { return ampersands(scaled(8 * MiB)); }, {}},
        {"one word", [&] { return oneWord(scaled(8 * MiB)); }, {}},
        {"marks", [&] { return marks(scaled(1 * MiB)); }, {}},
        {"table rows", [&] { return tableRows(scaled(100000)); }, {}, plain},
        {"line breaks", [&] { return lineBreaks(scaled(256 * KiB)); }, {}, plain},
        {"wide row", [&] { return wideRow(scaled(200 * KiB)); }, {}},
        {"wide row 26 Ki", [&] { return wideRow(scaled(26 * KiB)); }, {}},
        {"32 columns", [&] { return columnsTable(scaled(20000), 32); }, {}, plain},
        {"long words row", [&] { return costlyRow(30, longWords(scaled(10), 3990)); }, {}},
        {"prose row", [&] { return costlyRow(10, ordinaryWords(scaled(110 * KiB))); }, {}, plain},
        {"33 columns", [&] { return columnsTable(scaled(20000), 33); }, {}, plain},
        {"spans", [&] { return spans(scaled(30)); }, {}},
        {"wide span", [&] { return wideSpan(scaled(100000)); }, {}},
        {"nested tables", [&] { return nestedTables(scaled(10000)); }, {}, plain},
        {"licences", [&] { return licences(scaled(14 * MiB)); }, {}, plain},
        {"words, select all", [&] { return ordinaryWords(scaled(8 * MiB)); }, selectAll, plain},
        {"words, Ctrl+End", [&] { return ordinaryWords(scaled(8 * MiB)); }, ctrlEnd, plain},
        {"words, find", [&] { return ordinaryWords(scaled(8 * MiB)); }, findMissing, plain},
        {"words, copy", [&] { return ordinaryWords(scaled(8 * MiB)); }, copy, plain},
        {"words, copy at once", [&] { return ordinaryWords(scaled(8 * MiB)); }, copyAtOnce, plain},
        {"words, copy midway", [&] { return ordinaryWords(scaled(8 * MiB)); }, copyMidway, plain},
        {"rows, select all", [&] { return tableRows(rows); }, selectAll, plain},
        {"rows, Ctrl+End", [&] { return tableRows(rows); }, ctrlEnd, plain},
        {"rows, find", [&] { return tableRows(rows); }, findRow, plain},
        {"rows, copy", [&] { return tableRows(rows); }, copy, plain},
        {"wide, select all", [&] { return wideRow(scaled(200 * KiB)); }, selectAll},
        {"wide, Ctrl+End", [&] { return wideRow(scaled(200 * KiB)); }, ctrlEnd},
        {"wide, find", [&] { return wideRow(scaled(200 * KiB)); }, findMissing},
        {"wide, copy", [&] { return wideRow(scaled(200 * KiB)); }, copy},
    };
    for (const auto& p : pages) {
        if (!chosen(p.name))
            continue;
        const QString page = p.make();
        DocumentRequest request{.text = page};
        request.defaultFont = font;
        request.page = shown;
        // The floor is built of the text the viewer's reading makes of the page, made here.
        {
            const std::atomic_bool never{false};
            QString builtFrom;
            request.plain = BuildDocument(request, never, &builtFrom)->plain;
            request.text = builtFrom;
            for (const PageStage reading :
                 {PageStage::CheckMarkup, PageStage::ReadPage, PageStage::EndLinesAtParagraphs,
                  PageStage::CutTables, PageStage::BreakLongRuns})
                request.stages.off |= PageStages::without(reading).off;
        }
        std::vector<double> blocks, threadBlocks, firsts, wholes, processors, floors, plainFloors;
        int trims = 0; // times the loads gave memory back
        for (int r = 0; r < rounds; ++r) {
            const int givenBack = TimesMemoryGivenBack();
            const LoadFigures f = viewer.load(page, p.during);
            waitForQuiet();
            trims += TimesMemoryGivenBack() - givenBack;
            viewer.clear();
            blocks.push_back(f.longestBlock.wall);
            threadBlocks.push_back(f.longestBlock.thread);
            firsts.push_back(f.firstScreen);
            wholes.push_back(f.whole);
            processors.push_back(f.processor);
            floors.push_back(floorOf(page, request));
            if (p.plainFloor)
                plainFloors.push_back(plainFloorOf(page, request));
        }
        // The floor is the cheaper of the viewer's own document and a plain one of the page.
        const double processor = median(processors), own = median(floors);
        const double plainFloor = plainFloors.empty() ? 0 : median(plainFloors);
        const double floor = plainFloors.empty() ? own : std::min(own, plainFloor);
        const double ratio = floor > 0 ? processor / floor : 0;
        const QString plainFigure =
            plainFloors.empty() ? QStringLiteral("none") : QString::asprintf("%.1f ms", plainFloor);
        std::printf("htmlbench: %-17s %5lld Ki characters: longest block %8.1f ms (thread %6.1f ms), "
                    "first screen %8.1f ms, whole layout %8.1f ms; processor %8.1f ms, floor %8.1f ms "
                    "(viewer's document %.1f ms, plain document %s), memory given back %.1f times a load, ",
                    p.name, static_cast<long long>(page.size() / KiB), median(blocks), median(threadBlocks),
                    median(firsts), median(wholes), processor, floor, own, qPrintable(plainFigure),
                    double(trims) / rounds);
        bench::PrintRatio(ratio);
        std::fflush(stdout);
        worst.note(QString::fromUtf8(p.name), ratio);
    }

    // The viewer's whole layout against a plain QTextBrowser's, of pages a plain one shows.
    const struct {
        const char* name;
        std::function<QString()> make;
    } compared[] = {
        {"the 10,000-row table", [&] { return tableRows(scaled(10000)); }},
        {"the licences", [&] { return licences(scaled(14 * MiB)); }},
    };
    for (const auto& c : compared) {
        if (!chosen(c.name))
            continue;
        const QString page = c.make();
        std::vector<double> viewers, browsers;
        for (int r = 0; r < rounds; ++r) {
            viewers.push_back(viewer.load(page).whole);
            viewer.clear();
            browsers.push_back(plainBrowser(page));
        }
        const double ratio = median(viewers) / median(browsers);
        std::printf("htmlbench: %s: viewer %8.1f ms, plain QTextBrowser %8.1f ms, ", c.name, median(viewers),
                    median(browsers));
        bench::PrintRatio(ratio);
        std::fflush(stdout);
        worst.note(QStringLiteral("%1 against a plain QTextBrowser").arg(QString::fromUtf8(c.name)), ratio);
    }

    std::printf("htmlbench: highest ratio: %s\n", qPrintable(worst.what));
    bench::PrintRatio(worst.ratio);
    return 0;
}
