// Prints how long the HTML viewer takes for pages shaped to be slow, at the sizes a register
// answer (at most 8 MiB) or a document may have:
//
//   closing tags:  997 list items left open with bold text (the viewer nests them 1,995 levels
//                  deep), then closing tags of no open element up to the size. Timed: the nesting
//                  guard alone, and the whole load with its layout.
//   ampersands:    70 nested divisions (a page shown as its text), then "&" up to the size.
//                  Timed: the text shown for it, and the whole load.
//   long word:     one word of letters up to the size, as a page and as the text of a page shown
//                  as text. Timed: the whole load with its layout.
//
// For each size: the best time of the work, the time of its floor, the growth of the work's time
// against the size before (1.0: it grows as the size does; 4.0 at four times the size: with its
// square), and last the ratio to the floor. The floor of the guard and of the text is one pass of
// the tokenizer over the page and over every character of its text; that of a load, the load of
// a page of the same size made of ordinary words (eight letters and a blank) in one paragraph.
//
//     htmlbench [LARGEST_KIB [SHAPES]]     sizes 64, 256, 1024 and 8192 KiB up to LARGEST_KIB;
//                                          SHAPES any of "c", "a" and "w" (all by default)

#include "platform/html/HtmlPieces.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/MarkupGuard.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

using namespace platform::html;

namespace {

constexpr qsizetype KiB = 1024;

QString closingTags(qsizetype size) {
    QString page = QStringLiteral("<ul>") + QStringLiteral("<li><b>пункт").repeated(997);
    return page + QStringLiteral("</i>").repeated(std::max<qsizetype>(0, (size - page.size()) / 4));
}

QString ampersands(qsizetype size) {
    const QString page = QStringLiteral("<div>").repeated(70);
    return page + QString(std::max<qsizetype>(0, size - page.size()), u'&');
}

QString letters(qsizetype size) {
    QString s(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        s[i] = QChar(char16_t(u'a' + i % 26));
    return s;
}

QString longWordPage(qsizetype size) {
    return QStringLiteral("<p>") + letters(size) + QStringLiteral("</p>");
}

QString longWordAsText(qsizetype size) {
    return QStringLiteral("<b>").repeated(100) + letters(size);
}

// The same number of characters as ordinary words in one paragraph.
QString ordinaryWords(qsizetype size) {
    QString s = letters(size);
    for (qsizetype i = 8; i < size; i += 9)
        s[i] = u' ';
    return QStringLiteral("<p>") + s + QStringLiteral("</p>");
}

// One pass of the tokenizer, and one over every character of the text between tags: the least
// any reading of the page does.
void tokenize(const QString& page) {
    Pieces pieces(page);
    long long n = 0;
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next())
        for (const QChar c : p.text)
            n += c.isSpace();
    bench::Sink = n;
}

struct Viewer {
    HtmlViewer view;
    Viewer() {
        view.resize(800, 600);
        view.show();
        QApplication::processEvents();
    }
    // The load as the user waits for it: read, laid out, and the relayout its scroll bar causes.
    void load(const QString& page) {
        view.loadFromString(page);
        bench::Sink = qint64(view.document()->documentLayout()->documentSize().height());
        QApplication::processEvents();
        view.clearDocument();
        QApplication::processEvents();
    }
};

// The best of `rounds` runs of work, in milliseconds.
double best(int rounds, const std::function<void()>& work) {
    double ms = 1e300;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        ms = std::min(ms, double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

struct Line {
    const char* what;
    bool load; // timed as a load, against the load floor; else against the tokenizer
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype largest = (argc > 1 ? std::atoll(argv[1]) : 8192) * KiB;
    const char* shapes = argc > 2 ? argv[2] : "caw";
    Viewer viewer;
    std::map<qsizetype, double> loadFloors; // the same for every shape: measured once per size

    const struct {
        char key;
        const char* name;
        QString (*make)(qsizetype);
        Line line;
        std::function<void(const QString&)> work;
    } table[] = {
        {'c',
         "closing tags",
         closingTags,
         {"guard", false},
         [](const QString& p) { bench::Sink = MarkupTooDeep(p); }},
        {'c', "closing tags", closingTags, {"load", true}, [&](const QString& p) { viewer.load(p); }},
        {'a',
         "ampersands",
         ampersands,
         {"text", false},
         [](const QString& p) { bench::Sink = MarkupFreeText(p).size(); }},
        {'a', "ampersands", ampersands, {"load", true}, [&](const QString& p) { viewer.load(p); }},
        {'w', "long word", longWordPage, {"page load", true}, [&](const QString& p) { viewer.load(p); }},
        {'w', "long word", longWordAsText, {"as text load", true}, [&](const QString& p) { viewer.load(p); }},
    };

    std::printf("htmlbench: best of 3 runs (1 from 1 MiB on); growth: the time's rise over the size before, "
                "divided by the size's\n");
    for (const auto& row : table) {
        if (!std::strchr(shapes, row.key))
            continue;
        double before = 0;
        qsizetype beforeSize = 0;
        for (const qsizetype size : {64 * KiB, 256 * KiB, 1024 * KiB, 8192 * KiB}) {
            if (size > largest)
                break;
            const int rounds = size >= 1024 * KiB ? 1 : 3;
            const QString page = row.make(size);
            const double work = best(rounds, [&] { row.work(page); });
            double floor = 0;
            if (row.line.load) {
                if (!loadFloors.count(size)) {
                    const QString words = ordinaryWords(size);
                    loadFloors[size] = best(rounds, [&] { viewer.load(words); });
                }
                floor = loadFloors[size];
            } else {
                floor = best(rounds, [&] { tokenize(page); });
            }
            const double growth = before > 0 ? (work / before) / (double(size) / double(beforeSize)) : 0;
            std::printf("htmlbench: %s, %s, %5lld KiB: %9.1f ms, floor %8.1f ms, growth %4.2f, ", row.name,
                        row.line.what, static_cast<long long>(size / KiB), work, floor, growth);
            bench::PrintRatio(floor > 0 ? work / floor : 0);
            std::fflush(stdout);
            before = work;
            beforeSize = size;
        }
    }
    return 0;
}
