// datagen: one program for everything the build generates from data/.
//   datagen tables table|index ...   the table library from the table files
//   datagen acts ...                 the act member descriptors and the aggregator's lists
// See data/README.md.

#include "DataGen.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1); // from the verb on
    if (!args.isEmpty() && args[0] == QLatin1String("tables"))
        return gen::runTables(args);
    if (!args.isEmpty() && args[0] == QLatin1String("acts"))
        return gen::runActs(args);
    std::fprintf(stderr, "usage: datagen tables table|index ...\n"
                         "       datagen acts ...\n");
    return 2;
}
