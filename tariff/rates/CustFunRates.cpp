/*
 * Finds the rate rows of a goods code on a date and puts rates into words. Rows come from
 * rowsHolding, which keeps them by code while a calculation session lives and otherwise scans the
 * table; both ways keep the table's order. GetRate20ByDoc and GetRate27ByDoc copy the first two
 * valid rows into a record through firstTwo, and the GetInfoString functions word that record. The
 * item functions instead word rows that a rate getter has already put into CustVars::ArrCalcRate20
 * or ArrCalcRate27.
 */
#include "tariff/rates/CustFunRates.h"

#include "acts/SotFunMatchers.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"

#include <QHash>

#include <algorithm>
#include <type_traits>

using namespace CustType;
using SysUtils::FloatToStr;
using SysUtils::Trim;
using SysUtils::TrimRight;

namespace CustFun {

namespace {

bool readDay(const QString& s, TDateTime& d) {
    return SysUtils::TryStrToDate(s, d);
}

// The text of one slot of an excise record: the rate text with the currency of the slot.
QString currencyWord(const QString& val) {
    // No code counts as dollars, without asking the currency table. A code the table cannot name
    // is shown as it is, so the amount never stands without a currency.
    if (val.isEmpty() || val == QLatin1String("840"))
        return QStringLiteral("$");
    const QString name = GetValNameByValKod(val);
    return name.isEmpty() ? val : name;
}

// The currency of an excise row's specific part as its item text names it: the currency table's
// name, or what is known of a currency the table lacks.
QString exciseCurrencyWord(const QString& val) {
    // The unknown code has to be sorted out first: the name lookup alone would report it as a
    // currency that was not given.
    if (IsUnknownCurrency(val))
        return QStringLiteral("(валюта с кодом ") + val + QStringLiteral(" неизвестна)");
    const QString name = GetValNameByValKod(val);
    return name.isEmpty() ? QStringLiteral("(валюта не указана)") : name;
}

// Which parts are positive decides the form first; the kind matters only when both are. So 15 and
// 0 give "15 %" even with kind 2, while 10 and 2 give "10 %, но не менее 2" for kind 2 and "10 % +
// 2" for kind 3, each followed by currency and unit.
QString rateText(double ProcRate, double EkoRate, int kind, const QString& EkoEI, const QString& money) {
    const QString unit = GetFullNameEdIzmFromArrEdIzm(EkoEI);
    if (ProcRate > 0 && EkoRate == 0)
        return FloatToStr(ProcRate) + QStringLiteral(" %");
    if (ProcRate > 0 && EkoRate > 0) {
        if (kind == 2)
            return FloatToStr(ProcRate) + QStringLiteral(" %, но не менее ") + FloatToStr(EkoRate) +
                   QLatin1Char(' ') + money + QStringLiteral(" за ") + unit;
        if (kind == 3)
            return FloatToStr(ProcRate) + QStringLiteral(" % + ") + FloatToStr(EkoRate) + QLatin1Char(' ') +
                   money + QStringLiteral(" за ") + unit;
        // Both parts set with a kind other than 2 and 3 have no text; kept as the rule has it.
        return QString();
    }
    if (ProcRate == 0 && EkoRate > 0)
        return FloatToStr(EkoRate) + QLatin1Char(' ') + money + QStringLiteral(" за ") + unit;
    // Reached when both parts are zero, which gives "0 %" rather than an empty text.
    return FloatToStr(ProcRate) + QStringLiteral(" %");
}

// True while a session keeps the rows of each code asked for this table (the table in use).
bool rowsKeptFor(std::span<const TRate20Rec> table);
bool rowsKeptFor(std::span<const Rate27::TRate2727Rec> table);

// Passes the first two rows of the code that are valid on the date to fill, with slot 1 or 2. The
// slot is counted in rec.IsRateExists, so the caller must clear the record first; a count left
// from before would shift the slots and miss the stop at 2. An unreadable date returns false with
// the record still cleared.
template <class Rec, class Row, class Fill>
bool firstTwo(const QString& code, const QString& date, Rec& rec, std::span<const Row> table, Fill fill) {
    TDateTime day = 0;
    if (!readDay(date, day))
        return false;
    bool found = false;
    // The result means "stop", not "taken": it is false for a row that is not valid and also after
    // the first row taken, and true only once the second slot is filled.
    const auto take = [&](const Row& row) {
        if (!IsValidCustDay(day, row.SDate, row.EDate))
            return false;
        found = true;
        ++rec.IsRateExists;
        fill(rec.IsRateExists, row);
        return rec.IsRateExists == 2;
    };
    // Kept rows save scanning the table again for a code asked repeatedly. They stand in table
    // order, so both ways pick the same two rows.
    if (rowsKeptFor(table)) {
        for (const Row* row : RowsHolding(code, table))
            if (take(*row))
                break;
        return found;
    }
    // Without kept rows one pass stops at the second row taken.
    const QStringView c(code);
    // The code is tested before take, so the dates are parsed only for rows that hold the code.
    for (const Row& row : table)
        if (SotFun::CodeInRange(c, row.MinKod, row.MaxKod) && take(row))
            break;
    return found;
}

// A blank code stands for unit "166", so a row without a unit still gets a unit name. An unknown
// code gives a null pointer, which both name functions turn into an empty text.
const TEdIzmRec* unitRow(const QString& Kod) {
    QString k = Trim(Kod);
    if (k.isEmpty())
        k = QStringLiteral("166");
    for (const TEdIzmRec& r : TariffTables::ArrEdIzm())
        if (r.Kod == k)
            return &r;
    return nullptr;
}

} // namespace

// An empty SDate is unreadable: the two import-duty rows without dates are never valid here.
bool IsValidCustDay(TDateTime CalcDay, const QString& SDate, const QString& EDate) {
    TDateTime s = 0;
    if (!readDay(SDate, s))
        return false;
    // An empty end means no end and must be caught before the read below, which would reject it. A
    // row from 01.01.2020 without an end holds on that day and on every later one; an end that is
    // filled but unreadable makes the row invalid.
    if (Trim(EDate).isEmpty())
        return s <= CalcDay;
    TDateTime e = 0;
    if (!readDay(EDate, e))
        return false;
    return s <= CalcDay && CalcDay <= e;
}

bool IsValidCustDate(const QString& CalcDate, const QString& SDate, const QString& EDate) {
    TDateTime c = 0;
    return readDay(CalcDate, c) && IsValidCustDay(c, SDate, EDate);
}

namespace {
// The rows of each code asked while a calculation session lives, for the table of a kind in use.
template <class Row> struct RowsMemo {
    // The pointers in Rows lead into the table that Table and Revision describe. Once either
    // differs from the table in use they must not be followed, and rowsHolding then drops them.
    const Row* Table = nullptr;
    int Revision = -1;
    QHash<QString, std::vector<const Row*>> Rows;
};
struct RateMemo {
    std::uint64_t Epoch = 0; // the session whose rows it holds
    RowsMemo<TRate20Rec> Duty;
    RowsMemo<Rate27::TRate2727Rec> Excise;
};

// The memo of the session that lives, emptied for every session; none outside one.
RateMemo* sessionRateMemo() {
    // Zero means that no session lives; callers then get no memo and scan the table each time.
    const std::uint64_t epoch = CalcContext::MemoEpoch();
    if (epoch == 0)
        return nullptr;
    // One memo serves all sessions in turn. The epoch shows that a new one has begun, and the
    // assignment then drops the duty and the excise rows together.
    static RateMemo m;
    if (m.Epoch != epoch)
        m = RateMemo{epoch, {}, {}};
    return &m;
}

RowsMemo<TRate20Rec>* dutyMemo() {
    RateMemo* m = sessionRateMemo();
    return m ? &m->Duty : nullptr;
}

RowsMemo<Rate27::TRate2727Rec>* exciseMemo() {
    RateMemo* m = sessionRateMemo();
    return m ? &m->Excise : nullptr;
}

// Compares address and length, not contents: a copy with equal rows is another table, and pointers
// into one say nothing about the other.
template <class Row> bool sameTable(std::span<const Row> a, std::span<const Row> b) {
    return a.data() == b.data() && a.size() == b.size();
}

// Collects the rows whose code range holds Kod, without looking at dates, so one kept list serves
// every date asked. An empty result is kept too, and a code without rows is not scanned for again.
template <class Row>
std::vector<const Row*> rowsHolding(const QString& Kod, std::span<const Row> table,
                                    std::span<const Row> inUse, RowsMemo<Row>* memo) {
    const auto scan = [&] {
        std::vector<const Row*> rows;
        const QStringView code(Kod); // read once: the loop's stores cannot change it
        for (const Row& r : table)
            if (SotFun::CodeInRange(code, r.MinKod, r.MaxKod))
                rows.push_back(&r);
        return rows;
    };
    // Only the table in use is kept: a table given by a caller may be gone by the next call.
    if (!memo || !sameTable(table, inUse))
        return scan();
    RowsMemo<Row>& m = *memo;
    // The address alone is not enough, since a replaced table can come to lie where the old one
    // was. The revision catches that case.
    if (m.Table != table.data() || m.Revision != TariffTables::ReplacementRevision()) {
        m.Rows.clear();
        m.Table = table.data();
        m.Revision = TariffTables::ReplacementRevision();
    }
    auto it = m.Rows.find(Kod);
    if (it == m.Rows.end())
        it = m.Rows.insert(Kod, scan());
    // The list is returned as a copy, so a later insert or clearing of the memo does not disturb a
    // caller still walking it. The rows themselves remain those of the table.
    return *it;
}

// Repeats the conditions under which rowsHolding uses its memo. The two must agree: if this said
// true without a memo, firstTwo would collect every row of the code instead of stopping at the
// second.
bool rowsKeptFor(std::span<const TRate20Rec> table) {
    return CalcContext::MemoEpoch() != 0 && sameTable(table, TariffTables::ArrRate20());
}

bool rowsKeptFor(std::span<const Rate27::TRate2727Rec> table) {
    return CalcContext::MemoEpoch() != 0 && sameTable(table, TariffTables::ArrRate27());
}
} // namespace

std::vector<const TRate20Rec*> Rate20RowsHolding(const QString& Kod, std::span<const TRate20Rec> table) {
    return rowsHolding(Kod, table, TariffTables::ArrRate20(), dutyMemo());
}

std::vector<const Rate27::TRate2727Rec*> Rate27RowsHolding(const QString& Kod,
                                                           std::span<const Rate27::TRate2727Rec> table) {
    return rowsHolding(Kod, table, TariffTables::ArrRate27(), exciseMemo());
}

bool FindKodInMinMaxKodeArray(const QString& Kod, std::span<const TMinMaxKodeRec> ArrStr) {
    for (const TMinMaxKodeRec& r : ArrStr)
        if (IsKodInRange(Kod, r.MinKod, r.MaxKod))
            return true;
    return false;
}

bool GetRate20ByDoc(const QString& GoodCode, const QString& DateOfCalc, TRate20ByDocRec& rec,
                    std::span<const TRate20Rec> table) {
    // Clearing comes first because firstTwo counts its slots up from IsRateExists. A record reused
    // from another code would otherwise begin at the wrong slot.
    ClearRate20ByDocRec(rec);
    return firstTwo(GoodCode, DateOfCalc, rec, table, [&rec](int slot, const TRate20Rec& row) {
        // firstTwo stops once slot 2 is filled, so the other branch can only mean slot 2.
        if (slot == 1) {
            rec.ProcRate1 = row.ProcRate;
            rec.LRate1 = row.LRate;
            rec.EkoRate1 = row.EkoRate;
            rec.EkoEI1 = row.EkoEdIzm;
            rec.KindRate1 = row.KindRate;
            rec.Note1 = row.RateNote;
        } else {
            rec.ProcRate2 = row.ProcRate;
            rec.LRate2 = row.LRate;
            rec.EkoRate2 = row.EkoRate;
            rec.EkoEI2 = row.EkoEdIzm;
            rec.KindRate2 = row.KindRate;
            rec.Note2 = row.RateNote;
        }
    });
}

bool GetRate20ByDoc(const QString& GoodCode, const QString& DateOfCalc, TRate20ByDocRec& ReturnStructure) {
    // Passing the table in use lets the lookup work from the kept rows while a session lives.
    return GetRate20ByDoc(GoodCode, DateOfCalc, ReturnStructure, TariffTables::ArrRate20());
}

bool GetRate27ByDoc(const QString& GoodCode, const QString& DateOfCalc, TRate27ByDocRec& rec,
                    std::span<const Rate27::TRate2727Rec> table) {
    // Works like the duty lookup; an excise row carries a currency for its specific part and no
    // LRate.
    ClearRate27ByDocRec(rec);
    return firstTwo(GoodCode, DateOfCalc, rec, table, [&rec](int slot, const Rate27::TRate2727Rec& row) {
        if (slot == 1) {
            rec.ProcRate1 = row.ProcRate;
            rec.EkoRate1 = row.EkoRate;
            rec.EkoEI1 = row.EkoEdIzm;
            rec.KindRate1 = row.KindRate;
            rec.Note1 = row.RateNote;
            rec.EkoVal1 = row.EkoVal;
        } else {
            rec.ProcRate2 = row.ProcRate;
            rec.EkoRate2 = row.EkoRate;
            rec.EkoEI2 = row.EkoEdIzm;
            rec.KindRate2 = row.KindRate;
            rec.Note2 = row.RateNote;
            rec.EkoVal2 = row.EkoVal;
        }
    });
}

bool GetRate27ByDoc(const QString& GoodCode, const QString& DateOfCalc, TRate27ByDocRec& ReturnStructure) {
    return GetRate27ByDoc(GoodCode, DateOfCalc, ReturnStructure, TariffTables::ArrRate27());
}

bool IsZeroRate20ForGoodKod(const QString& GoodCode, const QString& DateOfCalc,
                            const TRate20ByDocRec& ReturnStructure) {
    // The copy only provides a record to fill: the lookup clears it, so the values passed in do
    // not influence the answer.
    TRate20ByDocRec r = ReturnStructure;
    GetRate20ByDoc(GoodCode, DateOfCalc, r);
    // The lookup's own result is not tested, so a code without a valid row is judged on the
    // cleared record. Both parts of both slots must be zero: a first row at 0 % with a second one
    // at 5 % is not zero.
    return r.ProcRate1 == 0 && r.EkoRate1 == 0 && r.ProcRate2 == 0 && r.EkoRate2 == 0;
}

bool IsZeroRate27ForGoodKod(const QString& GoodCode, const QString& DateOfCalc,
                            const TRate27ByDocRec& ReturnStructure) {
    // As for duty, the record passed in is only copied, then cleared and filled again for this
    // code and date.
    TRate27ByDocRec r = ReturnStructure;
    GetRate27ByDoc(GoodCode, DateOfCalc, r);
    return r.ProcRate1 == 0 && r.EkoRate1 == 0 && r.ProcRate2 == 0 && r.EkoRate2 == 0;
}

QString GetStringForRateByRatePart(double ProcRate, double EkoRate, int pKindRate, const QString& EkoEI) {
    // Always words the specific part in dollars, as this signature has no currency. Excise texts
    // call rateText directly with the currency of their row.
    return rateText(ProcRate, EkoRate, pKindRate, EkoEI, QStringLiteral("$"));
}

QString GetInfoStringForRate20ByDoc(const TRate20ByDocRec& r, int pWhatReturn) {
    if (pWhatReturn != 0)
        return QString();
    if (r.IsRateExists == 0)
        return QStringLiteral("ставки не определены");
    QString s = GetStringForRateByRatePart(r.ProcRate1, r.EkoRate1, r.KindRate1, r.EkoEI1);
    // A second valid row is put on a line of its own, without saying which of the two applies.
    if (r.IsRateExists == 2)
        s += QStringLiteral("\r\n") +
             GetStringForRateByRatePart(r.ProcRate2, r.EkoRate2, r.KindRate2, r.EkoEI2);
    return s;
}

QString GetInfoStringForRate27ByDoc(const TRate27ByDocRec& r, int pWhatReturn) {
    if (pWhatReturn != 0)
        return QString();
    if (r.IsRateExists == 0)
        return QStringLiteral("без акциза");
    QString s = rateText(r.ProcRate1, r.EkoRate1, r.KindRate1, r.EkoEI1, currencyWord(r.EkoVal1));
    if (r.IsRateExists == 2)
        s += QStringLiteral("\r\n") +
             rateText(r.ProcRate2, r.EkoRate2, r.KindRate2, r.EkoEI2, currencyWord(r.EkoVal2));
    return s;
}

QString GetStringFromArrCalcRate20Item(int ItemNo) {
    const auto& list = CustVars::ArrCalcRate20;
    if (ItemNo < 0 || std::size_t(ItemNo) >= list.size())
        return QString();
    const TRate20Rec& r = list[std::size_t(ItemNo)];
    const QString p = FloatToStr(r.ProcRate);
    // Kinds 3 and 4 show the larger of the two percentages, the other kinds ProcRate alone. With
    // LRate 10, ProcRate 5 and EkoRate 2, kind 3 begins "10 % + 2 Долл. США за", while kind 2
    // begins "5 %, но не менее 2".
    const QString greater = FloatToStr(std::max(r.LRate, r.ProcRate));
    // The row's note is already part of this text, so only the kinds without a specific part, 0
    // and 4, add it themselves.
    const QString eko = FloatToStr(r.EkoRate) + QStringLiteral(" Долл. США за ") +
                        GetFullNameEdIzmFromArrEdIzm(r.EkoEdIzm) + QLatin1Char(' ') + r.RateNote;
    QString s;
    switch (r.KindRate) {
    case 0:
        s = p + QStringLiteral(" % ") + r.RateNote;
        break;
    case 1:
        s = eko;
        break;
    case 2:
        s = p + QStringLiteral(" %, но не менее ") + eko;
        break;
    case 3:
        s = greater + QStringLiteral(" % + ") + eko;
        break;
    case 4:
        s = greater + QStringLiteral(" % ") + r.RateNote;
        break;
    default:
        break;
    }
    if (r.IsZeroRate)
        s += QStringLiteral(" (применяется нулевая ставка таможенной пошлины)");
    // Removes the blank that an empty note leaves at the end.
    return TrimRight(s);
}

QString GetStringFromArrCalcRate27Item(int ItemNo) {
    const auto& list = CustVars::ArrCalcRate27;
    if (ItemNo < 0 || std::size_t(ItemNo) >= list.size())
        return QString();
    const TRate27Rec& r = list[std::size_t(ItemNo)];
    const QString p = FloatToStr(r.ProcRate);
    const QString eko = FloatToStr(r.EKORate) + QLatin1Char(' ') + exciseCurrencyWord(r.EkoVal) +
                        QStringLiteral(" за ") + GetFullNameEdIzmFromArrEdIzm(r.EkoEdIzm) + QLatin1Char(' ') +
                        r.RateNote;
    // Here the kind alone decides, unlike in rateText: kind 0 shows just the percentage even if
    // EKORate is positive. A kind outside 0 to 3 gives an empty text.
    switch (r.KindRate) {
    case 0:
        return Trim(p + QStringLiteral(" % ") + r.RateNote);
    case 1:
        return Trim(eko);
    case 2:
        return Trim(p + QStringLiteral(" %, но не менее ") + eko);
    case 3:
        return Trim(p + QStringLiteral(" % + ") + eko);
    default:
        return QString();
    }
}

QString GetSmallNameEdIzmFromArrEdIzm(const QString& Kod) {
    const TEdIzmRec* r = unitRow(Kod);
    return r ? r->SmallName : QString();
}

QString GetFullNameEdIzmFromArrEdIzm(const QString& Kod) {
    const TEdIzmRec* r = unitRow(Kod);
    return r ? r->FullName : QString();
}

TRegimTypeImExTr GetRegimTypeImExTr(const QString& RegimName, const QString& RegimNo) {
    // Equal arguments point at a caller that passed the whole code twice; it is reported and the
    // letters still decide.
    if ((!Trim(RegimName).isEmpty() || !Trim(RegimNo).isEmpty()) && RegimName == RegimNo)
        platform::ui::showMessage(
            QStringLiteral("Ошибка!\r\nВ GetRegimTypeImExTr() переданы одинаковые параметры!\r\n") +
            RegimName + QLatin1Char('/') + RegimNo);
    // These letters fit both directions, so the number decides: "ВД" with "40" is import, with
    // "10" export, and with any other number rtNotDef. "ИМ", "ЭК" and "ТР" decide by themselves,
    // whatever the number. Comparison is exact: "ИМ40" passed as both arguments brings up the
    // message and then ends as rtNotDef.
    static const QStringList dual = {QStringLiteral("ВД"), QStringLiteral("ПД"), QStringLiteral("НД"),
                                     QStringLiteral("ПЕ"), QStringLiteral("ПР")};
    if (RegimName == QStringLiteral("ИМ"))
        return rtImp;
    if (dual.contains(RegimName) && RegimNo == QLatin1String("40"))
        return rtImp;
    if (RegimName == QStringLiteral("ЭК"))
        return rtExp;
    if (dual.contains(RegimName) && RegimNo == QLatin1String("10"))
        return rtExp;
    if (RegimName == QStringLiteral("ТР"))
        return rtTr;
    return rtNotDef;
}

} // namespace CustFun
