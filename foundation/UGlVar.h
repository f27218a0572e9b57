#pragma once
// This program's settings, paths, tree state, viewer state and dialog results.
// The bitmaps of the tree, the viewer form pointers, the viewer's image stream and the
// word-processor automation objects are widget objects: the UI layer holds them.

#include "foundation/CustType.h"
#include "foundation/EnumSet.h"
#include "foundation/KordoType.h"
#include "foundation/TRect.h"
#include "foundation/TStringList.h"

#include <QString>
#include <cstdint>

namespace UGlVar {

// ---------------------------------------------------------------------------------------------
// Types

// Update mode; "Setup.ini" stores it as 0 for automatic and 1 for manual.
enum TAutoUpdateType : std::uint8_t {
    auManual = 0,
    auAuto = 1,
};

enum THowCloseMainForm : std::uint8_t {
    tpcWithMessage = 0,    // closing the main window asks for confirmation
    tpcWithOutMessage = 1, // it does not
};

// Mode of the node dialog of the tree tools.
enum TBuildMode : std::uint8_t {
    bmInsertNode = 0,
    bmInsertChildNode = 1,
    bmEdit = 2,
    bmNodeUpDown = 3,
};

// A font as the tree's painting uses it. An empty Name or a Size of 0 stands for the platform's
// default font or size. Color is an RGB value with red in the low byte.
struct TFontRef {
    QString Name;
    int Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Color = 0;

