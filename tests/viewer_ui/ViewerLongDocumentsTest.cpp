// The viewer windows with documents long enough to load in steps: quick successive loads, going
// back and following anchors while a document loads.

#include "tests/viewer_ui/ViewerWindowsFixture.h"

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlDecoding.h"
#include "platform/html/HtmlViewer.h"
#include "tests/common/DemoArchive.h"
#include "tests/common/ProcessorTimeWait.h"
#include "viewer/ShowHistory.h"
#include "viewer/ui/TfrmDocView.h"

#include <QTest>
#include <QTextDocument>

#include <functional>

using platform::html::BuildsRunning;
using platform::html::HtmlViewer;

namespace {

// A document well over what the viewer lays out at once, its name in every paragraph and an
// anchor near its end.
QByteArray longDocument(const QString& name) {
    QString html = QStringLiteral("<html><head><title>%1</title></head><body>").arg(name);
    for (int i = 0; i < 4000; ++i)
        html += QStringLiteral("<p>Абзац %1 документа %2.</p>").arg(i).arg(name);
    html += QStringLiteral("<p><a name=\"конец\"></a>Конец документа %1.</p>").arg(name);
    for (int i = 0; i < 20; ++i)
        html += QStringLiteral("<p>Последний абзац %1.</p>").arg(name);
    return "\xEF\xBB\xBF" + html.toUtf8() + "</body></html>";
}

const QString ShortA = QStringLiteral("RQ000101.htm");
const QString LongB = QStringLiteral("RQ000102.htm");
const QString LongC = QStringLiteral("RQ000103.htm");

testing::AssertionResult buildsEnd() {
    return KordoTest::HoldsWithin([] { return BuildsRunning() == 0; }, 30000);
}

class ViewerLongDocuments : public ViewerWindows {
protected:
    void SetUp() override {
        ViewerWindows::SetUp();
        ASSERT_TRUE(KordoTest::writeDemoArchive(
            archivePath, {{LongB, longDocument(LongB)}, {LongC, longDocument(LongC)}}));
        ASSERT_TRUE(zip.open(archivePath)) << qPrintable(zip.errorString());
    }
    HtmlViewer* mainViewer() { return main()->viewer(); }
    // Waits for the load and for whatever an ended load still had on its way.
    void settle(HtmlViewer* viewer) {
        ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
        ASSERT_TRUE(buildsEnd());
        QTest::qWait(30);
    }
    // The document shown is name's, whole, and nothing of the others.
    void expectShown(HtmlViewer* viewer, const QString& name) {
        EXPECT_FALSE(viewer->isLoading());
        EXPECT_NE(viewer->viewport()->cursor().shape(), Qt::WaitCursor);
        const QString shown = viewer->document()->toPlainText();
        EXPECT_EQ(viewer->documentSource(), platform::html::decodeHtml(entry(name)));
        if (name == ShortA) {
            EXPECT_FALSE(shown.contains(QStringLiteral("Абзац 0 документа")));
        } else {
            EXPECT_TRUE(shown.contains(QStringLiteral("Последний абзац %1.").arg(name)));
        }
        for (const QString& other : {LongB, LongC}) {
            if (other != name) {
                EXPECT_FALSE(shown.contains(other)) << other.toStdString();
            }
        }
    }
    // The place the history item of the shown document records.
    static int historyPlace() {
        return viewer::GetSrcPosFromShowHistoryItems(UGlVar::slShowHistory[UGlVar::slShowHistoryIndex]);
    }
};

// Whatever is asked for while a document loads, the document shown is the one asked for last,
// whole. An anchor followed while its document loads is reached when the layout gets there, and
// the history records that place, so that going back and forth comes to it again.
TEST_F(ViewerLongDocuments, TheDocumentShownIsTheOneAskedForLastAtThePlaceAskedFor) {
    const QString toEnd = QStringLiteral("#конец");
    const struct {
        const char* name;
        std::function<void()> steps;
        QString shown;
        bool atAnchor;
    } cases[] = {
        {"long then short",
         [this] {
             hub->ShowNodeFile(LongB, false);
             hub->ShowNodeFile(ShortA, false);
         },
         ShortA, false},
        {"short then long",
         [this] {
             hub->ShowNodeFile(ShortA, false);
             hub->ShowNodeFile(LongB, false);
         },
         LongB, false},
        {"long then long, by a link",
         [this] {
             hub->ShowNodeFile(LongB, false);
             QTest::qWait(5);
             main()->HotSpotClick(LongC, false);
         },
         LongC, false},
        {"back while the next loads",
         [this] {
             hub->ShowNodeFile(LongB, false);
             EXPECT_TRUE(KordoTest::LoadEndsWithin(*mainViewer(), 30000));
             main()->HotSpotClick(LongC, false);
             main()->Back();
         },
         LongB, false},
        {"back and forward while loading",
         [this] {
             hub->ShowNodeFile(ShortA, false);
             main()->HotSpotClick(LongB, false);
             main()->HotSpotClick(LongC, false);
             main()->Back();
             main()->Back();
             main()->Next();
         },
         LongB, false},
        {"a link to another document's anchor",
         [this, toEnd] {
             hub->ShowNodeFile(ShortA, false);
             main()->HotSpotClick(LongB + toEnd, false);
         },
         LongB, true},
        {"a link to an anchor of the document loading",
         [this, toEnd] {
             hub->ShowNodeFile(LongC, false);
             main()->HotSpotClick(toEnd, false);
         },
         LongC, true},
        {"a link to an anchor, then another document",
         [this, toEnd] {
             hub->ShowNodeFile(ShortA, false);
             main()->HotSpotClick(LongB + toEnd, false);
             main()->HotSpotClick(LongC, false);
         },
         LongC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UGlVar::slShowHistory.Clear();
        UGlVar::slShowHistoryIndex = 0;
        c.steps();
        ASSERT_NO_FATAL_FAILURE(settle(mainViewer()));
        expectShown(mainViewer(), c.shown);
        EXPECT_EQ(main()->ShownName(), c.shown);
        EXPECT_EQ(UGlVar::CurrShowFile, c.shown);
        const int place = mainViewer()->verticalPosition();
        EXPECT_EQ(historyPlace(), place) << UGlVar::slShowHistory.Text().toStdString();
        if (!c.atAnchor) {
            EXPECT_EQ(place, 0);
            continue;
        }
        EXPECT_GT(place, 0);
        const QTextCursor end = mainViewer()->document()->find(QStringLiteral("Конец документа"));
        EXPECT_TRUE(mainViewer()->viewport()->rect().contains(mainViewer()->cursorRect(end).center()));
        // Back to the top and forward to the anchor again.
        main()->Back();
        main()->Next();
        ASSERT_NO_FATAL_FAILURE(settle(mainViewer()));
        EXPECT_EQ(mainViewer()->verticalPosition(), place);
    }
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

} // namespace
