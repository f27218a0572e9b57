// The goods card's code list: typed codes, and codes imported from text files and spreadsheets.

#include "tests/tariff_ui/GoodInfoCardFixture.h"

#include "foundation/CustVars.h"
#include "foundation/UComVar.h"
#include "tariff/goodscard/GoodInfoCodies.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Walks one card through paste, clear, export and import in sequence; the steps share the list and
// the report file, so their order matters.
TEST_F(GoodInfoCard, CodeList) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    // Taken before the click, because opening the code list must widen the card.
    const int narrow = card->width();
    control<QPushButton>(card, "btnCodies")->click();
    EXPECT_TRUE(control<QPushButton>(card, "btnCodies")->isChecked());
    EXPECT_TRUE(control<QGroupBox>(card, "grbxCodies")->isVisible());
    EXPECT_GT(card->width(), narrow);

    // The blank line must survive the paste, since the report further down gives a blank line a
    // block of its own.
    QApplication::clipboard()->setText(QStringLiteral("2208907809\n\n0101210000"));
    control<QPushButton>(card, "btnPaste")->click();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText(), "2208907809\n\n0101210000");
    control<QPushButton>(card, "btnClear")->click();
    EXPECT_TRUE(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().isEmpty());

    // Export with an empty list removes an earlier report and says so.
    const QString report = QDir(UComVar::MyExePath).filePath(QStringLiteral("CodiesInfo.html"));
    {
        // The stale file has to exist first; otherwise the check that the export removed it would
        // pass without proving anything.
        QFile old(report);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale");
    }
    ui.clear();
    control<QPushButton>(card, "btnToWord")->click();
    EXPECT_FALSE(QFile::exists(report));
    ASSERT_EQ(ui.shown.size(), 1u);

    // Import from a spreadsheet saved as CSV: the first column down to the first empty cell.
    const QString csv = home.path() + QStringLiteral("/codes.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line tests one parsing rule: quotes with a semicolon separator, surrounding spaces
        // with a comma, and a bare code. The fourth line is empty and ends the import, so
        // 8703231981 is not taken and three codes remain.
        f.write("\"2208907809\";x\n 0101210000 ,y\n0101291000\n\n8703231981\n");
    }
    // Supplies the path in place of a file choice, so the click runs the import without waiting
    // for a user.
    card->PickSpreadsheetFile = [csv] { return csv; };
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText(),
              "2208907809\n0101210000\n0101291000\n");
    // A file that cannot be read says so, and why.
    const QString missing = home.path() + QStringLiteral("/missing.ods");
    card->PickSpreadsheetFile = [missing] { return missing; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    // The list held three codes from the previous import, so a failed import empties it and does
    // not keep the old content.
    EXPECT_TRUE(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().isEmpty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Не удалось прочитать файл \"" + missing + "\" как таблицу.\r\nФайл \"" +
                                    missing + "\" не найден");
    EXPECT_FALSE(ui.shown[0].text.contains("EXCEL"));

    // A report for two codes with a blank line between: three blocks, the middle one empty; the
    // card describes its own code afterwards.
    control<QPlainTextEdit>(card, "mmCodes")->setPlainText(QStringLiteral("2208907809\n\n0101291000"));
    ui.clear();
    control<QPushButton>(card, "btnToWord")->click();
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The texts checked below are plain ASCII, so the result does not depend on the local encoding
    // used for decoding.
    const QString html = QString::fromLocal8Bit(f.readAll());
    EXPECT_TRUE(html.contains("charset=windows-1251"));
    // QString::count counts overlapping matches: a run of 71 asterisks gives 1, but a run of 72
    // would give 2. Three blocks therefore need three separate runs of exactly 71.
    EXPECT_EQ(html.count(QString(71, QLatin1Char('*'))), 3);
    // The shared current code must be the card's own again, not 0101291000, the last one the
    // report went through.
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "0101210000");
    EXPECT_EQ(control<QLineEdit>(card, "edDEI")->text(), "Количество штук");

    // The PDF button only answers with a message that the option is not implemented yet.
    ui.clear();
    control<QPushButton>(card, "btnToPdf")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Извините, эта опция находится в стадии реализации!");
}

