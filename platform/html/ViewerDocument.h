#pragma once
// The documents the viewer shows, and how they are built. A document can be built on any
// thread: building parses the text into a QTextDocument but never lays it out, so that the
// layout happens once, in the viewer, at the width the document is shown at.

#include "platform/html/DocumentThreads.h"
#include "platform/html/ImageSizes.h"
#include "platform/html/MarkupGuard.h"
#include "platform/html/PagePipeline.h"

#include <QFont>
#include <QString>
#include <QStringView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace platform::html {

// A document that asks its resources (images) of a handler instead of reading them itself.
// Without a handler every resource is empty: nothing is read from disk or the network.
class ViewerDocument : public QTextDocument {
    Q_OBJECT
public:
    using ResourceHandler = std::function<QVariant(int type, const QUrl& name)>;
    using QTextDocument::QTextDocument;
    void setResourceHandler(ResourceHandler handler) { handler_ = std::move(handler); }
    // Whether the document is a text shown without its markup.
    bool plain = false;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    ResourceHandler handler_;
};

// What a document is built from, with the viewer's settings at the time of the load.
struct DocumentRequest {
    QString text;       // HTML, or plain text when plain is set
    bool plain = false; // the text is shown as it is, without markup
    QFont defaultFont;
    QString defaultStyleSheet;
    PageLayout page;        // how the viewer lays it out (for the parts of its cut tables)
    PageStages stages;      // of the page pipeline (see PagePipeline.h): all, but in tests
    PictureSource pictures; // of the page's images, on the thread that builds it
};

// A request for the page html, through the stages given. The font and style sheet are left to the
// caller.
DocumentRequest RequestFor(QString html, PageStages stages = {});

// A paragraph longer than this is laid out in one piece, however long it takes; longer ones are
// cut into parts of about kBlockPartChars characters (see SplitLongBlocks).
inline constexpr qsizetype kMaxBlockChars = 32 * 1024;
inline constexpr qsizetype kBlockPartChars = 16 * 1024;

// The property of a paragraph's block format that marks a part cut off the paragraph before it:
// the value is the text that stood between the two parts ("" or "\n").
inline constexpr int kContinuesBlockProperty = QTextFormat::UserProperty + 45;

// Builds the document the viewer shows for the request: the calls of PagePipeline.h, those of
// the request's stages, in their order. Every page goes through here. builtFrom, when given,
// receives the text the document was made of (its HTML, or the text shown without markup).
// Returns nullptr when cancelled is set before it is done (checked between the calls). The document
// has no page size: it is laid out first when a viewer gives it its width.
std::unique_ptr<ViewerDocument> BuildDocument(const DocumentRequest& request,
                                              const std::atomic_bool& cancelled,
                                              QString* builtFrom = nullptr);

// Cuts every paragraph longer than maxBlockChars, or of more than 400 line breaks, into paragraphs
// of about partSize characters, or of 400 line breaks when they come first: after a line break
// (which the cut replaces) or a blank where there is one, else between letters. A paragraph whose
// lines never wrap is cut into parts of 2,048 characters at most. The parts look as the paragraph
// did, except that each part starts a new line; they carry kContinuesBlockProperty. The parts of a
// list's item stand in the item, taken out of the list.
void SplitLongBlocks(QTextDocument& document, qsizetype maxBlockChars = kMaxBlockChars,
                     qsizetype partSize = kBlockPartChars);

// Whether SplitLongBlocks cut a paragraph of document.
bool HasCutBlocks(const QTextDocument& document);

// The plain text from position from to position to of a document, with the parts of a cut
// paragraph or table joined again: the text the paragraph or table had before the cut.
QString JoinedPlainText(const QTextDocument& document, int from, int to);

// The first occurrence of text at or after position from, as QTextDocument::find finds it
// (within a paragraph, no-break spaces read as blanks), or one that starts in a part of a cut
// paragraph and ends in the next part: the text searched as it was before the cut. The cursor
// selects it from its start to its end; a null cursor when there is none.
QTextCursor FindInJoinedText(const QTextDocument& document, const QString& text, int from,
                             Qt::CaseSensitivity sensitivity);

// Where a leading part of html of at least minChars characters may end without cutting a tag,
// comment, script or style: the end of the piece that reaches minChars; html.size() when html is
// not longer.
qsizetype HeadEnd(QStringView html, qsizetype minChars);

} // namespace platform::html
