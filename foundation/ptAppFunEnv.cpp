// Program environment routines of ptAppFun: window places in "Forms.ini", integer keys of
// settings files, the wait cursor and launching other programs.

#include "foundation/ptAppFun.h"

#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UserFileStore.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Ui.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>

#include <algorithm>
#include <vector>

namespace ptAppFun {

namespace {

// A window closer than this to the right or bottom edge of the screen is treated as lost.
constexpr int ScreenEdgeMargin = 25;
constexpr int MinFormSize = 100;

// The far limit itself already counts as lost: with an extent of 1920 the limit is 1895, so 1894
// stays and 1895 becomes 0.
void correctCoordinate(int& value, int screenExtent) {
    if (value < 0 || value >= screenExtent - ScreenEdgeMargin)
        value = 0;
}

} // namespace

void CorrectFormPlacementOnly(int& Top, int& Left, int screenWidth, int screenHeight) {
    correctCoordinate(Top, screenHeight);
    correctCoordinate(Left, screenWidth);
}

// The position is judged without regard to the size, so a place that passes here may still reach
// past the screen's far edge; FitFormPlaceIntoArea is the routine that takes the size into
// account.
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
    // The sizes are cut before the position is worked out, because the far edge depends on them.
    // With an area 1920 wide from 0, a frame of 8 + 8, Left 1500 and Width 800, the width stays
    // 800 and Left becomes min(1500, 1920 - 800 - 16) = 1104.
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
    // Turns the inside position into a frame position, fits that, and turns it back. With a left
    // frame of 8 and an area from 0, an inside Left of 0 becomes -8, is moved to 0 and comes back
    // as 8, so the border is on the screen too.
    TFormPlace outer = place;
    outer.Left -= frame.left();
    outer.Top -= frame.top();
    FitFormPlaceIntoArea(outer, area, frame);
    // The whole place is taken over, not just the position, since the fitting may have shrunk
    // Height and Width. For an empty area the two shifts cancel out.
    place = outer;
    place.Left += frame.left();
    place.Top += frame.top();
}

namespace {

// A value written to "Forms.ini" that the file has not taken yet.
struct TKeptValue {
    QString section;
    QString key;
    int value;
};

// The values kept for the "Forms.ini" of one program folder, in the order they were first written.
struct TKeptValues {
    QString path;
    std::vector<TKeptValue> values;
};

// The one list behind all reads and writes of "Forms.ini" here. The path is compared on each call,
// so after a change of the program folder the next call drops the old values before anyone can
// read or write them.
std::vector<TKeptValue>& keptValues() {
    static TKeptValues kept;
    // Values of another program folder (a test's earlier one) are not this folder's to write.
    if (const QString path = FormsIniFileName(); kept.path != path) {
        kept.path = path;
        kept.values.clear();
    }
    return kept.values;
}

// Holds one entry per section and key, whatever their letter case: a repeated write replaces the
// number but keeps the first spelling and the place in the order. So the list grows with the
// number of different keys, not with the number of writes.
void keep(const QString& section, const QString& key, int value) {
    std::vector<TKeptValue>& values = keptValues();
    for (TKeptValue& v : values)
        if (v.section.compare(section, Qt::CaseInsensitive) == 0 &&
            v.key.compare(key, Qt::CaseInsensitive) == 0) {
            v.value = value;
            return;
        }
    values.push_back({section, key, value});
}

void keepPlace(const QString& formName, const TFormPlace& place) {
    keep(formName, QStringLiteral("Left"), place.Left);
    keep(formName, QStringLiteral("Top"), place.Top);
    keep(formName, QStringLiteral("Height"), place.Height);
    keep(formName, QStringLiteral("Width"), place.Width);
}

// By its path (QFileInfo's comparison takes two missing files for one).
bool isFormsIni(const QString& fileName) {
    const QString formsIni = FormsIniFileName();
    return fileName == formsIni ||
           QFileInfo(fileName).absoluteFilePath() == QFileInfo(formsIni).absoluteFilePath();
}

// The file as the program sees it: for "Forms.ini", with the kept values over it.
platform::ini::IniFile readIni(const QString& fileName) {
    // The kept values go into this in-memory copy only; save() is not called, so reading leaves
    // both the file and the kept list as they were.
    platform::ini::IniFile ini(fileName);
    if (isFormsIni(fileName))
        for (const TKeptValue& v : keptValues())
            ini.writeInteger(v.section, v.key, v.value);
    return ini;
}

} // namespace

int ReadIntFromIniFile(const QString& Section, const QString& Key, const QString& FileName, int Default) {
    return readIni(FileName).readInteger(Section, Key, Default);
}

