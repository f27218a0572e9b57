#pragma once
// Where the window of a class listens: a local socket in a folder only this user can enter,
// named "kordo-<uid>-<class name>".

#include <QString>

namespace platform::ipc {

// Replaces the folder of the sockets (tests give each run its own); an empty path restores the
// default: $XDG_RUNTIME_DIR when it is private to this user, else "<temp>/kordo-<uid>" made private.
void setSocketFolder(const QString& folder);

// The socket path for a window class. Empty, with error set, when the class name is empty,
// the folder is not private to this user or the path is too long for a local socket.
QString endpointPath(const QString& className, QString* error = nullptr);

} // namespace platform::ipc
