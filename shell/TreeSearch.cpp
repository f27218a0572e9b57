/*
 * Scans the holder list line by line and gathers the matching nodes, each carrying its line index
 * in HolderNo. A caller shapes the words with SearchPattern, takes section bounds from FromGlobals
 * and hands both to SearchStringInHolder, which drops repeated texts at the end if asked.
 * SearchLinkInHolder is a separate pass that compares node identifiers only. No state is kept
 * between calls.
 */
#include "shell/TreeSearch.h"

#include "foundation/CustVars.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"

#include <QSet>

namespace TreeSearch {

namespace {

constexpr int ProgressEvery = 256;

bool inRange(int i, int from, int to) {
    return from >= 0 && i >= from && i <= to;
}

} // namespace

TExcludedSections TExcludedSections::FromGlobals() {
    TExcludedSections s;
    s.Tnved2017Start = KordoVar::TNVED2017StartNo;
    s.Tnved2017End = KordoVar::TNVED2017EndNo;
    s.Tnved2022Start = KordoVar::TNVED2022StartNo;
    s.Tnved2022End = KordoVar::TNVED2022EndNo;
    s.CurrentStart = CustVars::TNVED10StartNo;
    s.CurrentEnd = CustVars::TNVED10EndNo;
    return s;
}

QString SearchPattern(const QString& words, bool wholeWord) {
    const QString s = SysUtils::Trim(words);
    return wholeWord ? QLatin1Char(' ') + s + QLatin1Char(' ') : s;
}

TSearchResult SearchStringInHolder(const TStringList& holder, const QString& pattern,
                                   const TSearchOptions& options, const TExcludedSections& ex,
                                   const Progress& progress) {
    TSearchResult out;
    QString s = pattern.toLower();
    const bool fileSearch = s.contains(QStringLiteral("rq"));
    if (fileSearch) {
        // "rq12.htm" is cut to "rq12" here and gets ".htm" back below, so both spellings look for
        // the same file name.
        const qsizetype p = s.indexOf(QStringLiteral(".htm"));
        if (p >= 0)
            s.remove(p, 4);
    }
    const QString fileName = s + QStringLiteral(".htm");
    // A whole-word pattern starts with a blank that the beginning of a line lacks, so the
    // line-start test uses the pattern without it.
    const QString lineStart = SysUtils::TrimLeft(s);
    const QString mu = UGlVar::SearchStrMU.toLower();
    const int total = holder.Count();
    for (int i = 0; i < total; ++i) {
        // Asked before any line is skipped, so long excluded sections still report. With 600 lines
        // the calls come at 0, 256 and 512, then once more at 600 after the loop.
        if (progress && i % ProgressEvery == 0 && !progress(i, total)) {
            out.Cancelled = true;
            break;
        }
        if (inRange(i, ex.Tnved2017Start, ex.Tnved2017End) || inRange(i, ex.Tnved2022Start, ex.Tnved2022End))
            continue;
        if (!options.SearchInTnved && inRange(i, ex.CurrentStart, ex.CurrentEnd))
            continue;
        KordoType::TNodeRec r;
        KordoFun::PrepareSlHolderString(holder[i], r);
        const QString text = r.Text.toLower();
        bool match = false;
        if (fileSearch)
            match = r.FileName.toLower() == fileName;
        else if (text.contains(s))
            match = !options.OnlyMU || text.contains(mu);
        else if (holder[i].toLower().startsWith(lineStart))
            match = !options.OnlyMU || text.contains(mu);
        if (match) {
            r.HolderNo = i;
            out.Nodes.push_back(r);
        }
    }
    if (progress && !out.Cancelled)
        progress(total, total);
    if (options.DelDblStrings)
        RemoveDuplicateTexts(out.Nodes);
    return out;
}

QVector<KordoType::TNodeRec> SearchLinkInHolder(const TStringList& holder, int nodeID) {
    QVector<KordoType::TNodeRec> out;
    for (int i = 0; i < holder.Count(); ++i) {
        KordoType::TNodeRec r;
        if (KordoFun::PrepareSlHolderString(holder[i], r).NodeID == nodeID) {
            r.HolderNo = i;
            out.push_back(r);
        }
    }
    return out;
}

// The surviving record is the first in order, so its HolderNo points to the earliest line. Texts
// that differ only in letter case both stay.
void RemoveDuplicateTexts(QVector<KordoType::TNodeRec>& nodes) {
    QSet<QString> seen;
    QVector<KordoType::TNodeRec> kept;
    kept.reserve(nodes.size());
    for (const KordoType::TNodeRec& r : nodes)
        if (!seen.contains(r.Text)) {
            seen.insert(r.Text);
            kept.push_back(r);
        }
    nodes = std::move(kept);
}

QString FoundText(int count) {
    return QStringLiteral("Найдено ") + QString::number(count) + QStringLiteral(" записей");
}

} // namespace TreeSearch
