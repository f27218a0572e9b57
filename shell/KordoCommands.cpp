#include "shell/KordoCommands.h"

#include "foundation/SysUtils.h"
#include "platform/ipc/AnsiPayload.h"
#include "platform/ipc/CopyDataClient.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace KordoCommands {

TCommand ParseCommand(const QString& text) {
    const QString s = SysUtils::Trim(text);
    TCommand c;
    if (s == QStringLiteral("TerminateKordo"))
        c.Kind = TCommandKind::TerminateKordo;
    else if (s == QStringLiteral("ImmediatelyClose"))
        c.Kind = TCommandKind::ImmediatelyClose;
    else if (s.contains(QStringLiteral("GetGoodInfo")))
        c.Kind = TCommandKind::GetGoodInfo;
    else if (const qsizetype p = s.indexOf(FileNameRequestSuffix); p >= 0) {
        c.Kind = TCommandKind::ReturnFileName;
        c.Kod = s.left(p);
    } else {
        c.Kind = TCommandKind::FindKod;
        c.Kod = s;
    }
    return c;
}

int PerformCopyDataCommand(const QString& text, const TCommandTarget& target) {
    const TCommand c = ParseCommand(text);
    switch (c.Kind) {
    case TCommandKind::TerminateKordo:
    case TCommandKind::ImmediatelyClose:
        if (target.Close)
            target.Close(c.Kind == TCommandKind::TerminateKordo);
        return 1;
    case TCommandKind::GetGoodInfo:
        return 1;
    case TCommandKind::ReturnFileName: {
        const QString fileName = target.FileNameForKod ? target.FileNameForKod(c.Kod) : QString();
        if (fileName.isEmpty())
            return 1;
        if (target.SendToVelt)
            target.SendToVelt(FileNameReplyPrefix + fileName);
        return 6;
    }
    case TCommandKind::FindKod:
        if (target.FindKod)
            target.FindKod(c.Kod);
        return 1;
    }
    return 1;
}

bool SendMessageToVeltPlus(const QString& text, int top, int timeoutMs) {
    const platform::ipc::SendResult r =
        platform::ipc::sendCopyData(VeltWindowClass, top, platform::ipc::toAnsiZ(text), timeoutMs);
    if (r.ok() || r.status == platform::ipc::SendStatus::NoWindow)
        return true;
    qWarning("The reply to %s was not delivered: %s", qPrintable(VeltWindowClass), qPrintable(r.message));
    return false;
}

QByteArray EncodeSecondStart(const TSecondStart& start) {
    QByteArray data;
    for (const QString& field : QStringList{start.ProgramFolder} + start.Args) {
        data += field.toUtf8();
        data += '\0';
    }
    return data;
}

std::optional<TSecondStart> DecodeSecondStart(const QByteArray& data) {
    if (data.isEmpty() || !data.endsWith('\0'))
        return std::nullopt;
    QList<QByteArray> fields = data.chopped(1).split('\0');
    TSecondStart start;
    start.ProgramFolder = QString::fromUtf8(fields.takeFirst());
    if (start.ProgramFolder.isEmpty())
        return std::nullopt;
    for (const QByteArray& field : fields)
        start.Args << QString::fromUtf8(field);
    return start;
}

bool SameProgramFolder(const QString& a, const QString& b) {
    auto resolved = [](const QString& path) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return !a.isEmpty() && !b.isEmpty() && resolved(a) == resolved(b);
}

bool HandOverToRunningProgram(const QString& programFolder, const QStringList& args, int timeoutMs) {
    const QByteArray data = EncodeSecondStart({programFolder, args});
    const platform::ipc::SendResult r =
        platform::ipc::sendCopyData(MainWindowClass, SecondStartTag, data, timeoutMs);
    if (r.ok())
        return r.result == SecondStartTaken;
    if (r.status != platform::ipc::SendStatus::NoWindow)
        qWarning("The running program did not take the command line: %s", qPrintable(r.message));
    return false;
}

} // namespace KordoCommands
