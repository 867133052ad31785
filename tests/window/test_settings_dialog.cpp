// The output settings dialog: loading with its fallbacks from a prepared settings file, storing
// on every close, and what a new sampling rate, buffer setting or correction does.
#include "audio/TAudioOut.h"
#include "storage/SettingsKey.h"
#include "support/ScopedLanguage.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "window/TfrmSettings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the user's choice of a list item does: the list shows the item and reports the choice.
void userChooses(QComboBox* list, int index) {
    // Setting the index alone emits no activated signal, which is the one the dialog's handlers
    // react to (the test below shows setCurrentIndex running no handler), so the choice is
    // reported by hand after the item is shown.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Every test runs with a comma and with a point as the user's decimal separator.
class WithLocale : public ::testing::TestWithParam<QLocale::Language> {
protected:
    // The dialog and decimal() both read the default locale, so German gives a comma and English a
    // point; TearDown puts back the C locale so no later test inherits the separator.
    void SetUp() override { QLocale::setDefault(QLocale(GetParam())); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString decimal(const char* pointText) const {
        // Turns text written with a point into the user's form, e.g. "-0.5" becomes "-0,5" under
        // German and stays "-0.5" under English.
        return QString::fromLatin1(pointText).replace('.', QLocale().decimalPoint());
    }
    // The tests prepare the settings file with folder.writeFile and inspect it with
    // folder.readValue; dialogs.asked() lists every dialog the code asked for and is expected
    // empty throughout.
    TempSettingsFolder folder;
    ScriptedDialogService dialogs;
};

std::string localeName(const ::testing::TestParamInfo<QLocale::Language>& info) {
    // Gives each instantiation a readable suffix, so a failure names Comma or Point instead of the
    // enum's number.
    return info.param == QLocale::German ? "Comma" : "Point";
}

// Runs every test of the suite once per decimal separator, German first.
#define LOCALE_TESTS(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Locales, Suite, ::testing::Values(QLocale::German, QLocale::English), \
                             localeName)

// ---- loading -------------------------------------------------------------------------------

struct LoadCase {
    // Passed to SCOPED_TRACE so a failing assertion names its row.
    const char* name;
    const char* file; // the [General] section's lines
    // Expected current indices of the four lists after loading.
    int fsIndex, buffersIndex, quantIndex, bufferSizeIndex;
    bool disableSS;
    const char* correction;
    int unitIndex;
    const char* port;
    // The expected rates show how Fs indices map: 0 is 8000, 1 is 11025, 3 is 44100, 4 is 48000
    // and 9 is 384000.
    int fs;
    // Expected frequency factor: with unit 0 it is 1 + text/100, so "1" gives 1.01; with unit 1 it
    // is 2^(text/1200).
    double c;
};

// Fs=4 selects 48000 and cboCorrectionUnits=1 reads the correction in cent, so the factor is
// centOne; the quoted "1" shows that surrounding quotes are dropped from the text.
const char* const complete = "Fs=4\nBuffers=0\nQuant=1\nBufferSize=5\nDisableSS=0\n"
                             "txtCorrectionFactor=\"1\"\ncboCorrectionUnits=1\ntxtPort=5000\n";
// One cent as a factor, 2^(1/1200), about 1.000578.
const double centOne = std::exp2(1.0 / 1200.0);

// Comparing rows shows that every failing row falls back to Fs index 1, Buffers 2, BufferSize 2,
// the box checked, correction "0", unit 0 and port "1193". Only Quant and the unit keep a value
// read before the failure, as DisableSSOfAnotherKind (Quant 1) and PortMissing (unit 1) show. Fs=4
// is always overwritten back to index 1.
const LoadCase loadCases[] = {
    {"Complete", complete, 4, 0, 1, 5, false, "1", 1, "5000", 48000, centOne},
    {"NamesInAnyCase",
     "fS=4\nBUFFERS=0\nquant=1\nbuffersize=5\ndisabless=0\ntxtcorrectionfactor=1\n"
     "CBOCORRECTIONUNITS=1\nTXTPORT=5000\n",
     4, 0, 1, 5, false, "1", 1, "5000", 48000, centOne},
    // A store that never held output settings (a first start): the fallbacks at the CD rate the
    // generator window starts with, and 16 bit so the output has a format.
    {"Empty", "", 3, 2, 0, 2, true, "0", 0, "1193", 44100, 1.0},
    {"OnlyOtherValues", "Welcome=1\nDuration=5\n", 3, 2, 0, 2, true, "0", 0, "1193", 44100, 1.0},
    // The third quantisation, 32-bit float; a fourth does not exist.
    {"FloatQuantisation",
     "Fs=4\nBuffers=0\nQuant=2\nBufferSize=5\nDisableSS=0\ntxtCorrectionFactor=\"1\"\n"
     "cboCorrectionUnits=1\ntxtPort=5000\n",
     4, 0, 2, 5, false, "1", 1, "5000", 48000, centOne},
    {"QuantOutsideItsList", "Fs=4\nBuffers=0\nQuant=3\n", 1, 2, 0, 2, true, "0", 0, "1193", 11025,
     1.0},
    // Output settings written once and damaged since: the historic fallback rate.
    {"NoFs", "Buffers=0\nQuant=1\n", 1, 2, 0, 2, true, "0", 0, "1193", 11025, 1.0},
    {"FsOutsideItsList", "Fs=10\nBuffers=0\nQuant=1\n", 1, 2, 0, 2, true, "0", 0, "1193", 11025,
     1.0},
    {"FsNoSelection", "Fs=-1\nBuffers=0\n", 1, 2, 0, 2, true, "0", 0, "1193", 11025, 1.0},
    {"FsNotAnInteger", "Fs=44100\nBuffers=0\n", 1, 2, 0, 2, true, "0", 0, "1193", 11025, 1.0},
    // Reading stops at the first bad value: what was read before it stays, except the values
    // the fallbacks set.
    {"QuantMissing", "Fs=4\nBuffers=0\nBufferSize=5\nDisableSS=0\n", 1, 2, 0, 2, true, "0", 0,
     "1193", 11025, 1.0},
    {"DisableSSOfAnotherKind", "Fs=4\nBuffers=0\nQuant=1\nBufferSize=5\nDisableSS=yes\n", 1, 2, 1,
     2, true, "0", 0, "1193", 11025, 1.0},
    {"UnitOfAnotherKind",
     "Fs=4\nBuffers=0\nQuant=1\nBufferSize=5\nDisableSS=0\ntxtCorrectionFactor=5\n"
     "cboCorrectionUnits=cent\n",
     1, 2, 1, 2, false, "0", 0, "1193", 11025, 1.0},
    {"PortMissing",
     "Fs=4\nBuffers=0\nQuant=1\nBufferSize=5\nDisableSS=0\ntxtCorrectionFactor=5\n"
     "cboCorrectionUnits=1\n",
     1, 2, 1, 2, false, "0", 1, "1193", 11025, 1.0},
    // A correction text that is no number becomes "0"; a lone "-" stays and leaves c at 1.
    {"CorrectionLetters",
     "Fs=3\nBuffers=1\nQuant=0\nBufferSize=0\nDisableSS=1\ntxtCorrectionFactor=abc\n"
     "cboCorrectionUnits=0\ntxtPort=1\n",
     3, 1, 0, 0, true, "0", 0, "1", 44100, 1.0},
    {"CorrectionMinus",
     "Fs=3\nBuffers=1\nQuant=0\nBufferSize=0\nDisableSS=1\ntxtCorrectionFactor=-\n"
     "cboCorrectionUnits=0\ntxtPort=1\n",
     3, 1, 0, 0, true, "-", 0, "1", 44100, 1.0},
    {"CorrectionPercent",
     "Fs=9\nBuffers=2\nQuant=0\nBufferSize=1\nDisableSS=1\ntxtCorrectionFactor=1\n"
     "cboCorrectionUnits=0\ntxtPort=\n",
     9, 2, 0, 1, true, "1", 0, "", 384000, 1.01},
};

// Empty subclass that only gives the parameterised suite its own name.
class Loading : public WithLocale {};

TEST_P(Loading, PreparedStoresLoadWithTheirFallbacks) {
    for (const LoadCase& c : loadCases) {
        SCOPED_TRACE(c.name);
        // Keys written before any group land in QSettings' [General] section, which is why each
        // case's lines are prefixed with it; every case replaces the previous case's file.
        folder.writeFile(QByteArray("[General]\n") + c.file);
        TfrmSettings dialog;
        // The spies are attached before FormCreate because loading is what emits the two update
        // requests counted below.
        QSignalSpy left(&dialog, &TfrmSettings::leftFrequencyUpdateRequested);
        QSignalSpy right(&dialog, &TfrmSettings::rightFrequencyUpdateRequested);
        // Loading and the translated texts come from FormCreate, not from construction: the next
        // test sees the built-in English title before this call.
        dialog.FormCreate();

        EXPECT_EQ(dialog.cboFsList->currentIndex(), c.fsIndex);
        EXPECT_EQ(dialog.cboBuffers->currentIndex(), c.buffersIndex);
        EXPECT_EQ(dialog.cboQuant->currentIndex(), c.quantIndex);
        EXPECT_EQ(dialog.cboBufferSize->currentIndex(), c.bufferSizeIndex);
        EXPECT_EQ(dialog.chkDisableSS->isChecked(), c.disableSS);
        EXPECT_EQ(dialog.txtCorrectionFactor->text(), c.correction);
        EXPECT_EQ(dialog.cboCorrectionUnits->currentIndex(), c.unitIndex);
        EXPECT_EQ(dialog.txtPort->text(), c.port);
        EXPECT_EQ(dialog.fs(), c.fs);
        EXPECT_DOUBLE_EQ(dialog.c(), c.c);
        // The generator recalculates both channels with the loaded rate and correction.
        EXPECT_EQ(left.count(), 1);
        EXPECT_EQ(right.count(), 1);
        // Even a damaged store must load silently, without any dialog.
        EXPECT_TRUE(dialogs.asked().empty());
    }
}

TEST_P(Loading, GermanTextsReplaceTheBuiltInOnes) {
    TfrmSettings dialog;
    EXPECT_EQ(dialog.windowTitle(), "Output Settings");
    dialog.FormCreate();
    EXPECT_EQ(dialog.windowTitle(), "Soundkarteneinstellungen");
    EXPECT_EQ(dialog.lblFs->text(), "Abtastrate (fs) [Hz]");
    // The literal is split because a hex escape runs on through every following hex digit, and the
    // next letter "e" is one; without the split it would become part of the escape.
    EXPECT_EQ(dialog.lblBufferSize->text(), QString::fromUtf8("Puffergr\xc3\xb6\xc3\x9f"
                                                              "e"));
    EXPECT_EQ(dialog.lblBuffers->text(), "Pufferanzahl");
    EXPECT_EQ(dialog.HelpButton->text(), "Hilfe");
    // Split for the same reason: the "e" after the escape would otherwise be read as a further hex
    // digit.
    EXPECT_EQ(dialog.Button1->text(), QString::fromUtf8("Schlie\xc3\x9f"
                                                        "en"));
}

TEST_P(Loading, TheEnglishInterfaceShowsTheEnglishTexts) {
    // Switches the interface language for the scope of this test only; without it the German texts
    // of the previous test are the ones shown.
    ScopedLanguage english(quelmar::InterfaceLanguage::English);
    TfrmSettings dialog;
    dialog.FormCreate();
    EXPECT_EQ(dialog.windowTitle(), "Output Settings");
    EXPECT_EQ(dialog.lblFs->text(), "Sampling Rate [Hz]");
    EXPECT_EQ(dialog.lblQuant->text(), "Quantisation");
    EXPECT_EQ(dialog.lblBufferSize->text(), "Buffer Size:");
    EXPECT_EQ(dialog.lblBuffers->text(), "Buffers:");
    EXPECT_EQ(dialog.Label7->text(), "Click here for more information on cent");
    EXPECT_EQ(dialog.chkDisableSS->text(), "Disable Screensaver when active");
    EXPECT_EQ(dialog.HelpButton->text(), "Help");
    EXPECT_EQ(dialog.Button1->text(), "Close");
}

LOCALE_TESTS(Loading);

// ---- storing -------------------------------------------------------------------------------

class Storing : public WithLocale {};

TEST_P(Storing, EveryWayOfClosingWritesAllEightValues) {
    // Three user paths to the same close; each must store all eight values.
    enum class Way { CloseButton, CloseBox, Escape };
    for (Way way : {Way::CloseButton, Way::CloseBox, Way::Escape}) {
        // The trace shows the way as its number: 0 is the button, 1 is the close box, 2 is Escape.
        SCOPED_TRACE(static_cast<int>(way));
        folder.writeFile("");
        TfrmSettings dialog;
        dialog.FormCreate();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // These changes are made before the spies exist, so the counts below only cover what
        // closing emits.
        userChooses(dialog.cboFsList, 4);
        userChooses(dialog.cboQuant, 1);
        dialog.txtCorrectionFactor->setText(decimal("-0.5"));
        // Closing is expected to request the generator's enabling once and one left-channel
        // update, but no right-channel update.
        QSignalSpy enable(&dialog, &TfrmSettings::generatorEnableRequested);
        QSignalSpy left(&dialog, &TfrmSettings::leftFrequencyUpdateRequested);
        QSignalSpy right(&dialog, &TfrmSettings::rightFrequencyUpdateRequested);

        switch (way) {
        case Way::CloseButton:
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            break;
        case Way::CloseBox:
            dialog.close();
            break;
        case Way::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        }

        EXPECT_FALSE(dialog.isVisible());
        // Fs is stored as the list index "4", not as the rate 48000.
        EXPECT_EQ(folder.readValue("Fs"), "4");
        // Buffers, BufferSize, DisableSS, unit and port hold the fallbacks of the empty store
        // prepared above.
        EXPECT_EQ(folder.readValue("Buffers"), "2");
        EXPECT_EQ(folder.readValue("Quant"), "1");
        EXPECT_EQ(folder.readValue("BufferSize"), "2");
        EXPECT_EQ(folder.readValue("DisableSS"), "1");
        // The correction is stored as its text, with the user's separator unchanged.
        EXPECT_EQ(folder.readValue("txtCorrectionFactor"), decimal("-0.5"));
        EXPECT_EQ(folder.readValue("cboCorrectionUnits"), "0");
        EXPECT_EQ(folder.readValue("txtPort"), "1193");
        EXPECT_EQ(enable.count(), 1);
        EXPECT_EQ(left.count(), 1);
        EXPECT_EQ(right.count(), 0);
    }
}

TEST_P(Storing, TheScreenSaverBoxIsShownAndItsClickIsStored) {
    folder.writeFile("");
    TfrmSettings dialog;
    dialog.FormCreate();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(dialog.chkDisableSS->isVisible());
    // Guards against a box that is present but laid out with no height or outside the dialog.
    EXPECT_GT(dialog.chkDisableSS->height(), 0);
    EXPECT_TRUE(dialog.rect().contains(dialog.chkDisableSS->geometry()));
    ASSERT_TRUE(dialog.chkDisableSS->isChecked());
    // The click is placed 8 pixels from the left, at mid-height, on the indicator, rather than at
    // the default centre of the widget.
    QTest::mouseClick(dialog.chkDisableSS, Qt::LeftButton, {},
                      QPoint(8, dialog.chkDisableSS->height() / 2));
    EXPECT_FALSE(dialog.chkDisableSS->isChecked());
    dialog.close();
    EXPECT_EQ(folder.readValue("DisableSS"), "0");
    // The stored value and the dialog's own settings must agree after the click.
    EXPECT_FALSE(dialog.outputSettings().disableScreenSaver);
}

TEST_P(Storing, WhatIsStoredLoadsBackUnchanged) {
    OutputSettings before;
    {
        TfrmSettings dialog;
        dialog.FormCreate();
        dialog.show();
        userChooses(dialog.cboFsList, 9);
        userChooses(dialog.cboBuffers, 0);
        userChooses(dialog.cboBufferSize, 5);
        userChooses(dialog.cboCorrectionUnits, 1);
        dialog.txtCorrectionFactor->setText(decimal("-12.5"));
        // Captured before close, so the comparison also checks that closing changes nothing.
        before = dialog.outputSettings();
        dialog.close();
    }
    TfrmSettings dialog;
    dialog.FormCreate();
    EXPECT_EQ(dialog.outputSettings(), before);
    // Unit 1 is cent, so -12.5 cent gives 2^(-12.5/1200).
    EXPECT_DOUBLE_EQ(dialog.c(), std::exp2(-12.5 / 1200));
}

TEST_P(Storing, AStoreThatCannotBeWrittenClosesWithoutADialog) {
    // A directory at the settings file's path makes writing the file fail.
    ASSERT_TRUE(QDir().mkpath(folder.fileName())); // a folder where the file belongs
    TfrmSettings dialog;
    dialog.FormCreate();
    dialog.show();
    QSignalSpy enable(&dialog, &TfrmSettings::generatorEnableRequested);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialogs.asked().empty());
    // A failed write still hides the dialog and re-enables the generator.
    EXPECT_EQ(enable.count(), 1);
}

