#pragma once
// The customs calculator window "Таможенный калькулятор": the inputs of one declaration item,
// the result grid and the help pane. The window copies its controls into the calculator's input
// record (CalcInput) and back; checks, calculation, saving and printing work on the record.

#include "calculator/CalcInput.h"
#include "foundation/CalcContext.h"
#include "foundation/ui/TPlacedDialog.h"

#include <QFont>
#include <QList>
#include <QString>

#include <array>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace platform::html {
class HtmlViewer;
}

class TfrmCalcCP : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    explicit TfrmCalcCP(QWidget* parent = nullptr);
    ~TfrmCalcCP() override;

    // The file the open command reads; empty when the user cancels. Tests replace the dialog.
    using TOpenFileAsker = std::function<QString(QWidget* parent, const QString& folder)>;
    static void SetOpenFileAsker(TOpenFileAsker asker);

    // Toolbar.
    QToolButton* btnNew = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnFromInfo = nullptr;
    QToolButton* btnRestore = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnCalc = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnClose = nullptr;
    QToolButton* btnHelp = nullptr;

    QWidget* pnCalc = nullptr;
    platform::html::HtmlViewer* viCalcPay = nullptr;

    QLineEdit* edKntName = nullptr;
    QLineEdit* edG1a = nullptr;
    QLineEdit* edG1b = nullptr;
    QLineEdit* edG7b = nullptr;
    QToolButton* btnG7bCalendar = nullptr;
    QLineEdit* edG11 = nullptr;
    QLineEdit* edG11Kod = nullptr;
    QLineEdit* edG15 = nullptr;
    QLineEdit* edG15Kod = nullptr;
    QLineEdit* edG34 = nullptr;
    QLineEdit* edG34Kod = nullptr;
    QLineEdit* edG17 = nullptr;
    QLineEdit* edG17Kod = nullptr;
    QLineEdit* edG23 = nullptr;
    QLineEdit* edG23Count = nullptr;
    QLineEdit* edG13 = nullptr;
    QLineEdit* edG13Count = nullptr;
    QLineEdit* edEuroRate = nullptr;
    QLineEdit* edEuroCount = nullptr;
    QLineEdit* edMinZp = nullptr;
    QCheckBox* cbxFizFace = nullptr;
    QCheckBox* cbxIzKomercial = nullptr;
    QCheckBox* cbxIsNotDillerDEU = nullptr;
    QLineEdit* edG33 = nullptr;
    QLineEdit* edDei2 = nullptr;
    QLineEdit* edG36a = nullptr;
    QLineEdit* edG36b = nullptr;
    QLineEdit* edG36c = nullptr;
    QLineEdit* edG36d = nullptr;
    QLineEdit* edG37b = nullptr;
    QLineEdit* edG37c = nullptr;
    QLineEdit* edG45 = nullptr;
    QLineEdit* edG38 = nullptr;
    QLineEdit* edKYE20 = nullptr;
    QLineEdit* edKYE27 = nullptr;
    QLineEdit* edCarYear = nullptr;
    QLineEdit* edKolAvto = nullptr;
    QGroupBox* rgNBPV = nullptr;
    QLineEdit* edNBPV = nullptr;
    QPushButton* btnCalcNBPV = nullptr;
    QLabel* lbNBAV = nullptr;
    QLineEdit* edNBAV = nullptr;
    QCheckBox* cbxIsCompleteDevice = nullptr;
    QCheckBox* cbxIsLekarstva12 = nullptr;
    QCheckBox* cbxIsPackForSale = nullptr;
    QCheckBox* cbxIsSoftware = nullptr;
    QCheckBox* cbxIsSmallCar = nullptr;
    QTableWidget* gridPay = nullptr;

    // The controls as a record, and back. A value is shown whole, never cut to the field's typing
    // limit (a saved code of 11 digits stays 11 digits, for the check to refuse by name).
    CalcInput::TCalcInput Input() const;
    void SetInput(const CalcInput::TCalcInput& input);
    // The item of rgNBPV that is checked; -1 when none is.
    int NBPVItemIndex() const;
    void SetNBPVItemIndex(int index);

    // Whether the grid shows the results of the inputs shown now.
    bool ResultsCurrent() const;

    void btnCalcClick();
    // Checks and calculates; true when the grid then shows the results of the inputs shown.
    bool Calculate();
    void ShowPayInGrid();
    void ClearPayInGrid();
    void ClearAllEdit(); // "Новый расчёт": the inputs and the results
    void LoadDataFromGoodInfo();
    void btnFromInfoClick();
    void ShowCalcInfo(const QString& CtrlName);
    void btnCalcNBPVClick();
    void btnSaveClick();
    void OpenCalc();
    void StoreLastCalcData();
    void RestoreLastCalcData();
    void PrintCalcPay(); // calculates first when the grid does not show the inputs' results
    // Opens the dictionary of a dictionary field and copies the choice.
    void ShowSpr(QLineEdit* field);

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    // The inputs: one builder per line or group box, top to bottom, then the tab order.
    void BuildInputs();
    QHBoxLayout* BuildDocumentLine();
    void BuildDateCalendar();
    QHBoxLayout* BuildCountryLine();
    QHBoxLayout* BuildRateLine();
    QGroupBox* BuildContractBox();
    QHBoxLayout* BuildGoodsLine();
    QHBoxLayout* BuildAmountLine();
    QHBoxLayout* BuildBorderLine();
    QGroupBox* BuildBorderBox();
    QGroupBox* BuildNormBox();
    QGroupBox* BuildGoodsBox();
    void BuildGrid(QVBoxLayout* v);
    // The width the grid takes to show every column and a vertical scroll bar.
    int GridWidth() const;
    void SetInputTabOrder();
    // Widens the field's length limit to the text, or narrows it back to the typing limit.
    static void ShowWhole(QLineEdit* e, const QString& text);
    void UpdateNBPVTabStop();
    // The control of a field, named after it and bound to its row of CalcInput::Controls.
    QLineEdit* Edit(QLineEdit*& control, CalcInput::TTextField field, int width = 0);
    QLineEdit* Dictionary(QLineEdit*& control, CalcInput::TTextField field, int width = 0);
    QLineEdit* Digits(QLineEdit*& control, CalcInput::TTextField field, int width = 0);
    QCheckBox* Check(QCheckBox*& control, CalcInput::TCheckField field, QWidget* parent, const QString& text);
    void Bind(CalcInput::TField field, QWidget* control);
    // A label above the fields of one box; a line of boxes.
    QWidget* LabelledBox(const QString& label, const QList<QWidget*>& fields, const QList<int>& stretch = {});
    QHBoxLayout* Line(const QList<QWidget*>& boxes);
    QFont BoldFont() const;
    // The control of an input by its name; null for a name that is no input.
    QWidget* InputControl(QStringView name) const;
    void ClearResults();
    void cbxContractClick(QCheckBox* box);
    void cbxGoodsClick(QCheckBox* box);

    // The calculator's own calculation session while the window is open: its calculations set
    // their date, code and act list, and the goods card's context is back when it closes.
    CalcContext::TSession session_;
    QButtonGroup* rgNBPVButtons_ = nullptr;
    std::array<QWidget*, CalcInput::ControlCount> inputWidgets_{}; // by row of CalcInput::Controls
    std::optional<CalcInput::TCalcInput> calculatedInput_;         // the inputs of the results shown
    bool closed_ = false;
};

// The one calculator window while it is open; null otherwise.
extern TfrmCalcCP* frmCalcCP;
