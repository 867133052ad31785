// The help pages as the build installs them beside the program, and the opener that the windows'
// F1 and Help buttons use.
#include "support/ScopedLanguage.h"
#include "support/ScriptedDialogService.h"
#include "widgets/HelpTopics.h"
#include "widgets/WebPages.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <set>
#include <vector>

namespace {

// The pages of one language: "QLM_de" or "QLM_en".
QString pagesFolder(const char* book = "QLM_de") {
    // Pages are looked up relative to the running test binary, so the tests check what the build
    // installed beside it.
    return QCoreApplication::applicationDirPath() + "/help/" + book;
}

// One page read as XML: the pages are written as well-formed HTML, so an unclosed or misnested
// element is a parse error here, not a page the browser silently repairs.
struct ParsedPage {
    // When error is set, parsing stopped early and the other fields are partial or empty; every
    // caller checks it first.
    QString error;
    QString lang;
    QString charset;
    QString title;
    // Raw attribute values in document order, fragments included, which lets the German and
    // English lists be compared element by element.
    QStringList links; // every href and src, as written
    QSet<QString> ids;
    // Each <script> element, each attribute whose name starts with "on", and each javascript: link
    // found; an empty list means the page runs no script.
    QStringList scriptFindings;
};

ParsedPage parsePage(const QString& path) {
    ParsedPage page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = "cannot open " + path;
        return page;
    }
    const QByteArray bytes = file.readAll();
    // Decoding through QStringDecoder and checking hasError rejects invalid byte sequences rather
    // than letting them pass as replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        page.error = "not valid UTF-8";
        return page;
    }

    // Element and attribute names are lowercased before comparison, so <TITLE> and <title> count
    // the same; attribute values keep their case.
    QXmlStreamReader xml(text);
    bool inTitle = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString().toLower();
            const auto attributes = xml.attributes();
            if (name == "html")
                page.lang = attributes.value("lang").toString();
            if (name == "meta" && attributes.hasAttribute("charset"))
                page.charset = attributes.value("charset").toString().toLower();
            if (name == "title")
                inTitle = true;
            if (name == "script")
                page.scriptFindings << "<script>";
            for (const auto& attribute : attributes) {
                const QString attributeName = attribute.name().toString().toLower();
                // Any attribute name starting with "on" is recorded, onclick and onload alike.
                if (attributeName.startsWith("on"))
                    page.scriptFindings << attributeName;
                if (attributeName == "id")
                    page.ids.insert(attribute.value().toString());
                if (attributeName == "href" || attributeName == "src") {
                    const QString target = attribute.value().toString();
                    page.links << target;
                    // Trimmed and lowercased first, so " JavaScript:" is caught as well.
                    if (target.trimmed().toLower().startsWith("javascript:"))
                        page.scriptFindings << target;
                }
            }
        } else if (xml.isEndElement() && xml.name().toString().toLower() == "title") {
            inTitle = false;
        } else if (xml.isCharacters() && inTitle) {
            // Title text can arrive in several character chunks, hence the appending while inTitle
            // is set.
            page.title += xml.text().toString();
        }
    }
    // A malformed page ends the loop through atEnd(); the error keeps the line number so the
    // failing place in the page can be found.
    if (xml.hasError())
        page.error = QString("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    // simplified() collapses line breaks and runs of spaces, so a title wrapped over several lines
    // still equals the one-line expectation.
    page.title = page.title.simplified();
    return page;
}

// Links with these schemes are not checked against the folder; every other link is treated as a
// path inside the help folder.
bool isExternal(const QString& link) {
    return link.startsWith("http://") || link.startsWith("https://") || link.startsWith("mailto:");
}

struct TopicCase {
    int topic;
    const char* fileName;
    const char* title;
    // German by default, so the German rows need not name a language.
    quelmar::InterfaceLanguage language = quelmar::InterfaceLanguage::German;
};

class InstalledTopicPage : public ::testing::TestWithParam<TopicCase> {};

