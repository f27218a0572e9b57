/*
 * Checks how a calculation is kept on disk and read back. SaveCalc takes the file name from
 * edKntName and writes the text of SavedEntry as the one XML entry of a ZIP archive; OpenCalc goes
 * the other way, through ParseSavedEntry, which yields pairs of a control's index and its text,
 * and ApplySavedValues, which puts them into the record. A second store keeps the last calculation
 * in an INI file. Both forms hold the saved rows of CalcInput::Controls in table order, so a
 * change to that table changes both formats. Messages go to a ScriptedUi, which has to exist
 * before the call that may show one.
 */
#include "calculator/CalcSaved.h"
#include "foundation/SysUtils.h"
#include "foundation/TStringList.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/zip/ZipArchive.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestFiles.h"
#include "tests/common/ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;

namespace {

// An archive that cannot be opened gives an empty list, the same as one without entries.
QStringList entryNames(const QString& path) {
    platform::zip::ZipReader r;
    return r.open(path) ? r.entryNames() : QStringList();
}

// Writes archives that SaveCalc would not produce, such as entries without a byte-order mark or
// too large ones.
void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries) {
    platform::zip::ZipWriter w;
    for (const auto& [name, data] : entries)
        w.addEntry(name, data);
    w.writeTo(path); // an archive without entries may not be written at all: still no calculation
}

// The first line of the message for a file that does not open; the cause follows on the second
// line.
const QString OpenError = u"Произошла ошибка при попытке открытия расчета!"_s;

// A record where every saved control holds a value of its own.
TCalcInput Filled() {
    // Edit fields get their own name plus "-v", so a value that lands in the wrong field is
    // noticed. The loop also covers edG37b, which is not saved; tests that compare whole records
    // have to set it themselves.
    TCalcInput in = CalcInput::NewCalcInput();
    for (const CalcInput::TControl& c : CalcInput::Controls)
        if (c.Kind() == CalcInput::TKind::Edit)
            in.*std::get<CalcInput::TTextField>(c.Field) = c.Name + u"-v"_s;
    // Holds markup characters and a literal "&nbsp;", which must come back as text and not as a
    // blank.
    in.edKntName = u"Контракт & <№ 5> &nbsp;"_s;
    // Two blanks in a row, to show that blanks inside a name are not merged.
    in.edG11 = u"КОРЕЯ,  РЕСПУБЛИКА"_s;
    in.edDei2 = u"1000 шт"_s;
    in.edG36a = u"А"_s;
    in.edG36b = u"Б"_s;
    in.edG36c = u"В"_s;
    in.edG36d = u"Г"_s;
    in.cbxFizFace = true;
    in.cbxIsSmallCar = true;
    in.rgNBPV = 3;
    return in;
}

} // namespace

TEST(CalcSaved, EntryHoldsTheFortyTwoLinesInOrder) {
    TCalcInput in = CalcInput::NewCalcInput();
    in.edG23 = u"12650,5"_s;
    in.cbxFizFace = true;
    const QByteArray entry = CalcSaved::SavedEntry(in);
    ASSERT_TRUE(entry.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the mark are skipped before splitting. Each of the 42 lines ends in a
    // line break, so the split gives 42 + 1 parts.
    const QStringList lines = QString::fromUtf8(entry.mid(3)).split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 43); // the last line break leaves an empty tail
    EXPECT_EQ(lines.last(), u"");
    for (int i = 0; i < CalcSaved::SavedCount; ++i) {
        // The line number serves as index into the table, which works only while the saved rows
        // stand first there.
        const CalcInput::TControl& c = CalcInput::Controls[static_cast<size_t>(i)];
        EXPECT_TRUE(c.Saved) << i;
        EXPECT_TRUE(lines[i].startsWith(u'<' + c.Name + u'>')) << i;
    }
    // An empty field still gets a line with both tags.
    EXPECT_EQ(lines[0], u"<edKntName></edKntName>");
    EXPECT_EQ(lines[1], u"<edG1a>ИМ</edG1a>");
    EXPECT_EQ(lines[10], u"<edG23>12650,5</edG23>");
    EXPECT_EQ(lines[34], u"<cbxFizFace>1</cbxFizFace>");
    EXPECT_EQ(lines[35], u"<cbxIzKomercial>0</cbxIzKomercial>");
    EXPECT_EQ(lines[41], u"<rgNBPV>0</rgNBPV>");
    // Fields that are not saved must not leave even their names in the entry.
    EXPECT_FALSE(entry.contains("edG37b"));
    EXPECT_FALSE(entry.contains("cbxIsLekarstva12"));
}

