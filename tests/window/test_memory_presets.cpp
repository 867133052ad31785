// The four memory presets of the generator window: a store and a recall bring every control
// back, damaged records and numbers outside 1 to 4 do no harm, renaming works as a user
// expects, and the reset sets its defaults.
#include "window/generator_fixture.h"
#include "window_states.h"

#include "audio/TAudioOut.h"

#include <QAction>

namespace {

using quelmar::MemoryPreset;
using quelmar::PresetFlag;
using quelmar::PresetItem;
using quelmar::PresetText;

// The preset is stored before the reset, and the crest factor is changed by hand because the reset
// leaves it alone. The assertion then proves that the recall has real differences to undo, so an
// equal state afterwards cannot come from a recall that did nothing.
TEST(MemoryPresets, ARecallBringsBackEveryStoredControl) {
    GeneratorWindow window;
    window->loadStoredSettings();
    setUpStereoTone(window);
    const ControlStates stored = controlStates(&*window);
    window->MemStore(2);
    window->rESETTOdEFAULT1Click();
    window->left().cboCrestFactor->setCurrentIndex(0);
    ASSERT_NE(controlStates(&*window), stored);

    window->MemRecall(2);
    EXPECT_EQ(controlStates(&*window), stored);
    // A recall changes no caption and no name.
    EXPECT_EQ(window->Memory[1]->text(), "Speicher 2");
    EXPECT_EQ(window->memoryBank().memory(2)->text(PresetText::Name), "Memory 2");
}

// These are the numbers on both sides of the range 1 to 4: 0 and 5 just beyond it, -1 and 1000
// further out. Store, recall and rename must each leave both the bank and the controls untouched.
TEST(MemoryPresets, MemoryNumbersOutsideOneToFourDoNothing) {
    GeneratorWindow window;
    window->loadStoredSettings();
    // The bank is copied before any call so that a later comparison can detect a write to any
    // memory, not only the one named.
    const quelmar::MemoryBank bank = window->memoryBank();
    setUpStereoTone(window);
    const ControlStates states = controlStates(&*window);
    for (int number : {0, 5, -1, 1000}) {
        SCOPED_TRACE(number);
        window->MemStore(number);
        window->MemRecall(number);
        window->beginRename(number);
        EXPECT_EQ(window->memoryBank(), bank);
        EXPECT_EQ(controlStates(&*window), states);
    }
}

// Each damaged record keeps the fields that hold list indexes at one value that no combo box can
// select, while its text fields stay valid.
TEST(MemoryPresets, ADamagedRecordIsRecalledWithoutHarm) {
    struct Damage {
        const char* what;
        std::int32_t index;
    };
    // Indexes no list has: each such field selects nothing new.
    const Damage damages[] = {
        {"beyond the lists", 99}, {"no selection", -1}, {"far negative", INT32_MIN}};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        GeneratorWindow window;
        window->loadStoredSettings();
        // These selections are set before the recall so that an index which does select nothing
        // leaves them visibly in place: wave 5 and crest factor 4 must survive.
        window.chooseWave(Channel::Left, 5);
        window->left().cboCrestFactor->setCurrentIndex(4);
        MemoryPreset record;
        for (PresetItem item :
             {PresetItem::WaveFormLeft, PresetItem::WaveFormRight, PresetItem::ModFunctionLeft,
              PresetItem::ModFunctionRight, PresetItem::PeakRmsL, PresetItem::PeakRmsR})
            record.setItem(item, damage.index);
        // The text fields are valid, so the recall still has to take fInit as 500 even though
        // every index in the record is unusable.
        record.setText(PresetText::fInitLeft, "500");
        record.setText(PresetText::Duration, "1");
        *window->memoryBank().memory(3) = record;
        window->MemRecall(3);
        EXPECT_EQ(window->left().waveForm->currentIndex(), 5);
        EXPECT_EQ(window->left().cboCrestFactor->currentIndex(), 4);
        // Any index of 0 or more passes here; it only requires that the modulation box is not left
        // without a selection.
        EXPECT_GE(window->left().modFunction->currentIndex(), 0);
        EXPECT_EQ(window->left().fInit->text(), "500");
    }
}

