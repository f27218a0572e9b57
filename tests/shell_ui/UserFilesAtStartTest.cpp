// User files that will not be written at exit (unreadable ones, or a program folder that takes
// no files) are named as the program starts, in the lines the exit's message names them with.

#include "shell/KordoUserFiles.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/Unprivileged.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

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
    QStringList notes;
    for (const QString& name : names)
        notes << KordoUserFiles::UnreadFileNote(name);
    const QStringList atStart = takeWarnings();
    ASSERT_EQ(atStart, QStringList{KordoUserFiles::WillNotBeSavedMessage(notes, home.path())});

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
    EXPECT_EQ(atStart, QStringList{KordoUserFiles::WillNotBeSavedMessage(
                           {KordoUserFiles::UnreadFileNote("History.hst")}, home.path())});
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
    const QStringList files = {"Setup.ini", "BookMark.bkm", "MyFolder.slf", "History.hst", "SearchKod.txt"};
    EXPECT_EQ(atStart, QStringList{KordoUserFiles::WillNotBeSavedMessage(files, home.path())});
    EXPECT_EQ(atExit, QStringList{KordoUserFiles::NotSavedMessage(files, home.path())});
    EXPECT_FALSE(QFileInfo::exists(file("Setup.ini")));
    EXPECT_EQ(readFile(file("BookMark.bkm")), "Кодекс=Демонстрационный таможенный кодекс|1001\r\n");
}

TEST_F(UserFilesAtStart, NothingIsSaidWhenEveryFileWillBeWritten) {
    ASSERT_TRUE(KordoTest::writeFile(file("History.hst"), "Мой документ=1002\r\n"));
    start();
    EXPECT_EQ(takeWarnings(), QStringList());
}

} // namespace
