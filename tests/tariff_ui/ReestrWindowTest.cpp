// The register window against the local test server: the inputs, the answer in the viewer, the
// histories and their pick list, the dictionaries of the fields, the font size, and failures.

#include "DictionaryTestBase.h"

#include "foundation/UGlVar.h"
#include "platform/html/HtmlViewer.h"
#include "tariff/register/ptSiteFun.h"
#include "tariff/ui/dictionaries/TfrmSprCountry.h"
#include "tariff/ui/dictionaries/TfrmTNVED.h"
#include "tariff/ui/register/TfrmReestrTC.h"
#include "tariff/ui/register/TfrmShowList.h"
#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/ReestrTestServer.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestFiles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

using KordoTest::ReestrEnvironment;
using KordoTest::ReestrTestServer;

namespace {

// The fixture joins a real register window to a local test server. The server notes the requests
// it gets in targets and answers by its variant, while ui collects what the program would have
// shown the user, so a test can check a query from both ends. Handlers for modal windows have to
// be queued before the action that opens the window.
class ReestrWindow : public TariffUiTest::DictionaryTest {
protected:
    // The application exists before the server's certificates are made.
    static void SetUpTestSuite() { KordoTest::guiApp(); }
    // The base comes first, then the server, since the environment is built from the address and
    // the certificate file of a started server. If the start fails, the assertion leaves SetUp
    // with env still null.
    void SetUp() override {
        DictionaryTest::SetUp();
        QString error;
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        env = std::make_unique<ReestrEnvironment>(server.baseUrl(), server.caFile());
    }
    // Bytes are returned, not decoded text, so the byte order mark and the CRLF line ends count in
    // a comparison.
    QByteArray history(const char* name) const {
        return KordoTest::readFile(home.filePath(QLatin1String(name)));
    }
    // Acts on the modal window that opens next, once it is up.
    template <class Form> static void onNextModal(const std::function<void(Form&)>& act) {
        // The zero timer is queued now and fires in the event loop of the modal window, because
        // the call that opens that window does not return until it closes. So onNextModal goes
        // before the click or key, and act has to close the window. The function is copied into
        // the timer's lambda, as the caller's temporary is gone by then. A failed assertion leaves
        // only the lambda.
        QTimer::singleShot(0, [act] {
            auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            act(*form);
        });
    }

    // Declared before env, so the environment is taken down first and the server it points to is
    // still there.
    ReestrTestServer server;
    // A pointer, because the environment can be made only in SetUp, once the server has an
    // address.
    std::unique_ptr<ReestrEnvironment> env;
};

} // namespace

