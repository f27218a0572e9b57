#pragma once
// The end of the desktop session (the session manager's request to keep the data, where the
// window system reports it) and the signals that ask the program to end (SIGTERM, SIGHUP,
// SIGINT) close the program as the command "ImmediatelyClose" does: no question, every modal box
// closed, every user file written, exit status 0. A request made while the main window still
// starts closes the boxes of the start and is carried out once the start has ended. Requests
// after the first are dropped. A signal whose close the window's thread has not begun within
// the signals' bound (platform/ipc EndSignals), as when that thread is held in work that never
// ends, ends the process at once: the user files are written as they change, so each stays as last
// written.

#include "platform/ipc/EndSignals.h"

#include <QObject>
#include <QPointer>

class QTimer;
class TfrmKordo;

class SessionEnd : public QObject {
public:
    // Made once the program holds its folder, after the application object.
    explicit SessionEnd(QObject* parent = nullptr);

    // The main window to close, once its start has ended; a request made before is carried out
    // as soon as the message loop runs.
    void setWindow(TfrmKordo* window);
    bool requested() const { return requested_; }

private:
    void request(const QString& cause);
    void closeWindow();

    platform::ipc::EndSignals signals_;
    QPointer<TfrmKordo> window_;
    QTimer* startBoxes_ = nullptr; // closes the start's boxes while the start runs
    bool requested_ = false;
};
