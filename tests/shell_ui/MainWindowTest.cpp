// The main window on a copy of the demonstration data, offscreen, with scripted messages.

#include "foundation/CustVars.h"
#include "foundation/KordoFun.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoTempFiles.h"
#include "foundation/KordoVar.h"
#include "foundation/TfrmDmKordo.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "foundation/UserFileStore.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/ArchiveListRecords.h"
#include "shell/ui/KordoTreeView.h"
#include "shell/ui/TfrmKordo.h"
#include "shell/ui/TfrmSearchKodHistory.h"
#include "tests/shell_ui/TreeWindowTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QSet<QString> filesUnder(const QString& root) {
    QSet<QString> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    return out;
}

using KordoTest::readFile;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray cp1251(const QString& s) {
    QStringEncoder enc("windows-1251");
    return enc.encode(s);
}

class MainWindow : public KordoTest::TreeWindowTest {
protected:
    void closeWith(bool yes) {
        ui.answerNext(yes);
        frm->close();
    }
};

using KordoTest::CodeSection;
using KordoTest::LawSection;

} // namespace

TEST_F(MainWindow, StartsOnTheDemoDataWithCaptionTopLevelAndDate) {
    start();
    ASSERT_TRUE(frm->Started());
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(" / ").toStdString();
    const QRegularExpression caption(
        QStringLiteral("^Таргелон  \\[Версия 1 от \\d\\d\\.\\d\\d\\.\\d{4}\\]$"));
    EXPECT_TRUE(caption.match(frm->windowTitle()).hasMatch()) << frm->windowTitle().toStdString();
    EXPECT_EQ(frm->windowTitle(),
              "Таргелон  [Версия " + UGlVar::AddVersionNo + " от " + UGlVar::VersDate + "]");
    EXPECT_EQ(frm->Tree.SlPaint.Count(), 7);
    EXPECT_EQ(frm->Tree.SlPaint[6], QStringLiteral("Личная папка"));
    EXPECT_EQ(frm->StBar[0]->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_TRUE(frm->DmKordo->dbNsiGtk.isOpen());
    // Every line of the certificate lists carries its record.
    for (const TStringList* list : {&frm->SlSertIm, &frm->SlSertEx}) {
        ASSERT_GT(list->Count(), 0);
        for (int i = 0; i < list->Count(); ++i) {
            const CustType::TLicenRec* r = ArchiveListRecords::LicenRecOf(*list, i);
            ASSERT_NE(r, nullptr) << (*list)[i].toStdString();
            EXPECT_EQ(r->MinKod + "|" + r->MaxKod + "|" + r->FileName + "|" + r->DocName + "|" + r->Prim,
                      (*list)[i]);
        }
    }
    // Debug controls stay hidden without debug mode.
    EXPECT_FALSE(frm->findChild<QAction*>("miUpdateTree")->isVisible());
}

// The main window's first place (its designed one) and a place saved on a bigger screen both come
// back wholly on the screen's available area, so the toolbar is reachable.
TEST_F(MainWindow, FirstPlaceLiesWhollyOnTheScreen) {
    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")});
    ASSERT_TRUE(frm->Started());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(QRect(frm->pos(), frm->size()))) << frm->x() << "," << frm->y();
}

TEST_F(MainWindow, PlaceSavedOnABiggerScreenLiesWhollyOnTheScreen) {
    writeFile(home.filePath("Setup.ini"),
              "[Application]\r\nKordoLeft=700\r\nKordoTop=300\r\nKordoWidth=1200\r\nKordoHeight=900\r\n");
    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")});
    ASSERT_TRUE(frm->Started());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(QRect(frm->pos(), frm->size()))) << frm->x() << "," << frm->y();
    // Shrunk to the screen, less the frame the window will have.
    EXPECT_GE(frm->width(), area.width() - 20);
    EXPECT_GE(frm->height(), area.height() - 60);
}

