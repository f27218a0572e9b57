// Program environment routines of ptAppFun: window places in "Forms.ini", integer keys of
// settings files, the wait cursor and launching other programs.

#include "foundation/ptAppFun.h"

#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Ui.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>

#include <algorithm>

namespace ptAppFun {

namespace {

// A window closer than this to the right or bottom edge of the screen is treated as lost.
constexpr int ScreenEdgeMargin = 25;
constexpr int MinFormSize = 100;

void correctCoordinate(int& value, int screenExtent) {
    if (value < 0 || value >= screenExtent - ScreenEdgeMargin)
        value = 0;
}

} // namespace

void CorrectFormPlacementOnly(int& Top, int& Left, int screenWidth, int screenHeight) {
    correctCoordinate(Top, screenHeight);
    correctCoordinate(Left, screenWidth);
}

void CorrectFormPlacement(int& Top, int& Left, int& Height, int& Width, int screenWidth, int screenHeight) {
    CorrectFormPlacementOnly(Top, Left, screenWidth, screenHeight);
    if (Height < MinFormSize)
        Height = MinFormSize;
    if (Width < MinFormSize)
        Width = MinFormSize;
}

void FitFormPlaceIntoArea(TFormPlace& place, const QRect& area, const QMargins& frame) {
    if (area.isEmpty())
        return;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    place.Width = std::min(place.Width, area.width() - frameWidth);
    place.Height = std::min(place.Height, area.height() - frameHeight);
    // The far edge first, then the near one: a window wider than the area keeps its near edge.
    place.Left =
        std::max(std::min(place.Left, area.left() + area.width() - place.Width - frameWidth), area.left());
    place.Top =
        std::max(std::min(place.Top, area.top() + area.height() - place.Height - frameHeight), area.top());
}

void FitFormInsideIntoArea(TFormPlace& place, const QRect& area, const QMargins& frame) {
    TFormPlace outer = place;
    outer.Left -= frame.left();
    outer.Top -= frame.top();
    FitFormPlaceIntoArea(outer, area, frame);
    place = outer;
    place.Left += frame.left();
    place.Top += frame.top();
}

namespace {

int formsIniWriteError = 0;

// Saves ini, keeping why a write of "Forms.ini" failed.
bool saveNoted(const platform::ini::IniFile& ini) {
    const bool ok = ini.save();
    if (QFileInfo(ini.fileName()) != QFileInfo(FormsIniFileName()))
        return ok;
    const int error = ok ? 0 : ini.isUnreadable() ? ini.readError() : ini.saveError();
    formsIniWriteError = ok ? 0 : error != 0 ? error : EIO;
    return ok;
}

} // namespace

int FormsIniWriteError() {
    return formsIniWriteError;
}

void ResetFormsIniWriteError() {
    formsIniWriteError = 0;
}

int ReadIntFromIniFile(const QString& Section, const QString& Key, const QString& FileName, int Default) {
    const platform::ini::IniFile ini(FileName);
    return ini.readInteger(Section, Key, Default);
}

bool WriteIntToIniFile(const QString& Section, const QString& Key, const QString& FileName, int Value) {
    platform::ini::IniFile ini(FileName);
    ini.writeInteger(Section, Key, Value);
    return saveNoted(ini);
}

QString FormsIniFileName() {
    return UComVar::ProgramFile(QStringLiteral("Forms.ini"));
}

void ReadFormPlace(const QString& fileName, const QString& formName, TFormPlace& place, bool onlyPosition) {
    const platform::ini::IniFile ini(fileName);
    place.Left = ini.readInteger(formName, QStringLiteral("Left"), place.Left);
    place.Top = ini.readInteger(formName, QStringLiteral("Top"), place.Top);
    if (onlyPosition)
        return;
    place.Height = ini.readInteger(formName, QStringLiteral("Height"), place.Height);
    place.Width = ini.readInteger(formName, QStringLiteral("Width"), place.Width);
}

void ReadFormPlace(const QString& formName, TFormPlace& place, bool onlyPosition) {
    ReadFormPlace(FormsIniFileName(), formName, place, onlyPosition);
}

bool FormPlaceKept(const QString& fileName, const QString& formName) {
    const platform::ini::IniFile ini(fileName);
    return ini.valueExists(formName, QStringLiteral("Left")) &&
           ini.valueExists(formName, QStringLiteral("Top"));
}

bool WriteFormPlace(const QString& fileName, const QString& formName, const TFormPlace& place) {
    platform::ini::IniFile ini(fileName);
    ini.writeInteger(formName, QStringLiteral("Left"), place.Left);
    ini.writeInteger(formName, QStringLiteral("Top"), place.Top);
    ini.writeInteger(formName, QStringLiteral("Height"), place.Height);
    ini.writeInteger(formName, QStringLiteral("Width"), place.Width);
    return saveNoted(ini);
}

bool WriteFormPlace(const QString& formName, const TFormPlace& place) {
    return WriteFormPlace(FormsIniFileName(), formName, place);
}

void CursWait() {
    platform::ui::waitCursor().set();
}

void CursDef() {
    platform::ui::waitCursor().restore();
}

namespace {

bool startDetached(const QString& program, const QStringList& arguments) {
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!UComVar::MyExePath.isEmpty())
        process.setWorkingDirectory(UComVar::MyExePath);
    return process.startDetached();
}

} // namespace

bool SimpleCreateProcess(const QString& CommandLine) {
    QStringList words = QProcess::splitCommand(CommandLine);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return startDetached(program, words);
}

bool MyCreateProcess(const QString& ProgName, const QString& Param) {
    const QString program = SysUtils::Trim(ProgName);
    const QStringList arguments =
        SysUtils::Trim(Param).isEmpty() ? QStringList() : QProcess::splitCommand(Param);
    return startDetached(program, arguments);
}

} // namespace ptAppFun
