#include "widgets/DialogService.h"

#include "storage/ResourceText.h"
#include "widgets/HelpTopics.h"

#include <array>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace {

struct ButtonMapping {
    DialogButton button;
    DialogResult result;
    QMessageBox::StandardButton qtButton;
    ResId caption; // the program's texts are German, so are the buttons of its messages
};

constexpr std::array<ButtonMapping, 4> buttonTable{{
    {ButtonOk, DialogResult::Ok, QMessageBox::Ok, ResId::ButtonOkText},
    {ButtonCancel, DialogResult::Cancel, QMessageBox::Cancel, ResId::ButtonCancelText},
    {ButtonYes, DialogResult::Yes, QMessageBox::Yes, ResId::ButtonYesText},
    {ButtonNo, DialogResult::No, QMessageBox::No, ResId::ButtonNoText},
}};

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QWidget* ownerOf(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

// Runs a message box for the request, with an optional check box below the text.
CheckedAnswer runMessageBox(const MessageRequest& request, const QString* checkBoxText) {
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    ownerOf(request.parent));
    QMessageBox::StandardButtons qtButtons;
    for (const auto& mapping : buttonTable)
        if (request.buttons & mapping.button)
            qtButtons |= mapping.qtButton;
    if (!qtButtons)
        qtButtons = QMessageBox::Ok;
    box.setStandardButtons(qtButtons);
    for (const auto& mapping : buttonTable)
        if (QAbstractButton* button = box.button(mapping.qtButton))
            button->setText(resText(mapping.caption));
    QAbstractButton* help = nullptr;
    if (request.helpTopic > 0) {
        help = box.addButton(QMessageBox::Help);
        help->setText(resText(ResId::SettingsHelpButton));
    }
    QCheckBox* checkBox = nullptr;
    if (checkBoxText) {
        checkBox = new QCheckBox(*checkBoxText, &box);
        box.setCheckBox(checkBox);
    }
    // A message box closes on any of its buttons: after Help it is shown again, so the answer
    // is still the user's to give.
    box.exec();
    while (help != nullptr && box.clickedButton() == help) {
        openHelpTopic(request.helpTopic);
        box.exec();
    }

    CheckedAnswer answer;
    answer.result = dismissResult(request.buttons);
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& mapping : buttonTable)
        if (clicked == mapping.qtButton)
            answer.result = mapping.result;
    answer.checked = checkBox && checkBox->isChecked();
    return answer;
}

DialogService*& installedService() {
    static DialogService* service = nullptr;
    return service;
}

} // namespace

DialogButtons buttonOf(DialogResult result) {
    for (const auto& mapping : buttonTable)
        if (mapping.result == result)
            return mapping.button;
    return 0;
}

DialogResult dismissResult(DialogButtons buttons) {
    if (buttons & ButtonCancel)
        return DialogResult::Cancel;
    if (buttons & ButtonNo)
        return DialogResult::No;
    return DialogResult::Ok;
}

DialogResult DialogService::information(const QString& caption, const QString& text) {
    return showMessage({MessageIcon::Information, caption, text, ButtonsOk, nullptr});
}

DialogResult DialogService::warning(const QString& caption, const QString& text) {
    return showMessage({MessageIcon::Warning, caption, text, ButtonsOk, nullptr});
}

DialogResult DialogService::error(const QString& caption, const QString& text) {
    return showMessage({MessageIcon::Error, caption, text, ButtonsOk, nullptr});
}

DialogResult DialogService::question(const QString& caption, const QString& text,
                                     DialogButtons buttons) {
    return showMessage({MessageIcon::Question, caption, text, buttons, nullptr});
}

DialogService& DialogService::instance() {
    if (DialogService* service = installedService())
        return *service;
    static QtDialogService qtService;
    return qtService;
}

DialogService* DialogService::install(DialogService* service) {
    return std::exchange(installedService(), service);
}

DialogResult QtDialogService::showMessage(const MessageRequest& request) {
    return runMessageBox(request, nullptr).result;
}

CheckedAnswer QtDialogService::showCheckedMessage(const MessageRequest& request,
                                                  const QString& checkBoxText) {
    return runMessageBox(request, &checkBoxText);
}

QString QtDialogService::askFileName(const FileDialogRequest& request) {
    QFileDialog dialog(ownerOf(request.parent), request.title);
    const bool saving = request.mode == FileDialogMode::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(request.filter);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialPath.isEmpty()) {
        const QFileInfo initial(request.initialPath);
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
