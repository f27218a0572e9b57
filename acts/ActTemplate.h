#pragma once
// The template every text builder follows: run the check on the calculation date; on a finding,
// build "Товар " + substitution prefix + [notes] + the act's pieces, put it into the asked form,
// and append one record to the context's list (BuildContext::Acts).

#include "acts/ActTypes.h"

#include <functional>

namespace acts {

// "(через код соответствия <b>" + grouped code + "</b> " + edition + ") ", or empty.
QString SubstPrefix(const CheckOut& out);

// The returned text for an HTML finding: empty for gisNone and gisGoodInfoTEdit, plain text for
// gisTextString, the HTML itself for gisHtmlString.
QString TextByForm(const QString& html, CustType::TTypeGoodInfoString form);
// The same for a builder's context: empty when its caller reads the list only (the records and
// their InfoStr are made as always).
QString TextByForm(const QString& html, const BuildContext& ctx);

// A record filled from the act's constants for the code asked about.
CustType::TTnvedCodeInfoRec MakeRecord(const RecordConst& rc, const QString& GoodKod);

// The finding's HTML text: the layout (the default one when empty) with the text given, over the
// check's out-values, and then the tail given (the texts that variants add after it).
QString BuildText(const MemberDescriptor& d, std::span<const LayoutItem> layout, const QString& text,
                  const CheckOut& out, const QString& tail = {});

using CheckCall = std::function<bool(TDateTime, const QString&, CheckOut&)>;
using Adjust =
    std::function<void(const BuildContext&, const CheckOut&, QString&, CustType::TTnvedCodeInfoRec&)>;

// Runs the template for one member. check is the member's check; adjust (may be empty) changes
// the text and record of a member that departs from the template.
QString RunTemplate(const MemberDescriptor& d, const BuildContext& ctx, const CheckCall& check,
                    const Adjust& adjust = {});

// The default check of a table member: inside its check window and outside its exclusion list,
// its matcher over its table (or its inline codes or prefixes).
bool RunTableCheck(const MemberDescriptor& d, TDateTime CDate, const QString& GoodKod, CheckOut& out);

// The template in two halves, for a caller that scans a member's table itself (the aggregator)
// and sets a member up only when its table holds the code. For a member without an exclusion list
// whose matcher reads a table (Fallback, Exact, Flag): false when its builder does not answer on
// the date or its check holds outside its window (RunTemplate then returns no text and appends
// nothing, reading no table); otherwise the table is noted as read, as its check notes it, and
// rows holds the rows its matcher reads.
struct MemberTableRows {
    TActTable Dated;
    TActFlagTable Flag;
    bool Read = false; // rows of a kind the matcher reads stand under the table's name
};
bool TableCheckReads(const MemberDescriptor& d, TDateTime date, MemberTableRows& rows);
// A descriptor the build generated: its windows and its table never change, so what
// TableCheckReads answers depends on the date and the table revision only. A descriptor of another
// origin (a test's own) may be changed in place.
bool GeneratedMember(const MemberDescriptor& d);
// What RunTemplate does after the member's check held with out: the finding's text in the asked
// form, its record appended to the context's list.
QString BuildFinding(const MemberDescriptor& d, const BuildContext& ctx, const CheckOut& out,
                     const Adjust& adjust = {});

} // namespace acts
