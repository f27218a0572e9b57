// The viewer windows on the demonstration archive: opening documents, links, anchors, images,
// history, earlier editions, search and the extra windows.

#include "tests/viewer/ViewerTestSupport.h"

#include "foundation/ptHtmlFun.h"
#include "viewer/ui/TfrViewFrame.h"
#include "viewer/ui/TfrmDocList.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/TfrmPeViewer.h"
#include "viewer/ui/TfrmTextSearch.h"
#include "viewer/ui/ViewerHub.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextDocument>

namespace {

class ViewerWindows : public DemoArchiveTest {
protected:
    void SetUp() override {
        DemoArchiveTest::SetUp();
        UGlVar::AppRec.DocViewLeft = 10;
        UGlVar::AppRec.DocViewTop = 10;
        UGlVar::AppRec.DocViewWidth = 500;
        UGlVar::AppRec.DocViewHeight = 250;
        UGlVar::AppRec.LastOpenViewFrameLeft = 10;
        UGlVar::AppRec.LastOpenViewFrameTop = 10;
        UGlVar::AppRec.LastOpenViewFrameWidth = 500;
        UGlVar::AppRec.LastOpenViewFrameHeight = 250;
        hub = std::make_unique<ViewerHub>(zip, nullptr);
    }
    void TearDown() override {
        hub.reset();
        DemoArchiveTest::TearDown();
    }
    ViewerPanel* main() { return hub->DocView()->panel(); }
    QString mainSource() { return main()->viewer()->documentSource(); }
    static QString sourceOf(const QByteArray& bytes) { return QString::fromUtf8(bytes); }
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<ViewerHub> hub;
};

TEST_F(ViewerWindows, OpensByNodeAndByLowerCaseName) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    TfrmDocView* v = hub->DocView(false);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->windowTitle().isEmpty());
    EXPECT_EQ(v->windowTitle(), main()->DocumentTitle());
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000101.htm");
    EXPECT_EQ(UGlVar::slShowHistory.Text(), "RQ000101.htm\r\n");
    EXPECT_EQ(UGlVar::StoredSrcFileName, "RQ000101.htm");
    EXPECT_EQ(UGlVar::StoredDocumentSource, mainSource());

    ASSERT_TRUE(hub->ShowNodeFile("rq000103.htm", false));
    EXPECT_EQ(main()->shown().bytes, entry("RQ000103.htm"));
    EXPECT_EQ(UGlVar::slShowHistoryIndex, 1);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(ViewerWindows, MissingDocumentIsReportedAndNothingChanges) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    const QString before = mainSource();
    EXPECT_FALSE(hub->ShowNodeFile("RQ999999.htm", false));
    EXPECT_FALSE(hub->ShowNodeFile("RQ999999.htm", true));
    EXPECT_EQ(ui.messageTexts(),
              QStringList(2, "Соответствующий данному узлу документ - RQ999999.htm не найден!"));
    EXPECT_EQ(mainSource(), before);
    EXPECT_EQ(hub->GetCountOpenFrameView(), 0);
    EXPECT_FALSE(hub->ShowNodeFile("   ", false)); // blank: silently nothing
    EXPECT_EQ(ui.messageTexts().size(), 2);
}

