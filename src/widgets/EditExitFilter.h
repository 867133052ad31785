#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs an "exit" handler when the keyboard focus leaves a control for another control of the
// same window. A focus loss caused by the window losing activation or by a pop-up is not an
// exit: otherwise a message box opened from the handler would run the handler again.
class EditExitFilter : public QObject {
    Q_OBJECT
public:
    // Watches control until it is destroyed; the filter is a child of the control.
    static void bind(QWidget* control, std::function<void()> onExit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditExitFilter(QWidget* control, std::function<void()> onExit);
    std::function<void()> onExit_;
};
