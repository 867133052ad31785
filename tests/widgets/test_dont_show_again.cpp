// Suppressible messages: the flag round trip through the settings store, with scripted answers.
#include "storage/SettingsKey.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "widgets/DontShowAgainDlg.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

struct AnswerCase {
    const char* name;
    DialogResult clicked;
    bool ticked;
    bool flagWritten;
};

class FirstAnswer : public ::testing::TestWithParam<AnswerCase> {};

// A fresh TempSettingsFolder per case starts the store without the Welcome flag, which the first
// call needs in order to show the dialog at all.
TEST_P(FirstAnswer, ReturnsTheButtonAndWritesTheFlagOnlyWhenTicked) {
    const auto& c = GetParam();
    TempSettingsFolder folder;
    ScriptedDialogService dialogs;
    // The scripted click and tick are queued before the call under test, which is the only code
    // here that asks for a dialog.
    dialogs.answer(c.clicked, c.ticked);

    // The return value is the clicked button whether or not the box was ticked, so Yes and No both
    // come back in every row.
    EXPECT_EQ(DontShowAgainDlg(SuppressibleMessage::Welcome), c.clicked);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const auto& shown = dialogs.asked()[0];
    EXPECT_EQ(shown.kind, ScriptedDialogService::Kind::CheckedMessage);
    EXPECT_EQ(shown.icon, MessageIcon::Warning);
    EXPECT_EQ(shown.caption, "Willkommen");
    EXPECT_EQ(shown.text, QString::fromUtf8("Willkommen im Quelmar! W\xc3\xbcrden Sie gerne die "
                                            "Einf\xc3\xbchrung zu diesem Programm sehen?"));
    EXPECT_EQ(shown.buttons, ButtonsYesNo);
    EXPECT_EQ(shown.checkBoxText, "Diese Meldung nicht wieder anzeigen.");
    // An unticked box leaves no entry at all, so readValue gives an empty QString rather than "0".
    EXPECT_EQ(folder.readValue("Welcome"), c.flagWritten ? "1" : QString());

    // The second call shows nothing and answers 0 once the flag is stored.
    const DialogResult second = DontShowAgainDlg(SuppressibleMessage::Welcome);
    // Traced: NoTicked stores "1", so the second call returns None without a dialog. YesUnticked
    // stores nothing, so the dialog is shown again with no answer queued, and the test expects No
    // there, not a reused Yes.
    EXPECT_EQ(second, c.flagWritten ? DialogResult::None : DialogResult::No);
    // The dialog count tells a suppressed second call (still 1) from a repeated one (2).
    EXPECT_EQ(dialogs.asked().size(), c.flagWritten ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FirstAnswer,
    ::testing::Values(AnswerCase{"NoTicked", DialogResult::No, true, true},
                      AnswerCase{"YesTicked", DialogResult::Yes, true, true},
                      AnswerCase{"YesUnticked", DialogResult::Yes, false, false},
                      AnswerCase{"NoUnticked", DialogResult::No, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredFlagCase {
    const char* fileLine;
};

class StoredFlag : public ::testing::TestWithParam<StoredFlagCase> {};

// Only the key's presence is tested: "0", "1", free text and an empty value all suppress. The
// lower-case and upper-case keys suppress too, so this test expects the key lookup to ignore case.
TEST_P(StoredFlag, AnyStoredValueSuppressesTheMessage) {
    TempSettingsFolder folder;
    // The settings file is written by hand before any dialog service exists, so the flag is
    // already stored when the function first reads it.
    folder.writeFile(QByteArray("[General]\n") + GetParam().fileLine + "\n");
    ScriptedDialogService dialogs;
    // None together with an empty asked list means the function returned before showing anything.
    EXPECT_EQ(DontShowAgainDlg(SuppressibleMessage::Welcome), DialogResult::None);
    EXPECT_TRUE(dialogs.asked().empty());
}

INSTANTIATE_TEST_SUITE_P(Values, StoredFlag,
                         ::testing::Values(StoredFlagCase{"Welcome=0"}, StoredFlagCase{"Welcome=1"},
                                           StoredFlagCase{"welcome=yes please"},
                                           StoredFlagCase{"WELCOME="}));

// All rows share one store and run in order, so a flag written for one message that also
// suppressed another would show up as a missing dialog.
TEST(SuppressibleMessages, EachHasItsOwnFlagAndButtons) {
    struct Row {
        SuppressibleMessage message;
        const char* flag;
        const char* caption;
        DialogButtons buttons;
    };
    const Row rows[] = {
        {SuppressibleMessage::Performance, "MBPerformance", "Information", ButtonsOk},
        {SuppressibleMessage::CdFormat, "CDformat", "Hinweis", ButtonsYesNo},
        {SuppressibleMessage::Welcome, "Welcome", "Willkommen", ButtonsYesNo},
        {SuppressibleMessage::AboveNyquistLimit, "AboveNyquistLimit", "Information", ButtonsYesNo},
        {SuppressibleMessage::PresetsChanged, "PresetsChanged", "Presets",
         ButtonsYesNo | ButtonCancel},
        {SuppressibleMessage::ResetSettings, "ResetSettings", "Einstellungen zurücksetzen",
         ButtonsYesNo},
    };
    TempSettingsFolder folder;
    ScriptedDialogService dialogs;
    for (const Row& row : rows) {
        const auto text = suppressibleMessageText(row.message);
        EXPECT_EQ(text.flagName, row.flag);
        EXPECT_EQ(text.caption, row.caption);
        EXPECT_EQ(text.buttons, row.buttons);
        // Yes is clicked wherever the buttons include Yes, and Ok for the Ok-only Performance row.
        // The box is ticked every time, so each flag should end up stored.
        dialogs.answer(row.buttons & ButtonYes ? DialogResult::Yes : DialogResult::Ok, true);
        DontShowAgainDlg(row.message);
    }
    // Ticking one message's box suppresses that message only.
    for (const Row& row : rows)
        EXPECT_EQ(folder.readValue(row.flag), "1") << row.flag;
    // Six dialogs for six rows. Had one row's stored flag silenced a later row, that row would
    // have been skipped and the count would fall short.
    EXPECT_EQ(dialogs.asked().size(), std::size(rows)) << "each message was shown once";
}

TEST(SuppressibleMessages, AnUnwritableStoreStillReturnsTheUsersAnswer) {
    TempSettingsFolder folder;
    // Creating a directory at the settings file's path makes writing the file impossible, while
    // the dialog itself still runs.
    ASSERT_TRUE(QDir().mkpath(folder.fileName())); // a folder where the file belongs
    ScriptedDialogService dialogs;
    dialogs.answer(DialogResult::Yes, true);
    // The user's answer comes back unchanged even though storing the ticked flag cannot succeed.
    EXPECT_EQ(DontShowAgainDlg(SuppressibleMessage::AboveNyquistLimit), DialogResult::Yes);
}

} // namespace
