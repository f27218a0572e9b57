// What the main window reads of the user's files and writes back at exit when something is
// wrong with them: files it cannot read, files it cannot write, empty lists, window sizes.

#include "foundation/UGlVar.h"
#include "foundation/UserFileStore.h"
#include "foundation/ptAppFun.h"
#include "platform/ini/IniFile.h"
#include "shell/KordoCommands.h"
#include "shell/KordoUserFiles.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/Unprivileged.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using KordoTest::readFile;

class UserFilesAtExit : public KordoTest::DemoHomeTest {
protected:
    void closeWithYes() {
        ui.clear(); // only the exit's messages count below (the start names unreadable files too)
        ui.answerNext(true);
        frm->close();
    }
    // The one warning shown at exit, empty when none was.
    QString exitWarning() const {
        QStringList warnings;
        for (const auto& s : ui.shown)
            if (s.type == platform::ui::MsgType::Warning)
                warnings << s.text;
        EXPECT_LE(warnings.size(), 1) << warnings.join("\n---\n").toStdString();
        return warnings.value(0);
    }
    void addHistoryAndBookmark() {
        frm->SlHistory.Add(QStringLiteral("Раздел I. Общие положения (демонстрация)=1002"));
        frm->SlBookMark.Add(QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001"));
    }
};

const QStringList UserLists = {"History.hst", "BookMark.bkm", "SearchKod.txt", "MyFolder.slf"};

} // namespace

TEST_F(UserFilesAtExit, FilesThatCannotBeReadAreNeverOverwrittenAndAreNamed) {
    // Larger than any user list is read, so they cannot be read; as they may hold anything,
    // writing the lists of this run over them would lose them.
    for (const QString& name : UserLists) {
        QFile f(home.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own lines\r\n");
        ASSERT_TRUE(f.resize(KordoUserFiles::kMaxUserFileBytes + 1)); // sparse: costs no disk
    }
    start();
    EXPECT_EQ(frm->SlHistory.Count(), 0);
    EXPECT_EQ(frm->SlBookMark.Count(), 0);
    addHistoryAndBookmark();
    closeWithYes();
    for (const QString& name : UserLists) {
        QFile f(home.filePath(name));
        EXPECT_EQ(f.size(), KordoUserFiles::kMaxUserFileBytes + 1) << name.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(22), "the user's own lines\r\n") << name.toStdString();
    }
    const QString warning = exitWarning();
    for (const QString& name : UserLists)
        EXPECT_TRUE(warning.contains(UserFileStore::UnreadFileNote(name))) << warning.toStdString();
    EXPECT_FALSE(warning.contains("Setup.ini"));
    EXPECT_TRUE(readFile(home.filePath("Setup.ini")).contains("KordoWidth="));
}

TEST_F(UserFilesAtExit, AFileWithoutReadPermissionIsNeverOverwritten) {
    const QString history = home.filePath("History.hst");
    {
        QFile f(history);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Мой документ=1002\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(history, QFile::WriteOwner));
    {
        const KordoTest::AsUnprivilegedUser user({home.path()});
        ASSERT_TRUE(user.ok());
        start();
        addHistoryAndBookmark();
        closeWithYes();
    }
    QFile::setPermissions(history, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readFile(history), "Мой документ=1002\r\n");
    EXPECT_TRUE(exitWarning().contains(UserFileStore::UnreadFileNote("History.hst")));
}

TEST_F(UserFilesAtExit, FilesThatCannotBeWrittenAreNamedInOneMessage) {
    start();
    addHistoryAndBookmark();
    // Every file of more than a few bytes fails to be written, as on a full disk.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{16, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    closeWithYes();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    // The cause is the size, not the rights.
    const QString warning = exitWarning();
    EXPECT_EQ(warning, "При завершении работы не удалось сохранить файлы:\r\n"
                       "Setup.ini - файл слишком велик\r\n"
                       "BookMark.bkm - файл слишком велик\r\n"
                       "History.hst - файл слишком велик\r\n"
                       "Каталог программы: " +
                           home.path())
        << warning.toStdString();
    // The lists were empty: nothing to lose there.
    EXPECT_EQ(QFileInfo(home.filePath("SearchKod.txt")).size(), 0);
}

