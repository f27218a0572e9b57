#include "tariff/GoodInfoCodies.h"

#include "foundation/SysUtils.h"
#include "foundation/ptStrFun.h"
#include "tariff/CustFunLawInfo.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace GoodInfo {

namespace {

const QString FeeLine =
    QStringLiteral("Смотри ПКМ № 55 от 31.01.2025 г. \"Об утверждении ставок таможенных сборов\"");

// The block of one listed code.
QString codeReport(const QString& line, const TGoodInfoQuery& card) {
    const QString code = ptStrFun::LeaveOnlyDigitsInString(line);
    if (code.isEmpty())
        return {};
    TGoodInfoQuery q = card;
    q.Code = code;
    TGoodInfoLines lines;
    FillGoodInfo(q, lines);
    // The duty text is the import-duty line whatever the card's direction.
    QString duty = lines.edPay20Info;
    if (q.Export) {
        TGoodInfoQuery imp = q;
        imp.Export = false;
        TGoodInfoLines importLines;
        FillGoodInfo(imp, importLines);
        duty = importLines.edPay20Info;
        FillGoodInfo(q, lines);
    }
    return CustFun::FillGoodInfoDoc(code, G1Name(q.Export), G1FullName(q.Export), q.TradeName, q.OrName,
                                    q.SendName, FeeLine, duty, lines.edPay27Info, lines.edPay29Info,
                                    lines.edPaySborFfInfo, lines.edLicenseInfo, lines.edSertificatInfo);
}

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

QString CodiesInfoReport(const QStringList& memoLines, const TGoodInfoQuery& card,
                         TGoodInfoLines& cardLines) {
    QString s;
    for (const QString& line : memoLines)
        s += codeReport(line, card) + QStringLiteral("<br><br>") + QString(71, QLatin1Char('*')) +
             QStringLiteral("<br><br>");
    cardLines = {};
    FillGoodInfo(card, cardLines);
    if (SysUtils::Trim(s).isEmpty())
        return {};
    return QStringLiteral("<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=windows-1251\"></HEAD> <br> <BODY> <br>") +
           s + QStringLiteral("<br> </BODY> <br> </HTML>");
}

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
