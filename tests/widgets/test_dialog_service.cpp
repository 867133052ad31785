// The Qt dialog service drives real message boxes (offscreen) and the scripted one answers tests.
#include "storage/ResourceText.h"
#include "support/ScriptedDialogService.h"
#include "widgets/DialogService.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Acts on the next modal message box once it is on screen, from inside its own event loop.
void whenMessageBoxShows(std::function<void(QMessageBox&)> act) {
    // The timer is heap-allocated so it outlives this function: the dialog call that follows
    // blocks in the box's own event loop, and only a timer firing inside that loop can reach the
    // box. It polls every 5 ms and frees itself with deleteLater after the first hit.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // Until the box is shown, the active modal widget may be null or may not be a message box,
        // so the tick just waits for the next one.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopping before act runs keeps a later timeout, delivered while act processes events,
        // from acting on the same box again.
        poll->stop();
        poll->deleteLater();
        act(*box);
    });
    poll->start(5);
}

struct RealBoxCase {
    const char* name;
    DialogButtons buttons;
    QMessageBox::StandardButton click; // NoButton: the user presses Escape
    // The check box is set before the click or Escape, and the answer must report this state even
    // when the box is dismissed.
    bool tickBox;
    DialogResult expected;
};

class RealMessageBox : public ::testing::TestWithParam<RealBoxCase> {};

