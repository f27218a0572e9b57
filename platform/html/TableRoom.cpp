/*
 * Keeps a table's extra bottom margin as two properties of its format, the size and a folded flag,
 * so the document itself carries the state. Changes go through setRoom, which adds or subtracts
 * the size without reading the flag. Callers settle the flag first, since folding twice would take
 * the room off twice.
 */
#include "platform/html/TableRoom.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace platform::html {

namespace {

// Sets part's room standing or folded: its bottom margin with or without it.
void setRoom(QTextTable& part, bool folded) {
    QTextTableFormat format = part.format();
    const qreal room = format.doubleProperty(kTableRoomProperty);
    // With a margin of 4 and room of 100, standing gives 104 and folding brings back 4.
    format.setBottomMargin(format.bottomMargin() + (folded ? -room : room));
    format.setProperty(kTableRoomFoldedProperty, folded);
    part.setFormat(format);
}

// Sets every room of document that is not yet to folded, in one edit.
void setAll(QTextDocument& document, bool folded) {
    QTextCursor edit(&document);
    bool changed = false;
    for (QTextTable* part : TablesWithRoom(document)) {
        if (part->format().boolProperty(kTableRoomFoldedProperty) == folded)
            continue;
        // The edit block opens at the first table that must change, so a document already as
        // wanted gets no edit.
        if (!changed)
            edit.beginEditBlock();
        changed = true;
        setRoom(*part, folded);
    }
    if (changed)
        edit.endEditBlock();
}

} // namespace

void GiveTableRoom(QTextTable& part, qreal px) {
    QTextTableFormat format = part.format();
    format.setProperty(kTableRoomProperty, px);
    format.setProperty(kTableRoomFoldedProperty, true);
    part.setFormat(format);
    setRoom(part, false);
}

bool HasStandingRoom(const QTextTable& part) {
    const QTextTableFormat format = part.format();
    // A missing flag reads as false, so without the first test a table never given room would
    // count as standing.
    return format.hasProperty(kTableRoomProperty) && !format.boolProperty(kTableRoomFoldedProperty);
}

bool FoldTableRoom(QTextTable& part) {
    if (!HasStandingRoom(part))
        return false;
    setRoom(part, true);
    return true;
}

std::vector<QTextTable*> TablesWithRoom(const QTextDocument& document) {
    std::vector<QTextTable*> tables;
    // Only direct children of the root frame are looked at: a table nested in a cell is not found.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame);
            table && table->format().hasProperty(kTableRoomProperty))
            tables.push_back(table);
    return tables;
}

void FoldAllTableRoom(QTextDocument& document) {
    setAll(document, true);
}

bool HasFoldedTableRoom(const QTextDocument& document) {
    const std::vector<QTextTable*> tables = TablesWithRoom(document);
    return std::any_of(tables.begin(), tables.end(), [](const QTextTable* part) {
        return part->format().boolProperty(kTableRoomFoldedProperty);
    });
}

void StandAllTableRoom(QTextDocument& document) {
    setAll(document, false);
}

} // namespace platform::html
