// One language per window: the program built and driven in German and in English shows no text
// of the other language. The walk takes every text the program can show: the string table, the
// main menu, every window and menu with its captions, list items and hints (also of controls that
// are hidden until a wave function needs them), and the messages and file dialogs a round of the
// menu's commands asks through the dialog service. Each text is held against the translation
// catalogue (a German text that has an English translation must not appear in English, nor an
// English translation in German) and against words that only one of the two languages uses, which
// also finds texts that never went through the translation at all.
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/UserLocale.h"
#include "scripting/ScriptRunner.h"
#include "storage/InterfaceTranslation.h"
#include "storage/ResourceText.h"
#include "support/ScopedLanguage.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "widgets/DialogService.h"
#include "widgets/ElidedButton.h"
#include "widgets/PictureListDelegate.h"
#include "window/MainMenu.h"
#include "window/TfrmAbout.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <cstdlib>
#include <map>
#include <set>

namespace {

using quelmar::InterfaceLanguage;

// The translation catalogue in the tree: each German text with its English translation.
struct Catalogue {
    std::map<QString, QString> english; // German text -> English translation
    std::set<QString> unfinished;       // German texts still waiting for a translation
};

Catalogue readCatalogue() {
    Catalogue catalogue;
    QFile file(QStringLiteral(QUELMAR_TRANSLATION_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << QUELMAR_TRANSLATION_FILE;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString translation = xml.readElementText();
            if (unfinished || translation.isEmpty())
                catalogue.unfinished.insert(source);
            else
                catalogue.english.emplace(source, translation);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return catalogue;
}

// Words only German uses, and words only English uses, in the texts of this program. Words both
// languages share in it ("Phase", "Start", "Pause", "Sweep", "Presets", "Stereo", "Port", "Test",
// "Information", "Version", "Dither", "Standard") are in neither list.
const std::set<QString> GermanWords{
    "und",          "der",          "die",           "das",
    "den",          "dem",          "des",           "nicht",
    "ist",          "wird",         "wurde",         "bitte",
    "sie",          "ihr",          "ihre",          "ihres",
    "kanal",        "kanäle",       "einstellungen", "speicher",
    "datei",        "frequenz",     "rauschen",      "zeile",
    "hilfe",        "abbrechen",    "schließen",     "speichern",
    "öffnen",       "anzeigen",     "links",         "rechts",
    "ein",          "aus",          "dauer",         "endlos",
    "konstant",     "tiefe",        "periode",       "funktion",
    "wellenform",   "soundkarte",   "abtastrate",    "mit",
    "von",          "oder",         "auf",           "noch",
    "keine",        "kein",         "eine",          "pegel",
    "sprache",      "deutsch",      "weiter",        "ja",
    "nein",         "beenden",      "ansicht",       "optionen",
    "umbenennen",   "startwert",    "länge",         "obere",
    "untere",       "verhältnis",   "norm",          "eigene",
    "bandbegrenzt", "sinus",        "rechteck",      "dreieck",
    "stille",       "ende",         "wie",           "für",
    "über",         "bei",          "gespeichert",   "gespeichertes",
    "laden",        "neues",        "ton",           "wellenfunktion",
    "skript",       "zurücksetzen", "einheit",       "kalibrieren",
    "ohne",         "gleicher",     "töne",          "oktave",
    "periodisches", "weiß",         "rosa",          "multiton",
    "gleitkomma"};
const std::set<QString> EnglishWords{
    "the",      "and",      "of",          "to",       "is",      "not",      "are",
    "was",      "please",   "you",         "your",     "channel", "settings", "memory",
    "file",     "files",    "frequency",   "noise",    "line",    "help",     "cancel",
    "close",    "save",     "open",        "show",     "left",    "right",    "on",
    "off",      "duration", "repeat",      "constant", "depth",   "period",   "function",
    "waveform", "output",   "device",      "sampling", "buffer",  "buffers",  "size",
    "with",     "from",     "or",          "yes",      "no",      "level",    "language",
    "english",  "next",     "exit",        "view",     "tools",   "rename",   "recall",
    "store",    "seed",     "length",      "upper",    "lower",   "ratio",    "own",
    "sine",     "square",   "triangular",  "sawtooth", "silence", "pulse",    "cosine",
    "white",    "pink",     "calibration", "tone",     "sync",    "same",     "correction",
    "applied",  "disable",  "screensaver", "click",    "here",    "more",     "about",
    "volume",   "control",  "display",     "slider",   "script",  "load",     "reset",
    "current",  "this",     "program",     "octave",   "equal",   "levels",   "tones",
    "periodic", "float"};

// The words of a text: runs of letters, in lower case.
QStringList wordsOf(const QString& text) {
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured().toLower();
    return words;
}

// The part of a list item the list shows: the noise word beyond the run of blanks is out of
// its visible width.
QString visiblePart(const QString& text) {
    const qsizetype blanks = text.indexOf(QStringLiteral("   "));
    return blanks < 0 ? text : text.left(blanks);
}

// Every text of one language run, with where it was found.
struct ShownTexts {
    std::vector<std::pair<QString, QString>> texts; // {where, text}
    // Names that texts may quote and that are data, no text of either language: the output
    // devices of the system, and the names of the memories (the user's, or those of a preset
    // file; a memory that never had one is called "Memory 1" ... "Memory 4").
    QStringList systemNames;
    void add(const QString& where, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.emplace_back(where, text);
    }
};

void collectWidgetTexts(ShownTexts& shown) {
    for (QWidget* widget : QApplication::allWidgets()) {
        const QString where =
            QString::fromLatin1(widget->metaObject()->className()) + ' ' + widget->objectName();
        if (widget->isWindow())
            shown.add(where + " title", widget->windowTitle());
        // A memory button brings its hint up to date only when it is shown.
        if (auto* memory = qobject_cast<ElidedButton*>(widget))
            shown.add(where + " hint", memory->toolTipText());
        else
            shown.add(where + " hint", widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown.add(where, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown.add(where, button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            shown.add(where, box->title());
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            shown.add(where + " placeholder", edit->placeholderText());
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // The output-device list names the system's devices after its first entry.
            const bool devices = widget->objectName() == "WaveDevice";
            for (int i = 0; i < list->count(); ++i) {
                if (devices && i > 0)
                    shown.systemNames << list->itemText(i);
                else
                    shown.add(where + " item " + QString::number(i),
                              visiblePart(list->itemText(i)));
            }
        }
        for (QAction* action : widget->actions()) {
            const QString named = where + " action " + action->objectName();
            shown.add(named, action->text());
            // A hint that is the address of a web page is no text of either language.
            if (!action->toolTip().contains(QStringLiteral("://")))
                shown.add(named + " hint", action->toolTip());
        }
    }
}

void collectDialogTexts(ShownTexts& shown, const ScriptedDialogService& dialogs) {
    for (const ScriptedDialogService::Asked& asked : dialogs.asked()) {
        shown.add("dialog caption", asked.caption);
        shown.add("dialog", asked.text);
        shown.add("dialog check box", asked.checkBoxText);
        shown.add("file dialog filter", asked.filter);
    }
}

// A round of the menu's commands and the messages of the windows, answered by the script.
void askEveryQuestion(ProgramWindows& windows, ScriptedDialogService& dialogs,
                      const QString& folder) {
    TfrmGenerator& w = *windows.generator;
    w.askWelcomeQuestion();
    w.resetAskedByUser();
    // The performance test's first question, cancelled.
    dialogs.answer(DialogResult::Cancel);
    w.CompatibilityTest1Click();
    // The file dialogs, cancelled; the wave export asks about the CD format first.
    dialogs.answer(DialogResult::No);
    w.SaveWaveFile1Click();
    w.LoadSweepSettings1Click();
    w.SaveSweepSettingsAs1Click();
    w.RunScript1Click();
    // A frequency that is no number, and one above half the sampling rate.
    w.left().fInit->setText(QStringLiteral("x"));
    w.fInitLeftExit();
    w.left().fInit->setText(QStringLiteral("30000"));
    w.fInitLeftExit();
    // Preset files that cannot be taken: the obsolete format and one cut short.
    const QString obsolete = folder + "/obsolete.qlm";
    {
        QFile file(obsolete);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("QLM Preset File V3.2\r\n");
    }
    w.LoadSettings(obsolete);
    const QString cut = folder + "/cut.qlm";
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x14QLM Preset File V4.1", 21);
        file.write(QByteArray(100, '\0'));
    }
    w.LoadSettings(cut);
    // A script with a command the interpreter does not know.
    const QString script = folder + "/wrong.qls";
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jump 1\n");
    }
    windows.scripts->Runscript(script);
    // The windows that open from the menu.
    w.About2Click();
    w.LevelCalibration1Click();
    w.waitWindow();
    for (QWidget* companion : {w.companions().slider, w.companions().display, w.companions().scope})
        if (companion != nullptr)
            companion->show();
    windows.settings->show();
    QCoreApplication::processEvents();
}

struct Finding {
    QString where;
    QString text;
    QString why;
};

std::vector<Finding> otherLanguageTexts(const ShownTexts& shown, InterfaceLanguage language,
                                        const Catalogue& catalogue) {
    // Texts that are the same in both languages say nothing about either.
    std::set<QString> germanOnly;
    std::set<QString> englishOnly;
    for (const auto& [german, english] : catalogue.english) {
        if (german != english) {
            germanOnly.insert(german);
            englishOnly.insert(english);
        }
    }
    for (const auto& [german, english] : catalogue.english) {
        germanOnly.erase(english);
        englishOnly.erase(german);
    }
    const bool english = language == InterfaceLanguage::English;
    const std::set<QString>& otherTexts = english ? germanOnly : englishOnly;
    const std::set<QString>& otherWords = english ? GermanWords : EnglishWords;
    std::vector<Finding> findings;
    for (const auto& [where, shownText] : shown.texts) {
        QString text = shownText;
        for (const QString& name : shown.systemNames)
            text.replace(name, QStringLiteral("…"));
        if (otherTexts.count(text) != 0) {
            findings.push_back({where, text, "a text of the other language's catalogue"});
            continue;
        }
        for (const QString& word : wordsOf(text)) {
            if (otherWords.count(word) != 0 ||
                (english && word.contains(QRegularExpression(QStringLiteral("[äöüß]"))))) {
                findings.push_back({where, text, "the word \"" + word + "\""});
                break;
            }
        }
    }
    return findings;
}

std::string report(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings)
        text += "\n  " + f.where.toStdString() + ": \"" + f.text.toStdString() + "\" (" +
                f.why.toStdString() + ")";
    return text;
}

class LanguageWalk : public ::testing::TestWithParam<InterfaceLanguage> {};

TEST_P(LanguageWalk, EveryShownTextIsOfTheChosenLanguage) {
    const Catalogue catalogue = readCatalogue();
    TempSettingsFolder settings;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScopedLanguage language(GetParam());
    ScriptedDialogService dialogs;
    ShownTexts shown;
    {
        ProgramWindows windows = createProgramWindows(parseCommandLine({"/nosplash"}));
        windows.generator->show();
        QCoreApplication::processEvents();
        // The wave functions lay out other groups; each shows its captions once.
        for (int wave = 0; wave < windows.generator->left().waveForm->count(); ++wave) {
            windows.generator->left().waveForm->setCurrentIndex(wave);
            windows.generator->WaveFormLeftChange();
            collectWidgetTexts(shown);
        }
        askEveryQuestion(windows, dialogs, folder.path());
        for (int number = 1; number <= 4; ++number)
            shown.systemNames << QString::fromStdString(
                windows.generator->memoryBank().memory(number)->text(quelmar::PresetText::Name));
        collectWidgetTexts(shown);
        collectDialogTexts(shown, dialogs);
    }
    for (int id = 0; !programText(ResId(id)).empty(); ++id)
        shown.add("string table " + QString::number(id), resText(ResId(id)));
    for (const MainMenuRow& row : mainMenuRows())
        if (row.shown != nullptr)
            shown.add(QString("menu ") + row.name,
                      QCoreApplication::translate("MainMenu", row.shown));

    // The round reached the texts it is meant to check.
    ASSERT_GE(dialogs.asked().size(), 10u);
    ASSERT_GE(shown.texts.size(), 400u);
    const std::vector<Finding> findings = otherLanguageTexts(shown, GetParam(), catalogue);
    EXPECT_TRUE(findings.empty()) << findings.size()
                                  << " texts of the other language:" << report(findings);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk,
                         ::testing::Values(InterfaceLanguage::German, InterfaceLanguage::English),
                         [](const auto& info) {
                             return info.param == InterfaceLanguage::German ? "German" : "English";
                         });

// Every text of the string table has its English translation: a text added to the table without
// its mark for the translation tools is shown German in the English interface, whatever its words.
TEST(LanguageWalk, EveryTextOfTheStringTableIsTranslated) {
    const Catalogue catalogue = readCatalogue();
    // Names, the same in every language.
    const std::set<ResId> names{ResId::ProductName, ResId::MakerName, ResId::ExamplePresetFile};
    for (int id = 0; !programText(ResId(id)).empty(); ++id) {
        if (names.count(ResId(id)) != 0)
            continue;
        const QString text = QString::fromUtf8(programText(ResId(id)).data());
        EXPECT_TRUE(catalogue.english.count(text) != 0)
            << "string table " << id << ": \"" << text.toStdString() << "\" has no translation";
    }
}

TEST(LanguageWalk, TheCatalogueHasATranslationForEveryText) {
    const Catalogue catalogue = readCatalogue();
    std::string missing;
    for (const QString& text : catalogue.unfinished)
        missing += "\n  \"" + text.toStdString() + "\"";
    EXPECT_TRUE(catalogue.unfinished.empty()) << "texts without an English translation:" << missing;
    EXPECT_GT(catalogue.english.size(), 250u);
}

// The English interface shows the English captions of the window definition: the menu's shown
// captions translate to the built-in ones.
TEST(LanguageWalk, TheEnglishMenuShowsTheBuiltInCaptions) {
    ScopedLanguage language(InterfaceLanguage::English);
    for (const MainMenuRow& row : mainMenuRows()) {
        if (row.shown == nullptr)
            continue;
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QCoreApplication::translate("MainMenu", row.shown), QString(row.builtIn));
    }
}

// ---- choosing the language -----------------------------------------------------------------

// Sets environment variables for one test and restores them after it.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* before = std::getenv(name);
            saved_.push_back({name, before != nullptr, before ? before : ""});
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        for (const Saved& s : saved_) {
            if (s.set)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(LanguageChoice, TheMessageLocaleChoosesAndLangOverridesForOneRun) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> environment;
        QStringList arguments;
        InterfaceLanguage expected;
    };
    const Case cases[] = {
        {{}, {}, InterfaceLanguage::German},
        {{{"LANG", "C"}}, {}, InterfaceLanguage::German},
        {{{"LANG", "C.UTF-8"}}, {}, InterfaceLanguage::German},
        {{{"LANG", "POSIX"}}, {}, InterfaceLanguage::German},
        {{{"LANG", "de_DE.UTF-8"}}, {}, InterfaceLanguage::German},
        {{{"LANG", "de_AT@euro"}}, {}, InterfaceLanguage::German},
        {{{"LANG", "de"}}, {}, InterfaceLanguage::German},
        {{{"LANG", "en_US.UTF-8"}}, {}, InterfaceLanguage::English},
        {{{"LANG", "fr_FR.UTF-8"}}, {}, InterfaceLanguage::English},
        {{{"LANG", "dk_DK"}}, {}, InterfaceLanguage::English},
        // The message category wins over LANG, LC_ALL over both; an empty one counts as unset.
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "de_CH.UTF-8"}}, {}, InterfaceLanguage::German},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "sv_SE"}}, {}, InterfaceLanguage::English},
        {{{"LC_MESSAGES", "de_DE"}, {"LC_ALL", "en_US.UTF-8"}}, {}, InterfaceLanguage::English},
        {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, {}, InterfaceLanguage::English},
        {{{"LANG", "de_DE.UTF-8"}}, {"--lang", "en"}, InterfaceLanguage::English},
        {{{"LANG", "en_US.UTF-8"}}, {"--lang", "de", "/nosplash"}, InterfaceLanguage::German},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment(c.environment);
        const CommandLine line = parseCommandLine(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString() +
                     " LANG=" + (std::getenv("LANG") ? std::getenv("LANG") : ""));
        ASSERT_EQ(line.action, CommandLine::Action::Run);
        EXPECT_EQ(line.language.value_or(quelmar::interfaceLanguageFromEnvironment()), c.expected);
    }
}

