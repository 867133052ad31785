// The binding of the generator window's controls to the model, both ways. The user's input (and
// any code that sets a control) goes to the model as the same change, which runs the handlers;
// every value the model changes is shown again with the control's signals held back, so nothing
// runs twice. The model's questions are asked here.
#include "window/TfrmGenerator.h"

#include "storage/ResourceText.h"
#include "widgets/DialogService.h"
#include "widgets/DontShowAgainDlg.h"
#include "widgets/EditExitFilter.h"
#include "widgets/LocaleNumbers.h"
#include "widgets/PictureListDelegate.h"
#include "window/TfrmSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using quelmar::Field;
using quelmar::Param;

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

QLineEdit* TfrmGenerator::editOf(Param param) {
    ChannelPanel& p = panel(param.channel);
    switch (param.field) {
    case Field::FInit:
        return p.fInit;
    case Field::FFinal:
        return p.fFinal;
    case Field::Amplitude:
        return p.amplitude;
    case Field::ModDepth:
        return p.modDepth;
    case Field::ModPeriod:
        return p.modPeriod;
    case Field::ModPhase:
        return p.modPhase;
    case Field::MlsLength:
        return p.txtMLSLength;
    case Field::MlsSeed:
        return p.txtMLSSeed;
    case Field::TwinToneF1:
        return p.twinToneF1;
    case Field::TwinToneF2:
        return p.twinToneF2;
    case Field::TwinToneRatio:
        return p.twinToneRatio;
    case Field::TonesPerOctave:
        return p.tonesPerOctave;
    case Field::PeriodLength:
        return p.periodLength;
    case Field::Duration:
        return Duration;
    case Field::PhaseOffset:
        return PhaseEdit;
    default:
        return nullptr;
    }
}

QAbstractButton* TfrmGenerator::checkOf(Param param) {
    ChannelPanel& p = panel(param.channel);
    switch (param.field) {
    case Field::Tick:
        return p.tick;
    case Field::Logarithmic:
        return p.logarithmic;
    case Field::Bidirectional:
        return p.bidirectional;
    case Field::ModulationOn:
        return p.modulationOn;
    case Field::BandLimited:
        return p.bandLimited;
    case Field::ExcludeProducts:
        return p.excludeProducts;
    case Field::SyncSweep:
        return p.syncSweep;
    case Field::Loop:
        return Loop;
    case Field::AsLeft:
        return chkAsLeft;
    case Field::Sync:
        return chkSync;
    default:
        return nullptr;
    }
}

QComboBox* TfrmGenerator::listOf(Param param) {
    ChannelPanel& p = panel(param.channel);
    switch (param.field) {
    case Field::WaveForm:
        return p.waveForm;
    case Field::ModFunction:
        return p.modFunction;
    case Field::CrestFactor:
        return p.cboCrestFactor;
    case Field::TwinTone:
        return p.twinTone;
    case Field::MultitoneSlope:
        return p.multitoneSlope;
    case Field::Mono:
        return cboChannels;
    case Field::WaveDevice:
        return WaveDevice;
    default:
        return nullptr;
    }
}

void TfrmGenerator::showValue(Param param) {
    // The controls' own signals still reach everyone else; only the binding below ignores them.
    const bool wasShowing = showingModel_;
    showingModel_ = true;
    showValueOf(param);
    showingModel_ = wasShowing;
}

void TfrmGenerator::showValueOf(Param param) {
    const quelmar::ParamValue value = model_.value(param);
    if (param.field == Field::LevelUnit) {
        showLevelUnit(param.channel);
    } else if (QLineEdit* edit = editOf(param)) {
        const QString text = param.field == Field::Amplitude ? levelText(param.channel)
                                                             : QString::fromStdString(value.text);
        if (edit->text() != text) {
            edit->setText(text);
        }
    } else if (QAbstractButton* box = checkOf(param)) {
        box->setChecked(value.number != 0);
    } else if (QComboBox* list = listOf(param)) {
        // A list shows only what it has; the device list may be empty without a sound card.
        if (value.number < list->count()) {
            list->setCurrentIndex(value.number);
        }
    } else if (param.field == Field::Constant) {
        ChannelPanel& p = panel(param.channel);
        (value.number != 0 ? p.constant : p.sweep)->setChecked(true);
    } else if (param.field == Field::BarAmplitude) {
        QSlider* bar = panel(param.channel).barAmplitude;
        bar->setValue(value.number);
    } else if (param.field == Field::Autostart && PresetRecallAutostart1) {
        PresetRecallAutostart1->setChecked(value.number != 0);
    } else if (param.field == Field::Dither || param.field == Field::DitherBits) {
        showDitherChecks();
    }
}