TEST_F(ReestrWindow, AQueryNormalisesTheInputsShowsTheAnswerAndKeepsTheHistories) {
    {
        // The inner block ends the first window before the files are read and the second window is
        // made.
        TfrmReestrTC frm;
        frm.show();
        EXPECT_EQ(frm.DefFontSize(), 10);
        // Dropping the spaces from "8703 23 198 1" leaves 8703231981, the ten digits that the
        // check asks for. In the name below only the outer spaces go, and the one between the
        // words stays.
        frm.edG33->setText(QStringLiteral("8703 23 198 1"));
        frm.edG31Name->setText(QStringLiteral("  легковой автомобиль "));
        frm.edG15a->setText(QStringLiteral("2 7 6"));
        frm.btnShowReestrTC->click();
        EXPECT_EQ(frm.edG33->text(), QStringLiteral("8703231981"));
        EXPECT_EQ(frm.edG31Name->text(), QStringLiteral("легковой автомобиль"));
        EXPECT_EQ(frm.edG15a->text(), QStringLiteral("276"));
        EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join(u'\n').toStdString();
        // An assertion, since the next line reads the last query and needs one to have arrived.
        ASSERT_EQ(server.targets.size(), 1);
        // The expected page is built again from the query that the server received, so this checks
        // what was sent as well as what is displayed.
        EXPECT_EQ(frm.viReestrTC->documentSource(), ReestrTestServer::registerPage(server.lastQuery()));
        EXPECT_TRUE(frm.viReestrTC->toPlainText().contains(QStringLiteral("легковой автомобиль")));
        EXPECT_EQ(frm.slG15a.sl.ToQStringList(), QStringList{QStringLiteral("276")});
        // A field left empty is remembered too: after the query its history holds one entry, the
        // empty string.
        EXPECT_EQ(frm.slG34.sl.ToQStringList(), QStringList{QString()});
        frm.btnClose->click();
    }
    // Closing wrote the histories whole into the program folder.
    EXPECT_EQ(history("edG33.txt"), QByteArray("\xEF\xBB\xBF"
                                               "8703231981\r\n"));
    EXPECT_EQ(history("edG31Name.txt"), "\xEF\xBB\xBF" + QStringLiteral("легковой автомобиль\r\n").toUtf8());
    // The size is written on closing even though it was never changed from 10.
    EXPECT_TRUE(KordoTest::readFile(home.filePath(QStringLiteral("Forms.ini"))).contains("DefFontSize=10"));

    // The second window is never shown: its histories are already loaded once it is constructed.
    TfrmReestrTC again;
    EXPECT_EQ(again.slG33.sl.ToQStringList(), QStringList{QStringLiteral("8703231981")});
}

TEST_F(ReestrWindow, AFailedQueryChangesNeitherViewerNorHistories) {
    TfrmReestrTC frm;
    frm.show();
    frm.edG33->setText(QStringLiteral("8703231981"));
    frm.btnShowReestrTC->click();
    // The page of a good query is the baseline. It must not be empty, or the comparisons after the
    // failures would prove nothing.
    const QString shown = frm.viReestrTC->documentSource();
    ASSERT_FALSE(shown.isEmpty());

    for (const auto variant : {ReestrTestServer::Variant::Status500, ReestrTestServer::Variant::Status404}) {
        // Cleared in each round, so the count of one below belongs to this failure alone.
        ui.clear();
        server.variant = variant;
        // A valid code that differs from the first one: were a failed query remembered, the
        // history would hold two entries.
        frm.edG33->setText(QStringLiteral("4011100000"));
        frm.btnShowReestrTC->click();
        EXPECT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(frm.viReestrTC->documentSource(), shown);
        EXPECT_EQ(frm.slG33.sl.ToQStringList(), QStringList{QStringLiteral("8703231981")});
    }

    // Inputs the check refuses send nothing.
    ui.clear();
    // The failed queries reached the server too, so the refused input is measured against the
    // count so far and not against a fixed number.
    const qsizetype sent = server.targets.size();
    frm.edG33->setText(QStringLiteral("8703"));
    frm.btnShowReestrTC->click();
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Код товара должен содержать 10 цифровых символов!")});
    EXPECT_EQ(server.targets.size(), sent);
    // A depth of 0 with a count above 0 shows that waits were begun and that none was left open
    // after a failure.
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_GT(ui.waitCount, 0);
}

TEST_F(ReestrWindow, TheAnswerOpensNoLinkAndFetchesNothing) {
    TfrmReestrTC frm;
    frm.show();
    // The page is put straight into the viewer without a query, so the server's request count
    // starts at 0 and has to stay there.
    frm.viReestrTC->loadFromString(QStringLiteral("<p><a href=\"file:///etc/passwd\">file</a> "
                                                  "<img src=\"https://example.invalid/x.png\"></p>"));
    const QString before = frm.viReestrTC->documentSource();
    // The signal is emitted by hand, which spares the test from finding the link's place in the
    // layout. The two calls cover both values of the flag.
    emit frm.viReestrTC->hotSpotClicked(QStringLiteral("file:///etc/passwd"), false);
    emit frm.viReestrTC->hotSpotClicked(QStringLiteral("https://example.invalid/"), true);
    EXPECT_EQ(frm.viReestrTC->documentSource(), before);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(server.targets.size(), 0);
}

