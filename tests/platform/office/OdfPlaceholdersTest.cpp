/*
 * Checks how placeholder names in the text of OpenDocument XML parts are replaced by values, and
 * how values become OpenDocument markup. Table cases go through a helper that runs one filler over
 * one content part and returns the paragraph texts, so they compare what a reader would see rather
 * than raw XML. Where state across parts, refusals or exact markup matter, the filler is driven
 * directly: construct it, pass it the parts in document order, then ask for the replacement count
 * and the names left unfilled.
 */
#include "platform/office/OdfPlaceholders.h"
#include "tests/common/OdfFixture.h"

#include <gtest/gtest.h>

using namespace platform::office;
using officetest::contentXml;
using officetest::paragraphTexts;

namespace {

// The expectations in here record a failure without stopping the test, so the caller's own
// comparison still runs after a failed fill. The unfilled names are read after fillPart, because
// only then has the filler seen the text.
QStringList fill(const QString& body, const QList<Placeholder>& placeholders,
                 QStringList* unfilled = nullptr) {
    PlaceholderFiller filler(placeholders);
    EXPECT_TRUE(filler.isValid()) << filler.errorString().toStdString();
    QByteArray out;
    QString error;
    EXPECT_TRUE(filler.fillPart(contentXml(body), &out, &error)) << error.toStdString();
    if (unfilled)
        *unfilled = filler.unfilled();
    return paragraphTexts(out);
}

} // namespace

// XML readers of OpenDocument collapse runs of spaces, so only the first space of a run between
// words stays literal and the rest go into text:s. Four spaces between a and b give one literal
// space plus a count of 3. A run at the start, at the end or right after a line break has no
// literal space: three trailing spaces give a count of 3. A count of 1 is left out.
TEST(OdfTextMarkup, EscapesAndKeepsWhiteSpace) {
    // CR LF, a lone LF and a lone CR are each one break, so the mixed case yields three.
    // Characters that XML 1.0 forbids, such as U+0001 and U+FFFF, are dropped, while the emoji, a
    // surrogate pair in QString, must come through whole.
    const struct {
        QString value;
        // Quotes stay as they are because the markup is meant for element content, not for
        // attribute values.
        QString markup;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("<&>\"'"), QStringLiteral("&lt;&amp;&gt;\"'")},
        {QStringLiteral("a b"), QStringLiteral("a b")},
        {QStringLiteral("a  b"), QStringLiteral("a <text:s/>b")},
        {QStringLiteral("a    b"), QStringLiteral("a <text:s text:c=\"3\"/>b")},
        {QStringLiteral(" lead"), QStringLiteral("<text:s/>lead")},
        {QStringLiteral("trail   "), QStringLiteral("trail<text:s text:c=\"3\"/>")},
        {QStringLiteral("a\r\nb\nc\rd"),
         QStringLiteral("a<text:line-break/>b<text:line-break/>c<text:line-break/>d")},
        {QStringLiteral("\r\n x"), QStringLiteral("<text:line-break/><text:s/>x")},
        {QStringLiteral("a\tb"), QStringLiteral("a<text:tab/>b")},
        {QStringLiteral("a") + QChar(1) + QChar(0xFFFF) + QStringLiteral("b"), QStringLiteral("ab")},
        {QStringLiteral("😀"), QStringLiteral("😀")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odfTextMarkup(c.value), c.markup) << c.value.toStdString();
}