TEST(CalcSaved, SaveAndOpenRoundTrip) {
    platform::ui::ScriptedUi ui;
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(u"CalcData"_s); // made by the save
    TCalcInput saved = Filled();
    saved.edKntName = u"Контракт № 5/2024.1"_s;
    ASSERT_TRUE(CalcSaved::SaveCalc(saved, dir));
    // The slash and the dot are dropped from the file name while the blanks stay: "№ 5/2024.1"
    // becomes "№ 520241". The full name is kept inside the entry.
    const QString file = dir + u"/Контракт № 520241.zip"_s;
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(entryNames(file), QStringList{u"Контракт № 520241.xml"_s});

    // Saving again replaces the file.
    saved.edG45 = u"777"_s;
    ASSERT_TRUE(CalcSaved::SaveCalc(saved, dir));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{u"Контракт № 520241.zip"_s});

    // The two unsaved fields get values before opening, to show that OpenCalc leaves them alone.
    TCalcInput opened = CalcInput::NewCalcInput();
    opened.edG37b = u"140"_s;
    opened.cbxIsLekarstva12 = true;
    ASSERT_TRUE(CalcSaved::OpenCalc(file, opened));
    EXPECT_TRUE(ui.shown.empty());
    TCalcInput expected = saved;
    expected.edG37b = u"140"_s; // neither is saved
    expected.cbxIsLekarstva12 = true;
    for (const CalcInput::TControl& c : CalcInput::Controls)
        EXPECT_EQ(CalcInput::TextOf(opened, c), CalcInput::TextOf(expected, c)) << c.Name.data();

    // Escaped characters and blanks of names come back as typed.
    TCalcInput odd = Filled();
    ASSERT_TRUE(CalcSaved::SaveCalc(odd, dir));
    TCalcInput back = CalcInput::NewCalcInput();
    // Only the angle brackets are lost in this file name; the ampersand, the semicolon and the
    // blanks are allowed.
    ASSERT_TRUE(CalcSaved::OpenCalc(dir + u"/Контракт & № 5 &nbsp;.zip"_s, back));
    EXPECT_EQ(back.edKntName, u"Контракт & <№ 5> &nbsp;");
    EXPECT_EQ(back.edG11, u"КОРЕЯ,  РЕСПУБЛИКА");
    EXPECT_EQ(back.edDei2, u"1000 шт");
}

TEST(CalcSaved, NamesThatStripToNothingAreRefused) {
    QTemporaryDir tmp;
    // Empty text, blanks, punctuation, and control characters: each strips to an empty file name.
    // The backslash between the two question marks keeps them from forming a trigraph with the
    // bracket after them.
    for (const QString& name : {u""_s, u"  "_s, u"./\\+\",."_s, u"::**?\?<>||\t\x01"_s}) {
        platform::ui::ScriptedUi ui;
        TCalcInput in = CalcInput::NewCalcInput();
        in.edKntName = name;
        EXPECT_FALSE(CalcSaved::SaveCalc(in, tmp.path()));
        EXPECT_EQ(
            ui.messageTexts(),
            QStringList{u"Чтобы сохранить расчёт поле \"Наименование контракта\" должно быть заполненно!"_s});
    }
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    // Blanks at the ends go too, as does the delete character 0x7F.
    EXPECT_EQ(CalcSaved::CalcFileName(u" a:b*c?d<e>f|g\x7f "_s), u"abcdefg");
}

TEST(CalcSaved, UnwritableFolderShowsTheSaveMessage) {
    platform::ui::ScriptedUi ui;
    QTemporaryDir tmp;
    // A plain file in the place of the folder makes creating it fail for every user, whereas
    // missing write permission would not stop root.
    const QString blocker = tmp.filePath(u"CalcData"_s);
    ASSERT_TRUE(KordoTest::writeFile(blocker, "a file where the folder should be"));
    TCalcInput in = CalcInput::NewCalcInput();
    in.edKntName = u"x"_s;
    EXPECT_FALSE(CalcSaved::SaveCalc(in, blocker));
    EXPECT_EQ(ui.messageTexts(), QStringList{u"Произошла ошибка при попытке сохранения расчета!\r\nПроверьте "
                                             u"имеете ли вы права на запись в каталог Kordo\\CalcData"_s});
}

