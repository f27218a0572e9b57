// Document source, generated pages, viewing histories, saving and the word-processor export.

#include "tests/common/AddressSpaceLimit.h"
#include "tests/common/GeneratedPagesForTests.h"
#include "tests/common/Unprivileged.h"
#include "tests/viewer/ViewerTestSupport.h"

#include "foundation/KordoTempFiles.h"
#include "viewer/DocumentSource.h"
#include "viewer/FramePlacement.h"
#include "viewer/ShowHistory.h"
#include "viewer/ShownDocument.h"

#include <QFileInfo>
#include <QStringEncoder>

using viewer::LoadedDocument;

namespace {

// The viewer takes a page's name, its text and whether it came from the network from the page's
// owner, as the owner says them when asked; without an owner, no name is a page's.
TEST(GeneratedPages, PseudoNamesAreExactAndReadTheCurrentText) {
    // The reader is never opened, so the answers below can come from no archive, just from the
    // pages' owner or, for alone, from nothing.
    const platform::zip::ZipReader closed;
    const viewer::DocumentSource src(closed, KordoTest::TestPages());
    const viewer::DocumentSource alone(closed);
    // Names are compared exactly: another letter case or one trailing space makes an ordinary
    // name. A name that looks like a file, ReestrTC_120000.htm, still counts as a page, so the
    // extension decides nothing.
    struct Case {
        const char* name;
        bool pseudo;
        bool fromNetwork;
    } cases[] = {
        {"Pay10InfoString", true, false},
        {"GoodInfoString", true, false},
        {"ReestrTCInfoString", true, true},
        {"ReestrTC_120000.htm", true, true},
        {"OtherInfoString", true, false},
        {"goodinfostring", false, false},
        {"GoodInfoString ", false, false},
        {"RQ000101.htm", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(src.IsStringSourceInsteadFile(name), c.pseudo) << c.name;
        EXPECT_EQ(src.IsNetworkPage(name), c.fromNetwork) << c.name;
        EXPECT_FALSE(alone.IsStringSourceInsteadFile(name)) << c.name;
    }

    // The source was built before these texts were set, and the first page is set again below.
    // Both reads must give the text of the moment, so a source that copied the texts when built
    // would fail here.
    CustVars::Pay20InfoString = "<p>first</p>";
    CustVars::ReestrTCInfoString = "<p>register</p>";
    EXPECT_EQ(src.GetSpecificSourceString("Pay20InfoString"), "<p>first</p>");
    CustVars::Pay20InfoString = "<p>second</p>";
    EXPECT_EQ(src.GetSpecificSourceString("Pay20InfoString"), "<p>second</p>");
    EXPECT_EQ(src.GetSpecificSourceString("ReestrTCInfoString"), "<p>register</p>");
    // An unknown name gives an empty text rather than an error, so a caller that must tell an
    // empty page from no page has to ask IsStringSourceInsteadFile.
    EXPECT_EQ(src.GetSpecificSourceString("pay20infostring"), "");
    EXPECT_EQ(alone.GetSpecificSourceString("Pay20InfoString"), "");
    // The page texts are static and outlive the test, so they are reset to keep them from reaching
    // the tests that run later.
    CustVars::ResetForTests();
}

// An item is a name with an optional "=position". Spaces around both parts are dropped, and a
// position that is not a number reads as 0. "a=b=3" is cut at the first "=": the name is "a", and
// the rest, "b=3", is no number, so the position is 0. An anchor stays in the name and is also
// returned alone, with its "#".
TEST(ShowHistoryItems, NamePositionAndAnchor) {
    struct Case {
        const char* item;
        const char* name;
        int pos;
        const char* anchor;
    } cases[] = {
        {"RQ000101.htm", "RQ000101.htm", 0, ""},
        {"RQ000101.htm=250", "RQ000101.htm", 250, ""},
        {" RQ000101.htm = 17 ", "RQ000101.htm", 17, ""},
        {"RQ000101.htm=abc", "RQ000101.htm", 0, ""},
        {"RQ000102.htm#гл2", "RQ000102.htm#гл2", 0, "#гл2"},
        {"#ст1", "#ст1", 0, "#ст1"},
        {"a=b=3", "a", 0, ""},
    };
    for (const Case& c : cases) {
        const QString item = QString::fromUtf8(c.item);
        EXPECT_EQ(viewer::GetFileNameFromShowHistoryItems(item), QString::fromUtf8(c.name)) << c.item;
        EXPECT_EQ(viewer::GetSrcPosFromShowHistoryItems(item), c.pos) << c.item;
        EXPECT_EQ(viewer::GetInRefNameFromShowHistoryItems(item), QString::fromUtf8(c.anchor)) << c.item;
    }
}

TEST(ShowHistoryList, AppendsOnlyAndClearKeepsTheShownDocument) {
    // The history works on the caller's list and index, which the test reads directly after each
    // call. They are declared first so that they outlive the history.
    TStringList items;
    int index = 0;
    viewer::ShowHistory h(items, index);
    EXPECT_FALSE(h.CanBack());
    EXPECT_FALSE(h.CanClear());
    h.Append("A");
    // The same name with a position is an item of its own, stored as "A=120", so going back can
    // return to a place within one document.
    h.AppendPosition("A", 120);
    h.AppendPosition("", 5); // no name, no item
    // A ready-made item is stored as given, "=0" included.
    h.Append("B=0");
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(index, 2);
    // The index goes from 2 to 1 and then to 0, where CanBack turns false. The items passed over
    // stay in the list, which is why CanNext is true.
    EXPECT_EQ(h.Back(), "A=120");
    EXPECT_EQ(h.Back(), "A");
    EXPECT_FALSE(h.CanBack());
    EXPECT_TRUE(h.CanNext());
    h.Append("C"); // after Back, new items go to the end and nothing is dropped
    EXPECT_EQ(items.Text(), QStringLiteral("A\r\nA=120\r\nB=0\r\nC\r\n"));
    // The index jumps from 0 to the new last item, so the next Back would lead to "B=0" and not to
    // the "A" that was shown before the append.
    EXPECT_EQ(index, 3);
    h.Clear("C");
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(items[0], "C");
    EXPECT_EQ(index, 0);
    // With no shown document there is nothing to keep, and the list ends up empty.
    h.Clear("");
    EXPECT_EQ(items.Count(), 0);
}

TEST(TextSearchHistory, NoDuplicatesIgnoringLetterCase) {
    TStringList l;
    viewer::AddToTextSearchHistory(l, "Товар");
    viewer::AddToTextSearchHistory(l, "товар");
    viewer::AddToTextSearchHistory(l, "ТОВАР");
    viewer::AddToTextSearchHistory(l, "декларант");
    // The first spelling stays; the two later ones are neither added nor put in its place.
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l[0], "Товар");
    // The message's "a" letters are Latin.
    EXPECT_EQ(viewer::NotFoundMessage("xyz").toUtf8(), QByteArray("Строк") + "a \"xyz\" не найден" + "a!");
}

// Each new window goes 30 to the right and 30 down from the last one. Left and Top wrap to 0
// separately, once they come within 25 of the screen's edge: 1000 + 30 = 1030 is past 999, while
// Top still moves from 50 to 80. Sizes below 100 are raised to 100, as 20 and 30 are in the last
// case.
TEST(FramePlacement, CascadesAndWrapsWithinTheScreen) {
    struct Case {
        ptAppFun::TFormPlace last;
        ptAppFun::TFormPlace next;
    } cases[] = {
        {{100, 50, 400, 600}, {130, 80, 400, 600}},
        {{1000, 50, 400, 600}, {0, 80, 400, 600}},  // Left 1030 >= 1024 - 25
        {{100, 720, 400, 600}, {130, 0, 400, 600}}, // Top 750 >= 768 - 25
        {{0, 0, 20, 30}, {30, 30, 100, 100}},
    };
    for (const Case& c : cases) {
        const ptAppFun::TFormPlace p = viewer::NextFramePlace(c.last, 1024, 768);
        EXPECT_EQ(p.Left, c.next.Left);
        EXPECT_EQ(p.Top, c.next.Top);
        EXPECT_EQ(p.Height, c.next.Height);
        EXPECT_EQ(p.Width, c.next.Width);
    }
}

// Adds nothing to its base; it gives the tests below a suite name of their own.
class DocumentSourceTest : public DemoArchiveTest {};

TEST_F(DocumentSourceTest, ExtractsByAnyLetterCaseAndEmptiesTheBufferOnFailure) {
    viewer::DocumentSource src(zip);
    ASSERT_TRUE(src.UnzipNodeFile("rq000101.htm"));
    EXPECT_EQ(src.ExtractResult(), 1);
    EXPECT_EQ(src.ZipStream(), entry("RQ000101.htm"));
    EXPECT_FALSE(src.ZipStream().isEmpty());
    EXPECT_EQ(src.ExtractedDocument().kind, LoadedDocument::Kind::Archive);
    EXPECT_EQ(src.ExtractedDocument().bytes, entry("RQ000101.htm"));
    EXPECT_FALSE(src.UnzipNodeFile("RQ999999.htm"));
    // A failed extraction must not leave the previous document's bytes behind, or they would pass
    // for the document just asked for.
    EXPECT_TRUE(src.ZipStream().isEmpty());
    // The buffer's document is the page saying it is missing, also after an image was read.
    ASSERT_FALSE(src.ImageBytes("img/scheme.png").isEmpty());
    const LoadedDocument d = src.ExtractedDocument();
    EXPECT_EQ(d.kind, LoadedDocument::Kind::Missing);
    EXPECT_TRUE(d.text.contains("<p>Файл RQ999999.htm не найден!</p>")) << d.text.toStdString();
}

TEST_F(DocumentSourceTest, ImagesAreLookedUpWithBackslashesAndMissingOnesAreEmpty) {
    viewer::DocumentSource src(zip);
    src.UnzipNodeFile("RQ000104.htm");
    // A copy that keeps its value whatever later happens to the source's buffer, so the comparison
    // at the end means something.
    const QByteArray before = src.ZipStream();
    const QByteArray png = src.ImageBytes("img/scheme.png");
    ASSERT_FALSE(png.isEmpty());
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_TRUE(src.ImageBytes("img/none.png").isEmpty());
    EXPECT_EQ(src.ZipStream(), before); // images leave the shared buffer alone
}

TEST_F(DocumentSourceTest, HistoryNamesResolveToPagesFilesOrArchiveEntries) {
    viewer::DocumentSource src(zip, KordoTest::TestPages());
    // The three kinds of name are tried in turn: a generated page, a file on disk by its full
    // path, then an archive entry.
    CustVars::GoodInfoString = "<p>card</p>";
    LoadedDocument d = src.ResolveHistoryName("GoodInfoString");
    EXPECT_EQ(d.kind, LoadedDocument::Kind::Generated);
    EXPECT_EQ(d.text, "<p>card</p>");

    const QString file = home.path() + "/page.htm";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>disk</p>");
    // Closing flushes the written bytes; until then the source could find the file empty.
    f.close();
    d = src.ResolveHistoryName(file);
    EXPECT_EQ(d.kind, LoadedDocument::Kind::File);
    EXPECT_EQ(d.bytes, "<p>disk</p>");

    d = src.ResolveHistoryName("RQ000102.htm");
    EXPECT_EQ(d.kind, LoadedDocument::Kind::Archive);
    EXPECT_EQ(d.bytes, entry("RQ000102.htm"));

    // A name the archive lacks is the page that says so.
    d = src.ResolveHistoryName("RQ999999.htm");
    EXPECT_EQ(d.kind, LoadedDocument::Kind::Missing);
    EXPECT_EQ(d.text, viewer::MissingDocumentPage("RQ999999.htm"));
    // A missing document is still a page to show, so it does not count as failed. That is kept for
    // a file that is there but cannot be read.
    EXPECT_FALSE(d.failed());

    // The extra windows know no generated pages and keep the shared buffer.
    src.UnzipNodeFile("RQ000101.htm");
    // The same name gave the generated page above, and the source still has its pages, so the
    // difference lies in the method called.
    d = src.ResolveFrameHistoryName("GoodInfoString");
    EXPECT_EQ(d.kind, LoadedDocument::Kind::Missing);
    EXPECT_EQ(d.text, viewer::MissingDocumentPage("GoodInfoString"));
    d = src.ResolveFrameHistoryName("RQ000103.htm");
    EXPECT_EQ(d.bytes, entry("RQ000103.htm"));
    // ResolveFrameHistoryName returned RQ000103.htm in its own bytes; the shared buffer still
    // holds the document extracted before it.
    EXPECT_EQ(src.ZipStream(), entry("RQ000101.htm"));
}

TEST_F(DocumentSourceTest, HistoryFileThatCannotBeReadFailsInsteadOfFallingBackToTheArchive) {
    viewer::DocumentSource src(zip);
    // A file larger than any document may be; sparse, so nothing is written.
    const QString big = home.path() + "/RQ000102.htm";
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over the limit. The file bears the name of a real archive entry, so a fallback to
    // the archive would find a document and show up as a wrong success.
    ASSERT_TRUE(f.resize(viewer::kMaxHistoryFileBytes + 1));
    f.close();
    src.UnzipNodeFile("RQ000101.htm");
    for (const LoadedDocument& d : {src.ResolveHistoryName(big), src.ResolveFrameHistoryName(big)}) {
        EXPECT_TRUE(d.failed());
        EXPECT_TRUE(d.bytes.isEmpty());
    }
    EXPECT_EQ(src.ZipStream(), entry("RQ000101.htm")); // the shared buffer is left alone
    // The bare name, without the folder, still leads to the archive entry: the failure belongs to
    // the path and not to the name.
    EXPECT_FALSE(src.ResolveHistoryName("RQ000102.htm").failed());
}

TEST_F(DocumentSourceTest, ASmallHistoryFileIsReadWithoutReservingTheWholeLimit) {
    viewer::DocumentSource src(zip);
    const QString path = home.path() + "/RQ000102.htm";
    ASSERT_TRUE(KordoTest::writeFile(path, QByteArray("<p>x</p>")));
    // Keeps the test meaningful: the read gets a budget of 24 MiB, so a buffer of the full limit,
    // over 32 MiB, could not be had. With a limit below the budget, reserving it all would go
    // unnoticed.
    ASSERT_GT(viewer::kMaxHistoryFileBytes, 32LL << 20);
    EXPECT_EQ(KordoTest::RunWithAddressSpaceBudget(24LL << 20,
                                                   [&] {
                                                       const LoadedDocument d = src.ResolveHistoryName(path);
                                                       return !d.failed() && d.bytes == "<p>x</p>";
                                                   }),
              0);
}

TEST_F(DocumentSourceTest, SaveWritesTheShownDocumentAsItIs) {
    const QByteArray stored = entry("RQ000101.htm");
    // Without a line break in the document, a save that translated line ends would pass unseen.
    ASSERT_TRUE(stored.contains('\n'));
    const QString path = home.path() + "/saved.htm";
    ASSERT_TRUE(viewer::SaveShownDocument({"RQ000101.htm", LoadedDocument::Kind::Archive, stored, {}}, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stored);
    f.close();

    // A generated page is saved from its text, as UTF-8 with a byte order mark, while an archive
    // document is saved from its bytes unchanged. Saving to the same path replaces the earlier,
    // different content completely.
    ASSERT_TRUE(viewer::SaveShownDocument(
        {"Pay29InfoString", LoadedDocument::Kind::Generated, {}, "<p>НДС</p>\r\n<p>2</p>"}, path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("<p>НДС</p>\r\n<p>2</p>").toUtf8());
    f.close();

    // The folders on the way are not created; the save fails instead.
    EXPECT_FALSE(viewer::SaveShownDocument({}, home.path() + "/no/such/folder/x.htm"));

    // A file the user may not write: the message names it and says why in Russian, then gives the
    // system's own text.
    QString error;
    {
        // Root may write a file whatever its permission bits say, so the refusal can be tested
        // only as an ordinary user.
        const KordoTest::AsUnprivilegedUser user({home.path()});
        ASSERT_TRUE(user.ok());
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
        EXPECT_FALSE(viewer::SaveShownDocument({"RQ000101.htm", LoadedDocument::Kind::Archive, stored, {}},
                                               path, &error));
    }
    EXPECT_TRUE(error.startsWith("Не удалось записать файл " + path +
                                 "\r\nПричина: нет прав доступа.\r\n"
                                 "Сообщение системы: "))
        << error.toStdString();
    EXPECT_TRUE(error.contains("not writable")) << error.toStdString();
}

TEST_F(DocumentSourceTest, ExportFilesGoToThePrivateTemporaryFolderUnderFreshNames) {
    CustVars::Pay20InfoString = "<p>пошлина</p>";
    // The document is passed with an empty text, yet the exported page holds the current one: it
    // is fetched by name from the pages given as the second argument.
    const QString page = viewer::WriteMainExportFile(
        {"Pay20InfoString", LoadedDocument::Kind::Generated, {}, {}}, KordoTest::TestPages());
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(QFileInfo(page).fileName(), "Pay20InfoString.htm");
    EXPECT_EQ(QFileInfo(page).absolutePath(), QFileInfo(KordoTempFiles::Folder()).absoluteFilePath());
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<HTML>\r\n<BODY>\r\n<META")) << bytes.left(40).constData();
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains("<p>пошлина</p>\r\n</BODY>\r\n</HTML>"));

    const viewer::ShownDocument doc{"RQ000101.htm", LoadedDocument::Kind::Archive, entry("RQ000101.htm"), {}};
    const QString a = viewer::WriteMainExportFile(doc);
    const QString b = viewer::WriteMainExportFile(doc);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    // Two exports of one archive document get different files, so a later export does not
    // overwrite one that may still be open in the word processor.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(".html"));
    EXPECT_FALSE(a.startsWith(home.path()));
    QFile fa(a);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    const QByteArray exported = fa.readAll();
    EXPECT_FALSE(exported.contains('\n'));
    EXPECT_TRUE(exported.contains("windows-1251"));

    // Words on either side of a line break stay apart in both kinds of export.
    QStringEncoder cp1251("windows-1251");
    // The text has all three kinds of line break: CR LF, LF and CR. Each becomes one space, the CR
    // LF pair too, so "Статья", "1", "и" and "пункт" end up with single spaces between them.
    // Deleting the breaks would join the words, and replacing CR and LF separately would leave two
    // spaces after the first.
    const QByteArray lines =
        cp1251(QStringLiteral("<html><head></head><body><p>Статья\r\n1\nи\rпункт</p></body></html>"));
    for (const QString& path :
         {viewer::WriteMainExportFile({"RQ000900.htm", LoadedDocument::Kind::Archive, lines, {}}),
          viewer::WriteFrameExportFile({"RQ000900.htm", LoadedDocument::Kind::Archive, lines, {}})}) {
        QFile fl(path);
        ASSERT_TRUE(fl.open(QIODevice::ReadOnly)) << qPrintable(path);
        EXPECT_TRUE(fl.readAll().contains(QByteArray(cp1251(QStringLiteral("<p>Статья 1 и пункт</p>")))))
            << qPrintable(path);
    }

    const QString framed = viewer::WriteFrameExportFile(doc);
    QFile ff(framed);
    ASSERT_TRUE(ff.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ff.readAll().contains('\n'));
    // Removes the exported files, which lie outside the test's own home folder and so would not go
    // away with it.
    EXPECT_TRUE(KordoTempFiles::RemoveAll());
    EXPECT_FALSE(QFile::exists(a));
    CustVars::ResetForTests();
}

} // namespace
