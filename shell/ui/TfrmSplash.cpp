/*
 * Shows a non-modal start-up window and moves its gauge while the caller's work holds the GUI
 * thread. Each gauge change runs the event loop briefly, because nothing else would repaint the
 * window between steps.
 */
#include "shell/ui/TfrmSplash.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral("Таргелон"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setAlignment(Qt::AlignCenter);
    QFont f = lbTitle->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    lbTitle->setFont(f);
    PrBar = new QProgressBar(this);
    PrBar->setObjectName(QStringLiteral("PrBar"));
    PrBar->setRange(0, 100);
    // Hidden until the first SetGauge, so no empty gauge shows before progress is known.
    PrBar->setVisible(false);
    layout->addWidget(lbTitle);
    layout->addWidget(PrBar);
    resize(360, 120);
    // In the middle of the screen: the main window that owns it has no place of its own yet.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmSplash::Step(const QString& caption, int position) {
    setWindowTitle(caption);
    SetGauge(position);
}

void TfrmSplash::SetGauge(int position) {
    PrBar->setVisible(true);
    PrBar->setValue(position);
    // Clicks and keys stay queued until later, but timers and other events may run inside this
    // call, so callers must be in a state that allows it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
