#include "shell/UIniFile.h"

#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "foundation/UGlVarEnv.h"
#include "platform/ini/IniFile.h"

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

void readApplication(const platform::ini::IniFile& ini, TMainFormPlace& mainForm) {
    const QString& s = SecApplication;
    UGlVar::TAppRec& a = UGlVar::AppRec;
    UGlVar::DebugMode = ini.readBool(s, QStringLiteral("DebugMode"), false);
    mainForm.Width = ini.readInteger(s, QStringLiteral("KordoWidth"), mainForm.Width);
    mainForm.Height = ini.readInteger(s, QStringLiteral("KordoHeight"), mainForm.Height);
    mainForm.Top = ini.readInteger(s, QStringLiteral("KordoTop"), mainForm.Top);
    mainForm.Left = ini.readInteger(s, QStringLiteral("KordoLeft"), mainForm.Left);

    a.DocViewWidth = ini.readInteger(s, QStringLiteral("DocViewWidth"), DefFormSize);
    a.LastOpenViewFrameWidth = a.DocViewWidth;
    a.DocViewHeight = ini.readInteger(s, QStringLiteral("DocViewHeight"), DefFormSize);
    a.LastOpenViewFrameHeight = a.DocViewHeight;
    a.DocViewTop = ini.readInteger(s, QStringLiteral("DocViewTop"), DefFormPos);
    a.LastOpenViewFrameTop = a.DocViewTop;
    a.DocViewLeft = ini.readInteger(s, QStringLiteral("DocViewLeft"), DefFormPos);
    a.LastOpenViewFrameLeft = a.DocViewLeft;

    a.SearchWidth = ini.readInteger(s, QStringLiteral("SearchWidth"), DefFormSize);
    a.SearchHeight = ini.readInteger(s, QStringLiteral("SearchHeight"), DefFormSize);
    a.SearchTop = ini.readInteger(s, QStringLiteral("SearchTop"), DefFormPos);
    a.SearchLeft = ini.readInteger(s, QStringLiteral("SearchLeft"), DefFormPos);

    a.NodeToolLeft = ini.readInteger(s, QStringLiteral("NodeToolLeft"), DefNodeToolPos);
    a.NodeToolTop = ini.readInteger(s, QStringLiteral("NodeToolTop"), DefNodeToolPos);

    a.AutoUpdateType = UGlVar::IntToAutoUpdateType(ini.readInteger(s, QStringLiteral("AutoUpdateType"), 0));
    a.SelTradeCountryItemIndex =
        ini.readInteger(s, QStringLiteral("SelTradeCountryItemIndex"), DefCountryItemIndex);
    a.SelOrCountryItemIndex =
        ini.readInteger(s, QStringLiteral("SelOrCountryItemIndex"), DefCountryItemIndex);
    a.SelSendCountryItemIndex =
        ini.readInteger(s, QStringLiteral("SelSendCountryItemIndex"), DefCountryItemIndex);

    a.UseProxy = ini.readBool(s, QStringLiteral("UseProxy"), false);
    a.ProxyHost = ini.readString(s, QStringLiteral("ProxyHost"), DefProxyHost);
    a.ProxyPort = ini.readInteger(s, QStringLiteral("ProxyPort"), DefProxyPort);
    a.ProxyUserName = ini.readString(s, QStringLiteral("ProxyUserName"), QString());
    a.ProxyPassword = ini.readString(s, QStringLiteral("ProxyPassword"), QString());
    a.UsePp467_30122022 = ini.readBool(s, QStringLiteral("UsePp467_30122022"), false);
}

void readTree(const platform::ini::IniFile& ini) {
    const QString& s = SecTree;
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    const UGlVar::TTreeRec d = UGlVar::TreeRecDrawingDefaults();
    t.MouseWheelStep = ini.readInteger(s, QStringLiteral("MouseWheelStep"), d.MouseWheelStep);
    t.PageSrollCount = ini.readInteger(s, QStringLiteral("PageSrollCount"), d.PageSrollCount);
    t.HolstColor = ini.readInteger(s, QStringLiteral("HolstColor"), d.HolstColor);
    t.FolderFont.Name = ini.readString(s, QStringLiteral("FolderFontName"), d.FolderFont.Name);
    t.FolderFont.Size = ini.readInteger(s, QStringLiteral("FolderFontSize"), d.FolderFont.Size);
    t.FolderFont.Color = ini.readInteger(s, QStringLiteral("FolderFontColor"), d.FolderFont.Color);
    t.DocsFont.Name = ini.readString(s, QStringLiteral("DocsFontName"), d.DocsFont.Name);
    t.DocsFont.Size = ini.readInteger(s, QStringLiteral("DocsFontSize"), d.DocsFont.Size);
    t.DocsFont.Color = ini.readInteger(s, QStringLiteral("DocsFontColor"), d.DocsFont.Color);
    t.SelNodeColor = ini.readInteger(s, QStringLiteral("SelNodeColor"), d.SelNodeColor);
    t.SelNodeFont.Color = ini.readInteger(s, QStringLiteral("SelNodeFontColor"), d.SelNodeFont.Color);
}

void readUserAndDefVal(const platform::ini::IniFile& ini) {
    UGlVar::RecUser.DirTo = ini.readString(SecUser, QStringLiteral("DirTo"), UGlVar::GetWorkFileFolder());
    UGlVar::dvDocViewFontName = ini.readString(SecDefVal, QStringLiteral("dvDocViewFontName"), DefFontName);
    UGlVar::dvDocViewFontSize =
        ini.readInteger(SecDefVal, QStringLiteral("dvDocViewFontSize"), DefViewFontSize);
    UGlVar::dvDocViewBackGround =
        ini.readInteger(SecDefVal, QStringLiteral("dvDocViewBackGround"), UGlVar::TreeRec.HolstColor);
}

