#pragma once
// The debug window "Показать коды соответствия": the 2017 codes of a 2022 code, with a history of
// the codes looked at, kept in "OpSubstCodes.txt" in the program folder.

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TfrmOpShowSubst : public QDialog {
    Q_OBJECT
public:
    // findCode: goes to a goods code in the document tree, with its not-found message; true when
    // found. Empty: the search button finds nothing.
    using FindCode = std::function<bool(const QString& code, bool withMessage)>;

    explicit TfrmOpShowSubst(FindCode findCode, QWidget* parent = nullptr);

    QLineEdit* edNewCode = nullptr;
    QPlainTextEdit* mmSubstCodes = nullptr;
    QListWidget* lbxSubstCodes = nullptr;
    QPushButton* btnShowSubstCodes = nullptr;
    QToolButton* btnSearch = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;

    void btnShowSubstCodesClick();
    void btnSearchClick();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // The history file.
    static QString HistoryPath();

protected:
    void done(int r) override;

private:
    void saveHistory();
    FindCode findCode_;
    bool historyReadable_ = true; // false: a file that exists could not be read; it is left alone
};
