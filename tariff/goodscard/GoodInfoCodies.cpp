#include "tariff/goodscard/GoodInfoCodies.h"

#include "foundation/SysUtils.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace GoodInfo {

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t');
}

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Reads CSV records one by one. A quoted field may hold separators, doubled quotes and line
// breaks; a line break outside quotes ends the record. As spreadsheet programs read it, a quote
// opens a quoted field only at the field's start: one further on is a character of the field.
class CsvRecords {
public:
    explicit CsvRecords(const QString& text) : s_(text) {}

    bool atEnd() const { return i_ >= s_.size(); }
    // How far the reading has come, in characters of the text.
    qsizetype position() const { return i_; }

    // The first field of the next record, its line breaks each turned into one blank; the rest
    // of the record is passed over.
    QString nextFirstField() {
        QString first;
        bool inFirst = true;
        bool fieldStart = true;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == QLatin1Char('"') && fieldStart) {
                readQuoted(inFirst ? &first : nullptr);
                fieldStart = false;
                continue;
            }
            if (isLineBreak(c)) {
                skipLineBreak();
                return first;
            }
            fieldStart = isSeparator(c);
            if (fieldStart)
                inFirst = false;
            else if (inFirst)
                first += c;
            ++i_;
        }
        return first;
    }

private:
    // From the opening quote to the closing one (or the end of the text).
    void readQuoted(QString* out) {
        ++i_;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == QLatin1Char('"')) {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('"')) {
                    if (out)
                        *out += c;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return;
            }
            if (isLineBreak(c)) {
                skipLineBreak();
                if (out)
                    *out += QLatin1Char(' ');
                continue;
            }
            if (out)
                *out += c;
            ++i_;
        }
    }

    // One line break: CR LF, CR or LF.
    void skipLineBreak() {
        if (s_[i_] == QLatin1Char('\r') && i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('\n'))
            ++i_;
        ++i_;
    }

    const QString& s_;
    qsizetype i_ = 0;
};

QString decodeCsv(const QByteArray& csv) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(csv);
    if (utf8.hasError()) {
        QStringDecoder cp1251("windows-1251");
        text = cp1251.decode(csv);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

QStringList CodesFromCsv(const QByteArray& csv) {
    return ImportCodesFromCsv(csv, std::numeric_limits<qsizetype>::max()).codes;
}

ImportedCodes ImportCodesFromCsv(const QByteArray& csv, qsizetype max,
                                 const std::function<bool(int permille)>& progress) {
    constexpr qsizetype RecordsPerStep = 1 << 16;
    ImportedCodes r;
    const QString text = decodeCsv(csv);
    CsvRecords records(text);
    for (qsizetype record = 1; !records.atEnd(); ++record) {
        const QString cell = SysUtils::Trim(records.nextFirstField());
        if (cell.isEmpty())
            break;
        if (r.codes.size() < max)
            r.codes << cell;
        else
            ++r.left;
        if (progress && record % RecordsPerStep == 0 &&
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
