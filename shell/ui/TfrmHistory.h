#pragma once
// "Список изменений в программе": the program's change history from "History.txt".

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

class TfrmHistory : public QDialog {
    Q_OBJECT
public:
    static inline const QString FileName = QStringLiteral("History.txt");
    static inline const QString NotFoundMessage = QStringLiteral("Не найден файл истории программы!");

    explicit TfrmHistory(QWidget* parent);

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* cbxNoShow = nullptr; // "Больше не показывать это окно": changes nothing
};
