/*
 * Small helpers for Qt widgets: they show, enable or colour the text of several controls at once,
 * paint a round status light, and step a whole number in a partner line edit with arrow buttons.
 * UpDown keeps no value of its own; each step reads the edit's text, clamps it into the range and
 * writes the result back.
 */
#include "widgets/SmallControls.h"

#include "synthesis/Numbers.h"
#include "widgets/LocaleNumbers.h"

#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

void showAll(std::initializer_list<QWidget*> controls, bool visible) {
    for (QWidget* control : controls) {
        control->setVisible(visible);
    }
}

void enableAll(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls) {
        control->setEnabled(enabled);
    }
}

void setFontColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
    }
    control->setPalette(palette);
}

StatusLight::StatusLight(QWidget* parent) : QWidget(parent) {}

void StatusLight::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void StatusLight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour_);
    // Making the circle two pixels smaller than the shorter side keeps the one-pixel outline
    // inside the widget; a 20x14 widget gets a 12-pixel circle at (4, 1).
    const int side = std::min(width(), height()) - 2;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}

UpDown::UpDown(QLineEdit* partner, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), partner_(partner), minimum_(minimum), maximum_(maximum),
      up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        // NoFocus leaves keyboard focus in the partner edit, and auto-repeat turns a held button
        // into repeated steps.
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::step(int delta) {
    const auto shown = readUserNumber(partner_->text());
    // Empty or unreadable text starts from the minimum. With range 0..10, text 12.6 rounds to 13
    // and clamps to 10, so up stays at 10 and down gives 9.
    const int position = std::clamp(quelmar::Round(shown.value_or(minimum_)), minimum_, maximum_);
    const int next = std::clamp(position + delta, minimum_, maximum_);
    partner_->setText(QString::number(next));
}

void UpDown::resizeEvent(QResizeEvent*) {
    // An odd height splits unevenly with no gap: a height of 21 gives 10 above and 11 below.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
