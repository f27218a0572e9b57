// The main window's commands on a copy of the demonstration data, offscreen, with scripted
// messages; the copy-data commands are sent by the kordo-send tool from its own process.

#include "foundation/CustVars.h"
#include "foundation/KordoFun.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "platform/ipc/CopyDataEndpoint.h"
#include "platform/ipc/CopyDataServer.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/UIniFile.h"
#include "shell/ui/KordoShellCommands.h"
#include "shell/ui/TfrmAddBkm.h"
#include "shell/ui/TfrmGoToBkm.h"
#include "shell/ui/TfrmKordo.h"
#include "shell/ui/TfrmParam.h"
#include "shell/ui/TfrmSearch.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

using KordoTest::readFile;
using KordoTest::writeFile;

class Commands : public KordoTest::DemoHomeTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoHomeTest::SetUp());
        ASSERT_TRUE(sockets.isValid());
        // Manual updating: the demo folder has no updater.
        QFile ini(home.filePath("Setup.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Application]\r\nAutoUpdateType=1\r\n");
        ini.close();
        platform::ipc::setSocketFolder(sockets.path());
    }
    void TearDown() override {
        if (frm) {
            UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
            frm->close();
        }
        frm.reset();
        platform::ipc::setSocketFolder(QString());
        DemoHomeTest::TearDown();
    }

    void start() {
        frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")});
        ASSERT_TRUE(frm->Started());
        showMainWindow();
    }

    // Runs kordo-send with the arguments while the window's event loop goes on; its output.
    struct Sent {
        int exitCode = -1;
        QStringList lines;
    };
    Sent send(const QStringList& args) {
        QProcess p;
        p.setProgram(QStringLiteral(KORDO_SEND_PROGRAM));
        p.setArguments(QStringList{"--socket-folder", sockets.path()} + args);
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        p.start();
        loop.exec();
        QApplication::processEvents(); // the queued close, if any
        Sent s;
        s.exitCode = p.state() == QProcess::NotRunning ? p.exitCode() : -2;
        if (s.exitCode == -2) {
            p.kill();
            p.waitForFinished();
        }
        s.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return s;
    }

    void selectNode(int holderNo) {
        KordoType::TNodeRec r;
        KordoFun::PrepareSlHolderString(frm->Tree.SlHolder[holderNo], r);
        ASSERT_TRUE(frm->shellState.GoToHolderLine(holderNo, r.Level));
    }

    QTemporaryDir sockets;
};

} // namespace

TEST_F(Commands, CopyDataCommandsFromKordoSend) {
    start();
    ASSERT_TRUE(KordoShell::CommandServer(*frm)->isListening());

    // The close word with blanks around it asks the exit question; answered No, the window stays.
    Sent s = send({"  TerminateKordo  "});
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.lines, QStringList{"result 1"});
    EXPECT_EQ(ui.questions, QStringList{"Завершить работу с программой?"});
    EXPECT_TRUE(frm->isVisible());

    // The same word in small letters is a goods code: nothing found, nothing asked.
    s = send({"terminatekordo"});
    EXPECT_EQ(s.lines, QStringList{"result 1"});
    EXPECT_EQ(ui.questions.size(), 1);

    // A code of the current section: the listener gets the document name before the result.
    s = send({"--listen-as", "TfrmVelt", "0101210000_ReturnPojsneniaFileNameForTnvedKod"});
    EXPECT_EQ(s.exitCode, 0);
    const QString reply = "TnvedNoteFileName=RQ000302.htm";
    EXPECT_EQ(s.lines, (QStringList{QStringLiteral("received dwData=%1 cbData=%2 text=%3")
                                        .arg(frm->y())
                                        .arg(reply.size() + 1)
                                        .arg(reply),
                                    "result 6"}));

    // A code absent from the section: result 1 and no reply.
    s = send({"--listen-as", "TfrmVelt", "9999999999_ReturnPojsneniaFileNameForTnvedKod"});
    EXPECT_EQ(s.lines, QStringList{"result 1"});

    // A plain code goes to its node and joins the searched codes.
    s = send({"8703231981"});
    EXPECT_EQ(s.lines, QStringList{"result 1"});
    EXPECT_EQ(UGlVar::TreeRec.SelNodeKodTNVED, "8703231981");
    EXPECT_EQ(frm->Tree.slSearchKod.IndexOf("8703231981"), 0);

    // Closing without the question ends the program.
    s = send({"ImmediatelyClose"});
    EXPECT_EQ(s.lines, QStringList{"result 1"});
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(QFile::exists(home.filePath("Setup.ini")));
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(" / ").toStdString();
}

