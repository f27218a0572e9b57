#pragma once
// State of the nomenclature dictionary: the edition date its queries use, the text of that date
// for its label, where the base date comes from, and the SQL of its searches.

#include "foundation/SysUtils.h"

#include <QString>

#include <functional>
#include <optional>

namespace TNVED {

// The edition date the queries use, and its text.
extern TDateTime SearchDate;
extern QString SearchDateStr;

// The text of the calculation-date field of the calculator while that window exists, nothing
// otherwise. The calculator installs it; until then the base date is today.
using TBaseDateProvider = std::function<std::optional<QString>()>;
void SetBaseDateProvider(TBaseDateProvider provider);

// The base date: the provider's text, trimmed and read as a date (today when empty or no date);
// today without a provider or when it gives nothing.
TDateTime BaseDate();

// Sets SearchDate and SearchDateStr to the edition in force on the base date.
void SetSearchDateFromBaseDate();

// The label text for the edition.
QString EditionLabel();

// How the search field searches: by code (item 0) or by name (item 1).
enum TSearchBy { sbKod = 0, sbName = 1 };

// The search statement for a text: all codes of the edition for a blank text, else codes or
// names beginning with the pattern (parameters SDate and LikeValue).
QString SearchSql(const QString& text, int searchBy);
// The pattern: the trimmed text followed by "%".
QString SearchPattern(const QString& text);

void ResetForTests();

} // namespace TNVED
