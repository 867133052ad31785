// Start-up: the command-line rules, the start-up picture's fade and wait, and the windows the
// start-up creates.
#include "app/CommandLine.h"
#include "storage/InterfaceTranslation.h"
#include "storage/ResourceText.h"
#include "app/Startup.h"
#include "app/TfrmStartSplash.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Action = CommandLine::Action;

struct ArgumentCase {
    const char* name;
    QStringList arguments;
    Action action;
    const char* argument;
    bool showSplash;
    bool loadExamples;
    const char* scriptFile;
    const char* presetFile;
};

// Files that exist in these cases; everything else does not.
const QSet<QString> existingFiles{"/home/u/Test.qlm", "/home/u/Test.QLM", "/home/u/play.qls",
                                  "both.qls.qlm", "/nosplash.qlm"};

const ArgumentCase argumentCases[] = {
    {"None", {}, Action::Run, "", true, true, "", ""},
    {"NoSplash", {"/nosplash"}, Action::Run, "/nosplash", false, true, "", ""},
    {"NoSplashInsideAWord", {"x/nosplashy"}, Action::Run, "x/nosplashy", false, true, "", ""},
    {"NoSplashInCapitals", {"/NOSPLASH"}, Action::Run, "/NOSPLASH", true, true, "", ""},
    {"PresetFile",
     {"/home/u/Test.qlm"},
     Action::Run,
     "/home/u/Test.qlm",
     true,
     false,
     "",
     "/home/u/Test.qlm"},
    {"MissingPresetFile",
     {"/home/u/gone.qlm"},
     Action::Run,
     "/home/u/gone.qlm",
     true,
     false,
     "",
     ""},
    {"PresetExtensionInCapitals",
     {"/home/u/Test.QLM"},
     Action::Run,
     "/home/u/Test.QLM",
     true,
     false,
     "",
     ""},
    {"ScriptFile",
     {"/home/u/play.qls"},
     Action::Run,
     "/home/u/play.qls",
     true,
     false,
     "/home/u/play.qls",
     ""},
    {"ScriptWinsOverPreset",
     {"both.qls.qlm"},
     Action::Run,
     "both.qls.qlm",
     true,
     false,
     "both.qls.qlm",
     ""},
    {"NoSplashPresetFile",
     {"/nosplash.qlm"},
     Action::Run,
     "/nosplash.qlm",
     false,
     false,
     "",
     "/nosplash.qlm"},
    {"AnyDot", {"v1.2"}, Action::Run, "v1.2", true, false, "", ""},
    {"OnlyTheFirstCounts",
     {"/home/u/Test.qlm", "/nosplash"},
     Action::Run,
     "/home/u/Test.qlm",
     true,
     false,
     "",
     "/home/u/Test.qlm"},
    {"OptionsAreNotTheArgument",
     {"--", "/nosplash"},
     Action::Run,
     "/nosplash",
     false,
     true,
     "",
     ""},
    {"ArgumentAfterEndOfOptions", {"--", "--help"}, Action::Run, "--help", true, true, "", ""},
    {"Help", {"/nosplash", "--help"}, Action::ShowHelp, "", true, true, "", ""},
    {"Version", {"--version"}, Action::ShowVersion, "", true, true, "", ""},
    {"ListDevices", {"--list-devices", "x.qlm"}, Action::ListDevices, "", true, true, "", ""},
    {"UnknownOption", {"--nosplash"}, Action::Error, "", true, true, "", ""},
    {"SingleDashIsAnArgument", {"-x"}, Action::Run, "-x", true, true, "", ""},
};

class Arguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, FollowTheOneArgumentRules) {
    const ArgumentCase& c = GetParam();
    const CommandLine line = parseCommandLine(
        c.arguments, [](const QString& path) { return existingFiles.contains(path); });
    EXPECT_EQ(line.action, c.action);
    if (c.action != Action::Run) {
        if (c.action == Action::Error) {
            EXPECT_TRUE(line.error.contains("--nosplash")) << line.error.toStdString();
        }
        return;
    }
    EXPECT_EQ(line.argument, c.argument);
    EXPECT_EQ(line.showSplash, c.showSplash);
    EXPECT_EQ(line.loadExamplePresets, c.loadExamples);
    EXPECT_EQ(line.scriptFile, c.scriptFile);
    EXPECT_EQ(line.presetFile, c.presetFile);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Arguments, ::testing::ValuesIn(argumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineFiles, AFolderIsNoFileAndLinksAreFollowed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("presets.qlm");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(parseCommandLine({folder}).presetFile.isEmpty());

    const QString target = dir.filePath("real.qlm");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString link = dir.filePath("link.qlm");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(parseCommandLine({link}).presetFile, link);
    ASSERT_TRUE(QFile::remove(target));
    EXPECT_TRUE(parseCommandLine({link}).presetFile.isEmpty()) << "a dangling link names no file";
}

TEST(CommandLineTexts, HelpAndVersionNameTheProgram) {
    EXPECT_TRUE(commandLineHelp().contains("/nosplash"));
    EXPECT_TRUE(commandLineHelp().contains("--version"));
    EXPECT_EQ(versionText(), QString("Quelmar ") + QUELMAR_VERSION + "\n");
    // The tests run on the null device: the system default entry, then its one output, each
    // with the device number the bus message takes.
    EXPECT_EQ(deviceListText(), "-1  Systemstandard\n 0  Null output\n");
    // Every line of the help fits 80 columns.
    for (const QString& line : commandLineHelp().split('\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

TEST(QtTranslation, StandardDialogsSpeakTheLanguageOfTheProgramsMessages) {
    auto& app = *QCoreApplication::instance();
    ASSERT_TRUE(installInterfaceTranslation(app, quelmar::InterfaceLanguage::German))
        << "Qt's German translation is not installed (qt6-translations-l10n)";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "Datei&name:");
    EXPECT_EQ(resText(ResId::CaptionOff), "AUS");

    ASSERT_TRUE(installInterfaceTranslation(app, quelmar::InterfaceLanguage::English));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    EXPECT_EQ(resText(ResId::CaptionOff), "OFF");
    ASSERT_TRUE(installInterfaceTranslation(app, quelmar::InterfaceLanguage::German));
}

// ---- the start-up picture --------------------------------------------------------------------

TEST(StartSplash, IsTheProgramsPictureWithWhiteLeftOut) {
    TfrmStartSplash splash;
    EXPECT_EQ(splash.size(), QSize(557, 321));
    const QPixmap shown = splash.imgSplash->pixmap();
    ASSERT_FALSE(shown.isNull()) << "the picture is not in the program's resources";
    EXPECT_EQ(shown.size(), QSize(557, 321));
    const QImage image = shown.toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the white corner shows the desktop";
    EXPECT_EQ(qAlpha(image.pixel(278, 160)), 255) << "the picture itself is opaque";
    EXPECT_FALSE(splash.mask().isEmpty());
    EXPECT_FALSE(splash.mask().contains(QPoint(0, 0)));
}

TEST(StartSplash, FadesInToItsPeakAndOutToHidden) {
    TfrmStartSplash splash;
    splash.fadeIn();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_NEAR(splash.windowOpacity(), 240.0 / 255.0, 0.005);
    splash.fadeOut();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_NEAR(splash.windowOpacity(), 16.0 / 255.0, 0.005);
}

TEST(StartSplash, AClickDuringTheWaitEndsItAfterThatPass) {
    TfrmStartSplash splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    // Runs inside the first pass, after the wait has cleared the close request.
    QTimer::singleShot(0, [&] { QTest::mouseClick(splash.imgSplash, Qt::LeftButton); });
    EXPECT_EQ(splash.waitForClick(), 1);
    EXPECT_EQ(splash.tag(), 1);
}

TEST(StartSplash, AClickDuringTheFadeInDoesNotShortenTheWait) {
    TfrmStartSplash splash;
    QTimer::singleShot(0, [&] { QTest::mouseClick(splash.imgSplash, Qt::LeftButton); });
    splash.fadeIn();
    EXPECT_EQ(splash.tag(), 1);
    EXPECT_EQ(splash.waitForClick(), 7);
    EXPECT_EQ(splash.tag(), 0);
}

// ---- the windows ------------------------------------------------------------------------------

TEST(ProgramStart, WithoutSplashCreatesTheWindowsAndLoadsTheOutputSettings) {
    TempSettingsFolder folder;
    folder.writeFile("[General]\nFs=4\nBuffers=0\nQuant=1\nBufferSize=5\nDisableSS=1\n"
                     "txtCorrectionFactor=0\ncboCorrectionUnits=0\ntxtPort=1193\n");
    ScriptedDialogService dialogs;
    const CommandLine line = parseCommandLine({"/nosplash"});
    ProgramWindows windows = createProgramWindows(line);

    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->inherits("TfrmStartSplash") && widget->isVisible());
    ASSERT_TRUE(windows.generator);
    ASSERT_TRUE(windows.settings);
    EXPECT_EQ(windows.generator->windowTitle(), "Quelmar");
    EXPECT_FALSE(windows.generator->isVisible()) << "shown when the message loop starts";
    EXPECT_FALSE(windows.settings->isVisible());
    EXPECT_EQ(windows.settings->fs(), 48000);
    EXPECT_EQ(QCoreApplication::applicationName(), "Quelmar");
    EXPECT_EQ(QCoreApplication::organizationName(), "Harwick");
}

TEST(ProgramStart, TheMessageLoopAsksTheWelcomeQuestionAndEndsWhenTheGeneratorCloses) {
    struct Case {
        const char* store;
        std::size_t questions;
    };
    // An empty store is a new user's first start: the welcome question is all that is asked
    // (no question about an end frequency nobody typed), and the window runs at 44.1 kHz.
    for (const Case& c : {Case{"", 1u}, Case{"[General]\nWelcome=0\n", 0u}}) {
        SCOPED_TRACE(c.store);
        TempSettingsFolder folder;
        folder.writeFile(c.store);
        ScriptedDialogService dialogs;
        dialogs.answer(DialogResult::No, true);
        ProgramWindows windows = createProgramWindows(parseCommandLine({"/nosplash"}));
        windows.settings->show(); // an open dialog does not keep the program running
        QTimer::singleShot(0, [&] { windows.generator->close(); });
        EXPECT_EQ(runMessageLoop(windows), 0);
        EXPECT_FALSE(windows.generator->isVisible());
        EXPECT_EQ(windows.generator->lblFS->text(), samplingRateCaption(44100))
            << "the shown window's label names the loaded rate";
        EXPECT_EQ(windows.generator->generator().values().fs, 44100);
        for (Channel channel : quelmar::kChannels)
            EXPECT_EQ(windows.generator->panel(channel).fFinal->text(), "10000");
        ASSERT_EQ(dialogs.asked().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(dialogs.asked()[0].caption, "Willkommen");
        }
        // The window's close wrote the output settings too, so the next start finds its rate.
        EXPECT_EQ(folder.readValue("Fs"), "3");
        EXPECT_EQ(folder.readValue("Buffers"), "2");
    }
}

TEST(ProgramStart, AStoreWithoutOutputSettingsStartsAt44100AndADamagedOneAt11025) {
    struct Case {
        const char* store;
        int fs;
    };
    const Case cases[] = {
        {"[General]\nWelcome=1\n", 44100},            // only other values: never written
        {"[General]\nWelcome=1\nBuffers=1\n", 11025}, // written once, Fs lost since
        {"[General]\nWelcome=1\nFs=x\n", 11025},      // Fs of another kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        TempSettingsFolder folder;
        folder.writeFile(c.store);
        ScriptedDialogService dialogs;
        ProgramWindows windows = createProgramWindows(parseCommandLine({"/nosplash"}));
        EXPECT_EQ(windows.settings->fs(), c.fs);
        EXPECT_EQ(windows.generator->generator().values().fs, c.fs);
    }
}

// The dialog and the generator window started together, as the program does.
class LinkedWindows : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German));
        windows = createProgramWindows(parseCommandLine({"/nosplash"}));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    void userChoosesRate(int index) {
        windows.settings->cboFsList->setCurrentIndex(index);
        emit windows.settings->cboFsList->activated(index);
    }
    TempSettingsFolder folder;
    ScriptedDialogService dialogs;
    ProgramWindows windows;
};

TEST_F(LinkedWindows, TheGeneratorFollowsTheDialogFromTheStart) {
    TfrmGenerator& generator = *windows.generator;
    EXPECT_EQ(generator.generator().values().fs, 44100) << "the loaded rate reached the generator";
    generator.left().fInit->setText("5000");
    generator.right().fFinal->setText("3000");

    userChoosesRate(0); // 8000 Hz
    EXPECT_EQ(generator.left().fInit->text(), "4000");
    EXPECT_EQ(generator.right().fFinal->text(), "3000");
    EXPECT_EQ(generator.lblFS->text(), "fs=8kHz");
    EXPECT_EQ(generator.generator().values().fs, 8000);

    generator.setEnabled(false);
    windows.settings->show();
    windows.settings->close();
    EXPECT_TRUE(generator.isEnabled());
    EXPECT_EQ(folder.readValue("Fs"), "0");
}

} // namespace