TEST(PlaceholderFiller, FindsPlaceholdersInRunningText) {
    // The set is built to collide: one name is a prefix of another (#G3 and #G33), and the value
    // of #Name contains #Other, itself a name in the list.
    const QList<Placeholder> ph{{QStringLiteral("#edG7b"), QStringLiteral("01.02.2024 г.")},
                                {QStringLiteral("#G3"), QStringLiteral("short")},
                                {QStringLiteral("#G33"), QStringLiteral("8703 23")},
                                {QStringLiteral("#Name"), QStringLiteral("see #Other <&>")},
                                {QStringLiteral("#Other"), QStringLiteral("OTHER")}};
    const struct {
        const char* what;
        QString body;
        // One string per paragraph. In the longest-name case #G34 becomes short4, since #G33 does
        // not match there and #G3 does, leaving the 4 behind. In the note case the x of the note
        // body lands between the two halves of the name, which stay unreplaced because text on
        // either side of a note is not joined.
        QStringList expected;
    } cases[] = {
        {"split across spans",
         QStringLiteral("<text:p>Дата: <text:span "
                        "text:style-name=\"T1\">#ed</text:span><text:span>G7</text:span>b!</text:p>"),
         {QStringLiteral("Дата: 01.02.2024 г.!")}},
        {"split by bookmarks and a soft page break",
         QStringLiteral(
             "<text:p>#e<text:bookmark text:name=\"x\"/>dG<text:soft-page-break/>7<text:bookmark-start "
             "text:name=\"y\"/>b<text:bookmark-end text:name=\"y\"/></text:p>"),
         {QStringLiteral("01.02.2024 г.")}},
        {"nested spans and a character reference",
         QStringLiteral("<text:p><text:span>&#35;<text:span>edG</text:span></text:span>7b</text:p>"),
         {QStringLiteral("01.02.2024 г.")}},
        {"longest name wins, shorter still found",
         QStringLiteral("<text:p>#G33 #G3 #G34</text:p>"),
         {QStringLiteral("8703 23 short short4")}},
        {"a value is never searched again",
         QStringLiteral("<text:p>#Name | #Other</text:p>"),
         {QStringLiteral("see #Other <&> | OTHER")}},
        {"never across paragraphs, tabs, line breaks or notes",
         QStringLiteral(
             "<text:p>#ed</text:p><text:p>G7b</text:p><text:p>#ed<text:tab/>G7b #ed<text:line-break/>G7b "
             "#ed<text:note><text:note-body><text:p>x</text:p></text:note-body></text:note>G7b</text:p>"),
         // (the reader shows the note's text where the note stands)
         {QStringLiteral("#ed"), QStringLiteral("G7b"), QStringLiteral("#ed\tG7b #ed\nG7b #edxG7b")}},
        {"attributes are left alone",
         QStringLiteral("<text:p text:style-name=\"#Other\"><text:a xlink:href=\"#Other\" "
                        "xmlns:xlink=\"http://www.w3.org/1999/xlink\">#Other</text:a></text:p>"),
         {QStringLiteral("OTHER")}},
        {"headings and every occurrence",
         QStringLiteral("<text:h text:outline-level=\"1\">#Other</text:h><text:p>#Other#Other</text:p>"),
         {QStringLiteral("OTHER"), QStringLiteral("OTHEROTHER")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(c.body, ph), c.expected) << c.what;

    // The attribute is unchanged in the markup itself.
    PlaceholderFiller filler(ph);
    QByteArray out;
    QString error;
    // The table above compares paragraph text only, where a changed attribute would not show, so
    // this case looks at the bytes.
    ASSERT_TRUE(filler.fillPart(
        contentXml(QStringLiteral("<text:p text:style-name=\"#Other\">#Other</text:p>")), &out, &error));
    EXPECT_TRUE(out.contains("text:style-name=\"#Other\">OTHER<"));
}

// The third field of a placeholder limits it to its first occurrence, and the fourth names an
// anchor that must be passed before the search for it starts. The #G33 in the first paragraph
// stands before #KontDopInfo and stays. The second paragraph uses up the anchor, so in the third
// both #G33 become 8703 while the repeated anchor stays as text.
TEST(PlaceholderFiller, FirstOccurrenceAndSearchAfterAnAnchor) {
    const QList<Placeholder> ph{
        {QStringLiteral("#KontDopInfo"), QStringLiteral("Физическое лицо\r\nДля коммерческой деятельности"),
         true},
        {QStringLiteral("#G33"), QStringLiteral("8703"), false, QStringLiteral("#KontDopInfo")},
        {QStringLiteral("#Missing"), QStringLiteral("x")}};
    QStringList unfilled;
    const QStringList texts = fill(QStringLiteral("<text:p>#G33</text:p><text:p>#KontDopInfo</text:p>"
                                                  "<text:p>#G33 #KontDopInfo #G33</text:p>"),
                                   ph, &unfilled);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("#G33"),
                                  QStringLiteral("Физическое лицо\nДля коммерческой деятельности"),
                                  QStringLiteral("8703 #KontDopInfo 8703")}));
    // One replacement is enough to count as filled, so the occurrences left standing in the text
    // do not put their names on this list.
    EXPECT_EQ(unfilled, QStringList{QStringLiteral("#Missing")});

    // "First" spans the parts: once used in content.xml, not again in the header.
    PlaceholderFiller filler(ph);
    QByteArray out;
    QString error;
    ASSERT_TRUE(filler.fillPart(contentXml(QStringLiteral("<text:p>#KontDopInfo</text:p>")), &out, &error));
    // The second call must replace the contents of out rather than append, since only the header
    // paragraph is expected below. The anchor met in the content part also opens the search for
    // #G33 here, in a later part.
    ASSERT_TRUE(filler.fillPart(officetest::stylesXml(QStringLiteral("<text:p>#KontDopInfo #G33</text:p>")),
                                &out, &error));
    EXPECT_EQ(paragraphTexts(out), QStringList{QStringLiteral("#KontDopInfo 8703")});
    // One replacement is the anchor in the content part, the other is #G33 in the header.
    EXPECT_EQ(filler.replacementCount(), 2);
    EXPECT_EQ(filler.unfilled(), QStringList{QStringLiteral("#Missing")});
}

