#pragma once
// Types shared by the legal-act engine: act tables as spans, the out-values of a check, the
// arguments a text builder receives, and the description of one check and text-builder pair.

#include "foundation/CustType.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "tables/TableRows.h"

#include <QString>
#include <span>
#include <vector>

namespace acts {

using TActTable = std::span<const tables::TDDMinMaxKodePrimRec>;
using TActFlagTable = std::span<const tables::TDDMinMaxKodePrimFlagRec>;

// What a table check leaves for its builder.
struct CheckOut {
    QString SubstCode;  // earlier-edition code through which the table matched, or empty
    QString SubstTnved; // name of that edition
    QString Prim;       // notes of the applying rows, each followed by ", "
    QString StartDate;  // SDate of the last applying row
    QString EndDate;    // EDate of the last applying row
    QString Flag;       // flag tables only
};

// Everything a text builder may be given. Most builders read only GoodKod, TypeRetInfo and Date,
// and add their finding (AddAct). A builder reads the date and adds to the list it is handed, never
// to the context's globals: the aggregator hands each run the session's date and a list of its own;
// a builder called on its own is handed the session's date, and its finding goes to the session's
// act list through its setter (SessionContext).
struct BuildContext {
    QString GoodKod;
    TDateTime Date = 0; // the calculation date
    CustType::TTypeGoodInfoString TypeRetInfo = CustType::gisNone;
    QString G1Name;          // direction letters of box 1 ("ИМ", "ЭК")
    QString TradeCountryKod; // trading country
    QString OrCountryKod;    // country of origin
    QString SendCountryKod;  // country of dispatch
    // The run's list a builder appends its finding to; null for a builder called on its own.
    std::vector<CustType::TTnvedCodeInfoRec>* Acts = nullptr;
    // The caller reads the list only: the builders' returned texts are not made (TextByForm).
    bool ListOnly = false;

    // Appends a finding to Acts, or to the session's act list when Acts is null
    // (CalcContext::AppendAct, which keeps the list for the sessions that live).
    void AddAct(CustType::TTnvedCodeInfoRec rec) const;
};

// The context of a builder called on its own, filled from the calculation session: its date; its
// finding is appended to the session's act list.
BuildContext SessionContext(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);

enum class MatcherKind {
    Fallback,     // the ordinary matcher with the substitution-chain fallback
    Exact,        // this code only
    Flag,         // flag tables
    First,        // strict first hit: the first row holding the code on the date, no chain
    UndatedFirst, // the first range of an undated list holding the code
    Codes,        // inline codes and ranges of the member
    Prefixes,     // inline prefixes of the member
    Own,          // a rule of the member's own, registered in code under the check's name
};

// A half-open window of dates given as "dd.mm.yyyy" texts; an empty bound is open.
struct DateWindow {
    QString From;   // first day inside
    QString Before; // first day outside
};

// The constant part of the record a builder appends.
struct RecordConst {
    CustType::TRegimTypeSet RegimTypeSet;
    CustType::TSpecialTypeSet SpecialTypeSet;
    CustType::TPayNoSet PayNoSet;
    QString DocType;
    QString DocNo;
    QString DocDate;
    QString DocTitle;
    QString MuNo;
    QString MuDate;
    QString DocBaseType;
    QString DocBaseNo;
    QString DocBaseDate;
    QString DocBaseTitle;
    QString DocRef;
    QString DocBaseRef;
    QString G44DocName;
    bool KodLeftEmpty = false; // the record does not carry the code asked about
};

// One piece of a finding's text.
enum class Slot {
    LeadIn,    // the member's LeadIn
    Subst,     // the substitution prefix with its trailing blank
    SubstTrim, // the same without the trailing blank
    Notes,     // "[" + notes + Closing, when the notes are not empty after trimming
    Prim,      // the notes as the matcher returned them
    StartDate, // StartDate of the matched row
    EndDate,   // EndDate of the matched row
    Flag,      // the sentence for the matched row's flag
    Text,      // the member's text (or the text of the variant in force)
    Literal,   // Value as it stands
    Const,     // the program constant Const points to, read when the text is built
};
struct LayoutItem {
    Slot Kind;
    QString Value;                  // Literal: the text
    const QString* Const = nullptr; // Const: the constant
};

// An inline code (Min == Max) or range of codes.
struct CodeRange {
    QString Min;
    QString Max;
};

// Codes tested before the match: a hit makes the check False.
struct Exclusion {
    std::span<const CodeRange> Codes;
    std::span<const QString> Prefixes;
    QString Table; // a dated table (rows holding the code on the date) or an undated list
    bool empty() const { return Codes.empty() && Prefixes.empty() && Table.isEmpty(); }
};

// How a flag becomes a sentence: a named routine, or a map with a sentence for every other flag.
struct FlagSentence {
    QString Flag;
    QString Sentence;
};
struct FlagText {
    QString Routine; // "GetStrFromFlag", "GetStrFromFlag_ArrPkm43_30012021", or empty
    std::span<const FlagSentence> Map;
    QString Other;
};

// A change of the record or text from a date on (and up to a date, when Window.Before is set).
// Every variant whose window holds the calculation date applies, in the order given: record,
// payments, text and layout of a later one replace those of an earlier one; the text is built
// after all of them, and then every TextAfter is appended in order.
struct RecordVariant {
    DateWindow Window;
    bool ReplacesRecord = false;
    RecordConst Record; // used when ReplacesRecord
    bool ReplacesPayNoSet = false;
    CustType::TPayNoSet PayNoSet; // used when ReplacesPayNoSet
    QString TextAfter;            // appended to the HTML text
    bool ReplacesText = false;
    QString Text; // used when ReplacesText
    bool ReplacesLayout = false;
    std::span<const LayoutItem> Layout; // used when ReplacesLayout
};

// One check and text-builder pair of the template.
struct MemberDescriptor {
    QString Builder; // spelled name of the builder
    QString Check;   // spelled name of its check; empty when NoCheck
    QString Table;   // qualified table name ("ArrImp.ArrPP3438_18122017"); empty for own rules
    MatcherKind Matcher = MatcherKind::Fallback;
    DateWindow CheckWindow;   // the check holds only inside it
    DateWindow BuilderWindow; // the builder answers only inside it
    QString LeadIn;           // "Товар "
    QString Closing;          // closes the notes: "]", "] ", "] попадает в " ...
    QString Text;             // the act's own pieces, joined
    RecordConst Record;
    std::span<const RecordVariant> Variants;
    std::span<const LayoutItem> Layout; // empty: lead-in, substitution prefix, notes, text
    bool NoCheck = false;               // the builder matches inline; no check is registered
    std::span<const CodeRange> Codes;   // the Codes matcher
    std::span<const QString> Prefixes;  // the Prefixes matcher
    Exclusion Exclude;
    FlagText Flags;
    bool Direct = false; // called by other subsystems through a typed entry point
};

// True when d lies inside the window (an unreadable bound counts as open).
bool InWindow(const DateWindow& w, TDateTime d);

} // namespace acts
