// Build step: packs the text sources of an ODF document into its package. The first entry is
// "mimetype", stored; the others follow deflated, in the order given.
//
//     kordo_pack_odf OUTPUT SOURCE_FOLDER mimetype ENTRY...

#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4 || QString::fromLocal8Bit(argv[3]) != QLatin1String("mimetype")) {
        std::fprintf(stderr, "usage: %s OUTPUT SOURCE_FOLDER mimetype ENTRY...\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QDir source(QString::fromLocal8Bit(argv[2]));
    platform::zip::ZipWriter writer;
    for (int i = 3; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        QFile f(source.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(f.fileName()), qPrintable(f.errorString()));
            return 1;
        }
        writer.addEntry(name, f.readAll(),
                        i == 3 ? platform::zip::Compression::Stored : platform::zip::Compression::Deflated);
    }
    if (!QDir().mkpath(QFileInfo(output).absolutePath()) || !writer.writeTo(output)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(output), qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
