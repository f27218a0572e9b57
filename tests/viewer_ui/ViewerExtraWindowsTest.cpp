// The viewer windows on the demonstration archive: search, saving, the extra windows and the
// document list.

#include "tests/viewer_ui/ViewerWindowsFixture.h"

#include "viewer/ui/TfrViewFrame.h"
#include "viewer/ui/TfrmDocList.h"
#include "viewer/ui/TfrmTextSearch.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

namespace {

// Takes the main viewer and the extra windows through searching, saving, history and the document
// list. The main viewer keeps its search text and history in UGlVar, while the extra windows share
// one history and index in ViewFrame, so a step in one window decides where Back leads in another.
// Closed windows are deleted later, so the tests call flushDeletes before they count or look up
// windows. Messages add up in ui over a whole test, and the expected lists include the earlier
// ones.
TEST_F(ViewerWindows, FindAndItsMessages) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    UGlVar::SearchString = "Демонстрационный";
    main()->FindNext();
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    // Both sides are in lower case, so the test does not depend on how the document writes the
    // word.
    EXPECT_EQ(main()->viewer()->selectedPlainText().toLower(), "демонстрационный");
    EXPECT_TRUE(main()->btnCopy->isEnabled());
    UGlVar::SearchString = "нет такого текста";
    main()->FindNext();
    // Blanks alone count as no search text and get their own message, not the one for text that
    // was not found.
    UGlVar::SearchString = "  ";
    main()->FindNext();
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{viewer::NotFoundMessage("нет такого текста"), viewer::kNoSearchTextMessage}));
}

// The dialog gets history and searchString from the test and changes them when accepted. Starting
// from one line, "Товар", the text "ТОВАР" replaces the search string but adds no line,
// "декларант" makes two lines, and Escape leaves both as they were.
TEST_F(ViewerWindows, SearchDialogTakesTheFieldOnEnterAndKeepsOneLinePerText) {
    TStringList history;
    history.Add("Товар");
    QString searchString = "Товар";
    struct Step {
        QString typed;
        int key;
        int result;
        QString searchString;
        int historyCount;
    } steps[] = {
        {"ТОВАР", Qt::Key_Return, QDialog::Accepted, "ТОВАР", 1}, // same text in other letter case
        {"декларант", Qt::Key_Enter, QDialog::Accepted, "декларант", 2},
        {"не возьмётся", Qt::Key_Escape, QDialog::Rejected, "декларант", 2},
    };
    for (const Step& st : steps) {
        // A new dialog for each step means that only the two variables carry anything over from
        // one step to the next.
        TfrmFrameTextSearch dlg(nullptr, history, searchString);
        EXPECT_EQ(dlg.cbxTextSearch->currentText(), searchString); // preset with the last text
        EXPECT_EQ(dlg.cbxTextSearch->count(), history.Count());    // the history as the drop-down list
        dlg.show();
        dlg.cbxTextSearch->setEditText(st.typed);
        // The key goes to the inner line edit, where a user's typing lands. Return and the
        // keypad's Enter are different keys in Qt, so both are tried.
        QTest::keyClick(dlg.cbxTextSearch->lineEdit(), Qt::Key(st.key));
        EXPECT_EQ(dlg.result(), st.result) << qPrintable(st.typed);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(searchString, st.searchString);
        EXPECT_EQ(history.Count(), st.historyCount);
    }
    // The first spelling stays in the history although the search string took the later one, and
    // new texts go to the end.
    EXPECT_EQ(history[0], "Товар");
    EXPECT_EQ(history[1], "декларант");
}

TEST_F(ViewerWindows, SaveWritesWhatTheWindowShows) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    ASSERT_TRUE(hub->ShowNodeFile("RQ000102.htm", true)); // the shared buffer now holds another entry
    const QString path = home.path() + "/saved.htm";
    ASSERT_TRUE(main()->SaveDocAsHTML(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The comparison is with the raw entry, so saving must write the document's original bytes and
    // not text decoded and encoded again.
    EXPECT_EQ(f.readAll(), entry("RQ000101.htm"));
    f.close();
    const QString framePath = home.path() + "/frame.htm";
    ASSERT_TRUE(hub->OpenFrames().first()->frViewFrame()->SaveDocAsHTML(framePath));
    QFile g(framePath);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), entry("RQ000102.htm"));
}