TEST_F(ViewerWindows, LinkBackAndForward) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    main()->HotSpotClick("RQ000102.htm#гл2", false);
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000102.htm");
    EXPECT_EQ(UGlVar::CurrShowInRef, "#гл2");
    EXPECT_EQ(main()->shown().bytes, entry("RQ000102.htm"));
    EXPECT_TRUE(hub->DocView()->windowTitle().startsWith("Просмотр документа ["));
    ASSERT_EQ(UGlVar::slShowHistory.Count(), 3);
    EXPECT_EQ(UGlVar::slShowHistory[1], "RQ000101.htm=0");
    EXPECT_TRUE(UGlVar::slShowHistory[2].startsWith("RQ000102.htm="));
    EXPECT_GT(viewer::GetSrcPosFromShowHistoryItems(UGlVar::slShowHistory[2]), 0); // scrolled to the anchor

    main()->Back();
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000101.htm");
    EXPECT_EQ(main()->shown().bytes, entry("RQ000101.htm"));
    EXPECT_TRUE(main()->btnForward->isEnabled());
    main()->Next();
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000102.htm");
    EXPECT_EQ(main()->shown().bytes, entry("RQ000102.htm"));
    EXPECT_FALSE(main()->btnForward->isEnabled());
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(ViewerWindows, AnchorLinkMovesWithinTheDocument) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    main()->HotSpotClick("#статья2", false);
    ASSERT_EQ(UGlVar::slShowHistory.Count(), 3);
    EXPECT_EQ(UGlVar::slShowHistory[1], "RQ000101.htm=0");
    const int after = viewer::GetSrcPosFromShowHistoryItems(UGlVar::slShowHistory[2]);
    EXPECT_GT(after, 0);
    EXPECT_EQ(main()->viewer()->verticalPosition(), after);
    EXPECT_EQ(UGlVar::CurrShowInRef, "#статья2");
    main()->Back(); // same document: only the position moves
    EXPECT_EQ(main()->viewer()->verticalPosition(), 0);
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000101.htm");
}

TEST_F(ViewerWindows, BackToAGeneratedPageShowsItsCurrentText) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    CustVars::ReestrTCInfoString = "<html><body><p>первый ответ</p></body></html>";
    UGlVar::CurrShowFile = "ReestrTCInfoString";
    hub->DocViewerLoadFromString(CustVars::ReestrTCInfoString);
    viewer::ShowHistory(UGlVar::slShowHistory, UGlVar::slShowHistoryIndex).Append("ReestrTCInfoString=0");
    ASSERT_TRUE(hub->ShowNodeFile("RQ000103.htm", false));
    CustVars::ReestrTCInfoString = "<html><body><p>второй ответ</p></body></html>";
    main()->Back();
    EXPECT_EQ(UGlVar::CurrShowFile, "ReestrTCInfoString");
    EXPECT_EQ(mainSource(), CustVars::ReestrTCInfoString);
    main()->Back();
    EXPECT_EQ(main()->shown().bytes, entry("RQ000101.htm"));
}

TEST_F(ViewerWindows, LinksInARegisterAnswerLeadNowhereAndBackLeavesTheAnswer) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    // As the goods card shows an answer: under its file name, then its history item.
    CustVars::ReestrTCInfoString = "<html><body><p>ответ <a href=\"RQ000102.htm\">документ</a> "
                                   "<a href=\"file:///etc/passwd\">файл</a> <a href=\"#x\">якорь</a></p>"
                                   "</body></html>";
    UGlVar::CurrShowFile = "ReestrTC_120000.htm";
    hub->ShowHtmlInDocView(CustVars::ReestrTCInfoString, "Выборка из реестра");
    viewer::ShowHistory(UGlVar::slShowHistory, UGlVar::slShowHistoryIndex).Append("ReestrTCInfoString=0");
    const QString history = UGlVar::slShowHistory.Text();

    for (const char* href : {"RQ000102.htm", "file:///etc/passwd", "#x", "PrevEdit_RQ000105_1"})
        for (bool control : {false, true}) {
            main()->HotSpotClick(href, control);
            EXPECT_EQ(mainSource(), CustVars::ReestrTCInfoString) << href;
            EXPECT_EQ(UGlVar::CurrShowFile, "ReestrTC_120000.htm") << href;
            EXPECT_EQ(UGlVar::slShowHistory.Text(), history) << href;
        }
    EXPECT_EQ(hub->GetCountOpenFrameView(), 0);
    EXPECT_EQ(hub->PeViewer()->isVisible(), false);

    main()->Back(); // one press: the page before the answer
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000101.htm");
    EXPECT_EQ(main()->shown().bytes, entry("RQ000101.htm"));
    // Back at the answer by its history item: its links still lead nowhere.
    main()->Next();
    EXPECT_EQ(UGlVar::CurrShowFile, "ReestrTCInfoString");
    main()->HotSpotClick("RQ000102.htm", false);
    EXPECT_EQ(mainSource(), CustVars::ReestrTCInfoString);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(ViewerWindows, HistoryItemThatCannotBeLoadedIsReportedAndTheShownDocumentStays) {
    const QString big = home.path() + "/huge.htm";
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(viewer::kMaxHistoryFileBytes + 1));
    f.close();
    const QString message = "Ошибка при загрузке файла из списка истории просмотров пользователя!";

    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    viewer::ShowHistory(UGlVar::slShowHistory, UGlVar::slShowHistoryIndex).Append(big + "=0");
    ASSERT_TRUE(hub->ShowNodeFile("RQ000103.htm", false));
    main()->Back();
    EXPECT_EQ(ui.messageTexts(), QStringList{message});
    EXPECT_EQ(UGlVar::slShowHistoryIndex, 1); // the index has moved
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000103.htm");
    EXPECT_EQ(main()->shown().bytes, entry("RQ000103.htm"));
    main()->Back();
    EXPECT_EQ(main()->shown().bytes, entry("RQ000101.htm"));

    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    viewer::ShowHistory(ViewFrame::FrameSlShowHistory, ViewFrame::FrameSlShowHistoryIndex).Append(big);
    ASSERT_TRUE(hub->ShowNodeFile("RQ000108.htm", true));
    TFrameViewForm* frame = hub->OpenFrames().last();
    frame->frViewFrame()->Back();
    EXPECT_EQ(ui.messageTexts(), QStringList(2, message));
    EXPECT_EQ(frame->frViewFrame()->shown().bytes, entry("RQ000108.htm"));
    EXPECT_EQ(ViewFrame::FrameCurrShowFile, "RQ000108.htm");
}

