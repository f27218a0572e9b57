#pragma once
// Window places of forms in "Forms.ini": one section per form, named after the form's
// objectName, with the keys Left, Top, Height and Width.

#include <QList>
#include <QMargins>
#include <QStringList>

#include "foundation/ptAppFun.h"

#include <optional>

class QAbstractButton;
class QRect;
class QSize;
class QWidget;
class QString;

namespace ptAppFun {

// Corrects the form's place onto the screen, applies it, then writes it to "Forms.ini" at once.
// False when the file cannot be written (the place stays kept for its next write) or the form has
// no objectName.
bool SaveFormPlacement(QWidget* form);
// Reads the form's place (its current values being the defaults), corrects and applies it. A
// window with an owner, for which the file keeps no place and which nothing has placed yet, stands
// centred over its owner. From then on the form's place is kept, corrected, once the shown form has
// moved or changed size and the move has settled (not while minimized or maximized), as well as when
// it is saved: "Forms.ini" is a file of UserFileStore, which says when it is written.
void RestoreFormPlacement(QWidget* form);
// The same for Left and Top only; the size is left alone.
void RestoreFormPlacementOnly(QWidget* form);

// The same over a named file, for tests and other settings files: saved and restored, not kept
// after a move.
bool SaveFormPlacement(QWidget* form, const QString& fileName);
void RestoreFormPlacement(QWidget* form, const QString& fileName);
void RestoreFormPlacementOnly(QWidget* form, const QString& fileName);

// A window's place as the settings keep it: Left, Top, Width and Height of its inside, which do
// not change when the desktop draws the border around it.
TFormPlace FormPlaceOf(const QWidget* form);

// The one rule for a window's place read from settings: moves the window to place (its inside)
// fitted, border and title bar included, into the available area of the screen that holds the
// place's centre (the window's own screen, or the primary one, when no screen does). Before any
// window of the program has a border, a usual one is assumed. onlyPosition keeps the window's
// current size unless it is larger than that area. A window placed before its own border is known
// is placed once more from the same place when the border turns out other than assumed, and from
// where it stands when the desktop put it elsewhere as it drew the border, past the area's edge.
void PlaceFormOnScreen(QWidget* form, TFormPlace place, bool onlyPosition = false);
// Moves a shown window that lies over `keep` to the side of `keep` with the most room on its
// screen (left or right first, so that it keeps its height; else above or below), made narrower
// or lower when that room is smaller than the window. A window that does not lie over `keep`,
// or for which no side has room, stays where it is.
void PlaceFormBeside(QWidget* form, const QWidget* keep);
// The border the desktop has drawn around a shown top-level window, as the window system tells it
// now; null while the window is hidden or its border is not known yet. QWidget::frameGeometry()
// may still hold a border read while the desktop was drawing it.
QMargins WindowBorderOf(const QWidget* window);
// The frame of a top-level window, its border included: its inside while the border is not known.
QRect WindowFrameOf(const QWidget* window);
// The border assumed before any window of the program has one; nullopt gives back the usual one.
// For tests, which stand in a desktop's border for the offscreen platform's.
void SetAssumedFrame(std::optional<QMargins> frame);

// The size of the area that the available parts of all screens span; empty without a screen.
QSize ScreensAvailableSize();
// A window size read from settings, kept within ScreensAvailableSize (when there is a screen)
// and at least 100 each way.
void ClampWindowSizeToScreens(int& Width, int& Height);

// The hints of a data navigator's ten buttons, in button order: first, previous, next, last,
// insert, delete, edit, post, cancel, refresh.
extern const QStringList DbNavigatorHints;
// Gives the navigator's buttons, passed in that order, their hints; a null button is skipped and
// buttons beyond the tenth are left alone.
void SetDbNavigatorHints(const QList<QAbstractButton*>& navigatorButtons);

} // namespace ptAppFun
