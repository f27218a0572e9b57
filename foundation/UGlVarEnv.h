#pragma once
// Start values of the program-wide state and the small environment routines of UGlVar.

#include <QDate>
#include <QString>

namespace UGlVar {

// Sets the start values, once, when the main window is created: the closing mode, the goods
// card flag, UComVar::SetComVar, the database folder and the data archive, the drawing defaults
// of TreeRec, the personal folder's node kinds and the history position. The icon size comes
// from the tree's "BOOKOPEN" icon and the surface size from the tree's paint box; the caller
// also makes frmMainCaption the application's title, which needs the widget layer.
void SetVar(int pictureWidth, int pictureHeight, int holstWidth, int holstHeight);

// The default target folder of the archive extraction tool: "Kordo-files" in the user's home
// folder; empty when there is no home folder.
QString GetWorkFileFolder();

// Days from the date text (dd.mm.yyyy) to today; whenUnreadable when the text is no date.
int DaysSinceDate(const QString& dateText, int whenUnreadable);
// Days from the data version date VersDate to today; 0 when it cannot be read.
int CheckIsOldVersion();
// Days from the build date BuildDate to today; 1 when it cannot be read.
int CheckIsOldBuild();

} // namespace UGlVar
