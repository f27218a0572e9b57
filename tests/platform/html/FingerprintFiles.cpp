// Prints the fingerprint of what the viewer shows for each HTML file named (see ShownPage.h), to
// compare a viewer before and after a change on pages that do not belong in the tests:
//
//     html-fingerprint [--dump FOLDER] FILE...
//
// Each line: the fingerprint, the number of lines it was taken of, the file. With --dump, the
// lines of each file go to a file in FOLDER as well, named after the file's whole path ("/"
// written "_"), to compare with diff. The files are read as the viewer reads a file
// (HtmlViewer::loadFromFile), shown offscreen without pictures. Exits with 1 when a file could not
// be loaded, 2 on a wrong call.

#include "tests/platform/html/ShownPage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

using namespace KordoTest;

int main(int argc, char** argv) {
    // Offscreen as the tests are, whatever display there is: its fonts' resolution decides layouts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    QString dumpFolder;
    if (files.size() >= 2 && files.first() == QLatin1String("--dump")) {
        dumpFolder = files.at(1);
        files = files.mid(2);
        if (!QDir().mkpath(dumpFolder)) {
            std::fprintf(stderr, "html-fingerprint: cannot make the folder %s\n", qPrintable(dumpFolder));
            return 2;
        }
    }
    if (files.isEmpty() || files.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: html-fingerprint [--dump FOLDER] FILE...\n");
        return 2;
    }
    int failed = 0;
    for (const QString& file : files) {
        QString error;
        const ShownPage page{[&](platform::html::HtmlViewer& viewer) { viewer.loadFromFile(file, &error); },
                             {}};
        std::optional<QSaveFile> dump;
        if (!dumpFolder.isEmpty()) {
            QString name = QFileInfo(file).absoluteFilePath().mid(1);
            name.replace(u'/', u'_');
            dump.emplace(QDir(dumpFolder).filePath(name + QStringLiteral(".txt")));
            if (!dump->open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "html-fingerprint: cannot write %s: %s\n", qPrintable(dump->fileName()),
                             qPrintable(dump->errorString()));
                return 1;
            }
        }
        std::string notLoaded;
        const std::optional<Fingerprint> shown = FingerprintShown(page, dump ? &*dump : nullptr, &notLoaded);
        if (!error.isEmpty() || !shown) {
            std::fprintf(stderr, "html-fingerprint: %s: %s\n", qPrintable(file),
                         error.isEmpty() ? ("the load did not end: " + notLoaded).c_str()
                                         : qPrintable(error));
            ++failed;
            continue;
        }
        if (dump && !dump->commit()) {
            std::fprintf(stderr, "html-fingerprint: cannot write %s: %s\n", qPrintable(dump->fileName()),
                         qPrintable(dump->errorString()));
            return 1;
        }
        std::printf("%s %8lld %s\n", qPrintable(shown->hash), static_cast<long long>(shown->lines),
                    qPrintable(file));
        std::fflush(stdout);
    }
    return failed > 0 ? 1 : 0;
}
