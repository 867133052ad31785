// The export from the command line (preset file -> model -> file, app/ExportCommand.h) writes
// the same bytes as the generator window's export, which the program used until then, for a
// table of presets, rates, quantisations and decimal separators: the example presets, the bench
// presets and edge cases. The window's files were recorded once as SHA-256 sums
// (export_goldens.txt), and the model's files are held against those too, so a change of the
// window or of the model that changes a file shows here.
//
// Both are written without metadata, in the plain 44-byte layout the sums were recorded from
// (the metadata changes no sample; tests/app/test_wave_metadata.py reads it). Since then a data
// chunk of odd length is followed by its pad byte, as RIFF wants: the sums are taken of the file
// without it, after checking that it is there, zero, and counted in the RIFF size.
//
// To record the sums anew (only when a file is meant to change), run this program with
// QUELMAR_RECORD_EXPORT_GOLDENS=FILE.
//
// The example presets' memories are cut to 50 ms each, written with the case's separator, so
// the table runs in seconds; a longer signal only repeats the same code.
#include "../../bench/storage/BenchPresets.h"
#include "app/ExportCommand.h"
#include "app/Startup.h"
#include "app/StoredSettings.h"
#include "app/UserLocale.h"
#include "model/WaveExport.h"
#include "storage/PresetFile.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace quelmar;

// Both exports reseed the noise with this value just before writing, so noise signals give the
// same samples and sums; changing it changes every noise case's sum.
constexpr std::uint64_t kNoiseSeed = 20240611;
// Each rate is chosen in the window by its text in cboFsList, so a rate missing from that list
// fails selectListItem.
constexpr int kRates[] = {8000, 44100, 96000, 384000};
constexpr int kBits[] = {16, 24};
// '.' is paired with the English (United States) locale and ',' with German (Germany).
constexpr char kSeparators[] = {'.', ','};

// Replaces every '.', for example "0.05" becomes "0,05" with ','; text without a '.' is returned
// unchanged.
std::string withSeparator(std::string text, char separator) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

QString inFolder(const QTemporaryDir& dir, const std::string& name) {
    return dir.filePath(QString::fromStdString(name));
}

