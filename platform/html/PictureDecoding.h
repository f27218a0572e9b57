#pragma once
// A picture of millions of pixels takes the window's thread a tenth of a second and more to
// decode. The viewer reads a picture's size from its header, and decodes a large one on the
// document build thread when it is first painted: it is painted as nothing until then, in the
// place its image's size gives it.

#include <QByteArray>
#include <QSize>
#include <QUrl>

#include <functional>

class QTextDocument;

namespace platform::html {

// The most pixels a picture may have to be decoded at once, on the thread that asks for it.
inline constexpr qint64 kDecodeAtOncePixels = 512 * 512;

// The size of the picture in bytes as its header gives it; an invalid size when it gives none.
QSize PictureSize(const QByteArray& bytes);

// Whether a picture of size (as PictureSize gives it) has more pixels than kDecodeAtOncePixels.
bool DecodedLater(QSize size);

// Decodes bytes on the document build thread; then, on the thread of the caller (the window's),
// gives the picture to document as its image resource name and calls shown, unless document was
// freed or handed to another thread meanwhile. A picture that cannot be decoded is left as it is.
void DecodeForDocument(QTextDocument* document, const QUrl& name, QByteArray bytes,
                       std::function<void()> shown);

} // namespace platform::html
