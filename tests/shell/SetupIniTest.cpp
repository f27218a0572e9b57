// The settings file "Setup.ini": defaults, round trip, damaged values, the update mode and the
// keys and sections that the program does not know.

#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "foundation/UGlVarEnv.h"
#include "platform/ini/IniFile.h"
#include "shell/UIniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

// Each test gets its own temporary folder and settings reset on both sides of it, because loading
// writes into the static fields of UGlVar and would otherwise carry one test's values into the
// next. A test writes a file, loads it, and then looks in two places: UGlVar for the settings and
// the returned place for the main window, which travels by argument and not through the globals.
class SetupIni : public ::testing::Test {
protected:
    void SetUp() override {
        UGlVar::ResetForTests();
        file = dir.path() + "/Setup.ini";
    }
    void TearDown() override { UGlVar::ResetForTests(); }

    // The text is parsed and saved by IniFile, so the program reads a file in the form IniFile
    // writes. The assertion leaves only this helper: when the save fails, the calling test is
    // marked as failed but runs on.
    void writeSetup(const QString& text) {
        platform::ini::IniFile ini;
        ini.fromText(text);
        ASSERT_TRUE(ini.saveAs(file));
    }
    // The place goes in as the defaults and comes out with what the file gave, in the order width,
    // height, top, left. With KordoLeft=12 and an unreadable KordoTop, the caller gets Left 12 and
    // keeps Top 286.
    UIniFile::TMainFormPlace load(UIniFile::TMainFormPlace place = {920, 560, 286, 604}) {
        UIniFile::LoadVarsFromIniFile(file, place);
        return place;
    }

    // Removed with the fixture object, so no file outlives its test.
    QTemporaryDir dir;
    QString file;
};

} // namespace

// Nothing has been written to the path yet, so every value here must come from the loader or from
// the place passed in. The other tests rely on these numbers when they expect a fallback, such as
// 400 for a width or 13234643 for a background.
TEST_F(SetupIni, MissingFileGivesTheDefaults) {
    const auto place = load();
    EXPECT_EQ(place.Width, 920);
    EXPECT_EQ(place.Height, 560);
    EXPECT_EQ(place.Top, 286);
    EXPECT_EQ(place.Left, 604);

    const auto& a = UGlVar::AppRec;
    EXPECT_FALSE(UGlVar::DebugMode);
    EXPECT_EQ(a.AutoUpdateType, UGlVar::auAuto);
    EXPECT_EQ(a.DocViewWidth, 400);
    EXPECT_EQ(a.DocViewHeight, 400);
    EXPECT_EQ(a.DocViewTop, 100);
    EXPECT_EQ(a.DocViewLeft, 100);
    // These four follow the DocView keys and not keys of their own; the round trip below saves
    // DocViewLeft as 504 and reads it back here too.
    EXPECT_EQ(a.LastOpenViewFrameWidth, 400);
    EXPECT_EQ(a.LastOpenViewFrameHeight, 400);
    EXPECT_EQ(a.LastOpenViewFrameTop, 100);
    EXPECT_EQ(a.LastOpenViewFrameLeft, 100);
    EXPECT_EQ(a.SearchWidth, 400);
    EXPECT_EQ(a.SearchHeight, 400);
    EXPECT_EQ(a.SearchTop, 100);
    EXPECT_EQ(a.SearchLeft, 100);
    EXPECT_EQ(a.NodeToolLeft, 100);
    EXPECT_EQ(a.NodeToolTop, 100);
    EXPECT_EQ(a.SelTradeCountryItemIndex, -1);
    EXPECT_EQ(a.SelOrCountryItemIndex, -1);
    EXPECT_EQ(a.SelSendCountryItemIndex, -1);
    EXPECT_FALSE(a.UseProxy);
    EXPECT_EQ(a.ProxyHost, "127.0.0.1");
    EXPECT_EQ(a.ProxyPort, 80);
    EXPECT_TRUE(a.ProxyUserName.isEmpty());
    EXPECT_TRUE(a.ProxyPassword.isEmpty());
    EXPECT_FALSE(a.UsePp467_30122022);
    // Compared with the running program's path, since this default differs from one machine to
    // another.
    EXPECT_EQ(a.TreeWorkDir, UComVar::MyExePath);

    const auto& t = UGlVar::TreeRec;
    EXPECT_EQ(t.MouseWheelStep, 1);
    EXPECT_EQ(t.PageSrollCount, 10);
    EXPECT_EQ(t.HolstColor, 13234643);
    EXPECT_EQ(t.FolderFont.Name, "Times New Roman");
    EXPECT_EQ(t.FolderFont.Size, 12);
    EXPECT_EQ(t.FolderFont.Color, 0);
    EXPECT_EQ(t.DocsFont.Name, "Times New Roman");
    EXPECT_EQ(t.DocsFont.Size, 10);
    EXPECT_EQ(t.DocsFont.Color, 0);
    EXPECT_EQ(t.SelNodeColor, 12615808);
    EXPECT_EQ(t.SelNodeFont.Color, 16777215);

    EXPECT_EQ(UGlVar::RecUser.DirTo, UGlVar::GetWorkFileFolder());
    EXPECT_EQ(UGlVar::dvDocViewFontName, "Times New Roman");
    EXPECT_EQ(UGlVar::dvDocViewFontSize, 12);
    EXPECT_EQ(UGlVar::dvDocViewBackGround, 13234643);
}

