/*
 * Keeps the inputs of a calculation in two stores: an ini file with the last values, and one zip
 * archive per contract name. Both walk CalcInput::Controls and take the controls marked Saved, so
 * the control names are the keys in both formats. Saving runs from CalcFileName and SavedEntry to
 * the zip writer in SaveCalc. Opening runs from ReadCalc, which extracts the text, through
 * ParseSavedEntry, which decodes it and matches lines to controls, to ApplySavedValues. A UTF-8
 * mark at the start tells the parser that the text was escaped by SavedEntry.
 */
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
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace CalcSaved {

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using CalcInput::TKind;

namespace {

// Part of the stored format, like the control names: after a change the remembered values are no
// longer found and the defaults apply.
const QString IniSection = u"CalcPay"_s;

// The radio group has five items; -1 is "none selected".
int ClampItemIndex(int index) {
    // Used on writing and on reading, so a hand-edited number cannot select an item that does not
    // exist: 7 becomes 4 and -5 becomes -1.
    return std::clamp(index, -1, 4);
}

// What a missing key of the store reads as.
QString IniDefault(CalcInput::TTextField field) {
    if (field == &TCalcInput::edG1a)
        return u"ИМ"_s;
    if (field == &TCalcInput::edG1b)
        return u"40"_s;
    // Today's date is taken at the moment of reading.
    if (field == &TCalcInput::edG7b)
        return SysUtils::DateToStr(SysUtils::Date());
    if (field == &TCalcInput::edG36a || field == &TCalcInput::edG36b || field == &TCalcInput::edG36c ||
        field == &TCalcInput::edG36d)
        return u"О"_s;
    if (field == &TCalcInput::edG37c)
        return u"000"_s;
    if (field == &TCalcInput::edKolAvto)
        return u"1"_s;
    return {};
}

// The order in which a line of an entry is matched to its control (indexes in CalcInput::Controls):
// the saved order, with a name that begins another ("edG11" of "edG11Kod") after it.
const std::vector<int>& MatchOrder() {
    // Built once, on first use. The ranks in TNameTree are positions in this vector, so it must
    // not change afterwards.
    static const std::vector<int> order = [] {
        std::vector<int> indexes;
        for (int i = 0; i < CalcInput::ControlCount; ++i)
            if (CalcInput::Controls[size_t(i)].Saved)
                indexes.push_back(i);
        const auto name = [](int index) { return CalcInput::Controls[size_t(index)].Name; };
        for (size_t i = 0; i < indexes.size(); ++i)
            for (size_t j = i + 1; j < indexes.size(); ++j)
                if (name(indexes[j]).startsWith(name(indexes[i]))) {
                    // With "edG11" at i and "edG11Kod" at j, the longer name moves to i and the
                    // shorter one to i + 1. The inner loop goes on with the moved name, and the
                    // shorter one is compared again when i reaches it. As j is greater than i, the
                    // erase leaves position i valid for the insert.
                    const int longer = indexes[j];
                    indexes.erase(indexes.begin() + static_cast<std::ptrdiff_t>(j));
                    indexes.insert(indexes.begin() + static_cast<std::ptrdiff_t>(i), longer);
                }
        return indexes;
    }();
    return order;
}

// The saved names in a tree of their characters, so that one walk from a position of a line finds
// every name that begins there; a line is read in time proportional to its length.
class TNameTree {
public:
    // Nodes refer to each other by index, not by pointer, because the vector may move them as it
    // grows. "edG11" and "edG11Kod" share the nodes of their first five characters; the fifth
    // holds the rank of the shorter name.
    TNameTree() {
        nodes.emplace_back();
        const std::vector<int>& order = MatchOrder();
        for (int rank = 0; rank < int(order.size()); ++rank) {
            int node = 0;
            for (char c : CalcInput::Controls[size_t(order[size_t(rank)])].Name) {
                // Names must be plain ASCII: the character is the index into an array of 128
                // children.
                const auto ch = static_cast<unsigned char>(c);
                if (nodes[size_t(node)].next[ch] == 0) {
                    // The current size is the index that the node appended next will get, so the
                    // link is set before the append.
                    nodes[size_t(node)].next[ch] = static_cast<int>(nodes.size());
                    nodes.emplace_back();
                }
                node = nodes[size_t(node)].next[ch];
            }
            nodes[size_t(node)].rank = rank;
        }
    }
    // The rank in MatchOrder of the name written in full at the start of s that the character
    // stop follows; -1 when there is none.
    int NameFollowedBy(QStringView s, QChar stop) const {
        int node = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            // Tested before the step, so a short name does not cut off a longer one: in
            // "edG11Kod>" the character after "edG11" is "K", and the walk goes on to the full
            // name. A name that ends the text without the stop character gives -1.
            if (nodes[size_t(node)].rank >= 0 && s[i] == stop)
                return nodes[size_t(node)].rank;
            node = Step(node, s[i]);
            if (node == 0)
                return -1;
        }
        return -1;
    }
    // The lowest rank of the names that occur anywhere in s; -1 when none does.
    int FirstNamed(QStringView s) const {
        // The lowest rank wins, not the leftmost place. A walk over "edG11Kod" also passes the end
        // of "edG11", and the longer name is chosen because MatchOrder puts it first.
        int best = -1;
        for (qsizetype from = 0; from < s.size(); ++from) {
            int node = 0;
            for (qsizetype i = from; i < s.size(); ++i) {
                node = Step(node, s[i]);
                // The walk ends as soon as no name continues this way, so from each start it goes
                // no further than the longest name.
                if (node == 0)
                    break;
                const int rank = nodes[size_t(node)].rank;
                if (rank >= 0 && (best < 0 || rank < best))
                    best = rank;
            }
        }
        return best;
    }

private:
    struct TNode {
        std::array<int, 128> next{}; // 0: no such child (the root is never a child)
        // Stays -1 on a node that lies inside a name without ending one.
        int rank = -1;
    };
    // A character outside ASCII, such as a Cyrillic letter, leads nowhere, which also keeps the
    // index within the array.
    int Step(int node, QChar c) const {
        return c.unicode() < 128 ? nodes[size_t(node)].next[c.unicode()] : 0;
    }
    std::vector<TNode> nodes;
};

// The control a line belongs to: the one whose opening tag begins the line, else the first of
// MatchOrder named anywhere in it; -1 when none is.
int ControlOfLine(QStringView line) {
    static const TNameTree tree;
    qsizetype first = 0;
    // Skips blanks and control characters, so an indented tag still counts as the beginning of the
    // line.
    while (first < line.size() && line[first].unicode() <= 0x20)
        ++first;
    // The opening tag is tried first so that the value cannot claim the line:
    // "<edG11>edG15</edG11>" belongs to edG11 although its text names another control.
    int rank = -1;
    if (first < line.size() && line[first] == u'<')
        rank = tree.NameFollowedBy(line.sliced(first + 1), u'>');
    // Catches lines without an exact opening tag: in "<edG11 >" the blank stops the first search,
    // and this one still finds the name.
    if (rank < 0)
        rank = tree.FirstNamed(line);
    return rank < 0 ? -1 : MatchOrder()[size_t(rank)];
}

// Names and texts that keep their blanks when read back; every other field holds a code or a
// number.
bool KeepsBlanks(const CalcInput::TField& field) {
    // The field is a variant, so each member pointer is wrapped in TField to compare both kind and
    // pointer. Check boxes and the radio group match nothing here and lose their blanks.
    for (CalcInput::TTextField f :
         {&TCalcInput::edKntName, &TCalcInput::edKolAvto, &TCalcInput::edG11, &TCalcInput::edG15,
          &TCalcInput::edG17, &TCalcInput::edG34, &TCalcInput::edDei2})
        if (field == CalcInput::TField(f))
            return true;
    return false;
}

// The saved controls in their order.
template <typename F> void ForEachSaved(F&& f) {
    for (const CalcInput::TControl& c : CalcInput::Controls)
        if (c.Saved)
            f(c);
}

QString Escape(const QString& s) {
    QString out = s;
    // The ampersand must go first; otherwise the one in a freshly made "&lt;" would be escaped
    // again.
    out.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
    return out;
}

QString Unescape(const QString& s) {
    QString out = s;
    // The reverse order of Escape, with the ampersand last. A typed "&lt;" is stored as "&amp;lt;"
    // and comes back as typed; replacing the ampersand first would turn it into "<".
    out.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
    return out;
}

// Written by SavedEntry and tested by DecodeSavedText, which cuts off these three bytes.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

const QString OpenErrorText = u"Произошла ошибка при попытке открытия расчета!"_s;

// A size in bytes, its digits grouped: "1 048 576 байт".
QString Bytes(qint64 n) {
    return SysUtils::FloatToStrNumber(double(n), 0) + u" байт"_s;
}

} // namespace