TEST_P(InstalledTopicPage, IsAUtf8PageOfTheLanguageInUseAtTheTopicsUrl) {
    const TopicCase& c = GetParam();
    const bool english = c.language == quelmar::InterfaceLanguage::English;
    // ScopedLanguage sets the interface language for this case; the expectations require
    // helpPageUrl to pick QLM_en or QLM_de to match it.
    ScopedLanguage language(c.language);
    const QString expectedPath = pagesFolder(english ? "QLM_en" : "QLM_de") + "/" + c.fileName;

    EXPECT_EQ(helpPageFileName(c.topic), c.fileName);
    // Both paths are canonicalized, so equivalent spellings of the same file match. For a missing
    // file both sides are empty and compare equal, which is why the isFile assertion follows.
    EXPECT_EQ(QFileInfo(helpPageUrl(c.topic).toLocalFile()).canonicalFilePath(),
              QFileInfo(expectedPath).canonicalFilePath());
    ASSERT_TRUE(QFileInfo(expectedPath).isFile())
        << "not installed: " << expectedPath.toStdString();

    const ParsedPage page = parsePage(expectedPath);
    ASSERT_TRUE(page.error.isEmpty()) << c.fileName << ": " << page.error.toStdString();
    EXPECT_EQ(page.lang, english ? "en" : "de");
    EXPECT_EQ(page.charset, "utf-8");
    // The title must match exactly after simplification; the dash is a real en dash, hence
    // fromUtf8.
    EXPECT_EQ(page.title, QString::fromUtf8(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Topics, InstalledTopicPage,
    ::testing::Values(
        TopicCase{HelpGeneratorWindow, "topic1.html", "Das Generatorfenster – Quelmar-Hilfe"},
        TopicCase{HelpOutputSettings, "topic2.html", "Soundkarteneinstellungen – Quelmar-Hilfe"},
        TopicCase{HelpScripts, "topic4.html", "Skripte – Quelmar-Hilfe"},
        TopicCase{HelpFileMenu, "topic5.html", "Das Menü Datei – Quelmar-Hilfe"},
        TopicCase{HelpPresetsMenu, "topic6.html", "Speicher und Presets – Quelmar-Hilfe"},
        TopicCase{HelpIntroduction, "topic10.html", "Einführung – Quelmar-Hilfe"},
        TopicCase{HelpGeneratorWindow, "topic1.html", "The generator window – Quelmar Help",
                  quelmar::InterfaceLanguage::English},
        TopicCase{HelpOutputSettings, "topic2.html", "Output settings – Quelmar Help",
                  quelmar::InterfaceLanguage::English},
        TopicCase{HelpScripts, "topic4.html", "Scripts – Quelmar Help",
                  quelmar::InterfaceLanguage::English},
        TopicCase{HelpFileMenu, "topic5.html", "The File menu – Quelmar Help",
                  quelmar::InterfaceLanguage::English},
        TopicCase{HelpPresetsMenu, "topic6.html", "Memory presets – Quelmar Help",
                  quelmar::InterfaceLanguage::English},
        TopicCase{HelpIntroduction, "topic10.html", "Introduction – Quelmar Help",
                  quelmar::InterfaceLanguage::English}),
    [](const auto& info) {
        // Names come out as GermanTopic1, EnglishTopic10 and so on; language plus topic is unique
        // in every row.
        return std::string(info.param.language == quelmar::InterfaceLanguage::English ? "English"
                                                                                      : "German") +
               "Topic" + std::to_string(info.param.topic);
    });

TEST(HelpPages, EveryTopicHasAPageAndNoOtherNumberHasOne) {
    const std::set<int> topics(helpTopicNumbers().begin(), helpTopicNumbers().end());
    // Topics 3, 7, 8 and 9 have no page, so the numbers are not contiguous.
    EXPECT_EQ(topics, (std::set<int>{1, 2, 4, 5, 6, 10}));
    // The range from -1 to 12 covers negatives, zero, the gaps and numbers past the highest topic.
    // The file name and the URL must be empty for exactly the same numbers.
    for (int topic = -1; topic <= 12; ++topic) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(helpPageFileName(topic).isEmpty(), topics.count(topic) == 0);
        EXPECT_EQ(helpPageUrl(topic).isEmpty(), topics.count(topic) == 0);
    }
}

// Every page of the folder, the topic pages and the pages they link to: links between pages,
// to the style sheet and to anchors all resolve, each page carries the navigation to every
// topic, and nothing runs script.
TEST(HelpPages, LinksResolveAndEveryPageNavigatesToEveryTopic) {
    for (const auto& [book, lang] : {std::pair{"QLM_de", "de"}, std::pair{"QLM_en", "en"}}) {
        SCOPED_TRACE(book);
        const QDir folder(pagesFolder(book));
        const QStringList pages = folder.entryList({"*.html"}, QDir::Files, QDir::Name);
        // Linked non-topic pages may exist as well, so the topic count is only a lower bound.
        ASSERT_GE(pages.size(), static_cast<qsizetype>(helpTopicNumbers().size()));

        std::map<QString, ParsedPage> parsed;
        // Every page is parsed before any is checked, so an anchor into a page later in the name
        // order can still be looked up.
        for (const QString& name : pages)
            parsed[name] = parsePage(folder.filePath(name));

        for (const auto& [name, page] : parsed) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
            EXPECT_EQ(page.lang, lang);
            EXPECT_FALSE(page.title.isEmpty());
            EXPECT_TRUE(page.scriptFindings.isEmpty())
                << page.scriptFindings.join(", ").toStdString();

            QSet<QString> linkedFiles;
            for (const QString& link : page.links) {
                if (isExternal(link))
                    continue;
                SCOPED_TRACE(link.toStdString());
                // Example: "topic4.html#mem" splits into the file "topic4.html" and the fragment
                // "mem"; "#top" has an empty file part and refers to the page itself.
                const qsizetype hash = link.indexOf('#');
                const QString file = hash < 0 ? link : link.left(hash);
                const QString fragment = hash < 0 ? QString() : link.mid(hash + 1);
                // cleanPath turns "x/../topic4.html" into "topic4.html"; a result still starting
                // with ".." points outside the folder.
                const QString target = file.isEmpty() ? name : QDir::cleanPath(file);
                EXPECT_FALSE(target.startsWith("..") || QDir::isAbsolutePath(target))
                    << "leaves the help folder";
                // Covers the style sheet and images too, which exist as files but have no entry in
                // parsed.
                EXPECT_TRUE(QFileInfo(folder.filePath(target)).isFile()) << "missing target";
                if (!fragment.isEmpty()) {
                    const auto targetPage = parsed.find(target);
                    // A fragment may only point into an .html page; an anchor into the style sheet
                    // fails here.
                    ASSERT_NE(targetPage, parsed.end()) << "anchor into a file that is no page";
                    EXPECT_TRUE(targetPage->second.ids.contains(fragment)) << "missing anchor";
                }
                linkedFiles.insert(target);
            }
            // A page need not link to itself but must link to every other topic page; a page that
            // is no topic must link to all of them.
            for (int topic : helpTopicNumbers()) {
                if (helpPageFileName(topic) != name) {
                    EXPECT_TRUE(linkedFiles.contains(helpPageFileName(topic)))
                        << "no link to topic " << topic;
                }
            }
        }
    }
}

