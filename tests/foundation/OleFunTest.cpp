// Opening a document in the word processor and filling placeholders one find at a time.

#include "tests/common/OdfFixture.h"

#include "foundation/ptOleFun.h"
#include "platform/office/LibreOffice.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/common/KilledWhileWriting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The text goes into the XML unescaped, so a caller must not pass a bare "&" or "<".
QString paragraph(const QString& text) {
    return "<text:p>" + text + "</text:p>";
}

// Reads content.xml, which holds the body; header text is kept in styles.xml and has to be read
// separately.
QStringList bodyTexts(const QString& path) {
    return officetest::paragraphTexts(officetest::entryData(officetest::readZip(path), "content.xml"));
}

} // namespace

TEST(OleFun, FindAndReplaceFillsOneOccurrenceAtATime) {
    QTemporaryDir dir;
    const QString tpl = dir.filePath("Calc.ott");
    // #Sum stands in both paragraphs, #G33 is also the beginning of #G33x, and the header repeats
    // #G33, so filling too much at once would show.
    officetest::writeTemplate(tpl, "application/vnd.oasis.opendocument.text-template",
                              paragraph("Код #G33 сумма #Sum") + paragraph("#Sum итого #G33x"),
                              paragraph("#G33"));
    ptOleFun::TWordDocument doc(tpl);

    struct Step {
        const char* text;
        const char* value;
        bool found;
    };
    // The order matters, since the steps work on one open document: the first #Sum fills paragraph
    // one, the second paragraph two, and the third finds nothing. #G33 is asked for once and takes
    // the first paragraph, which leaves #G33x whole for the last step.
    const Step steps[] = {
        {"#Sum", "100,50", true},
        {"#Sum", "A & <200>", true}, // the next occurrence; the value is typed as
                                     // is
        {"#Sum", "x", false},        // no further occurrence
        {"#Absent", "y", false},
        {"#G33", "0101210000", true},
        {"#G33x", "z", true},
    };
    for (const auto& s : steps)
        EXPECT_EQ(ptOleFun::Word_FindAndReplaceOnce(doc, s.text, s.value), s.found) << s.text;

    const QString out = dir.filePath("Calc.odt");
    doc.SaveAs(out);
    EXPECT_EQ(bodyTexts(out), QStringList({"Код 0101210000 сумма 100,50", "A & <200> итого z"}));
    // The header still holds its placeholder: only the first occurrence was asked for.
    const auto styles = officetest::entryData(officetest::readZip(out), "styles.xml");
    EXPECT_EQ(officetest::paragraphTexts(styles), QStringList({"#G33"}));
    // The template is untouched.
    EXPECT_EQ(bodyTexts(tpl), QStringList({"Код #G33 сумма #Sum", "#Sum итого #G33x"}));

    // A search text without "#" is an error and throws, unlike a well-formed placeholder that does
    // not occur, which returns false.
    EXPECT_THROW(ptOleFun::Word_FindAndReplaceOnce(doc, "NoHash", "v"), ptOleFun::EOleError);
    EXPECT_THROW(ptOleFun::TWordDocument(dir.filePath("absent.ott")), ptOleFun::EOleError);
}

TEST(OleFun, OpenDocInWordReportsAMissingFileOrWordProcessor) {
    platform::ui::ScriptedUi ui;
    QTemporaryDir dir;
    EXPECT_FALSE(ptOleFun::OpenDocInWord(dir.filePath("absent.odt")));
    EXPECT_EQ(ui.messageTexts(), QStringList({"Указанный файл не найден!"}));

    // Drops the first message, so the count below belongs to the second case alone.
    ui.clear();
    const QString file = dir.filePath("doc.odt");
    officetest::writeTemplate(file, "application/vnd.oasis.opendocument.text", paragraph("x"),
                              paragraph("y"));
    // An empty program name stands for a machine without a word processor; the file exists this
    // time, so the call gets past the first check.
    platform::office::setSofficeProgram(QString());
    EXPECT_FALSE(ptOleFun::OpenDocInWord(file));
    EXPECT_EQ(ui.shown.size(), 1u);
    // The setting outlives the test, so the override is taken back for later ones.
    platform::office::setSofficeProgram(std::nullopt);
}

TEST(OleFunDeathTest, SaveAsKeepsTheOldFileUntilTheNewOneIsComplete) {
    // The fast style forks this process, so the child starts with the document already open and
    // the paths already set.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    const QString tpl = dir.filePath("Calc.ott");
    officetest::writeTemplate(tpl, "application/vnd.oasis.opendocument.text-template", paragraph("#G33"),
                              paragraph("x"));
    ptOleFun::TWordDocument doc(tpl);
    const QString out = dir.filePath("Calc.odt");
    {
        // The inner block closes the file before the child starts, so the earlier text is on disk
        // and not in a buffer.
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the earlier calculation");
    }
    // Writing stops in the middle: the earlier file is still there, whole.
    EXPECT_EXIT(
        {
            KordoTest::dieOnWritesBeyond(100);
            doc.SaveAs(out);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    // Only the child was killed by the file size signal; the parent goes on and looks at what is
    // left. Had SaveAs written straight into the target, the old text would be gone by now.
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "the earlier calculation");
}
