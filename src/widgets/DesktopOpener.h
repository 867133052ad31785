#pragma once

// Opens a page or a file the desktop's way, and finds out when nothing opened it.
//
// On a Linux desktop without a portal, Qt hands the address to xdg-open and reports success as
// soon as xdg-open has started, also when xdg-open then finds no browser or viewer and gives up
// ("no method available"): the user clicks and nothing happens. Here xdg-open is started and
// watched instead; its failure (any exit status but 0) calls `failed` later from the event
// loop. Elsewhere, and where there is no xdg-open, Qt's own answer counts at once.

#include <QUrl>

#include <functional>

// Whether the address was handed over; false when it could not be (then `failed` is not
// called).
bool openOnDesktop(const QUrl& url, std::function<void()> failed);
