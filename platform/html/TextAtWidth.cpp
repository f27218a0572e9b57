#include "platform/html/TextAtWidth.h"

#include <QFont>
#include <QRawFont>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <unordered_map>

namespace platform::html {

namespace {

// A letter as a font lays it out: its advance, and the line it makes.
struct Letter {
    float advance = -1; // -1: not read
    float ascent = 0, descent = 0, leading = 0;
};

// The line that holds letters of both a and b.
Letter taller(const Letter& a, const Letter& b) {
    return {0, std::max(a.ascent, b.ascent), std::max(a.descent, b.descent), std::max(a.leading, b.leading)};
}

// A font, as read for TextLines: its letters, those it has from its own metrics, the others (which
// another font stands in for) as Qt lays each out alone.
class FontReading {
public:
    explicit FontReading(const QFont& font) : font_(font) {
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            return;
        own = {0, float(raw.ascent()), float(raw.descent()), float(raw.leading())};
        for (char32_t c = 0; c < latin1_.size(); ++c) {
            if (!raw.supportsCharacter(c))
                continue;
            const QList<QPointF> advances =
                raw.advancesForGlyphIndexes(raw.glyphIndexesForString(QString::fromUcs4(&c, 1)));
            if (advances.size() == 1)
                latin1_[c] = {float(std::max(0.0, advances[0].x())), own.ascent, own.descent, own.leading};
            widest = std::max(widest, double(latin1_[c].advance));
        }
        usable = true;
    }

    // Letter c, from the font's own metrics when it has it and c is one of the first 256; its advance
    // is -1 when it cannot be read.
    const Letter& letter(char32_t c) {
        if (c < latin1_.size() && latin1_[c].advance >= 0)
            return latin1_[c];
        if (auto known = others_.find(c); known != others_.end())
            return known->second;
        if (others_.size() >= kMostOthers)
            return unread_;
        QTextLayout alone(QString::fromUcs4(&c, 1), font_);
        alone.beginLayout();
        QTextLine line = alone.createLine();
        line.setLeadingIncluded(true);
        alone.endLayout();
        const Letter read{float(line.naturalTextWidth()), float(line.ascent()), float(line.descent()),
                          float(line.leading())};
        widest = std::max(widest, double(read.advance));
        return others_.emplace(c, read).first->second;
    }

    bool usable = false;
    Letter own; // the line of the font's own letters
    double widest = 0;

private:
    static constexpr size_t kMostOthers = 8192;
    QFont font_;
    std::array<Letter, 256> latin1_{};
    std::unordered_map<char32_t, Letter> others_;
    Letter unread_;
};

// A frame that floats narrows the paragraphs beside it.
bool floats(const QTextFrame* frame) {
    const auto children = frame->childFrames();
    return std::any_of(children.begin(), children.end(), [](const QTextFrame* child) {
        return child->frameFormat().position() != QTextFrameFormat::InFlow || floats(child);
    });
}

// Reads TextLines of a document's top-level paragraphs, the fonts of their character formats each
// read once (past 64, left unread).
class Reader {
public:
    explicit Reader(const QTextDocument& document) {
        const QTextFrameFormat page = document.rootFrame()->frameFormat();
        marginsPx_ =
            std::max(0.0, page.leftMargin() + page.rightMargin() + 2 * (page.padding() + page.border()));
        tabPx_ = std::max(80.0, document.defaultTextOption().tabStopDistance());
        indentPx_ = document.indentWidth();
    }

    TextLines of(const QTextBlock& block);

private:
    // The font of a fragment or a paragraph's own format.
    template <class Text> FontReading* reading(const Text& text) {
        const int index = text.charFormatIndex();
        if (auto known = formats_.find(index); known != formats_.end())
            return known->second;
        const QTextCharFormat format = text.charFormat();
        FontReading* font = nullptr;
        // Only letters as the font draws them: what moves or spaces them is left out.
        if (!format.isImageFormat() && format.verticalAlignment() == QTextCharFormat::AlignNormal &&
            !format.hasProperty(QTextFormat::FontLetterSpacing) &&
            !format.hasProperty(QTextFormat::FontWordSpacing) &&
            format.fontCapitalization() == QFont::MixedCase) {
            const QFont wanted = format.font();
            auto read = fonts_.find(wanted);
            if (read == fonts_.end() && fonts_.size() < 64)
                read = fonts_.emplace(wanted, std::make_unique<FontReading>(wanted)).first;
            if (read != fonts_.end() && read->second->usable)
                font = read->second.get();
        }
        return formats_.emplace(index, font).first->second;
    }

