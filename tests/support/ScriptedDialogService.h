#pragma once

// A dialog service for tests: it answers every dialog from a script instead of showing it and
// records what was asked. Constructing one installs it for the process; destroying it restores
// the service that was installed before.
//
//   ScriptedDialogService dialogs;
//   dialogs.answer(DialogResult::Yes, /*checked=*/true);   // next message or checked message
//   dialogs.answerFile("/tmp/x.qlm");                        // next file dialog
//   ... drive the window ...
//   ASSERT_EQ(dialogs.asked().size(), 1u);
//   EXPECT_EQ(dialogs.asked()[0].caption, "Willkommen");
//
// A dialog with no scripted answer left is answered as if the user dismissed it (Cancel, else
// No, else OK; no box checked; no file) and is still recorded, so a test sees unexpected dialogs
// in asked(). A scripted answer with a button the dialog does not offer fails the test.

#include "widgets/DialogService.h"

#include <deque>
#include <gtest/gtest.h>
#include <QString>
#include <vector>

class ScriptedDialogService : public DialogService {
public:
    enum class Kind { Message, CheckedMessage, OpenFile, SaveFile };

    struct Asked {
        Kind kind = Kind::Message;
        MessageIcon icon = MessageIcon::None;
        QString caption; // the title of a message or of a file dialog
        QString text;
        DialogButtons buttons = 0;
        int helpTopic = 0;
        QString checkBoxText;
        QString filter;
        QString defaultExtension;
        QString initialPath;
        DialogResult result = DialogResult::None; // what the script answered
        bool checked = false;
        QString fileName;
    };

    ScriptedDialogService() : previous_(DialogService::install(this)) {}
    ~ScriptedDialogService() override { DialogService::install(previous_); }
    ScriptedDialogService(const ScriptedDialogService&) = delete;
    ScriptedDialogService& operator=(const ScriptedDialogService&) = delete;

    // Queues the answer to the next message box or checked message box.
    void answer(DialogResult result, bool checked = false) {
        messageAnswers_.push_back({result, checked});
    }
    // Queues the answer to the next file dialog; an empty name means the user cancelled.
    void answerFile(const QString& fileName) { fileAnswers_.push_back(fileName); }

    const std::vector<Asked>& asked() const { return asked_; }
    // Answers queued but not used yet: a test may check that every one was asked for.
    std::size_t pendingAnswers() const { return messageAnswers_.size() + fileAnswers_.size(); }
    void clear() {
        asked_.clear();
        messageAnswers_.clear();
        fileAnswers_.clear();
    }

    DialogResult showMessage(const MessageRequest& request) override {
        return record(Kind::Message, request, QString()).result;
    }

    CheckedAnswer showCheckedMessage(const MessageRequest& request,
                                     const QString& checkBoxText) override {
        return record(Kind::CheckedMessage, request, checkBoxText);
    }

    QString askFileName(const FileDialogRequest& request) override {
        Asked entry;
        entry.kind = request.mode == FileDialogMode::Open ? Kind::OpenFile : Kind::SaveFile;
        entry.caption = request.title;
        entry.filter = request.filter;
        entry.defaultExtension = request.defaultExtension;
        entry.initialPath = request.initialPath;
        if (!fileAnswers_.empty()) {
            entry.fileName = fileAnswers_.front();
            fileAnswers_.pop_front();
        }
        asked_.push_back(entry);
        return entry.fileName;
    }

private:
    CheckedAnswer record(Kind kind, const MessageRequest& request, const QString& checkBoxText) {
        Asked entry;
        entry.kind = kind;
        entry.icon = request.icon;
        entry.caption = request.caption;
        entry.text = request.text;
        entry.buttons = request.buttons;
        entry.helpTopic = request.helpTopic;
        entry.checkBoxText = checkBoxText;
        CheckedAnswer reply{dismissResult(request.buttons), false};
        if (!messageAnswers_.empty()) {
            reply = messageAnswers_.front();
            messageAnswers_.pop_front();
            if (!(buttonOf(reply.result) & request.buttons))
                ADD_FAILURE() << "scripted answer is not a button of the dialog \""
                              << request.caption.toStdString()
                              << "\": " << request.text.toStdString();
            if (kind == Kind::Message && reply.checked)
                ADD_FAILURE() << "scripted a checked box for a message without one: "
                              << request.text.toStdString();
        }
        entry.result = reply.result;
        entry.checked = reply.checked;
        asked_.push_back(entry);
        return reply;
    }

    DialogService* previous_;
    std::deque<CheckedAnswer> messageAnswers_;
    std::deque<QString> fileAnswers_;
    std::vector<Asked> asked_;
};