// The order matters: load a file written by hand, change the settings in memory, save over the
// same file, look at the raw file, then reset and load again. Loading first shows that saving
// merges into the existing file and does not replace it.
TEST_F(SetupIni, RoundTripKeepsForeignKeysAndReadOnlyKeys) {
    // The file holds a comment, an unknown key in a known section, an unknown section, and two
    // keys that the program reads but does not write.
    writeSetup("; written by hand\r\n"
               "[Application]\r\nDebugMode=1\r\nNodeToolLeft=321\r\nForeignKey=keep me\r\n"
               "[Updater]\r\nServer=example\r\n");
    load();
    EXPECT_TRUE(UGlVar::DebugMode);
    EXPECT_EQ(UGlVar::AppRec.NodeToolLeft, 321);

    auto& a = UGlVar::AppRec;
    // The neighbouring numbers all differ, so two keys swapped on saving or loading would show up
    // as a wrong value.
    a.DocViewWidth = 501, a.DocViewHeight = 502, a.DocViewTop = 503, a.DocViewLeft = 504;
    a.SearchWidth = 505, a.SearchHeight = 506, a.SearchTop = 507, a.SearchLeft = 508;
    a.SelTradeCountryItemIndex = 3, a.SelOrCountryItemIndex = 4, a.SelSendCountryItemIndex = 5;
    a.AutoUpdateType = UGlVar::auManual;
    a.UseProxy = true, a.ProxyHost = "proxy.local", a.ProxyPort = 3128;
    // The name is not ASCII, and the password holds both the sign that ends a key and the sign
    // that starts a comment. The value must be cut at the first "=" only and kept whole after it.
    a.ProxyUserName = "Пользователь", a.ProxyPassword = "p=a;ss";
    a.UsePp467_30122022 = true;
    auto& t = UGlVar::TreeRec;
    t.MouseWheelStep = 3, t.PageSrollCount = 20, t.HolstColor = 0x00FF8040;
    t.FolderFont.Name = "DejaVu Serif", t.FolderFont.Size = 14, t.FolderFont.Color = 255;
    t.DocsFont.Name = "DejaVu Sans", t.DocsFont.Size = 9, t.DocsFont.Color = 65280;
    t.SelNodeColor = 1, t.SelNodeFont.Color = 2;
    UGlVar::RecUser.DirTo = "/home/u/Выгрузка";
    UGlVar::dvDocViewFontName = "Liberation Serif";
    UGlVar::dvDocViewFontSize = 15;
    UGlVar::dvDocViewBackGround = 16777215;
    // A copy and not a reference: t refers to the global itself, which the reset below clears
    // before the fonts are compared.
    const UGlVar::TTreeRec savedTree = t;
    // Off-screen places of the main window are kept as they are.
    ASSERT_TRUE(UIniFile::SaveVarsToIniFile(file, {1000, 700, -3000, 5000}));

    // The file is read here without the settings loader, so a wrong key name or number format
    // cannot be hidden by a loader that makes the same mistake.
    const platform::ini::IniFile ini(file);
    EXPECT_EQ(ini.readString("Application", "ForeignKey", ""), "keep me");
    EXPECT_EQ(ini.readString("Updater", "Server", ""), "example");
    EXPECT_EQ(ini.readString("Application", "DebugMode", ""), "1");
    EXPECT_EQ(ini.readString("Application", "NodeToolLeft", ""), "321");
    // NodeToolLeft is still in the file only because saving left its line alone. NodeToolTop was
    // not there, and saving must not add it, although the program holds a value for it.
    EXPECT_FALSE(ini.valueExists("Application", "NodeToolTop"));
    EXPECT_EQ(ini.readString("Application", "AutoUpdateType", ""), "1");
    EXPECT_EQ(ini.readString("Application", "UseProxy", ""), "1");
    // Colours are stored as decimal numbers: 0x00FF8040 is written as 16744512.
    EXPECT_EQ(ini.readString("Tree", "HolstColor", ""), QString::number(0x00FF8040));
    // Sections already in the file keep their places, the unknown one included, and the new ones
    // are added after them in the order they are written.
    EXPECT_EQ(ini.sections(), QStringList({"Application", "Updater", "Tree", "User", "DefVal"}));
    EXPECT_EQ(ini.keys("Tree"),
              QStringList({"MouseWheelStep", "PageSrollCount", "HolstColor", "FolderFontName",
                           "FolderFontSize", "FolderFontColor", "DocsFontName", "DocsFontSize",
                           "DocsFontColor", "SelNodeColor", "SelNodeFontColor"}));

    UGlVar::ResetForTests();
    // After the reset, the window's starting numbers differ from those saved, so neither a
    // leftover setting nor an untouched argument can pass for a value read from the file.
    const auto place = load({1, 2, 3, 4});
    EXPECT_EQ(place.Width, 1000);
    EXPECT_EQ(place.Height, 700);
    EXPECT_EQ(place.Top, -3000);
    EXPECT_EQ(place.Left, 5000);
    const auto& r = UGlVar::AppRec;
    EXPECT_EQ(r.DocViewWidth, 501);
    EXPECT_EQ(r.LastOpenViewFrameLeft, 504);
    EXPECT_EQ(r.SearchLeft, 508);
    EXPECT_EQ(r.SelSendCountryItemIndex, 5);
    EXPECT_EQ(r.AutoUpdateType, UGlVar::auManual);
    EXPECT_EQ(r.ProxyHost, "proxy.local");
    EXPECT_EQ(r.ProxyPort, 3128);
    EXPECT_EQ(r.ProxyUserName, "Пользователь");
    EXPECT_EQ(r.ProxyPassword, "p=a;ss");
    EXPECT_TRUE(r.UseProxy && r.UsePp467_30122022);
    EXPECT_EQ(r.NodeToolLeft, 321);
    // The key is absent from the file, so this is the default again, while NodeToolLeft above
    // comes from the line written by hand.
    EXPECT_EQ(r.NodeToolTop, 100);
    EXPECT_TRUE(UGlVar::DebugMode);
    EXPECT_EQ(UGlVar::TreeRec.FolderFont, savedTree.FolderFont);
    EXPECT_EQ(UGlVar::TreeRec.DocsFont, savedTree.DocsFont);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeFont.Color, 2);
    EXPECT_EQ(UGlVar::TreeRec.HolstColor, 0x00FF8040);
    EXPECT_EQ(UGlVar::TreeRec.MouseWheelStep, 3);
    EXPECT_EQ(UGlVar::TreeRec.PageSrollCount, 20);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeColor, 1);
    EXPECT_EQ(UGlVar::RecUser.DirTo, "/home/u/Выгрузка");
    EXPECT_EQ(UGlVar::dvDocViewFontName, "Liberation Serif");
    EXPECT_EQ(UGlVar::dvDocViewFontSize, 15);
    EXPECT_EQ(UGlVar::dvDocViewBackGround, 16777215);
}

