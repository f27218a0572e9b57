/*
 * Carries the user's files through one run: the load calls note what could not be read, Open gives
 * the store a writer for each remaining file, and Close lets the store finish and reports what
 * failed. Loading has to come before Open, which looks at the unread files once. The writers work
 * on the live lists and answer true without touching the disk when the content needs no writing.
 */
#include "shell/ShellUserFiles.h"

#include "foundation/KordoVar.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "platform/ui/Ui.h"
#include "shell/KordoCommands.h"
#include "shell/KordoTree.h"
#include "shell/KordoUserFiles.h"

#include <QFileInfo>

#include <utility>

using UserFileStore::FileName;

ShellUserFiles::ShellUserFiles(KordoTree& tree, TStringList& bookmarks, TStringList& history,
                               std::function<UIniFile::TMainFormPlace()> mainFormPlace)
    : tree_(tree), bookmarks_(bookmarks), history_(history), mainFormPlace_(std::move(mainFormPlace)) {}

ShellUserFiles::~ShellUserFiles() {
    // Close clears this flag, so a run that was closed, or one that was never opened, has nothing
    // to abandon.
    if (opened_)
        UserFileStore::Abandon();
}

void ShellUserFiles::LoadSettings(UIniFile::TMainFormPlace& place) {
    if (const int error = UIniFile::LoadVarsFromIniFiles(place); error != 0) {
        unread_ << TUserFile::Settings;
        platform::ui::messages().show(UIniFile::SettingsNotReadMessage(FileName(TUserFile::Settings), error),
                                      platform::ui::MsgType::Warning);
    }
}

void ShellUserFiles::LoadList(TUserFile file) {
    TStringList* list = listOf(file);
    if (!list)
        return;
    switch (KordoUserFiles::LoadUserList(UComVar::ProgramFile(FileName(file)), *list)) {
    case KordoUserFiles::ReadResult::Unreadable:
        unread_ << file;
        break;
    // The text kept here is what listAsRead later compares with the live list. A file that itself
    // contained U+FFFD is treated the same way.
    case KordoUserFiles::ReadResult::Read:
        // Bytes that were not text read as replacement signs: such a file is kept as it is
        // while its list is unchanged.
        if (const QString text = list->Text(); text.contains(QChar::ReplacementCharacter))
            readText_[file] = text;
        break;
    case KordoUserFiles::ReadResult::Missing:
        break;
    }
}

void ShellUserFiles::LoadMyFolder() {
    if (KordoUserFiles::LoadMyFoldersIntoHolder(UComVar::ProgramFile(FileName(TUserFile::MyFolder)),
                                                tree_.SlHolder) == KordoUserFiles::ReadResult::Unreadable)
        unread_ << TUserFile::MyFolder;
}

void ShellUserFiles::Open(bool myFolderRow) {
    std::vector<UserFileStore::TRunFile> files;
    for (TUserFile file : UserFileStore::AllFiles) {
        // The form places have no writer in this class. Without a personal folder row from the
        // data, its file is not handed over either, so lines under a substitute row cannot replace
        // what it holds.
        if (file == TUserFile::FormPlaces || (file == TUserFile::MyFolder && !myFolderRow))
            continue;
        UserFileStore::TRunFile f{file, {}};
        if (unread_.contains(file)) {
            // The file is still handed over, but without a writer, so the store knows of it and
            // cannot write it through this class.
            f.unread = true;
            f.unreadSaid = file == TUserFile::Settings; // said as it was read
        } else {
            // The writer holds this object, so it must not be called after the object is gone;
            // Close or the destructor ends the run before that.
            f.write = [this, file](const QString& path, int* e) { return write(file, path, e); };
        }
        files.push_back(std::move(f));
    }
    // Taken before the store has the writers, so a write during the run is compared with the
    // settings as they stood at the start.
    settingsWritten_ = UIniFile::SettingsText(mainFormPlace_());
    opened_ = true;
    UserFileStore::Open(files);
}