    friend bool operator==(const TFontRef&, const TFontRef&) = default;
};

// Node kinds 0..255.
using TKindSet = EnumSet<int, 256>;

// Drawing parameters of the document tree and the current selection. Colours are RGB values with
// red in the low byte.
struct TTreeRec {
    int LeftOtstup = 0;     // left margin, pixels
    int TopOtstup = 0;      // top margin, pixels
    int NodeOtstup = 0;     // indent per tree level, pixels
    int VertNodeOtstup = 0; // vertical gap between rows, pixels
    int PictureWidth = 0;   // node icon size
    int PictureHeight = 0;
    int PictureOtstup = 0; // gap between icon and text, pixels
    int HolstWidth = 0;    // drawing surface size
    int HolstHeight = 0;
    int MouseX = 0; // last mouse position over the tree
    int MouseY = 0;
    int HolstColor = 0; // background colour
    TFontRef FolderFont;
    TFontRef DocsFont;
    TFontRef SelNodeFont; // its colour is the selected row's text colour
    bool Selected = false;
    int SelNodeLevel = 0;
    int SelNodeKind = 0;
    QString SelNodeFile;
    QString SelNodeKodTNVED;
    QString SelNodeKodDEI;
    QString SelNodeText;
    KordoType::TNodeClickType SelNodeClickType = KordoType::NotAssigned;
    bool SelNodeExpanded = false;
    int SelNodeColor = 0; // background colour of the selected row
    TRect SelNodeRect;
    TRect PrevSelNodeRect;
    QString PrevSelNodeText;
    int SelNodeNodeID = 0;
    int SelNodeHolderNo = 0;
    int SelNodePaintNo = 0;
    int PrevSelNodeHolderNo = 0;
    int PrevSelNodeKind = 0;
    int MouseWheelStep = 0;  // rows scrolled per wheel notch
    int CurrVSBPos = 0;      // scroll position
    bool ScrollDown = false; // rows exist below the drawn area
    bool ScrollUp = false;   // rows exist above the drawn area
    bool TreeNeedPaint = false;
    int PageSrollCount = 0;  // rows scrolled per page step
    int DeltaShow = 0;       // rows kept visible around a target row
    bool IsNodeCopy = false; // a node is held for pasting as a copy
    bool IsNodeCut = false;  // a node is held for pasting as a move
    int CopyNodeHolderNo = 0;
    int HolderNoLastRootFolder = 0;
};

// Window places and options kept in "Setup.ini", and run-time switches shared by the goods card,
// the privilege dialog and the calculator.
struct TAppRec {
    int KordoWidth = 0; // main window
    int KordoHeight = 0;
    int KordoTop = 0;
    int KordoLeft = 0;
    int NodeToolLeft = 0; // node dialog of the tree tools
    int NodeToolTop = 0;
    int DocViewWidth = 0; // main viewer window
    int DocViewHeight = 0;
    int DocViewLeft = 0;
    int DocViewTop = 0;
    int SearchWidth = 0; // search dialog
    int SearchHeight = 0;
    int SearchTop = 0;
    int SearchLeft = 0;
    // The goods card's trade country, country of origin and country of dispatch (list positions).
    int SelTradeCountryItemIndex = 0;
    int SelOrCountryItemIndex = 0;
    int SelSendCountryItemIndex = 0;
    bool ShowGoodInfoWindows = false; // the goods card has been created
    QString StrDateOfCalc;
    int LastOpenViewFrameTop = 0; // place of the last extra viewer window
    int LastOpenViewFrameLeft = 0;
    int LastOpenViewFrameHeight = 0;
    int LastOpenViewFrameWidth = 0;
    TAutoUpdateType AutoUpdateType = auManual;
    bool IsNeedLgotaAccept = false;
    bool WasShowWindowForThisPay = false;
    QString LgotaPrefByDocType;
    bool SetPrefByLgotaDoc = false;
    bool IsShowAskLgotaWindow = false;
    bool UseProxy = false; // proxy settings are stored and edited only
    QString ProxyHost;
    QString ProxyPassword;
    int ProxyPort = 0;
    QString ProxyUserName;
    bool CalcAvtoUtilSbor = false; // vehicle recycling-fee switch
    // The tree check tool's working folder: the working copy "Kordo.slf", "Kordo_New.slf" and
    // the folder "Data" of document files. Only read; empty means the program folder.
    QString TreeWorkDir;
    bool UsePp467_30122022 = false;
};

// The row chosen in a dictionary window.
struct TSprRec {
    QString SelValue;
    QString SelCountrySmallName;
    QString SelCountryKod;
    QString SelG1a;
    QString SelG1b;
    QString SelG37c;
    QString SelG36;
    QString SelG36a;
    QString SelG36b;
    QString SelG36c;
    QString SelG36d;
    QString KodTnved;
    QString SmallName;
    QString Dei2;
};

struct TRecUser {
    QString DirTo; // initial target folder of the archive extraction tool
};

// ---------------------------------------------------------------------------------------------
// Constants and identification

extern const QString BuildDate; // the build's date, "dd.mm.yyyy"
extern QString AddVersionNo;    // added version number of the data
extern QString VersDate;        // data version date, "dd.mm.yyyy"
extern QString frmMainCaption;
extern const QString MyFolderFileName;
extern const QString SearchStrMU;
extern const int ArrangeFormsVerticalOffset;
extern const int ArrangeFormsHorizontalOffset;
extern const QString UnZipHtmlPassword;
extern const QString NsiGtkPassword;
extern bool DebugMode;
extern bool RunFindKodMode;

// ---------------------------------------------------------------------------------------------
// Paths, files and viewer defaults

extern QString RqDataFile; // the data archive
extern QString NsiGtkPath; // the dictionary database folder
extern TRecUser RecUser;
extern QString dvDocViewFontName;
extern int dvDocViewFontSize;
extern int dvDocViewBackGround; // RGB, red in the low byte

// ---------------------------------------------------------------------------------------------
// Tree, history and window state

extern TTreeRec TreeRec;
// The tree's fixed drawing defaults (icon and paint-box sizes 0).
TTreeRec TreeRecDrawingDefaults();
extern KordoType::TNodeRec NodeRec;     // the node under work
extern KordoType::TNodeRec EditNodeRec; // the node of the tree tools' dialog
extern TBuildMode BuildMode;
extern THowCloseMainForm HowCloseMainForm;
extern TAppRec AppRec;
extern TKindSet MyFoldersTag; // node kinds of the personal folder; starts as PersonalFolderKinds()
// The node kinds of the personal folder, 91 to 99, where MyFoldersTag starts.
TKindSet PersonalFolderKinds();
extern int HistCurrItemNo;

// ---------------------------------------------------------------------------------------------
// Viewer state

extern TStringList slShowHistory; // the main viewer's history
extern int slShowHistoryIndex;
extern QString CurrShowFile; // the document or generated page shown in the main viewer
extern QString CurrShowInRef;
extern QString SearchString; // the last searched text
extern TStringList slDocViewPos;
extern QString StoredDocumentSource; // the document just extracted
extern QString StoredSrcFileName;    // and its name

// ---------------------------------------------------------------------------------------------
// Dialog results and calculator hand-over

extern TSprRec SprRec;
extern double KolBRV; // base amounts of the vehicle recycling fee
extern QString TnvedKodNew;
extern QString TnvedKodOld;
extern int NewOrOldTnvedKodSelect;
extern CustType::PayNoList PayNoForSelLgota; // the payment whose privilege is being chosen
extern CustType::TCountryRec CountryTradeRec;

// ---------------------------------------------------------------------------------------------
// Routines

// auAuto -> 0, auManual -> 1.
int AutoUpdateTypeToInt(TAutoUpdateType value);
// 0 -> auAuto, any other value -> auManual.
TAutoUpdateType IntToAutoUpdateType(int value);

// Forgets the selected node in TreeRec: Selected and SelNodeExpanded := false; SelNodeLevel,
// SelNodeKind, SelNodeHolderNo, SelNodePaintNo := -1; SelNodeFile, SelNodeKodTNVED,
// SelNodeText := ""; SelNodeClickType := NotAssigned; SelNodeRect := (10000, 10000, 10000, 10000).
// SelNodeKodDEI, SelNodeNodeID and every other field keep their values.
void ClearTreeRecForSelNodeInfo();

// Puts every global of this unit back to its start value.
void ResetForTests();

} // namespace UGlVar
