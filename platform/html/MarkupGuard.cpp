#include "platform/html/MarkupGuard.h"

#include "platform/html/HtmlPieces.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace platform::html {

namespace {

bool isEmptyElement(const QString& name) {
    static const QStringList names = {
        QStringLiteral("br"),    QStringLiteral("hr"),    QStringLiteral("img"),
        QStringLiteral("meta"),  QStringLiteral("link"),  QStringLiteral("input"),
        QStringLiteral("base"),  QStringLiteral("col"),   QStringLiteral("area"),
        QStringLiteral("param"), QStringLiteral("embed"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"),   QStringLiteral("basefont"),
    };
    return names.contains(name);
}

// Elements that lay out as blocks; every other element, known or not, runs inline in the text.
bool isBlock(const QString& name) {
    static const QStringList names = {
        QStringLiteral("html"),       QStringLiteral("body"),    QStringLiteral("div"),
        QStringLiteral("p"),          QStringLiteral("h1"),      QStringLiteral("h2"),
        QStringLiteral("h3"),         QStringLiteral("h4"),      QStringLiteral("h5"),
        QStringLiteral("h6"),         QStringLiteral("ul"),      QStringLiteral("ol"),
        QStringLiteral("li"),         QStringLiteral("dl"),      QStringLiteral("dt"),
        QStringLiteral("dd"),         QStringLiteral("table"),   QStringLiteral("tr"),
        QStringLiteral("td"),         QStringLiteral("th"),      QStringLiteral("thead"),
        QStringLiteral("tbody"),      QStringLiteral("tfoot"),   QStringLiteral("caption"),
        QStringLiteral("blockquote"), QStringLiteral("pre"),     QStringLiteral("center"),
        QStringLiteral("address"),    QStringLiteral("hr"),      QStringLiteral("form"),
        QStringLiteral("dir"),        QStringLiteral("menu"),    QStringLiteral("fieldset"),
        QStringLiteral("section"),    QStringLiteral("article"), QStringLiteral("header"),
        QStringLiteral("footer"),     QStringLiteral("nav"),     QStringLiteral("aside"),
        QStringLiteral("main"),       QStringLiteral("figure"),  QStringLiteral("select"),
    };
    return names.contains(name);
}

// The elements of a kind that a new item of a list ends: a list item ends the open list item, a
// term or definition the open term or definition.
bool endsItem(const QString& item, const QString& open) {
    if (item == u"li")
        return open == u"li";
    return (item == u"dt" || item == u"dd") && (open == u"dt" || open == u"dd");
}

// The open elements of a document and the tables among them.
class Nesting {
public:
    // How a new list item finds the open one it ends.
    enum class Items {
        // As browsers do: the nearest open item, past the text-level elements and the divisions
        // and paragraphs it holds, but never out of a list or table of its own.
        Nearest,
        // As the viewer's parser does: only an item that is the innermost open element.
        Innermost,
    };

    explicit Nesting(Items items) : items_(items) {}

    qsizetype depth() const { return qsizetype(open_.size()); }
    int tables() const { return tables_; }

    void start(const QString& name) {
        if (name == u"p") {
            // A new paragraph ends the open one with the text-level elements left open in it.
            qsizetype k = depth() - 1;
            while (k >= 0 && !isBlock(open_[size_t(k)]))
                --k;
            if (k >= 0 && open_[size_t(k)] == u"p")
                popTo(k);
        } else if (name == u"li" || name == u"dt" || name == u"dd") {
            for (qsizetype k = depth() - 1; k >= 0; --k) {
                const QString& o = open_[size_t(k)];
                if (endsItem(name, o) && (name == o || items_ == Items::Nearest)) {
                    popTo(k);
                    break;
                }
                if (items_ == Items::Innermost || (isBlock(o) && o != u"div" && o != u"p" && o != u"address"))
                    break;
            }
        } else if (name == u"option" && !open_.empty() && open_.back() == name) {
            pop();
        }
        const QStringList places = placesOf(name);
        if (!places.isEmpty()) {
            // A table part goes into the nearest element that may hold it, when there is one.
            for (qsizetype k = depth() - 1; k >= 0; --k)
                if (places.contains(open_[size_t(k)])) {
                    popTo(k + 1);
                    break;
                }
        }
        open_.push_back(name);
        ++openByName_[name];
        if (name == u"table")
            ++tables_;
    }

    // A closing tag closes its element and what was left open inside it; one without an open
    // element is ignored. The open elements are counted by name, so a closing tag that matches
    // none costs one look-up however deep the nesting; the levels passed to find a match are
    // closed with it. Returns the levels a parser that looks for the match from the innermost
    // element outwards passes: the whole depth when nothing matches.
    qsizetype close(const QString& name) {
        if (openByName_.value(name) == 0)
            return depth();
        for (qsizetype k = depth() - 1; k >= 0; --k)
            if (open_[size_t(k)] == name) {
                const qsizetype passed = depth() - k;
                popTo(k);
                return passed;
            }
        return depth(); // not reached: the count says the element is open
    }

private:
    static QStringList placesOf(const QString& name);

    void pop() {
        if (open_.back() == u"table")
            --tables_;
        --openByName_[open_.back()];
        open_.pop_back();
    }
    void popTo(qsizetype size) {
        while (depth() > size)
            pop();
    }

    Items items_;
    std::vector<QString> open_;
    QHash<QString, qsizetype> openByName_;
    int tables_ = 0;
};

// The elements a table or definition-list part belongs in; empty for one that may stand anywhere.
QStringList Nesting::placesOf(const QString& name) {
    if (name == u"td" || name == u"th")
        return {QStringLiteral("tr")};
    if (name == u"tr")
        return {QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"),
                QStringLiteral("tfoot")};
    if (name == u"thead" || name == u"tbody" || name == u"tfoot" || name == u"caption")
        return {QStringLiteral("table")};
    if (name == u"dt")
        return {QStringLiteral("dl")};
    if (name == u"dd")
        return {QStringLiteral("dt"), QStringLiteral("dl")};
    return {};
}

struct Entity {
    const char16_t* name;
    char16_t value;
};

// Character references the viewer resolves most often; others are kept as written.
constexpr Entity kEntities[] = {
    {u"nbsp", u'\u00A0'},  {u"lt", u'<'},         {u"gt", u'>'},          {u"amp", u'&'},
    {u"quot", u'"'},       {u"apos", u'\''},      {u"laquo", u'\u00AB'},  {u"raquo", u'\u00BB'},
    {u"mdash", u'\u2014'}, {u"ndash", u'\u2013'}, {u"hellip", u'\u2026'}, {u"copy", u'\u00A9'},
    {u"reg", u'\u00AE'},   {u"sect", u'\u00A7'},  {u"deg", u'\u00B0'},    {u"bull", u'\u2022'},
    {u"ldquo", u'\u201C'}, {u"rdquo", u'\u201D'}, {u"bdquo", u'\u201E'},  {u"lsquo", u'\u2018'},
    {u"rsquo", u'\u2019'}, {u"times", u'\u00D7'}, {u"shy", u'\u00AD'},    {u"trade", u'\u2122'},
};

// Appends text with its character references resolved and its blanks run together.
void appendText(QString& out, QStringView text, bool& blankPending) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text[i];
        if (c == u'&') {
            // A reference is at most 12 characters from "&" to ";": the search for ";" goes no
            // further, so a text of many "&" is read in time proportional to its length.
            const qsizetype semi =
                text.sliced(i + 1, std::min<qsizetype>(12, n - i - 1)).indexOf(u';') + i + 1;
            if (semi > i + 1) {
                const QStringView ref = text.sliced(i + 1, semi - i - 1);
                bool found = false;
                char32_t code = 0;
                if (ref.startsWith(u'#')) {
                    bool ok = false;
                    const bool hex = ref.size() > 1 && (ref[1] == u'x' || ref[1] == u'X');
                    code = ref.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
                    found = ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
                } else {
                    for (const Entity& e : kEntities)
                        if (ref == QStringView(e.name)) {
                            code = e.value;
                            found = true;
                            break;
                        }
                }
                if (found) {
                    if (blankPending) {
                        out += u' ';
                        blankPending = false;
                    }
                    out += QString::fromUcs4(&code, 1);
                    i = semi;
                    continue;
                }
            }
        }
        if (c.isSpace() && c != u'\u00A0') {
            blankPending = !out.isEmpty() && !out.endsWith(u'\n');
            continue;
        }
        if (blankPending) {
            out += u' ';
            blankPending = false;
        }
        out += c;
    }
}

