#include "calculator/CalcSaved.h"

#include "foundation/SysUtils.h"
#include "foundation/TStringList.h"
#include "foundation/UComVarEnv.h"
#include "foundation/ptConvFun.h"
#include "foundation/ptHtmlFun.h"
#include "foundation/ptStrFun.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Ui.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace CalcSaved {

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using CalcInput::TKind;

const std::array<QLatin1StringView, SavedCount> SavedControls = {
    "edKntName"_L1,
    "edG1a"_L1,
    "edG1b"_L1,
    "edG7b"_L1,
    "edG11"_L1,
    "edG11Kod"_L1,
    "edG15"_L1,
    "edG15Kod"_L1,
    "edG17"_L1,
    "edG17Kod"_L1,
    "edG23"_L1,
    "edG23Count"_L1,
    "edG13"_L1,
    "edG13Count"_L1,
    "edEuroRate"_L1,
    "edEuroCount"_L1,
    "edMinZp"_L1,
    "edG33"_L1,
    "edDei2"_L1,
    "edG34"_L1,
    "edG34Kod"_L1,
    "edG36a"_L1,
    "edG36b"_L1,
    "edG36c"_L1,
    "edG36d"_L1,
    "edG37c"_L1,
    "edG45"_L1,
    "edG38"_L1,
    "edKYE20"_L1,
    "edKYE27"_L1,
    "edCarYear"_L1,
    "edKolAvto"_L1,
    "edNBPV"_L1,
    "edNBAV"_L1,
    "cbxFizFace"_L1,
    "cbxIzKomercial"_L1,
    "cbxIsNotDillerDEU"_L1,
    "cbxIsCompleteDevice"_L1,
    "cbxIsPackForSale"_L1,
    "cbxIsSoftware"_L1,
    "cbxIsSmallCar"_L1,
    "rgNBPV"_L1,
};

namespace {

const QString IniSection = u"CalcPay"_s;

TKind KindOf(QLatin1StringView name) {
    return CalcInput::Controls[static_cast<size_t>(CalcInput::IndexOf(name))].Kind;
}

// The radio group has five items; -1 is "none selected".
int ClampItemIndex(int index) {
    return std::clamp(index, -1, 4);
}

// What a missing key of the store reads as.
QString IniDefault(QLatin1StringView name) {
    if (name == "edG1a"_L1)
        return u"ИМ"_s;
    if (name == "edG1b"_L1)
        return u"40"_s;
    if (name == "edG7b"_L1)
        return SysUtils::DateToStr(SysUtils::Date());
    if (name.startsWith("edG36"_L1))
        return u"О"_s;
    if (name == "edG37c"_L1)
        return u"000"_s;
    if (name == "edKolAvto"_L1)
        return u"1"_s;
    return {};
}

// The order in which a line of an entry is matched to its control: the saved order, with a name
// that begins another ("edG11" of "edG11Kod") after it.
const std::vector<QLatin1StringView>& MatchOrder() {
    static const std::vector<QLatin1StringView> order = [] {
        std::vector<QLatin1StringView> names(SavedControls.begin(), SavedControls.end());
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                if (names[j].startsWith(names[i])) {
                    const QLatin1StringView longer = names[j];
                    names.erase(names.begin() + static_cast<std::ptrdiff_t>(j));
                    names.insert(names.begin() + static_cast<std::ptrdiff_t>(i), longer);
                }
        return names;
    }();
    return order;
}

// The control a line belongs to: the one whose opening tag begins the line, else the first of
// MatchOrder named anywhere in it; -1 when none is.
int ControlOfLine(const QString& line) {
    const QString trimmed = SysUtils::Trim(line);
    for (QLatin1StringView name : SavedControls)
        if (trimmed.startsWith(u'<' + name + u'>'))
            return CalcInput::IndexOf(name);
    for (QLatin1StringView name : MatchOrder())
        if (line.contains(name))
            return CalcInput::IndexOf(name);
    return -1;
}

// Names and texts that keep their blanks when read back; every other field holds a code or a
// number.
bool KeepsBlanks(QLatin1StringView name) {
    for (const char* n : {"edKntName", "edKolAvto", "edG11", "edG15", "edG17", "edG34", "edDei2"})
        if (name == QLatin1StringView(n))
            return true;
    return false;
}

QString Escape(const QString& s) {
    QString out = s;
    out.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
    return out;
}

QString Unescape(const QString& s) {
    QString out = s;
    out.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
    return out;
}

const QByteArray Utf8Bom("\xEF\xBB\xBF");

const QString OpenErrorText = u"Произошла ошибка при попытке открытия расчета!"_s;

} // namespace

QString IniPath() {
    return UComVar::ProgramFile(u"CalcPay.ini"_s);
}

