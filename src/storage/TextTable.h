#pragma once

// The program's string table: the German texts the code shows or assigns at run time, addressed
// by identifier, in UTF-8. Plain C++, so the export from the command line prints the same texts
// as the windows without loading Qt; the windows take them through resText()
// (storage/ResourceText.h), translated into the language of the interface. Window definitions keep their English built-in captions; window
// creation replaces the listed ones with these texts.

#include <string>
#include <string_view>

enum class ResId {
    // Names that make up the settings store, the window caption and the program's own files.
    ProductName,
    MakerName,
    ExamplePresetFile,
    HelpFile,

    // Buttons of the program's message boxes.
    ButtonOkText,
    ButtonCancelText,
    ButtonYesText,
    ButtonNoText,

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
    PresetsChangedCaption,
    PresetsChangedText,
    ResetCaption,
    ResetText,

    // Output settings dialog.
    SettingsCaption,
    SettingsSamplingRateLabel,
    SettingsBufferSizeLabel,
    SettingsBuffersLabel,
    SettingsHelpButton,

    // Generator window.
    NoSoundCard,

    // The output-device list's first entry, the system's default device.
    SystemDefaultDevice,
    // The View menu's volume control when none of the programs looked for (%1) is installed.
    NoVolumeControl,
    // A web page that could not be opened (no browser); %1 is its address.
    PageNotOpened,
    // The About window: its title (%1 the product name) and the line below the version.
    AboutCaption,
    AboutDescription,

    // Help pages that cannot be opened; %1 is the page's path or the topic number.
    HelpMissing,
    HelpNotOpened,
    HelpTopicUnknown,

    CaptionOn,            // btnON
    CaptionChannelOn,     // Lefttick, RightTick: the same German word, "On" in English
    CaptionOff,           // btnOFF
    CaptionSync,          // chkSync
    CaptionChannels,      // GroupBox1
    CaptionFrequency,     // boxLeftFrequency, boxFrequencyRight
    CaptionLeftChannel,   // boxLeftAll, with the blanks that leave room for its On box
    CaptionRightChannel,  // boxRightAll, likewise
    CaptionWaveFunction,  // Label16, Label18
    CaptionOutputDevice,  // GroupBox8
    CaptionDuration,      // GroupBox2
    CaptionBidirectional, // BidirectionalLeft, BidirectionalRight
    CaptionPhase,         // lblPhaseReLeft
    CaptionFrom,          // lblFreqFromLeft, lblFreqFromRight
    CaptionTo,            // lblFreqToLeft, lblFreqToRight
    CaptionConstant,      // chkConstantLeft, chkConstantRight
    CaptionMemory1,       // Memory1 ... Memory4
    CaptionMemory2,
    CaptionMemory3,
    CaptionMemory4,
    CaptionLogarithmic,      // LogarithmicLeft, LogarithmicRight in a sweep
    CaptionNegativePolarity, // the same boxes for the pulses
    CaptionAmplitudeModulation,
    CaptionPeriod,
    CaptionDepth,
    CaptionFunction,
    CaptionCrestFactor,
    CaptionNoiseParameters,
    CaptionRepeat,        // Loop
    CaptionSameAsLeft,    // chkAsLeft
    CaptionCopyFromLeft,  // CopySettingsfromleftChannel1
    CaptionCopyFromRight, // CopySettingsfromrightChannel1
    CaptionStore,         // Store ... Store4
    CaptionRename,        // Rename ... Rename3
    TitleOpenPresetFile,
    TitleOpenScriptFile,
    TitleEditScriptFile,
    // The script window and the interpreter's messages; %1 the line number, %2 the line, %3 the
    // word at fault, or %1 a file's path and %2 the system's reason.
    ScriptWindowCaption,
    ScriptPauseText,
    ScriptInvalidCommand,
    ScriptFileNotFound,
    ScriptMemoryNotWhole,
    ScriptMemoryOutOfRange,
    ScriptDelayNotNumber,
    ScriptFileNotOpened,
    ScriptPresetNotRead,
    ScriptNotPresetFile,
    ScriptEditorNotOpened,
    TitleSavePresetFile,
    TitleSaveWaveFile,
    // Items 0 to 8 of the wave-function lists (MLS keeps its built-in text).
    WaveSine,
    WaveSquare,
    WaveTriangular,
    WaveSawtooth,
    WaveWhiteNoise,
    WavePinkNoise,
    WaveSinePulse,
    WaveDiracPulse,
    WaveSilence,
    // Items of the modulation-function lists.
    ModSine,
    ModCosine,
    ModSquare,
    ModTriangular,
    // The word that marks noise-like items of the wave-function lists.
    NoiseWord,
    // A frequency edit left with a text that is no number: %1 the text, %2 the field (one of
    // the four below), %3 the standard value put in its place.
    InvalidFrequencyText,
    FieldStartFrequencyLeft,
    FieldEndFrequencyLeft,
    FieldStartFrequencyRight,
    FieldEndFrequencyRight,

    // Switching on and the fill handler's alarms.
    ShortSignalHint,
    OutputError,
    PerformanceCauseHandshake,
    PerformanceCauseBusy,
    PerformanceCauseUnderruns,
    // Beside the sampling rate after a gap in the sound: %1 the run's count.
    DropoutCount,
    // In the same row when the sound server plays the stream at another rate: %1 the device's
    // rate; the hint (the label's tool tip) %1 the generator's rate, %2 the device's.
    ResampledNotice,
    ResampledHint,
    // Progress window of the wave export.
    WaitGenerating,
    WaitCancel,
    // Wave exports that are refused: %1 the channel (one of the two below) or the duration text.
    ExportInvalidFrequency,
    ExportInvalidDuration,
    ExportLeftChannel,
    ExportRightChannel,
    // Item 10 of the wave-function lists, the twin tone's group, its labels and its standards
    // in list order.
    WaveTwinTone,
    CaptionTwinTone,
    CaptionTwinToneStandard,
    CaptionTwinToneRatio,
    TwinToneSmpte,
    TwinToneDin,
    TwinToneCcif,
    TwinToneAesDifference,
    TwinToneAesModulation,
    TwinToneIecDifference,
    TwinToneOwn,
    CaptionBandLimited,
    // Items 11 to 13 of the wave-function lists and the group of the periodic waves: its
    // labels, the multitone's level list in list order, and the figures of the period made.
    WaveMultitone,
    WavePeriodicWhiteNoise,
    WavePeriodicPinkNoise,
    CaptionPeriodic,
    CaptionTonesPerOctave,
    CaptionPeriodLength,
    MultitoneSlopeEqual,
    MultitoneSlopeFalling,
    CaptionExcludeProducts,
    PeriodFiguresMultitone,
    PeriodFiguresNoise,
    // The synchronised sweep's box and the button to the sweep's measurement options.
    CaptionSyncSweep,
    CaptionSweepOptions,
};

// The text of `id`. Placeholders are Qt's: %1, %2 ... (see fillPlaceholders).
std::string_view programText(ResId id);

// The note that tells apart texts of the same words that translate differently (Qt's
// disambiguation), or nullptr for a text that needs none.
const char* programTextNote(ResId id);

// `text` with %1 replaced by `first` and %2 by `second`, as QString::arg fills a text whose
// arguments hold no placeholders themselves.
std::string fillPlaceholders(std::string_view text, std::string_view first,
                             std::string_view second = {});
