#pragma once
// Builds the index lists of a holder list: the top-level rows ("Level1.slf"), the child index
// of each top-level row ("Idx1.slf") and the section bounds ("Stv.slf"). Used by the
// demonstration data-set builder and by the tree benchmark's synthetic lists.

#include <QMap>
#include <QString>
#include <QStringList>

namespace TreeIndexWriter {

// Checks that every line has seven fields with a whole-number level (1 for the first line,
// at most one deeper than the line before), kind and node identifier, and that identifiers
// are unique. Returns the first fault found, or an empty text.
QString validateHolder(const QStringList& holder);

// The level of a line (the text before the first "|") as the program reads it
// (KordoFun::GetNodeLevel), or -1.
int lineLevel(const QString& line);
// The node identifier of a line (the sixth field), or -1. Fields are read by KordoFun::HolderField.
int lineNodeId(const QString& line);

// One decimal holder index per top-level line, in list order.
QStringList level1(const QStringList& holder);
// For each top-level line: its index, the indexes of its direct children, then "|".
QStringList idx1(const QStringList& holder);
// The index of the last line of the subtree that starts at line `first`.
int subtreeEnd(const QStringList& holder, int first);

struct Section {
    QString startName; // the "Stv.slf" name of the first row ("5", "7", "9")
    QString endName;   // the name of the last row ("6", "8", "10"); empty: only the first row
    int nodeId = 0;    // identifier of the folder that opens the section
};
// "name=value" lines for the sections. False, with the message in error, when a folder is absent.
bool stv(const QStringList& holder, const QList<Section>& sections, QStringList& out, QString& error);

} // namespace TreeIndexWriter
