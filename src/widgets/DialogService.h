#pragma once

// Every message box, do-not-show-again box and file dialog of the program goes through the one
// DialogService installed for the process. The program uses QtDialogService, which shows real
// dialogs; tests install a scripted service that answers and records what was asked. Nothing
// else in the code calls QMessageBox or QFileDialog.

#include <QString>

class QWidget;

// The modal result of a closed dialog. None is what DontShowAgainDlg returns when the message is
// suppressed and nothing was shown.
enum class DialogResult { None = 0, Ok, Cancel, Yes, No };

// The buttons a message offers, as a set.
enum DialogButton : unsigned {
    ButtonOk = 1u << 0,
    ButtonCancel = 1u << 1,
    ButtonYes = 1u << 2,
    ButtonNo = 1u << 3,
};
using DialogButtons = unsigned;
constexpr DialogButtons ButtonsOk = ButtonOk;
constexpr DialogButtons ButtonsYesNo = ButtonYes | ButtonNo;
constexpr DialogButtons ButtonsOkCancel = ButtonOk | ButtonCancel;

// The button that belongs to a result, 0 for DialogResult::None.
DialogButtons buttonOf(DialogResult result);

// What a message shows when it is closed without a button (Escape, close box): Cancel if offered,
// else No, else OK.
DialogResult dismissResult(DialogButtons buttons);

enum class MessageIcon { None, Information, Warning, Error, Question };

struct MessageRequest {
    MessageIcon icon = MessageIcon::Information;
    QString caption;
    QString text;
    DialogButtons buttons = ButtonsOk;
    // The window the dialog belongs to; nullptr means the application's active window.
    QWidget* parent = nullptr;
    // A help topic (HelpTopics.h) adds a Help button that opens its page and leaves the
    // message open; 0: no Help button.
    int helpTopic = 0;
};

// A message with a check box below the text ("do not show this again").
struct CheckedAnswer {
    DialogResult result = DialogResult::None;
    bool checked = false;
};

enum class FileDialogMode { Open, Save };

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    QString title;
    // Qt's filter form: "QLM Presets (*.qlm);;All files (*)".
    QString filter;
    // Appended to a typed save name that has no extension, without the dot ("qlm").
    QString defaultExtension;
    // Folder or file the dialog starts with; empty for the current folder.
    QString initialPath;
    QWidget* parent = nullptr;
    // A save dialog asks before it names an existing file; false where picking an existing file
    // is as welcome as a new name.
    bool confirmOverwrite = true;
};

class DialogService {
public:
    virtual ~DialogService() = default;

    virtual DialogResult showMessage(const MessageRequest& request) = 0;
    virtual CheckedAnswer showCheckedMessage(const MessageRequest& request,
                                             const QString& checkBoxText) = 0;
    // The chosen file's path, or an empty string when the user cancelled.
    virtual QString askFileName(const FileDialogRequest& request) = 0;

    // Short forms for the common messages.
    DialogResult information(const QString& caption, const QString& text);
    DialogResult warning(const QString& caption, const QString& text);
    DialogResult error(const QString& caption, const QString& text);
    DialogResult question(const QString& caption, const QString& text,
                          DialogButtons buttons = ButtonsYesNo);

    // The service in use. Until one is installed it is a process-wide QtDialogService.
    static DialogService& instance();
    // Installs a service (nullptr restores the Qt one) and returns the one it replaces. The
    // caller keeps ownership.
    static DialogService* install(DialogService* service);
};

// Shows real Qt dialogs; the program's default.
class QtDialogService : public DialogService {
public:
    DialogResult showMessage(const MessageRequest& request) override;
    CheckedAnswer showCheckedMessage(const MessageRequest& request,
                                     const QString& checkBoxText) override;
    QString askFileName(const FileDialogRequest& request) override;
};

inline DialogService& dialogs() {
    return DialogService::instance();
}
