/*
 * Turns a laid-out text document into lines of text that can be compared, and boils such lines
 * down to a short hash and a count. A walker writes the document's settings first, then goes down
 * the frame tree through tables, cells and paragraphs, handing each line to a callback as it is
 * made. Formats are spelled out as property names and values, so that what is written does not
 * rest on the document's internal numbering. The writer at the end hashes the lines in the order
 * they reach it, so the order of the walk is part of the result.
 */
#include "tests/platform/html/DocumentFingerprint.h"

#include "platform/html/ViewerDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QColor>
#include <QDebug>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QMetaEnum>
#include <QPen>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace KordoTest {

namespace {

// Nine significant digits: 100.0 gives 100 and a third gives 0.333333333, so differences further
// down do not show.
QString number(double value) {
    return QString::number(value, 'g', 9);
}

// Whether a character is written as it is in a quoted text: what prints, but for the blanks other
// than the space, the marks of frames and objects and the characters that are not text.
bool printsAsItIs(char16_t c) {
    // The space must be let through here, as its category, Separator_Space, is refused below.
    if (c == u' ')
        return true;
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad || c == 0xfffc || (c >= 0xfdd0 && c <= 0xfdef))
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        return false;
    default:
        return true;
    }
}

// text in double quotes, with every character that does not print as itself written \u{XXXX}.
QString quoted(QStringView text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += QChar(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.mid(i, 2);
            ++i;
        } else if (printsAsItIs(c)) {
            out += QChar(c);
        } else {
            out += QStringLiteral("\\u{%1}").arg(int(c), 4, 16, QLatin1Char('0'));
        }
    }
    out += u'"';
    return out;
}

QString colour(const QColor& color) {
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("none");
}

// Declared ahead because list() and value() call each other, which is also how nested lists are
// written.
QString value(const QVariant& v);

QString list(const QVariantList& items) {
    QStringList out;
    for (const QVariant& item : items)
        out << value(item);
    return u'[' + out.join(QStringLiteral(", ")) + u']';
}

// Picks the written form by the type the variant really holds. Types without a branch of their own
// end in Qt's debug output.
QString value(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return number(v.toDouble());
    case QMetaType::QString:
        return quoted(v.toString());
    case QMetaType::QStringList: {
        // Wrapped as variants so that each string is quoted by value() and a comma inside one
        // cannot pass for the mark between two.
        QVariantList items;
        for (const QString& s : v.toStringList())
            items << s;
        return list(items);
    }
    case QMetaType::QVariantList:
        return list(v.toList());
    case QMetaType::QColor:
        return colour(v.value<QColor>());
    case QMetaType::QBrush: {
        const QBrush brush = v.value<QBrush>();
        if (brush.style() == Qt::NoBrush)
            return QStringLiteral("none");
        if (brush.style() == Qt::SolidPattern)
            return colour(brush.color());
        return QStringLiteral("%1 style %2").arg(colour(brush.color())).arg(int(brush.style()));
    }
    case QMetaType::QPen: {
        const QPen pen = v.value<QPen>();
        return QStringLiteral("%1 width %2 style %3")
            .arg(colour(pen.color()), number(pen.widthF()))
            .arg(int(pen.style()));
    }
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<QTextLength>()) {
        const QTextLength length = v.value<QTextLength>();
        // The order follows the values of QTextLength::Type, which index this table, so a length
        // of half the width reads "50 percent". The bounds check below keeps another value from
        // reading past its end.
        static const char* const types[] = {"variable", "fixed", "percent"};
        const int type = int(length.type());
        return number(length.rawValue()) + u' ' +
               (type >= 0 && type < 3 ? QLatin1String(types[type]) : QLatin1String("?"));
    }
    QString out;
    QDebug(&out).nospace() << v;
    return out;
}

// The names of the properties of formats, Qt's own: of two names of one property (a first or
// last one of a range, and its own name), its own.
const QHash<int, QString>& propertyNames() {
    static const QHash<int, QString> names = [] {
        QHash<int, QString> out;
        const QMetaEnum properties = QMetaEnum::fromType<QTextFormat::Property>();
        for (int i = 0; i < properties.keyCount(); ++i) {
            const QString name = QLatin1String(properties.key(i));
            // A range name goes in only while the value has no name yet, and a later name of its
            // own replaces it. FirstFontProperty and FontCapitalization share one value, for
            // instance, and FontCapitalization is kept whichever comes first.
            const bool range =
                name.startsWith(QLatin1String("First")) || name.startsWith(QLatin1String("Last"));
            if (!out.contains(properties.value(i)) || !range)
                out.insert(properties.value(i), name);
        }
        return out;
    }();
    return names;
}