TEST_F(MainWindow, FoldersOpenAndCloseByKeys) {
    start();
    const int law = rowOf(LawSection);
    click(law);
    EXPECT_TRUE(frm->btnOpenNode->isEnabled());
    EXPECT_FALSE(frm->btnCloseNode->isEnabled());
    EXPECT_FALSE(frm->btnCloseTree->isEnabled());

    QTest::keyClick(frm->TreeView->PBox, Qt::Key_F4);
    EXPECT_EQ(frm->Tree.SlPaint.Count(), 11);
    EXPECT_TRUE(frm->btnCloseNode->isEnabled());
    EXPECT_TRUE(frm->btnCloseTree->isEnabled());

    QTest::keyClick(frm->TreeView->PBox, Qt::Key_F5);
    EXPECT_EQ(frm->Tree.SlPaint.Count(), 7);

    QTest::keyClick(frm->TreeView->PBox, Qt::Key_F4);
    doubleClick(rowOf(CodeSection));
    EXPECT_EQ(frm->Tree.SlPaint.Count(), 13);
    QTest::keyClick(frm->TreeView->PBox, Qt::Key_F3); // the whole tree closes
    EXPECT_EQ(frm->Tree.SlPaint.Count(), 7);
    EXPECT_FALSE(UGlVar::TreeRec.Selected);

    click(law);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeText, LawSection);
    QTest::keyClick(frm->TreeView->PBox, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), LawSection);
}

