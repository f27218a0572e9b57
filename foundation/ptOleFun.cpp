/*
 * Fills a document template by rewriting files in a private temporary directory, and starts the
 * word processor on a given file. The constructor makes the working file from the template, each
 * find-and-replace call puts a newly written file in its place, and SaveAs copies the current
 * state out. Filling and saving failures travel as EOleError, while opening tells the user itself
 * and returns false.
 */
#include "foundation/ptOleFun.h"

#include "foundation/ptFileFun.h"
#include "platform/io/FileErrors.h"
#include "platform/office/LibreOffice.h"
#include "platform/office/OdfTemplate.h"
#include "platform/ui/Ui.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ptOleFun {

bool OpenDocInWord(const QString& FileName) {
    if (!QFileInfo(FileName).isFile()) {
        platform::ui::showMessage(QStringLiteral("Указанный файл не найден!"));
        return false;
    }
    QString error;
    if (!platform::office::openDocument(FileName, &error)) {
        platform::ui::messages().show(error, platform::ui::MsgType::Error);
        return false;
    }
    return true;
}

TWordDocument::TWordDocument(const QString& templatePath) : workDir(std::make_unique<QTemporaryDir>()) {
    if (!workDir->isValid())
        throw EOleError(QStringLiteral("Не удалось создать временную папку для документа.\r\n") +
                        platform::io::FailureReason(errno, workDir->errorString()));
    workFile = workDir->filePath(QStringLiteral("document.odt"));
    // A fill without placeholders turns the template into a document.
    QString error;
    if (!platform::office::fillTemplate(templatePath, workFile, QMap<QString, QString>(), &error))
        throw EOleError(error);
}

void TWordDocument::SaveAs(const QString& path) const {
    QString error;
    if (!ptFileFun::CopyFileOver(workFile, path, &error))
        throw EOleError(error);
}

bool Word_FindAndReplaceOnce(TWordDocument& varWord, const QString& srchText, const QString& RepText) {
    platform::office::Placeholder placeholder;
    placeholder.name = srchText;
    placeholder.value = RepText;
    // The next call reads the rewritten file, where this match is already typed over, and so
    // reaches the following one.
    placeholder.firstOnly = true;
    // The result goes to a second file, so a failed fill leaves the working file as it was.
    const QString next = varWord.workDir->filePath(QStringLiteral("next.odt"));
    const platform::office::FillResult result = platform::office::fillTemplate(
        varWord.workFile, next, QList<platform::office::Placeholder>{placeholder});
    if (!result.ok) {
        QFile::remove(next);
        throw EOleError(result.error);
    }
    if (result.replacements == 0) {
        QFile::remove(next);
        return false;
    }
    // POSIX rename replaces an existing target in one step, whereas QFile::rename refuses to
    // overwrite.
    if (std::rename(QFile::encodeName(next).constData(), QFile::encodeName(varWord.workFile).constData()) !=
        0) {
        // Saved first, because removing the file may change errno.
        const int err = errno;
        QFile::remove(next);
        throw EOleError(
            platform::io::FileFailureMessage(QStringLiteral("Не удалось обновить файл ") + varWord.workFile,
                                             err, QString::fromLocal8Bit(std::strerror(err))));
    }
    return true;
}

} // namespace ptOleFun