bool WriteIntToIniFile(const QString& Section, const QString& Key, const QString& FileName, int Value) {
    if (isFormsIni(FileName)) {
        // Kept before the change is reported, so that a write started by that report already finds
        // the new value in the list.
        keep(Section, Key, Value);
        return UserFileStore::Changed(UserFileStore::TUserFile::FormPlaces);
    }
    platform::ini::IniFile ini(FileName);
    ini.writeInteger(Section, Key, Value);
    return ini.save();
}

QString FormsIniFileName() {
    return UComVar::ProgramFile(UserFileStore::FileName(UserFileStore::TUserFile::FormPlaces));
}

void ReadFormPlace(const QString& fileName, const QString& formName, TFormPlace& place, bool onlyPosition) {
    const platform::ini::IniFile ini = readIni(fileName);
    // The field's present value serves as the default, so a missing key leaves that field
    // unchanged and the others are still read.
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
    const platform::ini::IniFile ini = readIni(fileName);
    return ini.valueExists(formName, QStringLiteral("Left")) &&
           ini.valueExists(formName, QStringLiteral("Top"));
}

bool WriteFormPlace(const QString& fileName, const QString& formName, const TFormPlace& place) {
    if (isFormsIni(fileName)) {
        // All four numbers are in the list before the single report of a change, so a write caused
        // by it cannot take half a place.
        keepPlace(formName, place);
        return UserFileStore::Changed(UserFileStore::TUserFile::FormPlaces);
    }
    platform::ini::IniFile ini(fileName);
    ini.writeInteger(formName, QStringLiteral("Left"), place.Left);
    ini.writeInteger(formName, QStringLiteral("Top"), place.Top);
    ini.writeInteger(formName, QStringLiteral("Height"), place.Height);
    ini.writeInteger(formName, QStringLiteral("Width"), place.Width);
    return ini.save();
}

bool WriteFormPlace(const QString& formName, const TFormPlace& place) {
    return WriteFormPlace(FormsIniFileName(), formName, place);
}

void KeepFormPlace(const QString& formName, const TFormPlace& place) {
    // The change is not reported here, unlike in WriteFormPlace; until the next write the place is
    // seen by the readers above, which go through readIni.
    keepPlace(formName, place);
}

bool WriteKeptFormsIniValues(const QString& path, int* errorNumber) {
    // Zero means success throughout. That is why a failure that brings no number of its own is
    // recorded as EIO: with 0 the answer would be true and the kept values would be cleared
    // although the file lacks them.
    int error = 0;
    // Captures error by reference, so each return reports the number as it stands at that moment;
    // a null errorNumber is allowed.
    const auto answer = [&] {
        if (errorNumber)
            *errorNumber = error;
        return error == 0;
    };
    // The list belongs to the path that FormsIniFileName gives, while the text goes to the path
    // passed in, so the caller must pass the path of that same file.
    std::vector<TKeptValue>& values = keptValues();
    if (values.empty()) {
        error = UserFileStore::FolderWriteError(QFileInfo(path).absolutePath());
        return answer();
    }
    platform::ini::IniFile ini(path);
    // The text is compared as a whole afterwards: putting 10 over an existing 10 changes nothing,
    // and save() is then skipped and counts as success.
    const QString before = ini.toText();
    for (const TKeptValue& v : values)
        ini.writeInteger(v.section, v.key, v.value);
    if (ini.isUnreadable()) // never replaced: what it holds is not known
        error = ini.readError() != 0 ? ini.readError() : EIO;
    else if (ini.toText() != before && !ini.save())
        error = ini.saveError() != 0 ? ini.saveError() : EIO;
    if (error == 0)
        values.clear();
    return answer();
}

void CursWait() {
    platform::ui::waitCursor().set();
}

void CursDef() {
    platform::ui::waitCursor().restore();
}

namespace {

// The common end of both launchers. With an empty MyExePath no folder is set, and the new program
// inherits the current folder of this one.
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
    // Taking the first word out leaves just the arguments: viewer "my file.txt" -p starts viewer
    // with the two arguments my file.txt and -p.
    const QString program = words.takeFirst();
    return startDetached(program, words);
}

bool MyCreateProcess(const QString& ProgName, const QString& Param) {
    // The name is not split into words, so a program path with blanks needs no quotes here, unlike
    // in SimpleCreateProcess. A name of blanks alone becomes empty and startDetached answers
    // false.
    const QString program = SysUtils::Trim(ProgName);
    const QStringList arguments =
        SysUtils::Trim(Param).isEmpty() ? QStringList() : QProcess::splitCommand(Param);
    return startDetached(program, arguments);
}

} // namespace ptAppFun