TEST(CalcSaved, OldEntriesReadAsWindows1251) {
    // Written by the older program: no byte-order mark, nothing escaped, any line order, spaces
    // inside codes, the first entry named otherwise.
    const QString text =
        u"<edG11Kod>156</edG11Kod>\r\n<edG36c>В</edG36c>\r\n<edKntName> Поставка  №1 </edKntName>\r\n"
        u"<edG33>8703 23 198 1</edG33>\r\n<edG34>КИТАЙ  НР</edG34>\r\nне "
        u"строка\r\n<cbxFizFace>1</cbxFizFace>\r\n"
        u"<cbxIsSoftware>yes</cbxIsSoftware>\r\n<edG33>8703231982</edG33>\r\n<edKolAvto> 2 </edKolAvto>\r\n"
        u"<edKntName>A&amp;B</edKntName>\r\n  код <edG15Kod>398</edG15Kod>\r\n"_s;
    // The Cyrillic bytes of this text are not valid UTF-8 and no mark precedes them, so it is read
    // as Windows-1251.
    const CalcSaved::TSavedValues values = CalcSaved::ParseSavedEntry(Ansi::Encode1251(text));
    TCalcInput in = CalcInput::NewCalcInput();
    // Set beforehand, so that the "yes" in the text can be seen to clear the box: only a proper
    // value sets it.
    in.cbxIsSoftware = true;
    CalcSaved::ApplySavedValues(in, values);
    EXPECT_EQ(in.edG11Kod, u"156");
    // The name edG11 is also the beginning of edG11Kod, and the line for the code must not set the
    // country name.
    EXPECT_EQ(in.edG11, u"");
    EXPECT_EQ(in.edG15Kod, u"код398"); // the name found anywhere in the line, blanks dropped
    EXPECT_EQ(in.edG15, u"");
    EXPECT_EQ(in.edG36c, u"В");
    // The later of two lines for one field wins. In such an old entry "&amp;" is plain text and is
    // not turned into an ampersand.
    EXPECT_EQ(in.edKntName, u"A&amp;B");
    EXPECT_EQ(in.edG33, u"8703231982");
    // Blanks inside a country name are kept, while those in codes and counts are dropped, as with
    // " 2 " for edKolAvto.
    EXPECT_EQ(in.edG34, u"КИТАЙ  НР");
    EXPECT_EQ(in.edKolAvto, u"2");
    EXPECT_TRUE(in.cbxFizFace);
    EXPECT_FALSE(in.cbxIsSoftware);
    EXPECT_EQ(in.edG1a, u"ИМ"); // no line: kept
}

// A file without a byte-order mark is UTF-8 when its bytes are valid UTF-8, else Windows-1251; a
// UTF-16 file carries its mark. Every line ending is a line break.
TEST(CalcSaved, EntriesAreReadInTheirEncoding) {
    // The last line has no line break after it and must be read all the same. The values for edG1a
    // and edG1b differ from the defaults ИМ and 40, so a line that was not applied shows.
    const QString text = u"<edKntName>Поставка № 5</edKntName>\r\n<edG1a>ЭК</edG1a>\r\n<edG1b>10</edG1b>\r\n"
                         u"<edG36b>Б</edG36b>\r\n<edG34>КИТАЙ  НР</edG34>"_s;
    // Puts the given mark in front of the encoded text, so that each case states its mark openly.
    const auto utf16 = [](QStringConverter::Encoding e, const QByteArray& mark, const QString& t) {
        QStringEncoder encoder(e, QStringConverter::Flag::Stateless);
        return mark + QByteArray(encoder.encode(t));
    };
    // The same text with LF alone and with CR alone; either must split into the same lines as CR
    // LF.
    QString lf = text;
    lf.replace(u"\r\n"_s, u"\n"_s);
    QString cr = text;
    cr.replace(u"\r\n"_s, u"\r"_s);
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"UTF-8 without a mark", text.toUtf8()},
        {"UTF-8 without a mark, LF", lf.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 LE with its mark", utf16(QStringConverter::Utf16LE, "\xFF\xFE", text)},
        {"UTF-16 BE with its mark", utf16(QStringConverter::Utf16BE, "\xFE\xFF", cr)},
        {"Windows-1251", Ansi::Encode1251(text)},
        {"Windows-1251, CR", Ansi::Encode1251(cr)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        TCalcInput in = CalcInput::NewCalcInput();
        // Parses and applies without an archive, so that a failure here points to the decoding and
        // not to the ZIP reader.
        CalcSaved::ApplySavedValues(in, CalcSaved::ParseSavedEntry(f.bytes));
        EXPECT_EQ(in.edKntName, u"Поставка № 5");
        EXPECT_EQ(in.edG1a + in.edG1b, u"ЭК10");
        EXPECT_EQ(in.edG36b, u"Б");
        EXPECT_EQ(in.edG34, u"КИТАЙ  НР");
    }

    // The same through an archive, as the window opens it.
    platform::ui::ScriptedUi ui;
    QTemporaryDir tmp;
    const QString path = tmp.filePath(u"utf8.zip"_s);
    writeZip(path, {{u"utf8.xml"_s, text.toUtf8()}});
    TCalcInput in = CalcInput::NewCalcInput();
    ASSERT_TRUE(CalcSaved::OpenCalc(path, in));
    EXPECT_EQ(in.edG1a, u"ЭК");
}

