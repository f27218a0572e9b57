// The archive extraction tool: copies by name and from a clipboard list, never outside the
// target folder and never over an existing file.

#include "ViewerTestSupport.h"

#include "viewer/CopiFile.h"
#include "viewer/ui/TfrmCopiFile.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class CopiFileTest : public DemoArchiveTest {
protected:
    void SetUp() override {
        DemoArchiveTest::SetUp();
        target = home.path() + "/File";
        ASSERT_TRUE(QDir().mkpath(target));
    }
    QByteArray fileBytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every file under the program folder except the archive.
    QStringList filesUnderHome() const {
        QStringList l;
        QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (p != archivePath)
                l << QDir(home.path()).relativeFilePath(p);
        }
        l.sort();
        return l;
    }
    QString target;
};

TEST_F(CopiFileTest, CopyByNameReportsEachOutcome) {
    EXPECT_EQ(CopiFile::CopyEntry(zip, "  rq000101.htm ", target), CopiFile::kDone);
    EXPECT_EQ(fileBytes(target + "/rq000101.htm"), entry("RQ000101.htm"));
    EXPECT_EQ(CopiFile::CopyEntry(zip, "rq000101.htm", target), CopiFile::kAlreadyThere);
    EXPECT_EQ(fileBytes(target + "/rq000101.htm"), entry("RQ000101.htm"));
    EXPECT_EQ(CopiFile::CopyEntry(zip, "RQ999999.htm", target), CopiFile::kNotInArchive);
    EXPECT_EQ(CopiFile::CopyEntry(zip, "   ", target), CopiFile::kNoFileName);
    // A folder that is not there, or none at all, is refused.
    EXPECT_EQ(CopiFile::CopyEntry(zip, "RQ000102.htm", home.path() + "/missing"), CopiFile::kFailed);
    EXPECT_EQ(CopiFile::CopyEntry(zip, "RQ000102.htm", ""), CopiFile::kFailed);
    EXPECT_EQ(filesUnderHome(), QStringList{"File/rq000101.htm"});
}

TEST_F(CopiFileTest, NamesThatLeaveTheFolderWriteNothing) {
    const char* names[] = {"..\\RQ000101.htm",   "../RQ000101.htm",         "/tmp/RQ000101.htm",
                           "\\RQ000101.htm",     "a\\..\\..\\RQ000101.htm", "C:\\RQ000101.htm",
                           "sub\\\\RQ000101.htm"};
    for (const char* n : names)
        EXPECT_EQ(CopiFile::CopyEntry(zip, QString::fromUtf8(n), target), CopiFile::kFailed) << n;
    EXPECT_TRUE(filesUnderHome().isEmpty());
    // A subfolder inside the target is fine, with "\" read as "/".
    EXPECT_EQ(CopiFile::CopyEntry(zip, "img\\scheme.png", target), CopiFile::kDone);
    EXPECT_EQ(filesUnderHome(), QStringList{"File/img/scheme.png"});
}

TEST_F(CopiFileTest, ClipboardListLogsEveryLine) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORDO_DEMO_ARCHIVE), target + "/RQ000102.htm")); // already present
    const QString clipboard = "  RQ000101 \r\nRQ000102.htm\r\n\r\n   \nRQ999999\n..\\..\\RQ000103\n";
    EXPECT_EQ(CopiFile::ClipboardNames(clipboard),
              (QStringList{"RQ000101.htm", "RQ000102.htm", "RQ999999.htm", "..\\..\\RQ000103.htm"}));

    TfrmCopiFile frm(zip, nullptr);
    frm.edDirTo->setText(target);
    frm.ExtractClipboardNames(clipboard);
    EXPECT_EQ(frm.mmLog->toPlainText().split('\n'),
              (QStringList{"RQ000101.htm", "RQ000102.htm -  уже есть на диске!",
                           "RQ999999.htm -  не найден в Data.001!",
                           "..\\..\\RQ000103.htm - " + CopiFile::kFailed}));
    EXPECT_EQ(fileBytes(target + "/RQ000101.htm"), entry("RQ000101.htm"));
    EXPECT_EQ(filesUnderHome(), (QStringList{"File/RQ000101.htm", "File/RQ000102.htm"}));
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    frm.ShowClipboardNames("rq000105\r\nRQ000106.htm");
    EXPECT_EQ(frm.mmLog->toPlainText(), "rq000105.htm\nRQ000106.htm");
    frm.ExtractClipboardNames(" \r\n ");
    EXPECT_EQ(ui.messageTexts(), QStringList{CopiFile::kClipboardEmpty});
    EXPECT_TRUE(frm.mmLog->toPlainText().isEmpty());
}

TEST_F(CopiFileTest, CopyButtonShowsTheOutcome) {
    TfrmCopiFile frm(zip, nullptr);
    frm.edFileFrom->setText("RQ000105.htm");
    frm.edDirTo->setText(target);
    frm.btnCopyClick();
    frm.btnStreamCopyClick();
    EXPECT_EQ(ui.messageTexts(), (QStringList{CopiFile::kDone, CopiFile::kAlreadyThere}));
}

} // namespace