    struct Hash {
        size_t operator()(const QFont& font) const { return qHash(font); }
    };
    double tabPx_ = 0, marginsPx_ = 0, indentPx_ = 0;
    std::vector<float> advances_; // of the paragraph's letters, each at its first unit
    std::unordered_map<int, FontReading*> formats_;
    std::unordered_map<QFont, std::unique_ptr<FontReading>, Hash> fonts_;
};

TextLines Reader::of(const QTextBlock& block) {
    TextLines out;
    const QTextBlockFormat format = block.blockFormat();
    if (format.hasProperty(QTextFormat::TabPositions) ||
        format.lineHeightType() != QTextBlockFormat::SingleHeight)
        return out;
    out.unwrapped = format.nonBreakableLines();
    out.breaks = 1;
    Letter tallest;
    double widest = 0;
    // An empty paragraph, and an empty line between two line breaks, has the line of the
    // paragraph's own format's font.
    const QString whole = block.text();
    if (block.length() == 1 || whole.contains(QChar::LineSeparator)) {
        const FontReading* own = reading(block);
        if (!own)
            return out;
        tallest = own->own;
    }
    // The advances of a wrapped paragraph's letters, each at its first unit, for its runs.
    advances_.assign(size_t(whole.size()), 0);
    qsizetype start = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        FontReading* font = reading(fragment);
        if (!font)
            return out;
        tallest = taller(tallest, font->own);
        widest = std::max(widest, font->widest);
        const QStringView text = QStringView(whole).mid(start, fragment.length());
        for (qsizetype at = 0, next = 0; at < text.size(); at = next) {
            char32_t c = text[next++].unicode();
            if (QChar::isHighSurrogate(c) && next < text.size() && text[next].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), text[next++].unicode());
            if (c == QChar::LineSeparator) {
                ++out.breaks;
                continue;
            }
            const Letter& letter = font->letter(c);
            if (letter.advance < 0)
                return out;
            tallest = taller(tallest, letter);
            widest = std::max(widest, double(letter.advance));
            if (!out.unwrapped) {
                // As wide as it is, with room for kerning and for a bold the font engine makes.
                const double spared = (c == u'\t' ? tabPx_ : letter.advance) * 1.1 + 1;
                widest = std::max(widest, spared);
                out.advance += spared;
                advances_[size_t(start + at)] = float(spared);
            }
        }
        start += fragment.length();
    }
    out.known = true;
    out.line = std::ceil(tallest.ascent + tallest.descent + std::max(0.0f, tallest.leading)) + 1;
    out.around = std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin());
    if (out.unwrapped)
        return out;
    // The longest run the layout keeps whole, between two places its line breaker allows.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, whole);
    for (qsizetype from = 0, to = breaks.toNextBoundary(); to > from; from = to, to = breaks.toNextBoundary())
        out.longestWord =
            std::max(out.longestWord, std::accumulate(advances_.begin() + from, advances_.begin() + to, 0.0));
    out.narrower = marginsPx_ + std::max(0.0, format.leftMargin()) + std::max(0.0, format.rightMargin()) +
                   std::max(0, format.indent()) * indentPx_ + std::abs(format.textIndent()) + 2 * widest;
    if (const QTextList* list = block.textList())
        out.narrower += std::max(0, list->format().indent()) * indentPx_;
    return out;
}

} // namespace

double TextLines::most(double width) const {
    if (unwrapped)
        return around + breaks * line;
    const double room = width - narrower;
    if (room < 16)
        return HUGE_VAL;
    const double full =
        longestWord < room / 2 ? std::floor(advance / (room - longestWord)) : 2 * std::floor(advance / room);
    return around + (breaks + full) * line;
}

std::vector<TextLines> ReadTopLevelLines(const QTextDocument& document) {
    const QTextFrame* root = document.rootFrame();
    if (floats(root) ||
        (document.defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators))
        return {};
    Reader reader(document);
    std::vector<TextLines> lines;
    for (auto it = root->begin(); !it.atEnd(); ++it)
        lines.push_back(it.currentFrame() ? TextLines() : reader.of(it.currentBlock()));
    return lines;
}

} // namespace platform::html
