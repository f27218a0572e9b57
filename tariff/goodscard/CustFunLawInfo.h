#pragma once
// The HTML pages that explain the goods card's payment lines, and the whole goods report that joins
// them. The section builders write into CustVars::SlLawInfo (cleared first when ClearSl is true) and
// return the whole list's text, each line followed by CR LF; their date branches test
// CustVars::DateOfCalc, except the fee page, which tests its own date argument.

#include "foundation/SysUtils.h"

#include <QString>

namespace CustFun {

// The whole goods report's parts for one code, each its lines followed by CR LF (the goods card's
// table puts them together, GoodInfo::WholeReportOf). The country arguments are short country
// names. The head: the code, the regime and the countries, then the payments' heading.
QString GoodInfoDocHead(const QString& aKodTNVED, const QString& G1FullName, const QString& aTradeCountry,
                        const QString& aOrCountry);
// The payment lines' paragraphs: the fee (built from the date, not from the line), the duty, excise,
// VAT and the individuals' levy from the line's text, and the import or export levy of the code's
// levy texts (CustVars::SborNaImportStrForMemo, SborNaExportStrForMemo).
QString GoodInfoDocPay10(const QString& G1Name, const QString& aKodTNVED);
QString GoodInfoDocPay20(const QString& aOrCountry, const QString& Stavka20);
QString GoodInfoDocPay27(const QString& Stavka27, const QString& aKodTNVED);
QString GoodInfoDocPay29(const QString& Stavka29, const QString& aKodTNVED);
QString GoodInfoDocSborFf(const QString& aKodTNVED, const QString& Stavka30);
QString GoodInfoDocSbor(const QString& G1Name);
// The special conditions' paragraphs: licence and certificate from their lines, the other features
// from the legal-act aggregator.
QString GoodInfoDocLicense(const QString& LicenseInfo, const QString& aKodTNVED);
QString GoodInfoDocSertificat(const QString& SertificatInfo, const QString& aKodTNVED);
QString GoodInfoDocOther(const QString& G1Name, const QString& aKodTNVED, const QString& aTradeCountry,
                         const QString& aOrCountry, const QString& aSendCountry);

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
// The excise rate reference of a date (data/tariff/tables/CustFun.ArrRefGoodInfo27.json); empty
// outside every period.
QString GetRefStringForGoodInfo27(TDateTime aDate);
QString FillPay29LawInfo(const QString& Stavka29, bool ClearSl, const QString& GoodKod);
// The same text for every code on one date.
QString FillSborFfLawInfo(const QString& GoodCode, const QString& Stavka30, bool ClearSl);
// The import-levy page: CustVars::SborNaImportStrForMemo as the list's text.
QString FillSborImportLawInfo(const QString& SborImport76);

} // namespace CustFun