// A file that lacks a field (hand-made or older) opens with that field as in a new calculation,
// never with the value of the calculation shown before; the preceding procedure, which no file
// holds, stays.
TEST(CalcSaved, AFieldTheFileLacksOpensAsInANewCalculation) {
    platform::ui::ScriptedUi ui;
    QTemporaryDir tmp;
    const QString path = tmp.filePath(u"short.zip"_s);
    writeZip(path, {{u"short.xml"_s, QByteArray("<edG33>2208907809</edG33>\r\n<edG45>500</edG45>\r\n")}});
    // An earlier calculation with an edit, a check and a radio value that all differ from a new
    // one, so a leftover of any kind would break the comparison below.
    TCalcInput shown = CalcInput::NewCalcInput();
    shown.edG7b = u"01.06.2025"_s;
    shown.edG1a = u"ЭК"_s;
    shown.edKYE27 = u"20"_s;
    shown.edCarYear = u"2020"_s;
    shown.cbxFizFace = true;
    shown.rgNBPV = 2;
    shown.edG36b = u"Б"_s;
    shown.edG37b = u"101"_s;
    shown.cbxIsLekarstva12 = true;
    TCalcInput in = shown;
    ASSERT_TRUE(CalcSaved::OpenCalc(path, in));
    TCalcInput expected = CalcInput::NewCalcInput();
    expected.edG33 = u"2208907809"_s;
    expected.edG45 = u"500"_s;
    // The two unsaved fields are the only ones taken over from the earlier record.
    expected.edG37b = u"101"_s;
    expected.cbxIsLekarstva12 = true;
    EXPECT_EQ(in, expected);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

// Which control a line sets: the opening tag at its start, else the first name of the matching
// order found anywhere in it (a longer name before the one it begins with).
TEST(CalcSaved, LinesFindTheirControl) {
    // In "edG23 and edG23Count" the longer name wins, and since no tag is there to remove, the
    // whole line becomes the value, without its blanks. In "x edG45 edKntName" the matching order
    // decides, not the position in the line, and a name keeps its blanks. "<edG1>" sets nothing,
    // because edG1 is only the beginning of edG1a and edG1b.
    const struct {
        QString line;
        const char* control; // nullptr: the line sets nothing
        QString value;
    } cases[] = {
        {u"  <edG11Kod>156</edG11Kod>"_s, "edG11Kod", u"156"_s},
        {u"<edG11>КИТАЙ</edG11>"_s, "edG11", u"КИТАЙ"_s},
        {u"<edG23Count >3"_s, "edG23Count", u"3"_s},
        {u"edG23 and edG23Count"_s, "edG23Count", u"edG23andedG23Count"_s},
        {u"<edG45>1</edG45> edKntName"_s, "edG45", u"1edKntName"_s},
        {u"x edG45 edKntName"_s, "edKntName", u"x edG45 edKntName"_s},
        {u"<edG1>5</edG1>"_s, nullptr, {}},
        {u"edG1 edG3 cbx rg"_s, nullptr, {}},
        {u"<rgNBPV>2"_s, "rgNBPV", u"2"_s},
        {u""_s, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const CalcSaved::TSavedValues values = CalcSaved::ParseSavedEntry(c.line.toUtf8());
        if (!c.control) {
            EXPECT_TRUE(values.empty());
            continue;
        }
        // One line gives at most one pair, even when it mentions two controls; the size is checked
        // before the first pair is read.
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(CalcInput::Controls[static_cast<size_t>(values[0].first)].Name,
                  QLatin1StringView(c.control));
        EXPECT_EQ(values[0].second, c.value);
    }

    // A million empty lines before the one line that sets a value.
    QByteArray big(1000000, '\n');
    // Empty lines add no pairs, and their number must not make the parsing fail.
    big += "<edG45>5</edG45>";
    const CalcSaved::TSavedValues values = CalcSaved::ParseSavedEntry(big);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].second, u"5");
}