TEST(LanguageChoice, LangNamesOneOfTheTwoLanguages) {
    for (const QStringList& arguments :
         {QStringList{"--lang"}, QStringList{"--lang", "fr"}, QStringList{"--lang", "DE"}}) {
        const CommandLine line = parseCommandLine(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Error) << arguments.join(' ').toStdString();
        EXPECT_TRUE(line.error.contains("--lang")) << line.error.toStdString();
    }
    EXPECT_TRUE(commandLineHelp().contains("--lang de|en"));
}

// ---- Qt's own file dialog -------------------------------------------------------------------

// The open dialog of the program's preset files as the dialog service shows it, with the label
// of its folder list and its buttons as Qt's translation gives them.
struct FileDialogTexts {
    QString title;
    QString lookIn;
    QStringList buttons;
};

FileDialogTexts showPresetOpenDialog() {
    FileDialogTexts texts;
    QTimer::singleShot(0, [&texts] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        texts.title = dialog->windowTitle();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
            texts.lookIn = label->text();
        if (auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            for (QAbstractButton* button : box->buttons())
                texts.buttons << button->text();
        dialog->reject();
    });
    QtDialogService service;
    FileDialogRequest request;
    request.mode = FileDialogMode::Open;
    request.title = resText(ResId::TitleOpenPresetFile);
    request.filter = QStringLiteral("Quelmar Presets (*.qlm)");
    service.askFileName(request);
    return texts;
}