TEST_F(ReestrWindow, F2AndRightClickOpenTheDictionariesOfTheirField) {
    TfrmReestrTC frm;
    frm.show();
    // The five digits typed here lead to 8703221090, a full code that begins with them, and Return
    // hands it to the field.
    onNextModal<TfrmTNVED>([](TfrmTNVED& d) {
        d.edSearch->setText(QStringLiteral("87032"));
        press(d.edSearch, Qt::Key_Return);
    });
    press(frm.edG33, Qt::Key_F2);
    EXPECT_EQ(frm.edG33->text(), QStringLiteral("8703221090"));

    onNextModal<TfrmSprCountry>([](TfrmSprCountry& d) {
        d.edSearchKod->setText(QStringLiteral("156"));
        // The key goes to the grid, not to the search field: it takes the row that the search for
        // 156 has made current.
        press(d.grid, Qt::Key_Return);
    });
    // The event is sent directly to the field, so both its local and its global position have to
    // be filled in here.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2),
                                 frm.edG34->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(frm.edG34, &rightClick);
    EXPECT_EQ(frm.edG34->text(), QStringLiteral("156"));

    // Closing the dictionary leaves what the user typed.
    frm.edG15a->setText(QStringLiteral("27"));
    onNextModal<TfrmSprCountry>([](TfrmSprCountry& d) { press(d.grid, Qt::Key_Escape); });
    press(frm.edG15a, Qt::Key_F2);
    EXPECT_EQ(frm.edG15a->text(), QStringLiteral("27"));
}

TEST_F(ReestrWindow, PickListTakesAndDeletesHistoryEntries) {
    TfrmReestrTC frm;
    frm.show();
    // New entries go to the top, so the list reads 333, 222, 111.
    for (const char* code : {"111", "222", "333"})
        frm.slG34.Add(QLatin1String(code));

    // Enter without a selection only says so.
    onNextModal<TfrmShowList>([this](TfrmShowList& list) {
        // The pick list serves several histories, and this shared value tells which of them is
        // open.
        EXPECT_EQ(ShowList::slId, QStringLiteral("slG34"));
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Список"));
        // The list opens with its first entry selected, so the selection has to be cleared to
        // reach the case without one.
        list.lbxList->clearSelection();
        press(list.lbxList, Qt::Key_Return);
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Не выбран ни один элемент списка!")});
        EXPECT_TRUE(list.isVisible());
        // Row 1 is 222. Once it is deleted, 111 moves up into row 1, and that is the entry taken
        // below.
        list.lbxList->setCurrentRow(1);
        list.btnDelItem->click();
        EXPECT_EQ(list.lbxList->count(), 2);
        list.lbxList->setCurrentRow(1);
        // Key_Enter is the keypad's key and Key_Return the main one; the list has to accept both.
        press(list.lbxList, Qt::Key_Enter);
    });
    frm.btnG34->click();
    EXPECT_EQ(frm.edG34->text(), QStringLiteral("111"));
    // The deletion went through to the window's own history, and taking 111 did not move it to the
    // top.
    EXPECT_EQ(frm.slG34.sl.ToQStringList(), (QStringList{"333", "111"}));

    frm.edG34->setText(QStringLiteral("typed"));
    onNextModal<TfrmShowList>([](TfrmShowList& list) {
        list.lbxList->setCurrentRow(0);
        press(list.lbxList, Qt::Key_Escape);
    });
    frm.btnG34->click();
    EXPECT_EQ(frm.edG34->text(), QStringLiteral("typed"));
}

