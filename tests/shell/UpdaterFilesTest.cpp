/*
 * Checks, in temporary program folders, how updater programs waiting in KordoUp replace those in
 * the program folder. The exit call asks a callback whether an updater's window is present and
 * uses up each waiting copy it installs; the start call takes only the folder and leaves the
 * waiting copy there. Short texts stand in for the programs, so reading a file back tells which
 * copy is installed.
 */
#include "shell/KordoUpdaterFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// ASSERT_TRUE leaves only this helper, so after a failed open the calling test goes on with the
// failure recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker differs from every content written here, so an unreadable file fails the comparison
// instead of passing for an empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(UpdaterFiles, ExitInstallsWaitingCopiesOnlyWhenTheirWindowIsAbsent) {
    struct Case {
        const char* name;
        bool netUpRuns;
        bool kordoUpRuns;
        QByteArray netUp;   // PKorNetUp.exe in the program folder afterwards
        QByteArray kordoUp; // PKordoUp.exe afterwards
        bool netUpWaitStays;
        bool kordoUpWaitStays;
    };
    const Case cases[] = {
        {"none runs", false, false, "new-net", "new-kordo", false, false},
        {"net updater runs", true, false, "old-net", "new-kordo", true, false},
        {"both run", true, true, "old-net", "old-kordo", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = dir.path();
        QDir(root).mkdir(QStringLiteral("KordoUp"));
        writeFile(root + "/PKorNetUp.exe", "old-net");
        writeFile(root + "/PKordoUp.exe", "old-kordo");
        writeFile(root + "/KordoUp/PKorNetUp.exe", "new-net");
        writeFile(root + "/KordoUp/PKordoUp.exe", "new-kordo");
        // The answer depends on the window class: in "net updater runs" only TfrmKorNetUp gives
        // true, so PKorNetUp.exe stays "old-net" with its copy still waiting, while PKordoUp.exe
        // becomes "new-kordo".
        KordoUpdaterFiles::CopyPKorNetUpToKordoDir(root, [&](const QString& cls) {
            return cls == "TfrmKorNetUp" ? c.netUpRuns : cls == "TfrmKordoUp" ? c.kordoUpRuns : false;
        });
        EXPECT_EQ(readFile(root + "/PKorNetUp.exe"), c.netUp);
        EXPECT_EQ(readFile(root + "/PKordoUp.exe"), c.kordoUp);
        EXPECT_EQ(QFile::exists(root + "/KordoUp/PKorNetUp.exe"), c.netUpWaitStays);
        EXPECT_EQ(QFile::exists(root + "/KordoUp/PKordoUp.exe"), c.kordoUpWaitStays);
    }
}

TEST(UpdaterFiles, StartInstallsTheNetUpdaterAndKeepsTheWaitingCopy) {
    QTemporaryDir dir;
    const QString root = dir.path();
    EXPECT_FALSE(KordoUpdaterFiles::InstallNetUpdaterAtStart(root)); // nothing waits
    QDir(root).mkdir(QStringLiteral("KordoUp"));
    writeFile(root + "/PKorNetUp.exe", "old");
    writeFile(root + "/KordoUp/PKorNetUp.exe", "new");
    EXPECT_TRUE(KordoUpdaterFiles::InstallNetUpdaterAtStart(root));
    EXPECT_EQ(readFile(root + "/PKorNetUp.exe"), "new");
    EXPECT_TRUE(QFile::exists(root + "/KordoUp/PKorNetUp.exe"));
}

TEST(UpdaterFiles, ALeftoverBesideTheProgramDoesNotBlockTheUpdate) {
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkdir(QStringLiteral("KordoUp"));
    writeFile(root + "/PKorNetUp.exe", "old");
    writeFile(root + "/KordoUp/PKorNetUp.exe", "new");
    // The execute bit is set on the waiting copy so that the installed file can be checked for it
    // below.
    QFile::setPermissions(root + "/KordoUp/PKorNetUp.exe",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A folder left where an update would once have put its copy.
    QDir(root).mkdir(QStringLiteral("PKorNetUp.exe.part"));
    EXPECT_TRUE(KordoUpdaterFiles::InstallNetUpdaterAtStart(root));
    EXPECT_EQ(readFile(root + "/PKorNetUp.exe"), "new");
    EXPECT_TRUE(QFileInfo(root + "/PKorNetUp.exe").permissions() & QFile::ExeOwner);
    // The exact listing, hidden entries included, proves that the install leaves no temporary file
    // behind.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"KordoUp", "PKorNetUp.exe", "PKorNetUp.exe.part"}));
}