// The dither entries carry check marks: one of the three modes, and the 16-bit word.
void TfrmGenerator::showDitherChecks() {
    const char* const modes[] = {"DitherOff1", "DitherTpdf1", "DitherTpdfHighPass1"};
    const quelmar::DitherSetup dither = model_.ditherSetup();
    for (int mode = 0; mode < int(std::size(modes)); ++mode) {
        if (auto* action = findChild<QAction*>(QString::fromLatin1(modes[mode]))) {
            action->setCheckable(true);
            action->setChecked(int(dither.mode) == mode);
        }
    }
    if (auto* action = findChild<QAction*>(QStringLiteral("Dither16Bits1"))) {
        action->setCheckable(true);
        action->setChecked(dither.bits == 16);
    }
}

void TfrmGenerator::DitherOff1Click() {
    model_.selectItem({Field::Dither}, int(quelmar::DitherMode::Off));
    showDitherChecks(); // the entry chosen again keeps its mark
}

void TfrmGenerator::DitherTpdf1Click() {
    model_.selectItem({Field::Dither}, int(quelmar::DitherMode::Tpdf));
    showDitherChecks(); // the entry chosen again keeps its mark
}

void TfrmGenerator::DitherTpdfHighPass1Click() {
    model_.selectItem({Field::Dither}, int(quelmar::DitherMode::TpdfHighPass));
    showDitherChecks(); // the entry chosen again keeps its mark
}

void TfrmGenerator::Dither16Bits1Click() {
    // A 24-bit output dithered for 16 bits gives 16-bit samples; at 16 bits both are the same.
    model_.setText({Field::DitherBits}, model_.ditherSetup().bits == 16 ? "24" : "16");
    showDitherChecks();
}

void TfrmGenerator::valueChanged(Param param) {
    showValue(param);
}

void TfrmGenerator::showAllValues() {
    for (const Param& param : quelmar::allParams())
        showValue(param);
}