LOCALE_TESTS(Storing);

// ---- changes -------------------------------------------------------------------------------

class Changes : public WithLocale {
protected:
    void SetUp() override {
        // The base SetUp must run first so the locale is in force before FormCreate loads and
        // formats anything.
        WithLocale::SetUp();
        dialog.FormCreate();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // No file is written for this fixture, so the dialog starts from the fallbacks, including
    // 44100.
    TfrmSettings dialog;
};

TEST_P(Changes, ANewSamplingRateSwitchesOffFirstThenAppliesTheRate) {
    QStringList order;
    // Both signals append to one list, which records the order in which they were emitted.
    QObject::connect(&dialog, &TfrmSettings::switchOffRequested, [&] { order << "off"; });
    QObject::connect(&dialog, &TfrmSettings::samplingRateChanged,
                     [&](int fs) { order << QString::number(fs); });
    userChooses(dialog.cboFsList, 0);
    // The generator must be switched off before the new rate reaches it.
    EXPECT_EQ(order, QStringList({"off", "8000"}));
    EXPECT_EQ(dialog.fs(), 8000);
    userChooses(dialog.cboFsList, 3);
    EXPECT_EQ(dialog.fs(), 44100);
}

TEST_P(Changes, ASamplingRateSelectedByProgramRunsNoHandler) {
    QSignalSpy off(&dialog, &TfrmSettings::switchOffRequested);
    dialog.cboFsList->setCurrentIndex(0);
    dialog.cboQuant->setCurrentIndex(1);
    EXPECT_EQ(off.count(), 0);
    // The handler is what updates fs(), so after a programmatic index change the old 44100
    // remains.
    EXPECT_EQ(dialog.fs(), 44100) << "until its handler runs";
    // Calling the handler directly applies the already selected index 0, giving 8000.
    dialog.cboFsListChange();
    EXPECT_EQ(dialog.fs(), 8000);
}

TEST_P(Changes, BufferAndQuantisationChangesSwitchOffAndKeepTheRate) {
    QSignalSpy off(&dialog, &TfrmSettings::switchOffRequested);
    QSignalSpy rate(&dialog, &TfrmSettings::samplingRateChanged);
    userChooses(dialog.cboBufferSize, 0);
    userChooses(dialog.cboBuffers, 1);
    userChooses(dialog.cboQuant, 1);
    // Each of the three changes emits one switch-off, and none emits a new rate.
    EXPECT_EQ(off.count(), 3);
    EXPECT_EQ(rate.count(), 0);
    const OutputSettings s = dialog.outputSettings();
    // Buffer size index 0 gives 2048 bytes; Buffers index 1 gives 3 buffers; Quant index 1 gives
    // 24 bits.
    EXPECT_EQ(s.bufferSize(), 2048);
    EXPECT_EQ(s.bufferCount(), 3);
    EXPECT_EQ(s.quantisation(), 24);
    EXPECT_EQ(s.samplingRate(), 44100);
}

TEST_P(Changes, TheStreamingComponentGetsTheChosenRateFormatAndBuffers) {
    userChooses(dialog.cboFsList, 4);
    userChooses(dialog.cboQuant, 1);
    userChooses(dialog.cboBuffers, 0);
    userChooses(dialog.cboBufferSize, 4);
    // The Null backend takes the settings without opening a sound device.
    TAudioOut out(AudioBackend::Null);
    out.setStereo(true);
    applyOutputSettings(dialog.outputSettings(), out);
    EXPECT_EQ(out.FrameRate(), 48000);
    EXPECT_EQ(out.Quantization(), 24);
    EXPECT_EQ(out.NumBuffers(), 2);
    // 24-bit stereo frames are 6 bytes, and 32768 / 6 = 5461 whole frames, so 5461 × 6 = 32766
    // bytes.
    EXPECT_EQ(out.BufferSize(), 32766) << "32768 bytes in whole 6-byte frames";
}

TEST_P(Changes, ThirtyTwoFloatIsTheThirdQuantisation) {
    QStringList items;
    for (int i = 0; i < dialog.cboQuant->count(); ++i)
        items << dialog.cboQuant->itemText(i);
    // The texts are German because no ScopedLanguage is set here.
    EXPECT_EQ(items, QStringList({"16", "24", "32 Gleitkomma"}));
    userChooses(dialog.cboQuant, 2);
    EXPECT_EQ(dialog.outputSettings().quantisation(), 32);
    TAudioOut out(AudioBackend::Null);
    out.setStereo(true);
    applyOutputSettings(dialog.outputSettings(), out);
    EXPECT_EQ(out.Quantization(), 32);
    // 32-bit float stereo frames are 8 bytes, so the buffer size must be a multiple of 8.
    EXPECT_EQ(out.BufferSize() % 8, 0) << "whole 8-byte float frames";
}

TEST_P(Changes, TypedCorrectionsSetTheFactor) {
    struct Step {
        // Null means no typing; that row only changes the unit.
        const char* typed; // replaces the whole text; "." stands for the user's separator
        int unit;          // -1: leave the unit
        const char* textAfter;
        double c;
    };
    // The steps run in order on one edit, so each row starts from the previous row's text and
    // unit.
    const Step steps[] = {
        {"1", 0, "1", 1.01},
        {nullptr, 1, "1", std::exp2(1.0 / 1200)}, // the unit alone changes c
        {"-", -1, "-", std::exp2(1.0 / 1200)},    // a sign being typed leaves c
        {"-100", -1, "-100", std::exp2(-1.0 / 12)},
        {"5", 0, "5", 1.05},
        {nullptr, 1, "5", std::exp2(5.0 / 1200)},
        {"", -1, "", std::exp2(5.0 / 1200)},
        {"0.5", 0, "0.5", 1.005},
        {"0,5", -1, "0,5", 1.005}, // the other mark is read as well
        {"abc", -1, "0", 1.0},     // letters fall back to "0"
        {"-100", 0, "0", 1.0},     // -100 % would silence every frequency
        {"0", -1, "0", 1.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed ? step.typed : "(unit)");
        // A unit-only step changes the unit without touching the text, showing that the factor
        // follows the unit alone.
        if (step.unit >= 0 && step.typed == nullptr)
            userChooses(dialog.cboCorrectionUnits, step.unit);
        if (step.typed) {
            // The unit is set before typing, so the typed text is read in the new unit.
            if (step.unit >= 0)
                userChooses(dialog.cboCorrectionUnits, step.unit);
            // Selecting all and pressing Delete empties the edit, so the keystrokes that follow
            // replace the whole text.
            dialog.txtCorrectionFactor->selectAll();
            QTest::keyClick(dialog.txtCorrectionFactor, Qt::Key_Delete);
            // Only "0.5" is converted to the user's separator; "0,5" is typed as it stands, so
            // both marks are tried under each locale.
            QTest::keyClicks(dialog.txtCorrectionFactor, QString::fromLatin1(step.typed) == "0.5"
                                                             ? decimal(step.typed)
                                                             : step.typed);
        }
        // The same mapping applied to the expected text.
        const QString expected =
            QString::fromLatin1(step.textAfter) == "0.5" ? decimal("0.5") : step.textAfter;
        EXPECT_EQ(dialog.txtCorrectionFactor->text(), expected);
        EXPECT_DOUBLE_EQ(dialog.c(), step.c);
    }
}

TEST_P(Changes, LeavingTheCorrectionForAnotherControlUpdatesTheGeneratorLabels) {
    QSignalSpy update(&dialog, &TfrmSettings::activationUpdateRequested);
    // The window must be active and events processed before the edit can really hold the focus.
    dialog.activateWindow();
    dialog.txtCorrectionFactor->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(dialog.txtCorrectionFactor->hasFocus());

    // A pop-up or another window taking the focus is not leaving the edit.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(dialog.txtCorrectionFactor, &popup);
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(dialog.txtCorrectionFactor, &deactivated);
    // Neither a pop-up nor a window change counts as leaving the edit, so no update is requested.
    EXPECT_EQ(update.count(), 0);

    // A move by Tab to another control is a real leave and must request exactly one update.
    dialog.cboFsList->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(update.count(), 1);
}

TEST_P(Changes, EnterInTheCorrectionPressesNoButton) {
    dialog.txtCorrectionFactor->setFocus();
    // Return in a line edit can reach a dialog's default button; the dialog must stay open and no
    // help dialog must be asked for.
    QTest::keyClick(dialog.txtCorrectionFactor, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialogs.asked().empty()) << "the Help button must not have been pressed";
}

LOCALE_TESTS(Changes);

// ---- what a new rate does to the generator's edits and labels --------------------------------

class RateEffects : public WithLocale {};

TEST_P(RateEffects, FrequencyEditsAboveHalfTheRateAreLowered) {
    struct Case {
        int fs;
        const char* before[4];
        const char* after[4];
    };
    // 8000 allows at most 4000, and 11025 allows at most 5512, the whole part of 5512.5, which is
    // why 5512.5 itself is lowered. Texts that are no number or empty are left alone.
    const Case cases[] = {
        {8000, {"5000", "1000", "4000", "4000.5"}, {"4000", "1000", "4000", "4000"}},
        {11025, {"20000", "abc", "", "5512.5"}, {"5512", "abc", "", "5512"}},
        {384000, {"20000", "191999", "192000", "192001"}, {"20000", "191999", "192000", "192000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fs);
        // Plain edits stand in for the generator's four frequency edits.
        QLineEdit edits[4];
        int changes[4] = {};
        for (int i = 0; i < 4; ++i) {
            edits[i].setText(decimal(c.before[i]));
            QObject::connect(&edits[i], &QLineEdit::textChanged, [&changes, i] { ++changes[i]; });
        }
        limitFrequencyEdits({&edits[0], &edits[1], &edits[2], &edits[3]}, c.fs);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(edits[i].text(), decimal(c.after[i])) << i;
            // Edits left unchanged must not be rewritten, so they emit no textChanged; lowered
            // ones emit it once.
            EXPECT_EQ(changes[i], QString(c.before[i]) == c.after[i] ? 0 : 1) << i;
        }
    }
}

TEST_P(RateEffects, LabelsAndSliderRangeFollowTheRate) {
    struct Case {
        int fs;
        const char* caption; // "." stands for the user's separator
        int sliderMaximum;
    };
    // The expected maxima equal 1000 × log10(fs/4) without its fraction; for example 8000 gives
    // log10(2000) = 3.301, so 3301. Captions drop trailing zeros, as "8kHz" shows.
    const Case cases[] = {
        {8000, "fs=8kHz", 3301},   {11025, "fs=11.025kHz", 3440}, {44100, "fs=44.1kHz", 4042},
        {48000, "fs=48kHz", 4079}, {176400, "fs=176.4kHz", 4644}, {384000, "fs=384kHz", 4982},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(samplingRateCaption(c.fs), decimal(c.caption));
        EXPECT_EQ(frequencySliderMaximum(c.fs), c.sliderMaximum) << c.fs;
    }
}

TEST_P(RateEffects, TheCorrectionAlertShowsForEveryTextButExactlyZero) {
    using quelmar::CorrectionUnit;
    // The Part's English words; the German interface reads "Frequenzkorrektur aktiv: ".
    ScopedLanguage english(quelmar::InterfaceLanguage::English);
    struct Case {
        const char* text;
        CorrectionUnit unit;
        bool inForce;
        const char* caption;
    };
    // Only the exact text "0" counts as no correction; "0,0", "0.0", "-" and the empty text all
    // show the alert. The caption joins the text and the unit word as they are, so an empty text
    // leaves two spaces.
    const Case cases[] = {
        {"0", CorrectionUnit::Percent, false, "Frequency correction applied: 0 %"},
        {"0,0", CorrectionUnit::Percent, true, "Frequency correction applied: 0,0 %"},
        {"0.0", CorrectionUnit::Cent, true, "Frequency correction applied: 0.0 cent"},
        {"-", CorrectionUnit::Percent, true, "Frequency correction applied: - %"},
        {"", CorrectionUnit::Cent, true, "Frequency correction applied:  cent"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(correctionInForce(c.text), c.inForce) << c.text;
        EXPECT_EQ(correctionAlertCaption(c.text, c.unit), c.caption);
    }
}

LOCALE_TESTS(RateEffects);

} // namespace
