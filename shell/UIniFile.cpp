/*
 * Moves the program's settings between global variables and an ini file by means of one table,
 * setupKeys, in which each entry knows how to fetch, store and default its value. Loading walks
 * the table from top to bottom, reading and storing one entry before going on to the next; saving
 * walks the same table and skips the read-only entries. The table is built anew on each call and
 * holds references to the UGlVar variables and to the caller's window place, so it must not
 * outlive that place. A new setting normally needs just one more entry there.
 */
#include "shell/UIniFile.h"

#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "foundation/UGlVarEnv.h"
#include "foundation/UserFileStore.h"
#include "platform/ini/IniFile.h"
#include "platform/io/FileErrors.h"

#include <algorithm>
#include <cerrno>

#include <functional>
#include <limits>
#include <variant>
#include <vector>

namespace UIniFile {

namespace {

const QString SecApplication = QStringLiteral("Application");
const QString SecTree = QStringLiteral("Tree");
const QString SecUser = QStringLiteral("User");
const QString SecDefVal = QStringLiteral("DefVal");

// Defaults of the keys that have no start value elsewhere.
constexpr int DefFormSize = 400;
constexpr int DefFormPos = 100;
constexpr int DefNodeToolPos = 100;
constexpr int DefCountryItemIndex = -1;
constexpr int DefProxyPort = 80;
constexpr int DefViewFontSize = 12;
const QString DefFontName = QStringLiteral("Times New Roman");
const QString DefProxyHost = QStringLiteral("127.0.0.1");

// A value as the file stores it: a number, a flag ("0"/"1") or text.
using Value = std::variant<int, bool, QString>;

// ReadOnly entries are still loaded; only writeValues passes over them.
enum class Access { ReadWrite, ReadOnly };

// One key of the file: where its value goes when read and comes from when written, and the value
// a missing or damaged entry reads as. Read-only keys are read and never written.
struct SetupKey {
    QString section;
    QString key;
    // get and defaultValue have to yield the same alternative of Value: the default's type decides
    // how the entry is read, and set then takes that type out with std::get, which throws on a
    // mismatch.
    std::function<Value()> get;
    std::function<void(const Value&)> set;
    std::function<Value()> defaultValue;
    Access access = Access::ReadWrite;
    IntRange range{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}; // numbers only
};

// T is deduced from both target and defaultValue, so a lambda must be wrapped in
// std::function<T()> by the caller; fixed does this for plain values. The entry keeps a reference
// to target, which therefore has to live as long as the entry.
template <typename T>
SetupKey key(const QString& section, const char* name, T& target, std::function<T()> defaultValue,
             Access access = Access::ReadWrite) {
    return {section,
            QString::fromLatin1(name),
            [&target] { return Value(target); },
            [&target](const Value& v) { target = std::get<T>(v); },
            [defaultValue] { return Value(defaultValue()); },
            access};
}

// The value is copied when the table is built. A default that must be worked out at reading time,
// such as the one for TreeWorkDir, is given as a function of its own instead.
template <typename T> std::function<T()> fixed(T value) {
    return [value] { return value; };
}

// A number key held to a range when read.
SetupKey key(const QString& section, const char* name, int& target, std::function<int()> defaultValue,
             IntRange range, Access access = Access::ReadWrite) {
    // An Access as fifth argument selects the template above; an IntRange there would select this
    // overload again.
    SetupKey k = key(section, name, target, std::move(defaultValue), access);
    k.range = range;
    return k;
}

// A viewer-window key: the extra windows start where the main viewer was.
SetupKey docViewKey(const char* name, int& target, int& lastOpenFrame, int defaultValue, IntRange range) {
    SetupKey k = key(SecApplication, name, target, fixed(defaultValue), range);
    // Reading 150 for DocViewTop puts 150 into both DocViewTop and LastOpenViewFrameTop. Only
    // target is written back, because get is left as it was.
    k.set = [&target, &lastOpenFrame](const Value& v) { target = lastOpenFrame = std::get<int>(v); };
    return k;
}

// Every key of "Setup.ini", in the order a new file lists them. mainForm gives the main window's
// place: its current values are the defaults.
std::vector<SetupKey> setupKeys(TMainFormPlace& mainForm) {
    // The order of the entries matters for loading: the default of dvDocViewBackGround is taken
    // from HolstColor when its turn comes, so the "Tree" entries have to stand before it. If the
    // file gives HolstColor 255 and no dvDocViewBackGround, both end up as 255.
    UGlVar::TAppRec& a = UGlVar::AppRec;
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    const UGlVar::TTreeRec d = UGlVar::TreeRecDrawingDefaults();
    const QString& app = SecApplication;
    const QString& tree = SecTree;
    // Copied before any entry is stored, so the defaults are the window's place at the time of the
    // call.
    const int width = mainForm.Width, height = mainForm.Height, top = mainForm.Top, left = mainForm.Left;

    // Written out by hand because the variable is not a plain number and passes through conversion
    // functions both ways. It has no range of its own, so IntToAutoUpdateType receives whatever
    // number the file holds.
    SetupKey autoUpdate{
        app, QStringLiteral("AutoUpdateType"),
        [&a] { return Value(UGlVar::AutoUpdateTypeToInt(a.AutoUpdateType)); },
        [&a](const Value& v) { a.AutoUpdateType = UGlVar::IntToAutoUpdateType(std::get<int>(v)); },
        [] { return Value(0); }};

    return {
        key(app, "DebugMode", UGlVar::DebugMode, fixed(false), Access::ReadOnly),
        key(app, "KordoWidth", mainForm.Width, fixed(width), WindowSizeRange),
        key(app, "KordoHeight", mainForm.Height, fixed(height), WindowSizeRange),
        key(app, "KordoTop", mainForm.Top, fixed(top), WindowPlaceRange),
        key(app, "KordoLeft", mainForm.Left, fixed(left), WindowPlaceRange),
        docViewKey("DocViewWidth", a.DocViewWidth, a.LastOpenViewFrameWidth, DefFormSize, WindowSizeRange),
        docViewKey("DocViewHeight", a.DocViewHeight, a.LastOpenViewFrameHeight, DefFormSize, WindowSizeRange),
        docViewKey("DocViewTop", a.DocViewTop, a.LastOpenViewFrameTop, DefFormPos, WindowPlaceRange),
        docViewKey("DocViewLeft", a.DocViewLeft, a.LastOpenViewFrameLeft, DefFormPos, WindowPlaceRange),
        key(app, "SearchWidth", a.SearchWidth, fixed(DefFormSize), WindowSizeRange),
        key(app, "SearchHeight", a.SearchHeight, fixed(DefFormSize), WindowSizeRange),
        key(app, "SearchTop", a.SearchTop, fixed(DefFormPos), WindowPlaceRange),
        key(app, "SearchLeft", a.SearchLeft, fixed(DefFormPos), WindowPlaceRange),
        key(app, "NodeToolLeft", a.NodeToolLeft, fixed(DefNodeToolPos), WindowPlaceRange, Access::ReadOnly),
        key(app, "NodeToolTop", a.NodeToolTop, fixed(DefNodeToolPos), WindowPlaceRange, Access::ReadOnly),
        key(app, "SelTradeCountryItemIndex", a.SelTradeCountryItemIndex, fixed(DefCountryItemIndex),
            ListIndexRange),
        key(app, "SelOrCountryItemIndex", a.SelOrCountryItemIndex, fixed(DefCountryItemIndex),
            ListIndexRange),
        key(app, "SelSendCountryItemIndex", a.SelSendCountryItemIndex, fixed(DefCountryItemIndex),
            ListIndexRange),
        autoUpdate,
        key(app, "UseProxy", a.UseProxy, fixed(false)),
        key(app, "ProxyHost", a.ProxyHost, fixed(DefProxyHost)),
        key(app, "ProxyPort", a.ProxyPort, fixed(DefProxyPort), PortRange),
        key(app, "ProxyUserName", a.ProxyUserName, fixed(QString())),
        key(app, "ProxyPassword", a.ProxyPassword, fixed(QString())),
        key(app, "UsePp467_30122022", a.UsePp467_30122022, fixed(false)),
        key(app, "TreeWorkDir", a.TreeWorkDir, std::function<QString()>([] { return UComVar::MyExePath; }),
            Access::ReadOnly),

        key(tree, "MouseWheelStep", t.MouseWheelStep, fixed(d.MouseWheelStep), MouseWheelStepRange),
        key(tree, "PageSrollCount", t.PageSrollCount, fixed(d.PageSrollCount), PageScrollCountRange),
        key(tree, "HolstColor", t.HolstColor, fixed(d.HolstColor), ColorRange),
        key(tree, "FolderFontName", t.FolderFont.Name, fixed(d.FolderFont.Name)),
        key(tree, "FolderFontSize", t.FolderFont.Size, fixed(d.FolderFont.Size), FontSizeRange),
        key(tree, "FolderFontColor", t.FolderFont.Color, fixed(d.FolderFont.Color), ColorRange),
        key(tree, "DocsFontName", t.DocsFont.Name, fixed(d.DocsFont.Name)),
        key(tree, "DocsFontSize", t.DocsFont.Size, fixed(d.DocsFont.Size), FontSizeRange),
        key(tree, "DocsFontColor", t.DocsFont.Color, fixed(d.DocsFont.Color), ColorRange),
        key(tree, "SelNodeColor", t.SelNodeColor, fixed(d.SelNodeColor), ColorRange),
        key(tree, "SelNodeFontColor", t.SelNodeFont.Color, fixed(d.SelNodeFont.Color), ColorRange),

        key(SecUser, "DirTo", UGlVar::RecUser.DirTo, std::function<QString()>(UGlVar::GetWorkFileFolder)),
        key(SecDefVal, "dvDocViewFontName", UGlVar::dvDocViewFontName, fixed(DefFontName)),
        key(SecDefVal, "dvDocViewFontSize", UGlVar::dvDocViewFontSize, fixed(DefViewFontSize), FontSizeRange),
        // The viewer's background follows the tree's, read above, until the user sets its own.
        key(SecDefVal, "dvDocViewBackGround", UGlVar::dvDocViewBackGround,
            std::function<int()>([&t] { return t.HolstColor; }), ColorRange),
    };
}

// The type of the default picks the reading method. The range is applied to the result, so it also
// holds a default that comes from outside, such as the window's size: a width of 200000 becomes
// 100000.
Value readValue(const platform::ini::IniFile& ini, const SetupKey& k) {
    const Value def = k.defaultValue();
    if (const int* i = std::get_if<int>(&def))
        return k.range.clamp(ini.readInteger(k.section, k.key, *i));
    if (const bool* b = std::get_if<bool>(&def))
        return ini.readBool(k.section, k.key, *b);
    return ini.readString(k.section, k.key, std::get<QString>(def));
}

// Writes the variable as it stands; ranges are applied on reading only.
void writeValue(platform::ini::IniFile& ini, const SetupKey& k) {
    const Value v = k.get();
    if (const int* i = std::get_if<int>(&v))
        ini.writeInteger(k.section, k.key, *i);
    else if (const bool* b = std::get_if<bool>(&v))
        ini.writeBool(k.section, k.key, *b);
    else
        ini.writeString(k.section, k.key, std::get<QString>(v));
}

} // namespace

QString SetupIniFileName() {
    return UComVar::ProgramFile(UserFileStore::FileName(UserFileStore::TUserFile::Settings));
}

// The variables are set even when the file could not be read, since each entry then gives its
// default. The result only tells the caller whether to report the failure.
int LoadVarsFromIniFile(const QString& fileName, TMainFormPlace& mainForm) {
    const platform::ini::IniFile ini(fileName);
    for (const SetupKey& k : setupKeys(mainForm))
        k.set(readValue(ini, k));
    if (!ini.isUnreadable())
        return 0;
    // 0 means success to the caller, so a failure without a system number is passed on as EIO.
    return ini.readError() != 0 ? ini.readError() : EIO;
}

int LoadVarsFromIniFiles(TMainFormPlace& mainForm) {
    return LoadVarsFromIniFile(SetupIniFileName(), mainForm);
}

QString SettingsNotReadMessage(const QString& fileName, int errorNumber) {
    return QStringLiteral("Файл настроек ") + fileName + QStringLiteral(" не прочитан: ") +
           platform::io::ReasonInRussian(errorNumber) +
           QStringLiteral(".\r\nПрограмма работает с настройками по умолчанию, а файл при завершении "
                          "работы останется без изменений.");
}

namespace {
void writeValues(platform::ini::IniFile& ini, const TMainFormPlace& mainForm) {
    // setupKeys needs a place it may change, while the caller's is const. Only get is called here,
    // so the copy is never altered.
    TMainFormPlace place = mainForm;
    for (const SetupKey& k : setupKeys(place))
        if (k.access == Access::ReadWrite)
            writeValue(ini, k);
}
} // namespace

// The ini object is made without a file name, so the text holds just the program's own entries.
// Comparing two such texts shows whether a setting has changed.
QString SettingsText(const TMainFormPlace& mainForm) {
    platform::ini::IniFile ini;
    writeValues(ini, mainForm);
    return ini.toText();
}

bool SaveVarsToIniFile(const QString& fileName, const TMainFormPlace& mainForm, int* errorNumber) {
    // Starts from the existing file, so that entries unknown to the program survive the rewrite.
    platform::ini::IniFile ini(fileName);
    writeValues(ini, mainForm);
    const bool saved = ini.save();
    // A file that could not be read is reported with its reading error, which comes before any
    // saving error. On success the number is set to 0.
    if (errorNumber)
        *errorNumber = saved ? 0 : ini.isUnreadable() ? ini.readError() : ini.saveError();
    return saved;
}

bool SaveVarsToIniFiles(const TMainFormPlace& mainForm, int* errorNumber) {
    return SaveVarsToIniFile(SetupIniFileName(), mainForm, errorNumber);
}

} // namespace UIniFile
