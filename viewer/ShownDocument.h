#pragma once
// What a viewer window shows, kept so that saving and the word-processor export write that
// document and not whatever another window extracted last.

#include "viewer/DocumentSource.h"

#include <QByteArray>
#include <QString>

namespace viewer {

struct ShownDocument {
    QString name; // the window's current name (entry, pseudo name, file)
    LoadedDocument::Kind kind = LoadedDocument::Kind::Empty;
    QByteArray bytes; // Archive and File: as stored
    QString text;     // Generated: the HTML text

    static ShownDocument From(const QString& name, const LoadedDocument& d) {
        return ShownDocument{name, d.kind, d.bytes, d.text};
    }
};

// Writes the document: stored bytes byte for byte, a generated page as UTF-8 text with a
// byte-order mark. False, with the reason in *error, when the file could not be written.
bool SaveShownDocument(const ShownDocument& doc, const QString& path, QString* error = nullptr);

// Writes the file the word processor opens for the main viewer into the program's private
// temporary folder: a generated page under its name + ".htm" (UTF-8, wrapped in HTML and BODY
// with the UTF-8 meta line), any other document on one line (each line break a blank) with the
// windows-1251 meta tag under a new random name + ".html". Returns the path; empty, with
// *error, on failure.
// A generated page is told by its name, through pages.
QString WriteMainExportFile(const ShownDocument& doc, const TPageProvider& pages = {},
                            QString* error = nullptr);
// The same for an extra window, without the meta tag.
QString WriteFrameExportFile(const ShownDocument& doc, QString* error = nullptr);

} // namespace viewer