TEST_F(UserFilesAtExit, ReadOnlyProgramFolderIsNamedOnce) {
    {
        const KordoTest::AsUnprivilegedUser user({home.path()});
        ASSERT_TRUE(user.ok());
        start();
        addHistoryAndBookmark();
        ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));
        closeWithYes();
    }
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QList<UserFileStore::TNotSavedFile> files;
    for (const char* name :
         {"Setup.ini", "Forms.ini", "BookMark.bkm", "MyFolder.slf", "History.hst", "SearchKod.txt"})
        files << UserFileStore::TNotSavedFile{QString::fromLatin1(name), EACCES, false};
    EXPECT_EQ(exitWarning(), UserFileStore::NotSavedMessage(files, home.path()));
}

// Each cause a write can fail with is named for what it is.
TEST(NotSavedMessage, NamesEachFileWithItsCause) {
    const struct {
        int error;
        QString line;
        bool rights; // the advice to check the rights
    } cases[] = {
        {ENOSPC, "History.hst - на диске нет места", false},
        {EFBIG, "History.hst - файл слишком велик", false},
        {EROFS, "History.hst - диск доступен только для чтения", false},
        {EACCES, "History.hst - нет прав доступа", true},
    };
    for (const auto& c : cases) {
        const QString text = UserFileStore::NotSavedMessage({{"History.hst", c.error, false}}, "/opt/kordo");
        EXPECT_EQ(text,
                  "При завершении работы не удалось сохранить файлы:\r\n" + c.line + "\r\n" +
                      (c.rights ? "Проверьте, есть ли права на чтение и запись файлов в каталоге программы "
                                : "Каталог программы: ") +
                      "/opt/kordo");
    }
}

// Window places that could not be written during the run are named at exit.
TEST_F(UserFilesAtExit, WindowPlacesThatCouldNotBeWrittenAreNamed) {
    start();
    {
        QFile f(home.filePath("Forms.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[TfrmGoodInfo]\r\nLeft=10\r\n");
        ASSERT_TRUE(f.resize(100 * 1024 * 1024)); // too large to be read, so never replaced
    }
    EXPECT_FALSE(ptAppFun::WriteFormPlace(QStringLiteral("TfrmDocView"), {10, 20, 300, 400}));
    closeWithYes();
    EXPECT_TRUE(exitWarning().contains("\r\nForms.ini - файл слишком велик\r\n"))
        << exitWarning().toStdString();
    EXPECT_EQ(QFileInfo(home.filePath("Forms.ini")).size(), 100 * 1024 * 1024);
}

// Closed by the command of an updater, the program shows no box that would wait for an answer;
// the files it could not write are left as they are.
TEST_F(UserFilesAtExit, ACommandedCloseShowsNoBoxEvenWhenFilesAreNotWritten) {
    ASSERT_TRUE(KordoTest::writeFile(home.filePath("History.hst"), "Мой документ=1002\r\n"));
    start();
    addHistoryAndBookmark();
    ui.clear();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{16, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    frm->CloseWithoutQuestion();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join("\n").toStdString();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(readFile(home.filePath("History.hst")), "Мой документ=1002\r\n");
}

// Closed by a command, the files it could not write are named on the error output at once, and
// at the next start of the folder through the note kept in the folder's lock file, which is
// written where the disk had room when the folder was taken.
TEST_F(UserFilesAtExit, ACommandedCloseThatLosesFilesSaysSoNowAndAtTheNextStart) {
    ASSERT_EQ(KordoCommands::TakeProgramFolder(home.path(), {QStringLiteral("kordo")}),
              KordoCommands::TStartDecision::RunHere);
    start();
    addHistoryAndBookmark();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler oldMessages =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The settings file is larger than this, the note and the short lists are not.
    const rlimit small{700, before.rlim_max};
    ui.clear();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    frm->CloseWithoutQuestion();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    qInstallMessageHandler(oldMessages);

    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join("\n").toStdString();
    const QString said = warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains("При завершении работы не удалось сохранить файлы:")) << said.toStdString();
    EXPECT_TRUE(said.contains("Setup.ini - файл слишком велик")) << said.toStdString();

    // The next start of the folder.
    frm.reset();
    KordoCommands::ReleaseProgramFolder();
    ASSERT_EQ(KordoCommands::TakeProgramFolder(home.path(), {QStringLiteral("kordo")}),
              KordoCommands::TStartDecision::RunHere);
    ui.clear();
    start();
    const QStringList texts = ui.messageTexts();
    const auto note = std::find_if(texts.begin(), texts.end(),
                                   [](const QString& t) { return t.startsWith(LastRunNotSavedTitle); });
    ASSERT_NE(note, texts.end()) << texts.join("\n").toStdString();
    EXPECT_TRUE(note->contains("Setup.ini - файл слишком велик")) << note->toStdString();
    EXPECT_TRUE(note->contains(home.path())) << note->toStdString();

    // Said once: the start after that has nothing to tell.
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    frm->close();
    frm.reset();
    KordoCommands::ReleaseProgramFolder();
    ASSERT_EQ(KordoCommands::TakeProgramFolder(home.path(), {QStringLiteral("kordo")}),
              KordoCommands::TStartDecision::RunHere);
    EXPECT_TRUE(KordoCommands::LastRunNote().isEmpty());
    KordoCommands::ReleaseProgramFolder();
}

TEST_F(UserFilesAtExit, EmptyListsAreWrittenAsEmptyFiles) {
    start();
    closeWithYes();
    for (const QString& name : UserLists) {
        EXPECT_TRUE(QFileInfo::exists(home.filePath(name))) << name.toStdString();
        EXPECT_EQ(QFileInfo(home.filePath(name)).size(), 0) << name.toStdString();
    }
    EXPECT_EQ(exitWarning(), QString());
}

TEST_F(UserFilesAtExit, WindowSizesFromTheSettingsStayWithinTheScreens) {
    platform::ini::IniFile ini;
    ini.fromText("[Application]\r\nKordoWidth=20000\r\nKordoHeight=20000\r\nDocViewWidth=20000\r\n"
                 "DocViewHeight=30000\r\nSearchWidth=2147483647\r\nSearchHeight=400\r\n");
    ASSERT_TRUE(ini.saveAs(home.filePath("Setup.ini")));
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens())
        area = area.united(screen->availableGeometry());
    ASSERT_FALSE(area.isEmpty());

    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")});
    ASSERT_TRUE(frm->Started());
    EXPECT_LE(frm->width(), area.width());
    EXPECT_LE(frm->height(), area.height());
    EXPECT_EQ(UGlVar::AppRec.DocViewWidth, area.width());
    EXPECT_EQ(UGlVar::AppRec.DocViewHeight, area.height());
    EXPECT_EQ(UGlVar::AppRec.SearchWidth, area.width());
    EXPECT_EQ(UGlVar::AppRec.SearchHeight, 400);
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    frm->close();

    const platform::ini::IniFile written(home.filePath("Setup.ini"));
    EXPECT_LE(written.readInteger("Application", "KordoWidth", -1), area.width());
    EXPECT_LE(written.readInteger("Application", "KordoHeight", -1), area.height());
    EXPECT_EQ(written.readInteger("Application", "DocViewWidth", -1), area.width());
    EXPECT_EQ(written.readInteger("Application", "SearchWidth", -1), area.width());
}