// A contract name whose file name fits the folder saves, however close to the limit; a longer one
// is refused with a message that says so, and nothing is written.
TEST(CalcSaved, LongContractNames) {
    QTemporaryDir tmp;
    // The letter Ж takes two bytes in UTF-8, so with ".zip" these names take 230, 244 and 254
    // bytes, all within the 255 a file name may have.
    for (int letters : {113, 120, 125}) {
        SCOPED_TRACE(letters);
        platform::ui::ScriptedUi ui;
        TCalcInput in = CalcInput::NewCalcInput();
        in.edKntName = QString(letters, u'Ж');
        ASSERT_TRUE(CalcSaved::SaveCalc(in, tmp.path()));
        EXPECT_TRUE(ui.shown.empty());
        TCalcInput back = CalcInput::NewCalcInput();
        ASSERT_TRUE(CalcSaved::OpenCalc(tmp.filePath(QString(letters, u'Ж') + u".zip"_s), back));
        EXPECT_EQ(back.edKntName, QString(letters, u'Ж'));
    }
    platform::ui::ScriptedUi ui;
    TCalcInput in = CalcInput::NewCalcInput();
    // One letter more gives 2 * 126 + 4 = 256 bytes, the first length of this kind that does not
    // fit.
    in.edKntName = QString(126, u'Ж');
    EXPECT_FALSE(CalcSaved::SaveCalc(in, tmp.path()));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{u"Расчёт не сохранён: наименование контракта слишком длинное для имени файла.\r\n"
                          u"Имя файла расчёта может занимать не более 255 байт, а \""_s +
                          QString(126, u'Ж') +
                          u".zip\" занимает 256.\r\nСократите наименование контракта!"_s});
    // Just the three files saved in the loop. Hidden files are listed as well, so a leftover whose
    // name begins with a dot would be counted.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(CalcSaved, RadioGroupValues) {
    // Valid indexes run from -1, no choice, to 4. Numbers outside are moved to the nearer end, 7
    // to 4 and -5 to -1, while text that is not a whole number leaves the earlier value.
    const struct {
        QString value;
        int expected;
    } cases[] = {{u"2"_s, 2}, {u"-1"_s, -1}, {u"7"_s, 4}, {u"-5"_s, -1}, {u"x"_s, 1}, {u"1,5"_s, 1}};
    for (const auto& c : cases) {
        TCalcInput in = CalcInput::NewCalcInput();
        // Set to 1, which differs from the default 0, so that a kept value can be told from a
        // reset one.
        in.rgNBPV = 1;
        CalcSaved::ApplySavedValues(
            in, CalcSaved::ParseSavedEntry(
                    "\xEF\xBB\xBF" + ("<rgNBPV>" + c.value + "</rgNBPV>\r\n<edG1a>ЭК</edG1a>").toUtf8()));
        EXPECT_EQ(in.rgNBPV, c.expected) << c.value.toStdString();
        EXPECT_EQ(in.edG1a, u"ЭК"); // the lines after it still apply
    }
}

