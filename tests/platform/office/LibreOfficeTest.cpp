#include "OdfFixture.h"
#include "platform/office/LibreOffice.h"
#include "platform/office/OdfTemplate.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::office;

namespace {

struct SofficeOverride {
    explicit SofficeOverride(const QString& program) { setSofficeProgram(program); }
    ~SofficeOverride() { setSofficeProgram(std::nullopt); }
};

} // namespace

TEST(LibreOffice, ReportsMissingProgramAndMissingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("doc.odt"));
    officetest::writeTemplate(doc, QStringLiteral("application/vnd.oasis.opendocument.text"), QStringLiteral("<text:p>x</text:p>"), {});

    {
        SofficeOverride none(dir.filePath(QStringLiteral("no-soffice")));
        EXPECT_TRUE(findSoffice().isEmpty());
        QString error;
        EXPECT_FALSE(openAsNewDocument(doc, &error));
        EXPECT_EQ(error, libreOfficeMissingText());
        error.clear();
        EXPECT_FALSE(openDocument(doc, &error));
        EXPECT_EQ(error, libreOfficeMissingText());
        error.clear();
        EXPECT_TRUE(convertTo(doc, QStringLiteral("pdf"), dir.path(), 1000, &error).isEmpty());
        EXPECT_EQ(error, libreOfficeMissingText());
    }
    QString error;
    EXPECT_FALSE(openAsNewDocument(dir.filePath(QStringLiteral("absent.odt")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("absent.odt"))) << error.toStdString();
    error.clear();
    EXPECT_TRUE(convertTo(dir.filePath(QStringLiteral("absent.odt")), QStringLiteral("pdf"), dir.path(), 1000, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(LibreOffice, ConvertsAFilledTemplateToPdf)
{
    if (findSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tpl = dir.filePath(QStringLiteral("CalcPay.ott"));
    const QString odt = dir.filePath(QStringLiteral("filled.odt"));
    officetest::writeTemplate(tpl, QStringLiteral("application/vnd.oasis.opendocument.text-template"),
                              QStringLiteral("<text:p>Contract <text:span text:style-name=\"T1\">#Kn</text:span>tName here</text:p>"
                                             "<text:p>Value: #Name</text:p><text:p>Total #Itogo</text:p>"),
                              QStringLiteral("<text:p>Header #KntName</text:p>"));
    QString error;
    ASSERT_TRUE(fillTemplate(tpl, odt,
                             {{QStringLiteral("#KntName"), QStringLiteral("ALPHA-7")},
                              {QStringLiteral("#Name"), QStringLiteral("keep #Other and <&>")},
                              {QStringLiteral("#Itogo"), QStringLiteral("1 234,50 сум\r\nsecond line")}},
                             &error))
        << error.toStdString();

    const QString pdf = convertTo(odt, QStringLiteral("pdf"), dir.filePath(QStringLiteral("pdf")), 60000, &error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    EXPECT_EQ(pdf, dir.filePath(QStringLiteral("pdf/filled.pdf")));

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected : {"Header ALPHA-7", "Contract ALPHA-7 here", "keep #Other and <&>", "1 234,50 сум", "second line"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u'#' + QStringLiteral("KntName")));
}