// Each key falls back on its own, so one bad value does not spoil its neighbours. A number must be
// readable as a whole: "4OO", with letters for the zeros, gives 400 by default and not 4. The
// words "yes" and "true" do not switch a flag on, and an empty index reads as -1.
TEST_F(SetupIni, DamagedValuesReadAsTheirDefaults) {
    writeSetup("[Application]\r\nKordoTop=abc\r\nKordoLeft=12\r\nDocViewWidth=4OO\r\nUseProxy=yes\r\n"
               "ProxyPort=8o\r\nDebugMode=true\r\nSelOrCountryItemIndex=\r\n"
               "[Tree]\r\nHolstColor=#FFFFFF\r\nFolderFontSize=12.5\r\nMouseWheelStep=2\r\n");
    const auto place = load();
    EXPECT_EQ(place.Top, 286);
    EXPECT_EQ(place.Left, 12);
    EXPECT_EQ(UGlVar::AppRec.DocViewWidth, 400);
    EXPECT_FALSE(UGlVar::AppRec.UseProxy);
    EXPECT_EQ(UGlVar::AppRec.ProxyPort, 80);
    EXPECT_FALSE(UGlVar::DebugMode);
    EXPECT_EQ(UGlVar::AppRec.SelOrCountryItemIndex, -1);
    EXPECT_EQ(UGlVar::TreeRec.HolstColor, 13234643);
    EXPECT_EQ(UGlVar::TreeRec.FolderFont.Size, 12);
    EXPECT_EQ(UGlVar::TreeRec.MouseWheelStep, 2);
}