void ShellUserFiles::Close() {
    // Must come before the store closes: with the remembered text gone, writeSettings no longer
    // finds the settings unchanged and writes them once more.
    settingsWritten_.clear();
    const QList<UserFileStore::TNotSavedFile> notSaved = UserFileStore::Close();
    opened_ = false;
    if (notSaved.isEmpty())
        return;
    const QString message = UserFileStore::NotSavedMessage(notSaved, UComVar::MyExePath);
    if (UGlVar::HowCloseMainForm != UGlVar::tpcWithOutMessage) {
        platform::ui::messages().show(message, platform::ui::MsgType::Warning);
        return;
    }
    // Closed by a command (an updater): no box waits for an answer; the files stay as they are.
    // The error output says so now, and the next start of the folder says it again.
    qWarning("%s", qPrintable(QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    // A folder that takes no writes keeps no note either: the user's data folder does.
    KordoCommands::LeaveNote(message);
}

TStringList* ShellUserFiles::listOf(TUserFile file) const {
    switch (file) {
    case TUserFile::Bookmarks:
        return &bookmarks_;
    case TUserFile::History:
        return &history_;
    case TUserFile::SearchKod:
        return &tree_.slSearchKod;
    default:
        // Settings and the personal folder have no list of their own; LoadList then does nothing,
        // and write deals with both before it asks.
        return nullptr;
    }
}

bool ShellUserFiles::write(TUserFile file, const QString& path, int* errorNumber) {
    switch (file) {
    case TUserFile::Settings:
        return writeSettings(path, errorNumber);
    case TUserFile::MyFolder:
        return KordoUserFiles::SaveMyFoldersToFile(path, tree_.SlHolder, KordoVar::MyFolderNo, errorNumber);
    default:
        break;
    }
    const TStringList* list = listOf(file);
    if (!list)
        return false;
    // True tells the store that nothing is left to do. An edit that was undone counts as unchanged
    // too, since the texts are compared and not the edits.
    if (listAsRead(file, path))
        return true;
    const bool written = file == TUserFile::SearchKod
                             ? KordoUserFiles::SaveSearchKodList(path, *list, errorNumber)
                             : KordoUserFiles::SaveUserList(path, *list, errorNumber);
    // Called after a success only: a failed write keeps the remembered text, so restoring the list
    // still protects the file.
    if (written)
        listWritten(file);
    return written;
}

bool ShellUserFiles::writeSettings(const QString& path, int* errorNumber) {
    const UIniFile::TMainFormPlace place = mainFormPlace_();
    const QString text = UIniFile::SettingsText(place);
    if (text == settingsWritten_)
        return true;
    if (!UIniFile::SaveVarsToIniFile(path, place, errorNumber))
        return false;
    // Remembered only once the write succeeded, so after a failure the next call tries again even
    // with the same settings.
    settingsWritten_ = text;
    return true;
}

bool ShellUserFiles::listAsRead(TUserFile file, const QString& path) const {
    const TStringList* list = listOf(file);
    const auto read = readText_.find(file);
    // A file that has since vanished is written anew although its list is unchanged, as there are
    // no original bytes left to protect.
    return list && read != readText_.end() && read->second == list->Text() && QFileInfo::exists(path);
}

void ShellUserFiles::listWritten(TUserFile file) {
    // The file no longer holds what was read.
    if (readText_.erase(file) == 0 || replacedSaid_.contains(file))
        return;
    // The erase above also ends the protection in listAsRead, so later changes are written
    // normally. This second record keeps the message from coming again if the file is loaded anew
    // with such bytes.
    replacedSaid_ << file;
    const QString message =
        QStringLiteral("В файле ") + FileName(file) +
        QStringLiteral(" были байты, которые не являются текстом. Список изменён, и файл "
                       "записан заново: эти байты в нём заменены знаком \u00AB\uFFFD\u00BB.");
    // When the program is being closed by a command, a box would hold up the exit, so the message
    // goes to the log, as in Close.
    if (UGlVar::HowCloseMainForm == UGlVar::tpcWithOutMessage)
        qWarning("%s", qPrintable(message));
    else
        platform::ui::messages().show(message, platform::ui::MsgType::Warning);
}
