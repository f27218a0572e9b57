/*
 * Keeps an INI file as an ordered list of sections and lines, answers lookups from that list and
 * writes it back. Loading decodes the bytes, splits them into lines and stores each raw line
 * beside the key and value parsed from it. Saving joins the raw lines again, so comments and
 * unknown entries survive. Writes touch only the list in memory until save or saveAs runs. A
 * failed load sets a flag that makes save refuse until a later load succeeds.
 */
#include "platform/ini/IniFile.h"
#include "platform/ini/ProfileInteger.h"
#include "platform/io/BoundedRead.h"
#include "platform/io/WholeFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>

namespace platform::ini {

namespace {

// Settings files are small; anything far larger is not one of ours.
constexpr qint64 MaxFileSize = 8LL * 1024 * 1024;

const char* const AnsiCodec = "windows-1251";

// Strips characters <= U+0020 from both ends, as the profile routines do.
QString trimBlanks(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a written name or value would split the line and change the file's meaning.
QString singleLine(QString s) {
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// CR, LF and CR LF each end one line, and a break at the very end adds no empty line: "a\r\n\r\nb"
// gives "a", "" and "b", while "a\r\n" gives only "a". As saveAs ends the text with one break,
// loading and saving again does not add a blank line each time.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

// The encoding found here is not remembered: a UTF-16 file is saved as Windows-1251 or UTF-8,
// whichever encodeFile picks.
QString decodeFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8).decode(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    QStringDecoder ansi(AnsiCodec);
    return ansi.decode(bytes);
}

// Windows-1251, the code page of the program's files. A text that code page cannot hold (a
// folder name in another script, say) is written as UTF-8 with a byte order mark instead,
// which reads back unchanged, rather than losing its letters.
QByteArray encodeFile(const QString& text) {
    QStringEncoder ansi(AnsiCodec);
    const QByteArray bytes = ansi.encode(text);
    // Decoding the bytes again and comparing catches a character that was changed without the
    // encoder reporting an error.
    if (!ansi.hasError() && QStringDecoder(AnsiCodec).decode(bytes) == text)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

IniFile::IniFile(const QString& path) {
    load(path);
}

bool IniFile::load(const QString& newPath) {
    path = newPath;
    sectionList.clear();
    unreadable = false;
    readErrno = 0;
    QFile file(newPath);
    // A missing file is no failure: the flag stays clear, so save can create it.
    if (!file.exists())
        return true;
    // Checked before opening, so that an oversized file is not read at all; ReadAtMost gets the
    // same bound because the file may grow in between.
    if (QFileInfo(newPath).size() > MaxFileSize) {
        unreadable = true;
        readErrno = EFBIG;
        return false;
    }
    // A successful call need not reset errno, so an old value could otherwise be taken for the
    // reason of this failure.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable = true;
        readErrno = errno;
        return false;
    }
    QByteArray bytes;
    errno = 0;
    const io::ReadOutcome outcome = io::ReadAtMost(file, MaxFileSize, bytes);
    if (outcome != io::ReadOutcome::Read) {
        unreadable = true;
        readErrno = outcome == io::ReadOutcome::TooLarge ? EFBIG : errno;
        return false;
    }
    fromText(decodeFile(bytes));
    return true;
}

void IniFile::fromText(const QString& text) {
    sectionList.clear();
    for (const QString& raw : splitLines(text)) {
        const QString t = trimBlanks(raw);
        if (t.startsWith(QLatin1Char('['))) {
            Section section;
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            // Text after the bracket is not part of the name but stays in headerRaw: "[ Main ] x"
            // is found as "Main" and written back whole. Without a closing bracket the rest of the
            // line is the name.
            section.name = trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
            section.headerRaw = raw;
            sectionList.push_back(std::move(section));
            continue;
        }
        // Lines before the first header need a section to live in; being unheaded, it is skipped
        // by lookups and written without a header line.
        if (sectionList.empty()) {
            Section leading;
            leading.headed = false;
            sectionList.push_back(std::move(leading));
        }
        Line line;
        line.raw = raw;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c". With t
        // trimmed, eq > 0 means the key is never empty; "=x", comments and lines without "=" keep
        // an empty key, which lookups pass over.
        if (!t.startsWith(QLatin1Char(';')) && eq > 0) {
            line.key = trimBlanks(t.left(eq));
            line.value = trimBlanks(t.mid(eq + 1));
        }
        sectionList.back().lines.push_back(std::move(line));
    }
}

QString IniFile::toText() const {
    QStringList lines;
    for (const Section& section : sectionList) {
        if (section.headed)
            lines << section.headerRaw;
        for (const Line& line : section.lines)
            lines << line.raw;
    }
    return lines.join(QStringLiteral("\r\n"));
}

bool IniFile::save() const {
    if (unreadable) {
        saveErrno = 0;
        return false; // the file holds something we could not read; never replace it blindly
    }
    return saveAs(path);
}

bool IniFile::saveAs(const QString& target) const {
    saveErrno = 0;
    if (target.isEmpty())
        return false;
    QString text = toText();
    // toText puts breaks only between lines, so the last line gets its own here; an empty document
    // is written as an empty file.
    if (!sectionList.empty())
        text += QStringLiteral("\r\n");
    const QByteArray bytes = encodeFile(text);
    saveErrno = io::SaveWholeFile(target, bytes);
    return saveErrno == 0;
}

// The first section of a name wins: keys in a later one of the same name are kept in the file but
// not seen by reads or writes. The pointer holds only until sectionList changes.
IniFile::Section* IniFile::findSection(const QString& name) {
    for (Section& section : sectionList)
        if (section.headed && sameName(section.name, name))
            return &section;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    for (const Section& section : sectionList)
        if (section.headed && sameName(section.name, name))
            return &section;
    return nullptr;
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    if (!s)
        return false;
    for (const Line& line : s->lines)
        if (!line.key.isEmpty() && sameName(line.key, key))
            return true;
    return false;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& section : sectionList) {
        if (!section.headed)
            continue;
        // A repeated section is listed once, in its first spelling, which is the one findSection
        // returns.
        bool seen = false;
        for (const QString& n : names)
            seen = seen || sameName(n, section.name);
        if (!seen)
            names << section.name;
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    if (const Section* s = findSection(section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                names << line.key;
    return names;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Section* s = findSection(section);
    if (!s)
        return def;
    for (const Line& line : s->lines)
        if (!line.key.isEmpty() && sameName(line.key, key))
            return line.value;
    // Only a missing key gets def; a key with nothing after "=" returns its empty value.
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    int value = 0;
    // The empty default is refused by the parser, so a missing key, an empty value and a malformed
    // number all end at def.
    return parseProfileInteger(readString(section, key, QString()), value) ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    int value = 0;
    return parseProfileInteger(readString(section, key, QString()), value) ? value != 0 : def;
}

void IniFile::writeString(const QString& sectionName, const QString& keyName, const QString& text) {
    const QString sectionClean = trimBlanks(singleLine(sectionName));
    const QString key = trimBlanks(singleLine(keyName));
    const QString value = singleLine(text);
    // An empty key marks a line that is no entry, so nothing is written and no section is added.
    if (key.isEmpty())
        return;
    Section* s = findSection(sectionClean);
    if (!s) {
        Section added;
        added.name = sectionClean;
        added.headerRaw = QLatin1Char('[') + sectionClean + QLatin1Char(']');
        sectionList.push_back(std::move(added));
        // Taken after push_back, which may move the sections in memory.
        s = &sectionList.back();
    }
    for (Line& line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            line.value = trimBlanks(value);
            // The file's spelling of the key is kept, but blanks around "=" are not: writing 2 to
            // "Key = 1" under "KEY" gives "Key=2".
            line.raw = line.key + QLatin1Char('=') + value;
            return;
        }
    }
    // After the section's last non-blank line, so the blank lines before the next header stay there.
    auto at = s->lines.end();
    // With lines "a=1", "" and "" this steps back twice, and the new key lands right after "a=1".
    while (at != s->lines.begin() && trimBlanks(std::prev(at)->raw).isEmpty())
        --at;
    s->lines.insert(at, Line{key + QLatin1Char('=') + value, key, trimBlanks(value)});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString& section) {
    // Removes every headed section of that name, as erasing just the first would bring a later one
    // into view.
    std::erase_if(sectionList, [&](const Section& s) { return s.headed && sameName(s.name, section); });
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    if (Section* s = findSection(section))
        std::erase_if(s->lines,
                      [&](const Line& line) { return !line.key.isEmpty() && sameName(line.key, key); });
}

} // namespace platform::ini