void writeApplication(platform::ini::IniFile& ini, const TMainFormPlace& mainForm) {
    const QString& s = SecApplication;
    const UGlVar::TAppRec& a = UGlVar::AppRec;
    ini.writeInteger(s, QStringLiteral("KordoWidth"), mainForm.Width);
    ini.writeInteger(s, QStringLiteral("KordoHeight"), mainForm.Height);
    ini.writeInteger(s, QStringLiteral("KordoTop"), mainForm.Top);
    ini.writeInteger(s, QStringLiteral("KordoLeft"), mainForm.Left);
    ini.writeInteger(s, QStringLiteral("DocViewWidth"), a.DocViewWidth);
    ini.writeInteger(s, QStringLiteral("DocViewHeight"), a.DocViewHeight);
    ini.writeInteger(s, QStringLiteral("DocViewTop"), a.DocViewTop);
    ini.writeInteger(s, QStringLiteral("DocViewLeft"), a.DocViewLeft);
    ini.writeInteger(s, QStringLiteral("SearchWidth"), a.SearchWidth);
    ini.writeInteger(s, QStringLiteral("SearchHeight"), a.SearchHeight);
    ini.writeInteger(s, QStringLiteral("SearchTop"), a.SearchTop);
    ini.writeInteger(s, QStringLiteral("SearchLeft"), a.SearchLeft);
    ini.writeInteger(s, QStringLiteral("SelTradeCountryItemIndex"), a.SelTradeCountryItemIndex);
    ini.writeInteger(s, QStringLiteral("SelOrCountryItemIndex"), a.SelOrCountryItemIndex);
    ini.writeInteger(s, QStringLiteral("SelSendCountryItemIndex"), a.SelSendCountryItemIndex);
    ini.writeInteger(s, QStringLiteral("AutoUpdateType"), UGlVar::AutoUpdateTypeToInt(a.AutoUpdateType));
    ini.writeBool(s, QStringLiteral("UseProxy"), a.UseProxy);
    ini.writeString(s, QStringLiteral("ProxyHost"), a.ProxyHost);
    ini.writeInteger(s, QStringLiteral("ProxyPort"), a.ProxyPort);
    ini.writeString(s, QStringLiteral("ProxyUserName"), a.ProxyUserName);
    ini.writeString(s, QStringLiteral("ProxyPassword"), a.ProxyPassword);
    ini.writeBool(s, QStringLiteral("UsePp467_30122022"), a.UsePp467_30122022);
}

void writeTree(platform::ini::IniFile& ini) {
    const QString& s = SecTree;
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    ini.writeInteger(s, QStringLiteral("MouseWheelStep"), t.MouseWheelStep);
    ini.writeInteger(s, QStringLiteral("PageSrollCount"), t.PageSrollCount);
    ini.writeInteger(s, QStringLiteral("HolstColor"), t.HolstColor);
    ini.writeString(s, QStringLiteral("FolderFontName"), t.FolderFont.Name);
    ini.writeInteger(s, QStringLiteral("FolderFontSize"), t.FolderFont.Size);
    ini.writeInteger(s, QStringLiteral("FolderFontColor"), t.FolderFont.Color);
    ini.writeString(s, QStringLiteral("DocsFontName"), t.DocsFont.Name);
    ini.writeInteger(s, QStringLiteral("DocsFontSize"), t.DocsFont.Size);
    ini.writeInteger(s, QStringLiteral("DocsFontColor"), t.DocsFont.Color);
    ini.writeInteger(s, QStringLiteral("SelNodeColor"), t.SelNodeColor);
    ini.writeInteger(s, QStringLiteral("SelNodeFontColor"), t.SelNodeFont.Color);
}

void writeUserAndDefVal(platform::ini::IniFile& ini) {
    ini.writeString(SecUser, QStringLiteral("DirTo"), UGlVar::RecUser.DirTo);
    ini.writeString(SecDefVal, QStringLiteral("dvDocViewFontName"), UGlVar::dvDocViewFontName);
    ini.writeInteger(SecDefVal, QStringLiteral("dvDocViewFontSize"), UGlVar::dvDocViewFontSize);
    ini.writeInteger(SecDefVal, QStringLiteral("dvDocViewBackGround"), UGlVar::dvDocViewBackGround);
}

} // namespace

QString SetupIniFileName() {
    return UComVar::ProgramFile(QStringLiteral("Setup.ini"));
}

void LoadVarsFromIniFile(const QString& fileName, TMainFormPlace& mainForm) {
    const platform::ini::IniFile ini(fileName);
    readApplication(ini, mainForm);
    readTree(ini);
    readUserAndDefVal(ini);
}

void LoadVarsFromIniFiles(TMainFormPlace& mainForm) {
    LoadVarsFromIniFile(SetupIniFileName(), mainForm);
}

bool SaveVarsToIniFile(const QString& fileName, const TMainFormPlace& mainForm) {
    platform::ini::IniFile ini(fileName);
    writeApplication(ini, mainForm);
    writeTree(ini);
    writeUserAndDefVal(ini);
    return ini.save();
}

bool SaveVarsToIniFiles(const TMainFormPlace& mainForm) {
    return SaveVarsToIniFile(SetupIniFileName(), mainForm);
}

} // namespace UIniFile
