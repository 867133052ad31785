// The four memory presets of the generator window, preset files, and the reset of the current
// settings. Memories hold control states; a recall puts them back into the controls and runs
// the handlers the same input by the user runs, so everything derived follows.
#include "audio/TAudioOut.h"
#include "storage/PresetFile.h"
#include "storage/ProgramFolder.h"
#include "widgets/DialogService.h"
#include "widgets/DontShowAgainDlg.h"
#include "widgets/EditExitFilter.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using quelmar::MemoryBank;
using quelmar::MemoryPreset;
using quelmar::PresetFileContents;
using quelmar::PresetFlag;
using quelmar::PresetItem;
using quelmar::PresetText;

namespace {

// Preset texts are kept as std::string; toStdString gives the UTF-8 bytes of the text, so
// endRename compares a typed name with the stored one byte for byte.
std::string utf8(const QString& text) {
    return text.toStdString();
}

// Reads the field back through fromStdString, which takes the stored bytes as UTF-8, the
// counterpart of utf8 above.
QString textOf(const MemoryPreset& record, PresetText field) {
    return QString::fromStdString(record.text(field));
}

} // namespace

// Expects Memory, PopupMenu, StoreAction and RenameAction to hold kMemoryCount entries already; it
// only wires them and adds one rename edit per button.
void TfrmGenerator::createPresetControls() {
    PresetRecallAutostart1 = new QAction(QStringLiteral("Autostart Recalled Presets"), this);
    PresetRecallAutostart1->setObjectName("PresetRecallAutostart1");
    PresetRecallAutostart1->setCheckable(true);
    for (int i = 0; i < MemoryBank::kMemoryCount; ++i) {
        // The arrays count from 0, the memory functions from 1: button i = 0 recalls, stores and
        // renames memory 1.
        const int number = i + 1;
        QPushButton* button = Memory[i];
        connect(button, &QPushButton::clicked, this, [this, number] { MemRecall(number); });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, i](const QPoint& at) { PopupMenu[i]->popup(Memory[i]->mapToGlobal(at)); });
        connect(StoreAction[i], &QAction::triggered, this, [this, number] { MemStore(number); });
        connect(RenameAction[i], &QAction::triggered, this,
                [this, number] { beginRename(number); });

        // The name is typed over the button's caption, in an edit without a frame.
        auto* edit = new QLineEdit(button->parentWidget());
        edit->setObjectName(QStringLiteral("Mem%1Edit").arg(number));
        edit->setFrame(false);
        edit->setAutoFillBackground(true);
        edit->setBackgroundRole(QPalette::Button);
        // The edit is 13 pixels high, centred in the button and 4 pixels in from each side: a
        // button at (10, 50), 80 by 23, gives an edit at (14, 55), 72 by 13.
        edit->setGeometry(button->x() + 4, button->y() + (button->height() - 13) / 2,
                          button->width() - 8, 13);
        edit->hide();
        // The edit's enabled state marks a rename in progress; endRename reads it to ignore a
        // second ending.
        edit->setEnabled(false);
        // Leaving the edit and pressing Return both end the rename, so one rename can reach
        // endRename twice.
        EditExitFilter::bind(edit, [this, number] { endRename(number); });
        connect(edit, &QLineEdit::returnPressed, this, [this, number] { endRename(number); });
        MemEdit[i] = edit;
    }
}

void TfrmGenerator::MemStore(int number) {
    model_.store(number);
}

void TfrmGenerator::MemRecall(int number) {
    // The autostart runs only when the recall reports success; startsignal itself does nothing
    // while the output is active.
    if (model_.recall(number) && PresetRecallAutostart1->isChecked())
        startsignal();
}

void TfrmGenerator::MemRecall36(const MemoryPreset& record) {
    model_.recallRecord(record, false);
}

