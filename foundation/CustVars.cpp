/*
 * Holds the single definitions of the globals through which lookups and calculations hand their
 * results to one another. The values live for the whole run and carry over from one calculation to
 * the next until something overwrites or clears them. The two functions at the end put state back:
 * one covers only the certificate flags, the other walks all the definitions in the order they
 * stand here. The list of found acts is not defined here, because it is a read-only reference that
 * changes only through the calculation context.
 */
#include "foundation/CustVars.h"

#include "foundation/CalcContext.h"

namespace CustVars {

TDateTime DateOfCalc = 0;
QString CurrGoodKodTNVED;
QString CurrSubstKodTNVED;
// The section bounds are inclusive where the holder list is searched, so while both are still 0
// that search looks at row 0 alone.
int TNVED10StartNo = 0;
int TNVED10EndNo = 0;

std::vector<CustType::TAllSubstCodesRec> ArrAllSubstCodes;
CustType::TUP67_18042025Rec UP67_18042025;
CustType::TTypeSertificatInfoRec TypeSertificatInfo;

TStringList SlLawInfo;
TStringList SlImPoInsp;

TPayTable GoodPay;
TPayTable GoodLPay;
TPayTable AllPay;
TPayTable AllLPay;

CustType::TGoodRec GoodRec;
CustType::TCalcPayRec CalcPayRec;
CustType::TSelLgotaRec SelLgotaRec;
CustType::TSelRateRec SelRateRec;
std::vector<CustType::TUserSelRateRec> ArrUserSelRateRec;
std::vector<CustType::TRate20Rec> ArrCalcRate20;
std::vector<CustType::TRate25Rec> ArrCalcRate25;
std::vector<CustType::TRate27Rec> ArrCalcRate27;
std::vector<CustType::TAvtoUtilSborRec> ArrAvtoUtilSbor;
CustType::TRate10Rec Rate10Rec;
CustType::TBase10Rec Base10Rec;
CustType::TRate20ByDocRec Rate20ByDocRec;
CustType::TRate27ByDocRec Rate27ByDocRec;

std::vector<CustType::TSubstTnvedCodeRec> ArrPodstanovkaKodaRec;
std::vector<CustType::TSubstTnvedCodeRec> ArrSubstTnvedCodeRec;
std::vector<CustType::TSubstTnvedCodeRec> ArrSubst2007For2012;
std::vector<CustType::TSubstTnvedCodeRec> ArrSubst2012For2017;
std::vector<CustType::TSubstTnvedCodeRec> ArrSubst2017For2022;
std::vector<CustType::TSubstTnvedCodeRec> ArrSubst2022For2025;
QString StrSubst2007For2012;
QString StrSubst2012For2017;
QString StrSubst2017For2022;
QString StrSubst2022For2025;

std::vector<CustType::TSborNaImportRec> ArrSborNaImportRec;
QString SborNaImportStrForEdit;
QString SborNaImportStrForMemo;
QString SborNaExportStrForEdit;
QString SborNaExportStrForMemo;

CustType::TCountryRec CountryRec;
CustType::TCountryRec CountryOrRec;
CustType::TCountryRec CountrySendRec;

CustType::TGoodInfoRec GoodInfoRec;
CustType::TLgotaRec LgotaRec;
// The one record-like setting with a start value other than an empty one, so the reset has to name
// it again instead of assigning {}.
CustType::TMuNo MuNo = CustType::MU2773;

QString OtherInfoString;
QString Pay10InfoString;
QString Pay20InfoString;
QString Pay25InfoString;
QString Pay27InfoString;
QString Pay29InfoString;
QString PaySborFfInfoString;
QString SborImportInfoString;
QString SborExportInfoString;
QString LicenseInfoString;
QString SertificatInfoString;
QString GoodInfoString;
QString ReestrTCInfoString;

// Writes each flag explicitly, so the outcome does not depend on the member defaults of the record
// type. A flag added to the type needs a line here too, or it keeps its value from the previous
// goods code.
void ClearTypeSertificatInfoRec() {
    auto& r = TypeSertificatInfo;
    r.siNotDefine = true;
    r.siInUP67_18042025_Pril1 = false;
    r.siInPkm43_30012021_Pril1 = false;
    r.siInUP67_18042025_Pril2 = false;
    r.siInPkm43_30012021_Pril2 = false;
    r.siInUP67_18042025_Pril3 = false;
    r.siInPkm43_30012021_Pril3 = false;
    r.siInUP67_18042025_Pril4 = false;
    r.siInPkm43_30012021_Pril4 = false;
    r.siInUP67_18042025_Fito = false;
    r.siInPkm43_30012021_Fito = false;
    r.siInOtherDocs = false;
}

// Must stay in step with the definitions above: a global added there without a line here carries
// its value from one test into the next.
void ResetForTests() {
    DateOfCalc = 0;
    CurrGoodKodTNVED.clear();
    CurrSubstKodTNVED.clear();
    TNVED10StartNo = 0;
    TNVED10EndNo = 0;

    // ArrTnvedCodeInfoRec is a const reference and cannot be cleared directly. Going through the
    // setter also lets calculation sessions that are still alive keep the acts they started with.
    CalcContext::SetActs({});
    ArrAllSubstCodes.clear();
    UP67_18042025 = {};
    TypeSertificatInfo = {};

    SlLawInfo.Clear();
    SlImPoInsp.Clear();

    // Assigning {} resets all 29 slots of the fixed-size array at once; the table never becomes
    // shorter, so slot indexes stay valid after a reset.
    GoodPay = {};
    GoodLPay = {};
    AllPay = {};
    AllLPay = {};

    GoodRec = {};
    CalcPayRec = {};
    SelLgotaRec = {};
    SelRateRec = {};
    ArrUserSelRateRec.clear();
    ArrCalcRate20.clear();
    ArrCalcRate25.clear();
    ArrCalcRate27.clear();
    ArrAvtoUtilSbor.clear();
    Rate10Rec = {};
    Base10Rec = {};
    Rate20ByDocRec = {};
    Rate27ByDocRec = {};

    ArrPodstanovkaKodaRec.clear();
    ArrSubstTnvedCodeRec.clear();
    ArrSubst2007For2012.clear();
    ArrSubst2012For2017.clear();
    ArrSubst2017For2022.clear();
    ArrSubst2022For2025.clear();
    StrSubst2007For2012.clear();
    StrSubst2012For2017.clear();
    StrSubst2017For2022.clear();
    StrSubst2022For2025.clear();

    ArrSborNaImportRec.clear();
    SborNaImportStrForEdit.clear();
    SborNaImportStrForMemo.clear();
    SborNaExportStrForEdit.clear();
    SborNaExportStrForMemo.clear();

    CountryRec = {};
    CountryOrRec = {};
    CountrySendRec = {};

    GoodInfoRec = {};
    LgotaRec = {};
    MuNo = CustType::MU2773;

    OtherInfoString.clear();
    Pay10InfoString.clear();
    Pay20InfoString.clear();
    Pay25InfoString.clear();
    Pay27InfoString.clear();
    Pay29InfoString.clear();
    PaySborFfInfoString.clear();
    SborImportInfoString.clear();
    SborExportInfoString.clear();
    LicenseInfoString.clear();
    SertificatInfoString.clear();
    GoodInfoString.clear();
    ReestrTCInfoString.clear();
}

} // namespace CustVars