QString IniPath() {
    return UComVar::ProgramFile(u"CalcPay.ini"_s);
}

bool StoreLastCalcData(const TCalcInput& input, const QString& iniPath) {
    platform::ini::IniFile ini(iniPath);
    ForEachSaved([&](const CalcInput::TControl& c) {
        // Kind has to agree with the alternative held in Field, because std::get throws on any
        // other one.
        switch (c.Kind()) {
        case TKind::Edit:
            ini.writeString(IniSection, c.Name, input.*std::get<CalcInput::TTextField>(c.Field));
            break;
        case TKind::Check:
            ini.writeBool(IniSection, c.Name, input.*std::get<CalcInput::TCheckField>(c.Field));
            break;
        case TKind::Radio:
            ini.writeInteger(IniSection, c.Name,
                             ClampItemIndex(input.*std::get<CalcInput::TItemField>(c.Field)));
            break;
        }
    });
    return ini.save();
}

// Every saved control is overwritten, from the file or by its default; controls not marked Saved
// keep what input holds.
void RestoreLastCalcData(TCalcInput& input, const QString& iniPath) {
    const platform::ini::IniFile ini(iniPath);
    ForEachSaved([&](const CalcInput::TControl& c) {
        switch (c.Kind()) {
        case TKind::Edit: {
            const CalcInput::TTextField field = std::get<CalcInput::TTextField>(c.Field);
            input.*field = ini.readString(IniSection, c.Name, IniDefault(field));
            break;
        }
        case TKind::Check:
            input.*std::get<CalcInput::TCheckField>(c.Field) = ini.readBool(IniSection, c.Name, false);
            break;
        case TKind::Radio:
            // A missing key selects the first item, not the "none selected" state.
            input.*std::get<CalcInput::TItemField>(c.Field) =
                ClampItemIndex(ini.readInteger(IniSection, c.Name, 0));
            break;
        }
    });
}