TEST_P(RealMessageBox, AnswersWithTheClickedButtonAndTheBoxState) {
    const auto& c = GetParam();
    QtDialogService service;
    QStringList shownButtons;
    QString shownCheckBox;
    // Capturing locals by reference works because the lambda runs before showCheckedMessage
    // returns.
    whenMessageBoxShows([&](QMessageBox& box) {
        for (auto* button : box.buttons())
            shownButtons << button->text();
        if (box.checkBox()) {
            shownCheckBox = box.checkBox()->text();
            box.checkBox()->setChecked(c.tickBox);
        }
        // The cases show how Escape is resolved: on Yes/No it gives No, and on OK/Cancel it gives
        // Cancel.
        if (c.click == QMessageBox::NoButton)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.button(c.click)->click();
    });
    const MessageRequest request{MessageIcon::Warning, "Titel", "Text", c.buttons, nullptr};
    const CheckedAnswer answer =
        service.showCheckedMessage(request, resText(ResId::DontShowAgainCheckBox));

    EXPECT_EQ(answer.result, c.expected);
    EXPECT_EQ(answer.checked, c.tickBox);
    EXPECT_EQ(shownCheckBox, "Diese Meldung nicht wieder anzeigen.");
    QStringList expectedButtons;
    // The Yes and No captions include the ampersand mnemonic, so they are compared exactly as the
    // box reports them.
    const std::pair<DialogButton, const char*> captions[] = {
        {ButtonOk, "OK"}, {ButtonCancel, "Abbrechen"}, {ButtonYes, "&Ja"}, {ButtonNo, "&Nein"}};
    for (const auto& [button, caption] : captions)
        if (c.buttons & button)
            expectedButtons << caption;
    // Both lists are sorted so the comparison ignores the order in which the box lays out its
    // buttons.
    shownButtons.sort();
    expectedButtons.sort();
    EXPECT_EQ(shownButtons, expectedButtons);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, RealMessageBox,
    ::testing::Values(
        RealBoxCase{"YesTicked", ButtonsYesNo, QMessageBox::Yes, true, DialogResult::Yes},
        RealBoxCase{"NoTicked", ButtonsYesNo, QMessageBox::No, true, DialogResult::No},
        RealBoxCase{"YesUnticked", ButtonsYesNo, QMessageBox::Yes, false, DialogResult::Yes},
        RealBoxCase{"OkAlone", ButtonsOk, QMessageBox::Ok, false, DialogResult::Ok},
        RealBoxCase{"EscapeOnYesNo", ButtonsYesNo, QMessageBox::NoButton, false, DialogResult::No},
        RealBoxCase{"EscapeOnOkCancel", ButtonsOkCancel, QMessageBox::NoButton, true,
                    DialogResult::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RealMessageBox, PlainMessageShowsCaptionTextAndNoCheckBox) {
    QtDialogService service;
    QString title, text;
    // This starts as true so the check fails if the lambda never ran.
    bool hadCheckBox = true;
    whenMessageBoxShows([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        hadCheckBox = box.checkBox() != nullptr;
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(service.information("Information", "Performanceproblem"), DialogResult::Ok);
    EXPECT_EQ(title, "Information");
    EXPECT_EQ(text, "Performanceproblem");
    EXPECT_FALSE(hadCheckBox);
}

TEST(DialogServiceInstall, ScriptedServiceReplacesTheQtOneForItsLifetime) {
    // This is taken before any scripted service exists, so it is the Qt service. The nested scopes
    // show that installs behave like a stack: leaving the inner scope restores the outer one, not
    // the original.
    DialogService* const before = &DialogService::instance();
    {
        ScriptedDialogService scripted;
        EXPECT_EQ(&dialogs(), &scripted);
        {
            ScriptedDialogService inner;
            EXPECT_EQ(&dialogs(), &inner);
        }
        EXPECT_EQ(&dialogs(), &scripted);
    }
    EXPECT_EQ(&DialogService::instance(), before);
    EXPECT_NE(dynamic_cast<QtDialogService*>(before), nullptr);
}

// Only two answers are queued. The first request takes Yes with the box ticked, the second and
// third find the script empty and get the dismissal result (No on Yes/No, Cancel on OK/Cancel),
// the fourth takes the file, and the fifth gets an empty name.
TEST(ScriptedDialogs, AnswersInOrderAndDismissesWhenTheScriptRunsOut) {
    ScriptedDialogService scripted;
    scripted.answer(DialogResult::Yes, true);
    scripted.answerFile("/tmp/a.qlm");

    const CheckedAnswer first = dialogs().showCheckedMessage(
        {MessageIcon::Warning, "Willkommen", "Frage?", ButtonsYesNo, nullptr}, "Box");
    const DialogResult second = dialogs().question("Hinweis", "Noch eine?");
    const DialogResult third =
        dialogs().showMessage({MessageIcon::Question, "C", "T", ButtonsOkCancel, nullptr});
    const QString file = dialogs().askFileName(
        {FileDialogMode::Save, "Presets speichern", "QLM Presets (*.qlm)", "qlm", {}, nullptr});
    const QString noFile = dialogs().askFileName({});

    EXPECT_EQ(first.result, DialogResult::Yes);
    EXPECT_TRUE(first.checked);
    EXPECT_EQ(second, DialogResult::No);
    EXPECT_EQ(third, DialogResult::Cancel);
    EXPECT_EQ(file, "/tmp/a.qlm");
    EXPECT_TRUE(noFile.isEmpty());
    EXPECT_EQ(scripted.pendingAnswers(), 0u);

    // Every request is recorded, answered or not. Index 1 shows that question() asks with Yes/No
    // buttons and a question icon.
    const auto& asked = scripted.asked();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0].kind, ScriptedDialogService::Kind::CheckedMessage);
    EXPECT_EQ(asked[0].caption, "Willkommen");
    EXPECT_EQ(asked[0].checkBoxText, "Box");
    EXPECT_EQ(asked[1].buttons, ButtonsYesNo);
    EXPECT_EQ(asked[1].icon, MessageIcon::Question);
    EXPECT_EQ(asked[3].kind, ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(asked[3].defaultExtension, "qlm");
    EXPECT_EQ(asked[3].filter, "QLM Presets (*.qlm)");
}

TEST(ResourceTexts, GermanTextsSurviveTheSourceEncoding) {
    // The expected text is built from explicit UTF-8 bytes, so the check does not depend on how
    // the compiler reads this file's encoding.
    EXPECT_EQ(resText(ResId::SettingsBufferSizeLabel), QString::fromUtf8("Puffergr\xc3\xb6\xc3\x9f"
                                                                         "e"));
    EXPECT_TRUE(resText(ResId::WelcomeText).contains(QString::fromUtf8("W\xc3\xbcrden")));
    EXPECT_EQ(resText(ResId::ProductName), "Quelmar");
}

} // namespace
