#pragma once
// The viewer's print preview: the sheets of a page as a print job (PrintJob.h) makes them off the
// window's thread, each shown as it comes, the first at once; how far the job has got and a button
// that stops it. Its toolbar is that of Qt's preview (fit width or page, zoom, orientation, the
// sheets, page setup, print), with Qt's texts and icons. "Print" asks for a printer and prints
// there off the window's thread too, with its progress and a stop; the preview closes once the
// print is made, and says why when it could not be made.

#include "platform/html/PrintJob.h"

#include <QDialog>
#include <QPicture>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QToolBar;

namespace platform::html {

class SheetsView;

class PrintPreview : public QDialog {
    Q_OBJECT
public:
    // build and request: the page as the viewer builds it (PrintJob); printer: where "Print"
    // prints, its page layout that of the sheets.
    PrintPreview(DocumentBuild build, DocumentRequest request, std::shared_ptr<QPrinter> printer,
                 QWidget* parent = nullptr);
    ~PrintPreview() override;

    int sheetsShown() const;
    bool complete() const; // every sheet of the page is shown
    bool printed() const { return printed_; }
    PrintJob* job() const; // of the sheets or of the print; nullptr once ended
    QAction* printAction() const { return print_; }
    QToolBar* toolBar() const { return bar_; }

public slots:
    void stop();            // the job of the sheets or of the print
    void reject() override; // stops the job first

signals:
    void sheetsChanged(); // a sheet more, or the job's end
    void printEnded();    // the print asked for is made, stopped or failed

private:
    void makeSheets();
    void print();
    void setOrientation(bool landscape);
    void pageSetup();
    void jobEnded();
    void showState();

    DocumentBuild build_;
    DocumentRequest request_;
    std::shared_ptr<QPrinter> printer_;
    std::unique_ptr<PrintJob> sheetsJob_;
    std::unique_ptr<PrintJob> printJob_;
    bool complete_ = false;
    bool printed_ = false;
    SheetsView* view_;
    QToolBar* bar_;
    QAction* print_ = nullptr;
    QAction* pageSetup_ = nullptr;
    QAction* portrait_ = nullptr;
    QAction* landscape_ = nullptr;
    QLabel* sheetNumber_;
    QLabel* state_;
    QProgressBar* progress_;
    QPushButton* stop_;
};

} // namespace platform::html