// Sets every button caption from its memory's name; used after a preset file has replaced the
// memories.
void TfrmGenerator::showMemoryNames() {
    for (int i = 0; i < MemoryBank::kMemoryCount; ++i)
        Memory[i]->setText(textOf(memoryBank().memories()[i], PresetText::Name));
}

void TfrmGenerator::beginRename(int number) {
    if (!MemoryBank::isMemoryNumber(number))
        return;
    QLineEdit* edit = MemEdit[number - 1];
    // The ON button stops being the default while a name is typed; endRename makes it the default
    // again.
    btnON->setDefault(false);
    Memory[number - 1]->setText(QString());
    edit->setText(Memory[number - 1]->text());
    edit->setEnabled(true);
    edit->show();
    edit->raise();
    edit->setFocus(Qt::OtherFocusReason);
}

void TfrmGenerator::endRename(int number) {
    if (!MemoryBank::isMemoryNumber(number))
        return;
    QLineEdit* edit = MemEdit[number - 1];
    // Return and the focus leaving the edit both end the rename; only the first one counts.
    if (!edit->isEnabled())
        return;
    MemoryPreset* memory = memoryBank().memory(number);
    const std::string name = utf8(edit->text());
    // Only a name that differs marks the presets changed, so confirming an unchanged name asks
    // nothing at close.
    if (memory->text(PresetText::Name) != name)
        model_.setPresetsChanged(true);
    Memory[number - 1]->setText(edit->text());
    memory->setText(PresetText::Name, name);
    btnON->setDefault(true);
    // Disabled before hiding, so the focus loss that hiding may cause finds the edit disabled and
    // returns at once.
    edit->setEnabled(false);
    edit->hide();
}

void TfrmGenerator::PresetRecallAutostart1Click() {
    // Choosing the checkable entry has toggled its check mark already; the mark is the setting.
}

// --- Preset files ------------------------------------------------------------------------------

namespace {

// A message of the preset files in the language of the windows.
QString shownText(const quelmar::PresetFileMessage& message) {
    // Translated under the "PresetFile" context, so the texts of the preset reader share one
    // translation group.
    const QString text = QCoreApplication::translate("PresetFile", message.text);
    const auto argument = [&message](std::size_t i) {
        return QString::fromStdString(message.arguments[i]);
    };
    // Filled at once: a path holding "%2" must not take the next argument.
    switch (message.arguments.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(argument(0));
    // Two or more arguments: only the first two are filled in.
    default:
        return text.arg(argument(0), argument(1));
    }
}

void showPresetMessage(const quelmar::PresetFileMessage& message) {
    dialogs().showMessage(
        {MessageIcon::None, QStringLiteral("Quelmar"), shownText(message), ButtonsOk, nullptr});
}

} // namespace

// Current and Old files replace the memories, Old after a message; Obsolete shows a message and
// keeps the memories; Truncated and Unreadable show an error; Foreign stays silent. The kind is
// returned so the caller can decide what follows.
PresetFileContents::Kind TfrmGenerator::LoadSettings(const QString& fileName) {
    using Kind = PresetFileContents::Kind;
    const PresetFileContents contents = quelmar::readPresetFile(fileName.toStdString());
    switch (contents.kind) {
    case Kind::Current:
        model_.takePresetFile(contents);
        showMemoryNames();
        break;
    case Kind::Old:
        showPresetMessage(contents.shown);
        model_.takePresetFile(contents);
        showMemoryNames();
        break;
    case Kind::Obsolete:
        showPresetMessage(contents.shown);
        break;
    case Kind::Truncated:
    case Kind::Unreadable:
        dialogs().error(QStringLiteral("Quelmar"), shownText(contents.shown));
        break;
    case Kind::Foreign:
        break;
    }
    return contents.kind;
}

// Only a current-format file is taken, without any message; any other kind leaves the memories as
// they are.
void TfrmGenerator::loadExamplePresets(const QString& fileName) {
    const PresetFileContents contents = quelmar::readPresetFile(fileName.toStdString());
    if (contents.kind != PresetFileContents::Kind::Current)
        return;
    model_.takePresetFile(contents);
    showMemoryNames();
}

