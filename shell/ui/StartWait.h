#pragma once
// What a start tells the user while it waits for the program that holds its program folder (a
// window, from the first second of the wait, with the time waited), and when it gives up (a box
// that says it ends without a window of its own, and what to do).

#include <QPointer>
#include <QString>

class QDialog;
class QLabel;

class StartWait {
public:
    explicit StartWait(int waitMs);
    ~StartWait();
    StartWait(const StartWait&) = delete;
    StartWait& operator=(const StartWait&) = delete;

    // Called between the attempts to take the folder: shows the window once a second has passed.
    void waited(qint64 waitedMs);
    // The wait ended without the folder: the box that says so.
    void gaveUp();

    // The texts, for the tests.
    static QString waitingText(qint64 waitedMs, int waitMs);
    static QString gaveUpText(int waitMs);

private:
    int waitMs_;
    QPointer<QDialog> window_;
    QLabel* text_ = nullptr;
};
