/*
 * Builds the feedback dialog in one pass: a read-only text asking the user to report mistakes, and
 * under it four captioned labels with the contact data held in UComVar. There is no other logic,
 * so closing is left to QDialog itself. The labels take their text during construction, so a later
 * change of the UComVar values does not reach a dialog that already exists.
 */
#include "shell/ui/TfrmLinkToUs.h"

#include "foundation/UComVar.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmLinkToUs::TfrmLinkToUs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLinkToUs"));
    setWindowTitle(QStringLiteral("Обратная связь"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Уважаемые господа!\n"
                                       "Если при работе с программой вы обнаружили ошибку,\n"
                                       "неточность в документах или в расчётах,\n"
                                       "или у вас есть пожелания по работе программы,\n"
                                       "сообщите нам об этом по телефону или по почте.\n"
                                       "Опишите, пожалуйста, что вы делали и что получили,\n"
                                       "укажите версию программы и дату данных.\n"
                                       "Мы постараемся учесть ваши замечания\n"
                                       "в следующих версиях программы."));
    // Stretch 1 hands spare height to the text when the window grows; the contact rows keep
    // theirs.
    layout->addWidget(Memo1, 1);
    auto* form = new QFormLayout;
    // The quotes are added here, not stored: a name ABC is displayed as "ABC".
    lbName = new QLabel(QLatin1Char('"') + UComVar::RQ_Name + QLatin1Char('"'), this);
    lbPhone = new QLabel(UComVar::RQ_Phone, this);
    lbEMail = new QLabel(UComVar::RQ_EMail, this);
    lbPochta = new QLabel(UComVar::RQ_Pochta, this);
    form->addRow(QStringLiteral("Разработчик:"), lbName);
    form->addRow(QStringLiteral("Телефон:"), lbPhone);
    form->addRow(QStringLiteral("Электронная почта:"), lbEMail);
    form->addRow(QStringLiteral("Почтовый адрес:"), lbPochta);
    layout->addLayout(form);
}
