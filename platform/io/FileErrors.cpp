/*
 * Turns an errno value into Russian text for the user in three layers: a switch picks the phrase,
 * FailureReason makes a sentence of it and adds the system's own text, and FileFailureMessage puts
 * the caller's lead in front. Nothing here reads errno itself, so the caller has to save the
 * number before a later call changes it.
 */
#include "platform/io/FileErrors.h"

#include <cerrno>

namespace platform::io {

QString ReasonInRussian(int errorNumber) {
    switch (errorNumber) {
    case 0:
        return QStringLiteral("причина неизвестна");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EEXIST:
        return QStringLiteral("файл уже существует");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок в пути");
    case EXDEV:
        return QStringLiteral("файл нельзя перенести на другой диск");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    // A number without a phrase of its own still shows its value: 5000 gives "ошибка системы (код
    // 5000)".
    default:
        return QStringLiteral("ошибка системы (код %1)").arg(errorNumber);
    }
}

QString FailureReason(int errorNumber, const QString& systemText) {
    QString text = QStringLiteral("Причина: ") + ReasonInRussian(errorNumber) + QLatin1Char('.');
    // Text made only of blanks counts as none, so the label never stands there with nothing after
    // it.
    if (!systemText.trimmed().isEmpty())
        text += QStringLiteral("\r\nСообщение системы: ") + systemText.trimmed();
    return text;
}

QString FileFailureMessage(const QString& lead, int errorNumber, const QString& systemText) {
    return lead + QStringLiteral("\r\n") + FailureReason(errorNumber, systemText);
}

} // namespace platform::io
