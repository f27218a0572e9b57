// Prints how long the goods card's code import takes for the largest spreadsheets it accepts
// (16 MiB of CSV): 8.4 million one-digit lines and 1.4 million ten-digit codes, from the file to
// the filled code list. The floor, measured in the same run, reads and decodes the same file and
// makes one pass over its line ends; the last line gives the higher ratio of the two files. Not a
// test: run it by hand and read the figures.

#include "platform/io/BoundedRead.h"
#include "tariff/goodscard/GoodInfoCodies.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    QByteArray bytes;
    if (!f.open(QIODevice::ReadOnly) ||
        platform::io::ReadAtMost(f, 16LL * 1024 * 1024, bytes) != platform::io::ReadOutcome::Read)
        std::printf("cannot read %s\n", qPrintable(path));
    return bytes;
}

// The floor: the file read and decoded, and one pass over its line ends.
long long readAndCountLines(const QString& path) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(readAll(path));
    return bench::LineEnds(text);
}

// The import as the card does it: the file read, the codes taken and counted, the list filled.
long long import(const QString& path, QPlainTextEdit& memo) {
    const GoodInfo::ImportedCodes imported =
        GoodInfo::ImportCodesFromCsv(readAll(path), GoodInfo::MaxListCodes, [](int) { return true; });
    memo.setPlainText(GoodInfo::CodesToMemoText(imported.codes));
    return imported.codes.size() + imported.left;
}

bench::Figures measure(const QString& path, QPlainTextEdit& memo, const char* what) {
    const bench::Figures f = bench::Compare(
        3, 1, [&](int) { bench::Sink = bench::Sink + import(path, memo); },
        [&](int) { bench::Sink = bench::Sink + readAndCountLines(path); });
    std::printf("%s: import %.1f ms, floor (read, decode, line ends) %.1f ms, ratio %.1f\u00d7\n", what,
                f.Work, f.Floor, f.ratio());
    return f;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString digits = dir.filePath("digits.csv");
    const QString codes = dir.filePath("codes.csv");
    {
        QFile f(digits);
        f.open(QIODevice::WriteOnly);
        QByteArray line("1\n");
        f.write(line.repeated(8 * 1024 * 1024)); // 16 MiB
    }
    {
        QFile f(codes);
        f.open(QIODevice::WriteOnly);
        QByteArray all;
        all.reserve(16 * 1024 * 1024);
        for (int i = 0; i < 1400000; ++i)
            all += QByteArray::number(2208907809LL + i * 7) + "\n";
        f.write(all);
    }
    QPlainTextEdit memo;
    const bench::Figures a = measure(digits, memo, "8.4 million one-digit lines");
    const bench::Figures b = measure(codes, memo, "1.4 million codes");
    std::printf("highest ratio of an import to its floor:\n");
    bench::PrintRatio(std::max(a.ratio(), b.ratio()));
    return 0;
}