bool breaksLine(const QString& name) {
    static const QStringList names = {
        QStringLiteral("p"),      QStringLiteral("br"),         QStringLiteral("div"),
        QStringLiteral("tr"),     QStringLiteral("li"),         QStringLiteral("h1"),
        QStringLiteral("h2"),     QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"),     QStringLiteral("h6"),         QStringLiteral("table"),
        QStringLiteral("ul"),     QStringLiteral("ol"),         QStringLiteral("dl"),
        QStringLiteral("dt"),     QStringLiteral("dd"),         QStringLiteral("pre"),
        QStringLiteral("hr"),     QStringLiteral("blockquote"), QStringLiteral("title"),
        QStringLiteral("center"),
    };
    return names.contains(name);
}

} // namespace

MarkupLimit ExceededMarkupLimit(QStringView html, int maxElementDepth, int maxTableDepth, int maxViewerDepth,
                                qsizetype maxViewerCloseLevels) {
    // Neither count grows past its limit, so each step below costs at most the limit, and a
    // closing tag that matches nothing costs one look-up.
    Nesting document(Nesting::Items::Nearest);
    Nesting viewer(Nesting::Items::Innermost);
    qsizetype viewerCloseLevels = 0;
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind != Piece::Kind::Tag)
            continue;
        if (p.closing) {
            document.close(p.name);
            viewerCloseLevels += viewer.close(p.name);
            if (viewerCloseLevels > maxViewerCloseLevels)
                return MarkupLimit::ClosingTags;
            continue;
        }
        if (p.selfClosing || isEmptyElement(p.name))
            continue;
        document.start(p.name);
        viewer.start(p.name);
        if (document.depth() > maxElementDepth)
            return MarkupLimit::ElementDepth;
        if (document.tables() > maxTableDepth)
            return MarkupLimit::TableDepth;
        if (viewer.depth() > maxViewerDepth)
            return MarkupLimit::ViewerDepth;
    }
    return MarkupLimit::None;
}