TEST_F(ViewerWindows, ExtraWindowsShareOneHistory) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000103.htm", true));
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    const QList<TFrameViewForm*> frames = hub->OpenFrames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0]->objectName(), "FrameViewForm1");
    EXPECT_EQ(frames[1]->objectName(), "FrameViewForm2");
    // Opening adds one item and a followed link adds two, the place left and the place reached.
    // The shared history is now 103, 101, 101, 108, so Back in the first window goes from 108 to
    // 101.
    frames[1]->frViewFrame()->HotSpotClick("RQ000108.htm", false);
    EXPECT_EQ(ViewFrame::FrameCurrShowFile, "RQ000108.htm");
    frames[0]->frViewFrame()->Back(); // A shows B's previous document
    EXPECT_EQ(frames[0]->frViewFrame()->shown().bytes, entry("RQ000101.htm"));
    EXPECT_TRUE(UGlVar::slShowHistory.Count() == 0); // the main viewer's history is its own
    // One "name=title" line per window in opening order, with a line break between them and none
    // at the end.
    EXPECT_EQ(hub->GetListOfOpenFrames(),
              "FrameViewForm1=" + frames[0]->frViewFrame()->DocumentTitle() +
                  "\r\nFrameViewForm2=" + frames[1]->frViewFrame()->DocumentTitle());
}

