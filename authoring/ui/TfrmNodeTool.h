#pragma once
// "Окно редактирования узлов дерева": the node dialog of the tree tools. It starts as a copy of
// the selected node, shows itself by the edit mode UGlVar::BuildMode, and on "Выполнить" stores
// the seven values in UGlVar::EditNodeRec and closes with the result Accepted.

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfrmNodeTool : public QDialog {
    Q_OBJECT
public:
    // What the dialog's two list buttons do with the holder list.
    struct ListActions {
        std::function<void()> save; // "Сохранить дерево в файле"
        std::function<void()> load; // "Загрузить список хранения из файла"
    };

    static inline const QStringList KindItems{
        QStringLiteral("не используется"),
        QStringLiteral("папка с документами"),
        QStringLiteral("исключённый документ"),
        QStringLiteral("документ"),
        QStringLiteral("наименование раздела ТНВЭД"),
        QStringLiteral("наименование группы ТНВЭД"),
        QStringLiteral("наименование группы подраздела"),
        QStringLiteral("наименование подраздела без кода ТНВЭД"),
        QStringLiteral("наименование раздела внутри группы"),
        QStringLiteral("товарная позиция в ТНВЭД (код товара)"),
        QStringLiteral("не используется"),
        QStringLiteral("документ без файла (строка)"),
        QStringLiteral("личная папка"),
    };

    TfrmNodeTool(QWidget* parent, ListActions actions);

    // "Выполнить": in the modes that insert or edit, checks and stores the values and closes.
    void Button1Click();
    // "...": picks a file whose name, without its folder, goes into edFile.
    void SpeedButton1Click();

    QGroupBox* gbCurrent = nullptr;
    QLabel* lbLevel = nullptr;
    QLabel* lbKind = nullptr;
    QLabel* lbFile = nullptr;
    QLabel* lbKodTNVED = nullptr;
    QLabel* lbEdIzm = nullptr;
    QLabel* lbText = nullptr;
    QLabel* lbStatus = nullptr;
    QLineEdit* edLevel = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLineEdit* edKind = nullptr;
    QComboBox* cmbxKind = nullptr;
    QLineEdit* edFile = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLineEdit* edFileFilter = nullptr;
    QLineEdit* edKodTNVED = nullptr;
    QLineEdit* edKodDEI = nullptr;
    QLineEdit* edNodeID = nullptr;
    QPlainTextEdit* edText = nullptr;
    QPushButton* SpeedButton6 = nullptr;
    QPushButton* SpeedButton7 = nullptr;
    QPushButton* SpeedButton8 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void fillFromSelection();
    void changeSelectedCase(bool upper);
    ListActions actions_;
};
