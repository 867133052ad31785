#pragma once

// Nobody answers dialogs in a bench tool: each one is dismissed and written to stderr, so a
// performance alarm or an output error shows in the bench's output.
#include "widgets/DialogService.h"

#include <cstdio>

class DismissingDialogService : public DialogService {
public:
    DialogResult showMessage(const MessageRequest& request) override {
        report(request);
        return DialogResult::Cancel;
    }
    CheckedAnswer showCheckedMessage(const MessageRequest& request, const QString&) override {
        report(request);
        return {DialogResult::Cancel, false};
    }
    QString askFileName(const FileDialogRequest&) override { return {}; }
    int shown = 0;

private:
    void report(const MessageRequest& request) {
        ++shown;
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
    }
};