QString CalcDataDir() {
    return UComVar::ProgramFile(u"CalcData"_s);
}

// Names that differ only in characters dropped here give the same file name. The result can be
// empty, which SaveCalc refuses.
QString CalcFileName(const QString& contractName) {
    QString name;
    for (QChar c : ptStrFun::DeleteBadFileNameSymbol(SysUtils::Trim(contractName))) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u":*?<>|").contains(c))
            continue;
        name += c;
    }
    // Dropping a character at either end can leave a blank there, hence the second trim.
    return SysUtils::Trim(name);
}

QByteArray SavedEntry(const TCalcInput& input) {
    QString text;
    ForEachSaved([&](const CalcInput::TControl& c) {
        // One line per control, such as "<edG11>text</edG11>". The escaping ensures that the only
        // tags on the line are the two written here, so the tag removal in ParseSavedEntry does
        // not eat typed text.
        text += u'<' + c.Name + u'>' + Escape(CalcInput::TextOf(input, c)) + u"</"_s + c.Name + u">\r\n"_s;
    });
    return Utf8Bom + text.toUtf8();
}

QString DecodeSavedText(const QByteArray& data, bool* ownFormat) {
    const QByteArrayView view(data);
    if (ownFormat)
        *ownFormat = view.startsWith(Utf8Bom);
    const auto decode = [](QStringConverter::Encoding enc, QByteArrayView bytes, bool* valid = nullptr) {
        // Stateless makes a sequence cut off at the end count as an error at once, instead of
        // being kept for a next call. The validity test below depends on it.
        QStringDecoder decoder(enc, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (valid)
            *valid = !decoder.hasError();
        return text;
    };
    // The byte order marks are decisive and are tested first; the bytes are examined as UTF-8 only
    // when there is none.
    if (view.startsWith(Utf8Bom))
        return decode(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return Unicode::DecodeUtf16(view.sliced(2), false);
    if (view.startsWith("\xFE\xFF"))
        return Unicode::DecodeUtf16(view.sliced(2), true);
    bool valid = false;
    QString text = decode(QStringConverter::Utf8, view, &valid);
    // Strict UTF-8 serves as the test, since Windows-1251 accepts nearly anything. "Да" in 1251 is
    // C4 E0; C4 would need a continuation byte after it, so the text is invalid as UTF-8 and is
    // read as 1251. Pure ASCII reads the same either way.
    return valid ? text : Ansi::Decode1251(data);
}

// In UTF-16 without a mark an ASCII character carries a zero byte ("<" is 3C 00), which text in
// the one-byte code page or UTF-8 does not normally hold. ReadCalc asks this before parsing,
// because DecodeSavedText itself refuses nothing.
bool IsSavedText(const QByteArray& data) {
    const QByteArrayView view(data);
    return view.startsWith(Utf8Bom) || view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF") ||
           !view.contains('\0');
}

TSavedValues ParseSavedEntry(const QByteArray& data) {
    bool escaped = false;
    const QString text = DecodeSavedText(data, &escaped);
    TSavedValues values;
    const auto take = [&](QStringView line) {
        const int index = ControlOfLine(line);
        if (index < 0)
            return;
        const CalcInput::TControl& control = CalcInput::Controls[static_cast<size_t>(index)];
        // Tags are removed before unescaping. The other way round, a typed "<b>" would become a
        // tag again and be lost.
        QString value = ptHtmlFun::DeleteHtmlFromString(line.toString());
        if (escaped)
            value = Unescape(value);
        if (!KeepsBlanks(control.Field))
            value = ptStrFun::DeleteSpace(value);
        // Repeated lines for one control are all kept, in file order.
        values.emplace_back(index, value);
    };
    // Lines end with CR LF, CR or LF.
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != u'\r' && c != u'\n')
            continue;
        take(all.sliced(start, i - start));
        // Takes CR LF as one line end, so the LF does not produce an empty line of its own.
        if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The last line may lack a line end.
    if (start < all.size())
        take(all.sliced(start));
    return values;
}

void ApplySavedValues(TCalcInput& input, const TSavedValues& values) {
    // If a control occurs twice, the later value replaces the earlier one. Controls without a
    // value are not touched, so the caller decides what they start from.
    for (const auto& [index, value] : values) {
        const CalcInput::TControl& c = CalcInput::Controls[static_cast<size_t>(index)];
        switch (c.Kind()) {
        case TKind::Edit:
            input.*std::get<CalcInput::TTextField>(c.Field) = value;
            break;
        case TKind::Check:
            input.*std::get<CalcInput::TCheckField>(c.Field) = ptConvFun::PtStrToBool(value);
            break;
        case TKind::Radio: {
            int item = 0;
            if (SysUtils::TryStrToInt(value, item)) // anything else leaves the group as it is
                input.*std::get<CalcInput::TItemField>(c.Field) = ClampItemIndex(item);
            break;
        }
        }
    }
}

namespace {

// The longest file name, in bytes, that the folder's file system takes.
int MaxFileNameBytes(const QString& dir) {
    // pathconf gives -1 on an error or when there is no limit, and 255 is used then. The cap of
    // 4096 keeps the value within int.
    const long max = ::pathconf(QFile::encodeName(dir).constData(), _PC_NAME_MAX);
    return max > 0 ? int(std::min<long>(max, 4096)) : 255;
}

} // namespace

// The checks run from the name over the folder, the length, the entry size and an existing file to
// the write itself. Each failure shows its own message and returns false, so the caller need not
// report it again.
bool SaveCalc(const TCalcInput& input, const QString& dir) {
    const QString name = CalcFileName(input.edKntName);
    if (name.isEmpty()) {
        platform::ui::showMessage(
            u"Чтобы сохранить расчёт поле \"Наименование контракта\" должно быть заполненно!"_s);
        return false;
    }
    const QString fileName = name + u".zip"_s;
    const QString rights = u"Произошла ошибка при попытке сохранения расчета!\r\n"
                           u"Проверьте имеете ли вы права на запись в каталог Kordo\\CalcData"_s;
    const QString target = QDir::toNativeSeparators(QDir(dir).filePath(fileName));
    const auto readOnly = [&] {
        platform::ui::showMessage(u"Произошла ошибка при попытке сохранения расчета!\r\n"
                                  u"Диск доступен только для чтения: файл "_s +
                                  target + u" не может быть записан.\r\n"_s +
                                  QString::fromLocal8Bit(std::strerror(EROFS)));
        return false;
    };
    // mkpath reports only true or false, so the reason is taken from errno. Without the reset, an
    // EROFS left by an earlier call could be mistaken for this one's.
    errno = 0;
    if (!QDir().mkpath(dir)) {
        if (errno == EROFS)
            return readOnly();
        platform::ui::showMessage(rights);
        return false;
    }
    const auto tooLong = [&] {
        platform::ui::showMessage(
            u"Расчёт не сохранён: наименование контракта слишком длинное для имени файла.\r\n"
            u"Имя файла расчёта может занимать не более %1 байт, а \"%2\" занимает %3.\r\n"
            u"Сократите наименование контракта!"_s.arg(MaxFileNameBytes(dir))
                .arg(fileName)
                .arg(QFile::encodeName(fileName).size()));
        return false;
    };
    // Counted in bytes, not characters: in UTF-8 a Cyrillic letter takes two, so 130 letters and
    // ".zip" make 264 bytes, over a limit of 255. It follows mkpath because pathconf asks the
    // folder, which must exist by then.
    if (QFile::encodeName(fileName).size() > MaxFileNameBytes(dir))
        return tooLong();
    // What would not open again is not saved.
    const QByteArray entry = SavedEntry(input);
    // The same limit that ReadCalc gives to the extraction, so an entry accepted here is not
    // refused there as too large.
    if (entry.size() > MaxEntrySize) {
        platform::ui::showMessage(u"Произошла ошибка при попытке сохранения расчета!\r\n"
                                  u"Расчёт занял бы "_s +
                                  Bytes(entry.size()) + u", а программа открывает расчёты не больше "_s +
                                  Bytes(MaxEntrySize) +
                                  u": он не сохранён.\r\nСократите текст в полях расчёта!"_s);
        return false;
    }
    // A file the user made read-only is not replaced.
    const QFileInfo existing(target);
    // The permission bits are tested besides isWritable, because for the superuser a file counts
    // as writable even when no write bit is set.
    if (existing.exists() &&
        (!existing.isWritable() ||
         !(existing.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))) {
        platform::ui::showMessage(
            u"Произошла ошибка при попытке сохранения расчета!\r\nФайл "_s + target +
            u" доступен только для чтения: он не заменён.\r\n"
            u"Сохраните расчёт под другим наименованием контракта или разрешите запись в файл."_s);
        return false;
    }
    platform::zip::ZipWriter writer;
    // The name inside the archive is not significant for reading: ReadCalc takes the first entry
    // whatever it is called.
    writer.addEntry(name + u".xml"_s, entry);
    if (writer.writeTo(QDir(dir).filePath(fileName)))
        return true;
    // The cases sort the system error into messages the user can act on. Code 0, a failure without
    // a system error, is shown like missing rights.
    switch (writer.errorCode()) {
    case ENOSPC:
    case EDQUOT:
        platform::ui::showMessage(u"Произошла ошибка при попытке сохранения расчета!\r\n"
                                  u"На диске нет свободного места для файла "_s +
                                  target + u"\r\n"_s +
                                  QString::fromLocal8Bit(std::strerror(writer.errorCode())));
        return false;
    case ENAMETOOLONG:
        return tooLong();
    case EROFS:
        return readOnly();
    case 0:
    case EACCES:
    case EPERM:
        platform::ui::showMessage(rights);
        return false;
    default:
        platform::ui::showMessage(rights + u"\r\n"_s + writer.errorString());
        return false;
    }
}

std::optional<TSavedValues> ReadCalc(const QString& zipPath) {
    // Shows the cause and yields the empty result in one step, so OpenCalc only has to pass the
    // failure on.
    const auto refuse = [](const QString& cause) {
        platform::ui::showMessage(OpenErrorText + u"\r\n"_s + cause);
        return std::nullopt;
    };
    const QFileInfo file(zipPath);
    if (!file.isFile() || !file.isReadable())
        return refuse(u"Файл расчёта не найден или не может быть прочитан."_s);
    const QString damaged = u"Файл расчёта повреждён или не является архивом ZIP."_s;
    platform::zip::ZipReader reader;
    if (!reader.open(zipPath))
        return refuse(damaged);
    const QStringList entries = reader.entryNames();
    if (entries.isEmpty())
        return refuse(u"В архиве нет расчёта."_s);
    // Only the first entry is read; further ones are ignored. The limit bounds how much is
    // unpacked, whatever the size of the archive.
    const platform::zip::ExtractResult r = reader.extract(entries.first(), MaxEntrySize);
    switch (r.status) {
    case platform::zip::ExtractStatus::Ok:
        break;
    case platform::zip::ExtractStatus::TooLarge:
        return refuse(u"Расчёт в архиве слишком велик: программа открывает расчёты не больше "_s +
                      Bytes(MaxEntrySize) + u"."_s);
    case platform::zip::ExtractStatus::WrongPassword:
        return refuse(u"Расчёт в архиве зашифрован."_s);
    default:
        return refuse(damaged);
    }
    if (!IsSavedText(r.data))
        return refuse(u"Текст расчёта записан в кодировке, которую программа не может прочитать "
                      u"(например, UTF-16 без метки порядка байтов)."_s);
    return ParseSavedEntry(r.data);
}

// Nothing is changed until the file has been read and parsed, so a refused file leaves input as it
// was.
bool OpenCalc(const QString& zipPath, TCalcInput& input) {
    const std::optional<TSavedValues> values = ReadCalc(zipPath);
    if (!values)
        return false;
    // A field the file lacks (a hand-made or older file) opens as in a new calculation, never with
    // the value of the calculation shown before.
    TCalcInput opened = input;
    CalcInput::ClearAllEdit(opened);
    // The values go into the cleared copy, and input is replaced in one assignment afterwards.
    ApplySavedValues(opened, *values);
    input = opened;
    return true;
}

} // namespace CalcSaved
