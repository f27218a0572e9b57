/*
 * Reads a picture's size from its header to tell large ones apart, and decodes on the build
 * thread, passing the finished image back through the application's event queue. The image joins
 * the document only in that queued step, so decoding itself never reads or changes the document.
 */
#include "platform/html/PictureDecoding.h"

#include "platform/html/DocumentThreads.h"
#include "platform/threads/HandOver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QTextDocument>
#include <QThread>

namespace platform::html {

QSize PictureSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

bool DecodedLater(QSize size) {
    // Widened before multiplying, since 50000 x 50000 overflows an int; exactly 512 x 512 still
    // counts as small, 513 x 512 does not.
    return size.isValid() && qint64(size.width()) * size.height() > kDecodeAtOncePixels;
}

void DecodeForDocument(QTextDocument* document, const QUrl& name, QByteArray bytes,
                       std::function<void()> shown) {
    QCoreApplication* const application = QCoreApplication::instance();
    if (!application)
        return;
    RunOnBuildThread([application, kept = QPointer<QTextDocument>(document), name, bytes = std::move(bytes),
                      shown = std::move(shown)]() mutable {
        const QImage picture = QImage::fromData(bytes);
        // Bytes that do not decode end here: nothing is added and shown is never called.
        if (picture.isNull())
            return;
        QMetaObject::invokeMethod(application, HandedOver([kept, name, picture, shown = std::move(shown)] {
                                      // One still on this thread is no one's to free elsewhere.
                                      if (!kept || kept->thread() != QThread::currentThread())
                                          return;
                                      // Added before shown runs, so that a repaint it starts can
                                      // find the picture.
                                      kept->addResource(QTextDocument::ImageResource, name, picture);
                                      if (shown)
                                          shown();
                                  }),
                                  Qt::QueuedConnection);
    });
}

} // namespace platform::html
