#pragma once
// Text and goods-code routines shared by every part of the program. Positions count from 1.

#include <QString>
#include <QStringList>

#include <initializer_list>

class TStringList;

namespace ptStrFun {

// The line break of the program's texts.
inline const QString lb = QStringLiteral("\r\n");
// Characters removed from user text before it becomes a file name.
inline const QStringList ArrBadFileNameSymbol = {QStringLiteral("."),  QStringLiteral(","),
                                                 QStringLiteral("\\"), QStringLiteral("/"),
                                                 QStringLiteral("\""), QStringLiteral("+")};

// True when every character is a digit 0..9 (also for an empty text).
bool IsOnlyDigitsInString(const QString& s);
// The digits 0..9 of s in their order.
QString LeaveOnlyDigitsInString(const QString& s);
// True when c occurs inside some element of arr; an empty c never does.
bool IsCharInArrayOfChar(const QString& c, const QStringList& arr);
// s without one trailing backslash.
QString DelSlash(const QString& s);
// s with a backslash appended unless it ends with one ("" gives "\").
QString AddSlash(const QString& s);
// True when the name part of some name=value line equals name, both compared in upper case.
bool FindNameInStringList(const TStringList& list, const QString& name);
// s trimmed, then every space (code 32) removed; tabs and other blanks stay.
QString DeleteSpace(const QString& s);
// Every occurrence of the one-character text c replaced by r; empty when c is not one character.
QString ReplaceChar(const QString& s, const QString& c, const QString& r);
// Every CR and LF removed.
QString DeleteChr1310(const QString& s);
// Every CR and every LF replaced by one space each.
QString ReplaceChr1310BySpace(const QString& s);
// Every CR removed, then every LF replaced by r.
QString ReplaceChr1310BySymbol(const QString& s, const QString& r);
// Every "/" replaced by a backslash.
QString ReDirectRightSlash(const QString& s);
// s without the characters of ArrBadFileNameSymbol.
QString DeleteBadFileNameSymbol(const QString& s);
// The text between the first k1 and the first k2 after it; empty when either is missing.
QString GetSubStringBetweenKeyWords(const QString& s, const QString& k1, const QString& k2);
// s1 + d + s2, the delimiter left out when s1 or s2 is empty.
QString AddS1RazdS2(const QString& s1, const QString& d, const QString& s2);
// The same text put in s1 in place: s1 grows at its end and is never copied whole, so a text
// built from many pieces this way takes time in proportion to its length.
void AppendS1RazdS2(QString& s1, const QString& d, const QString& s2);
// l + s + r when s is not empty after trimming, else empty; s itself is kept as it is.
QString AddedBrasketsIfStringNotEmpty(const QString& s, const QString& l, const QString& r);
// A goods code for display: "8703231981" -> "8703 23 198 1".
QString FormatTNVEDKod(const QString& code);
// Cuts line at the separators into the fields in order; the last field takes the rest of the line,
// further separators included. With fewer separators the text after the last one fills the next
// field and the fields after it are left as they are.
void CutIntoFields(const QString& line, const QString& sep, std::initializer_list<QString*> fields);

} // namespace ptStrFun