bool StoreLastCalcData(const TCalcInput& input, const QString& iniPath) {
    platform::ini::IniFile ini(iniPath);
    for (QLatin1StringView name : SavedControls) {
        switch (KindOf(name)) {
        case TKind::Edit:
            ini.writeString(IniSection, name, input.Text(name));
            break;
        case TKind::Check:
            ini.writeBool(IniSection, name, input.Checked(name));
            break;
        case TKind::Radio:
            ini.writeInteger(IniSection, name, ClampItemIndex(input.ItemIndex()));
            break;
        }
    }
    return ini.save();
}

void RestoreLastCalcData(TCalcInput& input, const QString& iniPath) {
    const platform::ini::IniFile ini(iniPath);
    for (QLatin1StringView name : SavedControls) {
        switch (KindOf(name)) {
        case TKind::Edit:
            input.SetText(name, ini.readString(IniSection, name, IniDefault(name)));
            break;
        case TKind::Check:
            input.SetChecked(name, ini.readBool(IniSection, name, false));
            break;
        case TKind::Radio:
            input.SetItemIndex(ClampItemIndex(ini.readInteger(IniSection, name, 0)));
            break;
        }
    }
}

QString CalcDataDir() {
    return UComVar::ProgramFile(u"CalcData"_s);
}

QString CalcFileName(const QString& contractName) {
    QString name;
    for (QChar c : ptStrFun::DeleteBadFileNameSymbol(SysUtils::Trim(contractName))) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u":*?<>|").contains(c))
            continue;
        name += c;
    }
    return SysUtils::Trim(name);
}

QByteArray SavedEntry(const TCalcInput& input) {
    QString text;
    for (QLatin1StringView name : SavedControls) {
        const QString value =
            KindOf(name) == TKind::Check ? ptConvFun::PtBoolToStr(input.Checked(name)) : input.Text(name);
        text += u'<' + name + u'>' + Escape(value) + u"</"_s + name + u">\r\n"_s;
    }
    return Utf8Bom + text.toUtf8();
}

TSavedValues ParseSavedEntry(const QByteArray& data) {
    const bool escaped = data.startsWith(Utf8Bom);
    TStringList lines;
    lines.LoadFromBytes(data);
    TSavedValues values;
    for (const QString& line : lines.ToQStringList()) {
        const int index = ControlOfLine(line);
        if (index < 0)
            continue;
        const QLatin1StringView name = CalcInput::Controls[static_cast<size_t>(index)].Name;
        QString value = ptHtmlFun::DeleteHtmlFromString(line);
        if (escaped)
            value = Unescape(value);
        if (!KeepsBlanks(name))
            value = ptStrFun::DeleteSpace(value);
        values.emplace_back(index, value);
    }
    return values;
}

void ApplySavedValues(TCalcInput& input, const TSavedValues& values) {
    for (const auto& [index, value] : values) {
        switch (CalcInput::Controls[static_cast<size_t>(index)].Kind) {
        case TKind::Edit:
            input.SetAt(index, value);
            break;
        case TKind::Check:
            input.SetAt(index, ptConvFun::PtBoolToStr(ptConvFun::PtStrToBool(value)));
            break;
        case TKind::Radio: {
            int item = 0;
            if (SysUtils::TryStrToInt(value, item)) // anything else leaves the group as it is
                input.SetItemIndex(ClampItemIndex(item));
            break;
        }
        }
    }
}

bool SaveCalc(const TCalcInput& input, const QString& dir) {
    const QString name = CalcFileName(input.Text(u"edKntName"));
    if (name.isEmpty()) {
        platform::ui::showMessage(
            u"Чтобы сохранить расчёт поле \"Наименование контракта\" должно быть заполненно!"_s);
        return false;
    }
    platform::zip::ZipWriter writer;
    writer.addEntry(name + u".xml"_s, SavedEntry(input));
    if (!QDir().mkpath(dir) || !writer.writeTo(QDir(dir).filePath(name + u".zip"_s))) {
        platform::ui::showMessage(u"Произошла ошибка при попытке сохранения расчета!\r\n"
                                  u"Проверьте имеете ли вы права на запись в каталог Kordo\\CalcData"_s);
        return false;
    }
    return true;
}

std::optional<TSavedValues> ReadCalc(const QString& zipPath) {
    platform::zip::ZipReader reader;
    if (reader.open(zipPath)) {
        const QStringList entries = reader.entryNames();
        if (!entries.isEmpty()) {
            const platform::zip::ExtractResult r = reader.extract(entries.first(), MaxEntrySize);
            if (r.ok())
                return ParseSavedEntry(r.data);
        }
    }
    platform::ui::showMessage(OpenErrorText);
    return std::nullopt;
}

bool OpenCalc(const QString& zipPath, TCalcInput& input) {
    const std::optional<TSavedValues> values = ReadCalc(zipPath);
    if (!values)
        return false;
    ApplySavedValues(input, *values);
    return true;
}

} // namespace CalcSaved