TEST_F(ViewerWindows, EveryViewerStartsWithTimesNewRomanAndCourierNewForPreformattedText) {
    UGlVar::dvDocViewFontName.clear(); // a settings file without a font name
    UGlVar::dvDocViewFontSize = 14;
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    const QList<platform::html::HtmlViewer*> viewers = {
        main()->viewer(), hub->OpenFrames().last()->frViewFrame()->viewer(), hub->PeViewer()->PeViewer()};
    for (platform::html::HtmlViewer* v : viewers) {
        v->loadFromString("<p>текст</p><pre>таблица</pre>");
        EXPECT_EQ(v->document()->defaultFont().family(), "Times New Roman") << v->objectName().toStdString();
        EXPECT_EQ(v->document()->defaultFont().pointSize(), 14);
        QTextCursor at(v->document()->find("таблица"));
        EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), "Courier New")
            << v->objectName().toStdString();
    }
}

TEST_F(ViewerWindows, ImagesComeFromTheArchive) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000104.htm", false));
    QTextDocument* doc = main()->viewer()->document();
    doc->documentLayout(); // lay out, so that images are asked for
    main()->viewer()->reformat();
    const QVariant img = doc->resource(QTextDocument::ImageResource, QUrl("img/scheme.png"));
    ASSERT_TRUE(img.isValid());
    EXPECT_FALSE(img.value<QImage>().isNull());
}