QString propertyName(int key) {
    // Properties past UserProperty are written by their distance from it, so UserProperty + 3
    // reads "UserProperty+3". A key below it that has no name is written as its plain number.
    if (key > QTextFormat::UserProperty)
        return QStringLiteral("UserProperty+%1").arg(key - QTextFormat::UserProperty);
    return propertyNames().value(key, QString::number(key));
}

QString properties(const QTextFormat& format) {
    QStringList out;
    // The map is sorted by key, so equal formats give equal text whatever order their properties
    // were set in.
    const QMap<int, QVariant> all = format.properties();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it.key() != QTextFormat::ObjectIndex)
            out << propertyName(it.key()) + u'=' + value(it.value());
    return u'{' + out.join(QStringLiteral(", ")) + u'}';
}

// Walks one document and writes it line by line. It keeps references to both the document and the
// callback, so both must outlive it.
class Describer {
public:
    Describer(const QTextDocument& document, const std::function<void(const QString&)>& line)
        : document_(document), line_(line) {}

    void describe() {
        const QAbstractTextDocumentLayout* layout = document_.documentLayout();
        // Without a layout the size is the default QSizeF, written as -1 x -1.
        const QSizeF size = layout ? layout->documentSize() : QSizeF();
        // Qt counts the separator that ends each paragraph, so an empty document still has 1
        // character in 1 paragraph.
        line_(QStringLiteral("document title %1, %2 characters in %3 paragraphs")
                  .arg(quoted(document_.metaInformation(QTextDocument::DocumentTitle)))
                  .arg(document_.characterCount())
                  .arg(document_.blockCount()));
        line_(QStringLiteral("laid out %1 x %2 at the width %3, margin %4, indent %5")
                  .arg(number(size.width()), number(size.height()), number(document_.textWidth()),
                       number(document_.documentMargin()), number(document_.indentWidth())));
        const QTextOption option = document_.defaultTextOption();
        line_(QStringLiteral("font %1, text alignment %2 wrap %3 flags %4 tabs %5")
                  .arg(quoted(document_.defaultFont().toString()))
                  .arg(int(option.alignment()))
                  .arg(int(option.wrapMode()))
                  .arg(int(option.flags()))
                  .arg(number(option.tabStopDistance())));
        // What a viewer's document's build found, and the least width it is laid out at, each under
        // the name of the mark it once stood in on the document, in the order of those names.
        if (const auto* built = qobject_cast<const platform::html::ViewerDocument*>(&document_)) {
            // Marks are written only when there is something to tell, and the first two say that
            // it happened, not how often: 1 added break and 5 give the same line.
            if (built->findings.breaksAdded > 0)
                line_(QStringLiteral("mark kordoHasAddedBreaks=true"));
            if (built->findings.blocksCut > 0)
                line_(QStringLiteral("mark kordoHasCutBlocks=true"));
            if (built->leastLayoutWidth > 0)
                line_(QStringLiteral("mark kordoLeastLayoutWidth=") + number(built->leastLayoutWidth));
        }
        const QTextFrame* root = document_.rootFrame();
        line_(QStringLiteral("frame ") + properties(root->frameFormat()));
        contents(root->begin(), 1);
    }

private:
    QString indent(int depth) const { return QString(depth * 2, u' '); }