QString MarkupFreeText(QStringView html) {
    QString out;
    out.reserve(html.size() / 2);
    bool blankPending = false;
    auto lineBreak = [&] {
        blankPending = false;
        if (!out.isEmpty() && !out.endsWith(u'\n'))
            out += u'\n';
    };
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        switch (p.kind) {
        case Piece::Kind::Text:
            appendText(out, p.text, blankPending);
            break;
        case Piece::Kind::Tag:
            if (breaksLine(p.name))
                lineBreak();
            else if (p.name == u"td" || p.name == u"th")
                blankPending = !out.isEmpty() && !out.endsWith(u'\n');
            break;
        case Piece::Kind::Skipped:
        case Piece::Kind::End:
            break;
        }
    }
    while (out.endsWith(u'\n'))
        out.chop(1);
    return out;
}

QString MarkupTooDeepNotice(MarkupLimit limit) {
    const QString shown = QStringLiteral("Документ показан как простой текст: ");
    switch (limit) {
    case MarkupLimit::None:
        break;
    case MarkupLimit::ElementDepth:
        return shown +
               QStringLiteral("его разметка вложена глубже, чем допускает просмотр (более %1 уровней).")
                   .arg(kMaxElementDepth);
    case MarkupLimit::TableDepth:
        return shown + QStringLiteral("в нём более %1 вложенных друг в друга таблиц.").arg(kMaxTableDepth);
    case MarkupLimit::ViewerDepth:
        return shown +
               QStringLiteral("его незакрытые элементы (пункты списков, шрифты и т. п.) вложены друг в "
                              "друга глубже, чем допускает просмотр (более %1 уровней).")
                   .arg(kMaxViewerDepth);
    case MarkupLimit::ClosingTags:
        return shown + QStringLiteral("в его разметке слишком много закрывающих тегов без пары при глубокой "
                                      "вложенности элементов: просмотр разбирал бы их слишком долго.");
    }
    return {};
}

} // namespace platform::html
