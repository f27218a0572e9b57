#include "tariff/GoodInfoCodies.h"

#include "foundation/SysUtils.h"

#include <QStringDecoder>

namespace GoodInfo {

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t');
}

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Reads CSV records one by one. A quoted field may hold separators, doubled quotes and line
// breaks; a line break outside quotes ends the record.
class CsvRecords {
public:
    explicit CsvRecords(const QString& text) : s_(text) {}

    bool atEnd() const { return i_ >= s_.size(); }

    // The first field of the next record, its line breaks each turned into one blank; the rest
    // of the record is passed over.
    QString nextFirstField() {
        QString first;
        bool inFirst = true;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == QLatin1Char('"')) {
                readQuoted(inFirst ? &first : nullptr);
                continue;
            }
            if (isLineBreak(c)) {
                skipLineBreak();
                return first;
            }
            if (isSeparator(c))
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
    QStringList codes;
    const QString text = decodeCsv(csv);
    CsvRecords records(text);
    while (!records.atEnd()) {
        const QString cell = SysUtils::Trim(records.nextFirstField());
        if (cell.isEmpty())
            break;
        codes << cell;
    }
    return codes;
}

QString CodesToMemoText(const QStringList& codes) {
    if (codes.isEmpty())
        return {};
    return codes.join(QLatin1Char('\n')) + QStringLiteral("\n");
}

} // namespace GoodInfo
