// Builds the demonstration data set into the ready program folder:
//   Data.001            the password-protected document archive with the tree lists,
//   NsiGtk/NsiGtk.sqlite the dictionary database,
//   History.txt         the program's change history (written for the demonstration),
//   CalcData/, Shablon/, Help/  empty folders the program expects.
// Usage: kordo_demo_builder <demo source folder> <program folder> [iso_3166-1.json] [iso_3166-1.mo]

#include "demo/builder/DemoSources.h"
#include "demo/builder/NsiDatabaseWriter.h"
#include "demo/lib/TreeIndexWriter.h"
#include "foundation/BuildInfo.h"
#include "foundation/Passwords.h"
#include "platform/zip/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <cstdio>
#include <stdexcept>

namespace {

using platform::zip::Compression;

// Throws to main, which prints the message and returns 1; being noreturn, it also lets valueOf end
// without a return.
[[noreturn]] void fail(const QString& msg) {
    throw std::runtime_error(msg.toStdString());
}

// The terminal line of the holder list; start-up drops it and every line after it.
const QString TerminalLine = QStringLiteral("1000|1000|1000|1000|1000|1000|1000");

// Joins with CR LF and closes the last line too. The result is UTF-8, unlike that of lines1251.
QByteArray toCrLf(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Windows-1251 text; a character without a 1251 form stops the build.
QByteArray to1251(const QString& text, const QString& what) {
    QStringEncoder enc("windows-1251");
    // The encoding is looked up by name and may be absent from the Qt in use, so this is tested
    // before any text is converted.
    if (!enc.isValid())
        fail(QStringLiteral("no Windows-1251 encoder available"));
    // The explicit QByteArray matters: the encoder's call returns a deferred result, and the
    // conversion runs on this assignment. hasError would say nothing yet if the result were held
    // with auto.
    QByteArray out = enc(text);
    if (enc.hasError())
        fail(QStringLiteral("%1 holds a character that Windows-1251 cannot encode").arg(what));
    return out;
}

QByteArray lines1251(const QStringList& lines, const QString& what) {
    return to1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), what);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

// The first line with the name wins. The value is everything after the first "=", so "a = b=c"
// gives "b=c". A missing name stops the build, but a name with nothing after the sign returns an
// empty text.
QString valueOf(const QStringList& lines, const QString& name, const QString& file) {
    for (const QString& l : lines)
        if (l.section(QLatin1Char('='), 0, 0).trimmed() == name)
            return l.section(QLatin1Char('='), 1).trimmed();
    fail(QStringLiteral("%1 has no value %2").arg(file, name));
}

// Gathers all archive entries first, then writes the archive, the database, the history and the
// empty folders in that order. Returns 0 or throws; a fault midway leaves what was already written
// in place.
int run(const QString& demoDir, const QString& programDir, const QString& isoJson, const QString& isoMo) {
    QElapsedTimer timer;
    timer.start();
    platform::zip::ZipWriter zip;
    zip.setPassword(QByteArray(Passwords::UnZipHtml));
    int stored = 0, deflated = 0;
    // All entries go through this lambda, so that the counts printed at the end match what was
    // added.
    auto add = [&](const QString& name, const QByteArray& data, Compression c) {
        zip.addEntry(name, data, c);
        (c == Compression::Stored ? stored : deflated)++;
    };

    // Tree lists.
    const QString dataDir = demoDir + QStringLiteral("/data");
    const QStringList holder = DemoSources::readLines(dataDir + QStringLiteral("/Kordo.slf"), false);
    // The level, index and section lists below are all derived from the holder lines, so these are
    // validated first.
    if (const QString fault = TreeIndexWriter::validateHolder(holder); !fault.isEmpty())
        fail(QStringLiteral("Kordo.slf, ") + fault);
    const QStringList sectionLines = DemoSources::readLines(dataDir + QStringLiteral("/Sections.txt"), true);
    auto sectionId = [&](const QString& name) {
        // A value that is missing or not a whole number stops the build, so a bad section cannot
        // pass as node 0.
        bool ok = false;
        const int id = valueOf(sectionLines, name, QStringLiteral("Sections.txt")).toInt(&ok);
        if (!ok)
            fail(QStringLiteral("Sections.txt: %1 is not a node identifier").arg(name));
        return id;
    };
    const QList<TreeIndexWriter::Section> sections = {
        {QStringLiteral("5"), QStringLiteral("6"), sectionId(QStringLiteral("2017"))},
        {QStringLiteral("7"), QStringLiteral("8"), sectionId(QStringLiteral("2022"))},
        {QStringLiteral("9"), QStringLiteral("10"), sectionId(QStringLiteral("2025"))},
        {QStringLiteral("900"), QString(), sectionId(QStringLiteral("MyFolder"))},
    };
    QStringList stv;
    QString error;
    if (!TreeIndexWriter::stv(holder, sections, stv, error))
        fail(QStringLiteral("Sections.txt: ") + error);

    // The holder list ends with the terminal line and one line the program must never show.
    QStringList holderEntry = holder;
    // Added to a copy on purpose: the document check below runs over holder, and there the third
    // field of the terminal line, "1000", would be taken for a document that docs/ lacks.
    holderEntry << TerminalLine
                << QStringLiteral("1|1||||99999|Строка после конечной строки: в дереве её быть не должно");
    // Written as UTF-8, while the lists derived from it go out in Windows-1251.
    add(QStringLiteral("Kordo.slf"), toCrLf(holderEntry), Compression::Deflated);
    add(QStringLiteral("Level1.slf"),
        lines1251(TreeIndexWriter::level1(holder), QStringLiteral("Level1.slf")), Compression::Deflated);
    add(QStringLiteral("Idx1.slf"), lines1251(TreeIndexWriter::idx1(holder), QStringLiteral("Idx1.slf")),
        Compression::Deflated);
    add(QStringLiteral("Stv.slf"), lines1251(stv, QStringLiteral("Stv.slf")), Compression::Stored);
    for (const char* list : {"SlSertIm.slf", "SlSertEx.slf", "SlImPoInsp.slf"}) {
        const QString name = QLatin1String(list);
        add(name, lines1251(DemoSources::readLines(dataDir + QLatin1Char('/') + name, false), name),
            Compression::Deflated);
    }

    // The version entry: added version number, data version date, program version.
    const QStringList version = DemoSources::readLines(dataDir + QStringLiteral("/Version.txt"), true);
    // The order of the three lines is fixed. The date comes from the build information, the two
    // numbers from Version.txt.
    add(QStringLiteral("RQ002412.htm"),
        lines1251({valueOf(version, QStringLiteral("AddVersionNo"), QStringLiteral("Version.txt")),
                   QLatin1String(BuildInfo::BuildDate),
                   valueOf(version, QStringLiteral("ProgramVersion"), QStringLiteral("Version.txt"))},
                  QStringLiteral("RQ002412.htm")),
        Compression::Stored);

    // Documents, in Windows-1251; every third one stored, the rest deflated.
    const QDir docs(demoDir + QStringLiteral("/docs"));
    static const QRegularExpression docName(QStringLiteral("^RQ\\d{6}\\.htm$"));
    QSet<QString> docNames;
    int n = 0;
    // Sorting by name makes the order of the entries, and with it the choice of which are stored,
    // independent of how the file system lists the folder.
    for (const QString& name : docs.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
        // The filter alone would let a name such as RQ1.htm through; the pattern stops the build
        // on it instead of skipping the file.
        if (!docName.match(name).hasMatch())
            fail(QStringLiteral("document %1: names are \"RQ\", six digits and \".htm\"").arg(name));
        const QStringList lines = DemoSources::readLines(docs.filePath(name), false);
        // Counting from 0, the documents 2, 5, 8 and so on are stored, so three or more documents
        // exercise both methods.
        add(name, lines1251(lines, name), n++ % 3 == 2 ? Compression::Stored : Compression::Deflated);
        // Kept in lower case because the check against the tree ignores case.
        docNames.insert(name.toLower());
    }
    const QDir img(demoDir + QStringLiteral("/docs/img"));
    // Images are added byte for byte, without the text conversion the documents go through.
    for (const QString& name : img.entryList(QDir::Files, QDir::Name))
        add(QStringLiteral("img/") + name, readFile(img.filePath(name)), Compression::Stored);

    // Every document the tree names must be in the archive.
    for (const QString& line : holder) {
        // The file name is the third field, index 2 counted from 0; an empty one marks a line
        // without a document. Only files from docs/ are in the set, so a line naming RQ002412.htm
        // passes only if docs/ has that file as well.
        const QString file = line.section(QLatin1Char('|'), 2, 2).trimmed();
        if (!file.isEmpty() && !docNames.contains(file.toLower()))
            fail(QStringLiteral("Kordo.slf names %1, which docs/ lacks").arg(file));
    }

    const QString archive = programDir + QStringLiteral("/Data.001");
    // The program folder is first touched here, after the lists and documents have passed their
    // checks, so a fault in them leaves an earlier data set as it was. mkpath also succeeds when
    // the folder exists.
    if (!QDir().mkpath(programDir))
        fail(QStringLiteral("cannot create %1").arg(programDir));
    if (!zip.writeTo(archive))
        fail(QStringLiteral("cannot write %1: %2").arg(archive, zip.errorString()));

    NsiDatabaseWriter::write({demoDir + QStringLiteral("/db"), isoJson, isoMo},
                             programDir + QStringLiteral("/NsiGtk/NsiGtk.sqlite"));

    // The program's change history, a text file beside the program, in Windows-1251.
    const QString history = programDir + QStringLiteral("/History.txt");
    {
        QFile f(history);
        // Converted before the file is opened, because opening truncates it: a character that
        // cannot be encoded must not cost the old history.
        const QByteArray text =
            lines1251(DemoSources::readLines(dataDir + QStringLiteral("/History.txt"), false),
                      QStringLiteral("History.txt"));
        // QFile buffers its output, so a full disk may show only at the flush; the byte count
        // alone would not prove the text was written.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size() || !f.flush())
            fail(QStringLiteral("cannot write %1: %2").arg(history, f.errorString()));
    }

    // Folders left by an earlier run are accepted and their contents kept.
    for (const char* folder : {"CalcData", "Shablon", "Help"})
        if (!QDir().mkpath(programDir + QLatin1Char('/') + QLatin1String(folder)))
            fail(QStringLiteral("cannot create %1/%2").arg(programDir, QLatin1String(folder)));

    std::printf("demo data set: %d entries (%d stored, %d deflated), %d holder lines, %lld ms\n",
                stored + deflated, stored, deflated, static_cast<int>(holder.size()),
                static_cast<long long>(timer.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so 3 means that both folders were given.
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: %s <demo source folder> <program folder> [iso_3166-1.json] [iso_3166-1.mo]\n",
                     argv[0]);
        return 2;
    }
    // The optional paths go by position, so the .mo file can be given only together with the JSON
    // file. The defaults are the usual places on a Linux system.
    const QString isoJson =
        args.size() > 3 ? args.at(3) : QStringLiteral("/usr/share/iso-codes/json/iso_3166-1.json");
    const QString isoMo =
        args.size() > 4 ? args.at(4) : QStringLiteral("/usr/share/locale/ru/LC_MESSAGES/iso_3166-1.mo");
    try {
        // Both folders are made absolute against the current folder, so messages name full paths.
        return run(QFileInfo(args.at(1)).absoluteFilePath(), QFileInfo(args.at(2)).absoluteFilePath(),
                   isoJson, isoMo);
    } catch (const std::exception& e) {
        // Faults from the run end with 1, a wrong command line with 2, so a build script can tell
        // them apart.
        std::fprintf(stderr, "kordo_demo_builder: %s\n", e.what());
        return 1;
    }
}
