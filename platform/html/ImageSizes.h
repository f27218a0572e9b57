#pragma once
// The sizes of a page's images, all declared before the document is measured: the guard of
// LayoutWall.h reads only what an image declares.

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

class QImage;
class QTextDocument;

namespace platform::html {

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
