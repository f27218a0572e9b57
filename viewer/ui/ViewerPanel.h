#pragma once
// A viewer with its toolbar and commands: links, history moves, search, copy, save, print and
// the word-processor export. The main viewer window holds one; every extra window holds one.
// The two kinds differ in the state they work on (the main viewer's own history and search,
// or the state all extra windows share) and in small details of captions and export.

#include "foundation/TStringList.h"
#include "platform/html/HtmlViewer.h"
#include "viewer/ShowHistory.h"
#include "viewer/ShownDocument.h"

#include <QString>
#include <QWidget>

class QAction;
class QToolBar;
class ViewerHub;

class ViewerPanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Main, Frame };

    ViewerPanel(ViewerHub& hub, Kind kind, QWidget* parent);

    Kind kind() const { return kind_; }
    platform::html::HtmlViewer* viewer() const { return viewer_; }
    const viewer::ShownDocument& shown() const { return shown_; }
    viewer::ShowHistory history() const;
    QString& CurrShowFile() const;
    // The name of what this viewer shows: the main viewer's current name, or the name of the
    // document in this extra window.
    QString ShownName() const;
    QString& CurrShowInRef() const;
    QString& SearchString() const;
    TStringList& TextSearchHistory() const;

    // Loads a document into the viewer and remembers it as what this panel shows.
    void LoadDocument(const QString& name, const viewer::LoadedDocument& doc);
    // Shows an opened document as the start of a visit: appended to the history without a
    // position, made the current name, no anchor; the stored source is updated.
    void OpenDocument(const QString& name, const QByteArray& bytes);
    // The document title as the viewer reports it, else as the source names it.
    QString DocumentTitle() const;

    // ---- Commands
    void HotSpotClick(const QString& href, bool controlHeld);
    void GoToHistoryIndex(const QString& item);
    void Back();
    void Next();
    void ClearHistory();
    void Search();   // the dialog, then the search
    void FindNext(); // the search with the remembered text
    void Copy();
    void Save(); // the dialog, then SaveDocAsHTML
    bool SaveDocAsHTML(const QString& path);
    void Print();
    void ToWord();
    // A document link followed from the earlier-editions window: loaded here without a history
    // item. False when the archive refused the document (said to the user); nothing changed then.
    bool LoadFromEarlierEditionLink(const QString& href);

    void UpdateActions();

    QToolBar* toolbar = nullptr;
    QAction* btnBack = nullptr;      // ActBtnPrev
    QAction* btnForward = nullptr;   // ActBtnNext
    QAction* SpeedButton1 = nullptr; // ActClearHistory
    QAction* btnSearch = nullptr;
    QAction* btnFindNext = nullptr;  // ActBtnFindNext
    QAction* btnCopy = nullptr;      // ActBtnCopy
    QAction* SpeedButton2 = nullptr; // ActToWord
    QAction* BtnSave = nullptr;
    QAction* btnPrint = nullptr;
    QAction* btnHelp = nullptr;
    QAction* btnClose = nullptr; // main viewer only

private:
    void appendPlace(const QString& name);
    void setDocumentCaption(bool withPrefix);
    void applyStoredSource(const QString& name);

    ViewerHub& hub_;
    Kind kind_;
    platform::html::HtmlViewer* viewer_ = nullptr;
    viewer::ShownDocument shown_;
    QMetaObject::Connection placeWhenLoaded_;
};
