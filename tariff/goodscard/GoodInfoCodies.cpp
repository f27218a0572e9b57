#include "tariff/goodscard/GoodInfoCodies.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace GoodInfo {

namespace {

// The characters that end an unquoted field: separators and line breaks, all below 64.
constexpr quint64 FieldEnds =
    (1ULL << '\t') | (1ULL << '\n') | (1ULL << '\r') | (1ULL << ',') | (1ULL << ';');

bool endsField(char16_t c) {
    return c < 64 && ((FieldEnds >> c) & 1);
}

bool isLineBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// Reads CSV records one by one. A quoted field may hold separators, doubled quotes and line
// breaks; a line break outside quotes ends the record. As spreadsheet programs read it, a quote
// opens a quoted field only at the field's start: one further on is a character of the field.
// A first field that is one piece of the text is given as a view of it; only one with doubled
// quotes or line breaks is built.
class CsvRecords {
public:
    explicit CsvRecords(QStringView text) : begin_(text.utf16()), end_(begin_ + text.size()), p_(begin_) {}

    bool atEnd() const { return p_ >= end_; }
    // How far the reading has come, in characters of the text.
    qsizetype position() const { return p_ - begin_; }

    // The first field of the next record, its line breaks each turned into one blank; the rest
    // of the record is passed over. The view lasts until the next call.
    QStringView nextFirstField() {
        if (p_ < end_ && *p_ == u'"')
            return quotedFirstField();
        const char16_t* from = p_;
        readUnquoted();
        const QStringView field(from, p_);
        endRecord();
        return field;
    }

private:
    // A first field that starts with a quote: the quoted part and what follows it up to the
    // field's end.
    QStringView quotedFirstField() {
        built_.clear();
        const char16_t* piece = readQuoted(&built_);
        const char16_t* from = p_;
        readUnquoted();
        QStringView field;
        if (piece && from == p_) {
            field = QStringView(piece, from - 1); // the text between the quotes, as it stands
        } else {
            if (piece)
                built_.append(QStringView(piece, from - 1));
            built_.append(QStringView(from, p_));
            field = built_;
        }
        endRecord();
        return field;
    }

    // From here to the end of an unquoted field (a separator, a line break or the end of the
    // text); quotes here are characters of the field.
    void readUnquoted() {
        while (p_ < end_ && !endsField(*p_))
            ++p_;
    }

    // The fields after the first, then the record's line break.
    void endRecord() {
        while (p_ < end_ && !isLineBreak(*p_)) {
            ++p_; // the separator
            if (p_ < end_ && *p_ == u'"')
                readQuoted(nullptr);
            readUnquoted();
        }
        if (p_ < end_)
            skipLineBreak();
    }

    // From the opening quote to the closing one (or the end of the text). When out is given and
    // the quoted text has neither doubled quotes nor line breaks and is closed, it is not copied:
    // the start of it is returned and out stays empty. Otherwise out gets the field's characters
    // and null is returned.
    const char16_t* readQuoted(QString* out) {
        const char16_t* from = ++p_;
        while (p_ < end_ && *p_ != u'"' && !isLineBreak(*p_))
            ++p_;
        if (p_ < end_ && *p_ == u'"' && !(p_ + 1 < end_ && p_[1] == u'"')) {
            ++p_;
            return from;
        }
        if (out)
            out->append(QStringView(from, p_));
        while (p_ < end_) {
            const char16_t c = *p_;
            if (c == u'"') {
                if (p_ + 1 < end_ && p_[1] == u'"') {
                    if (out)
                        *out += QLatin1Char('"');
                    p_ += 2;
                    continue;
                }
                ++p_;
                return nullptr;
            }
            if (isLineBreak(c)) {
                skipLineBreak();
                if (out)
                    *out += QLatin1Char(' ');
                continue;
            }
            if (out)
                *out += QChar(c);
            ++p_;
        }
        return nullptr;
    }

    // One line break: CR LF, CR or LF.
    void skipLineBreak() {
        if (*p_ == u'\r' && p_ + 1 < end_ && p_[1] == u'\n')
            ++p_;
        ++p_;
    }