TEST(CalcSaved, DamagedFilesChangeNothing) {
    QTemporaryDir tmp;
    TCalcInput in = Filled();
    in.edKntName = u"good"_s;
    {
        // A scope of its own, so that nothing shown while preparing the file is counted in the
        // cases below.
        platform::ui::ScriptedUi ui;
        ASSERT_TRUE(CalcSaved::SaveCalc(in, tmp.path()));
    }
    const QByteArray good = KordoTest::readFile(tmp.filePath(u"good.zip"_s));

    QByteArray crc = good;
    const auto raw = ziptest::findRawEntry(good, u"good.xml"_s);
    ASSERT_TRUE(raw);
    // Changes one byte inside the packed data. An XOR with a value other than zero always alters
    // the byte, so the entry can no longer match its checksum.
    crc[raw->dataOffset + 5] = static_cast<char>(crc[raw->dataOffset + 5] ^ 0x55);
    // One byte above the limit. The limit applies to the unpacked size, as this run of equal
    // letters packs into far less.
    const QByteArray big(CalcSaved::MaxEntrySize + 1, 'a');
    // The cause, on the message's second line.
    const QString damaged = u"Файл расчёта повреждён или не является архивом ZIP."_s;
    const QString tooLarge =
        u"Расчёт в архиве слишком велик: программа открывает расчёты не больше 1 048 576 байт."_s;
    const QString encoding = u"Текст расчёта записан в кодировке, которую программа не может прочитать "
                             u"(например, UTF-16 без метки порядка байтов)."_s;
    const struct {
        const char* name;
        std::function<void(const QString&)> write;
        QString cause;
    } cases[] = {
        {"not a zip", [](const QString& p) { KordoTest::writeFile(p, "<edG33>1</edG33>"); }, damaged},
        {"truncated", [&](const QString& p) { KordoTest::writeFile(p, good.left(good.size() / 2)); },
         damaged},
        {"crc", [&](const QString& p) { KordoTest::writeFile(p, crc); }, damaged},
        {"empty archive", [](const QString& p) { writeZip(p, {}); },
         // an archive without entries may not be written at all
         u"Файл расчёта не найден или не может быть прочитан.|В архиве нет расчёта."_s},
        {"too large",
         [&](const QString& p) {
             writeZip(p, {{u"big.xml"_s, big}});
         },
         tooLarge},
        {"missing", [](const QString&) {}, u"Файл расчёта не найден или не может быть прочитан."_s},
        {"UTF-16 LE without its mark",
         [](const QString& p) {
             // This encoder writes no byte-order mark, so nothing in the entry announces UTF-16.
             QStringEncoder utf16(QStringConverter::Utf16LE);
             writeZip(p, {{u"calc.xml"_s,
                           utf16.encode(u"<edKntName>Поставка</edKntName>\r\n<edG45>1</edG45>\r\n"_s)}});
         },
         encoding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.filePath(QString::fromLatin1(c.name) + u".zip"_s);
        // The "missing" case writes nothing, so its path does not exist when it is opened.
        c.write(path);
        platform::ui::ScriptedUi ui;
        TCalcInput target = CalcInput::NewCalcInput();
        // A copy of the whole record, since a failed opening may not leave some fields changed and
        // others not.
        const TCalcInput before = target;
        EXPECT_FALSE(CalcSaved::OpenCalc(path, target));
        EXPECT_EQ(target, before);
        ASSERT_EQ(ui.messageTexts().size(), 1);
        // The message must be exactly two lines, the general text and then one cause.
        const QStringList lines = ui.messageTexts().first().split(u"\r\n"_s);
        ASSERT_EQ(lines.size(), 2) << ui.messageTexts().first().toStdString();
        EXPECT_EQ(lines[0], OpenError);
        // A bar separates causes that are both accepted; only the empty archive has two, because
        // its file may not exist at all.
        EXPECT_TRUE(c.cause.split(u'|').contains(lines[1])) << lines[1].toStdString();
    }
}

// What is saved opens again: an entry at the reader's limit saves and opens; one byte more is
// refused at saving, and the file already there is left as it was.
TEST(CalcSaved, WhatWouldNotOpenIsNotSaved) {
    QTemporaryDir tmp;
    TCalcInput in = CalcInput::NewCalcInput();
    in.edKntName = u"big"_s;
    // Fills the entry up to the limit exactly. Each x adds one byte and needs no escaping, and
    // edG11 is still empty when the size is taken.
    in.edG11 = QString(int(CalcSaved::MaxEntrySize - CalcSaved::SavedEntry(in).size()), u'x');
    ASSERT_EQ(CalcSaved::SavedEntry(in).size(), CalcSaved::MaxEntrySize);
    const QString file = tmp.filePath(u"big.zip"_s);
    {
        platform::ui::ScriptedUi ui;
        ASSERT_TRUE(CalcSaved::SaveCalc(in, tmp.path()));
        TCalcInput back = CalcInput::NewCalcInput();
        ASSERT_TRUE(CalcSaved::OpenCalc(file, back));
        EXPECT_EQ(back.edG11, in.edG11);
        EXPECT_TRUE(ui.shown.empty());
    }
    const QByteArray before = KordoTest::readFile(file);
    // A small excess and a large one; the second adds 90000 two-byte letters, so the limit has to
    // be measured in bytes and not in characters.
    for (const QString& more : {u"y"_s, QString(90000, u'ж')}) {
        platform::ui::ScriptedUi ui;
        TCalcInput larger = in;
        larger.edG11 += more;
        larger.edG45 = u"1"_s;
        EXPECT_FALSE(CalcSaved::SaveCalc(larger, tmp.path()));
        // The message gives the size of the refused entry, counted after encoding, with its digits
        // grouped.
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{u"Произошла ошибка при попытке сохранения расчета!\r\nРасчёт занял бы "_s +
                              SysUtils::FloatToStrNumber(double(CalcSaved::SavedEntry(larger).size()), 0) +
                              u" байт, а программа открывает расчёты не больше 1 048 576 байт: он не "
                              u"сохранён.\r\nСократите текст в полях расчёта!"_s});
        // The size has to be checked before the file is touched; otherwise the earlier calculation
        // would be lost to a failed save.
        EXPECT_EQ(KordoTest::readFile(file), before);
    }
}

