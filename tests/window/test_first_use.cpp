// What a new user meets first: a constant tone whose hidden end frequency no rate can play, the
// questions that keep changed presets and settings from being lost silently, readable preset
// buttons, messages where a page or program cannot be opened, and file dialogs that start where
// the user's files are.
#include "window/generator_fixture.h"

#include "audio/TAudioOut.h"
#include "storage/ProgramFolder.h"
#include "widgets/ElidedButton.h"
#include "widgets/WebPages.h"
#include "window/TfrmAbout.h"
#include "window/TfrmSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using Kind = ScriptedDialogService::Kind;
// Upper bound in milliseconds for each qWaitFor on the output starting or stopping. The wait
// returns as soon as its condition holds, so the full bound is only spent when a check is about to
// fail.
constexpr int WaitMs = 20000;

// Output settings at 8000 Hz, and the CD question already ticked away.
const QByteArray At8000Hz = "[General]\nFs=0\nBuffers=2\nQuant=0\nBufferSize=2\nDisableSS=1\n"
                            "txtCorrectionFactor=0\ncboCorrectionUnits=0\ntxtPort=1193\n"
                            "CDformat=1\n";

// Returns the sample rate stored in a wave file's format chunk, or 0 when the file cannot be
// opened or no complete chunk is found. The rate sits 12 bytes after the chunk id: 4 for the id, 4
// for the chunk size, 2 for the format tag and 2 for the channel count.
quint32 waveRate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The format chunk follows the metadata's reserved chunk, so it is looked up by its id.
    const QByteArray header = file.read(512);
    // indexOf gives -1 when the id is not among the first 512 bytes. The size check then makes
    // sure all four rate bytes, format+12 to format+15, were read.
    const qsizetype format = header.indexOf("fmt ");
    if (format < 0 || header.size() < format + 16)
        return 0;
    quint32 rate = 0;
    // The rate is little-endian, so byte i is shifted by 8*i. For 8000 the bytes 0x40 0x1F 0x00
    // 0x00 give 0x1F40. The quint8 cast stops a byte of 0x80 or more from sign-extending through
    // the higher bits.
    for (int i = 0; i < 4; ++i)
        rate |= quint32(quint8(header[format + 12 + i])) << (8 * i);
    return rate;
}

// Both cases run at 8000 Hz with an end frequency of 10000 Hz, which is above the 4000 Hz that
// rate can play. The export must still be written at 8000 Hz, and playback must start with
// StartNorm = 1000 / 8000 = 0.125. Only the sweep's end, which the user can see, is questioned and
// lowered to 4000.
TEST(HiddenEndFrequency, AConstantToneAt8kHzPlaysAndExportsWithItsEndAt10kHz) {
    struct Case {
        const char* what;
        bool sweep;
        std::size_t questions; // the visible end of a sweep is questioned and lowered
        const char* endAfter;
    };
    for (const Case c : {Case{"constant", false, 0, "10000"}, Case{"sweep", true, 1, "4000"}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        GeneratorWindow window;
        // The stored output settings are in place before the settings form is created and
        // attached, so the window works at 8000 Hz rather than at a default rate.
        window.settings().writeFile(At8000Hz);
        TfrmSettings settings;
        window->attachOutputSettings(&settings);
        settings.FormCreate();
        ChannelPanel& left = window.panel(Channel::Left);
        (c.sweep ? left.sweep : left.constant)->setChecked(true);
        left.fInit->setText("1000");
        left.fFinal->setText("10000");
        // Called by hand because setText moves no focus, so the user never leaves either edit.
        window->fInitLeftExit();
        window->fFinalLeftExit();
        window->Duration->setText("1");

        const QString file = dir.filePath("ton.wav");
        // Queues the name the next file dialog returns, so the export writes into the temporary
        // folder.
        window.dialogs().answerFile(file);
        window->SaveWaveFile1Click();
        EXPECT_EQ(waveRate(file), 8000u);
        window->btnONClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->playing(); }, WaitMs));
        // The normalised start frequency shows that playback used the stored 8000 Hz rate: 1000 /
        // 8000 = 0.125.
        EXPECT_DOUBLE_EQ(window->state(Channel::Left).StartNorm, 1000.0 / 8000.0);
        window->btnOFFClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->outputActive(); }, WaitMs));
        // Besides the save dialog, only a visible end above 4 kHz is questioned; no error.
        const auto& asked = window.dialogs().asked();
        // The save dialog is recorded as well, hence the +1. As the last entry it comes after any
        // question, which is why the question is looked for at index 0.
        ASSERT_EQ(asked.size(), c.questions + 1);
        EXPECT_EQ(asked.back().kind, Kind::SaveFile);
        if (c.questions) {
            EXPECT_EQ(asked[0].caption, "Information");
        }
        // A constant tone's hidden end is left as it was.
        EXPECT_EQ(left.fFinal->text(), c.endAfter);
    }
}