void TfrmGenerator::LoadSweepSettings1Click() {
    StopAtOnce();
    // A cancelled question about unsaved memories leaves everything as it was, with no file
    // dialog.
    if (!keepChangedPresets())
        return;
    const QString fileName = dialogs().askFileName(
        {FileDialogMode::Open, dialogTitles.OpenDialog1, QStringLiteral("Quelmar Presets (*.qlm)"),
         QStringLiteral("qlm"), filedialogfolders::openFolder(), this});
    filedialogfolders::rememberOpened(fileName);
    if (!fileName.isEmpty())
        LoadSettings(fileName);
}

void TfrmGenerator::SaveSweepSettingsAs1Click() {
    StopAtOnce();
    savePresetFileAsked();
}

// Returns true only when a file was written; a cancelled dialog or a failed write keeps the
// changed flag set.
bool TfrmGenerator::savePresetFileAsked() {
    const QString fileName = dialogs().askFileName(
        {FileDialogMode::Save, dialogTitles.SaveDialog2, QStringLiteral("QLM presets (*.qlm)"),
         QStringLiteral("qlm"), filedialogfolders::saveFolder(), this});
    filedialogfolders::rememberSaved(fileName);
    if (fileName.isEmpty())
        return false;
    const quelmar::PresetFileSaveResult result =
        quelmar::writePresetFile(fileName.toStdString(), memoryBank());
    if (!result.ok()) {
        dialogs().error(QStringLiteral("Quelmar"), shownText(result.shown));
        return false;
    }
    model_.setPresetsChanged(false);
    return true;
}

// Returns whether the caller may go on: Cancel stops it, Yes goes on only after a successful save,
// any other answer goes on and drops the unsaved changes.
bool TfrmGenerator::keepChangedPresets() {
    // A hidden window runs a script or an export from the command line: nobody to ask.
    if (!presetsChanged() || !isVisible())
        return true;
    switch (DontShowAgainDlg(SuppressibleMessage::PresetsChanged)) {
    case DialogResult::Yes:
        // A save that is cancelled or fails keeps the memories where they are.
        return savePresetFileAsked();
    case DialogResult::Cancel:
        return false;
    default:
        return true;
    }
}

// --- Reset -------------------------------------------------------------------------------------

void TfrmGenerator::resetAskedByUser() {
    // Ctrl+Z is also the undo key users press in an edit; a ticked box brings back the reset
    // without a question.
    const DialogResult answer = DontShowAgainDlg(SuppressibleMessage::ResetSettings);
    // Any other answer leaves the settings unchanged.
    if (answer == DialogResult::Yes || answer == DialogResult::None)
        rESETTOdEFAULT1Click();
}

void TfrmGenerator::rESETTOdEFAULT1Click() {
    model_.reset();
}

void TfrmGenerator::sliderRangeReset() {
    // The range runs from 20 Hz to half the output frame rate, by integer division: 48000 gives
    // "24000".
    setSliderRange(QStringLiteral("20"), QString::number(AudioOut1->FrameRate() / 2));
}

void TfrmGenerator::setSliderRange(const QString& minimum, const QString& maximum) {
    const std::pair<const char*, QString> edits[] = {{"MinFreqEdit", minimum},
                                                     {"MaxFreqEdit", maximum}};
    for (const auto& [name, text] : edits) {
        QLineEdit* edit = companions_.slider
                              ? companions_.slider->findChild<QLineEdit*>(QString::fromLatin1(name))
                              : nullptr;
        // Without an attached slider window the value goes to carriedSettings_, which
        // saveStoredSettings writes when no control holds it.
        if (edit)
            edit->setText(text);
        else
            carriedSettings_.insert(QString::fromLatin1(name), text);
    }
}
