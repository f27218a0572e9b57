/*
 * Builds text reports by parsing holder lines into records and testing their fields; the lists
 * passed in are not changed. CheckReport runs its sections in a fixed order and prints a section's
 * heading even when nothing is found under it. Comparisons that ignore case use hash sets of
 * case-folded strings, and both sides must be folded alike: FolderFileNames folds the listing,
 * FolderHolds the name looked up. List indexes printed in the reports count from 0.
 */
#include "authoring/TreeCheck.h"

#include "foundation/KordoConst.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoType.h"
#include "foundation/SysUtils.h"

#include <QDir>

using KordoType::TNodeRec;

namespace TreeCheck {

namespace {

const QString Dots61 = QString(61, QLatin1Char('.'));
const QString Dots57 = QString(57, QLatin1Char('.'));
const QString Underscores55 = QString(55, QLatin1Char('_'));

TNodeRec parse(const QString& line) {
    TNodeRec r;
    return KordoFun::PrepareSlHolderString(line, r);
}

// Equal lines collapse into one entry, so the set tells whether a line occurs but not how often.
QSet<QString> foldedLines(const TStringList& sl) {
    QSet<QString> out;
    out.reserve(sl.Count());
    for (int i = 0; i < sl.Count(); ++i)
        out.insert(sl[i].toCaseFolded());
    return out;
}

QString missingFileLine(const TNodeRec& r) {
    return QStringLiteral("Tip=") + QString::number(r.Kind) + QStringLiteral("   ") + r.FileName +
           QStringLiteral("    ") + r.Text;
}

} // namespace

QSet<QString> FolderFileNames(const QString& folder) {
    QSet<QString> out;
    // Qt leaves out hidden and system entries unless asked; without these flags such a file would
    // be reported as absent from the folder.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        out.insert(name.toCaseFolded());
    return out;
}

// The set must already be case-folded, as FolderFileNames returns it; only fileName is folded
// here.
bool FolderHolds(const QSet<QString>& names, const QString& fileName) {
    return names.contains(fileName.toCaseFolded());
}

// Looks at presence, not position or number: a line that was moved or repeated is in neither list,
// while an edited one appears in both, its new form in Added and its old form in Removed. The
// lines are returned in their own spelling, not folded.
VersionDiff CompareVersions(const TStringList& previous, const TStringList& next) {
    VersionDiff d;
    const QSet<QString> prev = foldedLines(previous);
    const QSet<QString> nxt = foldedLines(next);
    for (int i = 0; i < next.Count(); ++i)
        if (!prev.contains(next[i].toCaseFolded()))
            d.Added << next[i];
    for (int i = 0; i < previous.Count(); ++i)
        if (!nxt.contains(previous[i].toCaseFolded()))
            d.Removed << previous[i];
    return d;
}

QStringList CheckReport(const CheckInput& in) {
    static const TStringList none;
    // A null Holder is treated as an empty list, so the report still has its headings.
    const TStringList& sl = in.Holder ? *in.Holder : none;
    QStringList out;
    auto progress = [&](int position) {
        // The callback is optional, and calling an empty std::function would throw.
        if (in.Progress)
            in.Progress(position);
    };
    auto closeSection = [&] {
        out << Dots61 << QString();
        progress(0);
    };

    out << QStringLiteral("Проверка на количество разделителей в узле...");
    for (int i = 0; i < sl.Count(); ++i) {
        progress(i);
        const int n = KordoFun::GetCountRazdelitelInString(sl[i]);
        if (n != KordoConst::RazdelitelCount)
            out << QString::number(n) + QStringLiteral(" разделителей ... ") + sl[i];
    }
    closeSection();

    out << QStringLiteral("Проверка узлов без уровня, типа и текста...");
    for (int i = 0; i < sl.Count(); ++i) {
        progress(i);
        const TNodeRec r = parse(sl[i]);
        // The three tests are independent, so one line can be reported up to three times in this
        // section.
        if (SysUtils::Trim(r.Text).isEmpty())
            out << QStringLiteral(" Нет текста в узле ... ") + sl[i];
        if (r.Level < 1 || r.Level > 15)
            out << QStringLiteral(" Сомнительный уровня узла ... ") + sl[i];
        if (r.Kind < 1 || r.Kind > 15)
            out << QStringLiteral(" Сомнительный тип узла ... ") + sl[i];
    }
    closeSection();

    out << QStringLiteral("Проверка следования уровней узлов...");
    for (int i = 0; i < sl.Count(); ++i) {
        progress(i);
        // The first line stands under the root, as if a line of level 0 came before it.
        TNodeRec prev;
        // With level 0 standing before the list, a first line of level 1 passes, while one of
        // level 2 is reported because 2 > 0 + 1.
        if (i > 0)
            prev = parse(sl[i - 1]);
        else
            prev.Level = 0;
        const TNodeRec cur = parse(sl[i]);
        // Two neighbouring folders of the same level mean that the first one has nothing inside
        // it. The first line is left out, as it has no real predecessor whose kind could count.
        if (i > 0 && prev.Kind == KordoType::nkFolder && cur.Kind == KordoType::nkFolder &&
            prev.Level == cur.Level)
            out << QStringLiteral("Папки следуют друг за другом ... ") + sl[i];
        // Only a rise is limited: level 1 followed by 3 is reported, but 3 followed by 1 is fine,
        // since several subtrees may end at once.
        if (cur.Level > prev.Level + 1)
            out << QStringLiteral(
                       "Уровень следующего узла больше, чем на единицу уровня предыдущего узла ... ") +
                       sl[i];
    }
    closeSection();

    out << QStringLiteral("Проверка на наличие идентификатора в узле...");
    for (int i = 0; i < sl.Count(); ++i) {
        progress(i);
        if (parse(sl[i]).NodeID == -1)
            out << QStringLiteral(" неверный ID узла ... ") + sl[i];
    }
    closeSection();

    out << QStringLiteral("Сравнение предыдущей и новой версий дерева...");
    // Both versions are needed. The two counts, new before previous, are printed even when the
    // line comparison was declined.
    if (in.Previous && in.Next) {
        out << QString::number(in.Next->Count()) + QStringLiteral(" / ") +
                   QString::number(in.Previous->Count());
        if (in.CompareLines) {
            const VersionDiff d = CompareVersions(*in.Previous, *in.Next);
            out << QStringLiteral("Добавлены строки в новую версию ...") << d.Added;
            out << QStringLiteral("Удалены строки из новой версии ...") << d.Removed;
        }
    } else {
        out << QStringLiteral("Не выбраны файлы предыдущей и последующей версий дерева!");
    }
    closeSection();

    out << Dots57 << QStringLiteral("Cписок файлов, которые есть в дереве, но нет в каталоге") << Dots57;
    static const QSet<QString> noFiles;
    // A null DataFiles acts like an empty folder: every line that names a file is then reported.
    const QSet<QString>& files = in.DataFiles ? *in.DataFiles : noFiles;
    for (int i = 0; i < sl.Count(); ++i) {
        const TNodeRec r = parse(sl[i]);
        if (!r.FileName.isEmpty() && !FolderHolds(files, r.FileName))
            out << QString::number(i) + QStringLiteral("  ") + missingFileLine(r);
    }

    out << QStringLiteral("Проверка на наличие терминальной строки в дереве...");
    // Searches the archive's list, not Holder; a null list gives the same answer as one without
    // the terminating string.
    const bool terminated = in.ArchiveList && in.ArchiveList->IndexOf(KordoConst::TerminatedString) >= 0;
    out << (terminated ? QStringLiteral("Завершающая строка присутствует в дереве.")
                       : QStringLiteral("Нет завершающей строки в дереве ..."));
    out << Dots61;
    progress(0);
    return out;
}

QStringList NodesByFileName(const TStringList& holder, const QString& fileName) {
    QStringList out;
    for (int i = 0; i < holder.Count(); ++i) {
        const TNodeRec r = parse(holder[i]);
        // Letter case matters here, unlike in FolderHolds.
        if (r.FileName == fileName)
            out << r.FileName + QStringLiteral("  -  ") + r.Text;
    }
    return out;
}

QStringList MissingFilesReport(const TStringList& working, const QSet<QString>& dataFiles) {
    QStringList out{Underscores55, QStringLiteral("список файлов, которые есть в дереве, но нет в каталоге"),
                    Underscores55};
    int n = 0;
    for (int j = 0; j < working.Count(); ++j) {
        const TNodeRec r = parse(working[j]);
        if (r.FileName.isEmpty() || FolderHolds(dataFiles, r.FileName))
            continue;
        out << QString::number(++n) + QStringLiteral(" - ") + QString::number(j) + QStringLiteral("   ") +
                   missingFileLine(r);
    }
    return out;
}

QStringList ExcludedDocuments(const TStringList& working, bool namesOnly) {
    QStringList out;
    for (int i = 0; i < working.Count(); ++i) {
        const TNodeRec r = parse(working[i]);
        if (r.Kind == KordoType::nkExcludedDoc)
            out << (namesOnly ? r.FileName : r.FileName + QStringLiteral("   -   ") + r.Text);
    }
    return out;
}

// Each input line yields exactly one output line in the same order, so an index into the working
// copy is also valid in the result.
TStringList ClearFolderFileNames(const TStringList& working) {
    TStringList out;
    for (int i = 0; i < working.Count(); ++i) {
        TNodeRec r = parse(working[i]);
        const bool folder = r.Kind == KordoType::nkFolder || r.Kind == KordoType::nkCodeGroup ||
                            r.Kind == KordoType::nkFolder5 || r.Kind == KordoType::nkFolder6;
        // A folder that names no file goes to the other branch, so its line is copied unchanged
        // instead of being rebuilt from the record.
        if (folder && !r.FileName.isEmpty()) {
            r.FileName.clear();
            out.Add(KordoFun::GetSlHolderStringsFromNodeRec(r));
        } else {
            out.Add(working[i]);
        }
    }
    return out;
}

} // namespace TreeCheck
