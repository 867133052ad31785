// The generator window's main menu: every shortcut does what its entry says, also when it is
// typed inside an edit that would otherwise copy or cut; the device list; the About window.
#include "window/generator_fixture.h"

#include "audio/TAudioOut.h"
#include "window/MainMenu.h"
#include "window/TfrmAbout.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QUrl>

#include <functional>

namespace {

// Timeout for QTest::qWaitFor in waitPlaying; opening or closing the audio output can take far
// longer than a key press, so each wait may last up to 20 seconds before failing.
constexpr int WaitMs = 20000;

// Records the pages the program would open in the browser instead of opening them. Pages go
// to Qt (and so to these handlers) where no xdg-open is found to be watched: PATH is emptied
// meanwhile.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // The old PATH is read here, before it is emptied below, so that the destructor can put it
    // back unchanged.
    UrlRecorder() : path_(qgetenv("PATH")) {
        for (const char* scheme : {"file", "https", "http"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
        qputenv("PATH", "");
    }
    // Restores PATH and removes the three handlers, so that the next case, which builds its own
    // recorder, starts from the same environment.
    ~UrlRecorder() override {
        qputenv("PATH", path_);
        for (const char* scheme : {"file", "https", "http"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    // Every URL handed to Qt for opening, in the order asked; the help and software cases expect
    // exactly one.
    QList<QUrl> opened;

public slots:
    // Reached by name through the string "open" given to setUrlHandler, so this slot's name and
    // QUrl parameter must stay as they are.
    void open(const QUrl& url) { opened << url; }

private:
    QByteArray path_;
};

// True only once the window's own flag and the output's Active() both equal playing; a window that
// thinks it plays while the device is closed keeps waiting until WaitMs runs out.
bool waitPlaying(TfrmGenerator& window, bool playing) {
    return QTest::qWaitFor(
        [&] { return window.playing() == playing && window.AudioOut1->Active() == playing; },
        WaitMs);
}

// Handed to each case's expect lambda so that it can reach the fixture, the URL recorder and the
// settings spy; all three are references to objects that live only for one loop pass.
struct World {
    GeneratorWindow& generator;
    UrlRecorder& urls;
    QSignalSpy& settingsRequests;
    TfrmGenerator& window() { return *generator; }
};

struct ShortcutCase {
    const char* entry; // the menu entry that bears the key
    const char* shown; // its caption
    QKeyCombination key;
    bool playingBefore;
    bool typedInEdit; // pressed while an edit with selected text has the focus
    std::function<void(World&)> expect;
};

// ONOFF2 is listed twice: once started from inside an edit, once stopped from a button. Ctrl+C and
// Ctrl+X are typed inside an edit with selected text, where the edit itself would copy or cut
// unless the menu entry takes the key first.
const ShortcutCase ShortcutCases[] = {
    {"OnOff1", "AUS", Qt::Key_F9, true, false,
     [](World& w) { EXPECT_TRUE(waitPlaying(w.window(), false)); }},
    {"Pause1", "Pause", Qt::Key_F10, false, false,
     [](World& w) {
         EXPECT_TRUE(w.window().AudioOut1->Paused());
         EXPECT_TRUE(w.window().btnPause->font().bold());
     }},
    {"Off1", "EIN", Qt::Key_F11, false, false,
     [](World& w) { EXPECT_TRUE(waitPlaying(w.window(), true)); }},
    {"ONOFF2", "EIN/AUS", Qt::ControlModifier | Qt::Key_Insert, false, true,
     [](World& w) { EXPECT_TRUE(waitPlaying(w.window(), true)); }},
    {"ONOFF2", "EIN/AUS", Qt::ControlModifier | Qt::Key_Insert, true, false,
     [](World& w) { EXPECT_TRUE(waitPlaying(w.window(), false)); }},
    {"Compatibilitysettings1", "Soundkarteneinstellungen", Qt::ControlModifier | Qt::Key_C, true,
     true,
     [](World& w) {
         // The settings are only requested through the signal; opening them also stops a running
         // output.
         EXPECT_EQ(w.settingsRequests.count(), 1);
         EXPECT_TRUE(waitPlaying(w.window(), false));
     }},
    {"Exit1", "&Beenden", Qt::ControlModifier | Qt::Key_X, true, true,
     [](World& w) {
         EXPECT_FALSE(w.window().isVisible());
         EXPECT_FALSE(w.window().AudioOut1->WaveDeviceOpen());
     }},
    {"Recheckoutputdevices1", "Ausgabegeräte &neu suchen",
     Qt::ControlModifier | Qt::AltModifier | Qt::Key_R, false, true,
     [](World& w) {
         // Rebuilding the list drops the last device chosen before the key, so the list and the
         // output both fall back to the system default.
         EXPECT_EQ(w.window().WaveDevice->currentIndex(), 0);
         EXPECT_EQ(w.window().WaveDevice->itemText(0), "Systemstandard");
         EXPECT_EQ(w.window().AudioOut1->WaveDevice(), TAudioOut::WAVE_MAPPER);
     }},
    {"Help1", "&Hilfe", Qt::Key_F1, false, false,
     [](World& w) {
         ASSERT_EQ(w.urls.opened.size(), 1);
         EXPECT_TRUE(w.urls.opened[0].toLocalFile().endsWith("/help/QLM_de/topic1.html"));
     }},
    {"MoreSoftware1", "&Mehr Audio-Software", Qt::ControlModifier | Qt::Key_M, false, false,
     [](World& w) {
         ASSERT_EQ(w.urls.opened.size(), 1);
         EXPECT_EQ(w.urls.opened[0].scheme(), "https");
     }},
};

// Each case builds a fresh window, recorder and spy, so one case's playing state, focus or opened
// pages cannot leak into the next.
TEST(MainMenu, EveryShortcutRunsItsEntryAlsoInsideAnEdit) {
    for (const ShortcutCase& c : ShortcutCases) {
        SCOPED_TRACE(testing::Message() << c.entry << (c.playingBefore ? ", playing" : "")
                                        << (c.typedInEdit ? ", in an edit" : ""));
        GeneratorWindow generator;
        UrlRecorder urls;
        TfrmGenerator& window = *generator;
        QSignalSpy settingsRequests(&window, &TfrmGenerator::outputSettingsRequested);
        World world{generator, urls, settingsRequests};

        QAction* entry = window.menuEntry(c.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(entry->shortcut(), QKeySequence(c.key));

        // A chosen device, so that the rebuild of the list shows.
        window.WaveDevice->setCurrentIndex(window.WaveDevice->count() - 1);
        // Called directly so the output takes the last device before the key is pressed; the
        // rebuild case then shows whether the choice was reset.
        window.WaveDeviceChange();
        if (c.playingBefore) {
            window.btnONClick();
            ASSERT_TRUE(waitPlaying(window, true));
        }
        // The edit's text is kept to check that the key changed nothing in it.
        QLineEdit* edit = window.left().fInit;
        const QString text = edit->text();
        // A known clipboard text makes any copy or cut by the edit visible in the check after the
        // key.
        QGuiApplication::clipboard()->setText("clipboard before");
        // Without an edit, the key goes to the pause button, a widget that has no text handling of
        // its own.
        QWidget* target = window.btnPause;
        if (c.typedInEdit) {
            // Retyping the text and selecting all of it gives the edit something to copy, cut or
            // undo, so the checks below would catch it.
            generator.type(edit, text);
            edit->selectAll();
            target = edit;
        } else {
            target->setFocus();
        }
        // The combination is split into key and modifiers because QTest::keyClick takes them
        // apart; the key goes to the widget that has the focus.
        QTest::keyClick(target, c.key.key(), c.key.keyboardModifiers());
        c.expect(world);
        // The edit neither copied, cut nor undid anything.
        EXPECT_EQ(edit->text(), text);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "clipboard before");
        // Stops at once so that an output started by the case does not keep running while the next
        // window is built.
        window.AudioOut1->StopAtOnce();
    }
}

TEST(MainMenu, MenusFollowTheTableAndAnEarlierEntryKeepsASharedKey) {
    GeneratorWindow generator;
    TfrmGenerator& window = *generator;
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions()) {
        menus << menu->text();
    }
    EXPECT_EQ(menus.first(), "&Datei");
    EXPECT_EQ(menus.last(), "&Hilfe");
    // Every entry of the table is reachable by name with its shown caption, and no key is borne
    // twice: the first entry in menu order keeps it.
    QList<QKeySequence> keys;
    for (const MainMenuRow& row : mainMenuRows()) {
        // Rows whose menu equals their name stand for the menu itself, and rows whose builtIn is
        // "-" are skipped; neither is checked as an entry.
        if (qstrcmp(row.menu, row.name) == 0 || qstrcmp(row.builtIn, "-") == 0) {
            continue;
        }
        QAction* entry = window.menuEntry(row.name);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_TRUE(
            entry->text().startsWith(QString::fromUtf8(row.shown)))
            << row.name;
        if (!entry->shortcut().isEmpty()) {
            // Keys are collected in table order, so a key found again means a later entry also
            // bears it.
            EXPECT_FALSE(keys.contains(entry->shortcut())) << row.name;
            keys << entry->shortcut();
        }
    }
}

TEST(MainMenu, DitherEntriesSetTheModelsDitherAndCarryItsMarks) {
    GeneratorWindow generator;
    TfrmGenerator& window = *generator;
    // Builds one character per dither entry, in the order listed, with '1' for a checked entry.
    const auto marks = [&] {
        QString shown;
        for (const char* name :
             {"DitherOff1", "DitherTpdf1", "DitherTpdfHighPass1", "Dither16Bits1"})
            shown += window.menuEntry(name)->isChecked() ? '1' : '0';
        return shown;
    };
    // "1001" is DitherOff1 and Dither16Bits1 checked.
    EXPECT_EQ(marks(), "1001") << "off, for 16 bits, as a new window starts";
    window.menuEntry("DitherTpdfHighPass1")->trigger();
    EXPECT_EQ(window.model().ditherSetup().mode, quelmar::DitherMode::TpdfHighPass);
    EXPECT_EQ(marks(), "0011");
    // Choosing the checked mode again leaves it checked rather than toggling it off.
    window.menuEntry("DitherTpdfHighPass1")->trigger(); // chosen again: stays chosen
    EXPECT_EQ(marks(), "0011");
    window.menuEntry("Dither16Bits1")->trigger();
    // Unchecking the 16-bit entry sets the model to 24 bits.
    EXPECT_EQ(window.model().ditherSetup().bits, 24);
    EXPECT_EQ(marks(), "0010");
    // A value set elsewhere (a recall, the bus) shows in the marks.
    window.model().setByName("Dither", "1");
    EXPECT_EQ(marks(), "0100");
}

TEST(MainMenu, DeviceListStartsWithTheSystemDefaultAndHandsTheChoiceToTheOutput) {
    GeneratorWindow generator;
    TfrmGenerator& window = *generator;
    const QStringList items = outputDeviceListItems(window.AudioOut1->Backend());
    ASSERT_EQ(window.WaveDevice->count(), items.size());
    EXPECT_EQ(window.WaveDevice->itemText(0), "Systemstandard");
    EXPECT_EQ(window.WaveDevice->currentIndex(), 0);
    EXPECT_EQ(window.AudioOut1->WaveDevice(), TAudioOut::WAVE_MAPPER);
    ASSERT_GE(items.size(), 2);
    generator.choose(window.WaveDevice, 1);
    // Item 0 is the system default, so list item 1 hands device number 0 to the output.
    EXPECT_EQ(window.AudioOut1->WaveDevice(), 0u);
}

TEST(MainMenu, RateLabelLooksClickableAndOpensTheOutputSettingsStoppingTheOutput) {
    GeneratorWindow generator;
    TfrmGenerator& window = *generator;
    QSignalSpy settingsRequests(&window, &TfrmGenerator::outputSettingsRequested);
    QLabel* label = window.lblFS;
    // Enter and Leave events are sent directly so the hover look can be checked without moving a
    // real mouse.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_FALSE(label->font().underline());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The output is started first so the click can be shown to stop it as well as request the
    // settings.
    window.btnONClick();
    ASSERT_TRUE(waitPlaying(window, true));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(window.AudioOut1->WaveDeviceOpen());
    EXPECT_EQ(settingsRequests.count(), 1);
}

TEST(MainMenu, AboutShowsNameAndVersionWithoutBlockingTheWindow) {
    GeneratorWindow generator;
    TfrmGenerator& window = *generator;
    window.menuEntry("About2")->trigger();
    auto* about = window.findChild<TfrmAbout*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->lblProductName->text(), "Quelmar");
    EXPECT_TRUE(about->lblVersion->text().contains(QUELMAR_VERSION));
    // A second trigger must not add a second About window.
    window.menuEntry("About2")->trigger();
    EXPECT_EQ(window.findChildren<TfrmAbout*>().size(), 1);
}

} // namespace

#include "test_main_menu.moc"