TEST_F(MainWindow, ShutdownWritesSettingsAndUserFiles) {
    // An older history file in Windows-1251 still reads.
    const QString oldEntry = QStringLiteral("Старый документ=1002");
    writeFile(home.filePath("History.hst"), cp1251(oldEntry) + "\r\n");
    // A personal-folder line of a foreign kind is dropped when the folder is written.
    writeFile(
        home.filePath("MyFolder.slf"),
        "\xEF\xBB\xBF" +
            QStringLiteral("2|92|RQ000101.htm|||1002|Мой документ ✓\r\n2|5||||77|Чужая строка\r\n").toUtf8());
    writeFile(home.filePath("keep.htm"), "user file");
    start();
    ASSERT_EQ(frm->SlHistory.Count(), 1);
    EXPECT_EQ(frm->SlHistory[0], oldEntry);
    const QString tempFile = KordoTempFiles::FilePath("page.htm");
    writeFile(tempFile, "temporary");
    ASSERT_TRUE(QFile::exists(tempFile));

    // Opening a document from the tree records it in the history.
    QString shown;
    frm->hooks.ShowNodeFile = [&](const QString& file, bool) { shown = file; };
    doubleClick(rowOf(LawSection));
    doubleClick(rowOf(CodeSection));
    doubleClick(rowOf(QStringLiteral("Раздел I. Общие положения (демонстрация)")));
    EXPECT_EQ(shown, "RQ000101.htm");
    frm->SlBookMark.Add(QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001"));

    // No keeps the program running and writes nothing. The window's place, changed as it opened, is
    // written once it settles (a busy machine reaches that before this line): written first, so
    // that what the close writes is told from it.
    UserFileStore::WriteSettling();
    const bool settingsBefore = QFile::exists(home.filePath("Setup.ini"));
    const QByteArray settledSettings = settingsBefore ? readFile(home.filePath("Setup.ini")) : QByteArray();
    closeWith(false);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(QFile::exists(home.filePath("Setup.ini")), settingsBefore);
    if (settingsBefore) {
        EXPECT_EQ(readFile(home.filePath("Setup.ini")), settledSettings);
    }

    closeWith(true);
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(ui.questions,
              QStringList({"Завершить работу с программой?", "Завершить работу с программой?"}));
    EXPECT_TRUE(readFile(home.filePath("Setup.ini")).contains("KordoWidth="));

    const QByteArray bom("\xEF\xBB\xBF");
    EXPECT_EQ(readFile(home.filePath("History.hst")),
              bom + QStringLiteral("Раздел I. Общие положения (демонстрация)=1002\r\n").toUtf8() +
                  oldEntry.toUtf8() + "\r\n");
    EXPECT_EQ(readFile(home.filePath("BookMark.bkm")),
              bom + QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001\r\n").toUtf8());
    EXPECT_EQ(readFile(home.filePath("MyFolder.slf")),
              bom + QStringLiteral("2|92|RQ000101.htm|||1002|Мой документ ✓\r\n").toUtf8());
    EXPECT_TRUE(QFile::exists(home.filePath("SearchKod.txt")));
    // Only the program's own temporary files go.
    EXPECT_FALSE(QFile::exists(tempFile));
    EXPECT_TRUE(QFile::exists(home.filePath("keep.htm")));
}

TEST_F(MainWindow, ImmediateCloseAsksNothing) {
    start();
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    frm->close();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(QFile::exists(home.filePath("Setup.ini")));
}

TEST_F(MainWindow, MissingDataArchiveEndsTheProgramWithoutWritingAnything) {
    ASSERT_TRUE(QFile::remove(home.filePath("Data.001")));
    const QSet<QString> before = filesUnder(home.path());
    start();
    EXPECT_FALSE(frm->Started());
    EXPECT_EQ(ui.messageTexts(),
              QStringList({"Ошибка инициализации распаковщика!\r\nРабота программы невозможна!"}));
    frm->close();
    frm.reset();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(filesUnder(home.path()), before);
}

TEST_F(MainWindow, EmptyArchiveReportsMissingEntriesAndStartsWithDefaults) {
    QFile::remove(home.filePath("Data.001"));
    writeFile(home.filePath("Data.001"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')); // empty archive
    start();
    ASSERT_TRUE(frm->Started());
    const QStringList msgs = ui.messageTexts();
    EXPECT_TRUE(msgs.contains("Файл Kordo.slf не найден!"));
    EXPECT_TRUE(msgs.contains("Error Set TreeRec.HolderNoLastRootFolder!"));
    EXPECT_EQ(frm->windowTitle(), "Таргелон  [Версия 0 от 01.01.1899]");
    // The personal folder is shown all the same; as the data set did not name its row, the
    // folder file is not rewritten.
    EXPECT_EQ(frm->Tree.SlPaint.ToQStringList(), QStringList{"Личная папка"});
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    frm->close();
    EXPECT_FALSE(QFile::exists(home.filePath("MyFolder.slf")));
}

TEST_F(MainWindow, ClearingTheSearchedCodesAsksWithNoAsDefaultAndAWarning) {
    start();
    frm->Tree.slSearchKod.Add(QStringLiteral("0101210000"));
    frm->Tree.slSearchKod.Add(QStringLiteral("8703231981"));
    TfrmSearchKodHistory dlg(frm->shellState);
    dlg.ReloadList();
    ASSERT_EQ(dlg.lbxSearchKodHistory->count(), 2);

    ui.answerNext(false);
    dlg.btnClearClick();
    EXPECT_EQ(dlg.lbxSearchKodHistory->count(), 2);
    EXPECT_EQ(frm->Tree.slSearchKod.Count(), 2);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].text, "Вы уверены, что хотите очистить список\nистории поисков кодов ТНВЭД?");
    EXPECT_EQ(ui.asked[0].caption, "КОРДО");
    EXPECT_EQ(ui.asked[0].options.defaultButton, platform::ui::YesNoOptions::Answer::No);
    EXPECT_EQ(ui.asked[0].options.icon, platform::ui::YesNoOptions::Icon::Warning);

    ui.answerNext(true);
    dlg.btnClearClick();
    EXPECT_EQ(dlg.lbxSearchKodHistory->count(), 0);
    EXPECT_EQ(frm->Tree.slSearchKod.Count(), 0);
}

// A program folder whose path the program cannot use is named, and the start ends without
// writing anything.
TEST_F(MainWindow, AProgramFolderPathThatCannotBeUsedIsNamed) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    // A name with bytes that are no UTF-8 text.
    const QByteArray notUtf8 = QFile::encodeName(top.path()) + "/\xC0\xFFkordo";
    ASSERT_EQ(::mkdir(notUtf8.constData(), 0700), 0);
    // Folders nested to 3,633 bytes.
    QByteArray deep = QFile::encodeName(top.path());
    while (deep.size() < 3633) {
        // Names of 200 bytes, the last one what is left (56 to 255 bytes).
        const qsizetype left = 3633 - deep.size() - 1;
        deep += '/' + QByteArray(left > 255 ? 200 : left, 'k');
        ASSERT_EQ(::mkdir(deep.constData(), 0700), 0) << deep.size();
    }
    ASSERT_EQ(deep.size(), 3633);
    const struct {
        const char* what;
        QByteArray folder;
        QString reason;
    } cases[] = {
        {"bytes that are no UTF-8", notUtf8,
         "В пути есть байты, которые не являются текстом в кодировке UTF-8."},
        {"3,633 bytes", deep, "Путь слишком длинный: 3633 байт, а допустимо не более 480."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frm.reset();
        ui.clear();
        qputenv("KORDO_HOME", c.folder);
        start();
        EXPECT_FALSE(frm->Started());
        EXPECT_EQ(ui.messageTexts(), QStringList{"Путь к каталогу программы нельзя использовать:\r\n" +
                                                 QFile::decodeName(c.folder) + "\r\n" + c.reason +
                                                 "\r\nПереместите программу в другой каталог.\r\n"
                                                 "Работа программы невозможна!"});
        frm->close();
        frm.reset();
    }
    EXPECT_TRUE(QDir(QFile::decodeName(deep)).isEmpty());
    EXPECT_EQ(::rmdir(notUtf8.constData()), 0); // still empty; Qt could not remove it by its name
    qputenv("KORDO_HOME", home.path().toLocal8Bit());
}
