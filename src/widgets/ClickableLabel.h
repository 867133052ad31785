#pragma once

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPalette>

#include <functional>

// Clickable labels: blue and underlined under the mouse, back to plain when it leaves; a click
// runs the label's action.
class ClickableLabel : public QObject {
public:
    ClickableLabel(QLabel* label, std::function<void()> onClick)
        : QObject(label), label_(label), onClick_(std::move(onClick)) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Enter:
            setHovered(true);
            break;
        case QEvent::Leave:
            setHovered(false);
            break;
        case QEvent::MouseButtonRelease:
            if (onClick_) {
                onClick_();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void setHovered(bool hovered) {
        QFont font = label_->font();
        font.setUnderline(hovered);
        label_->setFont(font);
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, hovered ? QColor(Qt::blue) : QColor(Qt::black));
        label_->setPalette(palette);
    }

    QLabel* label_;
    std::function<void()> onClick_;
};