TEST_F(ViewerWindows, EarlierEditionComesFromTheClickedViewer) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000105.htm", false));
    const QString expected = ptHtmlFun::GetPrevEditText(mainSource(), "PrevEdit_RQ000105_1");
    ASSERT_TRUE(expected.contains("<p><b>1.</b>"));
    // Another document opened since then in an extra window must not change what is shown.
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    main()->HotSpotClick("PrevEdit_RQ000105_1", false);
    TfrmPeViewer* pe = hub->PeViewer();
    EXPECT_TRUE(pe->isVisible());
    EXPECT_EQ(pe->PeViewer()->documentSource(), expected);

    // From an extra window that is closed before a link in the earlier edition is followed,
    // the document goes to the main viewer.
    ASSERT_TRUE(hub->ShowNodeFile("RQ000105.htm", true));
    TFrameViewForm* f = hub->OpenFrames().last();
    f->frViewFrame()->HotSpotClick("PrevEdit_RQ000105_1", false);
    EXPECT_EQ(pe->PeViewer()->documentSource(), expected);
    f->close();
    flushDeletes();
    pe->HotSpotClick("RQ000106.htm#прил1");
    EXPECT_FALSE(pe->isVisible());
    EXPECT_EQ(main()->shown().bytes, entry("RQ000106.htm"));
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000106.htm");
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(ViewerWindows, FindAndItsMessages) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    UGlVar::SearchString = "Демонстрационный";
    main()->FindNext();
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    EXPECT_EQ(main()->viewer()->selectedPlainText().toLower(), "демонстрационный");
    EXPECT_TRUE(main()->btnCopy->isEnabled());
    UGlVar::SearchString = "нет такого текста";
    main()->FindNext();
    UGlVar::SearchString = "  ";
    main()->FindNext();
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{viewer::NotFoundMessage("нет такого текста"), viewer::kNoSearchTextMessage}));
}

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
        TfrmFrameTextSearch dlg(nullptr, history, searchString);
        EXPECT_EQ(dlg.cbxTextSearch->currentText(), searchString); // preset with the last text
        EXPECT_EQ(dlg.cbxTextSearch->count(), history.Count());    // the history as the drop-down list
        dlg.show();
        dlg.cbxTextSearch->setEditText(st.typed);
        QTest::keyClick(dlg.cbxTextSearch->lineEdit(), Qt::Key(st.key));
        EXPECT_EQ(dlg.result(), st.result) << qPrintable(st.typed);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(searchString, st.searchString);
        EXPECT_EQ(history.Count(), st.historyCount);
    }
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
    frames[1]->frViewFrame()->HotSpotClick("RQ000108.htm", false);
    EXPECT_EQ(ViewFrame::FrameCurrShowFile, "RQ000108.htm");
    frames[0]->frViewFrame()->Back(); // A shows B's previous document
    EXPECT_EQ(frames[0]->frViewFrame()->shown().bytes, entry("RQ000101.htm"));
    EXPECT_TRUE(UGlVar::slShowHistory.Count() == 0); // the main viewer's history is its own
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
    ASSERT_EQ(ViewFrame::FrameSlShowHistory.Count(), 4);
    EXPECT_EQ(ViewFrame::FrameSlShowHistory[2], "RQ000103.htm=0");
    EXPECT_EQ(ViewFrame::FrameSlShowHistory[3], "RQ000103.htm=0");

    // B moves within its document; Back in A to B's item shows B's document in A.
    b->HotSpotClick("#статья2", false);
    ASSERT_EQ(ViewFrame::FrameSlShowHistory.Count(), 6);
    EXPECT_EQ(ViewFrame::FrameSlShowHistory[4], "RQ000101.htm=0");
    a->Back();
    EXPECT_EQ(ViewFrame::FrameSlShowHistoryIndex, 4);
    EXPECT_EQ(a->shown().bytes, entry("RQ000101.htm"));
    EXPECT_EQ(a->ShownName(), "RQ000101.htm");
    EXPECT_EQ(b->shown().bytes, entry("RQ000101.htm"));

    // A link in A after that records A's place under A's document.
    a->HotSpotClick("RQ000102.htm", false);
    ASSERT_EQ(ViewFrame::FrameSlShowHistory.Count(), 8);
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
        dlg.lbxDocList->setCurrentRow(1);
        EXPECT_EQ(dlg.mmInfo->toPlainText(), hub->GetDocumentTitleByFrameName("FrameViewForm2"));
        dlg.btnCloseSelClick();
        flushDeletes();
        EXPECT_EQ(hub->GetCountOpenFrameView(), 1);
        EXPECT_NE(hub->GetFormFrameViewByName("FrameViewForm1"), nullptr);
        ASSERT_EQ(dlg.slFrames.size(), 1);
        EXPECT_TRUE(dlg.slFrames[0].startsWith("FrameViewForm1="));
        EXPECT_EQ(dlg.lbxDocList->count(), 1);
        EXPECT_TRUE(dlg.isVisible()); // the list stays open
    }
    EXPECT_EQ(ui.messageTexts().size(), 2);
}

TEST_F(ViewerWindows, ThirtyExtraWindowsAtMostAndAllOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    EXPECT_EQ(hub->GetCountOpenFrameView(), 30);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    for (TFrameViewForm* f : hub->OpenFrames()) {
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
    EXPECT_NE(hub->GetFormFrameViewByName("FrameViewForm31"), nullptr);
    hub->CloseAllOpenFrames();
    flushDeletes();
    EXPECT_EQ(hub->GetCountOpenFrameView(), 0);
}

} // namespace
