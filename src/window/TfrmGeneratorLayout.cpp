// Layout rules of the generator window's channel panels: which controls a panel shows, enables
// or greys follows from its wave function, Constant/Sweep, Repeat, the channel mode and Same as
// Left. No handler here keeps state: each recomputes the layout from the controls.
#include "window/TfrmGenerator.h"

#include "storage/ResourceText.h"
#include "widgets/PictureListDelegate.h"
#include "widgets/SmallControls.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <initializer_list>

namespace {

using quelmar::WaveFunction;

bool isNoise(int waveFunction) {
    return waveFunction == int(WaveFunction::WhiteNoise) ||
           waveFunction == int(WaveFunction::PinkNoise);
}

} // namespace

bool TfrmGenerator::isStereo() const {
    return cboChannels->currentIndex() == 1;
}

bool TfrmGenerator::rightChannelIndependent() const {
    return isStereo() && !chkAsLeft->isChecked();
}

bool TfrmGenerator::phaseAllowed() const {
    return rightChannelIndependent() && !isNoise(panels_[0]->waveForm->currentIndex()) &&
           !isNoise(panels_[1]->waveForm->currentIndex());
}

void TfrmGenerator::setPhaseControlsEnabled(bool enabled) {
    lblPhaseReLeft->setEnabled(enabled);
    PhaseEdit->setEnabled(enabled);
    udPhase->setEnabled(PhaseEdit->isEnabled());
}

void TfrmGenerator::waveFormLayout(Channel channel) {
    ChannelPanel& p = panel(channel);
    showAll({p.constant, p.sweep, p.fInit, p.hzFrom, p.plusOne, p.minusOne, p.semiUp, p.semiDown},
            true);
    p.logarithmic->setText(resText(ResId::CaptionLogarithmic));
    p.logarithmic->setToolTip(LogarithmicHint);
    constantSweepLayout(channel);
    showAll({p.grpNoise, p.grpMLS}, false);

    const int selected = p.waveForm->currentIndex();
    switch (static_cast<WaveFunction>(selected)) {
    case WaveFunction::WhiteNoise:
    case WaveFunction::PinkNoise:
        setPhaseControlsEnabled(false);
        p.boxFrequency->hide();
        p.grpNoise->show();
        cboCrestFactorChange(channel);
        break;
    case WaveFunction::SinePulse:
    case WaveFunction::DiracPulse:
        setPhaseControlsEnabled(false);
        p.constant->setChecked(true);
        constantSweepLayout(channel);
        showAll({p.constant, p.sweep}, false);
        p.logarithmic->show();
        p.logarithmic->setText(resText(ResId::CaptionNegativePolarity));
        p.logarithmic->setToolTip({});
        p.boxFrequency->show();
        if (selected == int(WaveFunction::DiracPulse)) {
            // Only the polarity box is left: a Dirac pulse has no frequency to enter.
            showAll({p.fInit, p.hzFrom, p.plusOne, p.minusOne, p.semiUp, p.semiDown}, false);
            if (p.isLeft()) {
                p.fFinal->hide();
            }
        }
        break;
    case WaveFunction::Silence:
        setPhaseControlsEnabled(false);
        p.boxFrequency->hide();
        break;
    case WaveFunction::Mls:
        p.grpMLS->show();
        p.boxFrequency->hide();
        p.grpNoise->hide();
        break;
    default: // the periodic waves, or no selection
        setPhaseControlsEnabled(phaseAllowed());
        p.boxFrequency->show();
        break;
    }
    LoopClick();
    if (p.isLeft() && chkAsLeft->isChecked()) {
        right().waveForm->setCurrentIndex(selected);
        WaveFormRightChange();
    }
}

void TfrmGenerator::constantSweepLayout(Channel channel) {
    ChannelPanel& p = panel(channel);
    const bool sweep = p.sweep->isChecked();
    showAll({p.freqFrom, p.freqTo, p.hzTo, p.bidirectional, p.logarithmic, p.fFinal}, sweep);
    showAll({p.semiUp, p.semiDown, p.plusOne, p.minusOne}, !sweep);
    LoopClick();
    if (p.isLeft() && chkAsLeft->isChecked()) {
        CopySettingsfromleftChannel1Click();
    }
}

void TfrmGenerator::LoopClick() {
    const bool repeat = Loop->isChecked();
    left().bidirectional->setEnabled(repeat);
    right().bidirectional->setEnabled(repeat && isStereo());
}

