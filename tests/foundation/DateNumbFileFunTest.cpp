/*
 * Exercises the date, number and file helpers, mostly through tables of inputs and expected
 * results. The date tests install a ScriptedUi with a fixed time first, because the helpers take
 * the current moment from it. Each test that touches the disk works in its own temporary folder
 * and compares the bytes or names left there, so a return value is backed by what really happened
 * to the files.
 */
#include "foundation/SysUtils.h"
#include "foundation/ptDateFun.h"
#include "foundation/ptFileFun.h"
#include "foundation/ptNumbFun.h"

#include "platform/ui/ScriptedUi.h"
#include "tests/common/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Opening for writing empties an existing file. A short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so this alone cannot tell a missing file from an
// empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(DateFun, ConversionsFallBackToToday) {
    // Has to outlive the calls below: the expected fallback is this scripted day, not the day of
    // the test run.
    platform::ui::ScriptedUi ui(QDateTime(QDate(2026, 1, 17), QTime(9, 5, 7)));
    const TDateTime today = SysUtils::EncodeDate(2026, 1, 17);
    const TDateTime feb1 = SysUtils::EncodeDate(2003, 2, 1);
    struct Case {
        QString text;
        bool valid;
        TDateTime orNow, strToDate;
    } cases[] = {
        {"01.02.2003", true, feb1, feb1},
        {"1.2.03", true, feb1, feb1},
        {"  01.02.2003  ", true, feb1, feb1},
        {"\t01.02.2003\r\n", false, feb1, today}, // only the trimming variant survives control characters
        {"", false, today, today},
        {"31.02.2003", false, today, today},
        {"01.02.2003г", false, today, today},
        {"01.01.2100", true, SysUtils::EncodeDate(2100, 1, 1), SysUtils::EncodeDate(2100, 1, 1)},
    };
    for (const auto& c : cases) {
        // The three functions differ on the row with a tab and a line end: it is not valid,
        // StrToDateOrNow still reads 1 February 2003, and ptStrToDate falls back to today.
        EXPECT_EQ(ptDateFun::IsStrDateValid(c.text), c.valid) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(ptDateFun::StrToDateOrNow(c.text), c.orNow) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(ptDateFun::ptStrToDate(c.text), c.strToDate) << c.text.toStdString();
    }
    // The fraction is the time of day, here 21:36, and must not carry into another day or year.
    EXPECT_EQ(ptDateFun::GetYear(feb1 + 0.9), 2003);
    EXPECT_EQ(ptDateFun::GetYear(SysUtils::EncodeDate(1899, 12, 31)), 1899);
}

TEST(DateFun, TimeToFileNameKeepsTheDigitsOfTheClock) {
    platform::ui::ScriptedUi ui(QDateTime(QDate(2026, 1, 17), QTime(9, 5, 7)));
    EXPECT_EQ(ptDateFun::TimeToFileName(), "090507");
    ui.setNow(QDateTime(QDate(2020, 5, 1), QTime(23, 59, 0)));
    // The argument is midnight of another date, yet the result is 23:59:00: the digits come from
    // the scripted clock.
    EXPECT_EQ(ptDateFun::TimeToFileName(SysUtils::EncodeDate(1999, 1, 1)), "235900");
}

// The nudge is added upwards whatever the sign, so ties are not symmetric: 0.125 gives 0.13 but
// -0.125 gives -0.12, and 2.5 gives 3 but -2.5 gives -2. It also lifts 2.675, which is stored
// slightly below the tie, to 2.68. A negative digit count does not round to tens: 7.46 with -1
// gives 7.
TEST(NumbFun, RoundToAddsTheSmallNudgeBeforeTiesToEven) {
    struct Case {
        long double x;
        long long n;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68}, {-2.675, 2, -2.67}, {0.125, 2, 0.13},   {-0.125, 2, -0.12},
        {1.005, 2, 1.01}, {0.0, 2, 0.0},      {2.5, 0, 3.0},      {-2.5, 0, -2.0},
        {3.5, 0, 4.0},    {7.46, -1, 7.0},    {1.0005, 3, 1.001}, {123456789.125, 2, 123456789.13},
        {0.004, 2, 0.0},  {99.999, 2, 100.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<double>(ptNumbFun::RoundTo_(c.x, c.n)), c.expected)
            << static_cast<double>(c.x) << " n=" << c.n;
    EXPECT_EQ(ptNumbFun::RoundTo2_(2.675), 2.68);
    EXPECT_EQ(ptNumbFun::RoundTo2_(-2.675), -2.67);
    EXPECT_EQ(ptNumbFun::RoundTo2_(0.125), 0.13);
    EXPECT_EQ(ptNumbFun::RoundTo3_(0.0125), 0.013);
    EXPECT_EQ(ptNumbFun::RoundTo3_(0.0), 0.0);

    // Zero counts as positive, so the result is never 0 in these cases.
    EXPECT_EQ(ptNumbFun::GetSignNumber(0.0), 1);
    EXPECT_EQ(ptNumbFun::GetSignNumber(5.5), 1);
    EXPECT_EQ(ptNumbFun::GetSignNumber(-0.001), -1);
}