// A file's bytes, or the refusal, as one comparable line.
std::string outcome(const WaveWriteResult& result, const QString& file) {
    using Status = WaveWriteResult::Status;
    // A refusal turns into "status N: message", so two refusals compare equal only with the same
    // status and text.
    if (result.status != Status::Written)
        return "status " + std::to_string(int(result.status)) + ": " + result.message;
    QFile wave(file);
    if (!wave.open(QIODevice::ReadOnly))
        return "no file";
    QByteArray bytes = wave.readAll();
    // The plain layout has "data" at offset 36 and a 44-byte header; any chunk before the data
    // chunk fails this check.
    if (bytes.size() < 44 || bytes.mid(36, 4) != "data")
        return "not the plain layout";
    // Reads a little-endian unsigned 32-bit value at the given offset; the quint8 casts stop a
    // signed char from sign-extending.
    const auto number = [&bytes](int at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
               quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    // The data size sits at offset 40; for example, 4411 bytes give pad 1, a file of 44 + 4411 + 1
    // = 4456 bytes and a RIFF size of 36 + 4411 + 1 = 4448.
    const quint32 dataBytes = number(40);
    const quint32 pad = dataBytes % 2;
    // The sum is formed in 64 bits, so a data size close to the 32-bit limit cannot wrap around.
    if (quint64(bytes.size()) != 44 + quint64(dataBytes) + pad || number(4) != 36 + dataBytes + pad)
        return "sizes do not match the file";
    if (pad) {
        if (bytes.back() != 0)
            return "pad byte not zero";
        // Drops the pad byte and writes the unpadded RIFF size back little-endian (4448 becomes
        // 4447 in the example above), so the bytes hashed are those of the layout the sums were
        // recorded from.
        bytes.chop(1);
        const quint32 unpadded = 36 + dataBytes;
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = char(unpadded >> (8 * i));
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// The edge cases, each set as typed into a window on a first start and stored as a memory.
struct EdgeCase {
    const char* label;
    // Each name is handed to setByName in order, with every '.' replaced by the case's separator.
    std::vector<std::pair<const char*, const char*>> values; // '.' stands for the separator
    // Patched into the stored record afterwards: values the window would not let through.
    std::vector<std::pair<PresetText, const char*>> patches;
};

// Built once, on the first call, and shared by both separators.
const std::vector<EdgeCase>& edgeCases() {
    static const std::vector<EdgeCase> cases = {
        {"log sweep up, stereo",
         {{"Duration", "0.05"},
          {"Mono", "1"},
          {"chkConstantLeft", "0"},
          {"fInitLeft", "20"},
          {"fFinalLeft", "3900"},
          {"chkConstantRight", "0"},
          {"fInitRight", "3000"},
          {"fFinalRight", "30"}},
         {}},
        {"linear sweeps down and back",
         {{"Duration", "0.04"},
          {"Mono", "1"},
          {"LogarithmicLeft", "0"},
          {"BidirectionalLeft", "1"},
          {"chkConstantLeft", "0"},
          {"fInitLeft", "3500.5"},
          {"fFinalLeft", "50"},
          {"WaveFormRight", "3"},
          {"LogarithmicRight", "0"},
          {"chkConstantRight", "0"},
          {"fInitRight", "100"},
          {"fFinalRight", "1234.5678"}},
         {}},
        {"modulation",
         {{"Duration", "0.05"},
          {"Mono", "1"},
          {"ModulationOnLeft", "1"},
          {"ModPeriodLeftEdit", "0.01"},
          {"ModDepthLeftEdit", "50"},
          {"ModFunctionLeft", "2"},
          {"ModPhaseLeftEdit", "90"},
          {"WaveFormRight", "2"},
          {"ModulationOnRight", "1"},
          {"ModPeriodRightEdit", "0.013"},
          {"ModFunctionRight", "3"},
          {"fInitLeft", "997"},
          {"fInitRight", "1500"},
          {"AmplitudeRight", "-6.02"}},
         {}},
        {"pulses",
         {{"Duration", "0.05"},
          {"Mono", "1"},
          {"WaveFormLeft", "6"},
          {"fInitLeft", "250"},
          {"WaveFormRight", "7"},
          {"LogarithmicRight", "1"},
          {"fInitRight", "100"},
          {"AmplitudeLeft", "-1.5"}},
         {}},
        {"MLS, right channel off",
         {{"Mono", "1"}, {"WaveFormLeft", "9"}, {"txtMLSLengthLeft", "9"}, {"RightTick", "0"}},
         {}},
        {"Same as Left",
         {{"Duration", "0.03"},
          {"Mono", "1"},
          {"WaveFormLeft", "1"},
          {"chkConstantLeft", "0"},
          {"fInitLeft", "200"},
          {"fFinalLeft", "2000"},
          {"AmplitudeLeft", "-3"},
          {"AsLeft", "1"}},
         {}},
        {"mono, pink noise", {{"Duration", "0.05"}, {"WaveFormLeft", "5"}, {"PeakRmsL", "3"}}, {}},
        {"stereo, white noise and silence",
         {{"Duration", "0.05"},
          {"Mono", "1"},
          {"WaveFormLeft", "4"},
          {"PeakRmsL", "6"},
          {"WaveFormRight", "8"}},
         {}},
        {"stereo with a phase offset",
         {{"Duration", "0.02"},
          {"Mono", "1"},
          {"PhaseEdit", "90"},
          {"fInitLeft", "440"},
          {"fInitRight", "440"}},
         {}},
        {"hidden end frequency above half the rate",
         {{"Duration", "0.02"}, {"Mono", "1"}, {"fInitLeft", "1000"}},
         {{PresetText::fFinalLeft, "30000"}, {PresetText::fFinalRight, "abc"}}},
        {"end frequency above half the rate in a sweep",
         {{"Duration", "0.02"}, {"Mono", "1"}, {"chkConstantLeft", "0"}, {"fInitLeft", "100"}},
         {{PresetText::fFinalLeft, "30000"}}},
    };
    return cases;
}

// The label becomes part of the sum's key, and memory is the 1-based memory number that is
// recalled.
struct ExportCase {
    std::string label;
    QString presetFile;
    int memory;
};

// The preset files of the table, written into `dir` with the separator's texts.
std::vector<ExportCase> writePresetFiles(const QTemporaryDir& dir, char separator) {
    std::vector<ExportCase> cases;
    // Writes the bank and adds one case per label, numbered from 1 in label order; the label reads
    // as file name, number and memory label, for example "bench1.qlm 2 " followed by the signal's
    // name.
    const auto writeBank = [&](const std::string& name, const MemoryBank& bank,
                               const std::vector<std::string>& labels) {
        const QString file = inFolder(dir, name);
        EXPECT_TRUE(writePresetFile(file.toStdString(), bank).ok());
        for (std::size_t i = 0; i < labels.size(); ++i)
            cases.push_back(
                {name + " " + std::to_string(i + 1) + " " + labels[i], file, int(i + 1)});
    };
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // For every memory of each example file taken from the program folder, the duration is cut to
    // 0.05 in the case's separator, and the memory's name serves as its label.
    for (const char* shipped : {"Beispiele.qlm", "Compatibility Test.qlm"}) {
        PresetFileContents contents = readPresetFile(programFolder.filePath(shipped).toStdString());
        EXPECT_EQ(contents.kind, PresetFileContents::Kind::Current) << shipped;
        std::vector<std::string> labels;
        for (MemoryPreset& memory : contents.bank.memories()) {
            memory.setText(PresetText::Duration, withSeparator("0.05", separator));
            labels.push_back(memory.text(PresetText::Name));
        }
        writeBank(shipped, contents.bank, labels);
    }
    // The bench signals go four to a file: ten signals, for example, would fill bench1.qlm and
    // bench2.qlm with four each and bench3.qlm with two; the bank is indexed from 0, while the
    // case numbers count from 1.
    for (std::size_t first = 0; first < std::size(bench::kBenchSignals); first += 4) {
        MemoryBank bank;
        std::vector<std::string> labels;
        for (std::size_t i = first; i < std::min(first + 4, std::size(bench::kBenchSignals)); ++i) {
            bank.memories()[i - first] =
                bench::benchPreset(bench::kBenchSignals[i], withSeparator("0.05", separator));
            labels.push_back(bench::kBenchSignals[i].name);
        }
        writeBank("bench" + std::to_string(first / 4 + 1) + ".qlm", bank, labels);
    }
    const std::vector<EdgeCase>& edges = edgeCases();
    // Each edge file starts from a model loaded from an empty store, as on a first start, at 44100
    // Hz; the eleven edge cases fill edge1.qlm and edge2.qlm with four each and edge3.qlm with
    // three.
    for (std::size_t first = 0; first < edges.size(); first += 4) {
        GeneratorModel model(separator);
        model.setOutputValues(44100, 1.0);
        const StoredSettingsSnapshot emptyStore;
        model.loadSettings(SnapshotSettingsSource(emptyStore));
        std::vector<std::string> labels;
        for (std::size_t i = first; i < std::min(first + 4, edges.size()); ++i) {
            // Resets before each case, so no value from the previous case carries over into the
            // next memory.
            model.reset();
            for (const auto& [name, value] : edges[i].values) {
                const SetResult result = model.setByName(name, withSeparator(value, separator));
                EXPECT_TRUE(result.ok) << result.problem;
            }
            const int number = int(i - first + 1);
            // The patches are applied after store, because they write straight into the stored
            // memory's texts and bypass setByName's checks.
            model.store(number);
            for (const auto& [field, text] : edges[i].patches)
                model.memoryBank().memory(number)->setText(field, text);
            labels.push_back(edges[i].label);
        }
        writeBank("edge" + std::to_string(first / 4 + 1) + ".qlm", model.memoryBank(), labels);
    }
    return cases;
}

// Selects the entry whose text is the number, such as "44100" for 44100; when there is no such
// entry, it returns false and the list stays as it was.
bool selectListItem(QComboBox* list, int value) {
    const int index = list->findText(QString::number(value));
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

// The window's export as `quelmar --export` drove it: the windows as a start creates them,
// the output settings' lists, the preset file, the recall, then the menu command's writing.
WaveWriteResult exportThroughWindow(const ExportCase& c, int rate, int bits, const QString& file) {
    CommandLine start;
    start.showSplash = false;
    start.exportWave = true;
    ProgramWindows windows = createProgramWindows(start);
    TfrmGenerator& generator = *windows.generator;
    TfrmSettings& settings = *windows.settings;
    EXPECT_TRUE(selectListItem(settings.cboQuant, bits));
    EXPECT_TRUE(selectListItem(settings.cboFsList, rate));
    settings.cboFsListChange();
    EXPECT_EQ(generator.LoadSettings(c.presetFile), PresetFileContents::Kind::Current);
    generator.MemRecall(c.memory);
    generator.Loop->setChecked(false);
    generator.StopAtOnce();
    generator.PrepareSignal();
    generator.generator().reseedNoise(kNoiseSeed);
    generator.WaveMetadata1->setChecked(false);
    return generator.WriteWaveData(file);
}

// Fills the options with strings, as the command line would give them; any error text is collected
// in said and shown if prepareExport does not report ExportWritten, and the file is written
// without metadata.
WaveWriteResult exportThroughModel(const ExportCase& c, int rate, int bits, char separator,
                                   const QString& file) {
    ExportOptions options;
    options.output = file.toStdString();
    options.presetFile = c.presetFile.toStdString();
    options.memory = std::to_string(c.memory);
    options.rate = std::to_string(rate);
    options.bits = std::to_string(bits);
    ExportEnvironment environment;
    environment.decimalSeparator = separator;
    environment.dataFolder = QCoreApplication::applicationDirPath().toStdString();
    std::string said;
    environment.error = [&said](const std::string& line) { said += line; };
    GeneratorModel model(separator);
    const int status = prepareExport(options, environment, model);
    EXPECT_EQ(status, ExportWritten) << said;
    model.generator().reseedNoise(kNoiseSeed);
    WaveExportOptions plain;
    plain.metadata = false;
    return writeWaveFile(model, file.toStdString(), nullptr, plain);
}

// Each line holds a key, a tab and a sum; lines without a tab are skipped, a repeated key keeps
// its last sum, and a file that cannot be opened gives an empty map.
std::map<std::string, std::string> readGoldens(const char* file) {
    std::map<std::string, std::string> goldens;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            goldens[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return goldens;
}

// One of the two variables must be set; with QUELMAR_RECORD_EXPORT_GOLDENS set, the sums are only
// recorded, and window and model are still compared with each other.
TEST(ExportIdentity, TheModelWritesTheWindowsBytesForEveryPresetRateAndSeparator) {
    TempSettingsFolder settingsFolder;
    ScriptedDialogService dialogs;
    const char* recordTo = std::getenv("QUELMAR_RECORD_EXPORT_GOLDENS");
    const char* goldensFile = std::getenv("QUELMAR_EXPORT_GOLDENS");
    ASSERT_TRUE(recordTo != nullptr || goldensFile != nullptr);
    const std::map<std::string, std::string> goldens =
        goldensFile ? readGoldens(goldensFile) : std::map<std::string, std::string>{};
    std::ostringstream recorded;
    int compared = 0;
    for (const char separator : kSeparators) {
        // The default locale is switched, so the window reads and writes numbers with the case's
        // separator.
        QLocale::setDefault(separator == ',' ? QLocale(QLocale::German, QLocale::Germany)
                                             : QLocale(QLocale::English, QLocale::UnitedStates));
        QTemporaryDir dir;
        const std::vector<ExportCase> cases = writePresetFiles(dir, separator);
        for (const int rate : kRates) {
            for (const int bits : kBits) {
                for (const ExportCase& c : cases) {
                    // The key joins separator, rate, bits and label, for example ". 8000 24
                    // edge1.qlm 2 linear sweeps down and back".
                    const std::string key = std::string(1, separator) + " " + std::to_string(rate) +
                                            " " + std::to_string(bits) + " " + c.label;
                    // Both file names are reused for every case and removed right after it is
                    // hashed.
                    const QString windowFile = dir.filePath("window.wav");
                    const QString modelFile = dir.filePath("model.wav");
                    const std::string window =
                        outcome(exportThroughWindow(c, rate, bits, windowFile), windowFile);
                    const std::string model =
                        outcome(exportThroughModel(c, rate, bits, separator, modelFile), modelFile);
                    QFile::remove(windowFile);
                    QFile::remove(modelFile);
                    EXPECT_EQ(model, window) << key;
                    recorded << key << '\t' << window << '\n';
                    if (!recordTo) {
                        const auto golden = goldens.find(key);
                        ASSERT_NE(golden, goldens.end()) << "no recorded sum for " << key;
                        EXPECT_EQ(window, golden->second) << "the window, " << key;
                        EXPECT_EQ(model, golden->second) << "the model, " << key;
                    }
                    ++compared;
                }
            }
        }
    }
    // Puts the C locale back, so the later tests do not inherit German or English.
    QLocale::setDefault(QLocale::c());
    // When comparing, the count must equal the number of recorded sums, so a recorded key with no
    // case left fails here; when recording, the check always holds.
    EXPECT_EQ(size_t(compared), recordTo ? size_t(compared) : goldens.size());
    if (recordTo) {
        // The recorded sums are written out only after every case has run.
        std::ofstream out(recordTo);
        out << recorded.str();
    }
}

} // namespace

namespace {

// The front reads the user's decimal separator from a table instead of QLocale: every locale name
// Qt knows, and the forms a system hands over (codeset, modifier, a territory Qt does not know
// for the language, C), give what QLocale gives.
TEST(UserLocale, TheSeparatorIsQtsForEveryLocaleName) {
    // Adds the forms a system can hand over (codeset, modifier, unknown territory, C and POSIX) to
    // the names taken from Qt below.
    QStringList names = {"C",
                         "POSIX",
                         "C.UTF-8",
                         "de_DE.UTF-8",
                         "de_DE@euro",
                         "fr_CA.ISO-8859-1",
                         "de_XX",
                         "pt_ZZ.UTF-8",
                         "xx_DE",
                         "en-GB",
                         ""};
    // Adds, for every locale Qt knows, its full name and its bare language code.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        names << locale.name() << QLocale::languageToCode(locale.language());
    for (const QString& name : names) {
        const QString decimal = QLocale(name).decimalPoint();
        // The expected separator is the first character of QLocale's decimal point; an empty
        // decimal point, or one outside Latin-1 (for which toLatin1 gives 0), is expected to come
        // out as '.'.
        const char latin1 = decimal.isEmpty() ? '.' : decimal.at(0).toLatin1();
        EXPECT_EQ(quelmar::decimalSeparatorOfLocale(name.toStdString()), latin1 ? latin1 : '.')
            << name.toStdString();
    }
}

} // namespace

namespace {

// The stored settings as an export from them reads them: through the module beside the program.
std::optional<StoredSettingsSnapshot> readStoreThroughModule() {
    const QString module =
        QDir(QCoreApplication::applicationDirPath()).filePath("quelmar-store.so");
    // Loads quelmar-store.so from the program's folder with every symbol resolved at once; when
    // loading fails, dlerror's text is shown and nullopt returned.
    void* handle = dlopen(module.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    if (!handle)
        return std::nullopt;
    // A missing symbol also gives nullopt; otherwise the module's function fills the snapshot for
    // the names listed by storedSettingNames.
    const auto read =
        reinterpret_cast<ReadStoredSettingsFunction>(dlsym(handle, kReadStoredSettingsSymbol));
    EXPECT_NE(read, nullptr);
    if (!read)
        return std::nullopt;
    StoredSettingsSnapshot snapshot;
    read(storedSettingNames(), snapshot);
    return snapshot;
}

// A store as the window writes it, from a model set as typed: `drop` left out, `spoil` holding
// a text where a number belongs.
QByteArray storeText(const std::vector<std::pair<const char*, const char*>>& values,
                     const char* drop, const char* spoil, const QByteArray& output) {
    // The model is loaded from an empty store, as on a first start, before the typed values are
    // set.
    GeneratorModel model('.');
    model.setOutputValues(44100, 1.0);
    const StoredSettingsSnapshot empty;
    model.loadSettings(SnapshotSettingsSource(empty));
    for (const auto& [name, value] : values)
        EXPECT_TRUE(model.setByName(name, value).ok) << name;
    // Turns every setting the model saves into a "name=value" line under [General], with booleans
    // written as 1 or 0; the dropped name gets no line, and the spoilt name gets "x" as its value.
    struct Writer : SettingsSink {
        QByteArray text = "[General]\n";
        void writeString(const std::string& name, const std::string& value) override {
            add(name, value);
        }
        void writeInteger(const std::string& name, int value) override {
            add(name, std::to_string(value));
        }
        void writeBoolean(const std::string& name, bool value) override {
            add(name, value ? "1" : "0");
        }
        void add(const std::string& name, const std::string& value) {
            if (name != dropped)
                text +=
                    QByteArray::fromStdString(name + "=" + (name == spoilt ? "x" : value) + "\n");
        }
        std::string dropped, spoilt;
    } writer;
    writer.dropped = drop;
    writer.spoilt = spoil;
    model.saveSettings(writer);
    // The window's position lines go through add as well, so "FormY" can be dropped like a model
    // setting.
    writer.add("FormX", "10");
    writer.add("FormY", "20");
    // The output lines are appended unchanged after everything else.
    return writer.text + output;
}

TEST(ExportIdentity, FromTheStoredSettingsTheModelWritesTheWindowsBytes) {
    const std::vector<std::pair<const char*, const char*>> values = {
        {"Duration", "0.05"},       {"Mono", "1"},
        {"ModulationOnLeft", "1"},  {"ModPeriodLeftEdit", "0.01"},
        {"ModDepthLeftEdit", "50"}, {"WaveFormRight", "2"},
        {"PeakRmsR", "5"},          {"chkConstantRight", "0"},
        {"fInitRight", "3000"},     {"fFinalRight", "300"},
        {"AmplitudeRight", "-7.5"}, {"fInitLeft", "1234.5"},
    };
    const QByteArray firstStartOutput;
    // A stored output section that differs from a first start: a rate entry, buffers,
    // quantisation, a correction factor and a port.
    const QByteArray storedOutput = "Fs=4\nBuffers=2\nQuant=1\nBufferSize=2\nDisableSS=1\n"
                                    "txtCorrectionFactor=0.5\ncboCorrectionUnits=0\ntxtPort=1193\n";
    struct Case {
        const char* what;
        const char* drop;
        const char* spoil;
        // Refers to one of the two QByteArrays above, which live for the whole test.
        const QByteArray& output;
        const char* memory; // "" none
        int rate;           // 0 the stored one
    };
    const Case cases[] = {
        {"complete", "", "", firstStartOutput, "", 0},
        {"complete, stored output with a correction", "", "", storedOutput, "", 0},
        {"complete, another rate", "", "", storedOutput, "", 96000},
        {"example memory 3 over the store", "", "", storedOutput, "3", 8000},
        {"no place of the window", "FormY", "", firstStartOutput, "", 0},
        {"a damaged channel box", "", "RightTick", storedOutput, "", 0},
        {"no Same as Left", "AsLeft", "", firstStartOutput, "", 0},
    };
    ScriptedDialogService dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh settings folder holding its own store, which both the window and
        // the module read.
        TempSettingsFolder settingsFolder;
        settingsFolder.writeFile(storeText(values, c.drop, c.spoil, c.output));
        QTemporaryDir dir;
        const QString windowFile = dir.filePath("window.wav");
        const QString modelFile = dir.filePath("model.wav");
        WaveWriteResult window;
        {
            CommandLine start;
            start.showSplash = false;
            start.exportWave = true;
            ProgramWindows windows = createProgramWindows(start);
            TfrmGenerator& generator = *windows.generator;
            // A rate of 0 leaves the stored rate in place; any other rate is chosen in the window
            // here and passed as a string to the model.
            if (c.rate != 0) {
                EXPECT_TRUE(selectListItem(windows.settings->cboFsList, c.rate));
                windows.settings->cboFsListChange();
            }
            // An empty memory text means no memory is recalled, and the store's own settings are
            // exported.
            if (*c.memory)
                generator.MemRecall(std::atoi(c.memory));
            generator.Loop->setChecked(false);
            generator.StopAtOnce();
            generator.PrepareSignal();
            generator.generator().reseedNoise(kNoiseSeed);
            window = generator.WriteWaveData(windowFile);
        }
        ExportOptions options;
        options.output = modelFile.toStdString();
        options.memory = c.memory;
        options.rate = c.rate != 0 ? std::to_string(c.rate) : "";
        ExportEnvironment environment;
        environment.dataFolder = QCoreApplication::applicationDirPath().toStdString();
        environment.readStore = readStoreThroughModule;
        // Any error the export reports fails the test straight away.
        environment.error = [](const std::string& line) { ADD_FAILURE() << line; };
        GeneratorModel model('.');
        ASSERT_EQ(prepareExport(options, environment, model), ExportWritten);
        model.generator().reseedNoise(kNoiseSeed);
        const WaveWriteResult written = writeWaveFile(model, modelFile.toStdString());
        EXPECT_EQ(outcome(written, modelFile), outcome(window, windowFile));
        // The window must actually write a file, so two identical refusals cannot pass the
        // comparison above.
        EXPECT_EQ(window.status, WaveWriteResult::Status::Written) << window.message;
    }
}

} // namespace

namespace {

// The front answers an export, --version and --list-parameters, and hands every other line to
// the window program, whose parser reads the same line as before.
TEST(FrontLine, AnswersWhatItOwnsAndHandsTheRestOver) {
    using Action = FrontLine::Action;
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        const char* error;
    };
    // A "--" ends the options: after it, "--version" does not count, and when it comes first the
    // export is not seen, so the line is handed over; --set without --export is an error.
    const Case cases[] = {
        {{}, Action::Handover, ""},
        {{"/nosplash"}, Action::Handover, ""},
        {{"--help"}, Action::Handover, ""},
        {{"--export", "a.wav", "--help"}, Action::Handover, ""},
        {{"--export", "a.wav", "--list-devices"}, Action::Handover, ""},
        {{"--send", "1031"}, Action::Handover, ""},
        {{"--export", "a.wav", "--to", "12"}, Action::Handover, ""},
        {{"--style", "fusion"}, Action::Handover, ""}, // Qt's own options, without an export
        {{"--memory", "2"}, Action::Handover, ""},     // the window program names that fault
        {{"--version"}, Action::ShowVersion, ""},
        {{"--export", "a.wav", "--version"}, Action::ShowVersion, ""},
        {{"--list-parameters"}, Action::ListParameters, ""},
        {{"--export", "a.wav"}, Action::Export, ""},
        // The language of the windows means nothing to an export, and does not stop it.
        {{"--lang", "en", "--export", "a.wav"}, Action::Export, ""},
        {{"--lang", "en"}, Action::Handover, ""},
        {{"--export", "a.wav", "--", "--version"}, Action::Export, ""},
        {{"--", "--export", "a.wav"}, Action::Handover, ""},
        {{"--export"}, Action::Error, "option --export needs a value"},
        {{"--export", "--preset", "x.qlm"}, Action::Error, "option --export needs a value"},
        {{"--export", "a.wav", "--set"}, Action::Error, "option --set needs a value"},
        {{"--export", "a.wav", "--frobnicate"}, Action::Error, "unknown option --frobnicate"},
        {{"--set", "Loop=1"}, Action::Error, "--set belongs to --export"},
    };
    for (const Case& c : cases) {
        const FrontLine line = parseFrontLine(c.arguments);
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
    // A --set given before --export is still collected, the sets keep their order, and the
    // trailing bare argument does not stop the export.
    const FrontLine line =
        parseFrontLine({"--set", "A=1", "--export", "-", "--preset", "p.qlm", "--memory", "3",
                        "--rate", "8000", "--bits", "24", "--set", "b=2", "extra"});
    ASSERT_EQ(line.action, Action::Export);
    EXPECT_EQ(line.exportOptions.output, "-");
    EXPECT_EQ(line.exportOptions.presetFile, "p.qlm");
    EXPECT_EQ(line.exportOptions.memory, "3");
    EXPECT_EQ(line.exportOptions.rate, "8000");
    EXPECT_EQ(line.exportOptions.bits, "24");
    EXPECT_EQ(line.exportOptions.sets, (std::vector<std::string>{"A=1", "b=2"}));
}

} // namespace