TEST_F(ReestrWindow, PickListHighlightsAndSelectsOneEntryForTheKeyboard) {
    TfrmReestrTC frm;
    frm.show();
    for (const char* code : {"111", "222", "333", "444"})
        frm.slG34.Add(QLatin1String(code));
    // A copy in the order shown, 444, 333, 222, 111. It keeps the old positions after the deletion
    // further down.
    const QStringList entries = frm.slG34.sl.ToQStringList();
    ASSERT_EQ(entries.size(), 4);

    // It opens on its first entry, selected; the arrows move the selection; Enter takes it.
    onNextModal<TfrmShowList>([this, entries](TfrmShowList& list) {
        ASSERT_EQ(list.lbxList->selectedItems().size(), 1);
        EXPECT_EQ(list.lbxList->selectedItems().first()->text(), entries[0]);
        EXPECT_EQ(list.lbxList->currentRow(), 0);
        // Down, down, up leads from row 0 over 1 and 2 back to row 1, which is 333. Only one entry
        // may be selected at the end, so the rows passed on the way must have been released.
        press(list.lbxList, Qt::Key_Down);
        press(list.lbxList, Qt::Key_Down);
        press(list.lbxList, Qt::Key_Up);
        ASSERT_EQ(list.lbxList->selectedItems().size(), 1);
        EXPECT_EQ(list.lbxList->selectedItems().first(), list.lbxList->currentItem());
        press(list.lbxList, Qt::Key_Return);
        EXPECT_TRUE(ui.messageTexts().isEmpty());
    });
    frm.btnG34->click();
    EXPECT_EQ(frm.edG34->text(), entries[1]);

    // After a deletion the entry in its place is the selected one.
    onNextModal<TfrmShowList>([entries](TfrmShowList& list) {
        // Down selects 333 in row 1. Deleting it leaves 444, 222, 111, so row 1 is now 222, which
        // is entries[2] in the copy.
        press(list.lbxList, Qt::Key_Down);
        list.btnDelItem->click();
        ASSERT_EQ(list.lbxList->selectedItems().size(), 1);
        EXPECT_EQ(list.lbxList->selectedItems().first()->text(), entries[2]);
        press(list.lbxList, Qt::Key_Enter);
    });
    frm.btnG34->click();
    EXPECT_EQ(frm.edG34->text(), entries[2]);
}

TEST_F(ReestrWindow, FontSizeStaysBetween8And16) {
    // Written before the window is made, because the window takes its starting size from this
    // file.
    ASSERT_TRUE(KordoTest::writeFile(home.filePath(QStringLiteral("Forms.ini")),
                                     "[frmReestrTC]\r\nDefFontSize=15\r\n"));
    {
        TfrmReestrTC frm;
        frm.show();
        EXPECT_EQ(frm.DefFontSize(), 15);
        // Three steps up from 15 would pass 16, and twelve steps down from there would pass 8: the
        // size stops at each limit.
        for (int i = 0; i < 3; ++i)
            frm.miFontUp->trigger();
        EXPECT_EQ(frm.DefFontSize(), 16);
        for (int i = 0; i < 12; ++i)
            frm.miFontDown->trigger();
        EXPECT_EQ(frm.DefFontSize(), 8);
        // Escape closes the window, and the size reached by then is what the file holds
        // afterwards.
        press(frm.edG33, Qt::Key_Escape);
        EXPECT_FALSE(frm.isVisible());
    }
    EXPECT_TRUE(KordoTest::readFile(home.filePath(QStringLiteral("Forms.ini"))).contains("DefFontSize=8"));
}

