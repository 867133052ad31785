#include "widgets/ElidedButton.h"

#include <algorithm>
#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Room the style keeps free between the caption and the button's frame, beyond its contents
// rectangle, so the "…" never touches the frame.
constexpr int CaptionMargin = 2;

} // namespace

void ElidedButton::setHint(const QString& hint) {
    hint_ = hint;
    setToolTip(toolTipText());
}

int ElidedButton::captionWidth() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return std::max(0, contents.width() - 2 * CaptionMargin);
}

QString ElidedButton::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, captionWidth(), Qt::TextShowMnemonic);
}

QString ElidedButton::toolTipText() const {
    if (text().isEmpty())
        return hint_;
    if (hint_.isEmpty())
        return text();
    return text() + QLatin1Char('\n') + hint_;
}

void ElidedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButton, option);
}

bool ElidedButton::event(QEvent* event) {
    // The caption changes without a notice to the button (setText is not virtual), so the
    // tooltip is brought up to date when it is asked for.
    if (event->type() == QEvent::ToolTip)
        setToolTip(toolTipText());
    return QPushButton::event(event);
}
