#include "platform/html/MarkupGuard.h"

#include "platform/html/HtmlPieces.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform::html {

namespace {

// The element names the check knows something of, of those CanonicalPage keeps (it leaves out every
// other element, which the viewer never sees). A check reads many tags of few names: each name is
// looked up once per tag and the check goes on with its number, so that what the check asks of an
// element (is it a block, where does it belong) is a look-up in a table, and the open elements are
// numbers rather than strings.
enum Name : int {
    // Blocks.
    Html,
    Body,
    Div,
    P,
    H1,
    H2,
    H3,
    H4,
    H5,
    H6,
    Ul,
    Ol,
    Li,
    Dl,
    Dt,
    Dd,
    Table,
    Tr,
    Td,
    Th,
    Thead,
    Tbody,
    Tfoot,
    Caption,
    Blockquote,
    Pre,
    Center,
    Address,
    Hr,
    // Empty elements (but <hr>, a block).
    Br,
    Img,
    Meta,
    KnownNames // the first number of a name the check does not know
};

constexpr const char16_t* kNames[KnownNames] = {
    u"html",       u"body", u"div",    u"p",       u"h1",    u"h2",    u"h3",    u"h4",
    u"h5",         u"h6",   u"ul",     u"ol",      u"li",    u"dl",    u"dt",    u"dd",
    u"table",      u"tr",   u"td",     u"th",      u"thead", u"tbody", u"tfoot", u"caption",
    u"blockquote", u"pre",  u"center", u"address", u"hr",    u"br",    u"img",   u"meta",
};

// Numbers the names of one text's tags: the known names as above, the others from KnownNames on.
class Names {
public:
    Names() {
        ids_.reserve(2 * KnownNames);
        for (int i = 0; i < KnownNames; ++i)
            ids_.insert(QString::fromUtf16(kNames[i]), i);
    }
    int id(const QString& name) {
        const auto it = ids_.constFind(name);
        if (it != ids_.constEnd())
            return *it;
        const int id = int(ids_.size());
        ids_.insert(name, id);
        return id;
    }

private:
    QHash<QString, int> ids_;
};

bool isEmptyElement(int name) {
    return name >= Hr && name <= Meta;
}

// Elements that lay out as blocks; every other element, known or not, runs inline in the text.
bool isBlock(int name) {
    return name <= Hr;
}

// The elements of a kind that a new item of a list ends: a list item ends the open list item, a
// term or definition the open term or definition.
bool endsItem(int item, int open) {
    if (item == Li)
        return open == Li;
    return (item == Dt || item == Dd) && (open == Dt || open == Dd);
}

// Whether a table or definition-list part belongs in an element place; false for an element that
// may stand anywhere. hasPlaces tells the parts from the others.
bool hasPlaces(int name) {
    switch (name) {
    case Td:
    case Th:
    case Tr:
    case Thead:
    case Tbody:
    case Tfoot:
    case Caption:
    case Dt:
    case Dd:
        return true;
    default:
        return false;
    }
}
bool belongsIn(int name, int place) {
    switch (name) {
    case Td:
    case Th:
        return place == Tr;
    case Tr:
        return place == Table || place == Thead || place == Tbody || place == Tfoot;
    case Thead:
    case Tbody:
    case Tfoot:
    case Caption:
        return place == Table;
    case Dt:
        return place == Dl;
    case Dd:
        return place == Dt || place == Dl;
    default:
        return false;
    }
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

    void start(int name) {
        if (name == P) {
            // A new paragraph ends the open one with the text-level elements left open in it.
            qsizetype k = depth() - 1;
            while (k >= 0 && !isBlock(open_[size_t(k)]))
                --k;
            if (k >= 0 && open_[size_t(k)] == P)
                popTo(k);
        } else if (name == Li || name == Dt || name == Dd) {
            for (qsizetype k = depth() - 1; k >= 0; --k) {
                const int o = open_[size_t(k)];
                if (endsItem(name, o) && (name == o || items_ == Items::Nearest)) {
                    popTo(k);
                    break;
                }
                if (items_ == Items::Innermost || (isBlock(o) && o != Div && o != P && o != Address))
                    break;
            }
        }
        if (hasPlaces(name)) {
            // A table part goes into the nearest element that may hold it, when there is one.
            for (qsizetype k = depth() - 1; k >= 0; --k)
                if (belongsIn(name, open_[size_t(k)])) {
                    popTo(k + 1);
                    break;
                }
        }
        open_.push_back(name);
        if (size_t(name) >= openByName_.size())
            openByName_.resize(size_t(name) + 1);
        ++openByName_[size_t(name)];
        if (name == Table)
            ++tables_;
    }

    // A closing tag closes its element and what was left open inside it; one without an open
    // element is ignored. The open elements are counted by name, so a closing tag that matches
    // none costs one look-up however deep the nesting; the levels passed to find a match are
    // closed with it. Returns the levels a parser that looks for the match from the innermost
    // element outwards passes: the whole depth when nothing matches.
    qsizetype close(int name) {
        if (size_t(name) >= openByName_.size() || openByName_[size_t(name)] == 0)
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
    void pop() {
        if (open_.back() == Table)
            --tables_;
        --openByName_[size_t(open_.back())];
        open_.pop_back();
    }
    void popTo(qsizetype size) {
        while (depth() > size)
            pop();
    }

    Items items_;
    std::vector<int> open_;
    std::vector<qsizetype> openByName_; // by name number
    int tables_ = 0;
};

// Appends text with its character references resolved and its blanks run together.
void appendText(QString& out, QStringView text, bool& blankPending) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text[i];
        const std::optional<Reference> reference = c == u'&' ? ReadReference(text, i) : std::nullopt;
        if (reference) {
            if (blankPending) {
                out += u' ';
                blankPending = false;
            }
            out += QString::fromUcs4(&reference->c, 1);
            i = reference->end - 1;
            continue;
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

bool breaksLine(QStringView name) {
    static constexpr QStringView names[] = {
        u"p",     u"br", u"div", u"tr", u"li", u"h1", u"h2",  u"h3", u"h4",         u"h5",    u"h6",
        u"table", u"ul", u"ol",  u"dl", u"dt", u"dd", u"pre", u"hr", u"blockquote", u"title", u"center"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

} // namespace

MarkupLimit ExceededMarkupLimit(QStringView html, int maxElementDepth, int maxTableDepth, int maxViewerDepth,
                                qsizetype maxViewerCloseLevels) {
    // Neither count grows past its limit, so each step below costs at most the limit, and a
    // closing tag that matches nothing costs one look-up.
    Nesting document(Nesting::Items::Nearest);
    Nesting viewer(Nesting::Items::Innermost);
    qsizetype viewerCloseLevels = 0;
    Names names;
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind != Piece::Kind::Tag)
            continue;
        const int name = names.id(p.name);
        if (p.closing) {
            document.close(name);
            viewerCloseLevels += viewer.close(name);
            if (viewerCloseLevels > maxViewerCloseLevels)
                return MarkupLimit::ClosingTags;
            continue;
        }
        if (p.selfClosing || isEmptyElement(name))
            continue;
        document.start(name);
        viewer.start(name);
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
