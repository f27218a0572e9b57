#include "shell/KordoTreeLoader.h"
#include "foundation/CustVars.h"
#include "foundation/KordoVar.h"
#include "foundation/Passwords.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/zip/ZipArchive.h"
#include "shell/KordoTree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::zip::Compression;

QString writeArchive(const QTemporaryDir& dir,
                     const QList<std::tuple<QString, QByteArray, QByteArray>>& entries) {
    platform::zip::ZipWriter w;
    for (const auto& [name, data, password] : entries) {
        w.setPassword(password);
        w.addEntry(name, data, Compression::Deflated);
    }
    const QString path = dir.filePath(QStringLiteral("Data.001"));
    EXPECT_TRUE(w.writeTo(path)) << w.errorString().toStdString();
    return path;
}

class KordoTreeLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
    }
    QTemporaryDir dir;
    platform::ui::ScriptedUi ui;
    const QByteArray key = QByteArray(Passwords::UnZipHtml);
};

} // namespace

TEST_F(KordoTreeLoaderTest, LoadsTreeListsFromTheArchive) {
    const QString path =
        writeArchive(dir, {{QStringLiteral("Kordo.slf"),
                            QStringLiteral("1|1||||1|Раздел\r\n2|3|RQ000001.htm|||2|Документ\r\n"
                                           "1000|1000|1000|1000|1000|1000|1000\r\n1|1||||3|После конца\r\n")
                                .toUtf8(),
                            key},
                           {QStringLiteral("Stv.slf"), QByteArray("9=0\r\n10=1\r\n900=1\r\n"), key},
                           {QStringLiteral("level1.SLF"), QByteArray("0\r\n"), key},
                           {QStringLiteral("Idx1.slf"), QByteArray("0\r\n1\r\n|\r\n"), key}});
    platform::zip::ZipReader zip;
    ASSERT_TRUE(KordoTreeLoader::OpenDataArchive(zip, path));
    KordoTree tree;
    KordoTreeLoader::LoadTreeLists(zip, tree);
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tree.SlHolder.ToQStringList(), (QStringList{QStringLiteral("1|1||||1|Раздел"),
                                                          QStringLiteral("2|3|RQ000001.htm|||2|Документ")}));
    EXPECT_EQ(UGlVar::TreeRec.HolderNoLastRootFolder, 0);
    EXPECT_EQ(CustVars::TNVED10EndNo, 1);
    EXPECT_EQ(KordoVar::MyFolderNo, 1);
    EXPECT_EQ(tree.SlIdx1.Count(), 3);
}

TEST_F(KordoTreeLoaderTest, MissingOrUnreadableEntriesAreReportedAndLeaveListsAlone) {
    const QString path =
        writeArchive(dir, {{QStringLiteral("Kordo.slf"), QByteArray("1|1||||1|A\r\n"), "other password"},
                           {QStringLiteral("Level1.slf"), QByteArray("0\r\nnot a number\r\n"), key}});
    platform::zip::ZipReader zip;
    ASSERT_TRUE(KordoTreeLoader::OpenDataArchive(zip, path));
    KordoTree tree;
    tree.SlIdx1.Add(QStringLiteral("kept"));
    KordoTreeLoader::LoadTreeLists(zip, tree);
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("Файл Kordo.slf не найден!"),
                                              QStringLiteral("Файл Stv.slf не найден!"),
                                              QStringLiteral("Error Set TreeRec.HolderNoLastRootFolder!"),
                                              QStringLiteral("Файл Idx1.slf не найден!")}));
    EXPECT_EQ(tree.SlHolder.Count(), 0);
    EXPECT_EQ(UGlVar::TreeRec.HolderNoLastRootFolder, 9999999);
    EXPECT_EQ(tree.SlIdx1.ToQStringList(), QStringList{QStringLiteral("kept")});

    // The top level of an unreadable holder list is empty, and nothing crashes.
    EXPECT_TRUE(tree.FillSlPaintByHighLevelNode());
    EXPECT_EQ(tree.SlPaint.Count(), 0);
}

TEST_F(KordoTreeLoaderTest, ListsAreReadInTheirEncodings) {
    const QString path =
        writeArchive(dir, {{QStringLiteral("Ansi.slf"), QByteArray("\xc4\xe0\r\n"), key},
                           {QStringLiteral("Utf8.slf"), QByteArray("\xd0\x94\xd0\xb0\r\n"), key}});
    platform::zip::ZipReader zip;
    ASSERT_TRUE(KordoTreeLoader::OpenDataArchive(zip, path));
    TStringList a, u;
    EXPECT_TRUE(KordoTreeLoader::LoadFilesFromZipToSl(zip, QStringLiteral("Ansi.slf"), a));
    EXPECT_TRUE(KordoTreeLoader::LoadFilesFromZipToSlUtf8(zip, QStringLiteral("Utf8.slf"), u));
    EXPECT_EQ(a.ToQStringList(), QStringList{QStringLiteral("Да")});
    EXPECT_EQ(u.ToQStringList(), QStringList{QStringLiteral("Да")});
}
