#pragma once
// Help for the main window and the shell's dialogs: the help file "Kordo.chm" of the help folder
// in the desktop's viewer for it (which takes no help context); without the file, one line saying
// that it is missing. A dialog that offers help includes this, not the main window's commands.

namespace KordoShell {

void ShowHelp(int context);
inline constexpr int MainWindowHelpContext = 300;
inline constexpr int BookmarkHelpContext = 10;

} // namespace KordoShell
