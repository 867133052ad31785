/*
 * Shows a warning with a do-not-show-again check box through the installed dialog service. It
 * skips the dialog when the message's settings flag is already stored, and stores that flag when
 * the box is ticked. suppressibleMessageText maps each SuppressibleMessage to its flag name,
 * caption, text and buttons. The enum overload feeds that set into the string overload, so both
 * forms share one flag check and one write path.
 */
#include "widgets/DontShowAgainDlg.h"

#include "storage/ResourceText.h"
#include "storage/SettingsKey.h"

#include <QtGlobal>

DialogResult DontShowAgainDlg(const QString& message, const QString& caption,
                              const QString& flagName, DialogButtons buttons) {
    // A stored flag returns before any dialog is built, so the caller gets None rather than a
    // button.
    if (settingsFlagIsSet(flagName))
        return DialogResult::None;

    // The check box label comes from the resource texts, and helpTopic is left at 0, so this
    // message never has a Help button.
    const CheckedAnswer answer =
        dialogs().showCheckedMessage({MessageIcon::Warning, caption, message, buttons, nullptr},
                                     resText(ResId::DontShowAgainCheckBox));
    if (answer.checked) {
        // The store is opened anew: another generator may have written it while the box was up.
        SettingsKey key;
        // A failed commit is only logged, never shown to the user.
        key.writeBoolean(flagName, true);
        if (!key.commit())
            qWarning("Quelmar: %s", qUtf8Printable(key.errorText()));
    }
    return answer.result;
}

SuppressibleMessageText suppressibleMessageText(SuppressibleMessage message) {
    switch (message) {
    case SuppressibleMessage::Performance:
        return {QStringLiteral("MBPerformance"), resText(ResId::PerformanceCaption),
                resText(ResId::PerformanceText), ButtonsOk};
    case SuppressibleMessage::CdFormat:
        return {QStringLiteral("CDformat"), resText(ResId::CdFormatCaption),
                resText(ResId::CdFormatText), ButtonsYesNo};
    case SuppressibleMessage::Welcome:
        return {QStringLiteral("Welcome"), resText(ResId::WelcomeCaption),
                resText(ResId::WelcomeText), ButtonsYesNo};
    case SuppressibleMessage::AboveNyquistLimit:
        return {QStringLiteral("AboveNyquistLimit"), resText(ResId::AboveNyquistCaption),
                resText(ResId::AboveNyquistText), ButtonsYesNo};
    case SuppressibleMessage::PresetsChanged:
        return {QStringLiteral("PresetsChanged"), resText(ResId::PresetsChangedCaption),
                resText(ResId::PresetsChangedText), ButtonsYesNo | ButtonCancel};
    case SuppressibleMessage::ResetSettings:
        return {QStringLiteral("ResetSettings"), resText(ResId::ResetCaption),
                resText(ResId::ResetText), ButtonsYesNo};
    }
    // Reached only for a value outside the enumerators; the result is value-initialised, with
    // empty strings and buttons 0.
    return {};
}

DialogResult DontShowAgainDlg(SuppressibleMessage message) {
    const SuppressibleMessageText m = suppressibleMessageText(message);
    return DontShowAgainDlg(m.text, m.caption, m.flagName, m.buttons);
}
