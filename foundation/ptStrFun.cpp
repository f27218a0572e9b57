/*
 * Text helpers for file names, paths, goods codes and delimited text. They keep no state between
 * calls, and apart from AppendS1RazdS2 and CutIntoFields, which write into the caller's strings,
 * they leave their arguments unchanged.
 */
#include "foundation/ptStrFun.h"

#include "foundation/SysUtils.h"
#include "foundation/TStringList.h"

#include <algorithm>

namespace ptStrFun {

namespace {
// QChar::isDigit would also accept the decimal digits of other scripts; this test admits ASCII
// ones alone.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

bool IsOnlyDigitsInString(const QString& s) {
    for (QChar c : s)
        if (!isDigit(c))
            return false;
    return true;
}

QString LeaveOnlyDigitsInString(const QString& s) {
    QString out;
    for (QChar c : s)
        if (isDigit(c))
            out += c;
    return out;
}

bool IsCharInArrayOfChar(const QString& c, const QStringList& arr) {
    // QString::contains finds an empty text in every string, so without this check an empty c
    // would match the first element.
    if (c.isEmpty())
        return false;
    for (const QString& item : arr)
        if (item.contains(c))
            return true;
    return false;
}

QString DelSlash(const QString& s) {
    return s.endsWith(u'\\') ? s.left(s.size() - 1) : s;
}

QString AddSlash(const QString& s) {
    return s.endsWith(u'\\') ? s : s + u'\\';
}

bool FindNameInStringList(const TStringList& list, const QString& name) {
    // Only name=value lines have a name part; a line without "=" never matches.
    const QString wanted = SysUtils::UpperCase(name);
    for (int i = 0; i < list.Count(); ++i)
        if (list[i].contains(u'=') && SysUtils::UpperCase(list.Names(i)) == wanted)
            return true;
    return false;
}

QString DeleteSpace(const QString& s) {
    QString out = SysUtils::Trim(s);
    out.remove(u' ');
    return out;
}

QString ReplaceChar(const QString& s, const QString& c, const QString& r) {
    // This also guards c.at(0) below, which needs a character to exist.
    if (c.size() != 1)
        return {};
    QString out = s;
    out.replace(c.at(0), r);
    return out;
}

QString DeleteChr1310(const QString& s) {
    QString out = s;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

QString ReplaceChr1310BySpace(const QString& s) {
    QString out = s;
    // A CR LF pair becomes two spaces, so the length and all positions stay as in s.
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

QString ReplaceChr1310BySymbol(const QString& s, const QString& r) {
    QString out = s;
    // With CR gone first, a CR LF pair yields r once; a lone CR leaves nothing behind.
    out.remove(u'\r');
    out.replace(u'\n', r);
    return out;
}

QString ReDirectRightSlash(const QString& s) {
    QString out = s;
    out.replace(u'/', u'\\');
    return out;
}

QString DeleteBadFileNameSymbol(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!ArrBadFileNameSymbol.contains(QString(c)))
            out += c;
    return out;
}

QString GetSubStringBetweenKeyWords(const QString& s, const QString& k1, const QString& k2) {
    // indexOf finds an empty key right where it starts looking, so empty keys are turned away
    // before they can match.
    if (k1.isEmpty() || k2.isEmpty())
        return {};
    const qsizetype p1 = s.indexOf(k1);
    if (p1 < 0)
        return {};
    const qsizetype from = p1 + k1.size();
    // The search starts behind k1, so equal keys work: "a#b#c" with "#" twice gives "b".
    const qsizetype p2 = s.indexOf(k2, from);
    if (p2 < 0)
        return {};
    return s.mid(from, p2 - from);
}

QString AddS1RazdS2(const QString& s1, const QString& d, const QString& s2) {
    if (s1.isEmpty() || s2.isEmpty())
        return s1 + s2;
    return s1 + d + s2;
}

void AppendS1RazdS2(QString& s1, const QString& d, const QString& s2) {
    if (s2.isEmpty())
        return;
    // The delimiter goes only between two pieces: appending "a", "" and "b" with "," to an empty
    // s1 leaves "a,b".
    if (!s1.isEmpty())
        s1 += d;
    s1 += s2;
}

QString AddedBrasketsIfStringNotEmpty(const QString& s, const QString& l, const QString& r) {
    // Empty after trimming: every character is one that Trim strips (code 32 or below).
    if (std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() <= 32; }))
        return {};
    QString out;
    out.reserve(l.size() + s.size() + r.size());
    out += l;
    out += s;
    out += r;
    return out;
}

// Groups of 4, 2, 3 and 1 characters start at positions 1, 5, 7 and 10. A short code ends with its
// last started group: "870323" gives "8703 23". Characters after the tenth are dropped.
QString FormatTNVEDKod(const QString& code) {
    using SysUtils::Copy;
    using SysUtils::Trim;
    QString out = Trim(Copy(code, 1, 4));
    if (code.size() > 4)
        out += u' ' + Trim(Copy(code, 5, 2));
    if (code.size() > 6)
        out += u' ' + Trim(Copy(code, 7, 3));
    if (code.size() > 9)
        out += u' ' + Trim(Copy(code, 10, 1));
    return out;
}

void CutIntoFields(const QString& line, const QString& sep, std::initializer_list<QString*> fields) {
    qsizetype from = 0;
    std::size_t n = 0;
    for (QString* field : fields) {
        // The last field gets -1 without a search and so takes the whole rest: "a;b;c" cut at ";"
        // into two fields gives "a" and "b;c".
        const qsizetype p = ++n == fields.size() ? -1 : line.indexOf(sep, from);
        if (p < 0) {
            *field = line.mid(from);
            return;
        }
        *field = line.mid(from, p - from);
        from = p + sep.size();
    }
}

} // namespace ptStrFun
