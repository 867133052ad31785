#pragma once

// The program's help: HTML pages beside the program, one page per topic number, in the folder
// named after the help file of the language in use (help/QLM_de/, help/QLM_en/ with the same
// topic numbers), opened in the user's browser. The windows
// name the topic they belong to by number: F1 in the generator window opens topic 1, the output
// settings' Help button topic 2, and so on.

#include <functional>
#include <QString>
#include <QUrl>
#include <vector>

// The topic numbers the windows open.
enum HelpTopic : int {
    HelpGeneratorWindow = 1,
    HelpOutputSettings = 2,
    HelpScripts = 4,
    HelpFileMenu = 5,
    HelpPresetsMenu = 6,
    HelpIntroduction = 10,
};

// Every topic number that has a page, in menu order.
const std::vector<int>& helpTopicNumbers();

// The page file of a topic ("topic1.html"), or an empty string for a number without a page.
QString helpPageFileName(int topic);

// The folder of the installed pages: the program's folder + "/help/QLM_de/" (or QLM_en in the
// English interface).
QString installedHelpFolder();

// The pages of one help folder. The program uses the installed folder and the desktop's
// browser; tests give a folder of their own and record what would be opened.
class HelpTopics {
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit HelpTopics(QString folder = installedHelpFolder(), UrlOpener opener = {});

    const QString& folder() const { return folder_; }
    // The page's path, empty for an unknown topic; the file need not exist.
    QString pagePath(int topic) const;
    // The page as a file URL, empty for an unknown topic; the file need not exist.
    QUrl pageUrl(int topic) const;
    // Opens the page in the browser, silently. False for an unknown topic, a missing page, or
    // when the desktop could not open it.
    bool open(int topic) const;
    // What F1 and the Help buttons do: opens the page, and when that fails tells the user which
    // page is missing or could not be opened instead of doing nothing. Returns whether the page
    // was opened.
    bool show(int topic) const;

private:
    QString folder_;
    UrlOpener opener_;
};

// The installed page of a topic as a file URL (empty for an unknown topic).
QUrl helpPageUrl(int topic);

// HelpTopics().show(topic): opens the installed page of a topic; false, after a message to the
// user, when the topic is unknown or its page is missing or cannot be opened.
bool openHelpTopic(int topic);
