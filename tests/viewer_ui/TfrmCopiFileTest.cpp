// The archive extraction window: copies by name and from a clipboard list, and logs every line.

#include "tests/viewer/ViewerTestSupport.h"

#include "viewer/CopiFile.h"
#include "viewer/ui/TfrmCopiFile.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Calls the extraction window's handlers directly and compares three results: the log lines, the
// files on disk and the message boxes gathered in ui. Clipboard text is first split into entry
// names, and these are then extracted from zip into the folder typed in edDirTo. Problems with
// single names go to the log, while an empty list or a button's outcome goes to a message box.
TEST_F(CopiFileTest, ClipboardListLogsEveryLine) {
    // The archive's own bytes serve as the existing file, since only its name matters here.
    ASSERT_TRUE(QFile::copy(archivePath, target + "/RQ000102.htm")); // already present
    // Six lines give four names: the empty and the blank line drop out, outer spaces are trimmed,
    // and ".htm" is added only where it is missing.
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
    // The listing covers the whole program folder, so a file written beside the target folder
    // would show up here too.
    EXPECT_EQ(filesUnderHome(), (QStringList{"File/RQ000101.htm", "File/RQ000102.htm"}));
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    // Showing replaces the log of the previous call and keeps the letter case as typed.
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
    // The order matters: the second button meets the file the first one has just written, hence
    // kAlreadyThere.
    frm.btnStreamCopyClick();
    EXPECT_EQ(ui.messageTexts(), (QStringList{CopiFile::kDone, CopiFile::kAlreadyThere}));
}

} // namespace