// The first dot ends the name, not the last one, as "a.b.htm" shows. Folders are dropped from the
// paths without a dot, while the path with a dot in a folder name is cut there and keeps its
// beginning.
TEST(FileFun, FileNameWithoutExtension) {
    struct Case {
        QString path, name;
    } cases[] = {
        {"a.b.htm", "a"},
        {"RQ1.htm", "RQ1"},
        {"C:\\Kordo\\Data", "Data"},
        {"/home/u/Data", "Data"},
        {"C:\\my.dir\\x.htm", "C:\\my"},
        {".hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ptFileFun::GetFileNameWOExternal(c.path), c.name) << c.path.toStdString();
}

TEST(FileFun, StringToFileWritesWindows1251) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("out.htm");
    // The old content is longer than the new text, so any of it left behind would show in the
    // comparison.
    ASSERT_TRUE(writeFile(path, QByteArray(100, 'z')));

    // Six characters make six bytes in Windows-1251; UTF-8 would need 11.
    EXPECT_EQ(ptFileFun::StringToFile(QString::fromUtf8("Код\r\n№"), path), 6);
    EXPECT_EQ(readFile(path), QByteArray("\xCA\xEE\xE4\r\n\xB9"));

    EXPECT_EQ(ptFileFun::StringToFile("", path), 0);
    EXPECT_EQ(readFile(path), QByteArray("\xCA\xEE\xE4\r\n\xB9")); // left alone

    // A failed write returns 0 just as an empty text does, so callers cannot tell the two apart by
    // the result.
    EXPECT_EQ(ptFileFun::StringToFile("x", dir.filePath("missing/out.htm")), 0);
}

TEST(FileFun, RandomFileNameIsOneToFiveDigits) {
    // The name is random, so many draws are checked against the bounds. Passing does not show that
    // the bounds themselves occur.
    for (int i = 0; i < 500; ++i) {
        const QString name = ptFileFun::GetRandomFileName();
        ASSERT_GE(name.size(), 1);
        ASSERT_LE(name.size(), 5);
        bool ok = false;
        const int v = name.toInt(&ok);
        ASSERT_TRUE(ok) << name.toStdString();
        ASSERT_LE(v, 99998);
        ASSERT_EQ(QString::number(v), name); // no leading zeros
    }
}

TEST(FileFun, DeleteFilesByMaskDeletesMatchingFilesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    for (const char* name : {"a.htm", "UPPER.HTM", ".hidden.htm", "b.html", "keep.txt", "x.htm.bak"})
        ASSERT_TRUE(writeFile(d.filePath(name), "x"));
    // A folder whose name fits the mask must survive together with the matching file inside it.
    ASSERT_TRUE(d.mkdir("sub.htm"));
    ASSERT_TRUE(writeFile(d.filePath("sub.htm/inner.htm"), "x"));

    const QString before = QDir::currentPath();
    // The three are a.htm, UPPER.HTM and .hidden.htm: case is ignored and hidden files count, but
    // the mask must fit the whole name, which spares b.html and x.htm.bak.
    EXPECT_EQ(ptFileFun::DeleteFilesByMask(dir.path() + "/", "*.htm"), 3);
    EXPECT_EQ(QDir::currentPath(), before);

    QStringList left = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, QStringList({"b.html", "keep.txt", "sub.htm", "x.htm.bak"}));
    EXPECT_TRUE(QFile::exists(d.filePath("sub.htm/inner.htm")));

    // Either folder ending, and a second pass finds nothing more.
    EXPECT_EQ(ptFileFun::DeleteFilesByMask(dir.path() + "\\", "*.html"), 1);
    EXPECT_EQ(ptFileFun::DeleteFilesByMask(dir.path(), "*.html"), 0);
    EXPECT_EQ(ptFileFun::DeleteFilesByMask(dir.filePath("absent"), "*"), 0);
    // An empty mask matches nothing; it does not stand for all files.
    EXPECT_EQ(ptFileFun::DeleteFilesByMask(dir.path(), ""), 0);
    EXPECT_EQ(ptFileFun::DeleteFilesByMask(dir.path(), "*"), 2); // keep.txt, x.htm.bak; sub.htm stays
    EXPECT_TRUE(QFileInfo(d.filePath("sub.htm")).isDir());
}

