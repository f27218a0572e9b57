#pragma once
// A picture of millions of pixels takes a tenth of a second and more to decode: a large one is
// decoded on the build thread when first painted, and painted as nothing until then.

#include <QByteArray>
#include <QSize>
#include <QUrl>

#include <functional>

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

} // namespace platform::html
