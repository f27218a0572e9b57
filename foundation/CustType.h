#pragma once
// Customs record types and enumerations shared by every part of the program: payments, regimes,
// kinds of legal effect, rows of the built-in rate and legal-act tables, and the records in which
// lookups and calculations leave their results. Every record is a plain value type.
//
// Conventions of the table rows: a goods code is text of up to 10 digits; a code range
// MinKod..MaxKod is compared as text; SDate and EDate are "dd.mm.yyyy" texts, both ends included.
// The kind of a rate is 0 ad valorem, 1 specific, 2 ad valorem but not less than the specific
// amount, 3 ad valorem plus the specific amount.

#include "foundation/EnumSet.h"

#include <QString>
#include <cstdint>

namespace CustType {

// ---------------------------------------------------------------------------------------------
// Enumerations

// Payment kinds.
enum PayNoList : std::uint8_t {
    PayNotDef = 0,
    Pay10 = 1, // customs clearance fee
    Pay20 = 2, // import duty
    Pay27 = 3, // excise
    Pay29 = 4, // value added tax
    Pay43 = 5,
    Pay46 = 6,
    Pay76 = 7,
    Pay79 = 8, // vehicle recycling fee
    PayETP = 9,
};
using TPayNoSet = EnumSet<PayNoList, 10>;

// Direction of a customs regime.
enum TRegimTypeImExTr : std::uint8_t {
    rtImp = 0, // import
    rtExp = 1, // export
    rtTr = 2,  // transit
    rtNotDef = 3,
};
using TRegimTypeSet = EnumSet<TRegimTypeImExTr, 4>;

// Regime groups of the legal-act aggregator and the rate lookups; the pairs ending "Im" and "Ex"
// are the import and export side of one group.
enum TRegimType : std::uint8_t {
    rgtImp = 0,
    rgtExp = 1,
    rgtTr = 2,
    rgtVdIm = 3,
    rgtVdEx = 4,
    rgtPdIm = 5,
    rgtPdEx = 6,
    rgtNdIm = 7,
    rgtNdEx = 8,
    rgtPeIm = 9,
    rgtPeEx = 10,
    rgtAll = 11,
    rgtNotDef = 12,
};

// Kinds of effect that a legal act has on a goods code (56 values).
enum SpecialType : std::uint8_t {
    stNotDef = 0,
    // privilege; for organisations; by direction
    stLgota,
    stLgotaOrg,
    stLgotaExp,
    stLgotaImp,
    stLgotaImpOrg,
    stLgotaExpOrg,
    // zero import-duty rate
    stZero20,
    stZero20Imp,
    stZero20Exp,
    // ban; ban lifted
    stZapret,
    stZapretExp,
    stZapretImp,
    stZapretCancel,
    // permit needed; no permit needed
    stRazr,
    stRazrExp,
    stRazrImp,
    stNoRazr,
    stNoRazrExp,
    stNoRazrImp,
    // licence
    stLicense,
    stLicenseImp,
    stLicenseExp,
    stLicenseTr,
    // special rules
    stSpecialImp,
    stSpecialEx,
    stSpecial,
    // additional payment; levy
    stAddPay,
    stSbor,
    stSborExp,
    stSborImp,
    // certificate
    stSertif,
    stSertifExp,
    stSertifImp,
    // possibly relevant
    stMayBe,
    stMayBeZapret,
    stMayBeLgota,
    stMayBeLgotaImp,
    stMayBeLgotaExp,
    stMayBeLgotaOrg,
    stMayBeGDTarifLgota,
    stMayBeAIRTarifLgota,
    stLocalize,
    stAvtoTarifLgota,
    stGDTarifLgota,
    stAIRTarifLgota,
    stVEDInteres,
    // deferral
    stOtsrochka,
    stOtsrochkaImp,
    stOtsrochkaExp,
    // marking
    stMark,
    stMarkImp,
    stMarkExp,
    // exemption
    stIzjtie,
    stIzjtieImp,
    stIzjtieExp,
};
inline constexpr int SpecialTypeCount = stIzjtieExp + 1;
using TSpecialTypeSet = EnumSet<SpecialType, SpecialTypeCount>;

// Form of a text that an information routine returns.
enum TTypeGoodInfoString : std::uint8_t {
    gisNone = 0,
    gisGoodInfoTEdit = 1, // the one-line text of a goods-card field
    gisTextString = 2,    // plain text lines
    gisHtmlString = 3,    // HTML
};

// How a rate lookup picks one row among several that match.
enum TRateKindSelect : std::uint8_t {
    rksAsking = 0,  // ask the user in the rate dialog
    rksDefault = 1, // the first row
    rksByNo = 2,    // the row of a given number
    rksByCode = 3,  // the row fixed for the code
};

// Variant of the registered calculation rule used by the payment engine: the rule and its 13
// amendments.
enum TMuNo : std::uint8_t {
    MU2773 = 0,
    MU2773_1,
    MU2773_2,
    MU2773_3,
    MU2773_4,
    MU2773_5,
    MU2773_6,
    MU2773_7,
    MU2773_8,
    MU2773_9,
    MU2773_10,
    MU2773_11,
    MU2773_12,
    MU2773_13,
};

// ---------------------------------------------------------------------------------------------
// Legal-act table rows and findings

struct TDDMinMaxKodePrimRec {
    QString SDate;
    QString EDate;
    QString MinKod;
    QString MaxKod;
    QString Prim; // note of the row
};

struct TDDMinMaxKodePrimFlagRec {
    QString SDate;
    QString EDate;
    QString MinKod;
    QString MaxKod;
    QString Prim;
    QString Flag; // returned by the matcher with the row
};

struct TMinMaxKodeRec {
    QString MinKod;
    QString MaxKod;
};

struct TMinMaxKodePrimRec {
    QString MinKod;
    QString MaxKod;
    QString Prim;
};

struct TDDMinMaxKodeRateRec {
    QString SDate;
    QString EDate;
    QString MinKod;
    QString MaxKod;
    double Rate = 0;
};

// Goods excluded from a free-trade regime with one country.
struct TCutFreeZRec {
    QString SDate;
    QString EDate;
    QString CountryKod; // three-digit country code
    QString MinKod;
    QString MaxKod;
    QString Prim;
};

// One legal act found for a goods code.
struct TTnvedCodeInfoRec {
    QString Kod;                    // the goods code the finding is for
    TRegimTypeSet RegimTypeSet;     // directions the act applies to
    TSpecialTypeSet SpecialTypeSet; // kinds of effect
    TPayNoSet PayNoSet;             // payments it touches
    QString DocType;
    QString DocNo;
    QString DocDate; // "dd.mm.yyyy"
    QString DocTitle;
    QString MuNo;   // state registration number, when the act has one
    QString MuDate; // state registration date
    QString DocBaseType;
    QString DocBaseNo;
    QString DocBaseDate;
    QString DocBaseTitle;
    QString DocRef;     // archive entry of the act's document ("RQ", six digits, ".htm"), or empty
    QString DocBaseRef; // the same for the base act
    QString InfoStr;    // HTML text of the finding
    QString G44DocName; // document name for declaration box 44
    QString Preference; // reserved
    bool UseLgota = false;
    bool CalcLgotaPay = false;
    bool FillG44Det = false;
    QString G44Note; // reserved
};

// Which certificate lists hold the current goods code.
struct TTypeSertificatInfoRec {
    bool siNotDefine = false;
    bool siInUP67_18042025_Pril1 = false;
    bool siInPkm43_30012021_Pril1 = false;
    bool siInUP67_18042025_Pril2 = false;
    bool siInPkm43_30012021_Pril2 = false;
    bool siInUP67_18042025_Pril3 = false;
    bool siInPkm43_30012021_Pril3 = false;
    bool siInUP67_18042025_Pril4 = false;
    bool siInPkm43_30012021_Pril4 = false;
    bool siInUP67_18042025_Fito = false;
    bool siInPkm43_30012021_Fito = false;
    bool siInOtherDocs = false;
};

// One-entry cache of the appendix checks of one decree: the last code and date looked up in each
// list and the result of that check.
struct TUP67_18042025Rec {
    QString Kod_Pril1;
    QString Kod_Pril2;
    QString Kod_Pril3;
    QString Kod_Pril4;
    QString Kod_Fito;
    bool UP67Result_Pril1 = false;
    bool UP67Result_Pril2 = false;
    bool UP67Result_Pril3 = false;
    bool UP67Result_Pril4 = false;
    bool UP67Result_Fito = false;
    // Date values (days since 30.12.1899) of the cached lookups.
    double Date_Pril1 = 0;
    double Date_Pril2 = 0;
    double Date_Pril3 = 0;
    double Date_Pril4 = 0;
    double Date_Fito = 0;
};

// ---------------------------------------------------------------------------------------------
// Code correspondences between nomenclature editions

struct TSubstTnvedCodeRec {
    QString NewCode;  // code of the later edition
    QString PrevCode; // code of the earlier edition
};

// The chain of one code through the editions; several codes of one edition are joined by ";".
struct TAllSubstCodesRec {
    QString Cod2025;
    QString Cod2022;
    QString Cod2017;
    QString Cod2012;
    QString Cod2007;
};

// ---------------------------------------------------------------------------------------------
// Rate table rows and rate results

// One import-duty row.
struct TRate20Rec {
    QString MinKod;
    QString MaxKod;
    QString SDate;
    QString EDate;
    double ProcRate = 0; // ad valorem rate, percent
    double LRate = 0;    // reduced rate, percent
    bool IsZeroRate = false;
    bool Ztl = false;
    double EkoRate = 0; // specific rate
    double DocProcRate = 0;
    double DocLRate = 0;
    double DocEkoRate = 0;
    QString EkoEdIzm; // unit of the specific rate
    int KindRate = 0;
    int MinKub = 0; // engine volume bounds in cm3 for vehicle rows
    int MaxKub = 0;
    bool IsAddRate = false;
    bool IsAuto = false;
    bool IsRichAuto = false;
    bool IsOldAuto = false;
    QString RateNote;
};

// One export-duty row.
struct TRate25Rec {
    QString MinKod;
    QString MaxKod;
    QString SDate;
    QString EDate;
    double ProcRate = 0;
    double EkoRate = 0;
    QString EkoEdIzm;
    int KindRate = 0;
    QString RateNote;
};

// One excise row as the lookups return it.
struct TRate27Rec {
    QString MinKod;
    QString MaxKod;
    QString SDate;
    QString EDate;
    double ProcRate = 0;
    double EKORate = 0;
    QString EkoEdIzm;
    QString EkoVal;
    bool IsAuto = false;
    bool IsRichAuto = false;
    QString MinKub;
    QString MaxKub;
    int KindRate = 0;
    bool IsAddRate = false;
    bool IsSpirt10 = false;
    bool IsSelfNeed = false;
    bool IsPVX = false;
    bool IsOldAuto = false;
    QString RateNote;
};

// Decree-specific import-duty rows.
struct TRatePp393_12102022Rec {
    QString MinKod;
    QString MaxKod;
    QString SDate;
    QString EDate;
    double ProcRate = 0;
    double EkoRate = 0;
    QString EkoEI;
    int KindRate = 0;
    QString Note;
};

struct TRatePMVKVTO_03012025Rec {
    QString MinKod;
    QString MaxKod;
    QString SDate;
    QString EDate;
    double ProcRate = 0;
    double EkoRate = 0;
    QString EkoEI;
    int KindRate = 0;
    QString Note;
};

// The first two import-duty rows valid for a code and date.
struct TRate20ByDocRec {
    int IsRateExists = 0; // how many of the two slots are filled: 0, 1 or 2
    double ProcRate1 = 0;
    double LRate1 = 0;
    double EkoRate1 = 0;
    QString EkoEI1;
    int KindRate1 = 0;
    QString Note1;
    double ProcRate2 = 0;
    double LRate2 = 0;
    double EkoRate2 = 0;
    QString EkoEI2;
    int KindRate2 = 0;
    QString Note2;
};

// The first two excise rows valid for a code and date.
struct TRate27ByDocRec {
    int IsRateExists = 0;
    double ProcRate1 = 0;
    double EkoRate1 = 0;
    QString EkoEI1;
    int KindRate1 = 0;
    QString Note1;
    double ProcRate2 = 0;
    double EkoRate2 = 0;
    QString EkoEI2;
    int KindRate2 = 0;
    QString Note2;
    QString EkoVal1; // currency of the specific rate of each slot ("840", "860", ...)
    QString EkoVal2;
};

// Clearance-fee percentage by date and regime.
struct TRate10DateRec {
    QString SDate;
    QString EDate;
    QString Regim;
    double Rate = 0;
    double KMinZp = 0; // factor of the minimum wage
    double USDMin = 0; // bounds in US dollars
    double USDMax = 0;
    int CalcType = 0;
};

// The clearance-fee rate found.
struct TRate10Rec {
    double Rate = 0;
    double ProcRate = 0;
    double EkoRate = 0;
    QString EkoEI;
    QString EkoVal;
    QString KindRate;
    int CalcType = 0;
};

// The base of the clearance fee.
struct TBase10Rec {
    double PayBase = 0;
    double EkoBase = 0;
    int TypeBase = 0;
};

// A duty-free import norm by way of arrival.
struct TNBPVRec {
    QString SDate;
    QString EDate;
    int Arrival = 0;
    double Rate = 0;
    QString Prim;
};

// One vehicle recycling-fee row.
struct TAvtoUtilSborRec {
    int ItemNo = 0;
    QString SDate;
    QString EDate;
    QString MinKod;
    QString MaxKod;
    double MinParam = 0; // bounds of the vehicle parameter
    double MaxParam = 0;
    int MinYear = 0; // bounds of the vehicle age
    int MaxYear = 0;
    double Rate = 0;
    QString EIParam; // unit of the parameter
    QString Doc;     // the act
    QString Prim;
};

// One consumer-goods row (payment 76).
struct TPotrTovRec {
    QString MinKod; // at most 10 characters
    QString MaxKod; // at most 10 characters
    QString SDate;
    QString EDate;
    double Rate = 0;
    bool IsProd = false;
    bool IsPackForSale = false;
    bool IsSoftWare = false;
    bool IsSmallCar = false;
    QString Prim; // at most 250 characters
};

// One unit of measure.
struct TEdIzmRec {
    QString Kod; // three digits, e.g. "166"
    QString SmallName;
    QString FullName;
};

// One currency.
struct TValutaDataRec {
    QString DigitKod;
    QString SymbolKod;
    QString Name;
};

// One country with its validity.
struct TCountryRec {
    QString SDate;
    QString EDate;
    QString Kod; // three digits
    QString SmallName;
    QString FullName;
    bool FreeTrade = false;
    bool Preference = false;
    bool SSSR = false;
    bool SNG = false;
    bool ES = false;
    QString Alfa2;
    QString Alfa3;
};

// Request and answer of the rate-choice dialog.
struct TSelRateRec {
    QString Kod;      // goods code
    QString G32;      // item number
    int NoElem = 0;   // the chosen row
    QString WhatRate; // "20", "25" or "27"
    bool NotCalcPay = false;
};

// A rate that the user fixed for a goods code.
struct TUserSelRateRec {
    QString PayNo;
    QString G33;
    double ProcRate = 0;
    double EkoRate = 0;
    QString EkoEI;
    QString EkoVal;
    double LRate = 0;
    bool Ztl = false;
    int KindRate = 0;
    bool IsZeroRate = false;
    bool IsAddRate = false;
    bool IsAuto = false;
    bool IsRichAuto = false;
};

// One import-levy finding.
struct TSborNaImportRec {
    bool NeedSbor = false;
    double Rate = 0;
    double RateNew = 0;
    double RateOld = 0;
    QString EditStr; // one-line text
    QString MemoStr; // long text
};

// One row of a certificate list.
struct TLicenRec {
    QString MinKod;
    QString MaxKod;
    QString FileName; // document entry name
    QString DocName;  // document title
    QString Prim;
};

// One row of the extra-information list (DocName and FileName in the opposite order to TLicenRec).
struct TDopInfoRec {
    QString MinKod;
    QString MaxKod;
    QString DocName;
    QString FileName;
    QString Prim;
};

// A dated privilege row.
struct TLgotaRec {
    QString SDate;
    QString EDate;
    QString PayNo;
    QString MinKod;
    QString MaxKod;
    QString DocType;
    QString DocNo;
    QString DocDate;
    QString Prim;
};

// ---------------------------------------------------------------------------------------------
// Goods and calculation results

// The rates found for the current goods item.
struct TGoodRec {
    QString GoodCode;
    double Rate = 0;
    bool EKOFlag = false;
    double EKORate = 0;
    // payment 12
    double Rate12 = 0;
    double LRate12 = 0;
    bool IsEKO12 = false;
    double EKORate12 = 0;
    QString EKOEdIzm12;
    double EKOSumma12 = 0;
    // payment 20
    double Rate20 = 0;
    double LRate20 = 0;
    bool Ztl20 = false;
    double EKORate20 = 0;
    QString EKOEdIzm20;
    int KindRate20 = 0;
    int Mul20 = 0; // import-duty multiplier
    double EKOSumma20 = 0;
    bool IsZeroRate20 = false;
    bool IsSelfNeedDevice = false;
    bool IsToMu1669 = false;
    // payment 25, export duty
    double Rate25 = 0;
    double EKORate25 = 0;
    QString EKOEdIzm25;
    double EKOSumma25 = 0;
    int KindRate25 = 0;
    // payment 27, excise
    double Rate27 = 0;
    double EKORate27 = 0;
    QString EKOEdIzm27;
    double EKOSumma27 = 0;
    bool Include27 = false;
    bool IsAuto = false;
    bool IsRichAuto = false;
    int KindRate27 = 0;
    bool IsAddRate = false;
    // payment 76
    double Rate76 = 0;
    bool IsPackForSale76 = false;
    bool IsSoftware76 = false;
    bool IsSmallCar76 = false;
    bool IsProd76 = false;
    QString EkoVal; // currency of the specific parts
};

// The texts of the goods card.
struct TGoodInfoRec {
    bool IsESCountry = false;
    bool IsESCountryGood = false;
    QString HtmlString;
    QString TextString;
    QString HtmlShortString;
    QString TextShortString;
    QString RetFunTextString;
    QString RetFunHtmlString;
};

// One payment line of the calculator.
struct TPay {
    QString PayNo;   // "10", "20", "27", "29" ...
    QString PayType; // kind of payment as text
    double Rate = 0;
    double ProcRate = 0; // ad valorem part, percent
    double EkoRate = 0;  // specific part, amount per unit
    QString KindRate;    // the rate's unit as text ("%", a currency name)
    double PayBase = 0;
    double ProcBase = 0;
    double EkoBase = 0; // quantity
    QString EkoEI;      // unit-of-measure code of the specific part
    QString EkoVal;     // currency code of the specific part
    double KLgota = 0;  // relief factor (1 = no relief)
    double Summa = 0;
    double ProcSumma = 0;
    double EkoSumma = 0;
    bool IsPay = false;
    bool IsPayNeed = false;
    bool IsLgota = false;
    QString PayNote;
    double RateM4Proc = 0;
    double RateM4Eko = 0;
    double RateM4Spec = 0;
    int CalcRate = 0; // how the rate was found
    int CalcType = 0; // how the sum was calculated
    QString ToPay;    // the sum as shown
};

// The declaration-level inputs of one calculation.
struct TCalcPayRec {
    double MinZp = 0;      // minimum wage
    double G12Base = 0;    // customs value
    double G12BaseUSA = 0; // customs value in US dollars
    int GoodsCount = 0;
    int ListCount = 0;
    QString G1; // the regime, G1a + G1b
    QString G1a;
    QString G1b;
};

// The privilege document chosen for each payment.
struct TSelLgotaRec {
    QString G33; // goods code
    QString PayNo;
    QString DocType;
    QString DocNo;
    QString DocDate;
    QString DocBaseType;
    QString DocBaseNo;
    QString DocBaseDate;
    QString Mu2773_10_Nm;
    QString Mu2773_10;
    QString DocID;
    QString G44Note;
    bool IsNotCalcLgotaPay = false;

