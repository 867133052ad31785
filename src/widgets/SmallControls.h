#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <initializer_list>

class QLineEdit;
class QToolButton;

// Creates a control of type W with its program name, built-in caption and place in parent.
template <typename W>
W* makeControl(QWidget* parent, const QString& name, const QString& caption, QRect place) {
    auto* control = new W(parent);
    control->setObjectName(name);
    if constexpr (requires { control->setTitle(caption); }) {
        control->setTitle(caption);
    } else if constexpr (requires { control->setText(caption); }) {
        control->setText(caption);
    }
    control->setGeometry(place);
    return control;
}

void showAll(std::initializer_list<QWidget*> controls, bool visible);
void enableAll(std::initializer_list<QWidget*> controls, bool enabled);

// Sets the colour a control writes its text in (list text, group caption, button caption); a
// disabled control keeps the style's disabled colour.
void setFontColour(QWidget* control, const QColor& colour);

// The status light: a filled circle in one colour.
class StatusLight : public QWidget {
    Q_OBJECT
public:
    explicit StatusLight(QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{128, 0, 0};
};

// Up and down arrows that step a whole number shown in a partner edit, within a range. A step
// starts from the number the edit shows (rounded and brought into the range), so typing and
// stepping work on the same value.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* partner, int minimum, int maximum, QWidget* parent = nullptr);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void step(int delta);

private:
    QLineEdit* partner_;
    int minimum_;
    int maximum_;
    QToolButton* up_;
    QToolButton* down_;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
