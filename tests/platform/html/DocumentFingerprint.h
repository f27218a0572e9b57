#pragma once
// What a document shows, written out as lines of text, and a short fingerprint of them: two
// documents that show the same text with the same formats have the same lines, and the lines name
// what differs when they do not. Written in the document's order: its frames and tables (rows,
// columns, the spans of each cell), its paragraphs (their text, block format, list and list item)
// and the runs of text of one format in them (with every property of the format: weight, slant,
// underline, font, colours, anchors and links, images with their names and sizes, and the size
// of the picture the document holds for each). A property is
// written by its Qt name and value, sorted; the place of an object in the document's own tables
// (QTextFormat::ObjectIndex) is left out, since the nesting of the lines shows it. Runs of one
// format are written as one, however the document happened to split them.

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <functional>

class QIODevice;
class QTextDocument;

namespace KordoTest {

// Calls line for each line of what document shows, in order, from the top.
void DescribeDocument(const QTextDocument& document, const std::function<void(const QString& line)>& line);

struct Fingerprint {
    QString hash;     // the first 16 hexadecimal digits of the SHA-256 of the lines
    qint64 lines = 0; // how many lines there were
};

// Takes lines one at a time (each written, in UTF-8, to dump when given) into a fingerprint.
class FingerprintWriter {
public:
    explicit FingerprintWriter(QIODevice* dump = nullptr) : dump_(dump) {}
    void line(const QString& text);
    Fingerprint result() const;

private:
    QIODevice* dump_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 lines_ = 0;
};

} // namespace KordoTest
