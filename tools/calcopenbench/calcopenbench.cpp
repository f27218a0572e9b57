// Prints how long opening a saved calculation takes for entries as large as a saved calculation
// may hold, shaped to be slow to read: a million empty lines, one line of name fragments, and a
// value line repeated. The floor of each is the same archive opened, its entry extracted, decoded
// and split into lines; the last figure of a line is the ratio to that floor.
//
//     calcopenbench [RUNS]

#include "calculator/CalcSaved.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/zip/ZipArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median time of runs of work, in milliseconds.
double median(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Opens the archive, extracts its first entry, decodes it and counts its lines.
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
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

    std::printf("calcopenbench: median of %d runs, entries of at most %lld bytes\n", runs,
                static_cast<long long>(limit));
    for (const auto& shape : shapes) {
        const QString path = dir.filePath(QString::fromLatin1(shape.name) + QStringLiteral(".zip"));
        platform::zip::ZipWriter writer;
        writer.addEntry(QStringLiteral("calc.xml"), shape.entry);
        if (!writer.writeTo(path)) {
            std::fprintf(stderr, "calcopenbench: %s\n", qPrintable(writer.errorString()));
            return 1;
        }
        const qsizetype lines = readAndSplit(path);
        std::size_t taken = 0;
        const double open = median(
            runs, [&] { taken = CalcSaved::ReadCalc(path).value_or(CalcSaved::TSavedValues{}).size(); });
        const double floor = median(runs, [&] { readAndSplit(path); });
        std::printf("calcopenbench: %s (%lld bytes, %lld lines, %zu values): open %.1f ms, floor %.1f ms, "
                    "ratio %.1f×\n",
                    shape.name, static_cast<long long>(shape.entry.size()), static_cast<long long>(lines),
                    taken, open, floor, floor > 0 ? open / floor : 0.0);
    }
    return ui.shown.empty() ? 0 : 1;
}
