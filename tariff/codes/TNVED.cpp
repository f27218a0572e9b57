/*
 * Keeps the edition date of the nomenclature dictionary and builds the SQL of its searches.
 * SetSearchDateFromBaseDate derives the date and its text from the base date, and must run before
 * EditionLabel can show a date.
 */
#include "tariff/codes/TNVED.h"

#include "foundation/SysUtils.h"
#include "foundation/ptDateFun.h"
#include "tariff/CustFun.h"

namespace TNVED {

TDateTime SearchDate = 0;
QString SearchDateStr;

namespace {
TBaseDateProvider baseDateProvider;
}

void SetBaseDateProvider(TBaseDateProvider provider) {
    baseDateProvider = std::move(provider);
}

TDateTime BaseDate() {
    if (baseDateProvider) {
        // The provider is tested first because calling an empty std::function throws.
        if (const std::optional<QString> text = baseDateProvider())
            return ptDateFun::StrToDateOrNow(SysUtils::Trim(*text));
    }
    return SysUtils::Date();
}

void SetSearchDateFromBaseDate() {
    const TDateTime base = BaseDate();
    // Date and text come from a single reading of the base date, so they cannot refer to different
    // days.
    SearchDate = CustFun::GetTNVEDLocateDate(base);
    SearchDateStr = CustFun::GetTNVEDLocateDateStr(base);
}

QString EditionLabel() {
    return QStringLiteral("В соответствии с указанной датой расчета выбран ТНВЭД от ") + SearchDateStr +
           QStringLiteral(" г.");
}

QString SearchPattern(const QString& text) {
    return SysUtils::Trim(text) + QLatin1Char('%');
}

QString SearchSql(const QString& text, int searchBy) {
    // This statement has no LikeValue parameter, so only SDate is to be bound for a blank text.
    if (SysUtils::Trim(text).isEmpty())
        return QStringLiteral("Select * From Tnved Where SDate=:SDate");
    if (searchBy == sbName)
        return QStringLiteral("Select * From Tnved Where SDate=:SDate and SmallName Like :LikeValue");
    return QStringLiteral("Select * From Tnved Where SDate=:SDate and\r\nKod Like :LikeValue");
}

void ResetForTests() {
    SearchDate = 0;
    SearchDateStr.clear();
    baseDateProvider = nullptr;
}

} // namespace TNVED
