#include "tariff/GoodInfoCodies.h"

#include "foundation/SysUtils.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace GoodInfo {

namespace {

// The first cell of one CSV line; quoted cells may hold separators and doubled quotes.
QString firstCell(const QString& line) {
    QString cell;
    if (line.startsWith(QLatin1Char('"'))) {
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    cell += QLatin1Char('"');
                    ++i;
                    continue;
                }
                break;
            }
            cell += line[i];
        }
        return cell;
    }
    for (QChar c : line) {
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t'))
            break;
        cell += c;
    }
    return cell;
}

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
    const QStringList lines = decodeCsv(csv).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        const QString cell = SysUtils::Trim(firstCell(line));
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
