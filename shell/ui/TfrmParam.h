#pragma once
// "Настройка параметров": tree scrolling, tree and viewer colours and fonts, the update mode,
// proxy data and two calculator options. It edits the settings in memory; "Setup.ini" is
// written at exit. Colours and fonts are stored as soon as their own dialog is confirmed.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
struct ShellState;

class TfrmParam : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParam(ShellState& shell);

    QTabWidget* PgCtrl = nullptr;
    QSpinBox* edMouseWheelStep = nullptr;
    QSpinBox* edPageScrollCount = nullptr;
    QSpinBox* edCountHistory = nullptr;     // shown only: the viewing history has no size limit
    QRadioButton* rbAutoUpdate = nullptr;   // rgAutoUpdateType item 0
    QRadioButton* rbManualUpdate = nullptr; // item 1
    QCheckBox* cbxUseProxy = nullptr;
    QLineEdit* edProxyHost = nullptr;
    QLineEdit* edProxyPort = nullptr;
    QLineEdit* edProxyUserName = nullptr;
    QLineEdit* edProxyPassword = nullptr;
    QCheckBox* cbxCalcAvtoUtilSbor = nullptr;
    QCheckBox* cbxUsePp467_30122022 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;

    // Result of "Отменить" and Esc.
    static constexpr int CancelResult = 100;

    // "Подтвердить": checks every field first; a bad field is reported, gets the focus and
    // nothing is applied. Otherwise applies all and closes with OK. True when applied.
    bool BtnOKClick();

    // The colour and font buttons' effect once their dialog returned a value. Each confirmed
    // change is written to the settings file at once.
    enum class ColorTarget { TreeBackground, SelectedNode, ViewerBackground };
    enum class FontTarget { Folders, Documents, SelectedNode };
    void SetColor(ColorTarget target, const QColor& color);
    void SetTreeFont(FontTarget target, const QFont& font, const QColor& color);
    void SetViewerFont(const QFont& font);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void enableProxyFields();
    void settingsConfirmed();
    ShellState& shell_;
};
