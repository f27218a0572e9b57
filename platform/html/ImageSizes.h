#pragma once
// The sizes of a page's images. The guard of LayoutWall.h reads the sizes an image declares, and
// the viewer's layout takes an image's size from its picture where the page gives none: every
// image gets its size declared before the document is measured.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

class QImage;
class QTextDocument;

namespace platform::html {

// The picture of an image, by its name as the page wrote it: the bytes of an image file, or none.
using PictureSource = std::function<QByteArray(const QString& name)>;

// The image shown for a picture's bytes: the image they hold, or else a transparent dot, so that
// nothing is drawn.
QImage ShownPicture(const QByteArray& bytes);

// The most pictures asked for in one document; images of further names are given a line's size.
inline constexpr int kMaxPicturesAsked = 256;

// The most images and tables of a document that float beside its text; further ones stand in the
// flow. Qt places each line beside every float above it: 2,000 floating images in 2,000 paragraphs
// take its layout 15 s, 400 floating tables hold it for minutes.
inline constexpr int kMaxFloats = 64;

// The narrowest an image is shown. The layout rounds an image's size to whole pixels, and takes an
// image of no width for a float beside the text: every line laid out below it, down to the
// document's end, goes over every such image again (3,000 of them make 20,000 short paragraphs
// below take seconds).
inline constexpr double kLeastImageWidthPx = 1;

// Gives every image of document a width and a height: those the page gave, and where it gave
// either not, those the viewer would take from the picture (in proportion to the one given), held
// to kMaxSizePx on each side in proportion, and at least kLeastImageWidthPx wide. An image of no
// height (one the page gave no width) goes. pictures is asked once for each name.
// The images and then the tables past the first kMaxFloats that float stand in the flow. An image in
// its line keeps no frame: Qt's layout goes over every frame at each of its steps (25,600 images in
// as many lines take it 17 s with their frames, 1.3 s without).
void SizeImagesFromPictures(QTextDocument& document, const PictureSource& pictures,
                            const std::atomic_bool& cancelled);

} // namespace platform::html
