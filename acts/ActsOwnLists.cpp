// Members whose checks scan an undated code list of their own, or compare the code with a few
// fixed codes, inside a period given by the member's check window. These checks use no
// substitution chain and return no notes.

#include "acts/ActMemberNames.h"
#include "acts/Acts1995_2014.h"

#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/ActTemplate.h"

namespace acts {

namespace {

// Returns the first row whose inclusive text range holds the code, or null when none does. Where
// ranges overlap, the order of the rows decides. The pointer refers to a row of the list itself,
// so it must not be kept after the rows are replaced.
template <class Row> const Row* firstRange(std::span<const Row> list, const QString& code) {
    for (const Row& r : list)
        if (r.MinKod <= code && code <= r.MaxKod)
            return &r;
    return nullptr;
}

// Finds the descriptor that carries a member's window and text pieces. An unknown builder name
// yields one shared default descriptor, so callers can read the fields without a null test.
const MemberDescriptor& member(const QString& builder) {
    static const MemberDescriptor none;
    const MemberDescriptor* d = Registry::instance().member(builder);
    return d ? *d : none;
}

// The member's period (its check window) holds the date and the first range of the list holds
// the code.
bool listCheck(const QString& builder, const UndatedListName& list, TDateTime date, const QString& code) {
    // The period is tested first; outside it the list is not even fetched. The row found serves
    // only as a yes or no.
    return InWindow(member(builder).CheckWindow, date) && firstRange(UndatedList(list), code);
}

// The same over the ranges of a dated table whose own row dates are not read.
bool rangesCheck(const QString& builder, const DatedTableName& table, TDateTime date, const QString& code) {
    if (!InWindow(member(builder).CheckWindow, date))
        return false;
    // A dated table has another row type than the undated lists, so it is scanned here directly.
    // Only the member's window limits the date.
    for (const auto& r : DatedTable(table))
        if (r.MinKod <= code && code <= r.MaxKod)
            return true;
    return false;
}

// Compares the whole code, not a prefix: with "1101001100" in the list, "11010011" gives false. As
// in the list checks, the period comes from the builder's descriptor.
bool codeCheck(const QString& builder, TDateTime date, const QString& code,
               std::initializer_list<const char*> codes) {
    if (!InWindow(member(builder).CheckWindow, date))
        return false;
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// Builds the whole answer for the export norm: it asks the check for the norm, sets it between the
// descriptor's lead-in and text, adds one record to the context and returns the text in the
// requested form. When the check fails it returns an empty string and adds no record.
QString normaExport(const BuildContext& ctx) {
    const MemberDescriptor& d = member(acts::builders::StrForCheckNormaExportFizFaceValutaGoods);
    QString norm;
    if (!SotFun::CheckMU731_18051999(ctx.GoodKod, ctx.Date, norm))
        return {};
    const QString html = d.LeadIn + norm + d.Text;
    CustType::TTnvedCodeInfoRec rec = MakeRecord(d.Record, ctx.GoodKod);
    rec.InfoStr = html;
    // The record is moved away here, which is why the text is kept in its own variable for the
    // return below.
    ctx.AddAct(std::move(rec));
    return TextByForm(html, ctx);
}

} // namespace

std::span<const tables::TMinMaxKodeRec> UndatedList(const UndatedListName& list) {
    return TableRows(list);
}

std::span<const tables::TMinMaxKodePrimRec> UndatedNoteList(const UndatedNoteListName& list) {
    return TableRows(list);
}

void ReplaceUndatedList(const UndatedListName& list, std::span<const CustType::TMinMaxKodeRec> rows) {
    ReplaceRecords(list, rows);
}

void ReplaceUndatedNoteList(const UndatedNoteListName& list,
                            std::span<const CustType::TMinMaxKodePrimRec> rows) {
    ReplaceRecords(list, rows);
}

// Ties each check name to its list or codes. The builder name passed along selects the descriptor
// whose window applies, so a check and its builder must be paired correctly; a wrong pair would
// test the code in another member's period.
void RegisterActsOwnLists(Registry& r) {
    r.addCheck(acts::checks::CheckIsPKM216_26092008, [](TDateTime d, const QString& code, CheckOut&) {
        return listCheck(acts::builders::StrForCheckIsPKM216_26092008, tables::ArrImp::ArrPKM216_26092008, d,
                         code);
    });
    // Three full codes are accepted, not the whole heading 1101.
    r.addCheck(acts::checks::CheckMuka, [](TDateTime d, const QString& code, CheckOut&) {
        return codeCheck(acts::builders::StrForCheckMuka, d, code,
                         {"1101001100", "1101001500", "1101009000"});
    });
    r.addCheck(acts::checks::CheckPkm212_23072009, [](TDateTime d, const QString& code, CheckOut&) {
        return listCheck(acts::builders::StrForCheckPkm212_23072009, tables::ArrImp::ArrPkm212_23072009, d,
                         code);
    });
    r.addCheck(acts::checks::CheckPkm236_20082009_4, [](TDateTime d, const QString& code, CheckOut&) {
        return listCheck(acts::builders::StrForCheckPkm236_20082009_4, tables::ArrImp::ArrPkm236_20082009_4,
                         d, code);
    });
    r.addCheck(acts::checks::CheckPkm250_26082009, [](TDateTime d, const QString& code, CheckOut&) {
        return listCheck(acts::builders::StrForCheckPkm250_26082009, tables::ArrImp::ArrPkm250_26082009, d,
                         code);
    });
    // This list is a dated table, so it goes through rangesCheck and its row dates play no part.
    r.addCheck(acts::checks::CheckPkm290_02112009, [](TDateTime d, const QString& code, CheckOut&) {
        return rangesCheck(acts::builders::StrForCheckPkm290_02112009, tables::ArrImp::ArrPkm290_02112009, d,
                           code);
    });
    r.addCheck(acts::checks::CheckLegitimSumForBirga, [](TDateTime d, const QString& code, CheckOut&) {
        return listCheck(acts::builders::StrForCheckLegitimSumForBirga,
                         tables::CustConst::ArrLegitimSumForBirga, d, code);
    });
    // Registered as a builder and not as a check, because the norm found must be placed inside the
    // text.
    r.addBuilder(acts::builders::StrForCheckNormaExportFizFaceValutaGoods, normaExport);
    r.addCheck(acts::checks::CheckImportUzAgroMashServis20062007,
               [](TDateTime d, const QString& code, CheckOut&) {
                   return listCheck(acts::builders::StrForCheckImportUzAgroMashServis20062007,
                                    tables::ArrImp::ArrImportUzAgroMashServis20062007, d, code);
               });
    r.addCheck(acts::checks::CheckPKM24_17022010, [](TDateTime d, const QString& code, CheckOut&) {
        return listCheck(acts::builders::StrForCheckPKM24_17022010, tables::ArrImp::ArrPkm24_17022010, d,
                         code);
    });
    r.addCheck(acts::checks::CheckPP1306_23032010, [](TDateTime d, const QString& code, CheckOut&) {
        return listCheck(acts::builders::StrForCheckPP1306_23032010, tables::ArrOther::ArrPP1306_23032010, d,
                         code);
    });
    r.addCheck(acts::checks::CheckPKM213_15051998, [](TDateTime d, const QString& code, CheckOut&) {
        if (!InWindow(member(acts::builders::StrForCheckPKM213_15051998).CheckWindow, d))
            return false;
        // The whole heading 2207 as a text range, plus one single code of 2208. "2207200000" lies
        // between the bounds and passes; "2208901100" is above the upper bound, differs from the
        // single code and fails.
        return (QStringLiteral("2207") <= code && code <= QStringLiteral("2207999999")) ||
               code == QStringLiteral("2208909100");
    });
    r.addCheck(acts::checks::CheckIsPKM50_01032013, [](TDateTime d, const QString& code, CheckOut&) {
        return codeCheck(acts::builders::StrForCheckIsPKM50_01032013, d, code, {"9013200000"});
    });
    // The builder's name does not follow the pattern of its neighbours: it has no "CheckIs" part.
    r.addCheck(acts::checks::CheckIsPKM61_01032013, [](TDateTime d, const QString& code, CheckOut&) {
        return codeCheck(acts::builders::StrForPKM61_01032013, d, code, {"1211908500", "1302120000"});
    });
    r.addCheck(acts::checks::CheckIsPKM94_08052008, [](TDateTime d, const QString& code, CheckOut&) {
        return listCheck(acts::builders::StrForCheckIsPKM94_08052008, tables::ArrImp::ArrPKM94_08052008, d,
                         code);
    });
    // The registry passes the date first, CheckLaborGTK takes the code first, so the arguments are
    // swapped here. The period is fixed inside that function, not in a descriptor.
    r.addCheck(acts::checks::CheckLaborGTK,
               [](TDateTime d, const QString& code, CheckOut&) { return SotFun::CheckLaborGTK(code, d); });
}

} // namespace acts

namespace SotFun {

// Uses the helpers member and firstRange from the unnamed namespace above, so it has to stay in
// the same source file as they do.
bool CheckMU731_18051999(const QString& GoodKod, TDateTime aDate, QString& NormaVivoza) {
    // Reads the same descriptor as normaExport, so the period of the check and the text pieces
    // come from one place.
    if (!acts::InWindow(acts::member(acts::builders::StrForCheckNormaExportFizFaceValutaGoods).CheckWindow,
                        aDate))
        return false;
    const tables::TMinMaxKodePrimRec* r =
        acts::firstRange(acts::UndatedNoteList(tables::ArrExp::ArrMU731_18051999), GoodKod);
    if (!r)
        return false;
    // The norm is stored in the row's note field. It is written only on a match; on both false
    // exits the caller's string stays as it was.
    NormaVivoza = r->Prim.toString();
    return true;
}

bool CheckLaborGTK(const QString& GoodKod, TDateTime aDate) {
    // The final date is tested first, so the choice below only has to separate two periods:
    // 28.10.2014 takes the first list, 29.10.2014 and 16.05.2016 take the second, and 17.05.2016
    // never gets that far.
    if (aDate >= SysUtils::EncodeDate(2016, 5, 17))
        return false;
    const acts::UndatedListName& list = aDate >= SysUtils::EncodeDate(2014, 10, 29)
                                            ? tables::ArrImpEx::ArrLaborGTK2
                                            : tables::ArrImpEx::ArrLaborGTK;
    return acts::firstRange(acts::UndatedList(list), GoodKod) != nullptr;
}

} // namespace SotFun