// Zero, an unreadable value and a missing key mean automatic; any other number means manual.
// Saving brings the stored text to one of two forms: 7 is read as manual and written back as 1,
// and "abc" is read as automatic and written back as 0.
TEST_F(SetupIni, UpdateModeReadsZeroAsAutomaticAndWritesZeroOrOne) {
    struct Case {
        // Null stands for a file without the key.
        const char* stored;
        UGlVar::TAutoUpdateType read;
        const char* written;
    };
    const Case cases[] = {
        {"0", UGlVar::auAuto, "0"},    {"1", UGlVar::auManual, "1"}, {"7", UGlVar::auManual, "1"},
        {"-1", UGlVar::auManual, "1"}, {"abc", UGlVar::auAuto, "0"}, {nullptr, UGlVar::auAuto, "0"},
    };
    for (const auto& c : cases) {
        writeSetup(c.stored ? QString("[Application]\r\nAutoUpdateType=%1\r\n").arg(c.stored) : QString());
        // The settings are not reset between cases, so loading must itself put the default in
        // place: "abc" comes right after a manual case and still has to give automatic.
        load();
        EXPECT_EQ(UGlVar::AppRec.AutoUpdateType, c.read) << c.stored;
        ASSERT_TRUE(UIniFile::SaveVarsToIniFile(file, {}));
        EXPECT_EQ(platform::ini::IniFile(file).readString("Application", "AutoUpdateType", ""), c.written)
            << c.stored;
    }
}

// A viewer background missing from the file takes the tree's colour from the file, here 255, and
// not the built-in 13234643. When the file has both keys, the viewer's own one wins, so 65535 is
// kept beside a tree colour of 255.
TEST_F(SetupIni, HandSetTreeBackgroundBecomesTheViewerBackground) {
    writeSetup("[Tree]\r\nHolstColor=255\r\n");
    load();
    EXPECT_EQ(UGlVar::dvDocViewBackGround, 255);

    writeSetup("[Tree]\r\nHolstColor=255\r\n[DefVal]\r\ndvDocViewBackGround=65535\r\n");
    load();
    EXPECT_EQ(UGlVar::dvDocViewBackGround, 65535);
}

// The save and load functions without a path find the file through the program folder. KORDO_HOME
// has to be set before SetComVar runs, since the expected file name rests on that order.
TEST_F(SetupIni, ProgramFolderFileAndUnwritableFile) {
    const QByteArray saved = qgetenv("KORDO_HOME");
    qputenv("KORDO_HOME", dir.path().toLocal8Bit());
    UComVar::SetComVar();
    EXPECT_EQ(UIniFile::SetupIniFileName(), file);
    ASSERT_TRUE(UIniFile::SaveVarsToIniFiles({800, 600, 1, 2}));
    UIniFile::TMainFormPlace place;
    UIniFile::LoadVarsFromIniFiles(place);
    EXPECT_EQ(place.Width, 800);
    EXPECT_EQ(place.Left, 2);
    qputenv("KORDO_HOME", saved);

    // The parent folder does not exist; saving reports this by returning false.
    EXPECT_FALSE(UIniFile::SaveVarsToIniFile(dir.path() + "/missing/Setup.ini", {}));
}

