#include "foundation/ui/LazyStandardIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QObject>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace {

// The icons a style has made so far, by picture: a child of the style, so that they go with it.
class MadeIcons : public QObject {
public:
    explicit MadeIcons(QStyle* style) : QObject(style) { setObjectName(Name); }
    static inline const QString Name = QStringLiteral("LazyStandardIcons");
    QHash<int, QIcon> icons;
};

QIcon sharedStandardIcon(QStyle* style, QStyle::StandardPixmap which) {
    auto* made =
        dynamic_cast<MadeIcons*>(style->findChild<QObject*>(MadeIcons::Name, Qt::FindDirectChildrenOnly));
    if (!made)
        made = new MadeIcons(style);
    auto icon = made->icons.find(which);
    if (icon == made->icons.end())
        icon = made->icons.insert(which, style->standardIcon(which));
    return *icon;
}

// Stands for the style's icon and asks the style for it when it is first drawn or measured. Every
// answer is the style icon's own engine's answer: sizes are passed to it as they come, in device
// pixels, and never scaled again on the way.
class LazyStandardIconEngine final : public QIconEngine {
public:
    LazyStandardIconEngine(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        return made().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Above one device pixel per pixel QIcon::actualSize would scale the size again: there the
        // engine's answer is the size of the picture it makes for it.
        if (!(qApp->devicePixelRatio() > 1.0))
            return made().actualSize(size, mode, state);
        return made().pixmap(size, 1.0, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return made().availableSizes(mode, state);
    }
    QString iconName() override { return made().name(); }
    // A standard picture is there to be shown: asking whether there is one makes none.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("LazyStandardIcon"); }
    QIconEngine* clone() const override { return new LazyStandardIconEngine(*this); }

private:
    const QIcon& made() {
        if (!made_)
            made_ = sharedStandardIcon(style_ ? style_.data() : QApplication::style(), which_);
        return *made_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> made_;
};

} // namespace

QIcon LazyStandardIcon(QStyle* style, QStyle::StandardPixmap which) {
    return QIcon(new LazyStandardIconEngine(style, which));
}