// Imports the same file three times, rewritten each time: over the limit, exactly at it, and long
// enough to be cancelled midway.
TEST_F(GoodInfoCard, CodeImportIsBoundedAndCanBeCancelled) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    const QString csv = home.path() + QStringLiteral("/many.csv");
    // Opening with WriteOnly truncates the file, so no codes remain from the previous step. Each
    // line is ten digits and a newline, hence 11 bytes per code; a short write returns false and
    // stops the test.
    const auto writeCodes = [&csv](qsizetype count) {
        QFile f(csv);
        return f.open(QIODevice::WriteOnly) &&
               f.write(QByteArray("2208907809\n").repeated(count)) == count * 11;
    };
    card->PickSpreadsheetFile = [csv] { return csv; };

    // More codes than the list holds: the first ones are taken and the message counts both.
    ASSERT_TRUE(writeCodes(GoodInfo::MaxListCodes + 3));
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    // Each code taken ends with a newline, so the newline count is the number of codes.
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().count(QLatin1Char('\n')),
              GoodInfo::MaxListCodes);
    // The text spells out 1000 and 3, so a change of MaxListCodes also needs a change here.
    EXPECT_EQ(ui.messageTexts(), QStringList{"Из таблицы взято кодов: 1000, не взято: 3.\r\nСписок кодов и "
                                             "справка по нему вмещают не более 1000 кодов."});

    // Exactly as many as it holds: no message.
    ASSERT_TRUE(writeCodes(GoodInfo::MaxListCodes));
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().count(QLatin1Char('\n')),
              GoodInfo::MaxListCodes);
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    // A long column reports its progress; cancelling it takes nothing.
    ASSERT_TRUE(writeCodes(200000));
    int asked = 0;
    // The first report returns true and the import goes on; the second returns false and cancels
    // it. The column must be long enough to produce at least two reports.
    card->ImportProgress = [&asked](int) { return ++asked < 2; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    // Exactly 2 also proves that the import asks no more once it has been refused.
    EXPECT_EQ(asked, 2);
    // The list held a full set of codes from the step before, so cancelling leaves it empty and
    // does not restore them.
    EXPECT_TRUE(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().isEmpty());
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(GoodInfoCard, CodeListFromASpreadsheetOfTheSpreadsheetProgram) {
    // A workbook made from CSV by the spreadsheet program, read back through its first sheet.
    const QString ods = workbookFromCsv("2208907809\n8703231981\n\n3901109000\n", QStringLiteral("ods"),
                                        QStringLiteral("sheet"));
    // The helper has already reported why the conversion failed; this only stops the test from
    // going on without a workbook.
    ASSERT_FALSE(ods.isEmpty());
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    card->PickSpreadsheetFile = [ods] { return ods; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join("|").toStdString();
    // The empty row survives the conversion and ends the import, so 3901109000 is left out.
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText(), "2208907809\n8703231981\n");
}

TEST_F(GoodInfoCard, ASpreadsheetCellOfSeveralLinesIsOneCodeAndAnUnreadableFileSaysWhy) {
    // SetUp points the program at a path that does not exist; clearing that override lets the
    // installed one be found. TearDown clears it again.
    platform::office::setSofficeProgram(std::nullopt);
    ASSERT_FALSE(platform::office::findSoffice().isEmpty()) << "LibreOffice is part of the build's packages";
    // A flat spreadsheet whose first cell holds two lines, the second in quotes.
    const QString fods = home.path() + QStringLiteral("/lines.fods");
    {
        QFile f(fods);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The second cell of the first row also has two lines, which shows that text outside the
        // first column never reaches the list.
        f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Codes">
<table:table-row><table:table-cell office:value-type="string"><text:p>2208907809</text:p><text:p>"водка", 40%</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>a</text:p><text:p>b</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>0101210000</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)");
    }
    // A file that is no spreadsheet at all.
    const QString broken = home.path() + QStringLiteral("/broken.ods");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Starts with the signature of a zip package, which an ods file is, followed by bytes that
        // form no archive. The file exists and opens, so the failure has to come from reading its
        // content.
        f.write(QByteArray("PK\x03\x04", 4) + QByteArray(64, '\xFF'));
    }
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);

    card->PickSpreadsheetFile = [fods] { return fods; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    // The two paragraphs are joined by one space and the quotes are kept, so two rows give two
    // list lines. A line break kept inside the cell would have made a third line out of the second
    // paragraph.
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText(),
              "2208907809 \"водка\", 40%\n0101210000\n");
    // The joined cell is no goods code, and the message says so.
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Из таблицы взяты строки, которые не коды ТН ВЭД: \"2208907809 "
                          "\"водка\", 40%\" (всего 1).\r\nКод ТН ВЭД состоит из 10 цифр."});

    card->PickSpreadsheetFile = [broken] { return broken; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_TRUE(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().isEmpty());
    ASSERT_EQ(ui.shown.size(), 1u);
    // Only the fixed opening is compared; the reason that follows it is left open.
    EXPECT_TRUE(ui.shown[0].text.startsWith("Не удалось прочитать файл \"" + broken + "\" как таблицу.\r\n"))
        << ui.shown[0].text.toStdString();
    EXPECT_FALSE(ui.shown[0].text.contains("EXCEL"));
}
