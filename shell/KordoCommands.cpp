#include "shell/KordoCommands.h"

#include "foundation/SysUtils.h"
#include "platform/ipc/AnsiPayload.h"
#include "platform/ipc/CopyDataClient.h"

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

} // namespace KordoCommands
