#pragma once
// Pages that the goods card builds as text and shows in the main viewer. Such a page stands in
// the viewing history under its pseudo name; going back to it shows the text the card built
// last under that name. The names are those the card registers (foundation/GeneratedPageRegistry.h).

#include <QString>
#include <QStringList>

namespace UGlVar {

// The pseudo names of the generated pages, in exact letter case, as they were registered.
const QStringList& GeneratedPageNames();
// True exactly when s is one of the pseudo names (letter case counts).
bool IsStringSourceInsteadFile(const QString& s);
// The current text of a pseudo name's page; empty for any other name.
QString GetSpecificSourceString(const QString& s);
// Whether a shown name is an answer of the online register: the file name the goods card gives
// a fresh answer ("ReestrTC_" + time + ".htm") or the answer's pseudo name. Such a page comes
// from the network: it is shown, never navigated from.
bool IsRegisterAnswerPage(const QString& s);

} // namespace UGlVar
