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
#include <QTemporaryFile>
#include <QToolBar>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace platform::html {

namespace {

// Whether the file at path ends as a whole PDF file does (a write that failed cuts it short).
bool endsAsPdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 ||
        !file.seek(std::max<qint64>(0, file.size() - 64)))
        return false;
    return file.read(64).contains("%%EOF");
}

// The permissions of the file at path, or those a new file gets.
mode_t permissionsFor(const QString& path) {
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0)
        return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Room left for the window manager's frame around the dialog.
constexpr int FrameAllowance = 24;

// Fits the preview once, as it is shown: by then it has the size it opens at on its own (its
// first pages laid out), and it is placed over its parent after the fit.
class FitWhenShown : public QObject {
public:
    FitWhenShown(QPrintPreviewDialog& preview, int availableWidth)
        : QObject(&preview), availableWidth_(availableWidth) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* preview = static_cast<QPrintPreviewDialog*>(watched);
        preview->removeEventFilter(this);
        deleteLater();
        auto* bar = preview->findChild<QToolBar*>();
        if (!bar)
            return false;
        const QScreen* screen = preview->screen() ? preview->screen() : QGuiApplication::primaryScreen();
        const int room = (availableWidth_ > 0 ? availableWidth_
                          : screen            ? screen->availableGeometry().width()
                                              : preview->width() + FrameAllowance) -
                         FrameAllowance;
        int needed = bar->sizeHint().width();
        if (const QLayout* layout = preview->layout())
            needed += layout->contentsMargins().left() + layout->contentsMargins().right();
        // The print button is the last button of the toolbar.
        const QList<QAction*> actions = bar->actions();
        const auto print =
            std::find_if(actions.crbegin(), actions.crend(), [](QAction* a) { return !a->isSeparator(); });
        if (needed > room && print != actions.crend() && actions.constFirst() != *print) {
            bar->removeAction(*print);
            QAction* first = bar->actions().value(0);
            bar->insertAction(first, *print);
            bar->insertSeparator(first);
        }
        preview->resize(qMin(qMax(preview->width(), needed), room), preview->height());
        return false;
    }

private:
    int availableWidth_; // 0: the width of the screen the preview shows on
};

} // namespace

void FitPrintPreview(QPrintPreviewDialog& preview, int availableWidth) {
    preview.installEventFilter(new FitWhenShown(preview, availableWidth));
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
    if (!waitForLoaded())
        return failWith(error, QStringLiteral("the viewer was closed while the document loaded"));
    // Printed beside the file it replaces, and renamed over it once whole: a print that fails (on
    // a full disk, say) leaves the file that was there.
    QTemporaryFile printed(path + QStringLiteral(".XXXXXX"));
    if (!printed.open())
        return failWith(error, QStringLiteral("cannot write %1: %2").arg(path, printed.errorString()));
    printed.close();
    const QByteArray printedName = QFile::encodeName(printed.fileName());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed.fileName());
    if (!printer.isValid())
        return failWith(error, QStringLiteral("no PDF printer"));
    printTo(&printer);
    if (!endsAsPdf(printed.fileName()))
        return failWith(error, QStringLiteral("the PDF file was not written: %1").arg(path));
    if (::chmod(printedName.constData(), permissionsFor(path)) != 0 ||
        std::rename(printedName.constData(), QFile::encodeName(path).constData()) != 0)
        return failWith(
            error,
            QStringLiteral("cannot replace %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    printed.setAutoRemove(false);
    return true;
}

} // namespace platform::html
