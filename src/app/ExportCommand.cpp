/*
 * Runs a wave-file export without a window and answers the export part of the command line.
 * parseFrontLine reads the arguments first and claims only what the export needs (--export with
 * its companions, --set, --version, --list-parameters); everything else is returned untouched for
 * the window program. runExport calls prepareExport, which checks every option before touching the
 * model and builds the start from stored settings or reset values. It then applies bits, rate,
 * preset file, memory and --set values in that order and works out the file's title. The wave and
 * an optional inverse filter are written last, and each problem is reported as one line through
 * environment.error with an ExportBadRequest or ExportFailed code.
 */
#include "app/ExportCommand.h"

#include "app/StoredSettings.h"
#include "model/WaveExport.h"
#include "model/WaveFunctions.h"
#include "storage/PresetFile.h"
#include "storage/TextTable.h"
#include "synthesis/Derivations.h"
#include "synthesis/ReplacingFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <filesystem>
#include <map>

#include <unistd.h>

namespace quelmar {

namespace {

// The only rates --rate accepts; a refusal lists all of them in this order.
constexpr std::array<int, 10> kSamplingRates{8000,  11025, 22050,  44100,  48000,
                                             88200, 96000, 176400, 192000, 384000};
// A first start's output settings (audio/OutputSettings.h).
constexpr int kFirstStartRate = 44100;
// These two constants are used only by parameterListText, to show values under a first start's
// output settings.
constexpr int kFirstStartBits = 16;

// When the text is shorter than the prefix, compare sees only the shorter piece and returns
// non-zero. So "-" does not start with "--".
bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A whole number as QString::toInt reads one: blanks around it, an optional sign, decimal
// digits, within 32 bits.
std::optional<int> wholeNumber(const std::string& text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // Scans back from the end but stops at begin, so an all-blank text gives end == begin without
    // crossing it. base() turns the reverse position into one past the last non-blank.
    auto end =
        std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    if (begin == end)
        return std::nullopt;
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    if (begin == end)
        return std::nullopt;
    // The running value is a long long. Stopping as soon as it exceeds INT_MAX + 1 keeps long
    // digit strings from overflowing it.
    long long value = 0;
    for (auto it = begin; it != end; ++it) {
        if (!std::isdigit(static_cast<unsigned char>(*it)))
            return std::nullopt;
        value = value * 10 + (*it - '0');
        // INT_MAX + 1 is let through so "-2147483648" can be negated to INT_MIN; the range check
        // below then refuses "+2147483648". Examples: " 12 " gives 12, while "1 2" and "+" give
        // nothing.
        if (value > 1LL + INT_MAX)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The values given on the command line, checked before anything is touched.
struct CheckedOptions {
    // Memory 1 unless --memory is given; it is used only when recall is set.
    int memory = 1;
    // True when --memory or --preset was given; the chosen memory is then recalled.
    bool recall = false;
    std::optional<int> rate;
    std::optional<int> bits;
    // Sorted by each parameter's position in allParams, not by the order on the command line.
    std::vector<std::pair<Param, std::string>> sets; // in table order
};

std::optional<CheckedOptions> checkOptions(const ExportOptions& options,
                                           const ExportEnvironment& environment) {
    // Prints the line and yields nullopt, so each refusal is a single return. Nothing in the model
    // has been touched at that point.
    const auto refuse = [&environment](const std::string& line) {
        environment.error(line);
        return std::nullopt;
    };
    CheckedOptions checked;
    if (options.output.empty())
        return refuse("--export needs the name of the wave file to write");
    // Refuses only an interactive terminal on standard output; a pipe or a redirected file passes.
    if (options.output == ReplacingFile::kStandardOutput && ::isatty(STDOUT_FILENO))
        return refuse("a wave file is not written to a terminal: redirect the standard output or "
                      "name a file");
    if (!options.memory.empty()) {
        const auto memory = wholeNumber(options.memory);
        if (!memory || !MemoryBank::isMemoryNumber(*memory))
            return refuse("memory number must be 1 to 4, not " + quoted(options.memory));
        checked.memory = *memory;
    }
    checked.recall = !options.memory.empty() || !options.presetFile.empty();
    if (!options.rate.empty()) {
        checked.rate = wholeNumber(options.rate);
        if (!checked.rate || std::find(kSamplingRates.begin(), kSamplingRates.end(),
                                       *checked.rate) == kSamplingRates.end()) {
            std::string allowed;
            for (int rate : kSamplingRates)
                allowed += (allowed.empty() ? "" : ", ") + std::to_string(rate);
            return refuse("sampling rate " + quoted(options.rate) + " is not one of " + allowed);
        }
    }
    if (!options.bits.empty()) {
        // "32f": 32-bit float, the only 32-bit samples (model bits 32).
        checked.bits = options.bits == "32f" ? std::optional<int>(32) : wholeNumber(options.bits);
        if (!checked.bits || (*checked.bits != 16 && *checked.bits != 24 && options.bits != "32f"))
            return refuse("quantisation must be 16, 24 or 32f (32-bit float), not " +
                          quoted(options.bits));
    }
    // Each value once, by a name the table knows; the values themselves are judged once the
    // signal they change is in place.
    std::map<std::size_t, std::string> byPosition;
    const std::span<const Param> params = allParams();
    for (const std::string& set : options.sets) {
        // Splits at the first '=', so the value may contain further '=' signs and may be empty. A
        // leading '=' (no name) is refused.
        const std::size_t equals = set.find('=');
        if (equals == std::string::npos || equals == 0)
            return refuse("--set needs NAME=VALUE, not " + quoted(set));
        const std::string name = set.substr(0, equals);
        const auto param = paramByStoredName(name);
        if (!param)
            return refuse("--set " + set + ": no parameter is called " + quoted(name) +
                          " (quelmar --list-parameters names them)");
        const auto position =
            std::size_t(std::find(params.begin(), params.end(), *param) - params.begin());
        // Keying by table position refuses a second --set of the same parameter, and walking the
        // map yields table order. Example: with A before B in the table, "--set B=1 --set A=2"
        // applies A first.
        if (!byPosition.emplace(position, set.substr(equals + 1)).second)
            return refuse("--set " + set + ": that parameter is already set");
    }
    for (const auto& [position, value] : byPosition)
        checked.sets.emplace_back(params[position], value);
    return checked;
}

// Takes the preset file into the memories; false, with its line said, when it holds none.
bool loadPresetFile(GeneratorModel& model, const std::string& fileName,
                    const ExportEnvironment& environment) {
    using Kind = PresetFileContents::Kind;
    // readPresetFile reports what it found through kind and message; the switch below turns that
    // into a result.
    const PresetFileContents contents = readPresetFile(fileName);
    std::string message = contents.message;
    // Newlines become spaces, so each error stays one line.
    std::replace(message.begin(), message.end(), '\n', ' ');
    switch (contents.kind) {
    case Kind::Current:
    case Kind::Old:
        // Only the current and the old layout go into the memories; every other kind ends the
        // export.
        model.takePresetFile(contents);
        return true;
    case Kind::Foreign:
        environment.error(quoted(fileName) + " is not a preset file");
        return false;
    case Kind::Obsolete:
        environment.error(quoted(fileName) + ": " + message);
        return false;
    case Kind::Truncated:
    case Kind::Unreadable:
        environment.error(message);
        return false;
    }
    // Reached only for a kind outside the listed values.
    return false;
}

// The proposed wave-file name without ".wav", with the wave lists' captions.
std::string proposedFileTitle(const GeneratorModel& model) {
    constexpr ResId captions[] = {
        ResId::WaveSine,      ResId::WaveSquare,     ResId::WaveTriangular,
        ResId::WaveSawtooth,  ResId::WaveWhiteNoise, ResId::WavePinkNoise,
        ResId::WaveSinePulse, ResId::WaveDiracPulse, ResId::WaveSilence};
    std::array<std::string, 2> texts;
    std::array<std::string, 2> crests;
    for (Channel ch : kChannels) {
        const int wave = model.channel(ch).waveForm;
        const int crest = model.channel(ch).crestFactor;
        // Wave numbers 0 to 8 take their caption text. Any other number takes the name from its
        // waveFunctionRow, or stays empty when there is no row.
        texts[std::size_t(index(ch))] =
            wave >= 0 && wave < int(std::size(captions))
                ? std::string(programText(captions[std::size_t(wave)]))
                : std::string(waveFunctionRow(wave) ? waveFunctionRow(wave)->name : "");
        // A crest index outside 0 to kCrestFactorCount - 1 gives an empty text.
        crests[std::size_t(index(ch))] =
            crest >= 0 && crest < kCrestFactorCount ? kCrestFactorTexts[crest] : "";
    }
    std::string name = proposedWaveFileName(model.waveNameSettings(texts, crests));
    // Drops one trailing ".wav" so the title carries no extension.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
        name.resize(name.size() - 4);
    return name;
}

// One default-constructed snapshot shared by every caller. It serves as the first start's reset
// values.
const StoredSettingsSnapshot& emptyStore() {
    static const StoredSettingsSnapshot empty;
    return empty;
}

} // namespace

// Parameters whose stored name is empty are left out.
std::vector<std::string> storedSettingNames() {
    std::vector<std::string> names;
    for (const Param& param : allParams()) {
        if (std::string name = storedName(param); !name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

FrontLine parseFrontLine(const std::vector<std::string>& arguments) {
    FrontLine line;
    // Options are searched for only before the first "--".
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    const auto given = [&](const char* option) {
        return std::find(arguments.begin(), optionsEnd, option) != optionsEnd;
    };
    // A send belongs to the other parser, so the line is returned as default-constructed.
    if (given("--send") || given("--to"))
        return line;
    const bool exportGiven = given("--export");
    // The options of the export, each followed by its value.
    const std::pair<const char*, std::string ExportOptions::*> exportOptions[] = {
        {"--export", &ExportOptions::output}, {"--preset", &ExportOptions::presetFile},
        {"--memory", &ExportOptions::memory}, {"--rate", &ExportOptions::rate},
        {"--bits", &ExportOptions::bits},     {"--inverse", &ExportOptions::inverse},
    };
    bool optionsEnded = false;
    bool setGiven = false;
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        const std::string& argument = *it;
        if (optionsEnded)
            continue;
        const auto option =
            std::find_if(std::begin(exportOptions), std::end(exportOptions),
                         [&argument](const auto& known) { return argument == known.first; });
        const bool isSet = argument == "--set";
        // --set is handled here with the export options because it also takes a value.
        if (option != std::end(exportOptions) || isSet) {
            // An empty value would quietly mean "not given"; one that starts with "--" is the
            // next option, the value before it forgotten (a file of that name is "./--name").
            if (std::next(it) == arguments.end() || std::next(it)->empty() ||
                startsWith(*std::next(it), "--")) {
                // Without --export the window program names the fault, as it always did.
                if (!exportGiven && !isSet)
                    return line;
                // --set without its value is always an error. An export option missing its value
                // is an error only when --export is given.
                line.action = FrontLine::Action::Error;
                line.error = "option " + argument + " needs a value";
                return line;
            }
            // Consumes the value so the loop does not read it as an option.
            ++it;
            if (isSet) {
                line.exportOptions.sets.push_back(*it);
                setGiven = true;
            } else {
                line.exportOptions.*(option->second) = *it;
            }
            continue;
        }
        // Plain arguments are skipped; the export reads no file argument.
        if (!startsWith(argument, "--"))
            continue;
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--no-metadata" && exportGiven) {
            line.exportOptions.metadata = false;
        } else if (argument == "--lang" && exportGiven && std::next(it) != arguments.end()) {
            // The language of the windows: an export has none, its messages are the terminal's.
            ++it;
        } else if (argument == "--version") {
            // --version and --list-parameters are answered here whether or not --export is given.
            line.action = FrontLine::Action::ShowVersion;
            return line;
        } else if (argument == "--list-parameters") {
            line.action = FrontLine::Action::ListParameters;
            return line;
        } else if (argument == "--help" || argument == "--check-script" ||
                   argument == "--list-devices" || !exportGiven) {
            // Without --export, any other option returns the line untouched for the window
            // program; with --export, only --help, --check-script and --list-devices do.
            return line;
        } else {
            // With --export, an option not named above, such as --scpi or --hidden, is an error.
            line.action = FrontLine::Action::Error;
            line.error = "unknown option " + argument;
            return line;
        }
    }
    // A --set without --export is refused only after the walk, so any earlier return above wins.
    if (exportGiven) {
        line.action = FrontLine::Action::Export;
    } else if (setGiven) {
        line.action = FrontLine::Action::Error;
        line.error = "--set belongs to --export";
    }
    return line;
}

int prepareExport(const ExportOptions& options, const ExportEnvironment& environment,
                  GeneratorModel& model, std::string* title) {
    const std::optional<CheckedOptions> checked = checkOptions(options, environment);
    if (!checked)
        return ExportBadRequest;

    // The start: a first start's reset values, or the stored settings with the example presets.
    const bool fromStore = options.presetFile.empty() && (checked->recall || options.sets.empty());
    std::optional<StoredSettingsSnapshot> store;
    // With no readStore the start is the reset values, even when fromStore is set. A readStore
    // that returns nothing fails the export.
    if (fromStore && environment.readStore) {
        store = environment.readStore();
        if (!store)
            return ExportFailed;
    }
    const StoredSettingsSnapshot& start = store ? *store : emptyStore();
    // The whole start is applied before any command-line value, so the values that follow override
    // it.
    model.setOutputValues(start.fs, start.correction);
    model.setBits(start.bits);
    model.loadSettings(SnapshotSettingsSource(start));
    if (fromStore) {
        // A missing or damaged example file leaves the memories as the restore filled them.
        const PresetFileContents examples = readPresetFile(
            (std::filesystem::path(environment.dataFolder) / programText(ResId::ExamplePresetFile))
                .string());
        // Only an example file in the current layout replaces the memories.
        if (examples.kind == PresetFileContents::Kind::Current)
            model.takePresetFile(examples);
    }

    // Command-line bits and rate override those of the start.
    if (checked->bits)
        model.setBits(*checked->bits);
    if (checked->rate)
        model.samplingRateChanged(*checked->rate, model.generator().values().c);
    // The preset file is loaded before the recall, so the recalled memory is the file's.
    if (!options.presetFile.empty() && !loadPresetFile(model, options.presetFile, environment))
        return ExportFailed;
    if (checked->recall)
        model.recall(checked->memory);
    // --set values come last and in table order, so they change the recalled preset. The first
    // value the model refuses ends the export as a bad request.
    for (const auto& [param, value] : checked->sets) {
        const SetResult result = model.setByName(parameterName(param), value);
        if (!result.ok) {
            environment.error("--set " + result.problem);
            return ExportBadRequest;
        }
    }

    // As the menu command does after its dialog: one pass, Repeat off for the writing.
    model.setCheck({Field::Loop}, false);
    // The signal is prepared only after every value is in place.
    model.prepareSignal();
    // The title is the recalled memory's name. With no recall, no such memory or an empty name, it
    // falls back to the proposed wave-file name.
    if (title) {
        const MemoryPreset* memory =
            checked->recall ? model.memoryBank().memory(checked->memory) : nullptr;
        *title = memory ? memory->text(PresetText::Name) : std::string();
        if (title->empty())
            *title = proposedFileTitle(model);
    }
    return ExportWritten;
}

int runExport(const ExportOptions& options, const ExportEnvironment& environment) {
    GeneratorModel model(environment.decimalSeparator);
    WaveExportOptions fileOptions;
    fileOptions.metadata = options.metadata;
    if (const int status = prepareExport(options, environment, model, &fileOptions.title);
        status != ExportWritten)
        return status;
    // Both inverse checks run before the sweep is written, so a refused inverse means this run
    // writes no file at all.
    if (!options.inverse.empty()) {
        if (const std::string problem = inverseFilterProblem(model); !problem.empty()) {
            environment.error("--inverse: " + problem);
            return ExportFailed;
        }
        // Compares the names as typed, so "a.wav" and "./a.wav" count as different files.
        if (options.inverse == options.output) {
            environment.error("--inverse needs a file of its own, not the sweep's");
            return ExportBadRequest;
        }
    }
    WaveWriteResult result = writeWaveFile(model, options.output, environment.cancel, fileOptions);
    // The inverse is written only after the main file has been written in full.
    if (result.status == WaveWriteResult::Status::Written && !options.inverse.empty()) {
        WaveExportOptions inverseOptions = fileOptions;
        inverseOptions.title = fileOptions.title + " inverse filter";
        result = writeInverseFilter(model, options.inverse, inverseOptions);
        // Puts the inverse file's name in front, because the Failed branch below names the main
        // output.
        if (result.status == WaveWriteResult::Status::Failed)
            result.message = quoted(options.inverse) + ": " + result.message;
    }
    using Status = WaveWriteResult::Status;
    switch (result.status) {
    case Status::Written:
        return ExportWritten;
    // Refusal messages may span several lines; they are flattened to one like the others.
    case Status::Refused: {
        std::string message = result.message;
        std::replace(message.begin(), message.end(), '\n', ' ');
        environment.error(message);
        break;
    }
    case Status::Failed:
        environment.error("cannot write " + quoted(options.output) + ": " + result.message);
        break;
    case Status::Cancelled:
        environment.error("the export was cancelled");
        break;
    }
    return ExportFailed;
}

// Lists every parameter with the value a first start gives it. The model gets kFirstStartRate,
// kFirstStartBits, the empty snapshot and '.' as its decimal separator.
std::string parameterListText() {
    GeneratorModel model('.');
    model.setOutputValues(kFirstStartRate, 1.0);
    model.setBits(kFirstStartBits);
    model.loadSettings(SnapshotSettingsSource(emptyStore()));
    std::string text;
    for (const Param& param : allParams()) {
        std::string name = parameterName(param);
        // Names are padded to 22 columns and values to 8. Longer ones stay whole and push the rest
        // of that line to the right.
        name.resize(std::max<std::size_t>(name.size(), 22), ' ');
        std::string value = model.valueText(param);
        value.resize(std::max<std::size_t>(value.size(), 8), ' ');
        text += name + " " + value + " " + parameterRow(param.field).meaning + "\n";
    }
    return text;
}

} // namespace quelmar
