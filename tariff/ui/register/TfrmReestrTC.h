#pragma once
// The register window: four inputs with their histories and dictionaries, the register request,
// and the answer in a viewer that never follows links out of the page nor fetches anything.

#include "foundation/ui/TPlacedDialog.h"
#include "tariff/register/ReestrTC.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace platform::html {
class HtmlViewer;
}

class TfrmReestrTC : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    explicit TfrmReestrTC(QWidget* parent = nullptr);
    ~TfrmReestrTC() override;

    QLineEdit* edG33 = nullptr;
    QLineEdit* edG31Name = nullptr;
    QLineEdit* edG15a = nullptr;
    QLineEdit* edG34 = nullptr;
    QToolButton* btnG33 = nullptr;
    QToolButton* btnG31Name = nullptr;
    QToolButton* btnG15a = nullptr;
    QToolButton* btnG34 = nullptr;
    QPushButton* btnShowReestrTC = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnDop = nullptr;
    QMenu* pmDop = nullptr;
    QAction* miFontUp = nullptr;
    QAction* miFontDown = nullptr;
    platform::html::HtmlViewer* viReestrTC = nullptr;
    QStatusBar* StatusBar = nullptr;

    // The histories of the four fields.
    ReestrTC::THistory slG33{ReestrTC::HistoryG33};
    ReestrTC::THistory slG31Name{ReestrTC::HistoryG31Name};
    ReestrTC::THistory slG15a{ReestrTC::HistoryG15a};
    ReestrTC::THistory slG34{ReestrTC::HistoryG34};

    int DefFontSize() const { return fontSize_; }

    // For screenshots without a desktop: opens the window over parent, types the goods code,
    // asks the register and saves a PNG picture of the window with its answer (answerY pixels down
    // from its top, when not negative), then closes it. False when no answer came or the picture
    // could not be saved.
    static bool SaveAnswerPicture(QWidget* parent, const QString& G33, const QString& fileName,
                                  int answerY = -1);

    // "Выбрать данные".
    void btnShowReestrTCClick();
    // The dictionary of a field (F2 or a right click).
    void ShowDictionary(QLineEdit* field);
    // The pick list of a field's history.
    void ShowHistory(QLineEdit* field);
    void ChangeFontSize(int delta);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReestrTC::THistory& historyOf(QLineEdit* field);
    void applyFont();

    int fontSize_ = ReestrTC::DefaultFontSize;
    bool saved_ = false;
};
