#pragma once

// Web pages the program links to (the maker's pages, articles), opened in the user's browser.
// Where no browser is set up the user is told so, naming the page, instead of nothing happening.

#include <functional>
#include <QString>
#include <QUrl>

// Opens the page; when the desktop cannot, shows a message with its address. Returns whether
// the page was opened.
bool openWebPage(const QString& address);

// How pages are opened: the desktop's browser unless replaced. Tests replace it to see what
// would open and to play a desktop without a browser. Returns the opener it replaces; an empty
// one restores the desktop's.
using WebPageOpener = std::function<bool(const QUrl&)>;
WebPageOpener setWebPageOpener(WebPageOpener opener);
