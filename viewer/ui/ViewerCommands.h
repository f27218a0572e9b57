#pragma once
// The document viewer's entries of the main window: showing a document of the tree, applying the
// viewer settings to the main viewer, and the archive extraction tool.
//
// The viewer's windows are made on first use, with the main window's archive reader, and belong
// to the main window.

#include "foundation/ui/MainWindowHooks.h"

namespace KordoViewer {

void InstallViewerCommands(MainWindowHooks& hooks);

} // namespace KordoViewer
