// Prints how long opening a saved calculation takes for entries as large as a saved calculation
// may hold, shaped to be slow to read: a million empty lines, one line of name fragments, and a
// value line repeated. The floor of each opens the same archive, extracts its entry, decodes it,
// makes one pass over its line ends and writes the values an opening hands back once (copied,
// characters and all, from an opening made before the clock); rounds alternate the opening and the
// floor, and the last line gives the highest ratio of the three.
//
//     calcopenbench [ROUNDS]

#include "calculator/CalcSaved.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/zip/ZipArchive.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Opens the archive, extracts its first entry, decodes it and counts its line ends (a lone CR
// ends a line too).
qsizetype readAndSplit(const QString& path) {
    platform::zip::ZipReader reader;
    if (!reader.open(path))
        return -1;
    const platform::zip::ExtractResult r =
        reader.extract(reader.entryNames().value(0), CalcSaved::MaxEntrySize);
    if (!r.ok())
        return -1;
    const QString text = CalcSaved::DecodeSavedText(r.data);
    qsizetype lines = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) {
            ++lines;
            start = i + 1;
        }
    }
    return lines + (start < text.size() ? 1 : 0);
}

// The values an opening hands back, written once: each text made anew from the one given.
std::size_t writeValues(const CalcSaved::TSavedValues& made) {
    CalcSaved::TSavedValues values;
    values.reserve(made.size());
    for (const auto& [control, text] : made)
        values.emplace_back(control, QString(text.constData(), text.size()));
    return values.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    platform::ui::ScriptedUi ui;
    QTemporaryDir dir;
    const qsizetype limit = CalcSaved::MaxEntrySize;

    QByteArray fragments;
    while (fragments.size() + 4 <= limit)
        fragments += "edG1";
    QByteArray values;
    const QByteArray valueLine = "<edG45>1</edG45>\r\n";
    while (values.size() + valueLine.size() <= limit)
        values += valueLine;
    const struct {
        const char* name;
        QByteArray entry;
    } shapes[] = {
        {"a million empty lines", QByteArray(1000000, '\n')},
        {"one line of name fragments", fragments},
        {"a value line repeated", values},
    };

    std::printf("calcopenbench: median of %d rounds, entries of at most %lld bytes\n", rounds,
                static_cast<long long>(limit));
    double worst = 0;
    for (const auto& shape : shapes) {
        const QString path = dir.filePath(QString::fromLatin1(shape.name) + QStringLiteral(".zip"));
        platform::zip::ZipWriter writer;
        writer.addEntry(QStringLiteral("calc.xml"), shape.entry);
        if (!writer.writeTo(path)) {
            std::fprintf(stderr, "calcopenbench: %s\n", qPrintable(writer.errorString()));
            return 1;
        }
        const qsizetype lines = readAndSplit(path);
        const CalcSaved::TSavedValues made = CalcSaved::ReadCalc(path).value_or(CalcSaved::TSavedValues{});
        std::size_t taken = 0;
        const bench::Figures f = bench::Compare(
            rounds, 1,
            [&](int) { taken = CalcSaved::ReadCalc(path).value_or(CalcSaved::TSavedValues{}).size(); },
            [&](int) { bench::Sink = bench::Sink + readAndSplit(path) + qsizetype(writeValues(made)); });
        std::printf("calcopenbench: %s (%lld bytes, %lld lines, %zu values): open %.1f ms, floor %.1f ms, "
                    "ratio %.1f\u00d7\n",
                    shape.name, static_cast<long long>(shape.entry.size()), static_cast<long long>(lines),
                    taken, f.Work, f.Floor, f.ratio());
        worst = std::max(worst, f.ratio());
    }
    std::printf("highest ratio of an opening to its floor:\n");
    bench::PrintRatio(worst);
    return ui.shown.empty() ? 0 : 1;
}