// Every control follows the signal that also fires when a program sets it, so a value set by
// code reaches the model as the user's input does; the lists' own handlers follow only the
// user's choice (activated), as selecting an item by program runs none.
void TfrmGenerator::bindHandlers() {
    model_.setHost(this);
    fillLevelUnitLists();
    for (const Param& param : quelmar::allParams()) {
        if (QLineEdit* edit = editOf(param)) {
            connect(edit, &QLineEdit::textChanged, this, [this, param](const QString& text) {
                // A level shown in volts reaches the model as dBFS when the field is left.
                if (!showingModel_ &&
                    !(param.field == Field::Amplitude && levelTypedInShownUnit(param.channel)))
                    model_.setText(param, utf8(text));
            });
            if (param.field == Field::Amplitude) {
                EditExitFilter::bind(edit, [this, param] { levelExit(param.channel); });
                connect(edit, &QLineEdit::textChanged, this,
                        [this, param] { showRmsLevel(param.channel); });
            } else {
                EditExitFilter::bind(edit, [this, param] { model_.exit(param); });
            }
        } else if (QAbstractButton* box = checkOf(param)) {
            connect(box, &QAbstractButton::toggled, this, [this, param](bool checked) {
                if (!showingModel_)
                    model_.setCheck(param, checked);
            });
        } else if (QComboBox* list = listOf(param)) {
            connect(list, &QComboBox::currentIndexChanged, this, [this, param](int index) {
                if (!showingModel_)
                    model_.selectItem(param, index);
            });
        }
    }
    connect(PresetRecallAutostart1, &QAction::toggled, this, [this](bool checked) {
        if (!showingModel_)
            model_.setCheck({Field::Autostart}, checked);
    });
    connect(cboChannels, &QComboBox::activated, this, [this] { model_.channelsChange(); });
    EditExitFilter::bind(WaveDevice, [this] { model_.waveDeviceExit(); });
    connect(WaveDevice, &QComboBox::currentIndexChanged, this,
            &TfrmGenerator::calibrationInUseChanged);
    for (Channel channel : quelmar::kChannels) {
        ChannelPanel& p = panel(channel);
        connect(p.constant, &QRadioButton::toggled, this, [this, channel](bool checked) {
            if (checked && !showingModel_)
                model_.setConstant(channel, true);
        });
        connect(p.sweep, &QRadioButton::toggled, this, [this, channel](bool checked) {
            if (checked && !showingModel_)
                model_.setConstant(channel, false);
        });
        connect(p.barAmplitude, &QSlider::valueChanged, this, [this, channel](int position) {
            if (!showingModel_)
                model_.setBar(channel, position);
        });
        // A choice in the modulation list lays the panel out again, as the wave list does.
        for (QComboBox* list :
             {static_cast<QComboBox*>(p.waveForm), static_cast<QComboBox*>(p.modFunction)}) {
            connect(list, &QComboBox::activated, this,
                    [this, channel] { model_.waveFormChange(channel); });
        }
        connect(p.cboCrestFactor, &QComboBox::activated, this,
                [this, channel] { model_.crestFactorChange(channel); });
        connect(p.twinTone, &QComboBox::activated, this,
                [this, channel] { model_.twinToneChange(channel); });
        connect(p.multitoneSlope, &QComboBox::activated, this,
                [this, channel] { model_.multitoneSlopeChange(channel); });
        for (QComboBox* list : {static_cast<QComboBox*>(p.waveForm), p.cboCrestFactor})
            connect(list, &QComboBox::currentIndexChanged, this,
                    [this, channel] { levelShownFollows(channel); });
        connect(p.copyFromOther, &QAction::triggered, this,
                [this, channel] { copyChannel(otherChannel(channel), channel); });
        connect(p.boxAll, &QWidget::customContextMenuRequested, this,
                [&p](const QPoint& at) { p.copyMenu->popup(p.boxAll->mapToGlobal(at)); });
        for (QPushButton* button : {p.semiUp, p.semiDown}) {
            connect(button, &QPushButton::clicked, this,
                    [this, channel, button] { semitoneClick(channel, button); });
        }
        // Once per press, on the press itself: the buttons do not repeat.
        connect(p.sweepOptions, &QPushButton::clicked, this, &TfrmGenerator::SweepOptionsClick);
        connect(p.plusOne, &QPushButton::pressed, this,
                [this, channel] { model_.stepStartFrequency(channel, +1); });
        connect(p.minusOne, &QPushButton::pressed, this,
                [this, channel] { model_.stepStartFrequency(channel, -1); });
    }
    showAllValues();
}

void TfrmGenerator::rerunClick(Field field, Channel channel) {
    model_.click({field, channel});
}

void TfrmGenerator::chkAsLeftClick() {
    model_.click({Field::AsLeft});
}

void TfrmGenerator::LefttickClick() {
    model_.click({Field::Tick});
}

void TfrmGenerator::semitoneClick(Channel channel, QObject* sender) {
    model_.semitone(channel, sender != panel(channel).semiDown);
}

// --- what the model asks of the window
// ------------------------------------------------------------

int TfrmGenerator::samplingRate() const {
    return model_.samplingRate();
}

double TfrmGenerator::nyquist() const {
    return samplingRate() / 2.0;
}

int TfrmGenerator::outputRate() const {
    return outputSettings_ != nullptr ? outputSettings_->fs() : 0;
}

double TfrmGenerator::outputCorrection() const {
    return outputSettings_ != nullptr ? outputSettings_->c() : 1.0;
}

char TfrmGenerator::decimalSeparator(char) const {
    return userDecimalSeparator();
}

int TfrmGenerator::deviceListCount() const {
    return WaveDevice->count();
}

void TfrmGenerator::invalidFrequency(Channel channel, bool start, const std::string& text,
                                     const std::string& standard) {
    // The text is no number: say which field holds what; the standard value goes in after.
    const bool left = channel == Channel::Left;
    const QString fieldName =
        resText(start ? (left ? ResId::FieldStartFrequencyLeft : ResId::FieldStartFrequencyRight)
                      : (left ? ResId::FieldEndFrequencyLeft : ResId::FieldEndFrequencyRight));
    dialogs().error(resText(ResId::ProductName), resText(ResId::InvalidFrequencyText)
                                                     .arg(QString::fromStdString(text), fieldName,
                                                          QString::fromStdString(standard)));
}

void TfrmGenerator::aboveNyquist() {
    if (DontShowAgainDlg(SuppressibleMessage::AboveNyquistLimit) == DialogResult::Yes)
        Compatibilitysettings1Click();
}