TEST(FileFun, DeleteFilesByMaskSkipsFilesThatCannotBeDeleted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkdir("locked"));
    ASSERT_TRUE(writeFile(d.filePath("locked/a.htm"), "x"));
    ASSERT_TRUE(writeFile(d.filePath("locked/b.htm"), "x"));
    {
        // Root is not held back by folder permissions, so the refusal below can only be seen as an
        // ordinary user. The block ends that before the permissions are restored.
        const KordoTest::AsUnprivilegedUser user({dir.path()});
        ASSERT_TRUE(user.ok());
        // Deleting a file needs write permission on its folder. Without it the files can still be
        // listed and matched, but they are skipped and not counted.
        QFile::setPermissions(d.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(ptFileFun::DeleteFilesByMask(d.filePath("locked"), "*.htm"), 0);
    }
    QFile::setPermissions(d.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The same call now removes both, which shows that the earlier 0 came from the permissions and
    // not from the mask.
    EXPECT_EQ(ptFileFun::DeleteFilesByMask(d.filePath("locked"), "*.htm"), 2);
}

TEST(FileFun, NewFilesAndReplacementsGoThroughATemporaryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    // Unlike readFile, this tells a missing file from an empty one.
    auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    QString error;
    EXPECT_TRUE(ptFileFun::WriteNewFile(d.filePath("new.htm"), "first", &error)) << error.toStdString();
    EXPECT_EQ(bytesOf(d.filePath("new.htm")), "first");
    // An existing file is never replaced.
    EXPECT_FALSE(ptFileFun::WriteNewFile(d.filePath("new.htm"), "second", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytesOf(d.filePath("new.htm")), "first");
    EXPECT_FALSE(ptFileFun::WriteNewFile(d.filePath("absent/new.htm"), "x", &error));
    // The temporary file is made beside the target, so a missing folder already fails at that
    // step. Only the beginning is compared, since the system's own message follows.
    EXPECT_TRUE(error.startsWith("Не удалось создать временный файл рядом с файлом " +
                                 d.filePath("absent/new.htm") +
                                 "\r\nПричина: нет такого файла или папки.\r\nСообщение системы: "))
        << error.toStdString();

    ASSERT_TRUE(writeFile(d.filePath("tool"), "new tool"));
    QFile::setPermissions(d.filePath("tool"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(writeFile(d.filePath("installed"), "old tool"));
    EXPECT_TRUE(ptFileFun::CopyFileOver(d.filePath("tool"), d.filePath("installed"), &error))
        << error.toStdString();
    EXPECT_EQ(bytesOf(d.filePath("installed")), "new tool");
    // The old file was created without the execute permission, so it must have come from the
    // source along with the bytes.
    EXPECT_TRUE(QFileInfo(d.filePath("installed")).permissions() & QFile::ExeOwner);
    // A missing source must fail before the existing target is touched.
    EXPECT_FALSE(ptFileFun::CopyFileOver(d.filePath("absent"), d.filePath("installed"), &error));
    EXPECT_EQ(bytesOf(d.filePath("installed")), "new tool");
    // No temporary file stays behind.
    EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden), QStringList({"installed", "new.htm", "tool"}));
}
