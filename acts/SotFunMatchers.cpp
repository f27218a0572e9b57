#include "acts/SotFunMatchers.h"

#include "acts/SubstChain.h"
#include "foundation/ptDateFun.h"

namespace SotFun {

namespace {

const QString kEd2022 = QStringLiteral("ТНВЭД-2022");
const QString kEd2017 = QStringLiteral("ТНВЭД-2017");
const QString kEd2012 = QStringLiteral("ТНВЭД-2012");

// The code range is tested first: it is cheap, and the dates need reading only for rows in range.
template <class Row> bool rowApplies(const Row& r, const QString& code, TDateTime d) {
    if (code < r.MinKod || code > r.MaxKod)
        return false;
    return ptDateFun::StrToDateOrNow(r.SDate) <= d && ptDateFun::StrToDateOrNow(r.EDate) >= d;
}

template <class Row>
bool scan(std::span<const Row> arr, const QString& code, TDateTime d, QString& Prim, QString& StartDate,
          QString& EndDate, QString* Flag) {
    Prim.clear();
    bool found = false;
    for (const Row& r : arr) {
        if (!rowApplies(r, code, d))
            continue;
        found = true;
        if (!r.Prim.isEmpty())
            Prim += r.Prim + QStringLiteral(", ");
        StartDate = r.SDate;
        EndDate = r.EDate;
        if constexpr (requires { r.Flag; }) {
            if (Flag)
                *Flag = r.Flag;
        }
    }
    return found;
}

} // namespace

bool CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(acts::TActTable Arr, const QString& GoodKod,
                                                   TDateTime aDate, QString& Prim, QString& StartDate,
                                                   QString& EndDate) {
    return scan(Arr, GoodKod, aDate, Prim, StartDate, EndDate, nullptr);
}

bool CheckArrOfTDDMinMaxKodePrimRec(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate,
                                    QString& SubstCode, QString& SubstTnved, QString& Prim,
                                    QString& StartDate, QString& EndDate) {
    SubstCode.clear();
    SubstTnved.clear();
    Prim.clear();
    StartDate.clear();
    EndDate.clear();
    if (CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(Arr, GoodKod, aDate, Prim, StartDate, EndDate))
        return true;

    const auto tryField = [&](const QString& field, const QString& edition) {
        for (const QString& code : acts::SplitChainCodes(field)) {
            if (CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(Arr, code, aDate, Prim, StartDate, EndDate)) {
                SubstCode = code;
                SubstTnved = edition;
                return true;
            }
        }
        return false;
    };
    for (const auto& entry : acts::SubstChainFor(GoodKod)) {
        if (tryField(entry.Cod2022, kEd2022) || tryField(entry.Cod2017, kEd2017) ||
            tryField(entry.Cod2012, kEd2012))
            return true;
    }
    // A miss leaves nothing behind, not even the dates of a scan that found nothing.
    Prim.clear();
    StartDate.clear();
    EndDate.clear();
    return false;
}

bool CheckArrOfTDDMinMaxKodePrimFlagRec(acts::TActFlagTable Arr, const QString& GoodKod, TDateTime aDate,
                                        QString& SubstCode, QString& SubstTnved, QString& Prim,
                                        QString& StartDate, QString& EndDate, QString& Flag) {
    Prim.clear();
    SubstCode.clear();
    SubstTnved.clear();
    Flag.clear();
    if (scan(Arr, GoodKod, aDate, Prim, StartDate, EndDate, &Flag))
        return true;
    for (const auto& entry : acts::SubstChainFor(GoodKod)) {
        const bool use2022 = !acts::SplitChainCodes(entry.Cod2022).isEmpty();
        const QString& field = use2022 ? entry.Cod2022 : entry.Cod2017;
        const QString& edition = use2022 ? kEd2022 : kEd2017;
        for (const QString& code : acts::SplitChainCodes(field)) {
            SubstCode = code;
            SubstTnved = edition;
            if (scan(Arr, code, aDate, Prim, StartDate, EndDate, &Flag))
                return true;
        }
    }
    return false;
}

bool MatchFallback(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& o) {
    return CheckArrOfTDDMinMaxKodePrimRec(Arr, GoodKod, aDate, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate,
                                          o.EndDate);
}

bool MatchExact(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& o) {
    o.SubstCode.clear();
    o.SubstTnved.clear();
    return CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(Arr, GoodKod, aDate, o.Prim, o.StartDate, o.EndDate);
}

bool MatchFlag(acts::TActFlagTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& o) {
    return CheckArrOfTDDMinMaxKodePrimFlagRec(Arr, GoodKod, aDate, o.SubstCode, o.SubstTnved, o.Prim,
                                              o.StartDate, o.EndDate, o.Flag);
}

bool FirstRowHolds(acts::TActTable Arr, const QString& Kod, TDateTime aDate) {
    for (const auto& r : Arr)
        if (rowApplies(r, Kod, aDate))
            return true;
    return false;
}

} // namespace SotFun
