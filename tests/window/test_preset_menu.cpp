// Preset files through the generator window's menu commands: a file made here from the record
// layout loads into the controls, a file the window saves is the layout byte for byte, older
// files are converted through the controls, refused files change nothing, and a user's set-ups
// come back after a restart.
#include "window/generator_fixture.h"
#include "window_states.h"

#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Where each control's state lies in a record, written down from the format's description.
enum class Field { Text, Item, Flag };
// An offset counts from the start of a record; offset 0 holds the memory's name. Text fields are
// one length byte followed by the characters, in 256-byte slots. Items are 32-bit little-endian
// values, and flags are one byte.
struct Place {
    std::size_t offset;
    Field kind;
    const char* control;
};
// 33 places in ascending order. The last one, chkAsLeft at 3876, ends the 3880-byte record of the
// current format.
const Place kPlaces[] = {
    {256, Field::Text, "fInitLeft"},          {512, Field::Text, "fFinalLeft"},
    {768, Field::Text, "fInitRight"},         {1024, Field::Text, "fFinalRight"},
    {1280, Field::Text, "Duration"},          {1536, Field::Text, "AmplitudeLeft"},
    {1792, Field::Text, "AmplitudeRight"},    {2048, Field::Item, "WaveFormLeft"},
    {2052, Field::Item, "WaveFormRight"},     {2056, Field::Flag, "Loop"},
    {2057, Field::Flag, "cboChannels"},       {2058, Field::Flag, "Lefttick"},
    {2059, Field::Flag, "RightTick"},         {2060, Field::Text, "PhaseEdit"},
    {2316, Field::Flag, "LogarithmicLeft"},   {2317, Field::Flag, "BidirectionalLeft"},
    {2318, Field::Flag, "LogarithmicRight"},  {2319, Field::Flag, "BidirectionalRight"},
    {2320, Field::Flag, "chkConstantLeft"},   {2321, Field::Flag, "chkConstantRight"},
    {2322, Field::Flag, "ModulationOnLeft"},  {2323, Field::Flag, "ModulationOnRight"},
    {2324, Field::Text, "ModPeriodLeftEdit"}, {2580, Field::Text, "ModPeriodRightEdit"},
    {2836, Field::Text, "ModDepthLeftEdit"},  {3092, Field::Text, "ModDepthRightEdit"},
    {3348, Field::Item, "ModFunctionLeft"},   {3352, Field::Item, "ModFunctionRight"},
    {3356, Field::Text, "ModPhaseLeftEdit"},  {3612, Field::Text, "ModPhaseRightEdit"},
    {3868, Field::Item, "cboCrestFactorL"},   {3872, Field::Item, "cboCrestFactorR"},
    {3876, Field::Flag, "chkAsLeft"},
};
// Older records end here, so both crest factors and chkAsLeft are missing from them.
constexpr std::size_t kOldRecordEnd = 3868;

// One memory as the controls show it; the values are in the order of kPlaces. "Mono" is the
// flag of cboChannels.
struct Memory {
    std::string name;
    std::vector<std::string> values;
};

// Four set-ups a user might keep; each is one the window shows unchanged once recalled (mono ones
// with both channels on and phase 0, Same as Left off).
const Memory kMemories[] = {
    {"Sinus 1 kHz", {"1000", "10000", "1000", "10000", "5", "-20", "-20", "0", "0", "0", "1",
                     "1",    "1",     "0",    "1",     "0", "1",   "0",   "1", "1", "0", "0",
                     "1",    "1",     "100",  "100",   "0", "0",   "0",   "0", "0", "0", "0"}},
    {"Gleitton log", {"20", "20000", "1000", "10000", "10", "-6", "0", "0", "0", "1", "1",
                      "1",  "1",     "0",    "1",     "1",  "1",  "0", "0", "1", "0", "0",
                      "1",  "1",     "100",  "100",   "0",  "0",  "0", "0", "0", "0", "0"}},
    {"Stereo Rechteck", {"440", "880", "660", "1320", "2.5", "-10", "-12", "1", "2", "1", "0",
                         "1",   "0",   "45",  "0",    "0",   "0",   "0",   "1", "1", "1", "0",
                         "2",   "1",   "50",  "100",  "2",   "0",   "30",  "0", "3", "6", "0"}},
    {"Rosa Rauschen", {"1000", "10000", "1000", "10000", "60", "-20", "-20", "5",  "5", "1", "0",
                       "1",    "1",     "90",   "1",     "0",  "1",   "0",   "1",  "1", "0", "1",
                       "1",    "3",     "100",  "80",    "1",  "3",   "0",   "10", "2", "4", "0"}},
};

