#include "platform/html/ImageSizes.h"

#include "platform/html/DocumentThreads.h"
#include "platform/html/GeometryBounds.h"
#include "platform/html/HeightBudget.h"
#include "platform/threads/HandOver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::html {

QSize PictureSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).size(); // which opens the buffer
}

bool DecodedLater(QSize size) {
    return size.isValid() && qint64(size.width()) * size.height() > kDecodeAtOncePixels;
}

void DecodeForDocument(QTextDocument* document, const QUrl& name, QByteArray bytes,
                       std::function<void()> shown) {
    // Runs nothing without an application.
    RunOnBuildThread([application = QCoreApplication::instance(), kept = QPointer<QTextDocument>(document),
                      name, bytes = std::move(bytes), shown = std::move(shown)]() mutable {
        const QImage picture = QImage::fromData(bytes);
        if (picture.isNull())
            return;
        QMetaObject::invokeMethod(application, HandedOver([kept, name, picture, shown = std::move(shown)] {
                                      // One still on this thread is no one's to free elsewhere.
                                      if (!kept || kept->thread() != QThread::currentThread())
                                          return;
                                      kept->addResource(QTextDocument::ImageResource, name, picture);
                                      shown();
                                  }),
                                  Qt::QueuedConnection);
    });
}

QImage ShownPicture(const QByteArray& bytes) {
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image;
}

namespace {

// Sets every frame within frame that floats past the first kMaxFloats in the flow.
void holdFloats(QTextFrame* frame, int& floating) {
    for (QTextFrame* child : frame->childFrames()) {
        if (QTextFrameFormat format = child->frameFormat();
            format.position() != QTextFrameFormat::InFlow && ++floating > kMaxFloats) {
            format.setPosition(QTextFrameFormat::InFlow);
            child->setFrameFormat(format);
        }
        holdFloats(child, floating);
    }
}

} // namespace

QSet<QString> SizeImagesFromPictures(QTextDocument& document, const PictureSource& pictures,
                                     const std::atomic_bool& cancelled) {
    std::vector<std::pair<int, QTextImageFormat>> images; // each image's position and format
    QSet<QString> names;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            if (!chars.isImageFormat())
                continue;
            const QTextImageFormat image = chars.toImageFormat();
            names.insert(image.name());
            // Each character of a fragment is an image of the same format.
            for (int i = 0; i < it.fragment().length(); ++i)
                images.emplace_back(it.fragment().position() + i, image);
        }
    const double linePx = 2 * FontPixels(document.defaultFont());
    QHash<QString, QSizeF> sizes; // of the pictures asked for, by name
    QTextCursor edit(&document);
    edit.beginEditBlock();
    int floating = 0;
    std::vector<int> unseen; // where the images that show nothing stand
    for (auto& [position, format] : images) {
        if (cancelled)
            break;
        const auto* frame = qobject_cast<QTextFrame*>(document.objectForFormat(format));
        const bool unframe =
            frame && (frame->frameFormat().position() == QTextFrameFormat::InFlow || ++floating > kMaxFloats);
        const bool floats = frame && !unframe;
        const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight);
        double width = std::max(0.0, format.width()), height = std::max(0.0, format.height());
        if (!hasWidth || !hasHeight) {
            const QString name = format.name();
            auto known = sizes.constFind(name);
            if (known == sizes.constEnd()) {
                QSizeF picture(linePx, linePx);
                if (sizes.size() < kMaxPicturesAsked) {
                    // Kept by the document, which then asks for it no more. A large one is not
                    // decoded here (a short page is built on the window's thread): it takes the
                    // size its header gives, and is decoded off that thread when first painted.
                    const QByteArray bytes = pictures ? pictures(name) : QByteArray();
                    if (const QSize size = PictureSize(bytes); DecodedLater(size)) {
                        picture = size;
                    } else {
                        const QImage shown = ShownPicture(bytes);
                        document.addResource(QTextDocument::ImageResource, QUrl(name), shown);
                        picture = shown.deviceIndependentSize();
                    }
                }
                known = sizes.insert(name, picture);
            }
            const QSizeF picture = *known;
            if (!hasWidth && !hasHeight) {
                width = picture.width();
                height = picture.height();
            } else if (!hasHeight) {
                height = std::round(width * picture.height() / picture.width());
            } else {
                width = std::round(height * picture.width() / picture.height());
            }
        }
        const double over = std::max(width, height) / kMaxSizePx;
        if (over > 1) {
            width = std::floor(width / over);
            height = std::floor(height / over);
        }
        // An image the page hides (of no width) keeps no height either.
        const bool hidden = hasWidth && format.width() <= 0;
        if (hidden)
            height = 0;
        if (height <= 0 && !floats) {
            unseen.push_back(position);
            continue;
        }
        const bool narrow = width < kLeastImageWidthPx;
        width = std::max(width, kLeastImageWidthPx);
        if (hasWidth && hasHeight && over <= 1 && !narrow && !hidden && !unframe)
            continue;
        format.setWidth(width);
        format.setHeight(height);
        edit.setPosition(position);
        edit.setPosition(position + 1, QTextCursor::KeepAnchor);
        // The image put anew has no frame: it stands in its line.
        if (unframe)
            edit.insertText(QString(QChar::ObjectReplacementCharacter), format);
        else
            edit.setCharFormat(format);
    }
    // An image of no height shows nothing, and costs the layout as one that shows: it goes, each
    // run at once, from the last on.
    for (size_t end = unseen.size(); end > 0;) {
        size_t start = end - 1;
        while (start > 0 && unseen[start - 1] == unseen[start] - 1)
            --start;
        edit.setPosition(unseen[start]);
        edit.setPosition(unseen[end - 1] + 1, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        end = start;
    }
    edit.endEditBlock();
    floating = 0;
    holdFloats(document.rootFrame(), floating);
    return names;
}

} // namespace platform::html