TEST_F(Commands, KordoSendReportsAMissingWindow) {
    const Sent s = send({"--class", "NoSuchWindow", "x"});
    EXPECT_EQ(s.exitCode, 2);
    EXPECT_TRUE(s.lines.isEmpty());
}

TEST_F(Commands, HistoryWalksBackAndForthOverThreeNodes) {
    start();
    // Visit A, B, C as documents are opened: the history is [C, B, A].
    const int holders[] = {7, 10, 13};
    for (int h : holders) {
        selectNode(h);
        frm->AddItemToSlHistory();
    }
    ASSERT_EQ(frm->SlHistory.Count(), 3);
    const QString c = UGlVar::TreeRec.SelNodeText;
    frm->shellState.GoToHolderLine(0, 1); // somewhere else
    EXPECT_EQ(UGlVar::HistCurrItemNo, -1);
    KordoShell::HistNext(*frm);
    EXPECT_EQ(UGlVar::HistCurrItemNo, 0);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeText, c);
    KordoShell::HistNext(*frm);
    EXPECT_EQ(UGlVar::HistCurrItemNo, 1);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, 10);
    KordoShell::HistPrev(*frm);
    EXPECT_EQ(UGlVar::HistCurrItemNo, 0);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, 13);
    EXPECT_TRUE(frm->btnHistNext->isEnabled());
    EXPECT_FALSE(frm->btnHistPrev->isEnabled());

    // An entry whose node left the tree gives the not-found messages and keeps the position.
    frm->SlHistory.Insert(0, "Пропавший узел=424242");
    UGlVar::HistCurrItemNo = 1;
    KordoShell::HistPrev(*frm);
    EXPECT_EQ(UGlVar::HistCurrItemNo, 1);
    EXPECT_EQ(
        ui.messageTexts(),
        (QStringList{"Error HolderNo=-1",
                     "Ошибка! Элемент списка истории не соответствует  ни одной позиции в справочнике!"}));
}

TEST_F(Commands, PersonalFolderDocumentAddedTwiceIsWrittenTwice) {
    start();
    selectNode(7); // a document
    EXPECT_TRUE(frm->btnToMyFolder->isEnabled());
    frm->btnToMyFolder->trigger();
    frm->btnToMyFolder->trigger();
    selectNode(4); // a folder: not added
    frm->btnToMyFolder->trigger();
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    frm->close();
    const QByteArray bytes = readFile(home.filePath("MyFolder.slf"));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    const QString line = "2|92|RQ000102.htm|||1003|Раздел II. Таможенные режимы (демонстрация)";
    EXPECT_EQ(text, line + "\r\n" + line + "\r\n");

    // Next run: both show in the personal folder; removing one leaves the other.
    frm.reset();
    UGlVar::ResetForTests();
    start();
    const int first = frm->Tree.SlHolder.Count() - 2;
    EXPECT_EQ(frm->Tree.SlHolder[first], line);
    selectNode(first + 1);
    EXPECT_TRUE(frm->btnFromMyFolder->isEnabled());
    frm->btnFromMyFolder->trigger();
    EXPECT_EQ(frm->Tree.SlHolder.Count(), first + 1);
}

