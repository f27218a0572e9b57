#include "platform/html/HtmlViewer.h"
#include "platform/html/PrintPreview.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace platform::html {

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
