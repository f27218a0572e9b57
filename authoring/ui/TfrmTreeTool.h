#pragma once
// "TreeTool": the tree check tool. It checks the holder list line by line and against an earlier
// version, lists the data files that the tree names but the data folder lacks, searches the
// holder list field by field, shows it as an outline and lists nodes by file name or kind.
//
// One instance, owned by the main window and made on first use; "Закрыть" and Escape only hide
// it, so its fields, outline and result list stay as they were.

#include "authoring/HolderOutline.h"
#include "foundation/ui/MainWindowHooks.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;

class TfrmTreeTool : public QWidget {
    Q_OBJECT
public:
    TfrmTreeTool(std::shared_ptr<const MainWindowServices> services, QWidget* owner);

    // The working folder (the program folder unless "Setup.ini" names another) and its "Data".
    static QString WorkDir();
    static QString DataDir();

    // Fills the outline from the holder list; the number of items.
    int LoadTreeFromSlHolder();

    void SpeedButton25Click();  // "Проверка дерева"
    void SpeedButton24Click();  // nodes by file name
    void SpeedButton16Click();  // outline
    void RxSpeedButton2Click(); // clear the file names of folders
    void RxSpeedButton3Click(); // files missing from the data folder
    void RxSpeedButton7Click(); // excluded documents
    void SpeedButton22Click();  // load a file into the result list
    void SpeedButton23Click();  // save the result list

    // ---- Top bar
    QToolButton* SpeedButton16 = nullptr;
    QPushButton* SpeedButton24 = nullptr;
    QPushButton* SpeedButton25 = nullptr;
    QProgressBar* PrBar = nullptr;
    QLineEdit* edFile1 = nullptr;
    QToolButton* btnFile1 = nullptr;
    QLineEdit* edFile2 = nullptr;
    QToolButton* btnFile2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // ---- Page "Tree"
    QTreeWidget* Tv = nullptr;
    QLineEdit* edHolderNo = nullptr;
    QLineEdit* edLevel = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLineEdit* edKind = nullptr;
    QLineEdit* edFile = nullptr;
    QLineEdit* edKodTNVED = nullptr;
    QLineEdit* edEdIzm = nullptr;
    QPlainTextEdit* edText = nullptr;
    QLineEdit* edCurrHolderNo = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton13 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton14 = nullptr;
    QToolButton* SpeedButton12 = nullptr;
    // ---- Page "Списки"
    QPushButton* SpeedButton22 = nullptr;
    QPushButton* SpeedButton23 = nullptr;
    QLineEdit* edSearch = nullptr;
    QPushButton* RxSpeedButton2 = nullptr;
    QPushButton* RxSpeedButton3 = nullptr;
    QPushButton* RxSpeedButton7 = nullptr;
    QListWidget* lbxSl = nullptr;
    // ---- Bottom bar
    QLineEdit* edlbx = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The first showing puts the window on its owner's screen, border included.
    void showEvent(QShowEvent* e) override;

private:
    const TStringList& holder() const;
    // Search panel: from line 0 (first) or after "Last Search HolderNo" (next).
    void search(HolderOutline::Field field, const QString& value, bool next);
    void showLine(int holderNo);
    // Reads the working copy "Kordo.slf"; false, with the message shown, when it cannot.
    bool readWorkingCopy(TStringList& sl);
    void setResult(const QStringList& lines);

    std::shared_ptr<const MainWindowServices> services_;
    bool placed_ = false;
};
