/*
 * Works on HTML as plain text, by searching and cutting, without parsing the document. The
 * plain-text routines all end in removeTags followed by a trim, and differ in what they replace
 * beforehand. The title search uses the same path for its second choice, a centred heading. The
 * remaining routines split link targets at "#" and the path separators, and add a code-page tag to
 * a page's head.
 */
#include "foundation/ptHtmlFun.h"

#include "foundation/SysUtils.h"
#include "foundation/ptStrFun.h"

namespace ptHtmlFun {

namespace {

// Everything outside tags, "<" to the next ">", except a ">" that closes no tag. The runs between
// tags are appended whole, so a long page costs one pass.
QString removeTags(const QString& s) {
    QString out;
    out.reserve(s.size());
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    // runStart marks the first character not yet copied or dropped. For "a<b>c>d" the runs "a",
    // "c" and "d" are appended, giving "acd": the first ">" ends the tag, the second only ends a
    // run. A "<" inside a tag has no effect.
    qsizetype runStart = 0;
    bool inside = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (inside) {
            if (c == u'>') {
                inside = false;
                runStart = i + 1;
            }
        } else if (c == u'<' || c == u'>') {
            out.append(p + runStart, i - runStart);
            inside = c == u'<';
            runStart = i + 1;
        }
    }
    if (!inside)
        out.append(p + runStart, n - runStart);
    return out;
}

const QString kNoTitle = QStringLiteral("Документ без заголовка");

} // namespace

QString DeleteHtmlTegsFromString(const QString& s) {
    return SysUtils::Trim(removeTags(s));
}

QString DeleteHtmlFromString(const QString& s) {
    QString t = s;
    // Removed, not turned into a blank: "a&nbsp;b" gives "ab".
    t.remove(QStringLiteral("&nbsp;"), Qt::CaseInsensitive);
    return DeleteHtmlTegsFromString(t);
}

QString KordoHtmlToText(const QString& s) {
    QString t = s;
    // Has to come before the tag removal, which would drop the line breaks. Other spellings such
    // as "<br/>" are not matched and vanish as tags.
    t.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    return DeleteHtmlTegsFromString(t);
}

QString SpaceToHtmlSpace(const QString& s) {
    return SysUtils::Trim(s).isEmpty() ? QStringLiteral("&nbsp;") : s;
}

QString GetTitleFromDocSource(const QString& source) {
    const QString head = source.left(1000);
    const int pTitle = SysUtils::Pos(QStringLiteral("title"), head);
    const int pEnd = SysUtils::Pos(QStringLiteral("/title"), head);
    if (pTitle > 0 && pEnd > 0) {
        // From 6 characters after "title" to 2 characters before "/title": the content of
        // "<title>...</title>".
        const int from = pTitle + 6;
        // Positions count from 1. In "<title>Abc</title>" they are 2 and 12, so from is 8, to is
        // 10 and three characters are copied.
        const int to = pEnd - 2;
        return SysUtils::Copy(head, from, to - from + 1);
    }
    const QString lower = SysUtils::LowerCase(head);
    const int pCenter = SysUtils::Pos(QStringLiteral("<center>"), lower);
    const int pCenterEnd = SysUtils::Pos(QStringLiteral("</center>"), lower);
    if (pCenter > 0 && pCenterEnd > 0) {
        const int from = pCenter + 7; // the ">" of "<center>"
        // Copied from the lower-case text, so this title comes back in small letters. For
        // "<center>hi</center>" the copy is ">hi", and removeTags drops the lone ">".
        QString t = SysUtils::Copy(lower, from, pCenterEnd - from);
        // With CR dropped and LF made a blank, a CR LF pair leaves a single blank between words.
        t.remove(u'\r');
        t.replace(u'\n', u' ');
        return DeleteHtmlFromString(t);
    }
    return kNoTitle;
}

QString GetPrevEditText(const QString& source, const QString& key) {
    return ptStrFun::GetSubStringBetweenKeyWords(source, SKomment + key, EKomment);
}

QString GetFileNameFromHotSpotHref(const QString& href) {
    const qsizetype p = href.indexOf(u'#');
    return p < 0 ? href : href.left(p);
}

TRefType GetKindOfRef(const QString& href) {
    // "b.htm" and an empty href give rfFile, "#a" gives rfDoc and "b.htm#a" gives rfFileDoc.
    if (!href.contains(u'#'))
        return rfFile;
    return href.startsWith(u'#') ? rfDoc : rfFileDoc;
}

QString GetFileNameFromURL(const QString& url) {
    // A separator that is absent gives -1, and mid(0) keeps the text. "docs\sub/a.htm#p" shrinks
    // to "sub/a.htm#p", "a.htm#p" and then "a.htm".
    QString t = url.mid(url.lastIndexOf(u'\\') + 1);
    t = t.mid(t.lastIndexOf(u'/') + 1);
    const qsizetype hash = t.indexOf(u'#');
    return hash < 0 ? t : t.left(hash);
}

QString InsertMyKordoToWordMetaToString(const QString& html) {
    // The inserted tag contains this name itself, so a second call leaves the text alone.
    if (html.contains(QStringLiteral("windows-1251")))
        return html;
    // Only these exact spellings match; a head tag with attributes, or none at all, returns the
    // text unchanged.
    for (const QString& tag :
         {QStringLiteral("<head>"), QStringLiteral("<HEAD>"), QStringLiteral("<Head>")}) {
        const qsizetype p = html.indexOf(tag);
        if (p >= 0) {
            const qsizetype end = p + tag.size();
            return html.left(end) + QStringLiteral("\r\n    ") + KordoWin1251MetaTeg +
                   QStringLiteral("\r\n") + html.mid(end);
        }
    }
    return html;
}

} // namespace ptHtmlFun
