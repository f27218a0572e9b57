/*
 * Builds small OpenDocument packages for tests and reads archives back for checking. writeTemplate
 * joins the XML of contentXml, stylesXml and manifestXml with a mimetype entry and an image, and
 * hands the list to writeZip. For results, readZip loads an archive, entryData picks one part by
 * name, and paragraphTexts turns that XML into visible text. Failures are recorded through
 * GoogleTest inside the helpers, so they count against the calling test.
 */
#include "tests/common/OdfFixture.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

namespace officetest {

// A failed ASSERT returns from this helper only; the calling test goes on unless it checks for a
// fatal failure itself.
void writeZip(const QString& path, const QList<Entry>& entries) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const Entry& e : entries) {
        // The last argument 0 leaves the bytes owned by the entry. libzip reads them only in
        // zip_close, so entries must stay alive and unchanged until then.
        zip_source_t* src =
            zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t idx = zip_file_add(z, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(idx, 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 0);
    }
    // Compression and writing happen here, so errors in the earlier steps' data can surface only
    // now.
    ASSERT_EQ(zip_close(z), 0);
}

QList<Entry> readZip(const QString& path) {
    QList<Entry> out;
    int err = 0;
    // ZIP_CHECKCONS makes the open fail on an archive whose headers disagree, not only on an
    // unreadable one.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    // ASSERT needs a void function, so a failed open is recorded with EXPECT and then left by hand
    // with an empty list.
    EXPECT_NE(z, nullptr) << "not a valid zip: " << path.toStdString();
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        Entry e;
        e.name = QString::fromUtf8(st.name);
        e.stored = st.comp_method == ZIP_CM_STORE;
        e.data.resize(static_cast<qsizetype>(st.size));
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(zip_fread(f, e.data.data(), st.size), static_cast<zip_int64_t>(st.size));
            zip_fclose(f);
        }
        // Appended even when the data could not be opened, so the list keeps one item per archive
        // entry; the failure is already recorded.
        out.append(e);
    }
    zip_discard(z);
    return out;
}

// With duplicate names the first entry wins. A missing name fails the test and gives empty bytes,
// the same value an empty entry gives.
QByteArray entryData(const QList<Entry>& entries, const QString& name) {
    for (const Entry& e : entries) {
        if (e.name == name)
            return e.data;
    }
    ADD_FAILURE() << "no entry " << name.toStdString();
    return {};
}

// Starts with a space because it is pasted straight after the root element's name, in both
// content.xml and styles.xml.
static const char* Namespaces = R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                                R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
                                R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
                                R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
                                R"( office:version="1.3")";

// The body goes in unescaped, so it must be well-formed XML using the prefixes declared above.
// Spans in it can refer to the bold text style T1.
QByteArray contentXml(const QString& body) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content") +
            QLatin1String(Namespaces) +
            QStringLiteral(
                "><office:automatic-styles><style:style style:name=\"T1\" style:family=\"text\">"
                "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>"
                "<office:body><office:text>") +
            body + QStringLiteral("</office:text></office:body></office:document-content>"))
        .toUtf8();
}

QByteArray stylesXml(const QString& headerBody) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles") +
            QLatin1String(Namespaces) +
            QStringLiteral(
                "><office:automatic-styles><style:page-layout style:name=\"pm1\"/></office:automatic-styles>"
                "<office:master-styles><style:master-page style:name=\"Standard\" "
                "style:page-layout-name=\"pm1\"><style:header>") +
            headerBody +
            QStringLiteral(
                "</style:header></style:master-page></office:master-styles></office:document-styles>"))
        .toUtf8();
}

// The parts listed here match those writeTemplate packs, so a part added there needs an entry here
// too.
QByteArray manifestXml(const QString& rootMediaType) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                           "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                           "manifest:version=\"1.3\">"
                           "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
                           "manifest:media-type=\"") +
            rootMediaType +
            QStringLiteral(
                "\"/><manifest:file-entry manifest:full-path=\"content.xml\" "
                "manifest:media-type=\"text/xml\"/>"
                "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
                "<manifest:file-entry manifest:full-path=\"Pictures/dot.png\" "
                "manifest:media-type=\"image/png\"/>"
                "</manifest:manifest>"))
        .toUtf8();
}

void writeTemplate(const QString& path, const QString& mediaType, const QString& body,
                   const QString& headerBody) {
    QByteArray image(300, '\0');
    // The bytes are a pattern, not a real picture. Values wrap at 256: index 36 gives 252 and
    // index 37 gives 259, stored as 3.
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    // ODF wants mimetype first and uncompressed, so that the type can be read at a fixed offset;
    // the order of this list is the order in the archive.
    writeZip(path, {{QStringLiteral("mimetype"), mediaType.toLatin1(), true},
                    {QStringLiteral("META-INF/manifest.xml"), manifestXml(mediaType)},
                    {QStringLiteral("content.xml"), contentXml(body)},
                    {QStringLiteral("styles.xml"), stylesXml(headerBody)},
                    {QStringLiteral("Pictures/dot.png"), image, true}});
}

QStringList paragraphTexts(const QByteArray& xml) {
    const QString textNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    QStringList out;
    QXmlStreamReader r(xml);
    int depth = 0; // inside a paragraph
    QString current;
    while (!r.atEnd()) {
        r.readNext();
        // Compared by namespace URI, so the result does not depend on which prefix the document
        // uses.
        const bool isText = r.namespaceUri() == textNs;
        const QStringView name = r.name();
        if (r.isStartElement() && isText && (name == u"p" || name == u"h")) {
            // Only the outermost paragraph starts and ends an item. A paragraph nested in another,
            // as in a text box, adds to the outer text: "a" around an inner "b" gives one item
            // "ab".
            if (depth++ == 0)
                current.clear();
        } else if (r.isEndElement() && isText && (name == u"p" || name == u"h")) {
            if (--depth == 0)
                out.append(current);
        } else if (depth > 0 && r.isStartElement() && isText) {
            if (name == u"s") {
                // A missing count means one space; text:c="3" gives three.
                const QStringView c = r.attributes().value(textNs, QStringLiteral("c"));
                current += QString(c.isEmpty() ? 1 : c.toInt(), u' ');
            } else if (name == u"line-break") {
                current += u'\n';
            } else if (name == u"tab") {
                current += u'\t';
            }
        } else if (depth > 0 && r.isCharacters()) {
            // White space in character data collapses: never at the start, never after a space.
            for (QChar c : r.text()) {
                if (c == u'\t' || c == u'\r' || c == u'\n')
                    c = u' ';
                // current lives across elements, so collapsing works over span borders: "a "
                // followed by a span with " b" gives "a b". A space after a tab is kept, and so is
                // one trailing space.
                if (c == u' ' && (current.isEmpty() || current.back() == u' ' || current.back() == u'\n'))
                    continue;
                current += c;
            }
        }
    }
    // On malformed XML the test fails, but paragraphs finished before the error are still
    // returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

} // namespace officetest