    QString PayNo10;
    QString DocType10;
    QString DocBaseType10;
    QString DocNo10;
    QString DocDate10;
    QString G44Note10;
    bool IsNotCalcLgotaPay10 = false;
    QString Mu2773_10_Nm_Pay10;
    QString Mu2773_10_Pay10;
    QString DocID_Pay10;

    QString PayNo20;
    QString DocType20;
    QString DocBaseType20;
    QString DocNo20;
    QString DocDate20;
    QString G44Note20;
    bool IsNotCalcLgotaPay20 = false;
    QString Mu2773_10_Nm_Pay20;
    QString Mu2773_10_Pay20;
    QString DocID_Pay20;

    QString PayNo27;
    QString DocType27;
    QString DocBaseType27;
    QString DocNo27;
    QString DocDate27;
    QString G44Note27;
    bool IsNotCalcLgotaPay27 = false;
    QString Mu2773_10_Nm_Pay27;
    QString Mu2773_10_Pay27;
    QString DocID_Pay27;

    QString PayNo29;
    QString DocType29;
    QString DocBaseType29;
    QString DocNo29;
    QString DocDate29;
    QString G44Note29;
    bool IsNotCalcLgotaPay29 = false;
    QString Mu2773_10_Nm_Pay29;
    QString Mu2773_10_Pay29;
    QString DocID_Pay29;
};

// ---------------------------------------------------------------------------------------------
// Clearing routines: each changes only the fields it names; every other field keeps its value.

// MinKod, MaxKod, FileName, DocName, Prim := "".
void ClearLicenRec(TLicenRec& rec);
// MinKod, MaxKod, DocName, FileName, Prim := "".
void ClearDopInfoRec(TDopInfoRec& rec);
// IsESCountry, IsESCountryGood := false; the six texts stay.
void ClearGoodInfoRec(TGoodInfoRec& rec);
// Rate, ProcRate, EkoRate := 0; EkoEI, EkoVal, KindRate := ""; CalcType := 1.
void ClearRate10Rec(TRate10Rec& rec);
// PayBase, EkoBase, TypeBase := 0.
void ClearBase10Rec(TBase10Rec& rec);
// IsRateExists and every number := 0; every text := "".
void ClearRate20ByDocRec(TRate20ByDocRec& rec);
void ClearRate27ByDocRec(TRate27ByDocRec& rec);

} // namespace CustType
