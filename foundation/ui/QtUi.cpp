#include "foundation/ui/QtUi.h"

#include <QApplication>
#include <QCursor>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <memory>

namespace platform::ui {

namespace {

QString captionOrTitle(const QString& caption) {
    if (!caption.isEmpty())
        return caption;
    const QString title = QApplication::applicationDisplayName();
    return title.isEmpty() ? QApplication::applicationName() : title;
}

QMessageBox::Icon iconOf(MsgType type) {
    switch (type) {
    case MsgType::Information:
        return QMessageBox::Information;
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtMessages::show(const QString& text, MsgType type, const QString& caption) {
    QMessageBox box(iconOf(type), captionOrTitle(caption), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QMessageBox* makeYesNoBox(const QString& text, const QString& caption, const YesNoOptions& options,
                          QWidget* parent) {
    const QMessageBox::Icon icon =
        options.icon == YesNoOptions::Icon::Warning ? QMessageBox::Warning : QMessageBox::Question;
    auto* box =
        new QMessageBox(icon, captionOrTitle(caption), text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(options.defaultButton == YesNoOptions::Answer::No ? QMessageBox::No
                                                                            : QMessageBox::Yes);
    return box;
}

bool QtMessages::askYesNo(const QString& text, const QString& caption, const YesNoOptions& options) {
    std::unique_ptr<QMessageBox> box(makeYesNoBox(text, caption, options, QApplication::activeWindow()));
    return box->exec() == QMessageBox::Yes;
}

void QtWaitCursor::set() {
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtWaitCursor::restore() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool installQtRussian(QString* error, const QString& folder) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    static QTranslator* installed = nullptr;
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), dir)) {
        if (error)
            *error = QStringLiteral("Qt's Russian texts (qtbase_ru.qm) not found in %1").arg(dir);
        return false;
    }
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

void installQtUi() {
    static QtMessages messagesImpl;
    static QtWaitCursor waitCursorImpl;
    setMessages(&messagesImpl);
    setWaitCursor(&waitCursorImpl);
    QString error;
    if (!installQtRussian(&error))
        qWarning("%s", qPrintable(error));
}

} // namespace platform::ui
