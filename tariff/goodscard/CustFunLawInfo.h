#pragma once
// The HTML pages that explain the goods card's payment lines, and the whole goods report that joins
// them. The section builders write into CustVars::SlLawInfo (cleared first when ClearSl is true) and
// return the whole list's text, each line followed by CR LF; their date branches test
// CustVars::DateOfCalc, except the fee page, which tests its own date argument.

#include "foundation/SysUtils.h"

#include <QString>

namespace CustFun {

// The whole report for one code. The country arguments are short country names; Stavka10 is not
// looked at (the fee part is built from the date).
QString FillGoodInfoDoc(const QString& aKodTNVED, const QString& G1Name, const QString& G1FullName,
                        const QString& aTradeCountry, const QString& aOrCountry, const QString& aSendCountry,
                        const QString& Stavka10, const QString& Stavka20, const QString& Stavka27,
                        const QString& Stavka29, const QString& Stavka30, const QString& LicenseInfo,
                        const QString& SertificatInfo);

// The fee part of the whole report; leaves CustVars::SlLawInfo alone.
QString GetStringPay10LawInfo2(const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                               bool IsUp5707_10042019, bool IsHlopokForExport, bool IsVvozValuta,
                               const QString& GtdDate);
// The fee page by the date GtdDate; a text that is not a date adds no date branch.
QString FillPay10LawInfo2(bool ClearSl, const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                          bool IsUp5707_10042019, bool IsHlopokForExport, bool IsVvozValuta,
                          const QString& GtdDate, bool IsHtml);
// G34 is the numeric code of the country of origin.
QString FillPay20LawInfo(const QString& G34, const QString& Stavka20, bool ClearSl);
QString FillPay25LawInfo(const QString& Stavka25, bool ClearSl);
QString FillPay27LawInfo(const QString& Stavka27, const QString& GoodKod, bool ClearSl);
// The excise rate reference of a date; empty outside every window.
QString GetRefStringForGoodInfo27(TDateTime aDate);
QString FillPay29LawInfo(const QString& Stavka29, bool ClearSl, const QString& GoodKod);
// The same text for every code on one date.
QString FillSborFfLawInfo(const QString& GoodCode, const QString& Stavka30, bool ClearSl);
// The import-levy page: CustVars::SborNaImportStrForMemo as the list's text.
QString FillSborImportLawInfo(const QString& SborImport76);

} // namespace CustFun
