#pragma once
// The goods information card: for the card's goods code, date, regime and three countries, one
// line per payment, the licence, certificate, other-feature and extra-unit lines, buttons that
// show each line's page in the main viewer, the register price, the code correspondences and a
// list of codes for one joint report. One card per run: the main window makes it on the first
// request and refreshes it on every later one; closing hides it.

#include "foundation/ui/MainWindowHooks.h"
#include "tariff/goodscard/GoodInfoCard.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;

class TfrmGoodInfo : public QWidget {
    Q_OBJECT
public:
    // The services are the main window's (viewer, holder list); the card belongs to parent.
    TfrmGoodInfo(std::shared_ptr<const MainWindowServices> services, QWidget* parent = nullptr);
    ~TfrmGoodInfo() override;

    // ---- Entry points of the main window
    // Refresh for the current tree selection.
    void UpdateGoodInfoWhenUserAsk();
    // At program shutdown: stores the country choices in the settings record and the window place.
    void GoodInfoForm_CloseDestroy();

    // ---- The card
    // Recomputes every line for CustVars::CurrGoodKodTNVED.
    void FillGoodInfo();
    QString GetG1NameFromRadioButton() const;
    // The numeric code of a country box's choice on CustVars::DateOfCalc; empty for no choice or a
    // name without a country valid on that date.
    QString GetCountryKodFromComboBox(const QComboBox* combo) const;
    // What the controls say, as the card's engine takes it.
    GoodInfo::TGoodInfoQuery Query() const;
    // Window width for the state of ">>>>>".
    void SetFrmGoodInfoWidth();
    // As tall as the groups need, so that none is cut and no scroll bar shows, as far as the
    // screen's available height goes; lower screens keep the groups scrolling.
    void SetFrmGoodInfoHeight();
    void UpdatesCountryLabels();

    // Builds a page of the card and asks the main viewer to show it under its name (the viewer
    // appends it to the viewing history).
    void ShowPage(const QString& pageName);
    // Enter in the code field.
    void edKodEnter();
    // The code list's import: the spreadsheet file the user picks (tests replace the picker).
    void btnFromExcelClick();
    std::function<QString()> PickSpreadsheetFile;
    // How far the reading of a long column has come (0 to 1000); false cancels the import. A
    // progress window when not set (tests set it).
    std::function<bool(int permille)> ImportProgress;
    void btnToWordClick();

    // The window's client height as it opens.
    static constexpr int DesignHeight = 628;
    // Width factors of the code list.
    static constexpr double kwidth1 = 0.285;
    static constexpr double kwidth2 = 0.48;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Controls, by their names: the card's own. Another subsystem reads what the card shows
    // through GoodInfo::CardState() (tariff/goodscard/GoodInfoCardState.h); tests find them by name.
    QGroupBox* GroupBox1 = nullptr;
    QDateEdit* edValDate = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* rbImport = nullptr;
    QRadioButton* rbExport = nullptr;
    QGroupBox* grbxCountry = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lb11 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbxTradeCountry = nullptr;
    QComboBox* cmbxOrCountry = nullptr;
    QComboBox* cmbxSendCountry = nullptr;
    QLabel* lbTradeCountry = nullptr;
    QLabel* lbOrCountry = nullptr;
    QLabel* lbSendCountry = nullptr;
    QPushButton* btnShowTradeCountryInfo = nullptr;
    QPushButton* btnShowOrCountryInfo = nullptr;
    QPushButton* btnShowSendCountryInfo = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    // The line groups: payments, special conditions, extra unit. Their lines, captions and page
    // buttons are made from the rows of GoodInfo::CardLines() and found in lines_ by row.
    QGroupBox* GroupBox4 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QLineEdit* edBullCena = nullptr;
    QPushButton* btnSelFromBool = nullptr;
    QPushButton* btnShowBull = nullptr;
    QGroupBox* GroupBox8 = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* btnShowSubstCodes = nullptr;
    QGroupBox* grbxCodies = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnPaste = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnFromExcel = nullptr;
    QPushButton* btnToWord = nullptr;
    QPushButton* btnToPdf = nullptr;
    QPlainTextEdit* mmCodes = nullptr;
    QLineEdit* edKod = nullptr;
    QPushButton* btnRecalc = nullptr;
    QPushButton* btnCodies = nullptr;
    QPushButton* btnShowDoc = nullptr;
    QPushButton* btnClose = nullptr;
    // The groups of the card's column; they scroll in a window lower than they are, while the
    // bottom row stays in view.
    QScrollArea* scrGroups = nullptr;

    // One builder per group box, then the bottom row and the placing of them all.
    void BuildControls();
    void BuildDateGroup();
    void BuildRegimeGroup();
    void BuildCountryGroup();
    void BuildLineGroups();
    void BuildRegisterGroup();
    void BuildSubstGroup();
    void BuildCodeListGroup();
    void BuildBottomRow();
    void PlaceControls();
    void SetCaption(const QString& code);
    void ApplyDateColour();
    void edValDateChange();
    void CountryChanged();
    void CopyCountry(QComboBox* from, const QString& noChoiceMessage);
    void ShowCountryInfo(QComboBox* combo, const QString& caption);
    // One request to the register of customs values for the card's code and the countries of
    // dispatch and origin (left in send and origin), under the wait cursor once the inputs pass.
    using TRegisterRequest = std::optional<QString> (*)(const QString&, const QString&, const QString&,
                                                        const QString&, const QString&, const QString&,
                                                        const QString&, const QString&);
    std::optional<QString> AskRegister(TRegisterRequest request, QString& send, QString& origin);
    void btnSelFromBoolClick();
    // Empties the register price once the code, the date, the regime or a country differs from
    // those it was shown for.
    void DropRegisterPriceOfAnotherQuery();
    void btnShowBullClick();
    void btnShowSubstCodesClick();
    void WriteLines();
    // The captions that change with the regime, for the regime of the radio buttons.
    void ShowRegimeCaptions();

    // The controls of one row of GoodInfo::CardLines(); caption and button null when the row has none.
    struct TLineControls {
        QLineEdit* field = nullptr;
        QLabel* caption = nullptr;
        QPushButton* button = nullptr;
    };

    std::shared_ptr<const MainWindowServices> services_;
    std::vector<TLineControls> lineControls_; // beside GoodInfo::CardLines()
    GoodInfo::TGoodInfoLines lines_;
    bool filling_ = false;   // the country boxes are being set by the card itself
    QStringList priceQuery_; // what the register price in edBullCena was asked for
};
