#pragma once
// Types shared by the legal-act engine: act tables as spans, the out-values of a check, the
// arguments a text builder receives, and the description of one check and text-builder pair.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>
#include <span>

namespace acts {

using TActTable = std::span<const CustType::TDDMinMaxKodePrimRec>;
using TActFlagTable = std::span<const CustType::TDDMinMaxKodePrimFlagRec>;

// What a table check leaves for its builder.
struct CheckOut {
    QString SubstCode;  // earlier-edition code through which the table matched, or empty
    QString SubstTnved; // name of that edition
    QString Prim;       // notes of the applying rows, each followed by ", "
    QString StartDate;  // SDate of the last applying row
    QString EndDate;    // EDate of the last applying row
    QString Flag;       // flag tables only
};

// Everything a text builder may be given. Most builders read only GoodKod and TypeRetInfo.
struct BuildContext {
    QString GoodKod;
    CustType::TTypeGoodInfoString TypeRetInfo = CustType::gisNone;
    QString G1Name;          // direction letters of box 1 ("ИМ", "ЭК")
    QString TradeCountryKod; // trading country
    QString OrCountryKod;    // country of origin
    QString SendCountryKod;  // country of dispatch
};

enum class MatcherKind {
    Fallback, // the ordinary matcher with the substitution-chain fallback
    Exact,    // this code only
    Flag,     // flag tables
    Own,      // a rule of the member's own, registered in code under the check's name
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

// A change of the record or text from a date on (and up to a date, when Window.Before is set).
// Every variant whose window holds the calculation date applies, in the order given.
struct RecordVariant {
    DateWindow Window;
    bool ReplacesRecord = false;
    RecordConst Record; // used when ReplacesRecord
    bool ReplacesPayNoSet = false;
    CustType::TPayNoSet PayNoSet; // used when ReplacesPayNoSet
    QString TextAfter;            // appended to the HTML text
};

// One check and text-builder pair of the template.
struct MemberDescriptor {
    QString Builder; // spelled name of the builder
    QString Check;   // spelled name of its check
    QString Table;   // qualified table name ("ArrImp.ArrPP3438_18122017"); empty for own rules
    MatcherKind Matcher = MatcherKind::Fallback;
    DateWindow CheckWindow;   // the check holds only inside it
    DateWindow BuilderWindow; // the builder answers only inside it
    QString LeadIn;           // "Товар "
    QString Closing;          // closes the notes: "]", "] ", "] попадает в " ...
    QString Text;             // the act's own pieces, joined
    RecordConst Record;
    std::span<const RecordVariant> Variants;
};

// True when d lies inside the window (an unreadable bound counts as open).
bool InWindow(const DateWindow& w, TDateTime d);

} // namespace acts
