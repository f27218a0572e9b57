// The archive extraction tool: copies by name, never outside the
// target folder and never over an existing file.

#include "tests/viewer/ViewerTestSupport.h"

#include "tests/common/KilledWhileWriting.h"
#include "viewer/CopiFile.h"

namespace {

TEST_F(CopiFileTest, CopyByNameReportsEachOutcome) {
    EXPECT_EQ(CopiFile::CopyEntry(zip, "  rq000101.htm ", target), CopiFile::kDone);
    EXPECT_EQ(fileBytes(target + "/rq000101.htm"), entry("RQ000101.htm"));
    EXPECT_EQ(CopiFile::CopyEntry(zip, "rq000101.htm", target), CopiFile::kAlreadyThere);
    EXPECT_EQ(fileBytes(target + "/rq000101.htm"), entry("RQ000101.htm"));
    EXPECT_EQ(CopiFile::CopyEntry(zip, "RQ999999.htm", target), CopiFile::kNotInArchive);
    EXPECT_EQ(CopiFile::CopyEntry(zip, "   ", target), CopiFile::kNoFileName);
    // A folder that is not there, or none at all, is refused.
    EXPECT_EQ(CopiFile::CopyEntry(zip, "RQ000102.htm", home.path() + "/missing"), CopiFile::kFailed);
    EXPECT_EQ(CopiFile::CopyEntry(zip, "RQ000102.htm", ""), CopiFile::kFailed);
    EXPECT_EQ(filesUnderHome(), QStringList{"File/rq000101.htm"});
}

using CopiFileDeathTest = CopiFileTest;

TEST_F(CopiFileDeathTest, AnExtractionCutShortLeavesNoPartOfTheFile) {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_GT(entry("RQ000101.htm").size(), 100);
    EXPECT_EXIT(
        {
            KordoTest::dieOnWritesBeyond(100);
            CopiFile::CopyEntry(zip, "RQ000101.htm", target);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_FALSE(QFileInfo::exists(target + "/RQ000101.htm"));
    // The next try copies it whole.
    EXPECT_EQ(CopiFile::CopyEntry(zip, "RQ000101.htm", target), CopiFile::kDone);
    EXPECT_EQ(fileBytes(target + "/RQ000101.htm"), entry("RQ000101.htm"));
}

TEST_F(CopiFileTest, NamesThatLeaveTheFolderWriteNothing) {
    const char* names[] = {"..\\RQ000101.htm",   "../RQ000101.htm",         "/tmp/RQ000101.htm",
                           "\\RQ000101.htm",     "a\\..\\..\\RQ000101.htm", "C:\\RQ000101.htm",
                           "sub\\\\RQ000101.htm"};
    for (const char* n : names)
        EXPECT_EQ(CopiFile::CopyEntry(zip, QString::fromUtf8(n), target), CopiFile::kFailed) << n;
    EXPECT_TRUE(filesUnderHome().isEmpty());
    // A subfolder inside the target is fine, with "\" read as "/".
    EXPECT_EQ(CopiFile::CopyEntry(zip, "img\\scheme.png", target), CopiFile::kDone);
    EXPECT_EQ(filesUnderHome(), QStringList{"File/img/scheme.png"});
}

} // namespace
