/*
 * Fills whole OpenDocument packages on disk and inspects the result as a zip archive. A template
 * is written with a known body and header, fillTemplate turns it into a text document, and the
 * entries are read back to check the type declarations, the untouched picture and the filled
 * paragraphs. The failure cases start from an output file with known contents and require that it
 * survives, with an error reported and nothing else left in the folder.
 */
#include "platform/office/OdfTemplate.h"
#include "tests/common/OdfFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::office;
using namespace officetest;

namespace {

// The template type begins with the whole text type, so finding the shorter string in a file does
// not show that the type was converted.
const QString TemplateType = QStringLiteral("application/vnd.oasis.opendocument.text-template");
const QString TextType = QStringLiteral("application/vnd.oasis.opendocument.text");

// The first name is split between two spans, so it is found only if text is joined across them.
const QString Body = QStringLiteral(
    "<text:p>Дата: <text:span text:style-name=\"T1\">#ed</text:span><text:span>G7b</text:span></text:p>"
    "<text:p>Имя: #Name</text:p>"
    "<text:p>Другое: #Other</text:p>"
    "<text:p>Платежи:#CustPay</text:p>");
// The header text is expected back from styles.xml, so filling content.xml alone would leave this
// name in place.
const QString Header = QStringLiteral("<text:p>Контракт #edKntName</text:p>");

// The value of #Name contains another name and must not be filled a second time. #CustPay starts
// with a line break, which puts its rows below the label, and its runs of three spaces must
// survive. #Itogo occurs in neither body nor header, so it is the one name reported as unfilled.
QMap<QString, QString> values() {
    return {{QStringLiteral("#edG7b"), QStringLiteral("01.02.2024 г.")},
            {QStringLiteral("#Name"), QStringLiteral("A #Other <&> B")},
            {QStringLiteral("#Other"), QStringLiteral("OTHER")},
            {QStringLiteral("#CustPay"),
             QStringLiteral("\r\nТаможенная пошлина   1 000,00\r\nТаможенный НДС   200,00")},
            {QStringLiteral("#edKntName"), QStringLiteral("К-15")},
            {QStringLiteral("#Itogo"), QStringLiteral("1 200,00 сум")}};
}

// A file that cannot be opened reads as empty, so a missing output still fails a comparison with
// known contents.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FillTemplate, WritesAFilledTextDocument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both passes write to the same out.odt, so the second also shows that an existing output is
    // replaced. A plain text document is accepted as input as well as a template.
    for (const QString& type : {TemplateType, TextType}) {
        const QString tpl =
            dir.filePath(type == TemplateType ? QStringLiteral("t.ott") : QStringLiteral("t.odt"));
        const QString out = dir.filePath(QStringLiteral("out.odt"));
        writeTemplate(tpl, type, Body, Header);
        // Taken before the fill, to compare with the template afterwards.
        const QByteArray templateBytes = readFile(tpl);

        QString error;
        QStringList unfilled;
        ASSERT_TRUE(fillTemplate(tpl, out, values(), &error, &unfilled)) << error.toStdString();
        EXPECT_EQ(unfilled, QStringList{QStringLiteral("#Itogo")});
        EXPECT_EQ(readFile(tpl), templateBytes) << "the template itself is never changed";

        // Readers sniff the type at a fixed place: the first local header, no extra field, stored.
        const QByteArray raw = readFile(out);
        // In a local zip header the name length is at offset 26 and the extra field length at 28,
        // both little-endian, and the name starts at 30. With a name of 8 bytes and no extra
        // field, the stored type begins at 38.
        EXPECT_EQ(raw.mid(26, 4), QByteArray("\x08\x00\x00\x00", 4)) << "name length 8, no extra field";
        EXPECT_EQ(raw.mid(30, 8 + TextType.size()), "mimetype" + TextType.toLatin1());

        const QList<Entry> entries = readZip(out);
        ASSERT_EQ(entries.size(), 5);
        EXPECT_EQ(entries[0].name, QStringLiteral("mimetype"));
        EXPECT_TRUE(entries[0].stored);
        EXPECT_EQ(entries[0].data, TextType.toLatin1());
        // The manifest repeats the document type for the root entry, and it has to agree with the
        // mimetype entry. The closing quote in the expected text is what tells the text type from
        // the longer template type.
        const QByteArray manifest = entryData(entries, QStringLiteral("META-INF/manifest.xml"));
        EXPECT_TRUE(
            manifest.contains("manifest:full-path=\"/\" manifest:version=\"1.3\" manifest:media-type=\""
                              "application/vnd.oasis.opendocument.text\"/>"))
            << manifest.toStdString();
        EXPECT_FALSE(manifest.contains("text-template"));
        EXPECT_EQ(entryData(entries, QStringLiteral("Pictures/dot.png")),
                  entryData(readZip(tpl), QStringLiteral("Pictures/dot.png")));

        EXPECT_EQ(paragraphTexts(entryData(entries, QStringLiteral("content.xml"))),
                  (QStringList{
                      QStringLiteral("Дата: 01.02.2024 г."), QStringLiteral("Имя: A #Other <&> B"),
                      QStringLiteral("Другое: OTHER"),
                      QStringLiteral("Платежи:\nТаможенная пошлина   1 000,00\nТаможенный НДС   200,00")}));
        EXPECT_EQ(paragraphTexts(entryData(entries, QStringLiteral("styles.xml"))),
                  QStringList{QStringLiteral("Контракт К-15")});
    }
}

