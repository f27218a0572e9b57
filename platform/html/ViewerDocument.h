#pragma once
// The documents the viewer shows, and how they are built: on any thread, never laid out, so that
// the layout happens once, in the viewer, at the width it shows them at.

#include "platform/html/ImageSizes.h"
#include "platform/html/PagePipeline.h"

#include <QHash>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

namespace platform::html {

// Asks its resources (images) of a handler; without one, nothing is read from disk or network.
class ViewerDocument : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;
    std::function<QVariant(int type, const QUrl& name)> resourceHandler;
    bool plain = false; // a text shown without its markup
    // The names of its images as the page wrote them, by the addresses the layout asks them by.
    QHash<QUrl, QString> imageNames;
    // The least width it may be laid out at (JoinCutTables, HoldUnderLayoutWall); 0: any.
    double leastLayoutWidth = 0;
    // What its build found that copies and searches of it read.
    BuildFindings findings;
    // What its pictures decoded once it is shown may still cost (see PictureBudget).
    std::shared_ptr<std::atomic<qint64>> picturesCostLeft =
        std::make_shared<std::atomic<qint64>>(kPagePicturesCost);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// Every page's build: the request's stages of PagePipeline.h. builtFrom receives the text the
// document was made of. nullptr when cancelled, or when built within the load call and measured or
// with pictures too dear to decode there.
std::unique_ptr<ViewerDocument> BuildDocument(const DocumentRequest& request,
                                              const std::atomic_bool& cancelled,
                                              QString* builtFrom = nullptr);

// The page's document built for a print, as BuildDocument builds it: its pictures are decoded on
// the thread that lays it out, once each, within what they may cost together (past it, a picture
// is the placeholder). None when stopped.
BuiltDocument BuildPrintedDocument(const DocumentRequest& request, const std::atomic_bool& stop);

// The plain text from from to to, with the parts of cut paragraphs and tables joined again, and
// without the breaks added to long runs; findings are what the document's build found.
QString JoinedPlainText(const QTextDocument& document, const BuildFindings& findings, int from, int to);

// The first occurrence of text at or after from, as QTextDocument::find finds it (no-break spaces
// read as blanks), also across the cut of a paragraph and the breaks added; a null cursor when there
// is none.
QTextCursor FindInJoinedText(const QTextDocument& document, const BuildFindings& findings,
                             const QString& text, int from, Qt::CaseSensitivity sensitivity);

} // namespace platform::html
