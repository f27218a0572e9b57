#pragma once
// KORDO_SCREENSHOT=<file.png> makes the program save a picture of its main window once it is
// up, then close without asking (for screenshots without a desktop). With
// KORDO_SCREENSHOT_DOCUMENT=<archive entry> it first opens that document in the main viewer and
// saves the viewer window too, as <file>-viewer.png. With KORDO_SCREENSHOT_REESTR=<goods code> it
// also asks the register of customs values for that code and saves the register window with its
// answer as <file>-reestr.png.

class TfrmKordo;

// Does nothing unless KORDO_SCREENSHOT is set.
void InstallScreenshotMode(TfrmKordo& frm);
