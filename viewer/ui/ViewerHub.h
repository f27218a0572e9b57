#pragma once
// The document viewer as the main window uses it: made on first use with the main window's
// archive reader (see ViewerCommands), it opens documents of the tree and of links in the main
// viewer or in extra windows, shows generated pages, and owns the viewer windows.

#include "foundation/TStringList.h"
#include "platform/zip/ZipArchive.h"
#include "viewer/DocumentSource.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class TfrmDocView;
class TFrameViewForm;
class TfrmPeViewer;
class ViewerPanel;

class ViewerHub : public QObject {
    Q_OBJECT
public:
    // mainWindow owns the viewer windows (may be null: they are then top-level windows that
    // this object frees); pages resolves the names of the pages other subsystems build.
    ViewerHub(const platform::zip::ZipReader& reader, QWidget* mainWindow, TPageProvider pages = {});
    ~ViewerHub() override;

    viewer::DocumentSource& Source() { return source_; }

    // ---- Opening documents
    // Extracts the document and shows it; "Соответствующий данному узлу документ - ... не
    // найден!" when it is not in the archive, the archive's refusal (damaged, too large) when it
    // holds the document so. A blank name does nothing.
    bool ShowNodeFile(const QString& FileName, bool IsCtrlKeyDown);
    bool UnzipNodeFile(const QString& FileName);
    // Extracts a linked document into the shared buffer. A document the archive refuses (damaged,
    // too large) is said as ShowNodeFile says it, and false returned: the caller leaves its page
    // and history as they are. A missing one leaves the buffer empty and returns true: the caller
    // shows the page that says so (DocumentSource::ExtractedDocument).
    bool UnzipLinkedFile(const QString& FileName);
    // Shows the shared buffer in the main viewer, or with IsCtrlKeyDown in a new extra window.
    void SelectAndShowDocViewOrFrameView(const QString& FileName, bool IsCtrlKeyDown);
    // Shows a generated page in the main viewer; the caller keeps the history.
    void DocViewerLoadFromString(const QString& s);
    // Shows HTML in the main viewer window under the caption, at normal size, outside the history.
    void ShowHtmlInDocView(const QString& html, const QString& caption);
    // The main viewer window; made when create is true and it does not exist.
    TfrmDocView* DocView(bool create = true);
    // Shows the main viewer window as it is (the main window's "Документ" command).
    void ShowDocView();

    // ---- Extra windows
    bool MayBeOpenFrameWindow() const;
    int GetCountOpenFrameView() const;
    TFrameViewForm* ShowFrameView(const QString& FileName);
    void FrameViewerFormResize(QWidget* form);
    TFrameViewForm* GetFormFrameViewByName(const QString& aFormName) const;
    QString GetListOfOpenFrames() const;
    QString GetDocumentTitleByFrameName(const QString& aFormName) const;
    void CloseAllOpenFrames();
    QList<TFrameViewForm*> OpenFrames() const;
    // The list of open extra windows, shown modally.
    void btnFrameDocListClick();

    // ---- Earlier editions
    TfrmPeViewer* PeViewer();
    // Shows an earlier edition taken from origin's document.
    void ShowPrevEdit(ViewerPanel* origin, const QString& html);

    // ---- Archive extraction tool, shown modally with its fields preset.
    void miCopyFileClick(const QString& fileFrom, const QString& dirTo);

    void ShowHelp(int context) {
        if (Help)
            Help(context);
    }

    int FormFrameNo = 0;      // running number of the last extra window
    TStringList slTextSearch; // texts searched in the main viewer since start-up
    std::function<void(int context)> Help;

private:
    viewer::DocumentSource source_;
    QWidget* mainWindow_;
    QPointer<TfrmDocView> docView_;
    QPointer<TfrmPeViewer> peViewer_;
    QList<QPointer<TFrameViewForm>> frames_;
};

inline const QString kNotFoundPrefix = QStringLiteral("Соответствующий данному узлу документ - ");
inline const QString kNotFoundSuffix = QStringLiteral(" не найден!");
