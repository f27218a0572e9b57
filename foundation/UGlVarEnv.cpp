#include "foundation/UGlVarEnv.h"

#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"

#include <QDir>

namespace UGlVar {

namespace {

// Drawing defaults of the tree.
constexpr int DefTopOtstup = 2;
constexpr int DefNodeOtstup = 17;
constexpr int DefPictureOtstup = 5;
constexpr int DefHolstColor = 13234643;
constexpr int DefVertNodeOtstup = 4;
constexpr int DefSelNodeColor = 12615808;
constexpr int DefMouseWheelStep = 1;
constexpr int DefPageSrollCount = 10;
constexpr int ColorBlack = 0;
constexpr int ColorWhite = 16777215;
constexpr int FirstMyFolderKind = 91;
constexpr int LastMyFolderKind = 99;

TFontRef treeFont(int size, bool bold) {
    TFontRef f;
    f.Name = QStringLiteral("Times New Roman");
    f.Size = size;
    f.Bold = bold;
    f.Color = ColorBlack;
    return f;
}

void setTreeDefaults(int pictureWidth, int pictureHeight, int holstWidth, int holstHeight) {
    TTreeRec& t = TreeRec;
    t.TopOtstup = DefTopOtstup;
    t.NodeOtstup = DefNodeOtstup;
    t.PictureWidth = pictureWidth;
    t.PictureHeight = pictureHeight;
    t.PictureOtstup = DefPictureOtstup;
    t.HolstColor = DefHolstColor;
    t.HolstWidth = holstWidth;
    t.HolstHeight = holstHeight;
    t.FolderFont = treeFont(12, true);
    t.DocsFont = treeFont(10, false);
    t.SelNodeFont = TFontRef{};
    t.SelNodeFont.Color = ColorWhite;
    t.VertNodeOtstup = DefVertNodeOtstup;
    t.SelNodeColor = DefSelNodeColor;
    t.Selected = false;
    t.SelNodeText.clear();
    t.SelNodeKodTNVED.clear();
    t.SelNodeHolderNo = -1;
    t.MouseWheelStep = DefMouseWheelStep;
    t.ScrollDown = false;
    t.ScrollUp = false;
    t.TreeNeedPaint = true;
    t.PageSrollCount = DefPageSrollCount;
    t.IsNodeCopy = false;
    t.IsNodeCut = false;
    t.CopyNodeHolderNo = -1;
}

} // namespace

void SetVar(int pictureWidth, int pictureHeight, int holstWidth, int holstHeight) {
    HowCloseMainForm = tpcWithMessage;
    AppRec.ShowGoodInfoWindows = false;
    UComVar::SetComVar();
    NsiGtkPath = UComVar::ProgramFile(QStringLiteral("NsiGtk"));
    RqDataFile = UComVar::ProgramFile(QStringLiteral("Data.001"));
    setTreeDefaults(pictureWidth, pictureHeight, holstWidth, holstHeight);
    MyFoldersTag.clear();
    for (int kind = FirstMyFolderKind; kind <= LastMyFolderKind; ++kind)
        MyFoldersTag.include(kind);
    HistCurrItemNo = -1;
}

QString GetWorkFileFolder() {
    const QString home = QDir::homePath();
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return {};
    QString folder = QDir::cleanPath(home + QStringLiteral("/Kordo-files"));
    return folder;
}

int DaysSinceDate(const QString& dateText, int whenUnreadable) {
    TDateTime date = 0;
    if (!SysUtils::TryStrToDate(dateText, date))
        return whenUnreadable;
    return static_cast<int>(SysUtils::DateOf(SysUtils::Date()) - SysUtils::DateOf(date));
}

int CheckIsOldVersion() { return DaysSinceDate(VersDate, 0); }

int CheckIsOldBuild() { return DaysSinceDate(BuildDate, 1); }

} // namespace UGlVar