// A saved calculation the user made read-only is not replaced, as a read-only folder is not
// written into.
TEST(CalcSaved, AReadOnlyFileIsNotReplaced) {
    QTemporaryDir tmp;
    TCalcInput in = CalcInput::NewCalcInput();
    in.edKntName = u"kept"_s;
    const QString file = tmp.filePath(u"kept.zip"_s);
    {
        platform::ui::ScriptedUi ui;
        ASSERT_TRUE(CalcSaved::SaveCalc(in, tmp.path()));
    }
    // On Unix a file's own permissions do not stop it from being replaced by a rename, as that
    // depends on the folder, so SaveCalc has to look at the file itself.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = KordoTest::readFile(file);
    platform::ui::ScriptedUi ui;
    in.edG45 = u"5000"_s;
    EXPECT_FALSE(CalcSaved::SaveCalc(in, tmp.path()));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{u"Произошла ошибка при попытке сохранения расчета!\r\nФайл "_s + file +
                          u" доступен только для чтения: он не заменён.\r\nСохраните расчёт под другим "
                          u"наименованием контракта или разрешите запись в файл."_s});
    EXPECT_EQ(KordoTest::readFile(file), before);
    // A refused save must not lift the write protection either.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{u"kept.zip"_s}); // no temporary left
}

// Text in UTF-16 that is no UTF-16 reads as the lists read it: a surrogate without its partner
// and a last byte without its pair become U+FFFD. What is read then saves as it was read, in the
// file and in the file's name.
TEST(CalcSaved, BrokenUtf16ReadsAsTheListsReadItAndSavesUnchanged) {
    // Builds the bytes unit by unit, because an encoder would replace the broken surrogates that
    // this test needs. For little endian the low byte goes first; oddByte adds one byte that has
    // no partner.
    const auto entry = [](const QByteArray& mark, bool bigEndian, QList<char16_t> units, bool oddByte) {
        QByteArray bytes = mark;
        for (const char16_t u : units) {
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            bytes += bigEndian ? hi : lo;
            bytes += bigEndian ? lo : hi;
        }
        return oddByte ? bytes + 'x' : bytes;
    };
    QList<char16_t> units;
    // A range loop over a literal also visits its terminating zero, which must not get into the
    // text.
    for (const char16_t c : u"<edKntName>A")
        if (c)
            units << c;
    // D800 and DBFF are high surrogates with no low one after them and DC00 is a low one on its
    // own; each becomes U+FFFD. D83D and DE00 belong together and give U+1F600.
    units << 0xD800 << u'B' << 0xDC00 << 0xD83D << 0xDE00 << 0xDBFF;
    for (const char16_t c : u"</edKntName>\r\n<edG45>7</edG45>")
        if (c)
            units << c;
    const QString name = u"A\uFFFDB\uFFFD\U0001F600\uFFFD"_s;
    // The odd byte comes after the closing tag of the last line. Once the tags are removed, its
    // U+FFFD stands right behind the 7.
    const struct {
        const char* name;
        QByteArray bytes;
        QString g45;
    } files[] = {
        {"LE", entry("\xFF\xFE", false, units, false), u"7"_s},
        {"BE", entry("\xFE\xFF", true, units, false), u"7"_s},
        {"LE with an odd last byte", entry("\xFF\xFE", false, units, true), u"7\uFFFD"_s},
    };
    QTemporaryDir tmp;
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        platform::ui::ScriptedUi ui;
        const QString path = tmp.filePath(u"in.zip"_s);
        writeZip(path, {{u"in.xml"_s, f.bytes}});
        TCalcInput first = CalcInput::NewCalcInput();
        ASSERT_TRUE(CalcSaved::OpenCalc(path, first));
        EXPECT_EQ(first.edKntName, name);
        EXPECT_EQ(first.edG45, f.g45);

        ASSERT_TRUE(CalcSaved::SaveCalc(first, tmp.path()));
        const QString saved = tmp.filePath(name + u".zip"_s);
        ASSERT_TRUE(QFile::exists(saved));
        TCalcInput second = CalcInput::NewCalcInput();
        ASSERT_TRUE(CalcSaved::OpenCalc(saved, second));
        // Compares the whole record: U+FFFD is by now an ordinary character and must pass through
        // a save without further change.
        EXPECT_EQ(second, first);
        EXPECT_TRUE(ui.shown.empty());
        // Removed so that in the next pass the check for the file can only be met by that pass's
        // own save.
        QFile::remove(saved);
    }
}

