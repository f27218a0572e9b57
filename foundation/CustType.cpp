/*
 * Resets records field by field and pins, at compile time, the numbering of the legal-effect
 * kinds. The routines write the caller's record in place and keep no state, so a field added to a
 * record stays uncleared until its routine names it.
 */
#include "foundation/CustType.h"

namespace CustType {

// Inserting a kind before a pinned one shifts its number and stops the build; swapping stLgotaExp
// and stLgotaImp would go unnoticed.
static_assert(SpecialTypeCount == 56);
static_assert(stSertif == 31 && stMayBe == 34 && stLocalize == 42 && stOtsrochka == 47);
static_assert(stMark == 50 && stIzjtie == 53);

void ClearLicenRec(TLicenRec& rec) {
    rec.MinKod.clear();
    rec.MaxKod.clear();
    rec.FileName.clear();
    rec.DocName.clear();
    rec.Prim.clear();
}

void ClearDopInfoRec(TDopInfoRec& rec) {
    rec.MinKod.clear();
    rec.MaxKod.clear();
    rec.DocName.clear();
    rec.FileName.clear();
    rec.Prim.clear();
}

void ClearGoodInfoRec(TGoodInfoRec& rec) {
    rec.IsESCountry = false;
    rec.IsESCountryGood = false;
}

void ClearRate10Rec(TRate10Rec& rec) {
    rec.Rate = 0;
    rec.ProcRate = 0;
    rec.EkoRate = 0;
    rec.EkoEI.clear();
    rec.EkoVal.clear();
    rec.KindRate.clear();
    // A default-built TRate10Rec has CalcType 0, so clearing differs from assigning a fresh
    // record.
    rec.CalcType = 1;
}

void ClearBase10Rec(TBase10Rec& rec) {
    rec.PayBase = 0;
    rec.EkoBase = 0;
    rec.TypeBase = 0;
}

void ClearRate20ByDocRec(TRate20ByDocRec& rec) {
    rec.IsRateExists = 0;
    rec.ProcRate1 = 0;
    rec.LRate1 = 0;
    rec.EkoRate1 = 0;
    rec.EkoEI1.clear();
    rec.KindRate1 = 0;
    rec.Note1.clear();
    // Without this, a lookup filling only the first slot would leave an older second row.
    rec.ProcRate2 = 0;
    rec.LRate2 = 0;
    rec.EkoRate2 = 0;
    rec.EkoEI2.clear();
    rec.KindRate2 = 0;
    rec.Note2.clear();
}

void ClearRate27ByDocRec(TRate27ByDocRec& rec) {
    rec.IsRateExists = 0;
    rec.ProcRate1 = 0;
    rec.EkoRate1 = 0;
    rec.EkoEI1.clear();
    rec.KindRate1 = 0;
    rec.Note1.clear();
    rec.ProcRate2 = 0;
    rec.EkoRate2 = 0;
    rec.EkoEI2.clear();
    rec.KindRate2 = 0;
    rec.Note2.clear();
    rec.EkoVal1.clear();
    rec.EkoVal2.clear();
}

} // namespace CustType
