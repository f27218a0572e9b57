/*
 * Copies archive entries to disk by one route: copyOne asks TargetPath for a checked path, looks
 * the entry up, extracts it and writes it as a new file. CopyEntry turns the resulting Outcome
 * into a message for one name, while ExtractClipboardList does so for each name that
 * ClipboardNames makes. No state is kept between calls; the disk itself shows whether a name is
 * already done.
 */
#include "viewer/CopiFile.h"

#include "foundation/SysUtils.h"
#include "foundation/ptFileFun.h"

#include <QDir>
#include <QFileInfo>

namespace CopiFile {

namespace {

enum class Outcome { Written, Exists, Missing, Failed };

Outcome copyOne(const platform::zip::ZipReader& reader, const QString& name, const QString& dirTo) {
    const QString target = TargetPath(dirTo, name);
    if (target.isEmpty())
        return Outcome::Failed;
    // Tested before the archive is asked, so a name on disk but not in the archive counts as
    // Exists. The lookup below uses name as given; only the target has its backslashes turned.
    if (QFileInfo::exists(target))
        return Outcome::Exists;
    if (reader.findEntry(name) < 0)
        return Outcome::Missing;
    const platform::zip::ExtractResult r = reader.extract(name);
    if (!r.ok())
        return Outcome::Failed;
    // Folders are made only after the entry came out, so a failed extraction leaves no empty ones
    // behind.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return Outcome::Failed;
    // Through a temporary file: the name appears only with the whole entry behind it.
    if (ptFileFun::WriteNewFile(target, r.data))
        return Outcome::Written;
    return QFileInfo::exists(target) ? Outcome::Exists : Outcome::Failed;
}

} // namespace

QString TargetPath(const QString& dirTo, const QString& name) {
    if (SysUtils::Trim(dirTo).isEmpty() || !QFileInfo(dirTo).isDir())
        return {};
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon test catches drive-relative names such as "C:a.htm", which isAbsolutePath does not
    // count as absolute.
    if (SysUtils::Trim(n).isEmpty() || n.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(n) ||
        (n.size() >= 2 && n.at(1) == QLatin1Char(':')))
        return {};
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p.isEmpty() || p == QStringLiteral(".") || p == QStringLiteral(".."))
            return {};
    const QString root = QDir(dirTo).absolutePath();
    const QString full = QDir::cleanPath(root + QLatin1Char('/') + n);
    // The slash belongs to the prefix: with root "/out", a path "/out2/a.htm" must not pass.
    if (!full.startsWith(root + QLatin1Char('/')))
        return {};
    return full;
}

QString CopyEntry(const platform::zip::ZipReader& reader, const QString& fileFrom, const QString& dirTo) {
    const QString name = SysUtils::Trim(fileFrom);
    if (name.isEmpty())
        return kNoFileName;
    switch (copyOne(reader, name, dirTo)) {
    case Outcome::Written:
        return kDone;
    case Outcome::Exists:
        return kAlreadyThere;
    case Outcome::Missing:
        return kNotInArchive;
    case Outcome::Failed:
        break;
    }
    return kFailed;
}

QStringList ClipboardNames(const QString& clipboardText) {
    QStringList names;
    QString text = clipboardText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString n = SysUtils::Trim(line);
        if (n.isEmpty())
            continue;
        // The text is looked for anywhere in the name: "a" becomes "a.htm", while "a.html" stays
        // as it is.
        if (!n.contains(QStringLiteral(".htm")))
            n += QStringLiteral(".htm");
        names << n;
    }
    return names;
}

QStringList ExtractClipboardList(const platform::zip::ZipReader& reader, const QString& clipboardText,
                                 const QString& dirTo) {
    QStringList log;
    const QString sep = QStringLiteral(" - ");
    // A name listed twice is written once; its second line finds the file and is logged as already
    // there.
    for (const QString& name : ClipboardNames(clipboardText)) {
        switch (copyOne(reader, name, dirTo)) {
        case Outcome::Written:
            log << name;
            break;
        case Outcome::Exists:
            log << name + sep + QStringLiteral(" уже есть на диске!");
            break;
        case Outcome::Missing:
            log << name + sep + QStringLiteral(" не найден в Data.001!");
            break;
        case Outcome::Failed:
            log << name + sep + kFailed;
            break;
        }
    }
    return log;
}

} // namespace CopiFile