// One table gives both the input text and the expected output, so a new setting has to be added
// here as well: the key and section lists are compared exactly, order included, and an extra key
// fails the test.
TEST_F(SetupIni, EveryKeyReadIsWrittenBackUnchangedExceptTheReadOnlyOnes) {
    // One value per key, none of them a default.
    const QList<QPair<QString, QStringList>> sections = {
        {"Application",
         {"DebugMode=1",
          "KordoWidth=901",
          "KordoHeight=602",
          "KordoTop=33",
          "KordoLeft=44",
          "DocViewWidth=505",
          "DocViewHeight=506",
          "DocViewTop=57",
          "DocViewLeft=58",
          "SearchWidth=509",
          "SearchHeight=510",
          "SearchTop=61",
          "SearchLeft=62",
          "NodeToolLeft=63",
          "NodeToolTop=64",
          "SelTradeCountryItemIndex=5",
          "SelOrCountryItemIndex=6",
          "SelSendCountryItemIndex=7",
          "AutoUpdateType=1",
          "UseProxy=1",
          "ProxyHost=proxy.example",
          "ProxyPort=3128",
          "ProxyUserName=user",
          "ProxyPassword=secret",
          "UsePp467_30122022=1",
          "TreeWorkDir=/home/dev/Дерево"}},
        {"Tree",
         {"MouseWheelStep=3", "PageSrollCount=21", "HolstColor=255", "FolderFontName=DejaVu Serif",
          "FolderFontSize=15", "FolderFontColor=16", "DocsFontName=DejaVu Sans", "DocsFontSize=9",
          "DocsFontColor=17", "SelNodeColor=18", "SelNodeFontColor=19"}},
        {"User", {"DirTo=/home/user/Выгрузка"}},
        {"DefVal",
         {"dvDocViewFontName=Liberation Serif", "dvDocViewFontSize=14", "dvDocViewBackGround=65535"}},
    };
    // These are taken from the file on loading and left out on saving. An existing file keeps its
    // lines for them, as the round trip shows, but a new file must not contain them.
    const QStringList readOnly = {"DebugMode", "NodeToolLeft", "NodeToolTop", "TreeWorkDir"};
    QString text;
    for (const auto& [section, lines] : sections)
        text += "[" + section + "]\r\n" + lines.join("\r\n") + "\r\n";
    writeSetup(text);
    const UIniFile::TMainFormPlace place = load();
    // Checked in memory, because this key is read only and will not appear in the written file.
    EXPECT_EQ(UGlVar::AppRec.TreeWorkDir, "/home/dev/Дерево");

    // Saving under a new name leaves no old lines to lean on: whatever is found there went through
    // loading, the settings in memory and saving.
    const QString fresh = dir.path() + "/Fresh.ini";
    ASSERT_TRUE(UIniFile::SaveVarsToIniFile(fresh, place));
    const platform::ini::IniFile written(fresh);
    for (const auto& [section, lines] : sections) {
        QStringList expectedKeys;
        for (const QString& line : lines) {
            // The name is the part before the first "=", and the value compared below is
            // everything after it: "KordoWidth=901" gives KordoWidth and 901.
            const QString key = line.section('=', 0, 0);
            if (readOnly.contains(key)) {
                EXPECT_FALSE(written.valueExists(section, key)) << key.toStdString();
                continue;
            }
            expectedKeys << key;
            // The fallback text is no value of the table, so a key that was not written cannot
            // pass for one that was.
            EXPECT_EQ(written.readString(section, key, "<missing>"), line.section('=', 1))
                << key.toStdString();
        }
        EXPECT_EQ(written.keys(section), expectedKeys) << section.toStdString();
    }
    EXPECT_EQ(written.sections(), QStringList({"Application", "Tree", "User", "DefVal"}));
}

