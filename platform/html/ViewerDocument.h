#pragma once
// The documents the viewer shows, and how they are built: on any thread, never laid out, so that
// the layout happens once, in the viewer, at the width it shows them at.

#include "platform/html/DocumentThreads.h"
#include "platform/html/ImageSizes.h"
#include "platform/html/PagePipeline.h"

#include <QFont>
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
    // What its pictures decoded once it is shown may still cost (see PictureBudget).
    std::shared_ptr<std::atomic<qint64>> picturesCostLeft =
        std::make_shared<std::atomic<qint64>>(kPagePicturesCost);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

struct DocumentRequest {
    QString text;       // HTML, or plain text when plain is set
    bool plain = false; // the text is shown as it is, without markup
    QFont defaultFont;
    QString defaultStyleSheet;
    PageLayout page;        // how the viewer lays it out (for the parts of its cut tables)
    PageStages stages;      // of the page pipeline (see PagePipeline.h): all, but in tests
    PictureSource pictures; // of the page's images, on the thread that builds it
    // Then a document with a table cut, or to be cut by its cost (HasCostlyTable), one the wall
    // must measure (NeedsLayoutMeasure), or one whose pictures cost more to decode than the window's
    // thread may spend on them (PictureBudget) is not built.
    bool withinLoadCall = false;
};

// Every page's build: the request's stages of PagePipeline.h. builtFrom receives the text the
// document was made of. nullptr when cancelled, or when built within the load call and measured or
// with pictures too dear to decode there.
std::unique_ptr<ViewerDocument> BuildDocument(const DocumentRequest& request,
                                              const std::atomic_bool& cancelled,
                                              QString* builtFrom = nullptr);

// The plain text from from to to, with the parts of cut paragraphs and tables joined again.
QString JoinedPlainText(const QTextDocument& document, int from, int to);

// The first occurrence of text at or after from, as QTextDocument::find finds it (no-break spaces
// read as blanks), also across the cut of a paragraph; a null cursor when there is none.
QTextCursor FindInJoinedText(const QTextDocument& document, const QString& text, int from,
                             Qt::CaseSensitivity sensitivity);

} // namespace platform::html
