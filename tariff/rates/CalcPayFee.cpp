/*
 * Works out payment 10 in two halves, a rate and a base, which pass their results through the
 * shared records CustVars::Rate10Rec and CustVars::Base10Rec. The older scheme takes a percentage
 * by date and regime, or a fixed amount per tonne or consignment. The newer one picks a multiple
 * of the base amount from a scale by value in dollars. The functions that fill a record clear it
 * first, so its contents last only until the next such call. CalcType and TypeBase mark the sort
 * of rate or base stored, and the two must match.
 */
#include "tariff/rates/CalcPayFee.h"

#include "foundation/CustConst.h"
#include "foundation/CustVars.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunRates.h"

#include <array>

using namespace CustType;
using SysUtils::Trim;
using SysUtils::TryStrToDate;

namespace CalcPay {

namespace {

bool oneOf(const QString& s, std::initializer_list<const char16_t*> list) {
    for (const char16_t* t : list)
        if (s == QStringView(t))
            return true;
    return false;
}

// Lines of a fee scale: the lower bound in US dollars of each line; each bound belongs to its line.
constexpr std::array<double, 9> ScaleFrom = {0, 10000, 20000, 40000, 60000, 100000, 200000, 500000, 1000000};
// The scales are read with an index found in ScaleFrom, so all of them must keep its order and
// length. The two A scales serve the first period of GetRate10_01012021, the B scales the second.
constexpr std::array<double, 9> ScaleAImport = {1, 1.5, 2.5, 4, 8, 15, 30, 58, 75};
constexpr std::array<double, 9> ScaleAExport = {0.5, 0.5, 1, 2, 3, 5, 10, 25, 50};
constexpr std::array<double, 9> ScaleB = {1, 1.5, 2.5, 4, 7, 10, 15, 20, 25};
constexpr std::array<double, 9> ScaleBPR40 = {0.8, 1.2, 2, 3.2, 5.6, 8, 12, 16, 25};

double onScale(const std::array<double, 9>& scale, double v) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < ScaleFrom.size(); ++i)
        if (v >= ScaleFrom[i])
            line = i;
    return scale[line];
}

// The rate's own currency and the amount per consignment of imported banknotes.
void setSpecific(TRate10Rec& r, double eko, const QString& ei, const QString& val, const QString& kind) {
    // Zeroed so that a percentage or scale number set earlier does not remain beside the specific
    // amount.
    r.Rate = 0;
    r.EkoRate = eko;
    r.EkoEI = ei;
    r.EkoVal = val;
    r.KindRate = kind;
    r.CalcType = 2;
}

// The divisor of a value in a currency quoted per CurrCount units.
double currencyCount(double CurrCount) {
    return CurrCount == 0 ? 1 : CurrCount;
}

void noNegativeBase(TBase10Rec& b) {
    if (b.PayBase < 0)
        b.PayBase = 0;
    if (b.EkoBase < 0)
        b.EkoBase = 0;
}

// Splits a regime such as "ИМ40" into its letters "ИМ" and its digits "40".
TRegimTypeImExTr directionOf(const QString& Regim) {
    return CustFun::GetRegimTypeImExTr(Regim.left(2), Regim.mid(2, 2));
}

} // namespace

double GetRate10ByDate_01012000(const QString& GtdDate, const QString& Regim,
                                std::span<const TRate10DateRec> table) {
    const auto dateError = [] {
        platform::ui::showMessage(
            QStringLiteral("Ошибка преобразования даты в GetRate10ByDate_01012000(GtdDate,Regim:string)!"));
    };
    double result = 0;
    TDateTime day = 0;
    if (!TryStrToDate(GtdDate, day)) {
        dateError();
        return result;
    }
    const QString regim = Trim(Regim);
    // The first pass takes rows naming this very regime, the second rows with a blank regime. The
    // second runs only when the first found nothing, so a regime's own row beats a general one
    // even if its rate is 0.
    for (int pass = 0; pass < 2; ++pass) {
        bool found = false;
        for (const TRate10DateRec& r : table) {
            TDateTime s = 0;
            TDateTime e = 0;
            // The dates are parsed before the regime is compared, so one unreadable row of any
            // regime ends the search with the rate found so far.
            if (!TryStrToDate(r.SDate, s) || !TryStrToDate(r.EDate, e)) {
                dateError();
                return result;
            }
            const QString rowRegim = Trim(r.Regim);
            if (s <= day && day <= e && (pass == 0 ? rowRegim == regim : rowRegim.isEmpty())) {
                result = r.Rate;
                found = true;
            }
        }
        if (found)
            break;
    }
    return result;
}

