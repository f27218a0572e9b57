/*
 * Prepares the shared state for the main window and answers a few questions about the environment.
 * SetVar overwrites globals of UGlVar, so it has to come before the settings are loaded. The other
 * routines change nothing; both age checks go through DaysSinceDate and differ in their date and
 * fallback.
 */
#include "foundation/UGlVarEnv.h"

#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"

#include <QDir>

namespace UGlVar {

namespace {

void setTreeDefaults(int pictureWidth, int pictureHeight, int holstWidth, int holstHeight) {
    // Replaces the whole record, so a selection, scroll position or loaded colour in it is lost;
    // the sizes must follow.
    TreeRec = TreeRecDrawingDefaults();
    TreeRec.PictureWidth = pictureWidth;
    TreeRec.PictureHeight = pictureHeight;
    TreeRec.HolstWidth = holstWidth;
    TreeRec.HolstHeight = holstHeight;
}

} // namespace

void SetVar(int pictureWidth, int pictureHeight, int holstWidth, int holstHeight) {
    HowCloseMainForm = tpcWithMessage;
    AppRec.ShowGoodInfoWindows = false;
    UComVar::SetComVar();
    NsiGtkPath = UComVar::ProgramFile(QStringLiteral("NsiGtk"));
    RqDataFile = UComVar::ProgramFile(QStringLiteral("Data.001"));
    setTreeDefaults(pictureWidth, pictureHeight, holstWidth, holstHeight);
    MyFoldersTag = PersonalFolderKinds();
    HistCurrItemNo = -1;
}

QString GetWorkFileFolder() {
    const QString home = QDir::homePath();
    // A relative home would make the result depend on the current directory.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return {};
    QString folder = QDir::cleanPath(home + QStringLiteral("/Kordo-files"));
    return folder;
}

int DaysSinceDate(const QString& dateText, int whenUnreadable) {
    TDateTime date = 0;
    if (!SysUtils::TryStrToDate(dateText, date))
        return whenUnreadable;
    // DateOf drops the time of day, so the difference is in whole days: a date ten days back gives
    // 10, tomorrow gives -1.
    return static_cast<int>(SysUtils::DateOf(SysUtils::Date()) - SysUtils::DateOf(date));
}

int CheckIsOldVersion() {
    return DaysSinceDate(VersDate, 0);
}

int CheckIsOldBuild() {
    // The fallback 1 keeps an unreadable date apart from a build made today, which gives 0.
    return DaysSinceDate(BuildDate, 1);
}

} // namespace UGlVar
