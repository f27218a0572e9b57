// Saving a calculation as the disk sees it. This program defines fsync and rename itself, in front
// of the system's: each call is recorded and passed on, or fsync fails as a full disk makes it
// fail. Privileges play no part, so the tests run the same for root.

#include "calculator/CalcSaved.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/common/QStringPrinter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

struct TCall {
    std::string what; // "fsync" or "rename"
    std::string path; // the file synced, or the name renamed from
    std::string to;   // rename: the new name
};

std::vector<TCall> calls;
int failSyncWith = 0; // not 0: fsync fails with this error number

std::string pathOfFd(int fd) {
    char buf[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

} // namespace

extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fsync"));
    calls.push_back({"fsync", pathOfFd(fd), {}});
    if (failSyncWith) {
        errno = failSyncWith;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) __THROW {
    using Fn = int (*)(const char*, const char*);
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "rename"));
    calls.push_back({"rename", from, to});
    return real(from, to);
}

using namespace Qt::StringLiterals;

namespace {

class CalcSavedDisk : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        failSyncWith = 0;
        dir = QFileInfo(tmp.path()).canonicalFilePath();
        in.edKntName = u"Поставка 1"_s;
        in.edG45 = u"10000"_s;
    }
    void TearDown() override { failSyncWith = 0; }

    std::vector<TCall> callsUnder() const {
        std::vector<TCall> out;
        for (const TCall& c : calls)
            if (QString::fromStdString(c.path).startsWith(dir))
                out.push_back(c);
        return out;
    }

    QTemporaryDir tmp;
    QString dir;
    CalcInput::TCalcInput in = CalcInput::NewCalcInput();
    platform::ui::ScriptedUi ui;
};

} // namespace

// The archive is on the disk before it takes the saved calculation's name, and the folder's new
// entry after.
TEST_F(CalcSavedDisk, TheFileIsSyncedBeforeTheRename) {
    ASSERT_TRUE(CalcSaved::SaveCalc(in, dir));
    const std::string target = (dir + u"/Поставка 1.zip"_s).toStdString();
    const std::vector<TCall> seen = callsUnder();
    size_t rename = seen.size();
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].what == "rename" && seen[i].to == target)
            rename = i;
    ASSERT_LT(rename, seen.size()) << "no rename to the saved calculation's name";
    const std::string temp = seen[rename].path;
    bool syncedBefore = false;
    for (size_t i = 0; i < rename; ++i)
        syncedBefore = syncedBefore || (seen[i].what == "fsync" && seen[i].path == temp);
    EXPECT_TRUE(syncedBefore) << temp;
    bool folderAfter = false;
    for (size_t i = rename + 1; i < seen.size(); ++i)
        folderAfter = folderAfter || (seen[i].what == "fsync" && seen[i].path == dir.toStdString());
    EXPECT_TRUE(folderAfter);
    EXPECT_TRUE(ui.shown.empty());
}

// A full disk and a read-only one are named as such, not taken for missing rights; nothing is left
// behind, and an earlier save of the name stays.
TEST_F(CalcSavedDisk, AFullOrReadOnlyDiskIsNamedAsSuch) {
    ASSERT_TRUE(CalcSaved::SaveCalc(in, dir));
    const QString target = dir + u"/Поставка 1.zip"_s;
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    const struct {
        int error;
        QString message;
    } cases[] = {
        {ENOSPC, u"На диске нет свободного места для файла "_s + target},
        {EROFS, u"Диск доступен только для чтения: файл "_s + target + u" не может быть записан."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        ui.clear();
        failSyncWith = c.error;
        in.edG45 = u"20000"_s;
        EXPECT_FALSE(CalcSaved::SaveCalc(in, dir));
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{u"Произошла ошибка при попытке сохранения расчета!\r\n"_s + c.message +
                              u"\r\n"_s + QString::fromLocal8Bit(std::strerror(c.error))});
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{u"Поставка 1.zip"_s});
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), before);
        earlier.close();
    }
}

// Temporary files of a save killed before its rename go at the next save into the folder, once
// they are a minute old; a younger one may be another save's at work.
TEST_F(CalcSavedDisk, LeftoversOfAKilledSaveAreRemovedAtTheNextSave) {
    const auto make = [&](const QString& name, int secondsAgo) {
        QFile f(dir + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                  QFileDevice::FileModificationTime));
    };
    make(u".kordo-zip-3k9x1"_s, 120);
    make(u".kordo-zip-3k9x1.AbCdEf"_s, 3600); // the writer's own temporary file
    make(u".kordo-zip-7qq0z"_s, 5);
    make(u".hidden-note"_s, 3600);
    make(u"kordo-zip-note"_s, 3600);
    ASSERT_TRUE(CalcSaved::SaveCalc(in, dir));
    QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{u".hidden-note"_s, u".kordo-zip-7qq0z"_s, u"kordo-zip-note"_s,
                                 u"Поставка 1.zip"_s}));
    EXPECT_TRUE(ui.shown.empty());
}
