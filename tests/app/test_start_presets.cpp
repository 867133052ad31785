// The memories a start leaves: the example presets beside the program, or the preset file named
// on the command line, or, when the argument holds a ".", the restored settings alone.
#include "app/Startup.h"
#include "storage/ExamplePresets.h"
#include "storage/PresetFile.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "window/TfrmGenerator.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

using quelmar::PresetText;

// Reads the names from the generator's memory bank, its model.
std::vector<std::string> memoryNames(TfrmGenerator& generator) {
    std::vector<std::string> names;
    for (const quelmar::MemoryPreset& memory : generator.memoryBank().memories())
        names.push_back(memory.text(PresetText::Name));
    return names;
}

// Reads what the memory buttons show. This can differ from the model, as the dotted-name case
// expects.
std::vector<std::string> buttonCaptions(TfrmGenerator& generator) {
    std::vector<std::string> captions;
    for (QPushButton* button : generator.Memory)
        captions.push_back(button->text().toStdString());
    return captions;
}

std::vector<std::string> namesOf(const quelmar::MemoryBank& bank) {
    std::vector<std::string> names;
    for (const quelmar::MemoryPreset& memory : bank.memories())
        names.push_back(memory.text(PresetText::Name));
    return names;
}

TEST(StartPresets, TheExamplesAreThereAtFirstStartUnlessAFileIsNamed) {
    QTemporaryDir dir;
    // The compatibility presets, with memory 2 renamed, so a loaded file can be told apart from
    // the examples.
    quelmar::MemoryBank own = quelmar::compatibilityTestPresets();
    own.memory(2)->setText(PresetText::Name, "Eigene Messung");
    const QString ownFile = dir.filePath("eigene.qlm");
    ASSERT_TRUE(quelmar::writePresetFile(ownFile.toStdString(), own).ok());

    // For a dotted name that is no file, the test expects the model to hold the Memory names while
    // the buttons show the Speicher captions.
    const std::vector<std::string> restored = {"Memory 1", "Memory 2", "Memory 3", "Memory 4"};
    const std::vector<std::string> created = {"Speicher 1", "Speicher 2", "Speicher 3",
                                              "Speicher 4"};
    struct Case {
        const char* what;
        QStringList arguments;
        std::vector<std::string> names;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"no argument",
         {"/nosplash"},
         namesOf(quelmar::examplePresets()),
         namesOf(quelmar::examplePresets())},
        {"a preset file", {ownFile}, namesOf(own), namesOf(own)},
        {"a name with a dot that is no file", {dir.filePath("fehlt.qlm")}, restored, created},
    };
    // Each case starts from an empty settings folder, like a first start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSettingsFolder settings;
        ScriptedDialogService dialogs;
        CommandLine line = parseCommandLine(c.arguments);
        line.showSplash = false;
        ProgramWindows windows = createProgramWindows(line);
        EXPECT_EQ(memoryNames(*windows.generator), c.names);
        EXPECT_EQ(buttonCaptions(*windows.generator), c.captions);
    }
}

} // namespace