TEST(CalcSaved, LastCalculationStore) {
    platform::ui::ScriptedUi ui;
    // The date of a new calculation comes from the user interface layer, so it is fixed here to
    // make 04.07.2025 predictable.
    ui.setToday(QDate(2025, 7, 4));
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(u"CalcPay.ini"_s);

    // A missing file gives the defaults.
    TCalcInput in = CalcInput::NewCalcInput();
    // Values other than the defaults, to show that restoring from a missing file resets fields
    // instead of leaving them.
    in.edG33 = u"1234"_s;
    in.rgNBPV = 2;
    CalcSaved::RestoreLastCalcData(in, ini);
    EXPECT_EQ(in.edG33, u"");
    EXPECT_EQ(in.edG1a, u"ИМ");
    EXPECT_EQ(in.edG1b, u"40");
    EXPECT_EQ(in.edG7b, u"04.07.2025");
    EXPECT_EQ(in.edG36d, u"О");
    EXPECT_EQ(in.edG37c, u"000");
    EXPECT_EQ(in.edKolAvto, u"1");
    EXPECT_EQ(in.rgNBPV, 0);

    TCalcInput stored = Filled();
    stored.edKntName = u"Поставка 7"_s;
    stored.edG37b = u"140"_s;
    stored.cbxIsLekarstva12 = true;
    ASSERT_TRUE(CalcSaved::StoreLastCalcData(stored, ini));
    TStringList lines;
    ASSERT_TRUE(lines.LoadFromFile(ini));
    // One section line and 42 values. Because of the section line each number is one higher than
    // in the saved entry: cbxFizFace is 35 here and 34 there.
    ASSERT_EQ(lines.Count(), 43);
    EXPECT_EQ(lines[0], u"[CalcPay]");
    EXPECT_EQ(lines[1], u"edKntName=Поставка 7");
    EXPECT_EQ(lines[35], u"cbxFizFace=1");
    EXPECT_EQ(lines[42], u"rgNBPV=3");

    TCalcInput restored = CalcInput::NewCalcInput();
    CalcSaved::RestoreLastCalcData(restored, ini);
    TCalcInput expected = stored;
    // Neither field is stored, so 140 and the set box do not come back.
    expected.edG37b = u"000"_s;
    expected.cbxIsLekarstva12 = false;
    EXPECT_EQ(restored, expected);

    // Values that are not whole numbers read as the defaults; item indexes are clamped.
    ASSERT_TRUE(KordoTest::writeFile(ini, "[CalcPay]\r\ncbxFizFace=ja\r\ncbxIsSoftware=-3\r\nrgNBPV=9\r\n"));
    // The record still holds the values restored before, with cbxFizFace set, so the false below
    // shows that "ja" gives the default and does not keep the old value. A whole number other than
    // zero, such as -3, sets a box, and index 9 is brought down to 4.
    CalcSaved::RestoreLastCalcData(restored, ini);
    EXPECT_FALSE(restored.cbxFizFace);
    EXPECT_TRUE(restored.cbxIsSoftware);
    EXPECT_EQ(restored.rgNBPV, 4);
}
