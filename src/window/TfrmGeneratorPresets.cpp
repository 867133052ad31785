// The four memory presets of the generator window, preset files, and the reset of the current
// settings. Memories hold control states; a recall puts them back into the controls and runs
// the handlers the same input by the user runs, so everything derived follows.
#include "audio/TAudioOut.h"
#include "storage/PresetFile.h"
#include "storage/ProgramFolder.h"
#include "widgets/DialogService.h"
#include "widgets/DontShowAgainDlg.h"
#include "widgets/EditExitFilter.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using quelmar::MemoryBank;
using quelmar::MemoryPreset;
using quelmar::PresetChannelFields;
using quelmar::PresetFileContents;
using quelmar::PresetFlag;
using quelmar::PresetItem;
using quelmar::PresetText;

namespace {

const PresetChannelFields& fieldsOf(Channel channel) {
    return quelmar::kPresetChannelFields[static_cast<std::size_t>(channel)];
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString textOf(const MemoryPreset& record, PresetText field) {
    return QString::fromStdString(record.text(field));
}

// A damaged or foreign record may hold any index: such a field selects nothing new.
void selectRecordItem(QComboBox* list, const MemoryPreset& record, PresetItem field) {
    if (const auto index = record.listItem(field))
        list->setCurrentIndex(*index);
}

} // namespace

void TfrmGenerator::createPresetControls() {
    PresetRecallAutostart1 = new QAction(QStringLiteral("Autostart Recalled Presets"), this);
    PresetRecallAutostart1->setObjectName("PresetRecallAutostart1");
    PresetRecallAutostart1->setCheckable(true);
    for (int i = 0; i < MemoryBank::kMemoryCount; ++i) {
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
        edit->setGeometry(button->x() + 4, button->y() + (button->height() - 13) / 2,
                          button->width() - 8, 13);
        edit->hide();
        edit->setEnabled(false);
        EditExitFilter::bind(edit, [this, number] { endRename(number); });
        connect(edit, &QLineEdit::returnPressed, this, [this, number] { endRename(number); });
        MemEdit[i] = edit;
    }
}

void TfrmGenerator::MemStore(int number) {
    MemoryPreset* memory = memoryBank_.memory(number);
    if (!memory)
        return;
    for (Channel channel : quelmar::kChannels) {
        const ChannelPanel& p = panel(channel);
        const PresetChannelFields& field = fieldsOf(channel);
        memory->setText(field.fInit, utf8(p.fInit->text()));
        memory->setText(field.fFinal, utf8(p.fFinal->text()));
        memory->setText(field.amplitude, utf8(p.amplitude->text()));
        memory->setText(field.modPeriod, utf8(p.modPeriod->text()));
        memory->setText(field.modDepth, utf8(p.modDepth->text()));
        memory->setText(field.modPhase, utf8(p.modPhase->text()));
        memory->setItem(field.waveForm, p.waveForm->currentIndex());
        memory->setItem(field.modFunction, p.modFunction->currentIndex());
        memory->setItem(field.peakRms, p.cboCrestFactor->currentIndex());
        memory->setFlag(field.tick, p.tick->isChecked());
        memory->setFlag(field.logarithmic, p.logarithmic->isChecked());
        memory->setFlag(field.bidirectional, p.bidirectional->isChecked());
        memory->setFlag(field.constant, p.constant->isChecked());
        memory->setFlag(field.modulationOn, p.modulationOn->isChecked());
    }
    memory->setText(PresetText::Duration, utf8(Duration->text()));
    memory->setText(PresetText::PhaseEdit, utf8(PhaseEdit->text()));
    memory->setFlag(PresetFlag::Loop, Loop->isChecked());
    memory->setFlag(PresetFlag::Mono, cboChannels->currentIndex() == 0);
    memory->setFlag(PresetFlag::AsLeft, chkAsLeft->isChecked());
    presetsChanged_ = true;
}

void TfrmGenerator::recallRecord(const MemoryPreset& record, bool wholeRecord) {
    if (outputActive())
        StopAtOnce();
    for (Channel channel : quelmar::kChannels) {
        ChannelPanel& p = panel(channel);
        const PresetChannelFields& field = fieldsOf(channel);
        const bool constant = record.flag(field.constant);
        p.constant->setChecked(constant);
        p.sweep->setChecked(!constant);
        constantSweepLayout(channel);
        p.amplitude->setText(textOf(record, field.amplitude));
        selectRecordItem(p.waveForm, record, field.waveForm);
        waveFormLayout(channel);
        p.logarithmic->setChecked(record.flag(field.logarithmic));
        p.bidirectional->setChecked(record.flag(field.bidirectional));
        p.modulationOn->setChecked(record.flag(field.modulationOn));
    }
    Duration->setText(textOf(record, PresetText::Duration));
    DurationExit();
    Loop->setChecked(record.flag(PresetFlag::Loop));
    cboChannels->setCurrentIndex(record.flag(PresetFlag::Mono) ? 0 : 1);
    cboChannelsChange();
    left().tick->setChecked(record.flag(PresetFlag::LeftTick));
    right().tick->setChecked(record.flag(PresetFlag::RightTick));
    PhaseEdit->setText(textOf(record, PresetText::PhaseEdit));
    for (Channel channel : quelmar::kChannels)
        panel(channel).modPeriod->setText(textOf(record, fieldsOf(channel).modPeriod));
    for (Channel channel : quelmar::kChannels)
        panel(channel).modDepth->setText(textOf(record, fieldsOf(channel).modDepth));
    for (Channel channel : quelmar::kChannels)
        selectRecordItem(panel(channel).modFunction, record, fieldsOf(channel).modFunction);
    for (Channel channel : quelmar::kChannels)
        panel(channel).modPhase->setText(textOf(record, fieldsOf(channel).modPhase));
    AmplitudeLeftExit();
    AmplitudeRightExit();
    for (Channel channel : quelmar::kChannels) {
        ChannelPanel& p = panel(channel);
        p.fInit->setText(textOf(record, fieldsOf(channel).fInit));
        p.fFinal->setText(textOf(record, fieldsOf(channel).fFinal));
        recalculateFrequencies(channel);
    }
    if (!wholeRecord)
        return;
    for (Channel channel : quelmar::kChannels) {
        selectRecordItem(panel(channel).cboCrestFactor, record, fieldsOf(channel).peakRms);
        cboCrestFactorChange(channel);
    }
    chkAsLeft->setChecked(record.flag(PresetFlag::AsLeft));
}

void TfrmGenerator::MemRecall(int number) {
    const MemoryPreset* memory = memoryBank_.memory(number);
    if (!memory)
        return;
    // A copy: the handlers the recall runs may store into the bank.
    recallRecord(MemoryPreset(*memory), true);
    if (PresetRecallAutostart1->isChecked())
        startsignal();
}

void TfrmGenerator::MemRecall36(const MemoryPreset& record) {
    recallRecord(record, false);
}

void TfrmGenerator::beginRename(int number) {
    if (!MemoryBank::isMemoryNumber(number))
        return;
    QLineEdit* edit = MemEdit[number - 1];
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
    MemoryPreset* memory = memoryBank_.memory(number);
    const std::string name = utf8(edit->text());
    if (memory->text(PresetText::Name) != name)
        presetsChanged_ = true;
    Memory[number - 1]->setText(edit->text());
    memory->setText(PresetText::Name, name);
    btnON->setDefault(true);
    edit->setEnabled(false);
    edit->hide();
}

void TfrmGenerator::PresetRecallAutostart1Click() {
    // Choosing the checkable entry has toggled its check mark already; the mark is the setting.
}

// --- Preset files ------------------------------------------------------------------------------

namespace {

void showPresetMessage(const std::string& text) {
    dialogs().showMessage({MessageIcon::None, QStringLiteral("Quelmar"),
                           QString::fromStdString(text), ButtonsOk, nullptr});
}

} // namespace

PresetFileContents::Kind TfrmGenerator::LoadSettings(const QString& fileName) {
    using Kind = PresetFileContents::Kind;
    const PresetFileContents contents = quelmar::readPresetFile(fileName.toStdString());
    switch (contents.kind) {
    case Kind::Current:
        memoryBank_ = contents.bank;
        for (int i = 0; i < MemoryBank::kMemoryCount; ++i)
            Memory[i]->setText(textOf(memoryBank_.memories()[i], PresetText::Name));
        presetsChanged_ = false;
        break;
    case Kind::Old:
        for (Channel channel : quelmar::kChannels)
            panel(channel).cboCrestFactor->setCurrentIndex(quelmar::kConvertedCrestFactorItem);
        chkAsLeft->setChecked(false);
        showPresetMessage(contents.message);
        for (int number = 1; number <= MemoryBank::kMemoryCount; ++number) {
            const MemoryPreset& record = contents.bank.memories()[number - 1];
            MemRecall36(record);
            Memory[number - 1]->setText(textOf(record, PresetText::Name));
            memoryBank_.memory(number)->setText(PresetText::Name, record.text(PresetText::Name));
            MemStore(number);
        }
        presetsChanged_ = false;
        break;
    case Kind::Obsolete:
        showPresetMessage(contents.message);
        break;
    case Kind::Truncated:
    case Kind::Unreadable:
        dialogs().error(QStringLiteral("Quelmar"), QString::fromStdString(contents.message));
        break;
    case Kind::Foreign:
        break;
    }
    return contents.kind;
}

void TfrmGenerator::loadExamplePresets(const QString& fileName) {
    const PresetFileContents contents = quelmar::readPresetFile(fileName.toStdString());
    if (contents.kind != PresetFileContents::Kind::Current)
        return;
    memoryBank_ = contents.bank;
    for (int i = 0; i < MemoryBank::kMemoryCount; ++i)
        Memory[i]->setText(textOf(memoryBank_.memories()[i], PresetText::Name));
    presetsChanged_ = false;
}

QString TfrmGenerator::fileDialogFolder() const {
    return fileDialogFolder_.isEmpty() ? programDataFolder() : fileDialogFolder_;
}

void TfrmGenerator::rememberChosenFile(const QString& fileName) {
    if (!fileName.isEmpty())
        fileDialogFolder_ = QFileInfo(fileName).absolutePath();
}

void TfrmGenerator::LoadSweepSettings1Click() {
    StopAtOnce();
    if (!keepChangedPresets())
        return;
    const QString fileName = dialogs().askFileName(
        {FileDialogMode::Open, dialogTitles.OpenDialog1, QStringLiteral("Quelmar Presets (*.qlm)"),
         QStringLiteral("qlm"), fileDialogFolder(), this});
    rememberChosenFile(fileName);
    if (!fileName.isEmpty())
        LoadSettings(fileName);
}

void TfrmGenerator::SaveSweepSettingsAs1Click() {
    StopAtOnce();
    savePresetFileAsked();
}

bool TfrmGenerator::savePresetFileAsked() {
    const QString fileName = dialogs().askFileName(
        {FileDialogMode::Save, dialogTitles.SaveDialog2, QStringLiteral("QLM presets (*.qlm)"),
         QStringLiteral("qlm"), fileDialogFolder(), this});
    rememberChosenFile(fileName);
    if (fileName.isEmpty())
        return false;
    const quelmar::PresetFileSaveResult result =
        quelmar::writePresetFile(fileName.toStdString(), memoryBank_);
    if (!result.ok()) {
        dialogs().error(QStringLiteral("Quelmar"), QString::fromStdString(result.error));
        return false;
    }
    presetsChanged_ = false;
    return true;
}

bool TfrmGenerator::keepChangedPresets() {
    // A hidden window runs a script or an export from the command line: nobody to ask.
    if (!presetsChanged_ || !isVisible())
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
    if (answer == DialogResult::Yes || answer == DialogResult::None)
        rESETTOdEFAULT1Click();
}

void TfrmGenerator::rESETTOdEFAULT1Click() {
    for (Channel channel : quelmar::kChannels) {
        ChannelPanel& p = panel(channel);
        p.constant->setChecked(true);
        p.logarithmic->setChecked(true);
        p.bidirectional->setChecked(false);
        p.barAmplitude->setValue(0);
        p.modulationOn->setChecked(false);
        p.waveForm->setCurrentIndex(0);
        waveFormLayout(channel);
    }
    Duration->setText(QStringLiteral("10"));
    DurationExit();
    Loop->setChecked(false);
    cboChannels->setCurrentIndex(0);
    cboChannelsChange();
    for (Channel channel : quelmar::kChannels) {
        ChannelPanel& p = panel(channel);
        p.modPeriod->setText(QStringLiteral("1"));
        p.modDepth->setText(QStringLiteral("100"));
        p.modFunction->setCurrentIndex(0);
        p.modPhase->setText(QStringLiteral("0"));
    }
    if (WaveDevice->count() > 0)
        WaveDevice->setCurrentIndex(0);
    setSliderRange(QStringLiteral("20"), QString::number(AudioOut1->FrameRate() / 2));
    for (Channel channel : quelmar::kChannels) {
        ChannelPanel& p = panel(channel);
        p.fInit->setText(QStringLiteral("1000"));
        frequencyExit(channel, FrequencyField::Start);
        p.fFinal->setText(QStringLiteral("10000"));
        frequencyExit(channel, FrequencyField::End);
        frequencyExit(channel, FrequencyField::Start);
        recalculateFrequencies(channel);
        modulationOnClick(channel);
    }
}

void TfrmGenerator::setSliderRange(const QString& minimum, const QString& maximum) {
    const std::pair<const char*, QString> edits[] = {{"MinFreqEdit", minimum},
                                                     {"MaxFreqEdit", maximum}};
    for (const auto& [name, text] : edits) {
        QLineEdit* edit = companions_.slider
                              ? companions_.slider->findChild<QLineEdit*>(QString::fromLatin1(name))
                              : nullptr;
        if (edit)
            edit->setText(text);
        else
            carriedSettings_.insert(QString::fromLatin1(name), text);
    }
}
