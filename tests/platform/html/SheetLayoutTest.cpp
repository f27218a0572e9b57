// A table cell of tall lines that runs over some sixty sheets, printed to a preview's pictures and to
// a PDF: each sheet holds what the same page without the border holds, and little more. Qt's layout
// draws the cell's border for every sheet on every sheet, and each sheet's picture held all of
// them: some thousand times its own size for a page of thousands of sheets.

#include "platform/html/SheetLayout.h"
#include "tests/platform/html/TextsDrawn.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTextDocument>

#include <vector>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

namespace {

using namespace platform::html;

constexpr int kLines = 120;

const QPageLayout kPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                        QPageLayout::Millimeter);

QString page(bool bordered) {
    QString lines;
    for (int i = 0; i < kLines; ++i)
        lines += QStringLiteral("строка %1<br>").arg(i);
    return QStringLiteral("<p>До</p><table%1><tr><td><p style='line-height:500px'>%2</p></td></tr></table>"
                          "<p>После</p>")
        .arg(bordered ? QStringLiteral(" border=1") : QString(), lines);
}

struct Printed {
    std::vector<int> pictureBytes; // of each sheet's picture
    QString text;                  // of the pictures, one after the other
    int pdfSheets = 0;
    qint64 pdfBytes = 0;
};

Printed print(const QString& html) {
    Printed printed;
    {
        QTextDocument document;
        document.setHtml(html);
        SheetLayout sheets(document, kPage, 0);
        for (int index = 0; sheets.has(index); ++index) {
            QPicture picture;
            QPainter recording(&picture);
            sheets.paint(recording, index, kSheetDpi);
            recording.end();
            printed.pictureBytes.push_back(int(picture.size()));
            printed.text += KordoTest::TextsOf(picture);
        }
    }
    QTextDocument document;
    document.setHtml(html);
    SheetLayout sheets(document, kPage, 0);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&file);
    pdf.setResolution(1200);
    pdf.setPageLayout(kPage);
    QPainter painter(&pdf);
    for (int index = 0; sheets.has(index); ++index) {
        if (index > 0)
            pdf.newPage();
        sheets.paint(painter, index, pdf.logicalDpiY());
        ++printed.pdfSheets;
    }
    painter.end();
    printed.pdfBytes = file.data().size();
    return printed;
}

TEST(SheetLayout, ACellOverManySheetsPrintsEachSheetsOwnBorderOnly) {
    const Printed plain = print(page(false));
    const Printed bordered = print(page(true));
    ASSERT_GT(plain.pictureBytes.size(), 40u);
    ASSERT_EQ(bordered.pictureBytes.size(), plain.pictureBytes.size());
    EXPECT_EQ(bordered.pdfSheets, int(plain.pictureBytes.size()));
    for (size_t i = 0; i < plain.pictureBytes.size(); ++i)
        EXPECT_LE(bordered.pictureBytes[i], plain.pictureBytes[i] + 4096) << "sheet " << i + 1;
    EXPECT_LE(bordered.pdfBytes, plain.pdfBytes + 2048 * bordered.pdfSheets);
    // Every line once, in order, on the sheets of both, and the sheets' numbers.
    EXPECT_EQ(bordered.text, plain.text);
    qsizetype at = bordered.text.indexOf(QStringLiteral("До"));
    ASSERT_GE(at, 0);
    for (int i = 0; i < kLines; ++i) {
        const QString line = QStringLiteral("строка %1 ").arg(i);
        const qsizetype next = bordered.text.indexOf(line, at);
        ASSERT_GT(next, at) << line.toStdString();
        EXPECT_EQ(bordered.text.indexOf(line, next + 1), -1) << line.toStdString();
        at = next;
    }
    EXPECT_GT(bordered.text.indexOf(QStringLiteral("После"), at), at);
    EXPECT_TRUE(bordered.text.contains(QStringLiteral(" %1 ").arg(bordered.pictureBytes.size())));
}

} // namespace
