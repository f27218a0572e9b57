/*
 * Keeps text as a vector of lines and converts it to and from one CR LF string and encoded bytes.
 * Loading picks a decoder by the leading mark, then SetText splits the decoded text; saving joins
 * the lines with Text, encodes them and passes the bytes to SaveWholeFile. Name=value access
 * parses the line text at each call, so edits leave no index to update. The Windows-1251 functions
 * share one table built at first use.
 */
#include "foundation/TStringList.h"

#include "platform/io/WholeFileWrite.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <iterator>
#include <stdexcept>

namespace {

bool sameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// For operations on an existing line. Insert and InsertStrings make their own check, because there
// index == Count() is valid and means appending.
void checkIndex(int i, int count) {
    if (i < 0 || i >= count)
        throw std::out_of_range("List index out of bounds");
}

QString decodeWith(QStringConverter::Encoding enc, QByteArrayView bytes) {
    QStringDecoder dec(enc, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

QString decodeNoBom(QByteArrayView bytes, TextEncoding enc) {
    switch (enc) {
    case TextEncoding::Ansi1251:
        return Ansi::Decode1251(bytes.toByteArray());
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return decodeWith(QStringConverter::Utf8, bytes);
    case TextEncoding::Utf16LeBom:
        return Unicode::DecodeUtf16(bytes, false);
    case TextEncoding::Utf8Or1251: {
        QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = dec.decode(bytes);
        // One invalid sequence switches the whole input to Windows-1251, not just the bad part.
        // Bytes CF F0 fail as UTF-8, since F0 cannot continue the sequence CF starts, and are read
        // as "Пр".
        return dec.hasError() ? Ansi::Decode1251(bytes.toByteArray()) : text;
    }
    }
    return {};
}

// The 256 characters of Windows-1251 and the way back, built once.
struct Table1251 {
    QString chars;
    QHash<char16_t, char> back;
    Table1251() {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<char>(i);
        QStringDecoder dec("windows-1251");
        if (!dec.isValid())
            throw std::runtime_error("Windows-1251 code page is not available");
        chars = dec.decode(all);
        // Decode1251 indexes chars with any byte value, so a shorter table would put that lookup
        // out of range.
        if (chars.size() != 256)
            throw std::runtime_error("Windows-1251 code page is not a one-byte table");
        for (int i = 0; i < 256; ++i)
            back.insert(chars.at(i).unicode(), static_cast<char>(i));
    }
};

// The static is built on the first call. If the constructor throws, it stays unbuilt and the next
// call tries again.
const Table1251& table1251() {
    static const Table1251 table;
    return table;
}

} // namespace

namespace Unicode {

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian) {
    // Integer division leaves out an odd last byte; it is answered by the replacement character
    // after the loop, for which reserve adds one.
    const qsizetype units = bytes.size() / 2;
    const auto unit = [&](qsizetype i) {
        // The unsigned casts stop bytes from 80 up becoming negative and spoiling the combined
        // value. Little-endian bytes 1F 04 give hi = 04 and lo = 1F, so the unit is 041F.
        const auto hi = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
        return static_cast<char16_t>((hi << 8) | lo);
    };
    QString text;
    text.reserve(units + 1);
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = unit(i);
        // The bound i + 1 < units is tested before the next unit is read. A full pair is copied as
        // two units and ++i steps over the second, which would otherwise be taken for a lone
        // surrogate.
        if (QChar::isHighSurrogate(c) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1))) {
            text += QChar(c);
            text += QChar(unit(++i));
        } else if (QChar::isSurrogate(c)) {
            text += QChar(QChar::ReplacementCharacter);
        } else {
            text += QChar(c);
        }
    }
    if (bytes.size() % 2 != 0)
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

} // namespace Unicode

namespace Ansi {

QString Decode1251(const QByteArray& bytes) {
    const QString& chars = table1251().chars;
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out += chars.at(static_cast<unsigned char>(c));
    return out;
}

QByteArray Encode1251(const QString& text) {
    const auto& back = table1251().back;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the basic plane: one "?"
            out += '?';
            continue;
        }
        // A surrogate without its partner also reaches this lookup and, having no entry in the
        // table, becomes a single "?".
        const auto it = back.constFind(c.unicode());
        out += it == back.constEnd() ? '?' : it.value();
    }
    return out;
}

} // namespace Ansi

TStringList::TStringList(const TStringList& other) : lines(other.lines) {}

TStringList& TStringList::operator=(const TStringList& other) {
    if (this != &other)
        lines = other.lines;
    return *this;
}

int TStringList::Add(const QString& s) {
    lines.push_back({s, nullptr});
    return Count() - 1;
}

int TStringList::AddObject(const QString& s, std::shared_ptr<TStringListObject> obj) {
    lines.push_back({s, std::move(obj)});
    return Count() - 1;
}

void TStringList::Insert(int index, const QString& s) {
    if (index < 0 || index > Count())
        throw std::out_of_range("List index out of bounds");
    lines.insert(lines.begin() + index, Line{s, nullptr});
}

void TStringList::Delete(int index) {
    checkIndex(index, Count());
    lines.erase(lines.begin() + index);
}

// Moves texts and object pointers instead of copying them, then empties other. It must be a
// different list, because a vector cannot insert a range of its own elements.
void TStringList::InsertStrings(int index, TStringList&& other) {
    if (index < 0 || index > Count())
        throw std::out_of_range("List index out of bounds");
    lines.insert(lines.begin() + index, std::make_move_iterator(other.lines.begin()),
                 std::make_move_iterator(other.lines.end()));
    other.lines.clear();
}

// A count of 0 removes nothing and is accepted even at index == Count().
void TStringList::DeleteRange(int index, int count) {
    if (index < 0 || count < 0 || index + count > Count())
        throw std::out_of_range("List index out of bounds");
    lines.erase(lines.begin() + index, lines.begin() + index + count);
}