TEST(LanguageWalk, QtsFileDialogSpeaksTheLanguageOfTheWindows) {
    {
        ScopedLanguage language(InterfaceLanguage::German);
        const FileDialogTexts texts = showPresetOpenDialog();
        EXPECT_EQ(texts.title, "Presets öffnen");
        EXPECT_EQ(texts.lookIn, "Suchen in:");
        EXPECT_TRUE(texts.buttons.contains("Abbrechen")) << texts.buttons.join('|').toStdString();
        EXPECT_TRUE(texts.buttons.contains("&Öffnen")) << texts.buttons.join('|').toStdString();
    }
    {
        ScopedLanguage language(InterfaceLanguage::English);
        const FileDialogTexts texts = showPresetOpenDialog();
        EXPECT_EQ(texts.title, "Open preset file");
        EXPECT_EQ(texts.lookIn, "Look in:");
        EXPECT_TRUE(texts.buttons.contains("Cancel")) << texts.buttons.join('|').toStdString();
        EXPECT_TRUE(texts.buttons.contains("&Open")) << texts.buttons.join('|').toStdString();
    }
}

// The About window names the language, in that language.
TEST(LanguageWalk, TheAboutWindowNamesTheLanguageInUse) {
    for (const auto& [language, expected] :
         {std::pair{InterfaceLanguage::German, "Sprache: Deutsch"},
          std::pair{InterfaceLanguage::English, "Language: English"}}) {
        ScopedLanguage chosen(language);
        TfrmAbout about;
        EXPECT_EQ(about.lblLanguage->text(), expected);
    }
}

// Numbers are the user's locale's, whatever the language of the windows: both separators are
// taken in English as in German, and shown with the locale's.
TEST(LanguageWalk, NumbersKeepBothSeparatorsInEnglish) {
    const QLocale before;
    for (const auto& [locale, shown] :
         {std::pair{QLocale::German, "440,5"}, std::pair{QLocale::English, "440.5"}}) {
        QLocale::setDefault(QLocale(locale));
        TempSettingsFolder settings;
        ScopedLanguage language(InterfaceLanguage::English);
        ScriptedDialogService dialogs;
        ProgramWindows windows = createProgramWindows(parseCommandLine({"/nosplash"}));
        TfrmGenerator& w = *windows.generator;
        for (const char* typed : {"440,5", "440.5"}) {
            w.left().fInit->setText(QString::fromLatin1(typed));
            w.fInitLeftExit();
            EXPECT_EQ(w.left().fInit->text(), shown) << typed;
        }
        EXPECT_TRUE(dialogs.asked().empty());
    }
    QLocale::setDefault(before);
}

} // namespace