TEST_F(ViewerWindows, ExtraWindowHistoryItemsNameTheDocumentOfTheirWindow) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000103.htm", true));
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true)); // loaded last by any window
    const QList<TFrameViewForm*> frames = hub->OpenFrames();
    ASSERT_EQ(frames.size(), 2);
    TfrViewFrame* a = frames[0]->frViewFrame();
    TfrViewFrame* b = frames[1]->frViewFrame();

    // An anchor click in A records A's document, whichever window loaded last.
    a->HotSpotClick("#нет_такого", false);
    // The two openings gave two items and the click adds two more, even though the anchor does not
    // exist. Both new items carry place 0 because the window did not scroll.
    ASSERT_EQ(ViewFrame::FrameSlShowHistory.Count(), 4);
    EXPECT_EQ(ViewFrame::FrameSlShowHistory[2], "RQ000103.htm=0");
    EXPECT_EQ(ViewFrame::FrameSlShowHistory[3], "RQ000103.htm=0");

    // B moves within its document; Back in A to B's item shows B's document in A.
    b->HotSpotClick("#статья2", false);
    // Item 4 is the place B left and item 5 the place it reached, so Back from index 5 lands on
    // item 4.
    ASSERT_EQ(ViewFrame::FrameSlShowHistory.Count(), 6);
    EXPECT_EQ(ViewFrame::FrameSlShowHistory[4], "RQ000101.htm=0");
    a->Back();
    EXPECT_EQ(ViewFrame::FrameSlShowHistoryIndex, 4);
    EXPECT_EQ(a->shown().bytes, entry("RQ000101.htm"));
    EXPECT_EQ(a->ShownName(), "RQ000101.htm");
    // B still shows its own document: going back in A moves the shared index but does not reload
    // the other window.
    EXPECT_EQ(b->shown().bytes, entry("RQ000101.htm"));

    // A link in A after that records A's place under A's document.
    a->HotSpotClick("RQ000102.htm", false);
    // Back had left the index at 4, yet the new items go to the end of the list, so six items
    // become eight.
    ASSERT_EQ(ViewFrame::FrameSlShowHistory.Count(), 8);
    // Only the name is compared, as the place after the equals sign is not what this step is
    // about.
    EXPECT_TRUE(ViewFrame::FrameSlShowHistory[6].startsWith("RQ000101.htm="));
    EXPECT_EQ(ViewFrame::FrameSlShowHistory[7], "RQ000102.htm=0");
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(ViewerWindows, DocumentListActsOnlyOnTheLineTheUserSelected) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    ASSERT_TRUE(hub->ShowNodeFile("RQ000103.htm", true));
    const QString noSelection = "Не выбран никакой документ!";
    {
        // A list that merely has the focus has no selection: nothing is closed.
        TfrmDocList dlg(*hub, nullptr);
        ASSERT_EQ(dlg.lbxDocList->count(), 2);
        dlg.show();
        dlg.activateWindow();
        dlg.lbxDocList->setFocus();
        // The focus change is delivered here, so the click below really meets a list that has the
        // focus but no selection.
        QCoreApplication::processEvents();
        dlg.btnCloseSelClick();
        EXPECT_EQ(ui.messageTexts(), QStringList{noSelection});
        EXPECT_EQ(hub->GetCountOpenFrameView(), 2);
        dlg.btnGoToDocClick(); // the message, and the list closes
        EXPECT_EQ(ui.messageTexts(), (QStringList{noSelection, noSelection}));
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    {
        TfrmDocList dlg(*hub, nullptr);
        dlg.show();
        // Selecting the second row also fills mmInfo with that window's title, without any button
        // being pressed.
        dlg.lbxDocList->setCurrentRow(1);
        EXPECT_EQ(dlg.mmInfo->toPlainText(), hub->GetDocumentTitleByFrameName("FrameViewForm2"));
        dlg.btnCloseSelClick();
        flushDeletes();
        EXPECT_EQ(hub->GetCountOpenFrameView(), 1);
        EXPECT_NE(hub->GetFormFrameViewByName("FrameViewForm1"), nullptr);
        // slFrames and the list box must shrink together, since the rows stand for its lines.
        ASSERT_EQ(dlg.slFrames.size(), 1);
        EXPECT_TRUE(dlg.slFrames[0].startsWith("FrameViewForm1="));
        EXPECT_EQ(dlg.lbxDocList->count(), 1);
        EXPECT_TRUE(dlg.isVisible()); // the list stays open
    }
    // Still the two messages of the first block: closing a selected window gives none.
    EXPECT_EQ(ui.messageTexts().size(), 2);
}

TEST_F(ViewerWindows, ThirtyExtraWindowsAtMostAndAllOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    EXPECT_EQ(hub->GetCountOpenFrameView(), 30);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    for (TFrameViewForm* f : hub->OpenFrames()) {
        // Only the upper left corner is checked. It must stay more than 25 pixels short of the
        // right and bottom limits, so thirty windows cannot simply be shifted further and further.
        EXPECT_LT(f->x(), screen.width() - 25) << qPrintable(f->objectName());
        EXPECT_LT(f->y(), screen.height() - 25) << qPrintable(f->objectName());
    }
    EXPECT_TRUE(hub->ShowNodeFile("RQ000101.htm", true)); // extracted, but no window
    EXPECT_EQ(ui.messageTexts(), QStringList{"Нельзя открыть более 30 дополнительных окон просмотра!"});
    EXPECT_EQ(hub->GetCountOpenFrameView(), 30);

    hub->GetFormFrameViewByName("FrameViewForm3")->close();
    flushDeletes();
    EXPECT_EQ(hub->GetCountOpenFrameView(), 29);
    EXPECT_EQ(hub->GetFormFrameViewByName("FrameViewForm3"), nullptr);
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    // Window numbers are not reused: after thirty windows the next is 31, though 3 is free again.
    // The refused attempt used up no number, or this would be 32.
    EXPECT_NE(hub->GetFormFrameViewByName("FrameViewForm31"), nullptr);
    hub->CloseAllOpenFrames();
    flushDeletes();
    EXPECT_EQ(hub->GetCountOpenFrameView(), 0);
}

} // namespace