// A font size no screen can show, or no letter at all, is brought to the nearest that can be
// read, and is written back so.
TEST_F(SetupIni, FontSizesAreBroughtIntoWhatAScreenCanShow) {
    // 72 must stay and 73 must give the maximum, which pins the upper limit from both sides. At
    // the lower end, 6 must stay, while 0 and -12 are raised to the minimum.
    const struct {
        const char* value;
        int size;
    } cases[] = {
        {"1000000000", UIniFile::MaxFontSize},
        {"73", UIniFile::MaxFontSize},
        {"72", 72},
        {"14", 14},
        {"6", 6},
        {"0", UIniFile::MinFontSize},
        {"-12", UIniFile::MinFontSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        UGlVar::ResetForTests();
        const QString v = QString::fromLatin1(c.value);
        // The same number goes to all three font sizes, since each is read from its own key and
        // has to be limited separately.
        writeSetup("[Tree]\r\nFolderFontSize=" + v + "\r\nDocsFontSize=" + v +
                   "\r\n[DefVal]\r\ndvDocViewFontSize=" + v + "\r\n");
        UIniFile::TMainFormPlace place;
        // A size out of range is corrected quietly: loading still returns 0.
        EXPECT_EQ(UIniFile::LoadVarsFromIniFile(file, place), 0);
        EXPECT_EQ(UGlVar::TreeRec.FolderFont.Size, c.size);
        EXPECT_EQ(UGlVar::TreeRec.DocsFont.Size, c.size);
        EXPECT_EQ(UGlVar::dvDocViewFontSize, c.size);
        ASSERT_TRUE(UIniFile::SaveVarsToIniFile(file, {}));
        const platform::ini::IniFile written(file);
        EXPECT_EQ(written.readInteger("Tree", "FolderFontSize", -1), c.size);
        EXPECT_EQ(written.readInteger("DefVal", "dvDocViewFontSize", -1), c.size);
    }
}

// Every number the file gives is held to what the code using it can take, at both ends of what a
// number can be, and is written back so: a tree scrolled by a step of -2147483648 rows or a page
// of 2147483647 rows would overflow the scroll position.
TEST_F(SetupIni, EveryNumberIsHeldToItsRange) {
    // A row ties a key to its permitted range and to a function that fetches the loaded number
    // from wherever the program keeps it. The place is passed to every reader because the four
    // main window keys are found only there; the other readers ignore it and look at the globals.
    struct Key {
        const char* section;
        const char* key;
        UIniFile::IntRange range;
        std::function<int(const UIniFile::TMainFormPlace&)> read;
    };
    using UIniFile::ColorRange;
    using UIniFile::WindowPlaceRange;
    using UIniFile::WindowSizeRange;
    const UIniFile::IntRange fontSizes{UIniFile::MinFontSize, UIniFile::MaxFontSize};
    // References, so that the readers below see the values of the latest load and not those from
    // when the table was built.
    const auto& a = UGlVar::AppRec;
    const auto& t = UGlVar::TreeRec;
    // The DocView keys fill two sets of fields, and the rows alternate between them: width and top
    // are read through LastOpenViewFrame, height and left through DocView.
    const Key keys[] = {
        {"Application", "KordoWidth", WindowSizeRange, [](const auto& p) { return p.Width; }},
        {"Application", "KordoHeight", WindowSizeRange, [](const auto& p) { return p.Height; }},
        {"Application", "KordoTop", WindowPlaceRange, [](const auto& p) { return p.Top; }},
        {"Application", "KordoLeft", WindowPlaceRange, [](const auto& p) { return p.Left; }},
        {"Application", "DocViewWidth", WindowSizeRange,
         [&](const auto&) { return a.LastOpenViewFrameWidth; }},
        {"Application", "DocViewHeight", WindowSizeRange, [&](const auto&) { return a.DocViewHeight; }},
        {"Application", "DocViewTop", WindowPlaceRange, [&](const auto&) { return a.LastOpenViewFrameTop; }},
        {"Application", "DocViewLeft", WindowPlaceRange, [&](const auto&) { return a.DocViewLeft; }},
        {"Application", "SearchWidth", WindowSizeRange, [&](const auto&) { return a.SearchWidth; }},
        {"Application", "SearchHeight", WindowSizeRange, [&](const auto&) { return a.SearchHeight; }},
        {"Application", "SearchTop", WindowPlaceRange, [&](const auto&) { return a.SearchTop; }},
        {"Application", "SearchLeft", WindowPlaceRange, [&](const auto&) { return a.SearchLeft; }},
        {"Application", "NodeToolLeft", WindowPlaceRange, [&](const auto&) { return a.NodeToolLeft; }},
        {"Application", "NodeToolTop", WindowPlaceRange, [&](const auto&) { return a.NodeToolTop; }},
        {"Application", "SelTradeCountryItemIndex", UIniFile::ListIndexRange,
         [&](const auto&) { return a.SelTradeCountryItemIndex; }},
        {"Application", "SelOrCountryItemIndex", UIniFile::ListIndexRange,
         [&](const auto&) { return a.SelOrCountryItemIndex; }},
        {"Application", "SelSendCountryItemIndex", UIniFile::ListIndexRange,
         [&](const auto&) { return a.SelSendCountryItemIndex; }},
        {"Application", "ProxyPort", UIniFile::PortRange, [&](const auto&) { return a.ProxyPort; }},
        {"Tree", "MouseWheelStep", UIniFile::MouseWheelStepRange,
         [&](const auto&) { return t.MouseWheelStep; }},
        {"Tree", "PageSrollCount", UIniFile::PageScrollCountRange,
         [&](const auto&) { return t.PageSrollCount; }},
        {"Tree", "HolstColor", ColorRange, [&](const auto&) { return t.HolstColor; }},
        {"Tree", "FolderFontSize", fontSizes, [&](const auto&) { return t.FolderFont.Size; }},
        {"Tree", "FolderFontColor", ColorRange, [&](const auto&) { return t.FolderFont.Color; }},
        {"Tree", "DocsFontSize", fontSizes, [&](const auto&) { return t.DocsFont.Size; }},
        {"Tree", "DocsFontColor", ColorRange, [&](const auto&) { return t.DocsFont.Color; }},
        {"Tree", "SelNodeColor", ColorRange, [&](const auto&) { return t.SelNodeColor; }},
        {"Tree", "SelNodeFontColor", ColorRange, [&](const auto&) { return t.SelNodeFont.Color; }},
        {"DefVal", "dvDocViewFontSize", fontSizes, [&](const auto&) { return UGlVar::dvDocViewFontSize; }},
        {"DefVal", "dvDocViewBackGround", ColorRange,
         [&](const auto&) { return UGlVar::dvDocViewBackGround; }},
    };
    // The number stored, and where it must end within the range.
    const struct {
        const char* stored;
        // The expected result is worked out from the key's range, because -1 and 0 lie inside some
        // ranges and outside others. For a font size, 0 becomes the minimum size; the two extreme
        // numbers must always land on the ends of the range.
        std::function<int(UIniFile::IntRange)> expected;
    } values[] = {
        {"-2147483648", [](UIniFile::IntRange r) { return r.min; }},
        {"-1", [](UIniFile::IntRange r) { return r.clamp(-1); }},
        {"0", [](UIniFile::IntRange r) { return r.clamp(0); }},
        {"2147483647", [](UIniFile::IntRange r) { return r.max; }},
    };
    for (const Key& k : keys) {
        EXPECT_LE(k.range.min, k.range.max);
        // Whatever the code adds to or takes from a number of the range stays a number.
        EXPECT_GT(k.range.min, std::numeric_limits<int>::min() / 2) << k.key;
        // Half the largest int is 1073741823, so a number of the range is at most 1073741822, and
        // adding two of them gives 2147483644, which still fits. The lower end is held in the same
        // way.
        EXPECT_LT(k.range.max, std::numeric_limits<int>::max() / 2) << k.key;
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(k.key) + "=" + v.stored);
            UGlVar::ResetForTests();
            // Only the key under test is in the file, so the others take their defaults and cannot
            // affect the result.
            writeSetup(QString("[%1]\r\n%2=%3\r\n").arg(k.section, k.key, v.stored));
            // A readable number out of range is moved to the nearest end and not replaced by the
            // default: KordoWidth=2147483647 must give the largest width, not the 920 passed in.
            UIniFile::TMainFormPlace place{920, 560, 286, 604};
            EXPECT_EQ(UIniFile::LoadVarsFromIniFile(file, place), 0);
            const int held = v.expected(k.range);
            EXPECT_EQ(k.read(place), held);
            // Saving leaves these lines as they stand, so the file would still hold the number as
            // stored, such as -2147483648, and not the limited one.
            if (QByteArray(k.key).startsWith("NodeTool"))
                continue; // read only
            ASSERT_TRUE(UIniFile::SaveVarsToIniFile(file, place));
            // The fallback is -7 because -1 is one of the stored numbers and can be a correct
            // result; a missing key must not look like one.
            EXPECT_EQ(platform::ini::IniFile(file).readInteger(k.section, k.key, -7), held);
        }
    }
}
