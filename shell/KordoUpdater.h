#pragma once
// Starting the internet updater "PKorNetUp.exe" of the program folder and telling whether it runs.

#include <QString>

#include <functional>

namespace KordoUpdater {

inline const QString NetUpdaterFileName = QStringLiteral("PKorNetUp.exe");
inline const QString NetUpdaterWindowClass = QStringLiteral("TfrmKorNetUp");

// The seven-line message shown when the updater program is missing.
QString MissingUpdaterMessage();
// The message shown when the updater exists but could not be started.
QString UpdaterStartFailedMessage(const QString& program);

// How the updater is started: the program and its trimmed parameters (blank: none); false when
// it could not start.
using Launcher = std::function<bool(const QString& program, const QString& params)>;

enum class StartResult { Started, Missing, StartFailed };

// How a missing or failing updater is reported: a message box (the menu command), or a line in
// the log (the automatic start at every launch, which should not stop the user each time).
enum class Report { Message, Log };

// Starts the updater of the program folder with the trimmed parameters (none when blank).
// A missing program reports MissingUpdaterMessage, a failed start UpdaterStartFailedMessage;
// nothing is waited for. The default launcher starts the program detached
// (ptAppFun::MyCreateProcess).
StartResult StartAutoUpdateProcess(const QString& programFolder, const QString& startParams,
                                   const Launcher& launch = {}, Report report = Report::Message);

// True when a window of the updater's class exists.
bool CheckIsKorNetUpRuning(const std::function<bool(const QString& windowClass)>& windowExists);

} // namespace KordoUpdater
