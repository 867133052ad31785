#pragma once

// The program's help: HTML pages beside the program, help/<help file's base name>/<topic>.html,
// one page per topic number, opened in the user's browser.

#include <QString>

// The page of a topic (it may not exist).
QString helpTopicPath(int topic);

// Opens the page of a topic; a page that is not installed gets a message naming it.
void openHelpTopic(int topic);