// The state text controlState() gives for a value of a place.
std::string stateOf(const Place& place, const std::string& value) {
    // Text is shown as is, and an item as "#" plus its index. cboChannels is the exception among
    // flags: the stored flag is Mono, so 1 maps to item 0 and 0 to item 1.
    if (place.kind == Field::Text)
        return value;
    if (place.kind == Field::Item)
        return "#" + value;
    if (std::string(place.control) == "cboChannels") // the flag is Mono: item 0
        return value == "1" ? "#0" : "#1";
    return value == "1" ? "checked" : "unchecked";
}

// Places at or beyond recordEnd are left out. The default, 3880, keeps all 33 places; 3868 keeps
// the first 30.
ControlStates statesOf(const Memory& memory, std::size_t recordEnd = 3880) {
    ControlStates states;
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        if (kPlaces[i].offset < recordEnd)
            states[kPlaces[i].control] = stateOf(kPlaces[i], memory.values[i]);
    }
    return states;
}

// A length-prefixed string: the count goes at `at` and the characters follow, with no terminator.
void putText(Bytes& file, std::size_t at, const std::string& text) {
    file[at] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), file.begin() + static_cast<long>(at) + 1);
}

// A preset file made from the layout alone: header, then each record field by field.
Bytes layoutFile(const std::string& header, std::size_t recordSize) {
    // A 21-byte header followed by four records. For 3880 that is 21 + 4 * 3880 = 15541 bytes. The
    // header "QLM Preset File V4.1" is 20 characters, which fills the slot after its length byte.
    Bytes file(21 + 4 * recordSize, 0);
    putText(file, 0, header);
    for (std::size_t m = 0; m < 4; ++m) {
        // Record m starts at 21 + m * recordSize; for example, the second record of a 3880-byte
        // layout starts at 3901.
        const std::size_t record = 21 + m * recordSize;
        putText(file, record, kMemories[m].name);
        for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
            const Place& place = kPlaces[i];
            // Fields past the record size are skipped, so an older-format file simply lacks them.
            if (place.offset >= recordSize)
                continue;
            const std::string& value = kMemories[m].values[i];
            if (place.kind == Field::Text) {
                putText(file, record + place.offset, value);
            } else if (place.kind == Field::Item) {
                // Stored least significant byte first, so "3" becomes 03 00 00 00.
                const auto raw = static_cast<std::uint32_t>(std::stoi(value));
                for (std::size_t b = 0; b < 4; ++b)
                    file[record + place.offset + b] = static_cast<std::uint8_t>(raw >> (8 * b));
            } else {
                file[record + place.offset] = value == "1" ? 1 : 0;
            }
        }
    }
    return file;
}

