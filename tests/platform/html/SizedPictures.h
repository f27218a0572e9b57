#pragma once
// Pictures made to the size their name gives, for pages that name them so: "1x1000.png" (or
// "1x1000") is a picture one pixel wide and 1,000 tall. A viewer's owner serves them to test how
// the viewer sizes images from their pictures.

#include <QByteArray>
#include <QString>

namespace KordoTest {

// The bytes of a PNG picture of the size name gives ("WxH" or "WxH.png", each side of one to five
// digits, at most 25,000,000 pixels in all); none for another name. Each is made once.
QByteArray SizedPicture(const QString& name);

// Makes the pictures html names as "WxH.png" before a viewer asks for them, so that the time a
// viewer spends on them is its own: making a picture of some million pixels takes its maker a
// tenth of a second and more.
void MakeSizedPictures(const QString& html);

} // namespace KordoTest
