#pragma once

// The program's string table: the German texts the code shows or assigns at run time, addressed
// by identifier. Window definitions keep their English built-in captions; window creation
// replaces the listed ones with these texts.

#include <QString>

enum class ResId {
    // Names that make up the settings store, the window caption and the program's own files.
    ProductName,
    MakerName,
    ExamplePresetFile,
    HelpFile,

    // Suppressible messages and their shared check box.
    DontShowAgainCheckBox,
    WelcomeCaption,
    WelcomeText,
    PerformanceCaption,
    PerformanceText,
    CdFormatCaption,
    CdFormatText,
    AboveNyquistCaption,
    AboveNyquistText,

    // Output settings dialog.
    SettingsCaption,
    SettingsSamplingRateLabel,
    SettingsBufferSizeLabel,
    SettingsBuffersLabel,
    SettingsHelpButton,

    // Generator window.
    NoSoundCard,

    // Help pages that cannot be opened; %1 is the page's path or the topic number.
    HelpMissing,
    HelpNotOpened,
    HelpTopicUnknown,
};

QString resText(ResId id);