double GetRate10ByDate_01012000(const QString& GtdDate, const QString& Regim) {
    return GetRate10ByDate_01012000(GtdDate, Regim, TariffTables::ArrRate10Date());
}

QString GetNameRegim(const QString& s) {
    return s.left(2);
}

// True only for import of codes starting with 1701 or 1001; export regimes and ИМ51 and ИМ61 are
// ruled out before the direction is asked.
bool CheckSpecial10(const QString& aRegim, const QString& GoodKod) {
    if (GetNameRegim(aRegim) == QStringLiteral("ЭК") || oneOf(aRegim, {u"ИМ51", u"ИМ61"}))
        return false;
    if (directionOf(aRegim) != rtImp)
        return false;
    return GoodKod.startsWith(QLatin1String("1701")) || GoodKod.startsWith(QLatin1String("1001"));
}

TRate10Rec GetRate10_01012000(const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                              bool IsLekarstva12, bool IsHlopokForExport, bool IsVvozValuta,
                              const QString& GtdDate) {
    TRate10Rec& r = CustVars::Rate10Rec;
    ClearRate10Rec(r);
    r.Rate = GetRate10ByDate_01012000(GtdDate, Regim);
    r.CalcType = 1;
    r.KindRate = QStringLiteral("%");
    // From here each condition overwrites the ones before it, so the order is the precedence:
    // special goods, sets, medicines, banknotes, and cotton last.
    if (CheckSpecial10(Regim, GoodKod))
        r.Rate = CustConst::SpecStavka10;
    if (IsKomplectDevice)
        r.Rate = CustConst::SpecStavka10;
    if (IsLekarstva12 && CustFun::CheckIsNowLekarstva12Date(GtdDate) && CustFun::IsAllIM40(Regim))
        r.Rate = CustConst::SpecStavka10_Lekarstva12;
    if (IsVvozValuta)
        setSpecific(r, 50, QStringLiteral("партия"), QStringLiteral("978"), QStringLiteral("EURO"));
    if (IsHlopokForExport)
        setSpecific(r, CustConst::Stavka10ForExportHlopok, QStringLiteral("тн"), QStringLiteral("840"),
                    QStringLiteral("$ США"));
    return r;
}

double GetRate10_01012021(const QString& Regim, const QString& GoodKod, double G12USA, bool IsVvozValuta,
                          int /*Listov*/, bool IsLekarstva12, bool IsHlopokForExport, TDateTime GtdDate,
                          bool pCalcEX11_51AsEx10) {
    TRate10Rec& r = CustVars::Rate10Rec;
    ClearRate10Rec(r);
    // These regimes pay nothing. The return comes after the clearing, so the record holds no rate
    // from an earlier call, and before the overrides at the end, which therefore do not reach
    // them.
    if (oneOf(Regim, {u"ИМ51", u"ИМ61", u"ЭК51", u"ЭК61", u"ТР80"}))
        return 0;
    TDateTime from2021 = 0;
    TDateTime from2026 = 0;
    TryStrToDate(CustConst::Pkm700_09112020_DateStavkiTS_01012021, from2021);
    TryStrToDate(CustConst::Pkm55_31012025_DateStavkiTS_01012026, from2026);
    const TDateTime d = SysUtils::DateOf(GtdDate);
    // ЭК11 is in the list charged on the import scale; this flag moves it to the export one. For
    // 50000 dollars in the first period that means 2 instead of 4.
    const bool ex11AsExport = Regim == QStringLiteral("ЭК11") && pCalcEX11_51AsEx10;
    double result = 0;
    if (d >= from2021 && d < from2026) {
        if (!ex11AsExport &&
            oneOf(Regim, {u"ИМ40", u"ИМ41", u"ИМ42", u"ИМ71", u"ИМ72", u"ИМ73", u"ИМ74", u"НД40", u"ПД40",
                          u"ПЕ40", u"ПР40", u"ВД40", u"ЭК11", u"ЭК12", u"ЭК71", u"ЭК72", u"ЭК73", u"ЭК74"})) {
            result = IsVvozValuta ? 2.5 : onScale(ScaleAImport, G12USA);
        } else if (ex11AsExport || CustConst::RegimPaidAsEk10.contains(Regim)) {
            result = onScale(ScaleAExport, G12USA);
        }
    } else if (d >= from2026) {
        // In this period import and export share ScaleB, and ПР40 alone has lower steps: 60000
        // dollars gives 7 on ScaleB and 5.6 for ПР40. A regime that no branch names keeps 0.
        if (oneOf(Regim, {u"ИМ40", u"ИМ41", u"ИМ42", u"ИМ71", u"ИМ72", u"ИМ73", u"ИМ74", u"НД40", u"ПД40",
                          u"ПЕ40", u"ВД40"}))
            result = IsVvozValuta ? 2.5 : onScale(ScaleB, G12USA);
        else if (Regim == QStringLiteral("ПР40"))
            result = IsVvozValuta ? 2 : onScale(ScaleBPR40, G12USA);
        else if (ex11AsExport || CustConst::RegimPaidAsEk10.contains(Regim))
            result = onScale(ScaleB, G12USA);
    }
    r.Rate = result;
    r.ProcRate = 0;
    r.EkoRate = result;
    r.EkoEI.clear();
    r.EkoVal = QStringLiteral("860");
    r.KindRate.clear();
    r.CalcType = 2;
    // Medicines leave the scale for a percentage, so the fields of the specific rate are emptied
    // and CalcType goes back to 1. The base must then be a value, as
    // GetBase10_01012021_Lekarstva_Hlopok gives it.
    if (IsLekarstva12 && CustFun::CheckIsNowLekarstva12Date(SysUtils::DateToStr(d)) &&
        CustFun::IsAllIM40(Regim)) {
        r.Rate = r.ProcRate = CustConst::SpecStavka10_Lekarstva12;
        r.EkoRate = 0;
        r.EkoEI.clear();
        r.EkoVal.clear();
        r.CalcType = 1;
        r.KindRate = QStringLiteral("%");
        result = CustConst::SpecStavka10_Lekarstva12;
    } else if (IsHlopokForExport) {
        // Only the record takes the cotton rate; the returned number is still the one from the
        // scale.
        setSpecific(r, CustConst::Stavka10ForExportHlopok, QStringLiteral("тн"), QStringLiteral("840"),
                    QStringLiteral("$ США"));
    }
    // Tested last, so a match replaces the scale, medicine and cotton rates alike with a single
    // unit.
    if (CustFun::CheckIsPP207_26062025(GoodKod, d, directionOf(Regim))) {
        r.Rate = 1;
        r.ProcRate = 0;
        r.EkoRate = 1;
        r.EkoEI.clear();
        r.EkoVal = QStringLiteral("860");
        r.KindRate.clear();
        r.CalcType = 2;
        result = 1;
    }
    return result;
}