TEST(FillTemplate, FailuresLeaveTheOutputAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.odt"));
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };

    QFile junk(path("junk.ott"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a zip archive");
    junk.close();
    // These archives fail one stage each: no content part, then a type that is not OpenDocument
    // although content is there, then a paragraph that is never closed.
    writeZip(path("nocontent.ott"), {{QStringLiteral("mimetype"), TemplateType.toLatin1(), true}});
    writeZip(path("notodf.ott"), {{QStringLiteral("mimetype"), QByteArray("text/plain"), true},
                                  {QStringLiteral("content.xml"), contentXml(QStringLiteral("<text:p/>"))}});
    writeZip(path("badxml.ott"),
             {{QStringLiteral("mimetype"), TemplateType.toLatin1(), true},
              {QStringLiteral("content.xml"), contentXml(QStringLiteral("<text:p>#Name"))}});
    // The replacement matches the fixture's content.xml entry character for character. If that
    // spelling changes, the manifest stays unencrypted and the case no longer tests what it is
    // for.
    QByteArray encryptedManifest = manifestXml(TemplateType);
    encryptedManifest.replace(
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>",
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">"
        "<manifest:encryption-data manifest:checksum=\"x\"/></manifest:file-entry>");
    writeZip(path("locked.ott"), {{QStringLiteral("mimetype"), TemplateType.toLatin1(), true},
                                  {QStringLiteral("META-INF/manifest.xml"), encryptedManifest},
                                  {QStringLiteral("content.xml"), QByteArray("\x01\x02 binary")}});

    // The first name is never created, which covers a template that does not exist.
    for (const char* name :
         {"missing.ott", "junk.ott", "nocontent.ott", "notodf.ott", "badxml.ott", "locked.ott"}) {
        // Opening for writing truncates, so each case starts from the same known output whatever
        // the one before did.
        QFile previous(out);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
        previous.close();
        const FillResult r = fillTemplate(path(name), out, {{QStringLiteral("#Name"), QStringLiteral("x")}});
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.error.isEmpty()) << name;
        EXPECT_EQ(readFile(out), QByteArray("previous")) << name;
    }
    // Five template files were created above, and out.odt is the sixth. The count has to be taken
    // before ok.ott is written below.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6) << "no temporary file left behind";

    // An output folder that does not exist is an error, not a silent success.
    writeTemplate(path("ok.ott"), TemplateType, Body, Header);
    // The template is valid here, so the missing folder is the only reason left to fail.
    const FillResult r = fillTemplate(path("ok.ott"), dir.filePath(QStringLiteral("no/such/out.odt")),
                                      {{QStringLiteral("#Name"), QStringLiteral("x")}});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}
