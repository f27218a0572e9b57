#pragma once
// The sizes of a page's images, all declared before the document is measured: the guard of
// LayoutWall.h reads only what an image declares. A picture of millions of pixels takes a tenth
// of a second and more to decode: a large one is decoded on the build thread when first painted,
// and painted as nothing until then.

#include <QByteArray>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

class QImage;
class QTextDocument;

namespace platform::html {

// The most pixels decoded at once, on the thread that asks.
inline constexpr qint64 kDecodeAtOncePixels = 512 * 512;
// The most pictures decoded at once on the window's thread (some 60 µs each however small):
// further ones are decoded as large ones are.
inline constexpr int kDecodeAtOncePictures = 64;

// As the header gives it; invalid when it gives none.
QSize PictureSize(const QByteArray& bytes);

bool DecodedLater(QSize size);

// Decodes bytes on the build thread, then on the caller's gives the picture to document as image
// resource name and calls shown, unless document was freed or moved meanwhile.
void DecodeForDocument(QTextDocument* document, const QUrl& name, QByteArray bytes,
                       std::function<void()> shown);

// The picture of an image, by its name as the page wrote it: the bytes of an image file, or none.
using PictureSource = std::function<QByteArray(const QString& name)>;

// The image shown for a picture's bytes: the image they hold, or else a transparent dot.
QImage ShownPicture(const QByteArray& bytes);

// The most pictures asked for in one document; images of further names are given a line's size.
inline constexpr int kMaxPicturesAsked = 256;

// The most images and tables of a document that float beside its text; further ones stand in the
// flow: Qt places each line beside every float above it.
inline constexpr int kMaxFloats = 64;

// The narrowest an image is shown: Qt rounds an image's size to whole pixels, and takes one of no
// width for a float, which every line below it goes over again.
inline constexpr double kLeastImageWidthPx = 1;

// Gives every image of document a width and a height: those the page gave, else those of the
// picture (in proportion to the one given), held to kMaxSizePx in proportion and at least
// kLeastImageWidthPx wide. An image of no height goes. pictures is asked once for each name. The
// floats past the first kMaxFloats stand in the flow, and an image in its line keeps no frame: Qt's
// layout goes over every frame at each of its steps. Returns the names of the images, as the page
// wrote them.
QSet<QString> SizeImagesFromPictures(QTextDocument& document, const PictureSource& pictures,
                                     const std::atomic_bool& cancelled);

} // namespace platform::html