// ---- changed presets -------------------------------------------------------------------------

class PresetQuestion : public ::testing::Test {
protected:
    // A clean start, with stored settings loaded and no preset changed, so the only change in each
    // test is the one it makes.
    void SetUp() override {
        window->loadStoredSettings();
        ASSERT_FALSE(window->presetsChanged());
    }
    // The user's close, as the close box or Ctrl+X does it.
    bool userCloses() {
        // Exit1Click either closes the window or keeps it open after a Cancel; the window's
        // visibility afterwards reports which happened.
        window->Exit1Click();
        return !window->isVisible();
    }
    // Counts by the exact question text, so other messages, such as the reset question, are not
    // counted. Any change to the wording has to be made here too.
    std::size_t presetQuestions() {
        std::size_t count = 0;
        for (const auto& asked : window.dialogs().asked())
            count += asked.text == "Die Presets wurden geändert. Als Presetdatei speichern?";
        return count;
    }
    QTemporaryDir dir;
    GeneratorWindow window;
};

// Each case runs on a fresh window. Only a store, or a rename to a new name, marks the presets as
// changed; a recall does not.
TEST(PresetQuestionCases, ComesAfterAStoreOrRenameAndNotAfterARecall) {
    struct Case {
        const char* what;
        void (*act)(TfrmGenerator&);
        std::size_t questions;
    };
    const Case cases[] = {
        {"recall", [](TfrmGenerator& w) { w.MemRecall(2); }, 0},
        {"store", [](TfrmGenerator& w) { w.MemStore(3); }, 1},
        {"store by the menu", [](TfrmGenerator& w) { w.menuEntry("StoreMemory41")->trigger(); }, 1},
        {"rename",
         [](TfrmGenerator& w) {
             // beginRename takes the memory's number counted from 1, while MemEdit is indexed from
             // 0, so memory 1 is edited in MemEdit[0].
             w.beginRename(1);
             QTest::keyClicks(w.MemEdit[0], "Brumm");
             QTest::keyClick(w.MemEdit[0], Qt::Key_Return);
         },
         1},
        {"rename to the same name",
         [](TfrmGenerator& w) {
             w.beginRename(1);
             // A name equal to the present one counts as no change, so this case expects no
             // question.
             QTest::keyClicks(w.MemEdit[0], "Memory 1");
             QTest::keyClick(w.MemEdit[0], Qt::Key_Return);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratorWindow fresh;
        fresh->loadStoredSettings();
        c.act(*fresh);
        // Cancel is queued before the close so that any question gets it. Cancel keeps the window
        // open, which is what the visibility check below relies on.
        fresh.dialogs().answer(DialogResult::Cancel);
        fresh->Exit1Click();
        std::size_t asked = 0;
        for (const auto& question : fresh.dialogs().asked())
            asked += question.kind == Kind::CheckedMessage;
        EXPECT_EQ(asked, c.questions);
        // Cancel keeps the window open; without a question it closes.
        EXPECT_EQ(fresh->isVisible(), c.questions > 0);
    }
}

// Two rounds. First, Yes followed by a cancelled save dialog must keep the window open. Then Yes
// with a file name must write that file, close the window and clear the changed state.
TEST_F(PresetQuestion, YesSavesTheFileFirstAndACancelledSaveKeepsTheWindowOpen) {
    window->MemStore(2);
    window.dialogs().answer(DialogResult::Yes);
    // An empty name is how the scripted dialog cancels.
    window.dialogs().answerFile(QString()); // the save dialog is cancelled
    EXPECT_FALSE(userCloses());
    ASSERT_EQ(presetQuestions(), 1u);
    const auto& question = window.dialogs().asked()[0];
    EXPECT_EQ(question.kind, Kind::CheckedMessage);
    // Yes, No and Cancel: Cancel is what lets the close be called off.
    EXPECT_EQ(question.buttons, ButtonsYesNo | ButtonCancel);

    const QString file = dir.filePath("meine.qlm");
    window.dialogs().answer(DialogResult::Yes);
    window.dialogs().answerFile(file);
    EXPECT_TRUE(userCloses());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(window->presetsChanged());
}

// No with the box ticked closes the window without writing any file. The tick is stored under
// PresetsChanged as 1, so the second close asks nothing at all.
TEST_F(PresetQuestion, NoClosesWithoutSavingAndTheTickedBoxSilencesItForGood) {
    window->MemStore(1);
    window.dialogs().answer(DialogResult::No, true);
    EXPECT_TRUE(userCloses());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(window.settings().readValue("PresetsChanged"), "1");

    // The close hid the window, and a hidden window never asks, so it is shown again before the
    // second close.
    window.dialogs().clear();
    window->show();
    window->MemStore(1);
    EXPECT_TRUE(userCloses());
    EXPECT_TRUE(window.dialogs().asked().empty());
}

// A preset file is saved first so there is something to load, then memory 2 is changed. Cancel
// must stop the load before its file dialog; No must load the file without saving and leave the
// presets unchanged.
TEST_F(PresetQuestion, LoadingAPresetFileOverChangedMemoriesAsksFirst) {
    const QString saved = dir.filePath("alt.qlm");
    window.dialogs().answerFile(saved);
    window->SaveSweepSettingsAs1Click();
    window->MemStore(2);
    // Drops the save dialog from the preparation so that the size check below counts only the
    // question.
    window.dialogs().clear();

    window.dialogs().answer(DialogResult::Cancel);
    window->LoadSweepSettings1Click();
    ASSERT_EQ(window.dialogs().asked().size(), 1u) << "no file dialog after Cancel";
    EXPECT_TRUE(window->presetsChanged());

    window.dialogs().answer(DialogResult::No);
    window.dialogs().answerFile(saved);
    window->LoadSweepSettings1Click();
    EXPECT_FALSE(window->presetsChanged()) << "the file's presets are in the memories now";
    // One question per load attempt, the cancelled one and the one answered No.
    EXPECT_EQ(presetQuestions(), 2u);
}

TEST_F(PresetQuestion, AHiddenWindowNeverAsks) {
    // A script or export run from the command line hides the window.
    window->MemStore(2);
    // Hidden first, so the close sees a hidden window; nothing has been queued for the dialogs,
    // and none may appear.
    window->hide();
    window->close();
    EXPECT_TRUE(window.dialogs().asked().empty());
    EXPECT_TRUE(window.settings().fileExists()) << "the close saved the settings";
}

// ---- the reset -------------------------------------------------------------------------------

TEST(ResetQuestion, CtrlZAsksBeforeResettingAndATickedBoxBringsBackTheDirectReset) {
    // answer is what the question gets (None queues nothing), tick is whether its box is ticked,
    // resets is whether fInit returns to 1000, and asked is how many dialogs are expected.
    struct Step {
        DialogResult answer;
        bool tick;
        bool resets;
        std::size_t asked;
    };
    GeneratorWindow window;
    window->loadStoredSettings();
    // The steps run in order on one window: the box ticked in the third step is what lets the
    // fourth reset without a question.
    const Step steps[] = {
        {DialogResult::No, false, false, 1},
        {DialogResult::Yes, false, true, 1},
        {DialogResult::Yes, true, true, 1},
        {DialogResult::None, false, true, 0}, // ticked away: resets without a word
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(int(step.answer));
        // 440 is typed again in every step, so a reset shows as fInit returning to 1000.
        window.type(window->left().fInit, "440");
        window.dialogs().clear();
        // Nothing is queued for None, so the size check below fails if a question still appears.
        if (step.answer != DialogResult::None)
            window.dialogs().answer(step.answer, step.tick);
        // Typed in the edit, where Ctrl+Z would otherwise undo the typing.
        QTest::keyClick(window->left().fInit, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(window.dialogs().asked().size(), step.asked);
        if (step.asked) {
            EXPECT_EQ(window.dialogs().asked()[0].text,
                      "Alle Einstellungen des Fensters auf die Standardwerte zurücksetzen?");
            EXPECT_EQ(window.dialogs().asked()[0].buttons, ButtonsYesNo);
        }
        // 1000 is the start frequency a reset sets.
        EXPECT_EQ(window->left().fInit->text(), step.resets ? "1000" : "440");
    }
    // The ticked box is stored under ResetSettings as 1.
    EXPECT_EQ(window.settings().readValue("ResetSettings"), "1");
}

// ---- memory buttons, links, file dialogs -----------------------------------------------------

TEST(MemoryButtons, LongNamesEndInAnEllipsisAndShowWhollyInTheTooltip) {
    GeneratorWindow window;
    // A name too long for the button, with an en dash in it.
    const QString name = QString::fromUtf8("Sinus 20 Hz – 20 kHz logarithmisch, 10 s");
    window->RenameClick();
    window->MemEdit[0]->setText(name); // the dash is no key QTest can type
    QTest::keyClick(window->MemEdit[0], Qt::Key_Return);
    // qobject_cast yields nullptr for any other button type, and the assert stops the test before
    // it is dereferenced.
    auto* button = qobject_cast<ElidedButton*>(window->Memory[0]);
    ASSERT_NE(button, nullptr);
    // text() keeps the whole name, while shownText() is what the button actually draws.
    EXPECT_EQ(button->text(), name);
    // U+2026 is the horizontal ellipsis.
    EXPECT_TRUE(button->shownText().endsWith(QChar(0x2026))) << button->shownText().toStdString();
    // Without the ellipsis, the shown text is a prefix of the name, so only the end is cut.
    EXPECT_TRUE(name.startsWith(button->shownText().chopped(1)));
    // The tooltip is the whole name on its own line, above the button's usual hint.
    EXPECT_EQ(button->toolTipText(),
              name + "\nGespeichertes Preset laden (Rechtsklick zum Speichern)");
}

// Each case opens a page through a replaced opener that reports failure. The opener must be asked
// for exactly that address, and one message must name it.
TEST(Links, APageThatCannotBeOpenedIsNamedInAMessage) {
    struct Case {
        const char* what;
        void (*open)(TfrmGenerator&);
        const char* address;
    };
    const Case cases[] = {
        {"software page", [](TfrmGenerator& w) { w.MoreSoftware1Click(); },
         "https://harwick.example/software/"},
        {"About window's home page",
         [](TfrmGenerator& w) {
             w.About2Click();
             // The About window is found as a child of the generator.
             auto* about = w.findChild<TfrmAbout*>();
             ASSERT_NE(about, nullptr);
             // The label's signal is emitted directly instead of clicking the link text.
             emit about->lblHomePage->linkActivated(TfrmAbout::HomePage);
             about->close();
         },
         TfrmAbout::HomePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratorWindow window;
        QStringList opened;
        // setWebPageOpener returns the opener it replaces. It is put back right after the action
        // and before any check. An ASSERT inside the case's lambda returns only from that lambda,
        // so the restore still runs.
        const WebPageOpener previous = setWebPageOpener([&opened](const QUrl& url) {
            opened << url.toString();
            // Reporting failure is what must lead to the message.
            return false; // no browser
        });
        c.open(*window);
        setWebPageOpener(previous);
        // Exactly one attempt, with the expected address.
        EXPECT_EQ(opened, QStringList{c.address});
        ASSERT_EQ(window.dialogs().asked().size(), 1u);
        EXPECT_TRUE(window.dialogs().asked()[0].text.contains(c.address));
    }
}

// PATH is pointed at an empty folder so that none of the volume-control programs can be found,
// then restored at once. The message must name each program that was looked for.
TEST(Links, WithoutAVolumeControlTheMessageNamesTheProgramsLookedFor) {
    GeneratorWindow window;
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    window->menuEntry("WindowsVolumeControl1")->trigger();
    qputenv("PATH", path);
    // The entry's caption is unchanged by the failed start.
    EXPECT_EQ(window->menuEntry("WindowsVolumeControl1")->text(), "&Lautstärkeregelung");
    ASSERT_EQ(window.dialogs().asked().size(), 1u);
    const QString text = window.dialogs().asked()[0].text;
    for (const char* program : {"pavucontrol", "pwvucontrol", "gnome-control-center"})
        EXPECT_TRUE(text.contains(program)) << text.toStdString();
}

// Replaces HOME for the scope: the documents folder is looked up below it.
class HomeScope {
public:
    // HOME is read before it is replaced so that the destructor can put it back.
    HomeScope() : previous_(qgetenv("HOME")) { qputenv("HOME", home_.path().toLocal8Bit()); }
    // The destructor body runs before members are destroyed, so HOME is back to its old value
    // before the temporary home folder is removed.
    ~HomeScope() { qputenv("HOME", previous_); }
    // Not copyable, so only one object ever restores HOME.
    HomeScope(const HomeScope&) = delete;
    HomeScope& operator=(const HomeScope&) = delete;
    QString path() const { return home_.path(); }

private:
    QTemporaryDir home_;
    QByteArray previous_;
};

// Open dialogs start in the program's data folder, and save dialogs in Documents below HOME, or in
// HOME itself when there is no Documents. Each kind then starts wherever a file of that kind was
// last used, and the folders are stored at once.
TEST(FileDialogs, OpenStartsInTheDataFolderSaveInTheDocumentsThenWhereLastUsed) {
    HomeScope home;
    GeneratorWindow window;
    QTemporaryDir opened, saved;
    // A real file, so that running a script from that folder can succeed.
    ASSERT_TRUE(QFile(opened.filePath("x.qls")).open(QIODevice::WriteOnly));
    const QString documents = home.path() + "/Documents";
    // The dialogs are cancelled unless a file is given; each records where it started.
    const auto startOf = [&window](const std::function<void()>& open,
                                   const QString& answer = QString()) {
        window.dialogs().clear();
        window.dialogs().answerFile(answer);
        open();
        const auto& asked = window.dialogs().asked();
        return asked.empty() ? QString("(no dialog)") : asked.back().initialPath;
    };
    TfrmGenerator& w = *window;
    const auto loadPresets = [&w] { w.LoadSweepSettings1Click(); };
    const auto savePresets = [&w] { w.SaveSweepSettingsAs1Click(); };
    const auto runScript = [&w] { w.RunScript1Click(); };
    const auto exportWave = [&w] { w.SaveWaveFile1Click(); };
    // The export dialog starts at a folder followed by this proposed name.
    const QString waveName = w.proposedWaveFileName();

    // Without a documents folder, the home folder.
    EXPECT_EQ(startOf(savePresets), home.path());
    // Documents is created only after the first check, so that check sees a home folder without
    // one.
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(startOf(loadPresets), programDataFolder());
    EXPECT_EQ(startOf(runScript), programDataFolder());
    EXPECT_EQ(startOf(savePresets), documents);
    EXPECT_EQ(startOf(exportWave), documents + "/" + waveName);
    // Makes sure the data folder and Documents differ, so the checks above really tell the two
    // starting points apart.
    EXPECT_NE(programDataFolder(), documents);

    // A file saved moves the save dialogs only; a file opened the open dialogs only.
    startOf(savePresets, saved.filePath("set.qlm"));
    // Saving a preset file leaves the open dialogs where they were.
    EXPECT_EQ(startOf(loadPresets), programDataFolder());
    // Running a script from the other folder moves the open dialogs, including the one for loading
    // presets.
    startOf(runScript, opened.filePath("x.qls"));
    EXPECT_EQ(startOf(loadPresets), opened.path());
    EXPECT_EQ(startOf(savePresets), saved.path());
    // The export dialog follows the save folder.
    EXPECT_EQ(startOf(exportWave), saved.path() + "/" + waveName);

    // The folders are in the store at once, so a restarted generator starts there too.
    EXPECT_EQ(window.settings().readValue("SaveFolder"), saved.path());
    // Both keys are written as soon as a dialog succeeds, not only when the window closes.
    EXPECT_EQ(window.settings().readValue("OpenFolder"), opened.path());
    {
        // Its dialogs are recorded in the same list as window's, as the checks below show.
        TfrmGenerator restarted;
        window.dialogs().clear();
        restarted.LoadSweepSettings1Click();
        restarted.SaveSweepSettingsAs1Click();
        const auto& asked = window.dialogs().asked();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].initialPath, opened.path());
        EXPECT_EQ(asked[1].initialPath, saved.path());
    }
    // A remembered folder that has gone falls back to the first choice.
    ASSERT_TRUE(QDir(saved.path()).removeRecursively());
    EXPECT_EQ(startOf(savePresets), documents);
}

} // namespace
