#include "platform/html/MarkupGuard.h"

#include "platform/html/HtmlPieces.h"
#include "platform/html/TagKinds.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::html {

namespace {

// The tags are numbered as in kTags (TagKinds.h), any other name after them.
constexpr int Div = TagIndex(u"div"), P = TagIndex(u"p"), Li = TagIndex(u"li"), Dl = TagIndex(u"dl"),
              Table = TagIndex(u"table"), Tr = TagIndex(u"tr"), Td = TagIndex(u"td"), Th = TagIndex(u"th"),
              Thead = TagIndex(u"thead"), Tbody = TagIndex(u"tbody"), Tfoot = TagIndex(u"tfoot"),
              Dt = TagIndex(u"dt"), Dd = TagIndex(u"dd"), Address = TagIndex(u"address");

unsigned kindsOf(int name) {
    return name < kTagCount ? kTags[name].kinds : 0;
}

// Elements that lay out as blocks; every other element, known or not, runs inline in the text.
bool isBlock(int name) {
    return (kindsOf(name) & kBlockTag) != 0;
}

// Whether name belongs in a place of its own: a table's part, a term or a definition.
bool isPlaced(int name) {
    return (kindsOf(name) & kTablePartTag) || name == Dt || name == Dd;
}

// Whether a part (isPlaced) belongs in an element place.
bool belongsIn(int name, int place) {
    if (name == Td || name == Th)
        return place == Tr;
    if (name == Tr)
        return place == Table || place == Thead || place == Tbody || place == Tfoot;
    if (name == Dt || name == Dd)
        return place == Dl || (name == Dd && place == Dt);
    return place == Table; // thead, tbody, tfoot, caption
}

class Nesting {
public:
    // How a new list item finds the open one it ends: as browsers do, the nearest open item past
    // the text-level elements, divisions and paragraphs but never out of a list or table of its
    // own; as the viewer's parser does, only an innermost one.
    enum class Items { Nearest, Innermost };

    explicit Nesting(Items items) : items_(items) {}

    qsizetype depth() const { return qsizetype(open_.size()); }

    void start(int name) {
        if (kindsOf(name) & kEndsParagraphTag) {
            const auto block = std::find_if(open_.rbegin(), open_.rend(), isBlock);
            if (block != open_.rend() && (kindsOf(*block) & kEndsParagraphTag))
                popTo(open_.rend() - block - 1);
        } else if (name == Li || name == Dt || name == Dd) {
            for (qsizetype k = depth() - 1; k >= 0; --k) {
                const int o = open_[size_t(k)];
                // A list item ends a list item, a term or definition a term or definition.
                const bool ends = name == Li ? o == Li : (o == Dt || o == Dd);
                if (ends && (name == o || items_ == Items::Nearest)) {
                    popTo(k);
                    break;
                }
                if (items_ == Items::Innermost || (isBlock(o) && o != Div && o != P && o != Address))
                    break;
            }
        }
        if (isPlaced(name)) {
            const auto place =
                std::find_if(open_.rbegin(), open_.rend(), [&](int o) { return belongsIn(name, o); });
            if (place != open_.rend())
                popTo(open_.rend() - place);
        }
        open_.push_back(name);
        openByName_.resize(std::max(openByName_.size(), size_t(name) + 1));
        ++openByName_[size_t(name)];
    }

    // Closes the element and what was left open inside it (counted by name: a tag that matches none
    // costs one look-up). Returns the levels a parser looking from the innermost out passes.
    qsizetype close(int name) {
        if (size_t(name) >= openByName_.size() || openByName_[size_t(name)] == 0)
            return depth();
        // The count says the element is open.
        const qsizetype passed = std::find(open_.rbegin(), open_.rend(), name) - open_.rbegin() + 1;
        popTo(depth() - passed);
        return passed;
    }

private:
    void popTo(qsizetype size) {
        for (; depth() > size; open_.pop_back())
            --openByName_[size_t(open_.back())];
    }

    Items items_;
    std::vector<int> open_;
    std::vector<qsizetype> openByName_; // by name number
};

} // namespace

MarkupLimit ExceededMarkupLimit(QStringView html, int maxElementDepth, int maxViewerDepth,
                                qsizetype maxViewerCloseLevels) {
    // Neither count grows past its limit, so each step below costs at most the limit.
    Nesting document(Nesting::Items::Nearest);
    Nesting viewer(Nesting::Items::Innermost);
    qsizetype viewerCloseLevels = 0;
    // The tags' names numbered: the kept ones as in kTags, the others from kTagCount on.
    QHash<QString, int> ids;
    ids.reserve(2 * kTagCount);
    for (int i = 0; i < kTagCount; ++i)
        ids.insert(QString::fromUtf16(kTags[i].name.data(), qsizetype(kTags[i].name.size())), i);
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind != Piece::Kind::Tag)
            continue;
        const auto known = ids.constFind(p.name);
        const int name = known != ids.constEnd() ? *known : *ids.insert(p.name, int(ids.size()));
        if (p.closing) {
            document.close(name);
            viewerCloseLevels += viewer.close(name);
            if (viewerCloseLevels > maxViewerCloseLevels)
                return MarkupLimit::ClosingTags;
            continue;
        }
        if (p.selfClosing || (kindsOf(name) & kVoidTag)) // an empty element
            continue;
        document.start(name);
        viewer.start(name);
        if (document.depth() > maxElementDepth)
            return MarkupLimit::ElementDepth;
        if (viewer.depth() > maxViewerDepth)
            return MarkupLimit::ViewerDepth;
    }
    return MarkupLimit::None;
}

QString MarkupFreeText(QStringView html) {
    QString out;
    out.reserve(html.size() / 2);
    bool blankPending = false;
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        for (qsizetype i = 0; i < p.text.size(); ++i) { // a text's characters; a tag has none
            const QChar c = p.text[i];
            const std::optional<Reference> reference = c == u'&' ? ReadReference(p.text, i) : std::nullopt;
            if (!reference && c.isSpace() && c != u'\u00A0') {
                blankPending = !out.isEmpty() && !out.endsWith(u'\n');
                continue;
            }
            if (std::exchange(blankPending, false))
                out += u' ';
            if (reference) {
                out += QString::fromUcs4(&reference->c, 1);
                i = reference->end - 1;
            } else {
                out += c;
            }
        }
        // A cell's text goes on after a blank; that of any other block, of a line break or of the
        // head's elements on a line of its own.
        if (p.kind == Piece::Kind::Tag && (p.name == u"td" || p.name == u"th")) {
            blankPending = !out.isEmpty() && !out.endsWith(u'\n');
        } else if (p.kind == Piece::Kind::Tag && IsTag(p.name, kBlockTag | kLineBreakTag | kHeadTag)) {
            blankPending = false;
            if (!out.isEmpty() && !out.endsWith(u'\n'))
                out += u'\n';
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
