#include "shell/ui/SessionEnd.h"

#include "foundation/UGlVar.h"
#include "shell/ui/TfrmKordo.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QTimer>

namespace {
// How often the boxes of a start that is to end are closed.
constexpr int StartBoxesPeriodMs = 50;
} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    connect(&signals_, &platform::ipc::EndSignals::received, this,
            [this](int signalNumber) { request(QStringLiteral("signal %1").arg(signalNumber)); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { request(QStringLiteral("the end of the desktop session")); });
}

void SessionEnd::setWindow(TfrmKordo* window) {
    window_ = window;
    if (startBoxes_) {
        startBoxes_->stop();
        startBoxes_->deleteLater();
        startBoxes_ = nullptr;
    }
    if (requested_)
        QTimer::singleShot(0, this, &SessionEnd::closeWindow);
}

void SessionEnd::request(const QString& cause) {
    if (requested_)
        return;
    requested_ = true;
    qInfo("The program ends on %s", qPrintable(cause));
    if (window_) {
        closeWindow();
        return;
    }
    // The start still runs: its boxes go as they open, and the window closes once it has started.
    startBoxes_ = new QTimer(this);
    connect(startBoxes_, &QTimer::timeout, this, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    startBoxes_->start(StartBoxesPeriodMs);
}

void SessionEnd::closeWindow() {
    if (!window_ || !window_->Started())
        return;
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    // As the command does: the close (and the boxes' own loops) after the signal's turn. Until
    // the close begins, a window thread held elsewhere lets the signals' guard end the process.
    QTimer::singleShot(0, window_, [this, window = window_] {
        if (!window)
            return;
        signals_.takeUp();
        window->CloseWithoutQuestion();
    });
}
