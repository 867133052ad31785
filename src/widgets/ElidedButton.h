#pragma once

#include <QPushButton>
#include <QString>

// A push button for captions the user chooses (preset names): a caption too long for the button
// is cut at its end with "…" instead of losing both ends to the centred clip, and the tooltip
// shows the whole caption above the button's own hint. text() stays the whole caption.
class ElidedButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The hint shown below the caption in the tooltip.
    void setHint(const QString& hint);
    QString hint() const { return hint_; }

    // The caption as the button paints it.
    QString shownText() const;
    // The tooltip: the whole caption, then the hint on its own line.
    QString toolTipText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int captionWidth() const;

    QString hint_;
};
