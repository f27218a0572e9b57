#include "platform/html/ImageSizes.h"

#include "platform/html/DocumentThreads.h"
#include "platform/html/FontMeasures.h"
#include "platform/html/GeometryBounds.h"
#include "platform/threads/HandOver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace platform::html {

namespace {

// The scans of a JPEG: its start-of-scan markers, read over its segments and the coded data of each
// scan (which runs to the next marker: a 0xFF followed by neither 0x00 nor a restart marker).
qint64 jpegScans(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    qint64 scans = 0;
    for (qsizetype i = 2; i + 1 < n;) {
        const uchar marker = b[i + 1];
        if (b[i] != 0xFF || marker == 0xFF || marker == 0x00) {
            ++i;
            continue;
        }
        if (marker == 0xD9) // the end
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (i + 3 >= n)
            break;
        i += 2 + ((qsizetype(b[i + 2]) << 8) | b[i + 3]);
        if (marker != 0xDA)
            continue;
        ++scans;
        while (i + 1 < n && !(b[i] == 0xFF && b[i + 1] != 0x00 && (b[i + 1] < 0xD0 || b[i + 1] > 0xD7)))
            ++i;
    }
    return std::max<qint64>(1, scans);
}

// The pictures of a document decoded, or their placeholders, and the sizes they take.
QImage decoded(const QByteArray& bytes) {
    const QImage picture = QImage::fromData(bytes);
    return picture.isNull() ? PicturePlaceholder() : picture;
}

} // namespace

PictureCost CostOfPicture(const QByteArray& bytes) {
    PictureCost c;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    c.size = reader.size();
    static const QByteArray kShown[] = {"png", "jpeg", "gif", "bmp"};
    const bool shown = std::find(std::begin(kShown), std::end(kShown), format) != std::end(kShown);
    if (format == "jpeg")
        c.passes = jpegScans(bytes);
    const double pixels = c.size.isValid() ? double(c.size.width()) * c.size.height() : 0;
    const double cost = pixels + pixels * double(c.passes - 1) / 16 + double(bytes.size());
    c.cost = qint64(std::min(cost, 1e18));
    c.refused = !shown || c.size.isEmpty() || cost > double(kMostPictureCost);
    return c;
}

QSize PictureSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).size(); // which opens the buffer
}

QImage PicturePlaceholder() {
    static const QImage placeholder = [] {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(0xf2, 0xf2, 0xf2));
        QPainter painter(&image);
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.drawRect(0, 0, 15, 15);
        painter.setPen(QColor(0xc0, 0x50, 0x50));
        painter.drawLine(4, 4, 11, 11);
        painter.drawLine(4, 11, 11, 4);
        return image;
    }();
    return placeholder;
}

void DecodeForDocument(QTextDocument* document, const QUrl& name, QByteArray bytes,
                       std::shared_ptr<std::atomic<qint64>> costLeft, std::function<void()> shown) {
    // Runs nothing without an application.
    RunOnBuildThread([application = QCoreApplication::instance(), kept = QPointer<QTextDocument>(document),
                      name, bytes = std::move(bytes), costLeft = std::move(costLeft),
                      shown = std::move(shown)]() mutable {
        bool within = costLeft->load() >= bytes.size();
        if (within) {
            const PictureCost cost = CostOfPicture(bytes);
            within =
                costLeft->fetch_sub(cost.refused ? bytes.size() : cost.cost) >= cost.cost && !cost.refused;
        }
        const QImage picture = within ? decoded(bytes) : PicturePlaceholder();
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
    if (!bytes.isEmpty())
        return decoded(bytes);
    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.fill(Qt::transparent);
    return dot;
}

namespace {} // namespace

std::optional<QImage> DecodeWithin(const QByteArray& bytes, PictureBudget& budget) {
    if (bytes.isEmpty())
        return ShownPicture(bytes);
    // Reading the header goes over the bytes (a GIF's every frame, to find its size).
    if (budget.atOnceLeft >= 0 && bytes.size() > budget.atOnceLeft) {
        budget.leftToBuild = true;
        return std::nullopt;
    }
    // Reading what a picture costs costs its bytes, which the budget pays for even when refused.
    if (bytes.size() > budget.left)
        return PicturePlaceholder();
    const PictureCost cost = CostOfPicture(bytes);
    if (cost.refused || cost.cost > budget.left) {
        budget.left -= bytes.size();
        return PicturePlaceholder();
    }
    if (budget.atOnceLeft >= 0) {
        if (cost.cost > std::min(budget.atOnceLeft, kDecodeAtOnceCost)) {
            budget.leftToBuild = true;
            return std::nullopt;
        }
        budget.atOnceLeft -= cost.cost;
    }
    budget.left -= cost.cost;
    return decoded(bytes);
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
    PictureBudget budget;
    return SizeImagesFromPictures(document, pictures, cancelled, budget);
}

QSet<QString> SizeImagesFromPictures(QTextDocument& document, const PictureSource& pictures,
                                     const std::atomic_bool& cancelled, PictureBudget& budget) {
    std::vector<std::pair<int, QTextImageFormat>> images; // each image's position and format
    QSet<QString> names;
    // A document none of whose formats is an image's holds no image: its text is not walked.
    const QList<QTextFormat> formats = document.allFormats();
    const bool anyImage =
        std::any_of(formats.begin(), formats.end(), [](const QTextFormat& f) { return f.isImageFormat(); });
    for (QTextBlock b = anyImage ? document.begin() : QTextBlock(); b.isValid(); b = b.next())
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
        if (cancelled || budget.leftToBuild)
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
                    // Kept by the document, which then asks for it no more.
                    const QByteArray bytes = pictures ? pictures(name) : QByteArray();
                    const std::optional<QImage> shown = DecodeWithin(bytes, budget);
                    if (!shown)
                        break; // the page is built again off the window's thread
                    document.addResource(QTextDocument::ImageResource, QUrl(name), *shown);
                    picture = shown->deviceIndependentSize();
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
