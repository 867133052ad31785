#pragma once

// Messages the user may suppress for good: a warning box with the check box "Diese Meldung nicht
// wieder anzeigen."; once the box was ticked, a flag value of the message's name in the settings
// store keeps the message from being shown again. The flag's presence alone counts, whatever
// its kind or content.

#include "widgets/DialogService.h"

#include <QString>

// Shows the message unless its flag is stored. Returns the button that closed the dialog, or
// DialogResult::None when the flag is stored and nothing was shown; callers treat everything
// but Yes as No. A ticked box writes the flag whichever button closed the dialog. A store that
// cannot be written keeps the flag for this run only; the user's answer is returned all the same.
DialogResult DontShowAgainDlg(const QString& message, const QString& caption,
                              const QString& flagName, DialogButtons buttons);

// The suppressible messages of the program, each with its flag name, caption, text and buttons.
enum class SuppressibleMessage {
    Performance,
    CdFormat,
    Welcome,
    AboveNyquistLimit,
    PresetsChanged, // Yes, No, Cancel: the memories were changed and are about to be replaced
    ResetSettings,  // Yes, No: the reset of every setting of the window
};

struct SuppressibleMessageText {
    QString flagName;
    QString caption;
    QString text;
    DialogButtons buttons;
};

SuppressibleMessageText suppressibleMessageText(SuppressibleMessage message);

DialogResult DontShowAgainDlg(SuppressibleMessage message);
