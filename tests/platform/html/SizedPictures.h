#pragma once
// Pictures made to the size their name gives, for pages that name them so: "1x1000.png" (or
// "1x1000") is a picture one pixel wide and 1,000 tall. A viewer's owner serves them to test how
// the viewer sizes images from their pictures. Names of pictures dear to decode for their size:
//   "scans-N-WxH.jpg"   a progressive JPEG of N scans (its last one repeated)
//   "frames-N-WxH.gif"  a GIF of N frames, each of a pixel
//   "colours-N-WxH.xpm" an XPM of N colours
//   "claims-WxH.png"    a PNG whose header claims W by H pixels, and whose data holds one
// Anything after a "~" is not read: "scans-1000-64x64.jpg~7" is one of many names of one picture.

#include <QByteArray>
#include <QString>

namespace KordoTest {

// The bytes of the picture name gives (each side of one to five digits, at most 25,000,000 pixels
// made, N at most 1,000,000); none for another name. Each is made once.
QByteArray SizedPicture(const QString& name);

// Makes the pictures html names with an extension before a viewer asks for them, so that the time a
// viewer spends on them is its own: making a picture of some million pixels takes its maker a
// tenth of a second and more.
void MakeSizedPictures(const QString& html);

} // namespace KordoTest