class PresetMenu : public ::testing::Test {
protected:
    // QTemporaryDir gives each test a new directory and removes it when the fixture is destroyed.
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString write(const char* name, const Bytes& bytes) const {
        std::ofstream(path(name).toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }
    static Bytes contentsOf(const QString& file) {
        std::ifstream in(file.toStdString(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The file dialog's answer is queued before the menu command runs, so the dialog returns this
    // path.
    void load(GeneratorWindow& window, const QString& file) {
        window.dialogs().answerFile(file);
        window->LoadSweepSettings1Click();
    }

    QTemporaryDir dir_;
};

TEST_F(PresetMenu, AFileMadeFromTheLayoutLoadsIntoTheControls) {
    GeneratorWindow window;
    window->loadStoredSettings();
    // A snapshot to show that loading leaves the controls alone.
    const ControlStates before = controlStates(&*window);
    load(window, write("Messungen.qlm", layoutFile("QLM Preset File V4.1", 3880)));

    // A single dialog means only the file dialog was shown and no message was raised.
    ASSERT_EQ(window.dialogs().asked().size(), 1u);
    EXPECT_EQ(window.dialogs().asked()[0].caption, "Presets öffnen");
    EXPECT_EQ(window.dialogs().asked()[0].filter, "Quelmar Presets (*.qlm)");
    // Loading changes the memories and their captions, not the controls.
    EXPECT_EQ(controlStates(&*window), before);
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(kMemories[m].name);
        EXPECT_EQ(window->Memory[m]->text().toStdString(), kMemories[m].name);
        // Memories are numbered from 1 in the window's methods.
        window->MemRecall(m + 1);
        EXPECT_EQ(controlStates(&*window), statesOf(kMemories[m]));
    }
}

TEST_F(PresetMenu, AFileTheWindowSavesIsTheLayoutByteForByte) {
    GeneratorWindow window; // a fresh bank: every byte zero
    for (int m = 0; m < 4; ++m) {
        // Put each set-up into the controls through a file made elsewhere, then store it.
        GeneratorWindow source;
        source.dialogs().answerFile(write("source.qlm", layoutFile("QLM Preset File V4.1", 3880)));
        source->LoadSweepSettings1Click();
        source->MemRecall(m + 1);
        const ControlStates shown = controlStates(&*source);
        // Texts and list indices are set first; substr(1) strips the "#".
        for (const auto& [name, state] : shown) {
            QObject* control = window->findChild<QObject*>(QString::fromStdString(name));
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                edit->setText(QString::fromStdString(state));
            else if (auto* list = qobject_cast<QComboBox*>(control))
                list->setCurrentIndex(std::stoi(state.substr(1)));
        }
        // Buttons are set in a second pass. Each Constant box's partner Sweep box gets the
        // opposite state.
        for (const auto& [name, state] : shown) {
            QObject* control = window->findChild<QObject*>(QString::fromStdString(name));
            if (auto* box = qobject_cast<QAbstractButton*>(control)) {
                box->setChecked(state == "checked");
                if (name == "chkConstantLeft" || name == "chkConstantRight")
                    window
                        ->findChild<QAbstractButton*>(name == "chkConstantLeft" ? "chkSweepLeft"
                                                                                : "chkSweepRight")
                        ->setChecked(state != "checked");
            }
        }
        // The controls must match the set-up before it is stored; otherwise the byte comparison
        // below would hide the cause.
        ASSERT_EQ(controlStates(&*window), statesOf(kMemories[m]));
        window->MemStore(m + 1);
        // Renaming through the edit field and Return stores the name that the layout file also
        // carries.
        window->beginRename(m + 1);
        QTest::keyClicks(window->MemEdit[m], QString::fromStdString(kMemories[m].name));
        QTest::keyClick(window->MemEdit[m], Qt::Key_Return);
    }
    window.dialogs().answerFile(path("Gespeichert.qlm"));
    window->SaveSweepSettingsAs1Click();
    // Byte equality also covers every unused byte, which is zero in both the fresh bank and the
    // layout.
    EXPECT_EQ(contentsOf(path("Gespeichert.qlm")), layoutFile("QLM Preset File V4.1", 3880));
}

TEST_F(PresetMenu, AnOlderFileIsConvertedThroughTheControls) {
    GeneratorWindow window;
    window->loadStoredSettings();
    load(window, write("alt.qlm", layoutFile("QLM Preset File V3.6", 3868)));

    const auto& asked = window.dialogs().asked();
    // Two dialogs: the file dialog, then a single message even though four records lack fields.
    ASSERT_EQ(asked.size(), 2u); // the file dialog, then the message once
    EXPECT_EQ(asked[1].text, "Dieses Dateiformat ist veraltet, einige Daten fehlen. Bitte "
                             "speichern Sie die Datei noch einmal im neuen Format ab.");
    // The window ends with the fourth memory; Same as Left is off, both crest factors "4:1".
    ControlStates expected = statesOf(kMemories[3], kOldRecordEnd);
    expected["cboCrestFactorL"] = "#3";
    expected["cboCrestFactorR"] = "#3";
    expected["chkAsLeft"] = "unchecked";
    EXPECT_EQ(controlStates(&*window), expected);
    for (int m = 0; m < 4; ++m) {
        const quelmar::MemoryPreset& memory = *window->memoryBank().memory(m + 1);
        EXPECT_EQ(memory.text(quelmar::PresetText::Name), kMemories[m].name);
        EXPECT_EQ(window->Memory[m]->text().toStdString(), kMemories[m].name);
        // Every converted memory gets crest factor item 3 and Same as Left off, while its own
        // fields are kept.
        EXPECT_EQ(memory.item(quelmar::PresetItem::PeakRmsL), 3);
        EXPECT_EQ(memory.item(quelmar::PresetItem::PeakRmsR), 3);
        EXPECT_FALSE(memory.flag(quelmar::PresetFlag::AsLeft));
        EXPECT_EQ(memory.text(quelmar::PresetText::fInitLeft), kMemories[m].values[0]);
    }
}

TEST_F(PresetMenu, RefusedFilesChangeNothing) {
    // A text file in an old format, which is refused with a message.
    const std::string obsolete = "QLM Preset File V3.2\r\nSinus 1000\r\n";
    Bytes truncated = layoutFile("QLM Preset File V4.1", 3880);
    // Cut to 10000 of the 15541 bytes a full file needs, the two numbers the message reports.
    truncated.resize(10000);
    struct Case {
        const char* file;
        Bytes bytes;
        QString message; // empty: nothing is said
    };
    const Case cases[] = {
        {"obsolete.qlm", Bytes(obsolete.begin(), obsolete.end()),
         "Veraltetes Dateiformat, leider nicht lesbar."},
        {"truncated.qlm", truncated,
         QString::fromUtf8("Die Preset-Datei ist unvollständig (10000 von 15541 Bytes) und wurde "
                           "nicht geladen. Die Speicher bleiben unverändert.")},
        {"sound.wav", Bytes(44, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GeneratorWindow window;
        window->loadStoredSettings();
        // A copy of the bank, to compare with after the load attempt.
        const quelmar::MemoryBank bank = window->memoryBank();
        const ControlStates states = controlStates(&*window);
        load(window, write(c.file, c.bytes));
        EXPECT_EQ(window->memoryBank(), bank);
        EXPECT_EQ(controlStates(&*window), states);
        EXPECT_EQ(window->Memory[0]->text(), "Speicher 1");
        const auto& asked = window.dialogs().asked();
        // With no message, only the file dialog is counted.
        ASSERT_EQ(asked.size(), c.message.isEmpty() ? 1u : 2u);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(asked[1].text, c.message);
        }
    }
}

TEST_F(PresetMenu, SetUpsAndNamesComeBackAfterARestart) {
    std::vector<ControlStates> stored;
    {
        GeneratorWindow window;
        window->loadStoredSettings();
        for (int m = 0; m < 4; ++m) {
            // Each memory differs in duration, start frequency and wave, so a recall from the
            // wrong memory would show.
            window->Duration->setText(QString::number(m + 2));
            window->left().fInit->setText(QString::number(100 * (m + 1)));
            window.chooseWave(Channel::Left, m);
            stored.push_back(controlStates(&*window));
            window->MemStore(m + 1);
        }
        window->Rename1Click(); // memory 2
        QTest::keyClicks(window->MemEdit[1], "Tiefer Ton");
        QTest::keyClick(window->MemEdit[1], Qt::Key_Return);
        window.dialogs().answerFile(path("Meine.qlm"));
        window->SaveSweepSettingsAs1Click();
        window->close();
    }
    // The restarted window loads the saved file. Every memory must show the states captured before
    // its store.
    GeneratorWindow restarted;
    restarted->loadStoredSettings();
    load(restarted, path("Meine.qlm"));
    EXPECT_EQ(restarted->Memory[1]->text(), "Tiefer Ton");
    EXPECT_EQ(restarted->Memory[0]->text(), "Memory 1");
    for (int m = 0; m < 4; ++m) {
        restarted->MemRecall(m + 1);
        EXPECT_EQ(controlStates(&*restarted), stored[m]) << "memory " << m + 1;
    }
}

} // namespace
