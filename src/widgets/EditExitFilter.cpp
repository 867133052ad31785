/*
 * An event filter that calls a stored handler when focus moves from its control to another widget
 * of the same window. It only watches: it returns false for every event, so the control still
 * receives all of its focus events.
 */
#include "widgets/EditExitFilter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

void EditExitFilter::bind(QWidget* control, std::function<void()> onExit) {
    control->installEventFilter(new EditExitFilter(control, std::move(onExit)));
}

EditExitFilter::EditExitFilter(QWidget* control, std::function<void()> onExit)
    : QObject(control), onExit_(std::move(onExit)) {}

bool EditExitFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) {
        return false;
    }
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        return false;
    }
    // Qt names the new focus widget before it sends the focus-out, so this is where focus went.
    const QWidget* next = QApplication::focusWidget();
    const auto* control = static_cast<QWidget*>(watched);
    // A null focus widget, focus staying on the control, or focus landing in another window does
    // not count as an exit.
    if (next != nullptr && next != control && next->window() == control->window()) {
        onExit_();
    }
    return false;
}