TEST_F(Commands, BookmarkNamesDifferingInLetterCaseAreRefused) {
    start();
    selectNode(7);
    {
        TfrmAddBkm dlg(frm->shellState);
        EXPECT_EQ(dlg.edBookMark->text(), UGlVar::TreeRec.SelNodeText);
        dlg.edBookMark->setText("  Режимы  ");
        dlg.btnAddBookMarkClick();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    {
        TfrmAddBkm dlg(frm->shellState);
        dlg.edBookMark->setText("РЕЖИМЫ");
        dlg.btnAddBookMarkClick();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(ui.messageTexts(), QStringList{"Закладка с таким именем уже есть в списке!"});
    ASSERT_EQ(frm->SlBookMark.Count(), 1);
    EXPECT_EQ(frm->SlBookMark[0], "Режимы=Раздел II. Таможенные режимы (демонстрация)|1003");
}

// A bookmark or a personal-folder document the user adds or removes is in its file at once, as
// the exit writes it: a process killed before its close (SIGKILL, a power cut) loses none of them.
TEST_F(Commands, BookmarksAndThePersonalFolderAreWrittenAsTheyChange) {
    start();
    selectNode(7);
    const QByteArray bom = "\xEF\xBB\xBF";
    {
        TfrmAddBkm dlg(frm->shellState);
        dlg.edBookMark->setText("Режимы");
        dlg.btnAddBookMarkClick();
    }
    EXPECT_EQ(readFile(home.filePath("BookMark.bkm")),
              bom + QString("Режимы=Раздел II. Таможенные режимы (демонстрация)|1003\r\n").toUtf8());
    frm->btnToMyFolder->trigger();
    const QString line = "2|92|RQ000102.htm|||1003|Раздел II. Таможенные режимы (демонстрация)";
    EXPECT_EQ(readFile(home.filePath("MyFolder.slf")), bom + (line + "\r\n").toUtf8());

    // The next run, as after a kill, finds both; removing them empties the files at once.
    const QByteArray myFolder = readFile(home.filePath("MyFolder.slf"));
    const QByteArray bookmarks = readFile(home.filePath("BookMark.bkm"));
    frm->hide();
    frm.reset(); // without its close: nothing written at exit
    ASSERT_TRUE(writeFile(home.filePath("MyFolder.slf"), myFolder));
    ASSERT_TRUE(writeFile(home.filePath("BookMark.bkm"), bookmarks));
    UGlVar::ResetForTests();
    start();
    ASSERT_EQ(frm->SlBookMark.Count(), 1);
    const int mine = frm->Tree.SlHolder.Count() - 1;
    EXPECT_EQ(frm->Tree.SlHolder[mine], line);
    {
        TfrmGoToBkm dlg(frm->shellState);
        dlg.lbxBookMark->setCurrentRow(0);
        dlg.btnDeleteBookMarkClick();
    }
    EXPECT_EQ(readFile(home.filePath("BookMark.bkm")), QByteArray());
    selectNode(mine);
    frm->btnFromMyFolder->trigger();
    EXPECT_EQ(readFile(home.filePath("MyFolder.slf")), QByteArray());
}

// "Добавить закладку" without a kept place opens over the main window, not at the screen's corner;
// once closed, it opens where it was left.
TEST_F(Commands, TheBookmarkDialogOpensCentredOverTheMainWindow) {
    start();
    frm->setGeometry(60, 40, 600, 450);
    QApplication::processEvents();
    selectNode(7);
    QPoint left;
    {
        TfrmAddBkm dlg(frm->shellState);
        dlg.show();
        QApplication::processEvents();
        const QPoint off = dlg.frameGeometry().center() - frm->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
        dlg.move(dlg.pos() + QPoint(30, 20));
        left = dlg.geometry().topLeft();
        dlg.reject();
    }
    TfrmAddBkm again(frm->shellState);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.geometry().topLeft(), left);
    again.reject();
}

TEST_F(Commands, SearchedCodesKeepOneEntryPerCodeNewestFirst) {
    start();
    for (const char* kod : {"0101210000", "8703", "2208907809", "0101210000", "8703"})
        EXPECT_TRUE(frm->Tree.FindKodTNVED10FromTree(kod, false)) << kod;
    EXPECT_EQ(frm->Tree.slSearchKod.ToQStringList(), (QStringList{"2208907809", "8703", "0101210000"}));
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    frm->close();
    EXPECT_EQ(readFile(home.filePath("SearchKod.txt")), "2208907809\r\n8703\r\n0101210000\r\n");
}

TEST_F(Commands, SearchWindowFindsNodesAndGoesToOne) {
    start();
    KordoShell::Search(*frm);
    auto* w = frm->findChild<TfrmSearch*>();
    ASSERT_TRUE(w);
    w->edSearchString->setEditText("демонстрационн");
    w->SearchString();
    const int all = w->lbxSearch->count();
    EXPECT_GT(all, 3);
    EXPECT_EQ(w->StBar->text(), "Найдено " + QString::number(all) + " записей");
    w->edSearchString->setEditText("rq000302");
    w->cbxSearchInTNVED->setChecked(true);
    w->cbxDelDblStrings->setChecked(false);
    w->SearchString();
    ASSERT_EQ(w->lbxSearch->count(), 4); // the current section's nodes of that document
    w->lbxSearch->setCurrentRow(2);
    const KordoType::TNodeRec target = w->Results()[2];
    EXPECT_TRUE(w->GoToSelected());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, target.HolderNo);
    EXPECT_EQ(frm->SlHistory.Count(), 1);
    EXPECT_EQ(w->edSearchString->count(), 2); // both texts remembered
}