    const char16_t* begin_;
    const char16_t* end_;
    const char16_t* p_;
    QString built_; // a first field that is not one piece of the text
};

// The text of a CSV file: UTF-8 when it decodes as such, windows-1251 otherwise.
QString decodeCsv(const QByteArray& csv) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(csv);
    if (utf8.hasError()) {
        QStringDecoder cp1251("windows-1251");
        text = cp1251.decode(csv);
    }
    return text;
}

// The field without the characters up to U+0020 at either end, as SysUtils::Trim trims a text.
QStringView trimmedField(QStringView field) {
    while (!field.isEmpty() && field.front().unicode() <= 0x20)
        field = field.sliced(1);
    while (!field.isEmpty() && field.back().unicode() <= 0x20)
        field.chop(1);
    return field;
}

} // namespace

QStringList CodesFromCsv(const QByteArray& csv) {
    return ImportCodesFromCsv(csv, std::numeric_limits<qsizetype>::max()).codes;
}

ImportedCodes ImportCodesFromCsv(const QByteArray& csv, qsizetype max,
                                 const std::function<bool(int permille)>& progress) {
    constexpr qsizetype RecordsPerStep = 1 << 16;
    ImportedCodes r;
    const QString decoded = decodeCsv(csv);
    QStringView text(decoded);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    CsvRecords records(text);
    const bool reporting = bool(progress);
    for (qsizetype record = 1; !records.atEnd(); ++record) {
        const QStringView cell = trimmedField(records.nextFirstField());
        if (cell.isEmpty())
            break;
        if (r.codes.size() < max)
            r.codes << cell.toString();
        else
            ++r.left;
        if (reporting && record % RecordsPerStep == 0 &&
            !progress(static_cast<int>(records.position() * 1000 / text.size()))) {
            r = {};
            r.cancelled = true;
            return r;
        }
    }
    return r;
}

QString LeftCodesMessage(const ImportedCodes& imported) {
    if (imported.left <= 0)
        return {};
    return QStringLiteral("Из таблицы взято кодов: %1, не взято: %2.\r\nСписок кодов и справка по нему "
                          "вмещают не более %3 кодов.")
        .arg(imported.codes.size())
        .arg(imported.left)
        .arg(MaxListCodes);
}

QString CodeFromCell(const QString& cell) {
    constexpr qsizetype CodeDigits = 10;
    const bool digitsOnly =
        std::all_of(cell.cbegin(), cell.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digitsOnly && cell.size() == CodeDigits - 1)
        return QLatin1Char('0') + cell;
    return cell;
}

bool IsGoodsCode(const QString& line) {
    constexpr qsizetype CodeDigits = 10;
    qsizetype digits = 0;
    for (const QChar c : line) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c != u' ')
            return false;
    }
    return digits == CodeDigits;
}

QString NotCodesMessage(const QStringList& lines) {
    constexpr qsizetype Named = 5;
    constexpr qsizetype NamedChars = 40;
    QStringList named;
    qsizetype count = 0;
    for (const QString& line : lines) {
        if (IsGoodsCode(line))
            continue;
        if (++count > Named)
            continue;
        const QString shown = line.size() > NamedChars ? line.left(NamedChars) + QChar(0x2026) : line;
        named << QLatin1Char('"') + shown + QLatin1Char('"');
    }
    if (count == 0)
        return {};
    QString text = QStringLiteral("Из таблицы взяты строки, которые не коды ТН ВЭД: ") +
                   named.join(QStringLiteral(", "));
    if (count > Named)
        text += QStringLiteral(" и ещё %1").arg(count - Named);
    return text + QStringLiteral(" (всего %1).\r\nКод ТН ВЭД состоит из 10 цифр.").arg(count);
}

QString CodesToMemoText(const QStringList& codes) {
    if (codes.isEmpty())
        return {};
    return codes.join(QLatin1Char('\n')) + QStringLiteral("\n");
}

} // namespace GoodInfo
