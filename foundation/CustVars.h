#pragma once
// Results of goods lookups and calculations, shared by the goods card, the legal-act engine, the
// rate lookups and the payment calculator.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"
#include "foundation/TStringList.h"

#include <QString>
#include <array>
#include <vector>

namespace CustVars {

// Slots 0..28 of a payment table, one fixed slot per payment.
inline constexpr int PaySlotCount = 29;
using TPayTable = std::array<CustType::TPay, PaySlotCount>;

// The date on which every rate, fee and legal act is evaluated.
extern TDateTime DateOfCalc;
// The goods code of the goods card and the code that stands for it in another edition.
extern QString CurrGoodKodTNVED;
extern QString CurrSubstKodTNVED;
// Holder-list rows that bound the section searched for goods codes.
extern int TNVED10StartNo;
extern int TNVED10EndNo;

// Every act found for a goods code; rebuilt by every run of the legal-act aggregator. Read-only:
// it is written only through the calculation context's setters (CalcContext::SetActs, AppendAct),
// which keep it for the calculation sessions that live before it changes.
extern const std::vector<CustType::TTnvedCodeInfoRec>& ArrTnvedCodeInfoRec;
// The chain of the goods card's code through the nomenclature editions.
extern std::vector<CustType::TAllSubstCodesRec> ArrAllSubstCodes;
extern CustType::TUP67_18042025Rec UP67_18042025;
extern CustType::TTypeSertificatInfoRec TypeSertificatInfo;

// HTML lines of the goods reports.
extern TStringList SlLawInfo;
// The extra-information list, each line carrying its parsed row.
extern TStringList SlImPoInsp;

extern TPayTable GoodPay;
extern TPayTable GoodLPay; // the same payments under a relief
extern TPayTable AllPay;
extern TPayTable AllLPay;

extern CustType::TGoodRec GoodRec;
extern CustType::TCalcPayRec CalcPayRec;
extern CustType::TSelLgotaRec SelLgotaRec;
extern CustType::TSelRateRec SelRateRec;
extern std::vector<CustType::TUserSelRateRec> ArrUserSelRateRec;
extern std::vector<CustType::TRate20Rec> ArrCalcRate20;
extern std::vector<CustType::TRate25Rec> ArrCalcRate25;
extern std::vector<CustType::TRate27Rec> ArrCalcRate27;
extern std::vector<CustType::TAvtoUtilSborRec> ArrAvtoUtilSbor;
extern CustType::TRate10Rec Rate10Rec;
extern CustType::TBase10Rec Base10Rec;
extern CustType::TRate20ByDocRec Rate20ByDocRec;
extern CustType::TRate27ByDocRec Rate27ByDocRec;

extern std::vector<CustType::TSubstTnvedCodeRec> ArrPodstanovkaKodaRec;
extern std::vector<CustType::TSubstTnvedCodeRec> ArrSubstTnvedCodeRec;
extern std::vector<CustType::TSubstTnvedCodeRec> ArrSubst2007For2012;
extern std::vector<CustType::TSubstTnvedCodeRec> ArrSubst2012For2017;
extern std::vector<CustType::TSubstTnvedCodeRec> ArrSubst2017For2022;
extern std::vector<CustType::TSubstTnvedCodeRec> ArrSubst2022For2025;
extern QString StrSubst2007For2012;
extern QString StrSubst2012For2017;
extern QString StrSubst2017For2022;
extern QString StrSubst2022For2025;

extern std::vector<CustType::TSborNaImportRec> ArrSborNaImportRec;
extern QString SborNaImportStrForEdit;
extern QString SborNaImportStrForMemo;
extern QString SborNaExportStrForEdit;
extern QString SborNaExportStrForMemo;

// The goods card's country choices: trade country, country of origin, country of dispatch.
extern CustType::TCountryRec CountryRec;
extern CustType::TCountryRec CountryOrRec;
extern CustType::TCountryRec CountrySendRec;

extern CustType::TGoodInfoRec GoodInfoRec;
extern CustType::TLgotaRec LgotaRec;
// Never assigned: the payment engine always works under MU2773.
extern CustType::TMuNo MuNo;

// Pages built by the goods card's report buttons.
extern QString OtherInfoString;
extern QString Pay10InfoString;
extern QString Pay20InfoString;
extern QString Pay25InfoString;
extern QString Pay27InfoString;
extern QString Pay29InfoString;
extern QString PaySborFfInfoString;
extern QString SborImportInfoString;
extern QString SborExportInfoString;
extern QString LicenseInfoString;
extern QString SertificatInfoString;
extern QString GoodInfoString;
extern QString ReestrTCInfoString;

// TypeSertificatInfo: siNotDefine := true, the other eleven flags := false.
void ClearTypeSertificatInfoRec();

// Puts every global of this unit back to its start value.
void ResetForTests();

} // namespace CustVars