// The English pages are the German ones translated: the same pages, each with the same anchors,
// so every topic number and every link reaches the same place in both languages.
TEST(HelpPages, BothLanguagesHaveTheSamePagesAndAnchors) {
    const QDir german(pagesFolder("QLM_de"));
    const QDir english(pagesFolder("QLM_en"));
    // .css files are listed as well, so a style sheet present in only one language fails the
    // equality below.
    const QStringList pages = german.entryList({"*.html", "*.css"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(english.entryList({"*.html", "*.css"}, QDir::Files, QDir::Name), pages);
    for (const QString& name : pages) {
        if (!name.endsWith(".html"))
            continue;
        SCOPED_TRACE(name.toStdString());
        // ids are compared as sets and links as ordered lists, so both languages must link to the
        // same targets in the same order.
        EXPECT_EQ(parsePage(english.filePath(name)).ids, parsePage(german.filePath(name)).ids);
        EXPECT_EQ(parsePage(english.filePath(name)).links, parsePage(german.filePath(name)).links);
    }
}

// A help folder of the test's own, with an opener that records instead of starting a browser.
struct RecordingHelp {
    // The folder and its pages are deleted when the test object goes away.
    QTemporaryDir dir;
    std::vector<QUrl> opened;
    bool openerSucceeds = true;

    // Every call builds a new HelpTopics over the same folder, and the lambda captures this, so
    // the RecordingHelp must outlive it, and a change to openerSucceeds reaches the next call.
    HelpTopics help() {
        return HelpTopics(dir.path(), [this](const QUrl& url) {
            opened.push_back(url);
            return openerSucceeds;
        });
    }
    // A minimal well-formed page is enough for the open tests to treat the topic as present.
    void writePage(int topic) {
        QFile page(QDir(dir.path()).filePath(helpPageFileName(topic)));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<!DOCTYPE html><html lang=\"de\"><title>x</title></html>");
    }
};

TEST(HelpTopicsOpen, OpensOnlyAnExistingPageOfAKnownTopic) {
    RecordingHelp folder;
    ASSERT_TRUE(folder.dir.isValid());

    // Each rejected call below must fail before reaching the opener, which the empty opened list
    // then confirms.
    EXPECT_FALSE(folder.help().open(HelpOutputSettings)) << "page not written yet";
    EXPECT_FALSE(folder.help().open(3)) << "no topic 3";
    EXPECT_TRUE(folder.opened.empty());

    folder.writePage(HelpOutputSettings);
    EXPECT_TRUE(folder.help().open(HelpOutputSettings));
    ASSERT_EQ(folder.opened.size(), 1u);
    EXPECT_TRUE(folder.opened[0].isLocalFile());
    // The URL points into the test's own folder, not the installed help.
    EXPECT_EQ(folder.opened[0].toLocalFile(), QDir(folder.dir.path()).filePath("topic2.html"));

    folder.openerSucceeds = false;
    // The opener's false return is passed through as the result of open().
    EXPECT_FALSE(folder.help().open(HelpOutputSettings)) << "the desktop's failure is reported";
}

// openHelpTopic uses the installed pages; none of these numbers has one, the negative included.
TEST(HelpTopicsOpen, UnknownInstalledTopicReportsFalseAndTellsTheUser) {
    ScriptedDialogService dialogs;
    for (int topic : {0, 3, 7, 11, -4}) {
        // Clearing between numbers leaves exactly one message per number to check.
        dialogs.clear();
        EXPECT_FALSE(openHelpTopic(topic)) << topic;
        ASSERT_EQ(dialogs.asked().size(), 1u) << topic;
        EXPECT_EQ(dialogs.asked()[0].text,
                  QString("Zum Hilfethema %1 gibt es keine Seite.").arg(topic));
    }
}

struct ShowCase {
    const char* name;
    int topic;
    bool pageWritten;
    bool openerSucceeds;
    bool opened;
    const char* messagePart; // empty: no message
};

class HelpTopicsShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(HelpTopicsShow, TellsTheUserWhyNoPageOpened) {
    const ShowCase& c = GetParam();
    RecordingHelp folder;
    ASSERT_TRUE(folder.dir.isValid());
    if (c.pageWritten)
        folder.writePage(c.topic);
    folder.openerSucceeds = c.openerSucceeds;
    ScriptedDialogService dialogs;

    // show() returns true only in the Opened row; every other row leads to exactly one error
    // message.
    EXPECT_EQ(folder.help().show(c.topic), c.opened);

    const QString part = QString::fromUtf8(c.messagePart);
    if (part.isEmpty()) {
        EXPECT_TRUE(dialogs.asked().empty());
        return;
    }
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const auto& shown = dialogs.asked()[0];
    EXPECT_EQ(shown.caption, "Quelmar");
    EXPECT_EQ(shown.icon, MessageIcon::Error);
    EXPECT_TRUE(shown.text.contains(part)) << shown.text.toStdString();
    // pagePath is empty for the unknown topic 3, so only known topics must have their page path,
    // in native separators, in the message.
    const QString path = folder.help().pagePath(c.topic);
    if (!path.isEmpty()) {
        EXPECT_TRUE(shown.text.contains(QDir::toNativeSeparators(path))) << "names the page";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpTopicsShow,
                         ::testing::Values(ShowCase{"Opened", HelpScripts, true, true, true, ""},
                                           ShowCase{"PageMissing", HelpScripts, false, true, false,
                                                    "wurde nicht gefunden."},
                                           ShowCase{"BrowserFailed", HelpIntroduction, true, false,
                                                    false,
                                                    "konnte nicht im Webbrowser geöffnet werden."},
                                           ShowCase{"UnknownTopic", 3, false, true, false,
                                                    "Zum Hilfethema 3 gibt es keine Seite."}),
                         [](const auto& info) { return std::string(info.param.name); });

// A desktop whose opener (xdg-open) finds no browser: it takes the page and gives up only
// afterwards, which Qt reports as success. The user is told which page could not be opened; a
// desktop with a browser opens it and says nothing. Runs the real xdg-open, with the browser
// chosen through BROWSER and no desktop session to ask.
class DesktopWithoutSession : public ::testing::Test {
protected:
    // With the display and session variables removed, xdg-open has no desktop session to ask and
    // falls back to BROWSER; HOME and the XDG folders point into the temporary home.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                                 "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            unset(name);
        set("HOME", home_.path());
        set("XDG_CONFIG_HOME", home_.filePath("config"));
        set("XDG_DATA_HOME", home_.filePath("data"));
        set("XDG_DATA_DIRS", home_.filePath("system"));
        ASSERT_FALSE(QStandardPaths::findExecutable("xdg-open").isEmpty())
            << "xdg-open (xdg-utils) is not installed";
    }
    void TearDown() override {
        // Restores each variable changed in SetUp, or removes it if it was not set before.
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }
    void set(const char* name, const QString& value) {
        remember(name);
        qputenv(name, value.toLocal8Bit());
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }
    // A browser that notes what it was given.
    QString browserNoting(const QString& notes) {
        const QString path = home_.filePath("browser");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its first argument, the URL it was given, into the notes file; printf
        // '%s' adds no trailing newline.
        script.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + notes + "'\n").toLocal8Bit());
        script.close();
        // Without the owner-execute bit the script could not be started as a browser.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QTemporaryDir home_;

private:
    void remember(const char* name) {
        // Only the first change of a name saves its value, so setting the same variable twice
        // still restores the value from before the test.
        if (saved_.count(name) == 0) {
            saved_[name] =
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        }
    }
    std::map<std::string, std::optional<QByteArray>> saved_;
};

