#include "platform/html/HtmlViewer.h"
#include "platform/html/PrintPreview.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace platform::html {

namespace {

// Room left for the window manager's frame around the dialog.
constexpr int FrameAllowance = 24;

// The preview's print button: the last button of its toolbar.
QAction* printAction(const QToolBar& bar) {
    const QList<QAction*> actions = bar.actions();
    for (auto it = actions.crbegin(); it != actions.crend(); ++it)
        if (!(*it)->isSeparator())
            return *it;
    return nullptr;
}

void fit(QPrintPreviewDialog& preview, int availableWidth) {
    auto* bar = preview.findChild<QToolBar*>();
    if (!bar)
        return;
    int needed = bar->sizeHint().width();
    if (const QLayout* layout = preview.layout()) {
        const QMargins m = layout->contentsMargins();
        needed += m.left() + m.right();
    }
    const int room = availableWidth - FrameAllowance;
    if (needed > room) {
        if (QAction* print = printAction(*bar); print && bar->actions().constFirst() != print) {
            bar->removeAction(print);
            QAction* first = bar->actions().value(0);
            bar->insertAction(first, print);
            bar->insertSeparator(first);
        }
    }
    preview.resize(qMin(qMax(preview.width(), needed), room), preview.height());
}

// Fits the preview once, as it is shown: by then it has the size it opens at on its own (its
// first pages laid out), and it is placed over its parent after the fit.
class FitWhenShown : public QObject {
public:
    FitWhenShown(QPrintPreviewDialog& preview, int availableWidth)
        : QObject(&preview), availableWidth_(availableWidth) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* preview = static_cast<QPrintPreviewDialog*>(watched);
            const QScreen* screen = preview->screen() ? preview->screen() : QGuiApplication::primaryScreen();
            fit(*preview, availableWidth_ > 0 ? availableWidth_
                          : screen            ? screen->availableGeometry().width()
                                              : preview->width() + FrameAllowance);
            preview->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    int availableWidth_; // 0: the width of the screen the preview shows on
};

} // namespace

void FitPrintPreview(QPrintPreviewDialog& preview, int availableWidth) {
    preview.installEventFilter(new FitWhenShown(preview, availableWidth));
}

void FitPrintPreview(QPrintPreviewDialog& preview) {
    FitPrintPreview(preview, 0);
}

void HtmlViewer::printTo(QPrinter* printer) const {
    document()->print(printer);
}

bool HtmlViewer::printWithPreview(QWidget* dialogParent) {
    if (!waitForLoaded())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, dialogParent ? dialogParent : this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { printTo(p); });
    FitPrintPreview(preview);
    return preview.exec() == QDialog::Accepted;
}

bool HtmlViewer::printToPdf(const QString& path, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!waitForLoaded())
        return fail(QStringLiteral("the viewer was closed while the document loaded"));
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return fail(QStringLiteral("cannot replace %1").arg(path));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (!printer.isValid())
        return fail(QStringLiteral("no PDF printer"));
    printTo(&printer);
    const QFileInfo written(path);
    if (!written.isFile() || written.size() == 0)
        return fail(QStringLiteral("the PDF file was not written: %1").arg(path));
    return true;
}

} // namespace platform::html
