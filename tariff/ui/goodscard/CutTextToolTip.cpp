/*
 * Gives a line field a hint with its whole text for as long as that text is wider than the field.
 * An event filter owned by the field asks IsTextCut() at each hint request, so later changes of
 * text, font or width need no second call.
 */
#include "tariff/ui/goodscard/CutTextToolTip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace KordoTariff {

namespace {

// QLineEdit's own gap between its contents rectangle and the text.
constexpr int TextGap = 2;

class CutTextFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (event->type() != QEvent::ToolTip || !field || !IsTextCut(field))
            return QObject::eventFilter(watched, event);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), field->text(), field);
        return true;
    }
};

} // namespace

bool IsTextCut(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    // With a contents rectangle 100 wide and no text margins, 96 is left: a text 96 wide fits, one
    // 97 wide is cut.
    const int room = contents.width() - margins.left() - margins.right() - 2 * TextGap;
    return field->fontMetrics().horizontalAdvance(field->displayText()) > room;
}

void ShowCutTextAsToolTip(QLineEdit* field) {
    auto* filter = new CutTextFilter(field);
    field->installEventFilter(filter);
}

} // namespace KordoTariff
