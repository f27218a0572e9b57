/*
 * Keeps a small window up to date while another start of the program is waited for, and replaces
 * it with a warning box when the wait is given up. The caller drives it by calling waited again
 * and again; the code here has no timer of its own, so each call paints the window through
 * processEvents. The window is made once, on the first call at or after ShowAfterMs.
 */
#include "shell/ui/StartWait.h"

#include "platform/ui/Ui.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A wait shorter than this (a program that is a moment from taking the command line) shows nothing.
constexpr qint64 ShowAfterMs = 1000;
const QString Caption = QStringLiteral("ТАРГЕЛОН");
} // namespace

StartWait::StartWait(int waitMs) : waitMs_(waitMs) {}

StartWait::~StartWait() {
    // window_ is null when the wait stayed short or gaveUp has deleted it; deleting null does
    // nothing.
    delete window_;
}

QString StartWait::waitingText(qint64 waitedMs, int waitMs) {
    // Whole seconds, cut and not rounded: 2999 ms waited reads as 2.
    return QStringLiteral("Программа уже запущена из этого каталога и ещё не приняла этот запуск:\n"
                          "она запускается или завершает работу.\n"
                          "Ожидание: %1 с из %2.")
        .arg(waitedMs / 1000)
        .arg(waitMs / 1000);
}

QString StartWait::gaveUpText(int waitMs) {
    return QStringLiteral("Программа, запущенная из этого каталога, не ответила за %1 с.\r\n"
                          "Этот запуск завершён без открытия окна, чтобы две копии программы не работали с "
                          "одними файлами.\r\n"
                          "Дождитесь, пока работающая программа откроется или завершится, и запустите "
                          "программу снова.")
        .arg(waitMs / 1000);
}

void StartWait::waited(qint64 waitedMs) {
    if (waitedMs < ShowAfterMs)
        return;
    // A window the user has closed is only hidden, so it is not made or shown again; later calls
    // just renew its text.
    if (!window_) {
        window_ = new QDialog;
        window_->setObjectName(QStringLiteral("frmStartWait"));
        window_->setWindowTitle(Caption);
        auto* layout = new QVBoxLayout(window_);
        text_ = new QLabel(waitingText(waitedMs, waitMs_), window_);
        layout->addWidget(text_);
        window_->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window_->move(screen->availableGeometry().center() - window_->rect().center());
        window_->show();
    }
    text_->setText(waitingText(waitedMs, waitMs_));
    QApplication::processEvents();
}

void StartWait::gaveUp() {
    // Keys pressed at the waiting window are its own, not the box's answer.
    QCoreApplication::processEvents();
    delete window_;
    platform::ui::messages().show(gaveUpText(waitMs_), platform::ui::MsgType::Warning, Caption);
}