// A long answer is laid out in steps, and so again after a change of font size: the window keeps
// answering, and the answer stays at the place it was read at.
TEST_F(ReestrWindow, ALongAnswerIsLaidOutInStepsAlsoAfterAFontChange) {
    // Three thousand rows make the page longer than the viewer lays out at once, and the closing
    // paragraph lets the test see that the end arrived.
    QByteArray page = "<html><body><table border=1>";
    for (int i = 0; i < 3000; ++i)
        page += "<tr><td>8703231981<td>Легковой автомобиль, запись " + QByteArray::number(i) +
                "<td>276<td>[812,40]</tr>";
    page += "</table><p>Конец ответа</p></body></html>";
    server.variant = ReestrTestServer::Variant::Given;
    server.given = {"200 OK", "text/html; charset=utf-8", page, {}};
    TfrmReestrTC frm;
    frm.show();
    frm.edG33->setText(QStringLiteral("8703231981"));
    frm.btnShowReestrTC->click();
    platform::html::HtmlViewer* viewer = frm.viReestrTC;
    // Guards the test itself: if the limit were raised above this page's length, nothing would be
    // laid out in steps.
    ASSERT_GT(viewer->documentSource().size(), platform::html::kAtOnceChars);
    // The click has returned while the load is still going on, so the user is not kept waiting for
    // the whole layout.
    EXPECT_TRUE(viewer->isLoading());
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    // A block has lines only after its layout has run, so lines in the last block mean that the
    // layout reached the end.
    const auto laidOut = [viewer] {
        const QTextLayout* last = viewer->document()->lastBlock().layout();
        return last && last->lineCount() > 0;
    };
    EXPECT_TRUE(laidOut());
    viewer->setVerticalPosition(3000);
    ASSERT_EQ(viewer->verticalPosition(), 3000);

    // The answer is loaded anew with the new font, and laid out in steps again.
    frm.miFontUp->trigger();
    EXPECT_TRUE(viewer->isLoading()) << "the whole answer was laid out in one go";
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    EXPECT_TRUE(laidOut());
    // The position may come back a little after the load ends, so it is waited for and not read
    // once.
    ASSERT_TRUE(KordoTest::HoldsWithin([viewer] { return viewer->verticalPosition() == 3000; }, 5000));
    EXPECT_TRUE(viewer->toPlainText().endsWith(QStringLiteral("Конец ответа")));
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join(u'\n').toStdString();
}

TEST_F(ReestrWindow, FitsA1024By768ScreenWithEveryControlReachable) {
    TfrmReestrTC frm;
    frm.show();
    // Lets the pending layout events run, so that the sizes measured are the final ones.
    QApplication::processEvents();
    EXPECT_LE(frm.width(), 1024);
    EXPECT_LE(frm.height(), 700);
    // A layout does not let its window shrink below its minimum, so a larger hint would make the
    // 700 pixel size below impossible.
    EXPECT_LE(frm.minimumSizeHint().width(), 700);
    for (const QSize size : {QSize(1000, 700), QSize(700, 480)}) {
        frm.resize(size);
        QApplication::processEvents();
        // If the window refused the size, the checks that follow would measure some other one.
        ASSERT_EQ(frm.size(), size);
        const QWidget* const controls[] = {frm.edG33,    frm.edG31Name,       frm.edG15a,   frm.edG34,
                                           frm.btnG33,   frm.btnG31Name,      frm.btnG15a,  frm.btnG34,
                                           frm.btnDop,   frm.btnShowReestrTC, frm.btnClose, frm.viReestrTC,
                                           frm.StatusBar};
        for (const QWidget* w : controls) {
            // The control's rectangle is moved into the window's coordinates, since a control
            // inside a panel has a position relative to that panel. It has to lie wholly inside,
            // so a control cut at the edge fails too.
            const QRect r(w->mapTo(&frm, QPoint(0, 0)), w->size());
            EXPECT_TRUE(frm.rect().contains(r)) << w->objectName().toStdString() << " at " << size.width();
        }
        // The publisher's line wraps: all of it is shown.
        auto* status = frm.StatusBar->findChild<QLabel*>(QStringLiteral("lbStatus"));
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->text().endsWith(QStringLiteral("они обезличиваются!")));
        // heightForWidth gives the height that the wrapped text needs at the present width; a
        // lower label would cut off its last lines.
        EXPECT_GE(status->height(), status->heightForWidth(status->width()));
        EXPECT_TRUE(frm.rect().contains(QRect(status->mapTo(&frm, QPoint(0, 0)), status->size())));
    }
}
