// The viewer windows on the demonstration archive: opening documents, links, anchors, images,
// history and earlier editions.

#include "tests/viewer_ui/ViewerWindowsFixture.h"

#include "foundation/DamagedData.h"
#include "foundation/ptHtmlFun.h"
#include "tests/common/DemoArchive.h"
#include "tests/common/GeneratedPagesForTests.h"
#include "tests/common/ZipFixture.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/TfrmPeViewer.h"

#include <QTextDocument>

#include <functional>

namespace {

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

// A link to a document the archive lacks shows, in the viewer that followed it, a page saying so;
// the history keeps it as any other, and going back to it says so again.
TEST_F(ViewerWindows, ALinkToADocumentTheArchiveLacksSaysSoInTheViewer) {
    const QString missing = "Файл RQ999999.htm не найден!";
    const auto text = [](ViewerPanel* panel) { return panel->viewer()->document()->toPlainText(); };

    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    main()->HotSpotClick("RQ999999.htm#гл2", false);
    EXPECT_EQ(text(main()), missing);
    EXPECT_EQ(hub->DocView()->windowTitle(), "Просмотр документа [" + missing + "]");
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ999999.htm");
    main()->Back();
    EXPECT_EQ(main()->shown().bytes, entry("RQ000101.htm"));
    main()->Next();
    EXPECT_EQ(text(main()), missing);

    // An extra window, and a link of an earlier edition (followed in the main viewer).
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    TfrViewFrame* frame = hub->OpenFrames().last()->frViewFrame();
    frame->HotSpotClick("RQ999999.htm", false);
    EXPECT_EQ(text(frame), missing);
    EXPECT_EQ(frame->window()->windowTitle(), missing);
    frame->Back();
    frame->Next();
    EXPECT_EQ(text(frame), missing);

    ASSERT_TRUE(hub->ShowNodeFile("RQ000105.htm", false));
    main()->HotSpotClick("PrevEdit_RQ000105_1", false);
    hub->PeViewer()->HotSpotClick("RQ999999.htm");
    EXPECT_EQ(text(main()), missing);
    EXPECT_EQ(hub->DocView()->windowTitle(), "Просмотр документа [" + missing + "]");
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
    const QString actTitle = hub->DocView()->windowTitle();
    CustVars::ReestrTCInfoString = "<html><body><p>второй ответ</p></body></html>";
    main()->Back();
    EXPECT_EQ(UGlVar::CurrShowFile, "ReestrTCInfoString");
    EXPECT_EQ(mainSource(), CustVars::ReestrTCInfoString);
    EXPECT_NE(hub->DocView()->windowTitle(), actTitle); // not the act's caption any more
    main()->Back();
    EXPECT_EQ(main()->shown().bytes, entry("RQ000101.htm"));
}

// A page of the program shown in the viewer takes its own title as the caption, not that of the
// act shown before it.
TEST_F(ViewerWindows, AGeneratedPageTakesItsOwnTitle) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    const QString actTitle = hub->DocView()->windowTitle();
    const struct {
        const char* html;
        const char* caption;
    } pages[] = {
        {"<html><head><title>Пошлина</title></head><body><p>5 %</p></body></html>",
         "Просмотр документа [Пошлина]"},
        // Without a title, the heading the program's pages begin with, as the title reader reads it.
        {"<center><b>Акциз</b></center><p>Без акциза</p>", "Просмотр документа [акциз]"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.caption);
        hub->DocViewerLoadFromString(QString::fromUtf8(p.html));
        EXPECT_EQ(hub->DocView()->windowTitle(), QString::fromUtf8(p.caption));
        EXPECT_NE(hub->DocView()->windowTitle(), actTitle);
    }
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

} // namespace

// A document entry that is there but damaged, or whose name in the archive was changed to one
// no data set has, is said to be a damaged data archive, never a missing document; one the
// archive declares larger than a document may be is said to be too large.
TEST_F(ViewerWindows, ADamagedDocumentEntryIsSaidToBeADamagedArchive) {
    const QString doc = QStringLiteral("RQ000101.htm");
    const QByteArray pristine = ziptest::readFile(archivePath);
    auto sized = [&](quint32 size) {
        return [&, size] {
            QByteArray a = pristine;
            const bool ok = ziptest::setDeclaredSize(a, doc, size);
            ziptest::writeFile(archivePath, a);
            return ok;
        };
    };
    auto damaged = [](const QString& fault) {
        return "Архив данных Data.001 повреждён: " + fault + ".\r\nПереустановите набор данных программы.";
    };
    auto tooLarge = [&](const char* megabytes) {
        return "Файл " + doc + " в архиве данных Data.001 слишком велик (" + megabytes +
               " МБ): программа читает файлы не больше 256 МБ.";
    };
    const struct {
        const char* what;
        std::function<bool()> damage;
        QString message;
    } cases[] = {
        {"a byte of its data", [&] { return KordoTest::damageArchiveEntry(archivePath, doc); },
         damaged(DamagedData::DamagedEntryFault(doc))},
        {"declared 1 byte", sized(1), damaged(DamagedData::DamagedEntryFault(doc))},
        {"declared 256 MiB and 1 byte", sized(0x10000001u), tooLarge("257")},
        {"declared 2 GiB", sized(0x80000000u), tooLarge("2048")},
        {"declared 4 GiB", sized(0xFFFFFFF0u), tooLarge("4096")},
        {"named ../../a1.htm",
         [&] {
             QByteArray a = pristine;
             const bool ok = ziptest::renameEntry(a, doc, "../../a1.htm");
             ziptest::writeFile(archivePath, a);
             return ok;
         },
         damaged(DamagedData::MissingEntryFault(doc, QStringLiteral("../../a1.htm")))},
    };
    // In a whole archive, a name that is not there is a missing document.
    ui.clear();
    EXPECT_FALSE(hub->ShowNodeFile("RQ999999.htm", false));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Соответствующий данному узлу документ - RQ999999.htm не найден!"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.clear();
        ziptest::writeFile(archivePath, pristine);
        ASSERT_TRUE(c.damage());
        ASSERT_TRUE(zip.open(archivePath)) << qPrintable(zip.errorString());
        EXPECT_FALSE(hub->ShowNodeFile(doc, false));
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
    }
}