TEST_F(DesktopWithoutSession, APageThatNoBrowserOpenedIsNamedInAMessage) {
    set("BROWSER", home_.filePath("kein-browser"));
    ScriptedDialogService dialogs;
    const QString page = QDir::toNativeSeparators(pagesFolder() + "/topic10.html");
    struct Case {
        const char* what;
        std::function<bool()> open;
        QString named;
    };
    const Case cases[] = {
        {"a help page (F1, the welcome question's Ja)",
         [] { return openHelpTopic(HelpIntroduction); }, page},
        {"a web link", [] { return openWebPage("https://example.org/quelmar"); },
         "https://example.org/quelmar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        // The return value is not checked: the failure shows up only after the opener has already
        // handed over the page, so the test waits for the message instead.
        c.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.asked().empty(); }, 30000))
            << "nothing told the user";
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].icon, MessageIcon::Error);
        EXPECT_TRUE(dialogs.asked()[0].text.contains(c.named))
            << dialogs.asked()[0].text.toStdString();
    }
}

TEST_F(DesktopWithoutSession, ABrowserGetsThePageAndNothingIsSaid) {
    const QString notes = home_.filePath("opened.txt");
    set("BROWSER", browserNoting(notes));
    ScriptedDialogService dialogs;
    EXPECT_TRUE(openHelpTopic(HelpScripts));
    // Waits up to 30 seconds for the script to have written the URL.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(notes).size() > 0; }, 30000))
        << "the browser was not started";
    QFile opened(notes);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // Only the end of the URL is compared, since the path before it depends on where the build
    // installed the pages.
    EXPECT_TRUE(QString::fromLocal8Bit(opened.readAll()).endsWith("/topic4.html"));
    // xdg-open ends with the browser's success: no message follows.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !dialogs.asked().empty(); }, 2000));
}

} // namespace
