// User files that will not be written at exit (unreadable ones, or a program folder that takes
// no files) are named as the program starts, in the lines the exit's message names them with.

#include "shell/KordoUserFiles.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/Unprivileged.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

using KordoTest::readFile;

class UserFilesAtStart : public KordoTest::DemoHomeTest {
protected:
    // The warnings shown so far, and forgets them.
    QStringList takeWarnings() {
        QStringList warnings;
        for (const auto& s : ui.shown)
            if (s.type == platform::ui::MsgType::Warning)
                warnings << s.text;
        ui.clear();
        return warnings;
    }
    static QList<KordoUserFiles::NotSavedFile> unread(const QStringList& names) {
        QList<KordoUserFiles::NotSavedFile> files;
        for (const QString& name : names)
            files << KordoUserFiles::NotSavedFile{name, 0, true};
        return files;
    }
    // A message without its first line: the files it names and the advice.
    static QString body(const QString& message) { return message.section(QStringLiteral("\r\n"), 1); }

    void closeWithYes() {
        ui.answerNext(true);
        frm->close();
    }
    void makeUnreadable(const QString& name) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own lines\r\n");
        ASSERT_TRUE(f.resize(KordoUserFiles::kMaxUserFileBytes + 1)); // sparse: costs no disk
    }
};

TEST_F(UserFilesAtStart, UnreadableFilesAreNamedAtStartAsAtExit) {
    const QStringList names = {"BookMark.bkm", "MyFolder.slf", "History.hst", "SearchKod.txt"};
    for (const QString& name : names)
        makeUnreadable(name);
    start();
    const QStringList atStart = takeWarnings();
    ASSERT_EQ(atStart, QStringList{KordoUserFiles::WillNotBeSavedMessage(unread(names), home.path())});

    frm->SlBookMark.Add(QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001"));
    closeWithYes();
    const QStringList atExit = takeWarnings();
    ASSERT_EQ(atExit.size(), 1);
    EXPECT_EQ(body(atExit.first()), body(atStart.first()));
    for (const QString& name : names)
        EXPECT_EQ(QFileInfo(file(name)).size(), KordoUserFiles::kMaxUserFileBytes + 1) << name.toStdString();
}

TEST_F(UserFilesAtStart, AFileWithoutReadPermissionIsNamedAtStart) {
    ASSERT_TRUE(KordoTest::writeFile(file("History.hst"), "Мой документ=1002\r\n"));
    ASSERT_TRUE(QFile::setPermissions(file("History.hst"), QFile::WriteOwner));
    QStringList atStart;
    {
        const KordoTest::AsUnprivilegedUser user({home.path()});
        ASSERT_TRUE(user.ok());
        start();
        atStart = takeWarnings();
        closeWithYes();
    }
    QFile::setPermissions(file("History.hst"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(atStart,
              QStringList{KordoUserFiles::WillNotBeSavedMessage(unread({"History.hst"}), home.path())});
    EXPECT_EQ(readFile(file("History.hst")), "Мой документ=1002\r\n");
}

TEST_F(UserFilesAtStart, AReadOnlyProgramFolderIsNamedAtStartAsAtExit) {
    ASSERT_TRUE(
        KordoTest::writeFile(file("BookMark.bkm"), "Кодекс=Демонстрационный таможенный кодекс|1001\r\n"));
    QStringList atStart, atExit;
    {
        const KordoTest::AsUnprivilegedUser user({home.path()});
        ASSERT_TRUE(user.ok());
        ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));
        start();
        atStart = takeWarnings();
        closeWithYes();
        atExit = takeWarnings();
    }
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The window places' file too, each with its cause.
    QList<KordoUserFiles::NotSavedFile> files;
    for (const char* name :
         {"Setup.ini", "Forms.ini", "BookMark.bkm", "MyFolder.slf", "History.hst", "SearchKod.txt"})
        files << KordoUserFiles::NotSavedFile{QString::fromLatin1(name), EACCES, false};
    EXPECT_EQ(atStart, QStringList{KordoUserFiles::WillNotBeSavedMessage(files, home.path())});
    EXPECT_EQ(atExit, QStringList{KordoUserFiles::NotSavedMessage(files, home.path())});
    EXPECT_TRUE(atExit.value(0).contains("Forms.ini - нет прав доступа\r\n"))
        << atExit.value(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(file("Setup.ini")));
    EXPECT_EQ(readFile(file("BookMark.bkm")), "Кодекс=Демонстрационный таможенный кодекс|1001\r\n");
}

// A settings file that cannot be read is said to be ignored, and is left as it is at exit.
TEST_F(UserFilesAtStart, ASettingsFileThatCannotBeReadIsSaidToBeIgnored) {
    const QByteArray head = "[Tree]\r\nFolderFontSize=30\r\n";
    {
        QFile f(file("Setup.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head);
        ASSERT_TRUE(f.resize(100 * 1024 * 1024)); // 100 MB, sparse
    }
    start();
    EXPECT_EQ(takeWarnings(),
              QStringList{"Файл настроек Setup.ini не прочитан: файл слишком велик.\r\nПрограмма работает с "
                          "настройками по умолчанию, а файл при завершении работы останется без изменений."});
    closeWithYes();
    const QStringList atExit = takeWarnings();
    ASSERT_EQ(atExit.size(), 1);
    EXPECT_TRUE(atExit[0].contains(KordoUserFiles::UnreadFileNote("Setup.ini"))) << atExit[0].toStdString();
    EXPECT_EQ(QFileInfo(file("Setup.ini")).size(), 100 * 1024 * 1024);
    QFile f(file("Setup.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(head.size()), head);
}

TEST_F(UserFilesAtStart, NothingIsSaidWhenEveryFileWillBeWritten) {
    ASSERT_TRUE(KordoTest::writeFile(file("History.hst"), "Мой документ=1002\r\n"));
    start();
    EXPECT_EQ(takeWarnings(), QStringList());
}

} // namespace