void TfrmGenerator::setRightPanelGreyed(bool greyed) {
    const QColor colour = greyed ? QColor(Qt::gray) : palette().color(QPalette::WindowText);
    for (QWidget* control :
         {static_cast<QWidget*>(right().waveForm), static_cast<QWidget*>(right().boxFrequency),
          static_cast<QWidget*>(right().boxAmpMod)}) {
        setFontColour(control, colour);
    }
}

void TfrmGenerator::cboChannelsChange() {
    if (!isStereo()) {
        checkBothChannelsOn();
    }
    const bool independent = rightChannelIndependent();
    emit rightChannelIndependenceChanged(independent);
    enableAll({left().tick, right().tick}, independent);
    setPhaseControlsEnabled(phaseAllowed());
    ChannelPanel& r = right();
    enableAll({r.boxFrequency, r.fInit, r.fFinal, r.constant, r.sweep, r.logarithmic, r.amplitude,
               r.barAmplitude, r.lblAMfunction, r.lblAMperiod},
              independent);
    r.bidirectional->setEnabled(independent && Loop->isChecked());
    enableAll({r.semiUp, r.semiDown, r.modulationOn, r.waveForm, r.plusOne, r.minusOne, r.grpNoise,
               r.cboCrestFactor},
              independent);
    chkAsLeft->setEnabled(isStereo());
    setRightPanelGreyed(!independent);
    ModulationOnRightClick();
    LoopClick();
    fConstLeftChange();
    fConstRightChange();
    emit frequenciesChanged();
}

void TfrmGenerator::checkBothChannelsOn() {
    left().tick->setChecked(true);
    right().tick->setChecked(true);
    LefttickClick();
    PhaseEdit->setText("0");
}

void TfrmGenerator::chkAsLeftClick() {
    if (chkAsLeft->isChecked()) {
        CopySettingsfromleftChannel1Click();
    }
    cboChannelsChange();
}

void TfrmGenerator::LefttickClick() {
    const bool leftOn = left().tick->isChecked();
    const bool rightOn = right().tick->isChecked();
    setChannelOn(Channel::Left, leftOn);
    setChannelOn(Channel::Right, rightOn);
    if (leftOn || rightOn) {
        SaveWaveFile1->setEnabled(true);
        if (outputDeviceCount() > 0) {
            btnON->setEnabled(true);
            OnOff1->setEnabled(true);
        }
    } else {
        StopAtOnce();
        SaveWaveFile1->setEnabled(false);
        btnON->setEnabled(false);
        OnOff1->setEnabled(false);
    }
}

void TfrmGenerator::monoClick() {
    const bool stereo = isStereo();
    if (!stereo) {
        checkBothChannelsOn();
    }
    emit rightChannelIndependenceChanged(stereo);
    enableAll({left().tick, right().tick}, stereo);
    // The start-up pass tells noise by the word in the shown item text, which also counts the
    // pulses and silence whose padded texts carry it.
    const QString noiseWord = resText(ResId::NoiseWord);
    const bool noiseShown = left().waveForm->currentText().contains(noiseWord) ||
                            right().waveForm->currentText().contains(noiseWord);
    setPhaseControlsEnabled(stereo && !noiseShown);
    ChannelPanel& r = right();
    enableAll({r.boxFrequency, r.fInit, r.fFinal, r.constant, r.sweep, r.logarithmic, r.amplitude,
               r.barAmplitude, r.dBFS, r.heading},
              stereo);
    r.bidirectional->setEnabled(stereo && Loop->isChecked());
    enableAll({r.semiUp, r.semiDown, r.modulationOn, r.waveForm, r.plusOne, r.minusOne}, stereo);
    LoopClick();
}

void TfrmGenerator::copyChannel(Channel from, Channel to) {
    ChannelPanel& source = panel(from);
    ChannelPanel& target = panel(to);
    target.tick->setChecked(source.tick->isChecked());
    target.waveForm->setCurrentIndex(source.waveForm->currentIndex());
    waveFormLayout(to);
    PhaseEdit->setText("0");
    (source.constant->isChecked() ? target.constant : target.sweep)->setChecked(true);
    target.fInit->setText(source.fInit->text());
    target.fFinal->setText(source.fFinal->text());
    target.logarithmic->setChecked(source.logarithmic->isChecked());
    target.bidirectional->setChecked(source.bidirectional->isChecked());
    target.modulationOn->setChecked(source.modulationOn->isChecked());
    target.amplitude->setText(source.amplitude->text());
    target.modPeriod->setText(source.modPeriod->text());
    target.modDepth->setText(source.modDepth->text());
    target.modFunction->setCurrentIndex(source.modFunction->currentIndex());
    target.modPhase->setText(source.modPhase->text());
    target.cboCrestFactor->setCurrentIndex(source.cboCrestFactor->currentIndex());
}
