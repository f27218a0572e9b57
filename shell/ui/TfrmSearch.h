#pragma once
// "Поиск": finds a goods code, tree nodes by words or document file name, and every node of a
// document link; goes to a result in the tree or opens its document. Created once, hidden on
// close; fields and results stay until exit.

#include "foundation/KordoType.h"
#include "shell/TreeSearch.h"

#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct ShellState;

class TfrmSearch : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSearch(ShellState& shell);

    QLineEdit* edSearchKod = nullptr;
    QComboBox* edSearchString = nullptr;
    QComboBox* edSearchLink = nullptr;
    QCheckBox* cbxWholeWord = nullptr;
    QCheckBox* cbxSearchInTNVED = nullptr;
    QCheckBox* cbxDelDblStrings = nullptr;
    QCheckBox* cbxOnlyMU = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* lbxSearch = nullptr;
    QLabel* StBar = nullptr;
    QPushButton* ActBtnSearchKod = nullptr;
    QPushButton* ActBtnSearchString = nullptr;
    QPushButton* ActBtnSearchLink = nullptr;
    QPushButton* ActBtnGoToTree = nullptr;
    QPushButton* ActBtnOpenFindDoc = nullptr;

    void SearchKod();
    // The text search; a long one shows its progress and can be cancelled (the results found
    // so far stay).
    void SearchString();
    void SearchLink();
    bool GoToSelected();
    void OpenSelectedDoc();
    void UpdateActions();

    const QVector<KordoType::TNodeRec>& Results() const { return results_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showResults(const QVector<KordoType::TNodeRec>& nodes);
    const KordoType::TNodeRec* selected() const;

    ShellState& shell_;
    QVector<KordoType::TNodeRec> results_;
};