TBase10Rec GetBase10_01012000(double G45, double g23, double CurrCount, double Netto,
                              bool /*IsKomplectDevice*/, bool IsHlopokForExport, bool IsVvozValuta) {
    TBase10Rec& b = CustVars::Base10Rec;
    ClearBase10Rec(b);
    // The rate g23 is quoted per CurrCount units: 1000 at 130 per 10 units gives 13000.
    b.PayBase = G45 * g23 / currencyCount(CurrCount);
    b.TypeBase = 0;
    if (IsHlopokForExport) {
        b.PayBase = 0;
        // The cotton rate is per tonne, hence the thousandth of the net weight: 25000 becomes 25.
        b.EkoBase = Netto * 0.001;
        b.TypeBase = 1;
    }
    if (IsVvozValuta) {
        b.PayBase = 0;
        // The banknote rate is per consignment, so the base is one consignment whatever the value.
        b.EkoBase = 1;
        b.TypeBase = 2;
    }
    noNegativeBase(b);
    return b;
}

double GetBase10_01012021(double BRV, bool /*IsLekarstva12*/, bool /*IsHlopokForExport*/, double /*G45*/,
                          double /*g23*/, double /*Netto*/, double /*CurrCount*/) {
    TBase10Rec& b = CustVars::Base10Rec;
    ClearBase10Rec(b);
    b.PayBase = b.EkoBase = BRV;
    b.TypeBase = 3;
    noNegativeBase(b);
    // The argument is returned as given; the clamping to 0 touches only the record.
    return BRV;
}

double GetBase10_01012021_Lekarstva_Hlopok(bool IsLekarstva12, bool IsHlopokForExport, double G45, double g23,
                                           double Netto, double CurrCount) {
    TBase10Rec& b = CustVars::Base10Rec;
    ClearBase10Rec(b);
    double result = 0;
    // Medicines come before cotton when both flags are set. With neither, the record stays cleared
    // and 0 is returned; cotton also returns 0, its base being in EkoBase alone.
    if (IsLekarstva12) {
        b.PayBase = G45 * g23 / currencyCount(CurrCount);
        b.EkoBase = 0;
        b.TypeBase = 0;
        result = b.PayBase;
    } else if (IsHlopokForExport) {
        b.PayBase = 0;
        b.EkoBase = Netto * 0.001;
        b.TypeBase = 1;
    }
    noNegativeBase(b);
    return result;
}

} // namespace CalcPay