TEST_F(Commands, SettingsDialogRoundTripThroughSetupIni) {
    start();
    const QString file = home.filePath("Setup.ini");
    {
        TfrmParam dlg(frm->shellState);
        dlg.edMouseWheelStep->setValue(7);
        dlg.edPageScrollCount->setValue(12);
        dlg.rbAutoUpdate->setChecked(true);
        dlg.cbxUseProxy->setChecked(false);
        dlg.edProxyHost->setText("proxy.local");
        dlg.edProxyPort->setText("8080");
        dlg.edProxyUserName->setText("user");
        dlg.edProxyPassword->setText("secret");
        dlg.cbxCalcAvtoUtilSbor->setChecked(true);
        dlg.cbxUsePp467_30122022->setChecked(true);
        dlg.SetColor(TfrmParam::ColorTarget::TreeBackground, QColor(0x10, 0x20, 0x30));
        EXPECT_TRUE(dlg.BtnOKClick());
    }
    EXPECT_TRUE(UGlVar::AppRec.CalcAvtoUtilSbor); // a switch of the run, not kept in the file
    const UIniFile::TMainFormPlace place{700, 600, 10, 20};
    ASSERT_TRUE(UIniFile::SaveVarsToIniFile(file, place));
    UGlVar::ResetForTests();
    UIniFile::TMainFormPlace read;
    UIniFile::LoadVarsFromIniFile(file, read);
    const UGlVar::TAppRec& a = UGlVar::AppRec;
    EXPECT_EQ(UGlVar::TreeRec.MouseWheelStep, 7);
    EXPECT_EQ(UGlVar::TreeRec.PageSrollCount, 12);
    EXPECT_EQ(UGlVar::TreeRec.HolstColor, 0x302010);
    EXPECT_EQ(a.AutoUpdateType, UGlVar::auAuto);
    EXPECT_FALSE(a.UseProxy);
    EXPECT_EQ(a.ProxyHost, "proxy.local");
    EXPECT_EQ(a.ProxyPort, 8080);
    EXPECT_EQ(a.ProxyUserName, "user");
    EXPECT_EQ(a.ProxyPassword, "secret");
    EXPECT_TRUE(a.UsePp467_30122022);

    // A bad port is refused before anything is applied; the dialog shows the settings read back.
    TfrmParam dlg(frm->shellState);
    EXPECT_EQ(dlg.edMouseWheelStep->value(), 7);
    EXPECT_FALSE(dlg.edProxyPort->isEnabled());
    dlg.edMouseWheelStep->setValue(3);
    for (const QString& bad : {QString(), QStringLiteral("70000")}) {
        dlg.edProxyPort->setText(bad);
        EXPECT_FALSE(dlg.BtnOKClick());
    }
    EXPECT_EQ(UGlVar::TreeRec.MouseWheelStep, 7);
    EXPECT_EQ(ui.messageTexts().size(), 2);
}

TEST_F(Commands, ConfirmingSettingsAppliesTheViewerSettingsAtOnce) {
    start();
    QStringList applied;
    frm->hooks.ApplyViewerSettings = [&] { applied << UGlVar::dvDocViewFontName; };
    TfrmParam dlg(frm->shellState);
    dlg.SetViewerFont(QFont(QStringLiteral("Liberation Serif"), 14));
    EXPECT_TRUE(applied.isEmpty()); // the font button only stores the choice
    dlg.edProxyPort->setText(QStringLiteral("70000"));
    EXPECT_FALSE(dlg.BtnOKClick());
    EXPECT_TRUE(applied.isEmpty()); // a refused dialog applies nothing
    dlg.edProxyPort->setText(QStringLiteral("8080"));
    EXPECT_TRUE(dlg.BtnOKClick());
    EXPECT_EQ(applied, QStringList({QStringLiteral("Liberation Serif")}));
}
