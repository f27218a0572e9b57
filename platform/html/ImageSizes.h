#pragma once
// The sizes of a page's images, all declared before the document is measured: the guard of
// LayoutWall.h reads only what an image declares. And their pictures, decoded within a budget by
// what the decoder will do: a picture is decoded on the window's thread only when cheap, a page's
// pictures together cost at most kPagePicturesCost, and a picture refused or past the budget is
// shown as a small placeholder (PicturePlaceholder), never as an empty area of the size its header
// claims.

#include "platform/html/LayoutPrices.h"
#include "platform/html/PagePipeline.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

namespace platform::html {

// What decoding a picture costs, in units of about 30 ns (a pixel of a plain picture): a unit a
// pixel, a sixteenth of its pixels more for each further pass over it (the scans of a progressive
// JPEG: 100,000 scans of 512 by 512 pixels take seconds), and a unit a byte read (the frames of a
// GIF, of which only the first is decoded, are read through to find the size).
struct PictureCost {
    QSize size;           // as the header gives it
    qint64 passes = 1;    // over the picture (scans)
    qint64 cost = 0;      // in units
    bool refused = false; // of a kind not shown (only PNG, JPEG, GIF and BMP are), of no size, or dearer
                          // than kMostPictureCost
};
PictureCost CostOfPicture(const QByteArray& bytes);

// The most one picture may cost; a dearer one is not decoded (the decoder's own limit is 128 MB of
// pixels, 32 million of four bytes).
inline constexpr qint64 kMostPictureCost = 32LL << 20;
// What a page's pictures may cost together; further ones are not decoded.
inline constexpr qint64 kPagePicturesCost = 96LL << 20;
// The most one picture may cost to be decoded on the window's thread, and all the pictures decoded
// there while it handles one event (some 30 ms); further ones are decoded off it.
inline constexpr qint64 kDecodeAtOnceCost = 512 * 1024;
inline constexpr qint64 kDecodeAtOnceTotal = 1024 * 1024;
// The most pictures decoded at once on the window's thread (some 60 µs each however small):
// further ones are decoded as dear ones are.
inline constexpr int kDecodeAtOncePictures = 64;

// As the header gives it; invalid when it gives none.
QSize PictureSize(const QByteArray& bytes);

// What a picture the viewer will not or cannot show is shown as: a small framed cross.
QImage PicturePlaceholder();

// Decodes bytes on the build thread when they cost no more than costLeft (which they take from
// it), then on the caller's gives the picture (the placeholder when refused, past the budget or when
// the bytes hold none) to document as image resource name and calls shown, unless document was
// freed or moved meanwhile.
void DecodeForDocument(QTextDocument* document, const QUrl& name, QByteArray bytes,
                       std::shared_ptr<std::atomic<qint64>> costLeft, std::function<void()> shown);

// The image shown for a picture's bytes: the image they hold; none (no bytes): a transparent dot;
// bytes that hold no picture: the placeholder.
QImage ShownPicture(const QByteArray& bytes);

// What a page's pictures may still cost, and where they are decoded.
struct PictureBudget {
    qint64 left = kPagePicturesCost;
    qint64 atOnceLeft = -1;   // on the window's thread: what may be decoded there (-1: off it, any)
    bool leftToBuild = false; // a picture costs more than atOnceLeft: the page is built off that thread
};

// The most pictures asked for in one document; images of further names are given a line's size.
inline constexpr int kMaxPicturesAsked = 256;

// The image shown for a picture's bytes (see ShownPicture), decoded within budget; none when it
// would be decoded on the window's thread past budget.atOnceLeft (which is then leftToBuild).
std::optional<QImage> DecodeWithin(const QByteArray& bytes, PictureBudget& budget);

// Gives every image of document a width and a height: those the page gave, else those of the
// picture (in proportion to the one given), held to kMaxSizePx in proportion and at least
// kLeastImageWidthPx wide. An image of no height goes. pictures is asked once for each name, and
// each picture asked for is decoded within budget (the placeholder, and its size, where it is
// refused, holds no picture or is past the budget; once budget.leftToBuild, nothing more is done).
// The floats past the first kMaxFloats stand in the flow, and an image in its line keeps no frame:
// Qt's layout goes over every frame at each of its steps. Returns the names of the images, as the
// page wrote them.
QSet<QString> SizeImagesFromPictures(QTextDocument& document, const PictureSource& pictures,
                                     const std::atomic_bool& cancelled, PictureBudget& budget);
QSet<QString> SizeImagesFromPictures(QTextDocument& document, const PictureSource& pictures,
                                     const std::atomic_bool& cancelled);

} // namespace platform::html
