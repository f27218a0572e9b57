/*
 * Defines the program-wide variables and gives them their start values. Start values needed more
 * than once come from shared constants or from small functions, so static initialisation and
 * ResetForTests cannot drift apart. Nothing here locks or announces a change: code elsewhere reads
 * and writes the variables directly. Within this unit they are initialised from top to bottom,
 * which is why the start constants stand before the variables that copy them.
 */
#include "foundation/UGlVar.h"

#include "foundation/BuildInfo.h"
#include "foundation/Passwords.h"

namespace UGlVar {

TKindSet PersonalFolderKinds() {
    return TKindSet::Range(KordoType::nkMyFirst, KordoType::nkMyLast);
}

// Fixed drawing defaults of the tree. The icon and paint-box sizes are filled at start-up from the
// main window, and "Setup.ini" then overrides colours, fonts and steps.
TTreeRec TreeRecDrawingDefaults() {
    // Fields not set below keep their in-class zero, false or empty values, among them
    // SelNodeLevel, SelNodeKind and SelNodePaintNo, which start at 0 here and not at -1.
    TTreeRec t;
    t.TopOtstup = 2;
    t.NodeOtstup = 17;
    t.PictureOtstup = 5;
    // Red is the low byte: 13234643 is 201 * 65536 + 241 * 256 + 211, so red 211, green 241, blue
    // 201.
    t.HolstColor = 13234643;
    t.FolderFont = TFontRef{QStringLiteral("Times New Roman"), 12, true, false, false, 0};
    t.DocsFont = TFontRef{QStringLiteral("Times New Roman"), 10, false, false, false, 0};
    // Only the colour (white) is set; the empty name and size 0 select the platform's defaults.
    t.SelNodeFont = TFontRef{QString(), 0, false, false, false, 16777215};
    t.VertNodeOtstup = 4;
    t.SelNodeColor = 12615808;
    t.Selected = false;
    t.SelNodeHolderNo = -1;
    t.MouseWheelStep = 1;
    t.ScrollDown = false;
    t.ScrollUp = false;
    t.TreeNeedPaint = true;
    t.PageSrollCount = 10;
    t.IsNodeCopy = false;
    t.IsNodeCut = false;
    t.CopyNodeHolderNo = -1;
    return t;
}

namespace {

const QString AddVersionNoStart = QStringLiteral("0");
const QString VersDateStart = QStringLiteral("01.01.1899");
const QString frmMainCaptionStart = QStringLiteral("Таргелон");
const QString dvDocViewFontNameStart = QStringLiteral("Times New Roman");
constexpr int dvDocViewFontSizeStart = 12;
// The usual button-face colour (240, 240, 240); "Setup.ini" normally replaces it.
constexpr int dvDocViewBackGroundStart = 15790320;

} // namespace

// The constants below are visible to other units only because the header declares them extern; a
// namespace-level const without that declaration would have internal linkage.
const QString BuildDate = QString::fromLatin1(BuildInfo::BuildDate);
QString AddVersionNo = AddVersionNoStart;
QString VersDate = VersDateStart;
QString frmMainCaption = frmMainCaptionStart;
const QString MyFolderFileName = QStringLiteral("MyFolder.slf");
const QString SearchStrMU = QStringLiteral("мю");
const int ArrangeFormsVerticalOffset = 30;
const int ArrangeFormsHorizontalOffset = 30;
const QString UnZipHtmlPassword = QString::fromLatin1(Passwords::UnZipHtml);
const QString NsiGtkPassword = QString::fromLatin1(Passwords::NsiGtk);
bool DebugMode = false;
bool RunFindKodMode = false;

QString RqDataFile;
QString NsiGtkPath;
TRecUser RecUser;
QString dvDocViewFontName = dvDocViewFontNameStart;
int dvDocViewFontSize = dvDocViewFontSizeStart;
int dvDocViewBackGround = dvDocViewBackGroundStart;

TTreeRec TreeRec = TreeRecDrawingDefaults();
KordoType::TNodeRec NodeRec;
KordoType::TNodeRec EditNodeRec;
TBuildMode BuildMode = bmInsertNode;
THowCloseMainForm HowCloseMainForm = tpcWithMessage;
TAppRec AppRec;
TKindSet MyFoldersTag = PersonalFolderKinds();
int HistCurrItemNo = -1;

TStringList slShowHistory;
int slShowHistoryIndex = 0;
QString CurrShowFile;
QString CurrShowInRef;
QString SearchString;
TStringList slDocViewPos;
QString StoredDocumentSource;
QString StoredSrcFileName;

TSprRec SprRec;
double KolBRV = 0;
QString TnvedKodNew;
QString TnvedKodOld;
int NewOrOldTnvedKodSelect = 0;
CustType::PayNoList PayNoForSelLgota = CustType::PayNotDef;
CustType::TCountryRec CountryTradeRec;

// The enum's own numbers are the reverse of the stored ones (auAuto is 1 but is stored as 0), so a
// plain cast would swap the two modes.
int AutoUpdateTypeToInt(TAutoUpdateType value) {
    return value == auAuto ? 0 : 1;
}

TAutoUpdateType IntToAutoUpdateType(int value) {
    return value == 0 ? auAuto : auManual;
}

// The result differs from a fresh record, where level, kind and paint number are 0. Selected and
// SelNodeHolderNo are false and -1 in both states.
void ClearTreeRecForSelNodeInfo() {
    TreeRec.Selected = false;
    TreeRec.SelNodeLevel = -1;
    TreeRec.SelNodeKind = -1;
    TreeRec.SelNodeFile.clear();
    TreeRec.SelNodeKodTNVED.clear();
    TreeRec.SelNodeText.clear();
    TreeRec.SelNodeClickType = KordoType::NotAssigned;
    TreeRec.SelNodeExpanded = false;
    TreeRec.SelNodeRect = TRect{10000, 10000, 10000, 10000};
    TreeRec.SelNodeHolderNo = -1;
    TreeRec.SelNodePaintNo = -1;
}

// A variable added to this unit needs a line here too, or its value carries over from one test to
// the next.
void ResetForTests() {
    AddVersionNo = AddVersionNoStart;
    VersDate = VersDateStart;
    frmMainCaption = frmMainCaptionStart;
    DebugMode = false;
    RunFindKodMode = false;

    RqDataFile.clear();
    NsiGtkPath.clear();
    RecUser = {};
    dvDocViewFontName = dvDocViewFontNameStart;
    dvDocViewFontSize = dvDocViewFontSizeStart;
    dvDocViewBackGround = dvDocViewBackGroundStart;

    TreeRec = TreeRecDrawingDefaults();
    NodeRec = {};
    EditNodeRec = {};
    BuildMode = bmInsertNode;
    HowCloseMainForm = tpcWithMessage;
    // An empty record means auManual, since that enumerator is 0.
    AppRec = {};
    MyFoldersTag = PersonalFolderKinds();
    HistCurrItemNo = -1;

    slShowHistory.Clear();
    slShowHistoryIndex = 0;
    CurrShowFile.clear();
    CurrShowInRef.clear();
    SearchString.clear();
    slDocViewPos.Clear();
    StoredDocumentSource.clear();
    StoredSrcFileName.clear();

    SprRec = {};
    KolBRV = 0;
    TnvedKodNew.clear();
    TnvedKodOld.clear();
    NewOrOldTnvedKodSelect = 0;
    PayNoForSelLgota = CustType::PayNotDef;
    CountryTradeRec = {};
}

} // namespace UGlVar