// A list file with bytes that are not text stays as it was read while the list is unchanged; once
// the list changes, the file is written anew and the user is told once that those bytes were
// replaced.
TEST_F(UserFilesAtExit, BytesThatAreNotTextStayUntilTheListChangesAndAreThenNamedOnce) {
    const QByteArray stored = "\xEF\xBB\xBF" +
                              QString("Кодекс=Демонстрационный таможенный кодекс|1001\r\n").toUtf8() +
                              "\xFF\xC3(=\xE2\x82|1002\r\n";
    ASSERT_TRUE(KordoTest::writeFile(home.filePath("BookMark.bkm"), stored));
    start();
    EXPECT_EQ(frm->SlBookMark.Count(), 2);
    closeWithYes();
    EXPECT_EQ(readFile(home.filePath("BookMark.bkm")), stored);
    EXPECT_EQ(exitWarning(), QString());

    frm.reset();
    UGlVar::ResetForTests();
    start();
    ui.clear();
    frm->SlBookMark.Add(QStringLiteral("Режимы=Раздел II. Таможенные режимы (демонстрация)|1003"));
    UserFileStore::Changed(UserFileStore::TUserFile::Bookmarks);
    frm->SlBookMark.Delete(2);
    UserFileStore::Changed(UserFileStore::TUserFile::Bookmarks);
    EXPECT_FALSE(QString::fromUtf8(readFile(home.filePath("BookMark.bkm"))).contains("Режимы"));
    const QString said = ui.messageTexts().join("\n");
    EXPECT_EQ(ui.messageTexts().size(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("В файле BookMark.bkm были байты, которые не являются текстом"))
        << said.toStdString();
    const QByteArray written = readFile(home.filePath("BookMark.bkm"));
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(written.contains("\xEF\xBF\xBD")); // U+FFFD
    closeWithYes();
    EXPECT_EQ(exitWarning(), QString());
}