void TStringList::Clear() {
    lines.clear();
}

void TStringList::Exchange(int a, int b) {
    checkIndex(a, Count());
    checkIndex(b, Count());
    std::swap(lines[static_cast<size_t>(a)], lines[static_cast<size_t>(b)]);
}

// The target is the line's index after the move. With A, B, C, D, Move(0, 2) first leaves B, C, D
// and then inserts at 2, giving B, C, A, D. Moving to the last index works because the erase has
// made that the end position.
void TStringList::Move(int from, int to) {
    if (from == to)
        return;
    checkIndex(from, Count());
    checkIndex(to, Count());
    Line line = std::move(lines[static_cast<size_t>(from)]);
    lines.erase(lines.begin() + from);
    lines.insert(lines.begin() + to, std::move(line));
}

void TStringList::AddStrings(const TStringList& other) {
    // Inserting can reallocate the storage being read, hence the separate copy. The copied lines
    // share their objects with the originals.
    const std::vector<Line> copy = other.lines; // other may be this list
    lines.insert(lines.end(), copy.begin(), copy.end());
}

int TStringList::IndexOf(const QString& s) const {
    for (int i = 0; i < Count(); ++i)
        if (sameText(lines[static_cast<size_t>(i)].text, s))
            return i;
    return -1;
}

// Only the first "=" splits a line: "a=b=c" has the name "a" and the value "b=c". An index out of
// range throws from at().
QString TStringList::Names(int i) const {
    const QString& s = lines.at(static_cast<size_t>(i)).text;
    const qsizetype p = s.indexOf(u'=');
    return p < 0 ? s : s.left(p);
}

// A line without "=" and a line ending in its only "=" both give an empty value.
QString TStringList::ValueFromIndex(int i) const {
    const QString& s = lines.at(static_cast<size_t>(i)).text;
    const qsizetype p = s.indexOf(u'=');
    return p < 0 ? QString() : s.mid(p + 1);
}

// A line "abc" is not found under the name "abc", although Names returns that text for it.
int TStringList::IndexOfName(const QString& name) const {
    // Only name=value lines take part.
    for (int i = 0; i < Count(); ++i) {
        const QString& s = lines[static_cast<size_t>(i)].text;
        const qsizetype p = s.indexOf(u'=');
        if (p >= 0 && sameText(s.left(p), name))
            return i;
    }
    return -1;
}

QString TStringList::Values(const QString& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

// Only the first line with the name is changed. Replacing writes the name in the caller's spelling
// and keeps the line's object; deleting drops the list's share of it.
void TStringList::SetValues(const QString& name, const QString& value) {
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    if (i < 0)
        Add(name + u'=' + value);
    else
        SetStrings(i, name + u'=' + value);
}

// An empty list gives an empty string, while a list of one empty line gives a single CR LF, so
// SetText can restore both.
QString TStringList::Text() const {
    QString out;
    for (const Line& l : lines) {
        out += l.text;
        out += QLatin1String("\r\n");
    }
    return out;
}

// For "a", CR, LF, LF, "b": the CR at 1 ends "a" and takes the LF at 2 with it, the LF at 3 ends
// an empty line, and "b" is left as the tail. Objects of the old lines are released.
void TStringList::SetText(const QString& text) {
    lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.push_back({text.mid(start, i - start), nullptr});
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Adds the text after the last break; when the input ends in a break, start equals n and
    // nothing is added.
    if (start < n)
        lines.push_back({text.mid(start), nullptr});
}

QStringList TStringList::ToQStringList() const {
    QStringList out;
    out.reserve(Count());
    for (const Line& l : lines)
        out << l.text;
    return out;
}

void TStringList::LoadFromBytes(const QByteArray& bytes) {
    LoadFromBytes(bytes, TextEncoding::Ansi1251);
}

// The mark outranks noBomEncoding and is cut off before decoding, so it never becomes part of the
// first line.
void TStringList::LoadFromBytes(const QByteArray& bytes, TextEncoding noBomEncoding) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        SetText(decodeWith(QStringConverter::Utf8, view.sliced(3)));
    else if (view.startsWith("\xFF\xFE"))
        SetText(Unicode::DecodeUtf16(view.sliced(2), false));
    else if (view.startsWith("\xFE\xFF"))
        SetText(Unicode::DecodeUtf16(view.sliced(2), true));
    else
        SetText(decodeNoBom(view, noBomEncoding));
}

bool TStringList::LoadFromFile(const QString& path) {
    return LoadFromFile(path, TextEncoding::Ansi1251);
}

bool TStringList::LoadFromFile(const QString& path, TextEncoding noBomEncoding) {
    Clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // readAll can return part of the data when reading fails, so the error is checked before
    // anything is put in the list.
    if (f.error() != QFileDevice::NoError)
        return false;
    LoadFromBytes(bytes, noBomEncoding);
    return true;
}

// Windows-1251 output can lose characters to "?", while the Unicode forms can hold them.
QByteArray TStringList::SaveToBytes(TextEncoding enc) const {
    const QString text = Text();
    switch (enc) {
    case TextEncoding::Ansi1251:
        return Ansi::Encode1251(text);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Or1251:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LeBom: {
        // The encoder writes no mark unless asked by a flag, so the two mark bytes are put in
        // front by hand.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(text));
    }
    }
    return {};
}

bool TStringList::SaveToFile(const QString& path, TextEncoding enc, int* errorNumber) const {
    // The full content is encoded in memory before the write is called.
    const int error = platform::io::SaveWholeFile(path, SaveToBytes(enc));
    if (errorNumber)
        *errorNumber = error;
    return error == 0;
}