    // Takes an iterator rather than a frame because table cells offer the same kind, so one walk
    // serves both. Depth grows by one for each nesting and is written as two spaces a level.
    void contents(QTextFrame::iterator it, int depth) {
        for (; !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                // A table is a frame as well, so it has to be recognised before the plain frame
                // branch, which would lose its rows, columns and spans.
                if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                    describeTable(*table, depth);
                } else {
                    line_(indent(depth) + QStringLiteral("frame ") + properties(child->frameFormat()));
                    contents(child->begin(), depth + 1);
                }
            } else {
                describeBlock(it.currentBlock(), depth);
            }
        }
    }

    void describeTable(const QTextTable& table, int depth) {
        line_(indent(depth) + QStringLiteral("table %1 x %2 ").arg(table.rows()).arg(table.columns()) +
              properties(table.format()));
        for (int r = 0; r < table.rows(); ++r)
            for (int c = 0; c < table.columns(); ++c) {
                // Qt returns the same cell for every place it covers. One at 0,0 that spans two
                // columns comes back for 0,1 as well, still with column 0, and is written only the
                // first time.
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue; // a cell spanning from above or from the left
                line_(indent(depth + 1) +
                      QStringLiteral("cell %1,%2 span %3 x %4 ")
                          .arg(r)
                          .arg(c)
                          .arg(cell.rowSpan())
                          .arg(cell.columnSpan()) +
                      properties(cell.format()));
                contents(cell.begin(), depth + 2);
            }
    }

    // Writes one line for the paragraph itself, then one a level deeper for each run of its text.
    // An empty paragraph has the first line only.
    void describeBlock(const QTextBlock& block, int depth) {
        QString head = indent(depth) + QStringLiteral("paragraph ") +
                       cached(blocks_, block.blockFormatIndex()) + QStringLiteral(" chars ") +
                       cached(chars_, block.charFormatIndex());
        if (const QTextList* list = block.textList()) {
            auto known = lists_.constFind(list);
            if (known == lists_.cend())
                known = lists_.insert(list, int(lists_.size()) + 1);
            // The list is named by its number in order of first meeting, since its address would
            // differ from run to run.
            head += QStringLiteral(" list %1 %2 item %3 %4")
                        .arg(*known)
                        .arg(properties(list->format()))
                        .arg(list->itemNumber(block))
                        .arg(quoted(list->itemText(block)));
        }
        if (!block.isVisible())
            head += QStringLiteral(" hidden");
        line_(head);
        // Runs of one format, however the document split them.
        QString text, format;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A copy, so that the picture size added below does not end up in the cached text.
            QString own = cached(chars_, fragment.charFormatIndex());
            if (fragment.charFormat().isImageFormat())
                own += picture(fragment.charFormat().toImageFormat().name());
            // Runs are told apart by their written format, not by index. Fragments "ab" and "cd"
            // of equal formats followed by "e" of another give "abcd" and then "e". The check for
            // empty text keeps the first fragment from writing a run before it.
            if (own != format && !text.isEmpty()) {
                line_(indent(depth + 1) + quoted(text) + u' ' + format);
                text.clear();
            }
            format = own;
            text += fragment.text();
        }
        // The last run has no following fragment to set it off, so it is written here.
        if (!text.isEmpty())
            line_(indent(depth + 1) + quoted(text) + u' ' + format);
    }

    // The size of the picture the document holds for an image, asked of its owner when it has
    // none yet (as its layout asks).
    QString picture(const QString& name) const {
        // The resource may be a decoded image, a pixmap or the raw bytes of a file, which are
        // decoded just for their size. Bytes that do not decode, or another type, leave the size
        // empty and read "no picture".
        const QVariant resource = document_.resource(QTextDocument::ImageResource, QUrl(name));
        QSize size;
        if (resource.metaType().id() == QMetaType::QImage)
            size = resource.value<QImage>().size();
        else if (resource.metaType().id() == QMetaType::QPixmap)
            size = resource.value<QPixmap>().size();
        else if (resource.metaType().id() == QMetaType::QByteArray)
            size = QImage::fromData(resource.toByteArray()).size();
        return size.isEmpty() ? QStringLiteral(" no picture")
                              : QStringLiteral(" picture %1 x %2").arg(size.width()).arg(size.height());
    }

    // The properties of the document's format of that index, written once for each index.
    const QString& cached(QHash<int, QString>& written, int index) {
        // The returned reference points into the hash, and a later insertion may move the entry,
        // so use or copy it before asking the same hash again. An index outside the document's
        // formats gives an empty format, written {}.
        auto it = written.find(index);
        if (it == written.end())
            it = written.insert(index, properties(document_.allFormats().value(index)));
        return *it;
    }

    const QTextDocument& document_;
    const std::function<void(const QString&)>& line_;
    // Format texts by format index, kept because many paragraphs and fragments share a format.
    QHash<int, QString> blocks_, chars_;
    QHash<const QTextList*, int> lists_; // numbered in the order they come
};

} // namespace

void DescribeDocument(const QTextDocument& document, const std::function<void(const QString& line)>& line) {
    Describer(document, line).describe();
}

void FingerprintWriter::line(const QString& text) {
    // The line end is hashed too, so "ab" then "c" differs from "a" then "bc".
    const QByteArray bytes = text.toUtf8() + '\n';
    hash_.addData(bytes);
    // The dump is optional. It gets the very bytes that were hashed, so comparing two dumps shows
    // where two hashes part.
    if (dump_)
        dump_->write(bytes);
    ++lines_;
}

Fingerprint FingerprintWriter::result() const {
    // The first 16 hex digits, which are 8 bytes of the hash, go out together with the number of
    // lines.
    return {QString::fromLatin1(hash_.resultView().toByteArray().toHex().left(16)), lines_};
}

} // namespace KordoTest