TEST(PlaceholderFiller, RefusesBadNamesAndBadXml) {
    // A name needs a leading # and at least one character after it, and may occur only once in the
    // list.
    for (const auto& names : {QStringList{QStringLiteral("Name")}, QStringList{QStringLiteral("#")},
                              QStringList{QStringLiteral("#A"), QStringLiteral("#A")}}) {
        QList<Placeholder> ph;
        for (const QString& n : names)
            ph.append({n, QStringLiteral("v")});
        PlaceholderFiller filler(ph);
        EXPECT_FALSE(filler.isValid()) << names.join(u',').toStdString();
        QByteArray out;
        QString error;
        // The part itself is well formed, so the refusal can only come from the invalid list of
        // names.
        EXPECT_FALSE(filler.fillPart(contentXml(QStringLiteral("<text:p>#A</text:p>")), &out, &error));
        EXPECT_FALSE(error.isEmpty());
    }

    // In order: a mismatched end tag, an entity XML does not predefine, text supplied through a
    // DTD entity, a declared encoding other than UTF-8, bytes that are not valid UTF-8 after the
    // end, and a part cut off after at most 60 bytes. The encoding case relies on the fixture
    // spelling the declaration as UTF-8; otherwise the replace would change nothing.
    const QByteArray bad[] = {
        contentXml(QStringLiteral("<text:p>#A</text:span>")),
        contentXml(QStringLiteral("<text:p>#A &nbsp;</text:p>")),
        QByteArray("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"#A\">]><x xmlns:text=\""
                   "urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><text:p>&a;</text:p></x>"),
        contentXml(QStringLiteral("<text:p>#A</text:p>")).replace("UTF-8", "ISO-8859-1"),
        contentXml(QStringLiteral("<text:p>#A</text:p>")) + QByteArray("\xC0\xFF"),
        contentXml(QStringLiteral("<text:p>#A")).left(60),
    };
    for (const QByteArray& xml : bad) {
        PlaceholderFiller filler({{QStringLiteral("#A"), QStringLiteral("v")}});
        // A preset value shows that a failed fill leaves the caller's buffer as it was, instead of
        // clearing it or leaving half a part in it.
        QByteArray out = "untouched";
        QString error;
        EXPECT_FALSE(filler.fillPart(xml, &out, &error)) << xml.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(out, QByteArray("untouched"));
    }
}
