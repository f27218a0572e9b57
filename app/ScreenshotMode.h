#pragma once
// KORDO_SCREENSHOT=<file.png> makes the program save a picture of its main window once it is
// up, then close without asking (for screenshots without a desktop). With
// KORDO_SCREENSHOT_DOCUMENT=<archive entry> it first opens that document in the main viewer and
// saves the viewer window too, as <file>-viewer.png. With KORDO_SCREENSHOT_REESTR=<goods code> it
// also asks the register of customs values for that code and saves the register window with its
// answer as <file>-reestr.png. With KORDO_SCREENSHOT_GOODINFO=<goods code> it opens the goods card
// on that code's node and saves it as <file>-goodinfo.png, then with its code list open holding
// KORDO_SCREENSHOT_CODIES (codes separated by commas) as <file>-codies.png, and the privilege dialog
// over the privileges of the import duty that the card found for KORDO_SCREENSHOT_LGOTA (a code
// typed into the card's code field; without it the card's code) as <file>-lgota.png. With
// KORDO_SCREENSHOT_RATE=<goods code> it saves the rate-choice dialog over the import-duty rows of
// that code as <file>-rate.png.

class TfrmKordo;

// Does nothing unless KORDO_SCREENSHOT is set.
void InstallScreenshotMode(TfrmKordo& frm);
