#pragma once
// Searching the holder list: by words of the node texts or by document file name, and by node
// identifier (document link). Each result is a node with its holder index.

#include "foundation/KordoType.h"
#include "foundation/TStringList.h"

#include <QString>
#include <QVector>

#include <functional>

namespace TreeSearch {

struct TSearchOptions {
    bool WholeWord = false;     // the words with a blank on each side
    bool SearchInTnved = false; // look through the current nomenclature section too
    bool DelDblStrings = true;  // show equal texts once
    bool OnlyMU = false;        // only texts carrying the Ministry of Justice marker
};

// Holder-index ranges left out of the text search (bounds inclusive).
struct TExcludedSections {
    int Tnved2017Start = -1, Tnved2017End = -1;
    int Tnved2022Start = -1, Tnved2022End = -1;
    int CurrentStart = -1, CurrentEnd = -1;
    // The bounds of KordoVar and CustVars.
    static TExcludedSections FromGlobals();
};

// Called every few hundred lines with the lines done and the total; false cancels the search.
using Progress = std::function<bool(int done, int total)>;

struct TSearchResult {
    QVector<KordoType::TNodeRec> Nodes; // HolderNo set to the line's index
    bool Cancelled = false;
};

// The text to search for: the trimmed words, with a blank on each side for whole words.
QString SearchPattern(const QString& words, bool wholeWord);

// Text search over the holder list; the pattern comes from SearchPattern. A pattern holding
// "rq" looks for nodes whose file name is that entry name (with or without ".htm"); otherwise
// node texts containing it (or, failing that, lines beginning with it) match. Comparisons
// ignore letter case. A cancelled search returns what it found so far, flagged.
TSearchResult SearchStringInHolder(const TStringList& holder, const QString& pattern,
                                   const TSearchOptions& options, const TExcludedSections& excluded,
                                   const Progress& progress = {});

// Every line whose node identifier equals nodeID, in holder order.
QVector<KordoType::TNodeRec> SearchLinkInHolder(const TStringList& holder, int nodeID);

// Keeps the first of every group of equal texts (exact comparison), in one pass.
void RemoveDuplicateTexts(QVector<KordoType::TNodeRec>& nodes);

// The text of a search-result count: "Найдено " + count + " записей".
QString FoundText(int count);

} // namespace TreeSearch