TEST(MemoryPresets, RecallOfSameAsLeftCopiesTheLeftChannel) {
    GeneratorWindow window;
    window->loadStoredSettings();
    setUpStereoTone(window);
    window->chkAsLeft->setChecked(true);
    window->MemStore(1);
    // Same as Left is cleared and the right channel is changed after the store. A recall that
    // simply restored the right channel's stored fields would then differ from one that copies the
    // left channel.
    window->chkAsLeft->setChecked(false);
    window.chooseWave(Channel::Right, 0);
    window->right().fInit->setText("123");

    window->MemRecall(1);
    EXPECT_TRUE(window->chkAsLeft->isChecked());
    EXPECT_EQ(window->right().fInit->text(), window->left().fInit->text());
    EXPECT_EQ(window->right().waveForm->currentIndex(), window->left().waveForm->currentIndex());
}

TEST(MemoryPresets, RenameTakesTheTypedNameOnReturnOrWhenLeft) {
    GeneratorWindow window;
    window->loadStoredSettings();
    QLineEdit* edit = window->MemEdit[2];
    ASSERT_FALSE(edit->isVisible());

    window->Rename2Click(); // the entries of memory 2 to 4 are Rename1 to Rename3
    // During the rename the ON button is not the default one; after Return it is the default again
    // and the edit is hidden.
    EXPECT_FALSE(window->btnON->isDefault());
    EXPECT_TRUE(edit->isVisible());
    // While the edit is open, the caption of memory 3 is blank.
    EXPECT_EQ(window->Memory[2]->text(), "");
    QTest::keyClicks(edit, QString::fromUtf8("Brummtest 50 Hz"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(window->Memory[2]->text(), QString::fromUtf8("Brummtest 50 Hz"));
    EXPECT_EQ(window->memoryBank().memory(3)->text(PresetText::Name), "Brummtest 50 Hz");
    EXPECT_TRUE(window->btnON->isDefault());
    EXPECT_FALSE(edit->isVisible());

    // Begun and left without typing: caption and name become empty.
    window->Rename2Click();
    // Moving the focus elsewhere ends the rename just as Return does. Because nothing was typed,
    // both the caption and the name end up empty.
    window->Duration->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(window->Memory[2]->text(), "");
    EXPECT_EQ(window->memoryBank().memory(3)->text(PresetText::Name), "");
    EXPECT_FALSE(edit->isVisible());
}

// For message 1048, lParam is the memory number and wParam picks the action: 1 stores (as the call
// below shows) and 0 recalls (as the last call proves).
TEST(MemoryPresets, TheNumberedMessageStoresAndRecalls) {
    GeneratorWindow window;
    window->loadStoredSettings();
    setUpStereoTone(window);
    const ControlStates stored = controlStates(&*window);
    window->WndProc(1048, 1, 2); // store into memory 2
    window->rESETTOdEFAULT1Click();
    const ControlStates reset = controlStates(&*window);
    const quelmar::MemoryBank bank = window->memoryBank();
    // None of these pairs may act. Recall 5 and store 0 fall outside the range, wParam 2 is
    // neither store nor recall, and recall -1 is below the range.
    for (const auto& [wParam, lParam] : {std::pair{0u, 5}, {1u, 0}, {2u, 2}, {0u, -1}}) {
        window->WndProc(1048, wParam, lParam);
        EXPECT_EQ(window->memoryBank(), bank) << wParam << " " << lParam;
        EXPECT_EQ(controlStates(&*window), reset) << wParam << " " << lParam;
    }
    // Memory 2 still holds the state stored before the reset, so a valid recall restores it fully.
    window->WndProc(1048, 0, 2);
    EXPECT_EQ(controlStates(&*window), stored);
}

// StoreAction and Memory are indexed from 0, so index 3 stores into and recalls memory 4; a click
// on the button performs the recall.
TEST(MemoryPresets, ButtonsAndTheirMenusStoreAndRecall) {
    GeneratorWindow window;
    window->loadStoredSettings();
    setUpStereoTone(window);
    const ControlStates stored = controlStates(&*window);
    window->StoreAction[3]->trigger();
    window->rESETTOdEFAULT1Click();
    window.click(window->Memory[3]);
    EXPECT_EQ(controlStates(&*window), stored);
}

// Same as Left and the autostart option are switched on before the reset so that the test can show
// the reset leaves both of them unchanged.
TEST(Reset, SetsTheDefaultsAndLeavesWhatItDoesNotOwn) {
    GeneratorWindow window;
    window->loadStoredSettings();
    setUpStereoTone(window);
    window->chkAsLeft->setChecked(true);
    window->PresetRecallAutostart1->setChecked(true);
    window->rESETTOdEFAULT1Click();

    ControlStates expected = {
        {"Duration", "10"},
        {"Loop", "unchecked"},
        {"cboChannels", "#0"},
        {"Lefttick", "checked"},
        {"RightTick", "checked"},
        {"PhaseEdit", "0"},
        {"AmplitudeLeft", "0"},
        {"AmplitudeRight", "0"},
        {"WaveFormLeft", "#0"},
        {"WaveFormRight", "#0"},
        {"chkConstantLeft", "checked"},
        {"chkConstantRight", "checked"},
        {"LogarithmicLeft", "checked"},
        {"LogarithmicRight", "checked"},
        {"BidirectionalLeft", "unchecked"},
        {"BidirectionalRight", "unchecked"},
        {"ModulationOnLeft", "unchecked"},
        {"ModulationOnRight", "unchecked"},
        {"ModPeriodLeftEdit", "1"},
        {"ModPeriodRightEdit", "1"},
        {"ModDepthLeftEdit", "100"},
        {"ModDepthRightEdit", "100"},
        {"ModFunctionLeft", "#0"},
        {"ModFunctionRight", "#0"},
        {"ModPhaseLeftEdit", "0"},
        {"ModPhaseRightEdit", "0"},
        {"fInitLeft", "1000"},
        {"fFinalLeft", "10000"},
        {"fInitRight", "1000"},
        {"fFinalRight", "10000"},
        // Not the reset's: crest factors, Same as Left (which copies the left one to the right).
        {"cboCrestFactorL", "#2"},
        {"cboCrestFactorR", "#2"},
        {"chkAsLeft", "checked"},
    };
    EXPECT_EQ(controlStates(&*window), expected);
    // The reset does not touch the autostart option on recall.
    EXPECT_TRUE(window->PresetRecallAutostart1->isChecked());

    // Storing right after the reset shows that the defaults reach the preset. Index 0 of
    // cboChannels is stored as the Mono flag.
    window->MemStore(4);
    const MemoryPreset& memory = *window->memoryBank().memory(4);
    EXPECT_EQ(memory.text(PresetText::fInitLeft), "1000");
    EXPECT_EQ(memory.text(PresetText::Duration), "10");
    EXPECT_TRUE(memory.flag(PresetFlag::Mono));
    EXPECT_TRUE(memory.flag(PresetFlag::ConstantLeft));
    EXPECT_TRUE(memory.flag(PresetFlag::LogarithmicLeft));
}

// After the reset the maximum of the slider range is half the last output rate, 48000 / 2 = 24000,
// and the minimum is 20.
TEST(Reset, TheSliderRangeFollowsTheLastOutputRate) {
    GeneratorWindow window;
    window->loadStoredSettings();
    window->AudioOut1->setFrameRate(48000); // as the last start left it
    window->rESETTOdEFAULT1Click();
    // The range is read back from the saved settings, so it has to be written first.
    ASSERT_TRUE(window->saveStoredSettings());
    EXPECT_EQ(window.settings().readValue("MinFreqEdit"), "20");
    EXPECT_EQ(window.settings().readValue("MaxFreqEdit"), "24000");
}

} // namespace
